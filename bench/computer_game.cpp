// computer_game.cpp: the benchmark's computer game: drawing its marks in both layouts, each beside
// the same command without marks and one plain redraw of every marked square, and the hint beside
// the computer's own search at each level.
#include <cstring>
#include <vector>

#include "benchmark.h"
#include "computer.h"
#include "game.h"
#include "history.h"
#include "layout.h"
#include "marks.h"
#include "measure.h"
#include "output.h"
#include "platform.h"
#include "game_in_play.h"
#include "presses.h"
#include "korvan.h"
#include "search.h"
#include "settings.h"

// Black's move of the cursor's unit to the cursor, by the computer (its marks made) or by hand.
static void black_move(bool by_computer)
{
    Turn_report report;
    if (by_computer)
        take_computer_command(command_of('m'), &report);
    else
        take_command(2, command_of('m'), &report);
    show_turn_report(&report);
}

// The square marked as one the computer's move left, as if black had come from there.
static void mark_left(int x, int y)
{
    Board_report nothing_taken;
    nothing_taken.count = 0;
    mark_computer_move(x, y, &nothing_taken);
}

// White's king on (8,1) with six targets, four of them captures over the black man on (5,4);
// white's man on (4,3), and black's man on (8,7). White to move, nothing chosen, no mark, the
// cursor on the king, the board drawn.
static void place_king_to_choose()
{
    fill_array(EMPTY);
    field[8][1] = WHITE_KING;
    field[4][3] = WHITE_MAN;
    field[5][4] = BLACK_MAN;
    field[8][7] = BLACK_MAN;
    player = 1;
    unit_x = unit_y = 0;
    moved_k = beat_k = 0;
    cursor_x = 8, cursor_y = 1;
    forget_marks();
    drop_queued_events();
}

static const int king_targets[6][2] = {{7, 2}, {6, 3}, {4, 5}, {3, 6}, {2, 7}, {1, 8}};

static void press_and_take_turn(int button)
{
    push_presses({button});
    play_command(1);
}

// Black's man on (5,6) about to take white's man on (4,5), landing on (3,4), as the computer's
// turn has it chosen; white's man on (8,1) and black's on (1,8) stay.
static void place_computer_capture()
{
    fill_array(EMPTY);
    field[5][6] = BLACK_MAN;
    field[4][5] = WHITE_MAN;
    field[8][1] = WHITE_MAN;
    field[1][8] = BLACK_MAN;
    player = 2;
    unit_x = 5, unit_y = 6;
    moved_k = beat_k = 0;
    cursor_x = 3, cursor_y = 4;
    forget_marks();
    drop_queued_events();
}

// A new game's opening, the side to move, nothing chosen.
static void place_opening(int side)
{
    new_game();
    player = side;
    unit_x = unit_y = 0;
    forget_marks();
    start_history();
    drop_queued_events();
}

static void measure_marks(const char* layout)
{
    std::string size = layout;

    // Choosing the king marks its six targets.
    computer_level = 2;
    Pair pair = measure_beside(
        settings.small_runs, place_king_to_choose,
        [] {
            computer_level = 2;
            press_and_take_turn(GP2X_BUTTON_CLICK);
        },
        [] {
            computer_level = 0;
            press_and_take_turn(GP2X_BUTTON_CLICK);
            for (const auto& target : king_targets)
                draw_place(target[0], target[1]);
        });
    place_king_to_choose();
    computer_level = 2;
    press_and_take_turn(GP2X_BUTTON_CLICK);
    bool marked = mark_on(7, 2) == MARK_STEP && mark_on(1, 8) == MARK_CAPTURE;
    timing_row("choosing a king: its 6 targets marked, " + size, pair,
               "without marks, then 6 square redraws", 1.2, marked ? "" : "no marks");

    // The computer's capture marks the square it leaves and the man it takes.
    pair = measure_beside(
        settings.small_runs, place_computer_capture,
        [] { black_move(true); },
        [] {
            black_move(false);
            draw_place(5, 6);
            draw_place(4, 5);
        });
    place_computer_capture();
    black_move(true);
    marked = mark_on(5, 6) == MARK_LEFT && mark_on(4, 5) == MARK_TAKEN && field[3][4] == BLACK_MAN;
    timing_row("the computer's capture: 2 squares marked, " + size, pair,
               "without marks, then 2 square redraws", 1.2, marked ? "" : "no marks");

    // White's king takes the man and lands on (3,6): its six marks and the computer's two go.
    auto with_marks = [] {
        place_king_to_choose();
        computer_level = 2;
        mark_left(6, 5);
        field[6][5] = EMPTY;
        mark_left(5, 8);
        press_and_take_turn(GP2X_BUTTON_CLICK);
        cursor_x = 3, cursor_y = 6;
        drop_queued_events();
    };
    pair = measure_beside(
        settings.small_runs, with_marks,
        [] {
            computer_level = 2;
            press_and_take_turn(GP2X_BUTTON_B);
        },
        [] {
            computer_level = 0;
            forget_marks();
            press_and_take_turn(GP2X_BUTTON_B);
            for (const auto& target : king_targets)
                draw_place(target[0], target[1]);
            draw_place(6, 5);
            draw_place(5, 8);
        });
    with_marks();
    computer_level = 2;
    press_and_take_turn(GP2X_BUTTON_B);
    bool cleared = field[3][6] == WHITE_KING && mark_on(1, 8) == MARK_NONE &&
                   mark_on(6, 5) == MARK_NONE;
    timing_row("white's move: 8 marks taken away, " + size, pair,
               "without marks, then 8 square redraws", 1.2, cleared ? "" : "marks left");
    computer_level = 0;
    forget_marks();
}

void measure_computer_game()
{
    progress("a computer game's marks, 320 x 240");
    measure_marks("320 × 240");
    progress("a computer game's marks, 800 x 600");
    enter_directory("../../");
    switch_resolution();
    measure_marks("800 × 600");
    enter_directory("../../");
    switch_resolution();

    // The hint is the computer's own search for white at the game's level, then the stick
    // press's choice of the unit it names: beside exactly that, done by hand, it adds nothing.
    for (int level = 1; level <= 3; level++) {
        progress(format("the hint at level %d", level).c_str());
        computer_level = level;
        int runs = settings.quick ? 2 : level == 3 ? settings.file_runs / 2 : settings.file_runs;
        Pair pair = measure_beside(
            runs, [] { place_opening(1); }, [] { press_and_take_turn(GP2X_BUTTON_R); },
            [] {
                Engine_position position;
                set_position(&position, field, 1);
                Search_result result;
                search(&result, &position, level_settings(computer_level));
                put_cursor(engine_x(result.move.from), engine_y(result.move.from));
                press_and_take_turn(GP2X_BUTTON_CLICK);
                put_cursor(engine_x(result.move.to), engine_y(result.move.to));
            });
        place_opening(1);
        press_and_take_turn(GP2X_BUTTON_R);
        bool hinted = unit_x != 0 && strcmp(status_line, "Choosed unit!") == 0;
        timing_row(format("hint at level %d, the opening (R press to return)", level), pair,
                   format("the computer's search at level %d, then the unit chosen", level), 1.2,
                   hinted ? "" : "no hint");
    }
    computer_level = 0;
    new_game();
    start_history();
}
