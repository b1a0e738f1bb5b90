// game.h: the board and turn state, a new game, the cursor and the king's path test.
#pragma once

#include "units.h"

// The board: field[x][y] for column x and row y, 1 to 8; row 0 and column 0 stay empty.
extern int field[9][9];

// Turn state. unit_x/unit_y is the chosen unit, (0, 0) for none.
extern int player;
extern int cursor_x, cursor_y;
extern int unit_x, unit_y;
extern int moved_x, moved_y;
extern int moved_k, beat_k;
extern int player_white, player_black;

// The seven values a game keeps beside its board, in the order of the save file.
enum { GAME_VALUE_COUNT = 7 };
extern int* const game_values[GAME_VALUE_COUNT];

// Game mode: 1 single player (black is the computer), 2 two players.
extern int mode;

// The board and the turn state of a new game.
void fill_array(int value);
void new_game();

// The rules' geometry: a black square, a diagonal, and a king's free path to its target (a
// refusal shows its message).
int is_black(int x, int y);
int is_diagonally(int x1, int y1, int x2, int y2);
int is_moveable(int start_x, int start_y, int target_x, int target_y, int steps, int previous_code);

// Moves the cursor one square by a cursor letter, wrapping at the board's edges.
void move_cursor(char letter);
