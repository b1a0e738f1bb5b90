// marks.h: the marks over the board's squares in a computer game: where the computer's last move
// came from and what it took, and where white's chosen unit may go. The marks are kept here and
// drawn by the view, which each change hands the squares whose mark changed.
#pragma once

#include "game.h"

// The kinds of mark, each its own picture over the square's picture.
enum { MARK_NONE = 0, MARK_LEFT = 1, MARK_TAKEN = 2, MARK_STEP = 3, MARK_CAPTURE = 4 };

// The mark on square (x, y), and its picture (NULL for none). Where the chosen unit may go shows
// over the computer's last move.
int mark_on(int x, int y);
const char* mark_picture(int x, int y);
// The picture of a kind of mark; NULL for MARK_NONE.
const char* picture_of_mark(int mark);

// The squares whose mark a change changed, in board order, each with the mark it showed before.
struct Mark_change {
    int x, y;
    int shown;
};
struct Mark_changes {
    int count;
    Mark_change squares[64];
};

// The computer's move from (from_x, from_y), once made, by its report: the square it left and
// every white unit it took are marked; the move's own squares, drawn after, show them.
void mark_computer_move(int from_x, int from_y, const Board_report* move);
// The computer's marks go.
void clear_computer_marks(Mark_changes* changes);

// Marks every square the side's unit on (x, y) may go to (white's, or black's for a player who
// plays black), from the engine's moves, while it has not moved; the marks of the unit chosen
// before go.
void mark_reachable(int x, int y, Mark_changes* changes, int side = 1);
void clear_reachable_marks(Mark_changes* changes);

// Every mark gone, the squares that showed one listed: for white's move made and a take-back,
// which redraw them.
void clear_all_marks(Mark_changes* changes);
// The computer's marks, square by square (field[x][y] alike: MARK_NONE, MARK_LEFT or
// MARK_TAKEN), as a kept game keeps them, and put back; the board's redraw shows them.
void computer_marks_of(int marks[9][9]);
void put_computer_marks(const int marks[9][9]);

// Every mark forgotten, nothing to redraw: for a new game or a load, which redraw the board.
void forget_marks();
