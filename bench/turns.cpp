// turns.cpp: the benchmark's turns and rules: the move command, a man's step and a king's triple
// capture, from the B press to the turn handler's return.
#include <cstring>
#include <vector>

#include "benchmark.h"
#include "game.h"
#include "measure.h"
#include "output.h"
#include "platform.h"
#include "player.h"

static void place_man_step()
{
    fill_array(EMPTY);
    field[3][4] = WHITE_MAN;
    unit_x = 3, unit_y = 4;
    cursor_x = 4, cursor_y = 5;
    moved_k = beat_k = 0;
    player = 1;
    drop_queued_events();
}

static void place_king_capture()
{
    fill_array(EMPTY);
    field[1][2] = WHITE_KING;
    field[2][3] = field[4][5] = field[6][7] = BLACK_MAN;
    unit_x = 1, unit_y = 2;
    cursor_x = 7, cursor_y = 8;
    moved_k = beat_k = 0;
    player = 1;
    drop_queued_events();
}

static void press_b_and_take_turn()
{
    push_presses({GP2X_BUTTON_B});
    turn_player_1();
}

void measure_move_commands()
{
    progress("move commands");
    std::vector<Step> steps;
    Pair pair = measure_beside_recorded(settings.small_runs, place_man_step, press_b_and_take_turn,
                                   &steps);
    place_man_step();
    press_b_and_take_turn();
    bool stepped = field[4][5] == WHITE_MAN && field[3][4] == EMPTY &&
                   strcmp(status_line, "Moved Unit!") == 0;
    timing_row("move command, man's step (B press to return)", pair, describe(steps), 1.2,
               stepped ? "" : "the man did not step");

    steps.clear();
    pair = measure_beside_recorded(settings.small_runs, place_king_capture, press_b_and_take_turn,
                                   &steps);
    place_king_capture();
    press_b_and_take_turn();
    bool captured = field[7][8] == WHITE_KING && field[2][3] == EMPTY && field[4][5] == EMPTY &&
                    field[6][7] == EMPTY && beat_k == 1;
    timing_row("move command, king takes three (B press to return)", pair, describe(steps), 1.2,
               captured ? "" : "the king did not take three");
}
