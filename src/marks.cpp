// marks.cpp: the marks of the computer's last move and of where white's chosen unit may go.
#include "marks.h"

#include <cstring>

#include "engine.h"
#include "game.h"
#include "output.h"

// Each layer by square, field[x][y] alike; the reachable squares show over the computer's.
static int computer_marks[9][9];
static int reachable_marks[9][9];
static int lifted_computer[9][9];
static int lifted_reachable[9][9];

static const char* const mark_pictures[] = {NULL, "mark_left.png", "mark_taken.png",
                                            "mark_step.png", "mark_capture.png"};

static int on_board(int x, int y)
{
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

int mark_on(int x, int y)
{
    if (!on_board(x, y))
        return MARK_NONE;
    return reachable_marks[x][y] ? reachable_marks[x][y] : computer_marks[x][y];
}

const char* mark_picture(int x, int y)
{
    return mark_pictures[mark_on(x, y)];
}

// A square whose mark changed from the one shown: a plain square only gets the mark laid over
// it, one picture as the cursor is; a mark that goes or changes needs the square redrawn. The
// cursor goes back on top if it stands there.
static void redraw(int x, int y, int shown)
{
    if (shown == MARK_NONE)
        draw_mark(x, y);
    else
        draw_place(x, y);
    if (x == cursor_x && y == cursor_y)
        draw_cursor(x, y, 1);
}

// Puts the marks of one layer in place, redrawing each square that shows another mark then.
static void replace_layer(int layer[9][9], int marks[9][9])
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int shown = mark_on(x, y);
            layer[x][y] = marks[x][y];
            if (mark_on(x, y) != shown)
                redraw(x, y, shown);
        }
}

void mark_computer_move(int from_x, int from_y, int to_x, int to_y)
{
    int step_x = to_x > from_x ? 1 : -1;
    int step_y = to_y > from_y ? 1 : -1;
    computer_marks[from_x][from_y] = MARK_LEFT;
    // A man's jump passes one square, a king's move a whole diagonal: white's units on it go.
    for (int x = from_x + step_x, y = from_y + step_y; x != to_x && on_board(x, y);
         x += step_x, y += step_y)
        if (field[x][y] == WHITE_MAN || field[x][y] == WHITE_KING)
            computer_marks[x][y] = MARK_TAKEN;
}

void clear_computer_marks()
{
    int none[9][9] = {{0}};
    replace_layer(computer_marks, none);
}

void mark_reachable(int x, int y)
{
    int marks[9][9] = {{0}};
    // Once white has moved, the move command accepts no target.
    if (moved_k == 0 && on_board(x, y)) {
        Engine_position position;
        set_position(&position, field, 1);
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
        int from = engine_square(x, y);
        for (int i = 0; i < count; i++)
            if (moves[i].from == from)
                marks[engine_x(moves[i].to)][engine_y(moves[i].to)] =
                    moves[i].taken ? MARK_CAPTURE : MARK_STEP;
    }
    replace_layer(reachable_marks, marks);
}

void clear_reachable_marks()
{
    int none[9][9] = {{0}};
    replace_layer(reachable_marks, none);
}

void lift_marks()
{
    memcpy(lifted_computer, computer_marks, sizeof computer_marks);
    memcpy(lifted_reachable, reachable_marks, sizeof reachable_marks);
    forget_marks();
}

void settle_marks(int move_made)
{
    if (!move_made) {
        memcpy(computer_marks, lifted_computer, sizeof computer_marks);
        memcpy(reachable_marks, lifted_reachable, sizeof reachable_marks);
        return;
    }
    // The target was drawn by the move, with the cursor on it.
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if ((lifted_computer[x][y] || lifted_reachable[x][y]) &&
                !(x == cursor_x && y == cursor_y))
                draw_place(x, y);
}

void forget_marks()
{
    memset(computer_marks, 0, sizeof computer_marks);
    memset(reachable_marks, 0, sizeof reachable_marks);
}
