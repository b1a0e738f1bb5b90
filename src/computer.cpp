// computer.cpp: the computer side: black's turn played by the search.
#include "computer.h"

#include <cstdio>

#include "ending_tables.h"
#include "engine.h"
#include "game.h"
#include "marks.h"
#include "menus.h"
#include "output.h"
#include "player.h"
#include "search.h"
#include "settings.h"

// 1 when the side has a unit that can move.
static int has_move(int side)
{
    Engine_position position;
    set_position(&position, field, side);
    return can_move(&position);
}

// The game is over: its winner is named beside the board, and START opens the menu on New Game.
static void game_won_by(int side)
{
    set_winner(side);
    offer_new_game(1);
    draw_banner();
}

// Black's end of turn, or the end of the game when white is left with no move.
static void end_computer_turn()
{
    int white_can_move = has_move(1);
    black_end_of_turn_command(white_can_move ? NULL : "Black wins!");
    // White plays on from the cursor, which the end of turn has wiped from the target square.
    draw_cursor(cursor_x, cursor_y, 1);
    if (!white_can_move)
        game_won_by(2);
}

// White is to move again, with the message on the status line and the cursor drawn.
static void hand_back_to_white(const char* message)
{
    output(message);
    hand_turn_to(1);
    draw_cursor(cursor_x, cursor_y, 1);
}

void turn_computer()
{
    if (computer_level == 0) {
        hand_back_to_white("Computer Player not supported!");
        return;
    }
    // Marks of a move before are gone once white has moved; this turn makes its own.
    Mark_changes changes;
    clear_computer_marks(&changes);
    show_mark_changes(&changes);
    // Black's turn, whatever else player may hold: the king's path test reads it.
    hand_turn_to(2);
    show_game_state();
    // A loaded game where black has already moved: only the end of its turn is left.
    if (moved_k == 1) {
        end_computer_turn();
        return;
    }
    Engine_position position;
    set_position(&position, field, 2);
    Search_result result;
    ready_ending_tables(computer_level);
    search(&result, &position, level_settings(computer_level));
    if (!result.found) {
        // Black has no move: the turn goes back to white as black's end of turn leaves it, with
        // nothing chosen, moved or taken, whatever a load left behind.
        clear_turn();
        hand_back_to_white("White wins!");
        game_won_by(1);
        return;
    }
    int from_x = engine_x(result.move.from), from_y = engine_y(result.move.from);
    int to_x = engine_x(result.move.to), to_y = engine_y(result.move.to);
    printf("Computer: [%d,%d] to [%d,%d]\n", from_x, from_y, to_x, to_y);
    // As a player would: the cursor to the unit, choose it, the cursor to the target, B.
    put_cursor(from_x, from_y);
    black_choose_command();
    put_cursor(to_x, to_y);
    // Marked before the move, so that the move's own redraws show the marks.
    mark_computer_move(from_x, from_y, to_x, to_y);
    black_move_command();
    end_computer_turn();
}
