// game.cpp: the board model, a new game, the cursor and the king's path test.
#include "game.h"

#include <cstdlib>

#include "output.h"

int field[9][9];

int player;
int cursor_x, cursor_y;
int unit_x, unit_y;
int moved_x, moved_y;
int moved_k, beat_k;
int player_white, player_black;
int mode;

int* const game_values[GAME_VALUE_COUNT] = {&player,  &player_white, &player_black, &moved_x,
                                            &moved_y, &moved_k,      &beat_k};

void fill_array(int value)
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = value;
}

void new_game()
{
    fill_array(EMPTY);
    player_black = 8;
    cursor_y = 1;
    moved_k = 0;
    player = 1;
    player_white = 8;
    cursor_x = 1;

    // Three rows of men a side, on the black squares only.
    for (int x = 1; x <= 8; x++) {
        for (int y = 1; y <= 3; y++)
            if (is_black(x, y))
                field[x][y] = WHITE_MAN;
        for (int y = 6; y <= 8; y++)
            if (is_black(x, y))
                field[x][y] = BLACK_MAN;
    }
}

int is_black(int x, int y)
{
    return (x + y) % 2 != 0;
}

int is_diagonally(int x1, int y1, int x2, int y2)
{
    return abs(x1 - x2) == abs(y1 - y2);
}

static int sign(int value)
{
    return (value > 0) - (value < 0);
}

static int is_own_unit(int code)
{
    if (player == 1)
        return code == WHITE_MAN || code == WHITE_KING;
    if (player == 2)
        return code == BLACK_MAN || code == BLACK_KING;
    return 0;
}

int is_moveable(int start_x, int start_y, int target_x, int target_y, int steps, int previous_code)
{
    int step_x = sign(target_x - start_x);
    int step_y = sign(target_y - start_y);
    for (;;) {
        steps++;
        int x = start_x + steps * step_x;
        int y = start_y + steps * step_y;
        // The caller passes a target on the king's diagonal, so the walk stays on the board;
        // outside it a square counts as empty.
        int code = (x >= 0 && x <= 8 && y >= 0 && y <= 8) ? field[x][y] : EMPTY;
        if (is_own_unit(code)) {
            output("You can't beat your units!");
            return 0;
        }
        if (previous_code != EMPTY && code != EMPTY) {
            output("You can't beat units tandemly!");
            return 0;
        }
        if (x == target_x)
            return 1;
        if (x < 0 || x > 8)
            return 0;
        previous_code = code;
    }
}

void move_cursor(char letter)
{
    switch (letter) {
    case 'l': cursor_x = cursor_x > 1 ? cursor_x - 1 : 8; break;
    case 'r': cursor_x = cursor_x > 7 ? 1 : cursor_x + 1; break;
    case 'u': cursor_y = cursor_y > 1 ? cursor_y - 1 : 8; break;
    case 'd': cursor_y = cursor_y > 7 ? 1 : cursor_y + 1; break;
    }
}
