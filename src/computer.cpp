// computer.cpp: the computer side: the switch, and black's turn played by the search.
#include "computer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine.h"
#include "game.h"
#include "output.h"
#include "player.h"
#include "search.h"

int computer_level;

int computer_level_of(const char* value)
{
    if (!value || !value[0] || !strcmp(value, "0"))
        return 0;
    if (!strcmp(value, "1") || !strcmp(value, "2") || !strcmp(value, "3"))
        return value[0] - '0';
    return -1;
}

void read_computer_switch()
{
    const char* value = getenv("KORVAN_COMPUTER");
    computer_level = computer_level_of(value);
    if (computer_level >= 0)
        return;
    fprintf(stderr,
            "KORVAN_COMPUTER must be unset, empty or 0 (no computer), or 1, 2 or 3 (the "
            "computer's level, 1 quick to 3 strongest), not \"%s\"\n",
            value);
    exit(2);
}

// 1 when the side has a unit that can move.
static int has_move(int side)
{
    Engine_position position;
    set_position(&position, field, side);
    return can_move(&position);
}

// Black's end of turn, or the end of the game when white is left with no move.
static void end_computer_turn()
{
    black_end_of_turn_command(has_move(1) ? NULL : "Black wins!");
    // White plays on from the cursor, which the end of turn has wiped from the target square.
    draw_cursor(cursor_x, cursor_y, 1);
}

// White is to move again, with the message on the status line and the cursor drawn.
static void hand_back_to_white(const char* message)
{
    output(message);
    player = 1;
    draw_cursor(cursor_x, cursor_y, 1);
}

void turn_computer()
{
    if (computer_level == 0) {
        hand_back_to_white("Computer Player not supported!");
        return;
    }
    // Black's turn, whatever else player may hold: the king's path test reads it.
    player = 2;
    // A loaded game where black has already moved: only the end of its turn is left.
    if (moved_k == 1) {
        end_computer_turn();
        return;
    }
    Engine_position position;
    set_position(&position, field, 2);
    Search_result result;
    search(&result, &position, level_settings(computer_level));
    if (!result.found) {
        hand_back_to_white("White wins!");
        return;
    }
    int from_x = engine_x(result.move.from), from_y = engine_y(result.move.from);
    int to_x = engine_x(result.move.to), to_y = engine_y(result.move.to);
    printf("Computer: [%d,%d] to [%d,%d]\n", from_x, from_y, to_x, to_y);
    // As a player would: the cursor to the unit, choose it, the cursor to the target, B.
    put_cursor(from_x, from_y);
    black_choose_command();
    put_cursor(to_x, to_y);
    black_move_command();
    end_computer_turn();
}
