// game.cpp: the board, a new game, and the rules of choosing, moving and ending a turn.
#include "game.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// Holds the one running game in globals and applies the rules to it. A command starts a fresh
// report, tests the cursor's square and the chosen unit, changes the board only once the move is
// known to be legal, and records each changed square as an event. Both sides share the same code
// through a Side table, which supplies unit codes, direction and the man's move function. A turn
// runs in a fixed order: choose a unit, move it once, end the turn; moved_k enforces that order.
int field[9][9];

int player;
int cursor_x, cursor_y;
int unit_x, unit_y;
int moved_x, moved_y;
// moved_k becomes 1 with the side's single move and beat_k becomes 1 with a capture;
// clear_turn_state puts both back to 0.
int moved_k, beat_k;
int player_white, player_black;

// Pointers, so that one loop can read or write the values in order; the index is the value's place
// in a kept game, and reordering would mix up the values of games already saved.
int* const game_values[GAME_VALUE_COUNT] = {&player,  &player_white, &player_black, &moved_x,
                                            &moved_y, &moved_k,      &beat_k};

void put_game(const int board[9][9], const int values[GAME_VALUE_COUNT])
{
    // Index 0 of the given board is ignored, so the border row and column of the field keep what
    // they hold.
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = board[x][y];
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        *game_values[i] = values[i];
}

// Changes player alone: the chosen unit and moved_k stay as they were, so a caller that needs a
// fresh turn must clear them itself.
void hand_turn_to(int side)
{
    player = side;
}

void choose_nothing()
{
    unit_x = 0;
    unit_y = 0;
}

void choose_unit_on(int x, int y)
{
    unit_x = x;
    unit_y = y;
}

void place_cursor(int x, int y)
{
    cursor_x = x;
    cursor_y = y;
}

void fill_array(int value)
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = value;
}

