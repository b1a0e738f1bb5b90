// marks.cpp: the marks of the computer's last move and of where white's chosen unit may go.
#include "marks.h"

#include <cstring>

#include "engine.h"
#include "game.h"

// Each layer by square, field[x][y] alike; the reachable squares show over the computer's.
static int computer_marks[9][9];
static int reachable_marks[9][9];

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

const char* picture_of_mark(int mark)
{
    return mark > MARK_NONE && mark <= MARK_CAPTURE ? mark_pictures[mark] : NULL;
}

// Puts the marks of one layer in place, noting each square that shows another mark then.
static void replace_layer(int layer[9][9], int marks[9][9], Mark_changes* changes)
{
    changes->count = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int shown = mark_on(x, y);
            layer[x][y] = marks[x][y];
            if (mark_on(x, y) != shown) {
                Mark_change* change = &changes->squares[changes->count++];
                change->x = x;
                change->y = y;
                change->shown = shown;
            }
        }
}

void mark_computer_move(int from_x, int from_y, const Board_report* move)
{
    computer_marks[from_x][from_y] = MARK_LEFT;
    // A man's jump takes one unit, a king's move every one on its diagonal.
    for (int i = 0; i < move->count; i++) {
        const Board_event& event = move->events[i];
        if (event.kind == EVENT_CAPTURE && on_board(event.taken_x, event.taken_y))
            computer_marks[event.taken_x][event.taken_y] = MARK_TAKEN;
    }
}

void clear_computer_marks(Mark_changes* changes)
{
    int none[9][9] = {{0}};
    replace_layer(computer_marks, none, changes);
}

void mark_reachable(int x, int y, Mark_changes* changes, int side)
{
    int marks[9][9] = {{0}};
    // Once white has moved, the move command accepts no target.
    if (moved_k == 0 && on_board(x, y)) {
        Engine_position position;
        set_position(&position, field, side);
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
        int from = engine_square(x, y);
        for (int i = 0; i < count; i++)
            if (moves[i].from == from)
                marks[engine_x(moves[i].to)][engine_y(moves[i].to)] =
                    moves[i].taken ? MARK_CAPTURE : MARK_STEP;
    }
    replace_layer(reachable_marks, marks, changes);
}

void clear_reachable_marks(Mark_changes* changes)
{
    int none[9][9] = {{0}};
    replace_layer(reachable_marks, none, changes);
}

void clear_all_marks(Mark_changes* changes)
{
    changes->count = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (mark_on(x, y) != MARK_NONE) {
                Mark_change* change = &changes->squares[changes->count++];
                change->x = x;
                change->y = y;
                change->shown = mark_on(x, y);
            }
    forget_marks();
}

void computer_marks_of(int marks[9][9])
{
    memcpy(marks, computer_marks, sizeof computer_marks);
}

void put_computer_marks(const int marks[9][9])
{
    memcpy(computer_marks, marks, sizeof computer_marks);
}

void forget_marks()
{
    memset(computer_marks, 0, sizeof computer_marks);
    memset(reachable_marks, 0, sizeof reachable_marks);
}
