// player.cpp: the turn commands of both sides, and the rules by which men and kings move.
#include "player.h"

#include <cstdio>
#include <cstring>

#include "computer.h"
#include "engine.h"
#include "game.h"
#include "history.h"
#include "input.h"
#include "marks.h"
#include "output.h"
#include "search.h"

// What tells white's handler from black's. Everything else of a turn is the same for both,
// but for the man's refusals, which each side words differently (white_man_move, black_man_move).
struct Side {
    int player;
    int man, king;
    int enemy_man, enemy_king;
    int forward;        // the row step of a man: +1 for white, -1 for black
    int crowning_row;
    int* enemy_counter; // lowered when one of this side's men captures
    const char* capture_line;
    void (*man_move)(const Side& side);
};

static void white_man_move(const Side& side);
static void black_man_move(const Side& side);

static const Side white = {1, WHITE_MAN, WHITE_KING, BLACK_MAN, BLACK_KING, +1, 8, &player_black,
                           "Game: White [%d,%d] beats Black [%d,%d]!\n", white_man_move};
static const Side black = {2, BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING, -1, 1, &player_white,
                           "Game: Black [%d,%d] beats White [%d,%d]!\n", black_man_move};

static int is_own(const Side& side, int code)
{
    return code == side.man || code == side.king;
}

static int is_enemy(const Side& side, int code)
{
    return code == side.enemy_man || code == side.enemy_king;
}

// A man that reaches the far row is crowned on the spot.
static void crown_if_on_far_row(const Side& side)
{
    if (cursor_y != side.crowning_row)
        return;
    field[cursor_x][cursor_y] = side.king;
    draw_place(cursor_x, cursor_y);
    draw_cursor(cursor_x, cursor_y, 1);
}

static void complete_move()
{
    unit_x = cursor_x;
    unit_y = cursor_y;
    moved_x = cursor_x;
    moved_y = cursor_y;
    moved_k = 1;
}

static void man_step(const Side& side)
{
    int from_x = unit_x, from_y = unit_y;
    field[cursor_x][cursor_y] = side.man;
    field[from_x][from_y] = EMPTY;
    draw_place(from_x, from_y);
    draw_place(cursor_x, cursor_y);
    draw_cursor(cursor_x, cursor_y, 1);
    complete_move();
    crown_if_on_far_row(side);
}

static void man_capture(const Side& side, int jumped_x, int jumped_y)
{
    int from_x = unit_x, from_y = unit_y;
    printf(side.capture_line, from_x, from_y, jumped_x, jumped_y);
    field[cursor_x][cursor_y] = side.man;
    (*side.enemy_counter)--;
    field[from_x][from_y] = EMPTY;
    field[jumped_x][jumped_y] = EMPTY;
    draw_place(from_x, from_y);
    draw_place(jumped_x, jumped_y);
    draw_place(cursor_x, cursor_y);
    draw_cursor(cursor_x, cursor_y, 1);
    complete_move();
    beat_k = 1;
    crown_if_on_far_row(side);
}

static int is_step(const Side& side)
{
    return (cursor_x == unit_x + 1 || cursor_x == unit_x - 1) &&
           cursor_y == unit_y + side.forward;
}

static void white_man_move(const Side& side)
{
    if (!is_black(cursor_x, cursor_y)) {
        output("No unit can enter this place!");
    } else if (is_step(side)) {
        man_step(side);
        output("Moved Unit!");
    } else if (cursor_y <= unit_y) {
        output("Please move foreward!");
    } else if (cursor_y == unit_y + 2 && cursor_x == unit_x + 2 &&
               is_enemy(side, field[unit_x + 1][unit_y + 1])) {
        man_capture(side, unit_x + 1, unit_y + 1);
    } else if (cursor_y == unit_y + 2 && cursor_x == unit_x - 2 &&
               is_enemy(side, field[unit_x - 1][unit_y + 1])) {
        man_capture(side, unit_x - 1, unit_y + 1);
    } else {
        output("You'r not allowed to do this!");
    }
}

static void black_man_move(const Side& side)
{
    if (!is_black(cursor_x, cursor_y)) {
        output("No unit can enter this place!");
        return;
    }
    if (is_step(side)) {
        // Black's step has no message of its own: "Move unit!" stays.
        man_step(side);
        return;
    }
    if (cursor_y >= unit_y) {
        output("Please move foreward!");
        return;
    }
    if ((cursor_x != unit_x + 2 && cursor_x != unit_x - 2) || cursor_y != unit_y - 2)
        return;
    int jumped_x = cursor_x == unit_x + 2 ? unit_x + 1 : unit_x - 1;
    int jumped_y = unit_y - 1;
    int jumped = field[jumped_x][jumped_y];
    if (is_enemy(side, jumped))
        man_capture(side, jumped_x, jumped_y);
    else if (jumped == EMPTY)
        output("You can't go 2 fields!");
    else
        output("You can't kill your units!");
}