void forget_game()
{
    // Starts at 0, unlike fill_array, so the border that stands for "no unit chosen" is emptied
    // too.
    for (int x = 0; x <= 8; x++)
        for (int y = 0; y <= 8; y++)
            field[x][y] = EMPTY;
    player = cursor_x = cursor_y = unit_x = unit_y = moved_x = moved_y = 0;
    moved_k = beat_k = player_white = player_black = 0;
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

// Black squares have an odd sum: (2,1) gives 3 and is black, (1,1) gives 2 and is not. A diagonal
// step changes the sum by 2 or 0, so a unit moving diagonally never leaves its colour.
int is_black(int x, int y)
{
    return (x + y) % 2 != 0;
}

// True as well for a square and itself, distance 0; king_move never meets that case because
// move_command refuses an occupied target.
int is_diagonally(int x1, int y1, int x2, int y2)
{
    return abs(x1 - x2) == abs(y1 - y2);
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

// ---- What a command reports ----------------------------------------------------------------

static void begin(Board_report* report)
{
    report->opening = NULL;
    report->count = 0;
    report->closing = NULL;
}

// The message the command closes with; a later one replaces it, as on the status line.
static void say(Board_report* report, const char* message)
{
    // is_moveable may be called without a report, for the answer alone, so a missing one is
    // skipped here.
    if (report)
        report->closing = message;
}

// Does not check for room, so every command must stay within BOARD_MOST_EVENTS. The longest king's
// walk adds 7 squares, at most 3 captures, the target and the cursor: 12 events.
static Board_event* add_event(Board_report* report, int kind, int x, int y)
{
    Board_event* event = &report->events[report->count++];
    event->kind = kind;
    event->x = x;
    event->y = y;
    event->code = 0;
    event->taken_x = event->taken_y = 0;
    return event;
}

// The square is drawn again as it stands now; off the board nothing is drawn.
static void redraw(Board_report* report, int x, int y)
{
    // With no unit chosen the callers pass (0, 0); the event is still added, with an empty code.
    int on_board = x >= 1 && x <= 8 && y >= 1 && y <= 8;
    add_event(report, EVENT_SQUARE, x, y)->code = on_board ? field[x][y] : EMPTY;
}

static void cursor_over(Board_report* report, int x, int y)
{
    add_event(report, EVENT_CURSOR, x, y);
}

void capture_line(const Board_event& capture, char line[CAPTURE_LINE_SIZE])
{
    // With one-digit coordinates the line takes 37 characters and its end mark, which fits the
    // buffer.
    snprintf(line, CAPTURE_LINE_SIZE,
             capture.code == 1 ? "Game: White [%d,%d] beats Black [%d,%d]!\n"
                               : "Game: Black [%d,%d] beats White [%d,%d]!\n",
             capture.x, capture.y, capture.taken_x, capture.taken_y);
}

// ---- The rules -----------------------------------------------------------------------------

// What tells white's commands from black's. Everything else of a turn is the same for both,
// but for the man's refusals, which each side words differently (white_man_move, black_man_move).
struct Side {
    int player;
    int man, king;
    int enemy_man, enemy_king;
    int forward;        // the row step of a man: +1 for white, -1 for black
    int crowning_row;
    int* enemy_counter; // lowered when one of this side's men captures
    void (*man_move)(const Side& side, Board_report* report);
};

// Declared early because the two tables below point to them.
static void white_man_move(const Side& side, Board_report* report);
static void black_man_move(const Side& side, Board_report* report);

static const Side white = {1, WHITE_MAN, WHITE_KING, BLACK_MAN, BLACK_KING, +1, 8, &player_black,
                           white_man_move};
static const Side black = {2, BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING, -1, 1, &player_white,
                           black_man_move};

// Any number other than 1 selects black, whereas is_own_unit gives such a number no units.
static const Side& side_of(int side)
{
    return side == 1 ? white : black;
}

static int is_own(const Side& side, int code)
{
    return code == side.man || code == side.king;
}

static int is_enemy(const Side& side, int code)
{
    return code == side.enemy_man || code == side.enemy_king;
}

static void capture(Board_report* report, const Side& side, int from_x, int from_y, int taken_x, int taken_y)
{
    Board_event* event = add_event(report, EVENT_CAPTURE, from_x, from_y);
    event->code = side.player;
    event->taken_x = taken_x;
    event->taken_y = taken_y;
}

// A man that reaches the far row is crowned on the spot.
static void crown_if_on_far_row(const Side& side, Board_report* report)
{
    // Reads the cursor as the man's new square, so it must run after the man has been put there.
    if (cursor_y != side.crowning_row)
        return;
    field[cursor_x][cursor_y] = side.king;
    redraw(report, cursor_x, cursor_y);
    cursor_over(report, cursor_x, cursor_y);
}

// The chosen unit follows the move to its new square, so the start square is lost here: callers
// copy unit_x and unit_y first if they still need them.
static void complete_move()
{
    unit_x = cursor_x;
    unit_y = cursor_y;
    moved_x = cursor_x;
    moved_y = cursor_y;
    moved_k = 1;
}

static void man_step(const Side& side, Board_report* report)
{
    int from_x = unit_x, from_y = unit_y;
    field[cursor_x][cursor_y] = side.man;
    field[from_x][from_y] = EMPTY;
    redraw(report, from_x, from_y);
    redraw(report, cursor_x, cursor_y);
    cursor_over(report, cursor_x, cursor_y);
    complete_move();
    crown_if_on_far_row(side, report);
}

// Takes the unit between start and target: from (2,3) to (4,5) the jumped square is (3,4). The
// board is changed before the redraws, since redraw reports what the field holds at that moment.
static void man_capture(const Side& side, Board_report* report, int jumped_x, int jumped_y)
{
    int from_x = unit_x, from_y = unit_y;
    capture(report, side, from_x, from_y, jumped_x, jumped_y);
    field[cursor_x][cursor_y] = side.man;
    (*side.enemy_counter)--;
    field[from_x][from_y] = EMPTY;
    field[jumped_x][jumped_y] = EMPTY;
    redraw(report, from_x, from_y);
    redraw(report, jumped_x, jumped_y);
    redraw(report, cursor_x, cursor_y);
    cursor_over(report, cursor_x, cursor_y);
    complete_move();
    beat_k = 1;
    crown_if_on_far_row(side, report);
}

// One column to either side and one row forward: from (2,3) white may step to (1,4) or (3,4). That
// the target is free was already checked by move_command.
static int is_step(const Side& side)
{
    return (cursor_x == unit_x + 1 || cursor_x == unit_x - 1) &&
           cursor_y == unit_y + side.forward;
}

// The order of the tests picks the message. A target level or behind is refused before the
// captures are tried, so a man takes forward only.
static void white_man_move(const Side& side, Board_report* report)
{
    if (!is_black(cursor_x, cursor_y)) {
        say(report, "No unit can enter this place!");
    } else if (is_step(side)) {
        man_step(side, report);
        say(report, "Moved Unit!");
    } else if (cursor_y <= unit_y) {
        say(report, "Please move foreward!");
    } else if (cursor_y == unit_y + 2 && cursor_x == unit_x + 2 &&
               is_enemy(side, field[unit_x + 1][unit_y + 1])) {
        man_capture(side, report, unit_x + 1, unit_y + 1);
    } else if (cursor_y == unit_y + 2 && cursor_x == unit_x - 2 &&
               is_enemy(side, field[unit_x - 1][unit_y + 1])) {
        man_capture(side, report, unit_x - 1, unit_y + 1);
    } else {
        say(report, "You'r not allowed to do this!");
    }
}

static void black_man_move(const Side& side, Board_report* report)
{
    if (!is_black(cursor_x, cursor_y)) {
        say(report, "No unit can enter this place!");
        return;
    }
    if (is_step(side)) {
        // Black's step has no message of its own: "Move unit!" stays.
        man_step(side, report);
        return;
    }
    if (cursor_y >= unit_y) {
        say(report, "Please move foreward!");
        return;
    }
    // Any other forward target ends without a closing message, and the opening "Move unit!" is all
    // the player sees.
    if ((cursor_x != unit_x + 2 && cursor_x != unit_x - 2) || cursor_y != unit_y - 2)
        return;
    int jumped_x = cursor_x == unit_x + 2 ? unit_x + 1 : unit_x - 1;
    // Lies between two squares of the board, so the lookup below stays inside the field.
    int jumped_y = unit_y - 1;
    int jumped = field[jumped_x][jumped_y];
    if (is_enemy(side, jumped))
        man_capture(side, report, jumped_x, jumped_y);
    else if (jumped == EMPTY)
        say(report, "You can't go 2 fields!");
    else
        say(report, "You can't kill your units!");
}

static int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The own units of the side; none for any other value.
static int is_own_unit(int side, int code)
{
    if (side == 1)
        return code == WHITE_MAN || code == WHITE_KING;
    if (side == 2)
        return code == BLACK_MAN || code == BLACK_KING;
    return 0;
}

// Walks from the start towards the target one square at a time and returns 1 if the way is free.
// steps is the number of squares already walked and previous_code what the last one held. From
// (1,2) to (4,5) a white king passes (2,3) and (3,4): one black man on (3,4) may be taken, but
// black men on both stop it.
int is_moveable(int side, int start_x, int start_y, int target_x, int target_y, int steps,
                int previous_code, Board_report* report)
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
        if (is_own_unit(side, code)) {
            say(report, "You can't beat your units!");
            return 0;
        }
        if (previous_code != EMPTY && code != EMPTY) {
            say(report, "You can't beat units tandemly!");
            return 0;
        }
        // Comparing columns is enough, as on a diagonal the row arrives at the same step.
        if (x == target_x)
            return 1;
        // Ends the walk when it has run off the board without meeting the target's column.
        if (x < 0 || x > 8)
            return 0;
        previous_code = code;
    }
}

