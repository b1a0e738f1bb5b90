// notation.h: the squares numbered 1 to 32 as 8 x 8 draughts numbers them, and a move written
// in that notation: "11-15" for a step, "15x24" for a capture, a king's long move by its ends.
#pragma once

#include <cstddef>

// The numbers run as a draughts diagram's, read off the board as Korvan draws it: 1 to 4 along
// the top row (white's back row, x = 2, 4, 6, 8), left to right, then each row below, to 29 to 32
// along the bottom (black's back row, x = 1, 3, 5, 7). White moves first from 1 to 12, as the
// side that opens does on a diagram, so "11-15" is an opening step. A square keeps its number
// however the board is turned.
int square_number(int x, int y); // 0 for a white square or one off the board
// 1 with the square of the number in *x, *y; 0 for a number off 1 to 32.
int square_of_number(int number, int* x, int* y);

// One move: from and to, and whether it took a unit.
struct Notation_move {
    int from_x, from_y;
    int to_x, to_y;
    int capture;
};

// "11-15" or "15x24" and a terminating zero: at most 6 characters.
enum { MOVE_TEXT_SIZE = 8 };
void move_text(const Notation_move& move, char text[MOVE_TEXT_SIZE]);
// Reads exactly a move's text of that form, "11-15" or "15x24", of the length given: 1 with the
// move, 0 for anything else (one move a turn: no "11x18x25").
int read_move_text(const char* text, size_t length, Notation_move* move);
