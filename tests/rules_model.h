// rules_model.h: the rules written out apart from the game's code, for tests to check the game
// against: who owns a unit, the board of a new game, and the moves worth trying from a board.
#pragma once

#include <map>
#include <utility>
#include <vector>

// 1 when the unit code belongs to the side (1 white, 2 black).
bool owns(int side, int code);

bool on_board(int x, int y);

// The board of a new game: three rows of men a side on the black squares.
void starting_board(int board[9][9]);

// The side's units on the board.
int units_of(const int board[9][9], int side);

// A move worth trying: a unit of the side and a target square, captures marked.
struct Try {
    int unit_x, unit_y, target_x, target_y;
    bool capture;
};

// The side's moves worth trying on the board. A man's are exactly its moves. A king's are every
// free square of its diagonals up to its own side's first unit, past any enemies: the rules may
// refuse some of those (enemy units side by side).
std::vector<Try> tries_on(const int board[9][9], int side);

// 1 when a man of the board has one of the tries.
bool has_man_try(const std::vector<Try>& tries, const int board[9][9]);

// Where the unit on (x, y) may go by the rules, true for a capture: unlike a king's tries, its
// path stops before two units side by side. What a chosen unit's marks must show.
std::map<std::pair<int, int>, bool> targets_of(const int board[9][9], int x, int y);

// 1 when a unit of the side has a target.
bool has_move(const int board[9][9], int side);
