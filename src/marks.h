// marks.h: the marks over the board's squares in a computer game: where the computer's last move
// came from and what it took, and where white's chosen unit may go.
#pragma once

// The kinds of mark, each its own picture over the square's picture.
enum { MARK_NONE = 0, MARK_LEFT = 1, MARK_TAKEN = 2, MARK_STEP = 3, MARK_CAPTURE = 4 };

// The mark on square (x, y), and its picture (NULL for none). Where the chosen unit may go shows
// over the computer's last move.
int mark_on(int x, int y);
const char* mark_picture(int x, int y);

// The computer's move from (from_x, from_y) to (to_x, to_y), given before it is made: the square
// it leaves and every white unit on its way are marked, and the move's own redraws show them.
void mark_computer_move(int from_x, int from_y, int to_x, int to_y);
// The computer's marks go, their squares redrawn.
void clear_computer_marks();

// Marks every square white's unit on (x, y) may go to, from the engine's moves, while white has
// not moved; the marks of the unit chosen before go. Squares whose mark changes are redrawn.
void mark_reachable(int x, int y);
void clear_reachable_marks();

// Around white's move command: the marks are lifted before the rules redraw anything, so that
// the move's squares come out plain. A move made takes them away, redrawing the squares it left
// showing them; a refused one puts them back as they were.
void lift_marks();
void settle_marks(int move_made);

// Every mark forgotten, nothing redrawn: for a new game, a load or a take-back, which redraw.
void forget_marks();