// A king goes any distance along a diagonal and takes every enemy unit it passes over.
static void king_move(const Side& side)
{
    if (!is_diagonally(unit_x, unit_y, cursor_x, cursor_y)) {
        output("Please move diagonally!");
        return;
    }
    if (is_moveable(unit_x, unit_y, cursor_x, cursor_y, 0, 0) != 1)
        return;
    int step_x = cursor_x < unit_x ? -1 : 1;
    int step_y = cursor_y < unit_y ? -1 : 1;
    for (int x = unit_x, y = unit_y; x != cursor_x; x += step_x, y += step_y) {
        if (is_enemy(side, field[x][y])) {
            printf(side.capture_line, unit_x, unit_y, x, y);
            beat_k = 1;
        }
        field[x][y] = EMPTY;
        draw_place(x, y);
    }
    field[cursor_x][cursor_y] = side.king;
    complete_move();
    draw_place(cursor_x, cursor_y);
    draw_cursor(cursor_x, cursor_y, 1);
    output("Moved unit!");
}

// The cursor leaves its square: the square is redrawn, with the chosen unit's mark if it is there.
static void leave_cursor_square()
{
    draw_place(cursor_x, cursor_y);
    if (unit_x == cursor_x && unit_y == cursor_y)
        draw_cursor(unit_x, unit_y, 2);
}

static void cursor_command(char letter)
{
    leave_cursor_square();
    move_cursor(letter);
    draw_cursor(cursor_x, cursor_y, 1);
}

static void choose_command(const Side& side)
{
    int code = field[cursor_x][cursor_y];
    if (is_own(side, code)) {
        draw_place(unit_x, unit_y);
        unit_x = cursor_x;
        unit_y = cursor_y;
        draw_cursor(cursor_x, cursor_y, 2);
        // In a computer game white sees where the unit may go.
        if (side.player == 1 && computer_level > 0)
            mark_reachable(unit_x, unit_y);
        output("Choosed unit!");
    } else if (code == EMPTY) {
        output("On this place is no unit!");
    } else {
        output("This unit belongs to your enemy!");
    }
}

static void move_command(const Side& side)
{
    output("Move unit!");
    if (field[cursor_x][cursor_y] != EMPTY) {
        output("The place is not free!");
        return;
    }
    if (moved_k == 1) {
        output("You have already done your move!");
        return;
    }
    // With no unit chosen this reads the empty square (0, 0) and nothing moves.
    int code = field[unit_x][unit_y];
    // White's move in a computer game takes every mark away.
    int marked = side.player == 1 && computer_level > 0;
    if (marked)
        lift_marks();
    if (code == side.man)
        side.man_move(side);
    else if (code == side.king)
        king_move(side);
    if (marked)
        settle_marks(moved_k == 1);
}

// message: what the status line shows on handing over, or NULL for the side's own words.
static void end_of_turn_command(const Side& side, const char* message)
{
    if (moved_k == 0) {
        output("First move a unit!");
        return;
    }
    if (message)
        output(message);
    else if (side.player == 1)
        output(mode == 2 ? "Player 2..." : "Computer...");
    else
        output("Player 1...");
    player = side.player == 1 ? 2 : 1;
    if (side.player == 1 && computer_level > 0) {
        clear_reachable_marks();
        end_white_turn();
    }
    clear_turn();
}

void clear_turn()
{
    moved_k = 0;
    draw_place(unit_x, unit_y);
    unit_x = 0;
    beat_k = 0;
    unit_y = 0;
}

// White's take-back in a computer game: back to the start of this turn when white has moved,
// otherwise to the start of its turn before, with nothing chosen and the cursor where it is.
static void take_back_command()
{
    int board[9][9];
    int marked[9][9];
    memcpy(board, field, sizeof board);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            marked[x][y] = mark_on(x, y);
    int chosen_x = unit_x, chosen_y = unit_y;
    if (!take_back_turn()) {
        output("Nothing to take back!");
        return;
    }
    printf("Game: Take back\n");
    unit_x = 0;
    unit_y = 0;
    forget_marks();
    // Only the squares that show something else now are redrawn: no loading picture.
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (field[x][y] != board[x][y] || marked[x][y] || (x == chosen_x && y == chosen_y))
                draw_place(x, y);
    draw_cursor(cursor_x, cursor_y, 1);
    menu_on_new_game = 0;
    if (winner) {
        winner = 0;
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
    choose_command(white);
    put_cursor(to_x, to_y);
}

static void play_command(const Side& side)
{
    char letter = 0;
    input_gp2x(&letter);
    if (letter == 'l' || letter == 'r' || letter == 'd' || letter == 'u') {
        cursor_command(letter);
    } else if (letter == 'e') {
        // After a computer's game has ended, the menu offers a new one.
        if (menu_on_new_game) {
            menu_position = 2;
            menu_on_new_game = 0;
        }
        menu();
    } else if (letter == 'n') {
        end_of_turn_command(side, NULL);
    } else if (letter == 'c') {
        choose_command(side);
    } else if (letter == 'm') {
        move_command(side);
    } else if (letter == 't' && side.player == 1) {
        take_back_command();
    } else if (letter == 'h' && side.player == 1) {
        hint_command();
    }
}

void turn_player_1()
{
    // In a computer game the first command of each of white's turns keeps where it started.
    if (computer_level > 0)
        remember_white_turn();
    play_command(white);
}

void turn_player_2()
{
    play_command(black);
}

void put_cursor(int x, int y)
{
    leave_cursor_square();
    cursor_x = x;
    cursor_y = y;
    draw_cursor(cursor_x, cursor_y, 1);
}

void black_choose_command()
{
    choose_command(black);
}

void black_move_command()
{
    move_command(black);
}

void black_end_of_turn_command(const char* message)
{
    end_of_turn_command(black, message);
}