// A king goes any distance along a diagonal and takes every enemy unit it passes over.
static void king_move(const Side& side, Board_report* report)
{
    if (!is_diagonally(unit_x, unit_y, cursor_x, cursor_y)) {
        say(report, "Please move diagonally!");
        return;
    }
    // The whole path is checked before anything changes, so a refused move leaves the board as it
    // was.
    if (is_moveable(side.player, unit_x, unit_y, cursor_x, cursor_y, 0, 0, report) != 1)
        return;
    int step_x = cursor_x < unit_x ? -1 : 1;
    int step_y = cursor_y < unit_y ? -1 : 1;
    // Begins on the king's own square, which empties it along with the rest of the path, and stops
    // before the target. unit_x and unit_y keep the start until complete_move, so each capture
    // event names the square the king came from.
    for (int x = unit_x, y = unit_y; x != cursor_x; x += step_x, y += step_y) {
        if (is_enemy(side, field[x][y])) {
            capture(report, side, unit_x, unit_y, x, y);
            beat_k = 1;
        }
        field[x][y] = EMPTY;
        redraw(report, x, y);
    }
    field[cursor_x][cursor_y] = side.king;
    complete_move();
    redraw(report, cursor_x, cursor_y);
    cursor_over(report, cursor_x, cursor_y);
    say(report, "Moved unit!");
}

// A refusal adds no event and keeps the earlier choice; a count above 0 therefore tells the caller
// that a unit was chosen.
void choose_command(int side_number, Board_report* report)
{
    const Side& side = side_of(side_number);
    begin(report);
    int code = field[cursor_x][cursor_y];
    if (is_own(side, code)) {
        // The unit chosen before loses its mark.
        redraw(report, unit_x, unit_y);
        unit_x = cursor_x;
        unit_y = cursor_y;
        add_event(report, EVENT_CHOSEN, cursor_x, cursor_y);
        say(report, "Choosed unit!");
    } else if (code == EMPTY) {
        say(report, "On this place is no unit!");
    } else {
        say(report, "This unit belongs to your enemy!");
    }
}

void move_command(int side_number, Board_report* report)
{
    const Side& side = side_of(side_number);
    begin(report);
    report->opening = "Move unit!";
    // An occupied target is reported first, even when the side has already moved.
    if (field[cursor_x][cursor_y] != EMPTY) {
        say(report, "The place is not free!");
    } else if (moved_k == 1) {
        say(report, "You have already done your move!");
    } else {
        // With no unit chosen this reads the empty square (0, 0) and nothing moves.
        int code = field[unit_x][unit_y];
        if (code == side.man)
            side.man_move(side, report);
        else if (code == side.king)
            king_move(side, report);
    }
}

static void clear_turn_state(Board_report* report)
{
    moved_k = 0;
    // Must come before unit_x and unit_y are zeroed, or the unit's real square would keep its mark
    // on the screen.
    redraw(report, unit_x, unit_y);
    unit_x = 0;
    beat_k = 0;
    unit_y = 0;
}

void end_of_turn_command(int side_number, const char* message, Board_report* report)
{
    begin(report);
    // A side cannot pass. The opening message is set only when the turn really changes hands, and
    // callers can test it for that.
    if (moved_k == 0) {
        say(report, "First move a unit!");
    } else {
        report->opening = message;
        player = side_number == 1 ? 2 : 1;
        clear_turn_state(report);
    }
}

// Unlike the end of a turn it asks for no move first and leaves player alone.
void clear_turn(Board_report* report)
{
    begin(report);
    clear_turn_state(report);
}
