// engine.h: the computer's own copy of a position, the moves the rules allow on it, and making
// one. Plain arithmetic: no SDL, and nothing of the game's globals is written.
#pragma once

// A square of the position is a mailbox index: two border rows and columns around the board
// let a man look two squares ahead and a king walk to the edge without a bounds test.
enum { ENGINE_WIDTH = 12, ENGINE_SQUARES = 144, ENGINE_OFF_BOARD = 7 };

// The most moves a side can have. A loaded save may hold more than twelve units a side: k kings
// have at most k * 13 targets and only 32 - k empty squares to go to, never more than 247.
enum { ENGINE_MOST_MOVES = 256 };

// The board by unit code (0 to 4, ENGINE_OFF_BOARD around it) and the side to move: 1 white,
// 2 black.
struct Engine_position {
    signed char square[ENGINE_SQUARES];
    int side;
};

// One move: the unit's square, the target square and how many units it takes.
struct Engine_move {
    unsigned char from, to;
    unsigned char taken;
};

// Square index of board square (x, y), 1 to 8; and back.
int engine_square(int x, int y);
int engine_x(int square);
int engine_y(int square);

// The position of a board of unit codes, field[x][y] as the game keeps it, with the side to move.
void set_position(Engine_position* position, const int board[9][9], int side);

// Every move the side to move may make; returns their number. Captures only when only_captures.
int generate_moves(const Engine_position* position, Engine_move* moves, int only_captures);

// 1 when the side to move has a unit that can move.
int can_move(const Engine_position* position);

// 1 when the move takes a man to its far row, where it is crowned.
int crowns(const Engine_position* position, Engine_move move);

// Carries the move out: the unit goes, what it passes is taken, a man on the far row is
// crowned, and the other side is to move.
void make_move(Engine_position* position, Engine_move move);
