// player.cpp: the turn handlers of both sides: a command letter read, carried out by the rules
// and shown; in a computer game white's marks, take-back and hint too.
#include "player.h"

#include <cstdio>
#include <cstring>

#include "ending_tables.h"
#include "engine.h"
#include "game.h"
#include "history.h"
#include "input.h"
#include "marks.h"
#include "menus.h"
#include "output.h"
#include "platform.h"
#include "search.h"
#include "settings.h"

// In a computer game white sees where its chosen unit may go, and the marks go with its move.
static int white_marked(int side)
{
    return side == 1 && computer_level > 0;
}

static void cursor_command(char letter)
{
    leave_cursor_square();
    move_cursor(letter);
    draw_cursor(cursor_x, cursor_y, 1);
}

static void choose(int side)
{
    Board_report report;
    choose_command(side, &report);
    show_report_events(&report);
    if (white_marked(side) && report.count > 0) {
        Mark_changes changes;
        mark_reachable(unit_x, unit_y, &changes);
        show_mark_changes(&changes);
    }
    show_report_closing(&report);
}

static void move(int side)
{
    int before = moved_k;
    Board_report report;
    move_command(side, &report);
    // The move's squares come out plain: every mark goes with it.
    Mark_changes gone;
    gone.count = 0;
    if (white_marked(side) && before == 0 && moved_k == 1)
        clear_all_marks(&gone);
    show_report(&report);
    // The squares that showed a mark and that the move left are drawn plain; the target was
    // drawn by the move, with the cursor on it.
    for (int i = 0; i < gone.count; i++)
        if (!(gone.squares[i].x == cursor_x && gone.squares[i].y == cursor_y))
            draw_place(gone.squares[i].x, gone.squares[i].y);
}

// The end of turn in the side's own words, or in the message given.
static void end_of_turn(int side, const char* message)
{
    if (!message && side == 1)
        message = mode == 2 ? "Player 2..." : "Computer...";
    else if (!message)
        message = "Player 1...";
    Board_report report;
    end_of_turn_command(side, message, &report);
    show_report_opening(&report);
    // The turn handed over: white's marks of its chosen unit go with it.
    if (white_marked(side) && report.opening) {
        Mark_changes changes;
        clear_reachable_marks(&changes);
        show_mark_changes(&changes);
        end_white_turn();
    }
    show_report_events(&report);
    show_report_closing(&report);
}

// White's take-back in a computer game: back to the start of this turn when white has moved,
// otherwise to the start of its turn before, with nothing chosen and the cursor where it is.
static void take_back_command()
{
    int board[9][9];
    memcpy(board, field, sizeof board);
    int chosen_x = unit_x, chosen_y = unit_y;
    if (!take_back_turn()) {
        output("Nothing to take back!");
        return;
    }
    printf("Game: Take back\n");
    choose_nothing();
    Mark_changes gone;
    clear_all_marks(&gone);
    int marked[9][9] = {{0}};
    for (int i = 0; i < gone.count; i++)
        marked[gone.squares[i].x][gone.squares[i].y] = 1;
    // Only the squares that show something else now are redrawn: no loading picture.
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (field[x][y] != board[x][y] || marked[x][y] || (x == chosen_x && y == chosen_y))
                draw_place(x, y);
    draw_cursor(cursor_x, cursor_y, 1);
    offer_new_game(0);
    if (winner) {
        set_winner(0);
        draw_banner();
    }
    output("Taken back!");
}

// White's hint in a computer game: the move the computer would make in white's place, at the
// game's level, with its unit chosen as the stick press chooses and the cursor on its target.
static void hint_command()
{
    Search_result result;
    result.found = 0;
    if (moved_k == 0) {
        Engine_position position;
        set_position(&position, field, 1);
        ready_ending_tables(computer_level);
        search(&result, &position, level_settings(computer_level));
    }
    if (!result.found) {
        output("No hint!");
        return;
    }
    int from_x = engine_x(result.move.from), from_y = engine_y(result.move.from);
    int to_x = engine_x(result.move.to), to_y = engine_y(result.move.to);
    printf("Hint: [%d,%d] to [%d,%d]\n", from_x, from_y, to_x, to_y);
    put_cursor(from_x, from_y);
    choose(1);
    put_cursor(to_x, to_y);
}

// The mouse's commands go through the same rules as the keys. A move made with the mouse ends
// the turn by itself: a side makes one move a turn, so nothing is left to do in it.
static void move_ending_the_turn(int side)
{
    int before = moved_k;
    move(side);
    if (before == 0 && moved_k == 1)
        end_of_turn(side, NULL);
}

// 1 while a unit chosen by a press of the mouse follows the pointer to its target.
static int dragging;

// The left button pressed on a square: the cursor goes there; a unit there is chosen, and can be
// dragged; an empty square is the chosen unit's target.
static void press_command(int side)
{
    int x, y;
    dragging = 0;
    if (!square_at(pointer_x, pointer_y, &x, &y))
        return;
    if (x != cursor_x || y != cursor_y)
        put_cursor(x, y);
    if (field[x][y] != EMPTY || unit_x == 0) {
        choose(side);
        dragging = unit_x == x && unit_y == y;
        if (dragging)
            follow_pointer(1);
        return;
    }
    move_ending_the_turn(side);
}

// While a unit is dragged, the cursor follows the pointer from square to square.
static void drag_command()
{
    int x, y;
    if (dragging && square_at(pointer_x, pointer_y, &x, &y) && (x != cursor_x || y != cursor_y))
        put_cursor(x, y);
}

// The button let go: a unit dragged to another square moves there.
static void release_command(int side)
{
    int x, y;
    if (!dragging)
        return;
    dragging = 0;
    if (!square_at(pointer_x, pointer_y, &x, &y) || (x == unit_x && y == unit_y))
        return;
    if (x != cursor_x || y != cursor_y)
        put_cursor(x, y);
    move_ending_the_turn(side);
}

static void play_command(int side)
{
    char letter = 0;
    input_gp2x(&letter);
    if (letter == 'l' || letter == 'r' || letter == 'd' || letter == 'u')
        cursor_command(letter);
    else if (letter == 'e')
        menu_from_game();
    else if (letter == 'n')
        end_of_turn(side, NULL);
    else if (letter == 'c')
        choose(side);
    else if (letter == 'm')
        move(side);
    else if (letter == 't' && side == 1)
        take_back_command();
    else if (letter == 'h' && side == 1)
        hint_command();
    else if (letter == 'p')
        press_command(side);
    else if (letter == 'v')
        drag_command();
    else if (letter == 'g')
        release_command(side);
}

void turn_player_1()
{
    // In a computer game the first command of each of white's turns keeps where it started.
    if (computer_level > 0)
        remember_white_turn();
    play_command(1);
}

void turn_player_2()
{
    play_command(2);
}

void put_cursor(int x, int y)
{
    leave_cursor_square();
    place_cursor(x, y);
    draw_cursor(cursor_x, cursor_y, 1);
}

void black_choose_command()
{
    choose(2);
}

void black_move_command()
{
    move(2);
}

void black_end_of_turn_command(const char* message)
{
    end_of_turn(2, message);
}

void clear_turn()
{
    Board_report report;
    clear_turn(&report);
    show_report(&report);
}
