// turns.cpp: the benchmark's turns and rules: the move command, a man's step and a king's triple
// capture, from the B press to the turn handler's return.
#include <cstring>
#include <vector>

#include "benchmark.h"
#include "game.h"
#include "layout.h"
#include "measure.h"
#include "output.h"
#include "platform.h"
#include "game_in_play.h"
#include "korvan.h"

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
    play_command(1);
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

// The pointer's motions along row 3, from x0 over step pixels, the left button held or not.
static void push_motions(int count, bool held, int x0, int step)
{
    std::vector<Mouse_event> motions;
    for (int i = 0; i < count; i++)
        motions.push_back({held ? MOUSE_DRAG : MOUSE_HOVER, x0 + i * step / count,
                           field_start_y + 2 * place_size + place_size / 2});
    push_mouse(motions);
}

// A mouse moved over the window with no button held draws nothing: 100 motions (near all that
// SDL's queue holds) before a cursor step cost the step's own drawing. During a drag each square
// the pointer crosses is drawn once, however many motions it takes.
void measure_pointer_motion()
{
    progress("pointer motion");
    auto prepare = [] {
        new_game();
        player = 1;
        place_cursor(1, 1);
        follow_pointer(0);
        drop_queued_events();
    };
    std::vector<Step> steps, step_alone;
    Pair pair = measure_beside_recorded(
        settings.small_runs, prepare,
        [] {
            push_motions(100, false, field_start_x, 8 * place_size);
            push_presses({GP2X_BUTTON_RIGHT});
            play_command(1);
        },
        &steps);
    measure_beside_recorded(1, prepare,
                            [] {
                                push_presses({GP2X_BUTTON_RIGHT});
                                play_command(1);
                            },
                            &step_alone);
    timing_row("100 pointer motions, no button held, then a cursor step", pair, describe(steps),
               0, describe(steps) == describe(step_alone) ? "" : "the motions drew");

    // A white man on (2,3) chosen by a press of the left button, untimed, then dragged along
    // row 3 over six squares.
    steps.clear();
    auto prepare_drag = [] {
        fill_array(EMPTY);
        field[2][3] = WHITE_MAN;
        unit_x = unit_y = 0;
        moved_k = beat_k = 0;
        player = 1;
        place_cursor(2, 3);
        drop_queued_events();
        push_mouse({{MOUSE_PRESS, field_start_x + place_size + place_size / 2,
                     field_start_y + 2 * place_size + place_size / 2}});
        play_command(1);
    };
    pair = measure_beside_recorded(
        settings.small_runs, prepare_drag,
        [] {
            for (int square = 0; square < 6; square++) {
                push_motions(50, true, field_start_x + place_size * (square + 2) + 1, place_size - 2);
                play_command(1);
            }
        },
        &steps);
    notes.push_back(format("A drag over six squares, 300 pointer motions in six batches, draws %s.",
                           describe(steps).c_str()));
    timing_row("a drag: 300 pointer motions over six squares", pair, describe(steps), 0);
    follow_pointer(0);
}
