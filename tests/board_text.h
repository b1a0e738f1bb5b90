// board_text.h: boards as the tests write them: units on an empty board, and the board as the
// eight lines of unit codes that the save file holds. No SDL: the rules' tests use it too.
#pragma once

#include <string>
#include <vector>

#include "plain_text.h"

// One unit: its column, its row and its code.
struct Unit {
    int x, y, code;
};
using Position = std::vector<Unit>;

struct Square {
    int x, y;
};

// The board text of the units on an otherwise empty board; a unit on a white square fails the
// test that gives it.
std::string text_of(const Position& units);
// The squares whose codes differ between two boards as text, column by column.
std::vector<Square> changed_squares(const std::string& before, const std::string& after);
// Sets the board from eight lines of eight digits; other characters are skipped.
void set_board(const std::string& rows);
// The units on an otherwise empty board.
void place_units(const Position& units);
