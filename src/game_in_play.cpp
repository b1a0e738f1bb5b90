// game_in_play.cpp: the commands of both sides and the computer's turn, carried out by the rules
// and reported in the order the player sees them; white's marks, take-back and hint too.
#include "game_in_play.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "computer.h"
#include "engine.h"
#include "game.h"
#include "history.h"
#include "marks.h"
#include "record.h"

int mode;
int computer_level;
int winner;
int chosen_side = 1;
int board_turned;
static int new_game_offered;
// 1 while a unit chosen by a press of the pointer follows it to its target.
static int dragging;

// The console's three levels until start-up offers a desktop's five.
static int strongest_level = 3;

void forget_game_in_play()
{
    mode = 0;
    computer_level = 0;
    strongest_level = 3;
    winner = 0;
    new_game_offered = 0;
    dragging = 0;
    chosen_side = 1;
    board_turned = 0;
    forget_marks();
    start_history();
    forget_record();
}

void set_chosen_side(int side)
{
    chosen_side = side == 2 ? 2 : 1;
}

void set_board_turned(int turned)
{
    board_turned = turned ? 1 : 0;
}

// Outside a single-player computer game white plays by hand, as ever: two players, and the
// switch-off game, whose black hands straight back.
int players_side()
{
    return mode == 1 && computer_level > 0 ? chosen_side : 1;
}

int computer_side()
{
    return players_side() == 1 ? 2 : 1;
}

void set_mode(int value)
{
    mode = value;
}

void set_computer_level(int level)
{
    computer_level = level;
}

void offer_levels_up_to(int level)
{
    strongest_level = level;
}

int most_computer_level()
{
    return strongest_level;
}

void next_mode()
{
    if (computer_level == 0) {
        mode = mode == 1 ? 2 : 1;
        return;
    }
    if (mode != 1) {
        mode = 1;
        computer_level = 1;
    } else if (computer_level < most_computer_level()) {
        computer_level++;
    } else {
        mode = 2;
    }
}

// The side and the board's turn are the player's, not the game's: the save file has no room for
// them and stays as it is, so New Game, Save and Load leave both as they are.
void game_started()
{
    start_history();
    start_record();
    forget_marks();
    winner = 0;
    new_game_offered = 0;
}

void start_new_game()
{
    new_game();
    game_started();
}

void game_saved()
{
    keep_game();
}

int take_new_game_offer()
{
    int offered = new_game_offered;
    new_game_offered = 0;
    return offered;
}

static void put_game_record(const Game_in_play* game);

void game_in_play_of(Game_in_play* game)
{
    memset(game, 0, sizeof *game);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            game->board[x][y] = field[x][y];
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        game->values[i] = *game_values[i];
    game->cursor_x = cursor_x;
    game->cursor_y = cursor_y;
    game->unit_x = unit_x;
    game->unit_y = unit_y;
    game->winner = winner;
    computer_marks_of(game->marks);
    game->level = computer_level;
    game->mode = mode;
    game->side = chosen_side;
    game->turned = board_turned;
    game->record = game_record;
    game->turn_count = history_turn_count();
    game->turn_kept = history_turn_kept();
    for (int i = 0; i < game->turn_count; i++)
        history_turn(i, game->turns[i].board, game->turns[i].values);
}

void put_game_in_play(const Game_in_play* game)
{
    put_game(game->board, game->values);
    set_mode(game->mode);
    set_computer_level(game->level);
    set_chosen_side(game->side);
    set_board_turned(game->turned);
    place_cursor(game->cursor_x, game->cursor_y);
    choose_unit_on(game->unit_x, game->unit_y);
    winner = game->winner;
    dragging = 0;
    put_computer_marks(game->marks);
    // Where the player's chosen unit may go is marked again, as its choice marked it.
    Mark_changes changes;
    clear_reachable_marks(&changes);
    if (player == players_side() && mode == 1 && unit_x != 0)
        mark_reachable(unit_x, unit_y, &changes, player);
    start_resumed_history(game->turn_kept);
    for (int i = 0; i < game->turn_count && i < HISTORY_TURNS; i++)
        add_history_turn(game->turns[i].board, game->turns[i].values);
    // An ended game's first menu offers New Game, as at its end.
    new_game_offered = winner != 0;
    put_game_record(game);
}

// The kept game's record, when it leads to its board with its side to move: at its end, or at
// the latest point of it that the player had stepped back to. Otherwise, as for a kept game
// written before games had records, the record begins at the board as it stands.
static void put_game_record(const Game_in_play* game)
{
    const Game_record* kept = &game->record;
    int to_move = moved_k ? (player == 1 ? 2 : 1) : player;
    int shown = -1;
    if (kept->start_side != 0) {
        Record_walk walk;
        walk_from(&walk, kept->start_board, kept->start_side);
        for (int count = 0;; count++) {
            int board[9][9], side;
            walk_board(&walk, board, &side);
            int same = side == to_move;
            for (int x = 1; same && x <= 8; x++)
                for (int y = 1; y <= 8; y++)
                    if (board[x][y] != field[x][y])
                        same = 0;
            if (same)
                shown = count;
            Notation_move move;
            if (count == kept->count)
                break;
            move = kept->moves[count];
            if (!walk_move(&walk, &move) || move.capture != (kept->moves[count].capture != 0)) {
                shown = -1;
                break;
            }
        }
    }
    if (shown >= 0) {
        set_record(kept);
        record_shown = shown;
    } else {
        start_record();
    }
}

// The board put in play with the side to move and nothing chosen, moved or taken; the counters
// of units taken as a game from the start lowers them.
static void put_position(const int board[9][9], int side)
{
    int white_units = 0, black_units = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            white_units += board[x][y] == WHITE_MAN || board[x][y] == WHITE_KING;
            black_units += board[x][y] == BLACK_MAN || board[x][y] == BLACK_KING;
        }
    int values[GAME_VALUE_COUNT] = {side, white_units >= 4 ? white_units - 4 : 0,
                                    black_units >= 4 ? black_units - 4 : 0, 0, 0, 0, 0};
    put_game(board, values);
    choose_nothing();
}

void put_recorded_game(const Game_record* record, int board_winner)
{
    int board[9][9], side;
    if (!replay_record(record, record->count, board, &side))
        return;
    put_position(board, side);
    game_started();
    // Worth keeping when the game is left, as a resumed game is: it is in no save.
    start_resumed_history(0);
    set_record(record);
    winner = board_winner;
    new_game_offered = winner != 0;
}

// ---- The report -----------------------------------------------------------------------------

static void begin(Turn_report* report)
{
    report->count = 0;
    report->open_menu = 0;
    report->follow_pointer = 0;
    report->new_game = 0;
    report->save_pdn = 0;
    report->open_pdn = 0;
    report->move_list = 0;
}

static int on_board(int x, int y)
{
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

// A step at square (x, y); past the report's room a step is dropped, which no command reaches.
static Turn_step* add_step(Turn_report* report, int kind, int x, int y)
{
    static Turn_step spare;
    Turn_step* step = report->count < TURN_MOST_STEPS ? &report->steps[report->count++] : &spare;
    step->kind = kind;
    step->x = x;
    step->y = y;
    step->code = EMPTY;
    step->mark = MARK_NONE;
    step->message = NULL;
    step->line[0] = '\0';
    return step;
}

static void say(Turn_report* report, const char* message)
{
    add_step(report, STEP_MESSAGE, 0, 0)->message = message;
}

static void log_line(Turn_report* report, const char* format, ...)
{
    Turn_step* step = add_step(report, STEP_LOG, 0, 0);
    va_list values;
    va_start(values, format);
    vsnprintf(step->line, sizeof step->line, format, values);
    va_end(values);
}

// The square drawn with the unit code and the mark it shows now.
static void square(Turn_report* report, int x, int y, int code)
{
    Turn_step* step = add_step(report, STEP_SQUARE, x, y);
    step->code = code;
    step->mark = mark_on(x, y);
}

// The square drawn again as the board holds it now.
static void place(Turn_report* report, int x, int y)
{
    square(report, x, y, on_board(x, y) ? field[x][y] : EMPTY);
}

static void cursor_over(Turn_report* report, int x, int y)
{
    add_step(report, STEP_CURSOR, x, y);
}

// What the rules reported: the opening message, the squares and the capture lines, the closing
// message.
static void opening_of(Turn_report* report, const Board_report* board)
{
    if (board->opening)
        say(report, board->opening);
}

static void events_of(Turn_report* report, const Board_report* board)
{
    for (int i = 0; i < board->count; i++) {
        const Board_event& event = board->events[i];
        switch (event.kind) {
        case EVENT_SQUARE: square(report, event.x, event.y, event.code); break;
        case EVENT_CURSOR: cursor_over(report, event.x, event.y); break;
        case EVENT_CHOSEN: add_step(report, STEP_CHOSEN, event.x, event.y); break;
        case EVENT_CAPTURE:
            capture_line(event, add_step(report, STEP_LOG, 0, 0)->line);
            break;
        }
    }
}

static void closing_of(Turn_report* report, const Board_report* board)
{
    if (board->closing)
        say(report, board->closing);
}

static void board_report(Turn_report* report, const Board_report* board)
{
    opening_of(report, board);
    events_of(report, board);
    closing_of(report, board);
}

// A plain square only gets the mark laid over it, one picture as the cursor is; a mark that goes
// or changes needs the square drawn again. The cursor goes back on top if it stands there.
static void mark_changes(Turn_report* report, const Mark_changes* changes)
{
    for (int i = 0; i < changes->count; i++) {
        const Mark_change& change = changes->squares[i];
        if (change.shown == MARK_NONE)
            add_step(report, STEP_MARK, change.x, change.y)->mark = mark_on(change.x, change.y);
        else
            place(report, change.x, change.y);
        if (change.x == cursor_x && change.y == cursor_y)
            cursor_over(report, change.x, change.y);
    }
}

// ---- The commands ---------------------------------------------------------------------------

// In a computer game the player (white, unless playing black against the computer) sees where its
// chosen unit may go, and the marks go with its move.
static int white_marked(int side)
{
    return side == players_side() && computer_level > 0;
}

// The cursor leaves its square: the square is drawn again, with the chosen unit's mark if it is
// there.
static void leave_cursor_square(Turn_report* report)
{
    place(report, cursor_x, cursor_y);
    if (unit_x == cursor_x && unit_y == cursor_y)
        add_step(report, STEP_CHOSEN, unit_x, unit_y);
}

// On a turned board the arrows move the cursor as the player sees it: up the screen is down the
// board's rows.
static char seen_direction(char letter)
{
    static const char letters[] = "udlr", turned[] = "durl";
    if (!board_turned)
        return letter;
    for (int i = 0; i < 4; i++)
        if (letters[i] == letter)
            return turned[i];
    return letter;
}

static void cursor_command(char letter, Turn_report* report)
{
    leave_cursor_square(report);
    move_cursor(seen_direction(letter));
    cursor_over(report, cursor_x, cursor_y);
}

// The cursor put straight on a square, as the pointer, the hint and the computer put it.
static void put_cursor(int x, int y, Turn_report* report)
{
    leave_cursor_square(report);
    place_cursor(x, y);
    cursor_over(report, cursor_x, cursor_y);
}

static void choose(int side, Turn_report* report)
{
    Board_report board;
    choose_command(side, &board);
    events_of(report, &board);
    if (white_marked(side) && board.count > 0) {
        Mark_changes changes;
        mark_reachable(unit_x, unit_y, &changes, side);
        mark_changes(report, &changes);
    }
    closing_of(report, &board);
}

// A computer game records each move made, either side's, for the list, the kept game and PDN.
static void note_move(int from_x, int from_y, Turn_report* report)
{
    if (computer_level == 0 || !moves_recorded())
        return;
    Notation_move made = {from_x, from_y, cursor_x, cursor_y, beat_k};
    char line[RECORD_LINE_SIZE];
    record_move(made, line);
    if (line[0])
        log_line(report, "%s", line);
}

// The chosen unit to the cursor. The squares of white's move come out plain: every mark goes
// with it. The computer's move marks the square it left and what it took, and its squares show
// those marks.
static void move(int side, int by_computer, Turn_report* report)
{
    int before = moved_k;
    int from_x = unit_x, from_y = unit_y;
    Board_report board;
    move_command(side, &board);
    int moved = before == 0 && moved_k == 1;
    Mark_changes gone;
    gone.count = 0;
    if (white_marked(side) && moved)
        clear_all_marks(&gone);
    if (by_computer && moved)
        mark_computer_move(from_x, from_y, &board);
    board_report(report, &board);
    if (moved)
        note_move(from_x, from_y, report);
    // The squares that showed a mark and that the move left are drawn plain; the target was
    // drawn by the move, with the cursor on it.
    for (int i = 0; i < gone.count; i++)
        if (!(gone.squares[i].x == cursor_x && gone.squares[i].y == cursor_y))
            place(report, gone.squares[i].x, gone.squares[i].y);
}

// The end of turn in the side's own words, or in the message given.
static void end_of_turn(int side, const char* message, Turn_report* report)
{
    // In a single-player game the player's end of turn hands to the computer, whichever side
    // the player plays, and the computer's to the player, named by the side the player plays.
    if (!message && mode == 2)
        message = side == 1 ? "Player 2..." : "Player 1...";
    else if (!message && side == players_side())
        message = "Computer...";
    else if (!message)
        message = players_side() == 2 ? "Player 2..." : "Player 1...";
    Board_report board;
    end_of_turn_command(side, message, &board);
    opening_of(report, &board);
    // The turn handed over: white's marks of its chosen unit go with it.
    if (white_marked(side) && board.opening) {
        Mark_changes changes;
        clear_reachable_marks(&changes);
        mark_changes(report, &changes);
        end_white_turn();
    }
    events_of(report, &board);
    closing_of(report, &board);
}

// A board put back (taken back, or stepped to in the record) shown without its marks: only the
// squares that show something else now are drawn again, no loading picture, and the cursor.
static void show_board_put_back(const int before[9][9], int chosen_x, int chosen_y,
                                Turn_report* report)
{
    Mark_changes gone;
    clear_all_marks(&gone);
    int marked[9][9] = {{0}};
    for (int i = 0; i < gone.count; i++)
        marked[gone.squares[i].x][gone.squares[i].y] = 1;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (field[x][y] != before[x][y] || marked[x][y] || (x == chosen_x && y == chosen_y))
                place(report, x, y);
    cursor_over(report, cursor_x, cursor_y);
}

static int step_target(char letter, int line);

// The record's own take-back, in a computer game: 1 when it went back a turn.
static int take_back_by_record()
{
    int target = computer_level > 0 ? step_target('<', 0) : -1;
    int board[9][9], side;
    if (target < 0 || !replay_record(&game_record, target, board, &side))
        return 0;
    put_position(board, side);
    game_record.count = target;
    game_record.result = RESULT_NONE;
    record_shown = target;
    record_changes++;
    start_resumed_history(0);
    return 1;
}

// The player's take-back in a computer game (white's, or black's): back to the start of this turn
// when the player has moved, otherwise to the start of its turn before, with nothing chosen and
// the cursor where it is.
static void take_back_command(Turn_report* report)
{
    int board[9][9];
    memcpy(board, field, sizeof board);
    int chosen_x = unit_x, chosen_y = unit_y;
    // Stepped back through the record, or with no turn kept since a step: the record takes back,
    // to white's point before the one shown, and the moves after it go.
    int by_turns = record_shown == game_record.count && take_back_turn();
    if (by_turns) {
        record_taken_back();
    } else if (!take_back_by_record()) {
        say(report, "Nothing to take back!");
        return;
    }
    // The log says no more of it: the moves taken off leave the record, and the next move's line
    // is numbered from the turn the game went back to.
    log_line(report, "Game: Take back\n");
    choose_nothing();
    show_board_put_back(board, chosen_x, chosen_y, report);
    new_game_offered = 0;
    if (winner) {
        winner = 0;
        add_step(report, STEP_BANNER, 0, 0);
    }
    say(report, "Taken back!");
}

// The point of the record a step reaches from the one shown: back or forward one move, or to the
// start or the end. Against the computer a step stops only where the player is to move, or at
// the end: the computer plays on only from the end of the game. -1 for none.
static int step_target(char letter, int line)
{
    const Game_record* record = &game_record;
    int count = record->count;
    int target = letter == '<' ? record_shown - 1 : letter == '>' ? record_shown + 1
                 : letter == '{' ? 0 : count;
    // A line of the list: the board after its turn, white's and black's moves.
    if (letter == '=')
        target = (line + 1) * 2 - (record->start_side == 2 ? 1 : 0);
    if (target > count)
        target = count;
    int way = letter == '<' ? -1 : 1;
    while (mode == 1 && target >= 0 && target < count &&
           record_side(record, target) != players_side())
        target += way;
    if (target < 0 || target > count || target == record_shown)
        return -1;
    return target;
}

// The winner the record's result names where the board shows it won: the loser has no move.
static int winner_at_end()
{
    int won = game_record.result == RESULT_WHITE ? 1 : game_record.result == RESULT_BLACK ? 2 : 0;
    if (!won)
        return 0;
    Engine_position position;
    int board[9][9];
    memcpy(board, field, sizeof board);
    set_position(&position, board, won == 1 ? 2 : 1);
    return can_move(&position) ? 0 : won;
}

// A computer game's step through its record: the board shows the position after the moves up to
// the point, with its side to move and nothing chosen; a move made there replaces the moves after
// it. Only the squares that change are drawn again.
static void step_command(char letter, int line, Turn_report* report)
{
    int target = step_target(letter, line);
    // A click on the line the board shows already does nothing.
    if (target < 0 && letter == '=')
        return;
    if (target < 0) {
        say(report, letter == '<' || letter == '{' ? "Nothing before!" : "Nothing after!");
        return;
    }
    int board[9][9], side;
    if (!replay_record(&game_record, target, board, &side))
        return;
    int before[9][9];
    memcpy(before, field, sizeof before);
    int chosen_x = unit_x, chosen_y = unit_y;
    put_position(board, side);
    record_shown = target;
    record_changes++;
    dragging = 0;
    // Nothing to take back before the point; the game is worth keeping when left, as it stands.
    start_resumed_history(0);
    show_board_put_back(before, chosen_x, chosen_y, report);
    int was_won = winner;
    winner = target == game_record.count ? winner_at_end() : 0;
    new_game_offered = winner != 0;
    if (winner != was_won)
        add_step(report, STEP_BANNER, 0, 0);
    static char message[48];
    if (target == game_record.count)
        snprintf(message, sizeof message, "The game as it stands");
    else
        snprintf(message, sizeof message, "After %d of %d moves", target, game_record.count);
    say(report, message);
}

// The player's hint in a computer game: the move the computer would make in the player's place, at
// the game's level, with its unit chosen as the stick press chooses and the cursor on its target.
static void hint_command(int side, Turn_report* report)
{
    Computer_move hint;
    if (moved_k != 0 || !computer_move(side, computer_level, &hint)) {
        say(report, "No hint!");
        return;
    }
    log_line(report, "Hint: [%d,%d] to [%d,%d]\n", hint.from_x, hint.from_y, hint.to_x, hint.to_y);
    put_cursor(hint.from_x, hint.from_y, report);
    choose(side, report);
    put_cursor(hint.to_x, hint.to_y, report);
}

// The mouse's commands go through the same rules as the keys. A move made with the mouse ends
// the turn by itself: a side makes one move a turn, so nothing is left to do in it.
static void move_ending_the_turn(int side, Turn_report* report)
{
    int before = moved_k;
    move(side, 0, report);
    if (before == 0 && moved_k == 1)
        end_of_turn(side, NULL, report);
}

// The left button pressed on a square: the cursor goes there; a unit there is chosen, and can be
// dragged; an empty square is the chosen unit's target.
static void press_command(int side, const Command& command, Turn_report* report)
{
    int x = command.square_x, y = command.square_y;
    dragging = 0;
    if (!on_board(x, y))
        return;
    if (x != cursor_x || y != cursor_y)
        put_cursor(x, y, report);
    if (field[x][y] != EMPTY || unit_x == 0) {
        choose(side, report);
        dragging = unit_x == x && unit_y == y;
        report->follow_pointer = dragging;
        return;
    }
    move_ending_the_turn(side, report);
}

// While a unit is dragged, the cursor follows the pointer from square to square.
static void drag_command(const Command& command, Turn_report* report)
{
    int x = command.square_x, y = command.square_y;
    if (dragging && on_board(x, y) && (x != cursor_x || y != cursor_y))
        put_cursor(x, y, report);
}

// The button let go: a unit dragged to another square moves there.
static void release_command(int side, const Command& command, Turn_report* report)
{
    int x = command.square_x, y = command.square_y;
    if (!dragging)
        return;
    dragging = 0;
    if (!on_board(x, y) || (x == unit_x && y == unit_y))
        return;
    if (x != cursor_x || y != cursor_y)
        put_cursor(x, y, report);
    move_ending_the_turn(side, report);
}

// ---- The side and the board's turn ---------------------------------------------------------

// Every square drawn again, as a turned board shows it, with the chosen unit and the cursor.
static void whole_board(Turn_report* report)
{
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            place(report, x, y);
    if (unit_x != 0 && (unit_x != cursor_x || unit_y != cursor_y))
        add_step(report, STEP_CHOSEN, unit_x, unit_y);
    cursor_over(report, cursor_x, cursor_y);
}

// The board turned half round, or back: white at the bottom, or black as it stands at first.
// Each square keeps its place on the board; only where it is drawn changes.
static void turn_board_command(Turn_report* report)
{
    board_turned = !board_turned;
    log_line(report, board_turned ? "Game: White at the bottom\n" : "Game: Black at the bottom\n");
    whole_board(report);
    say(report, board_turned ? "White at the bottom!" : "Black at the bottom!");
}

// The player takes the other side in a single-player computer game, and the computer the side
// left, moving at once if it is to move. The turns kept to take back were the other side's:
// nothing before the change is taken back. An ended game stays ended, the turn the player's.
static void change_sides_command(Turn_report* report)
{
    if (mode != 1 || computer_level == 0)
        return;
    set_chosen_side(chosen_side == 1 ? 2 : 1);
    forget_turns();
    dragging = 0;
    int chosen_x = unit_x, chosen_y = unit_y;
    choose_nothing();
    Mark_changes gone;
    clear_all_marks(&gone);
    for (int i = 0; i < gone.count; i++)
        place(report, gone.squares[i].x, gone.squares[i].y);
    if (chosen_x != 0)
        place(report, chosen_x, chosen_y);
    cursor_over(report, cursor_x, cursor_y);
    if (winner)
        hand_turn_to(players_side());
    log_line(report, chosen_side == 2 ? "Game: You play black\n" : "Game: You play white\n");
    say(report, chosen_side == 2 ? "You play black!" : "You play white!");
    add_step(report, STEP_PANEL, 0, 0);
}

// One command of the side, the computer's as a player's.
static void take(int side, const Command& command, int by_computer, Turn_report* report)
{
    char letter = command.letter;
    if (letter == 'l' || letter == 'r' || letter == 'd' || letter == 'u')
        cursor_command(letter, report);
    else if (letter == 's')
        put_cursor(command.square_x, command.square_y, report);
    else if (letter == 'e')
        report->open_menu = 1;
    else if (letter == 'w')
        report->new_game = 1;
    else if ((letter == 'k' || letter == 'o') && computer_level > 0)
        (letter == 'k' ? report->save_pdn : report->open_pdn) = 1;
    else if (letter == 'j' && computer_level > 0)
        report->move_list = 1;
    else if ((letter == '<' || letter == '>' || letter == '{' || letter == '}' ||
              letter == '=') && computer_level > 0)
        step_command(letter, command.square_x, report);
    else if (letter == 'n')
        end_of_turn(side, NULL, report);
    else if (letter == 'c')
        choose(side, report);
    else if (letter == 'm')
        move(side, by_computer, report);
    else if (letter == 't' && side == players_side())
        take_back_command(report);
    else if (letter == 'h' && side == players_side())
        hint_command(side, report);
    else if (letter == 'f')
        turn_board_command(report);
    else if (letter == 'x' && side == players_side())
        change_sides_command(report);
    else if (letter == 'p')
        press_command(side, command, report);
    else if (letter == 'v')
        drag_command(command, report);
    else if (letter == 'g')
        release_command(side, command, report);
}

void ready_for_command(int side)
{
    if (side == players_side() && computer_level > 0)
        remember_white_turn();
}

void take_command(int side, const Command& command, Turn_report* report)
{
    begin(report);
    take(side, command, 0, report);
}

void take_computer_command(const Command& command, Turn_report* report)
{
    begin(report);
    take(computer_side(), command, 1, report);
}

// ---- The computer's turn --------------------------------------------------------------------

int computer_to_move()
{
    if (players_side() == 2)
        return mode == 1 && player == 1;
    return player != 1 && mode == 1;
}

// The game is over: its winner is named beside the board, and START opens the menu on New Game.
static void game_won_by(int side, Turn_report* report)
{
    winner = side;
    new_game_offered = 1;
    char line[RECORD_LINE_SIZE];
    record_result(side == 1 ? RESULT_WHITE : RESULT_BLACK, line);
    if (line[0])
        log_line(report, "%s", line);
    add_step(report, STEP_BANNER, 0, 0);
}

static const char* wins_message(int side)
{
    return side == 1 ? "White wins!" : "Black wins!";
}

// The player (white, unless playing black) is to move again, with the message on the status line
// and the cursor drawn.
static void hand_back_to_white(const char* message, Turn_report* report)
{
    say(report, message);
    hand_turn_to(players_side());
    cursor_over(report, cursor_x, cursor_y);
}

// The computer's end of turn, or the end of the game when the player is left with no move. The
// player plays on from the cursor, which the end of turn wipes from the target square.
static void end_computer_turn(Turn_report* report)
{
    int player_can_move = has_move(players_side());
    end_of_turn(computer_side(), player_can_move ? NULL : wins_message(computer_side()), report);
    cursor_over(report, cursor_x, cursor_y);
    if (!player_can_move)
        game_won_by(computer_side(), report);
}

void start_computer_turn(Turn_report* report)
{
    begin(report);
    if (computer_level == 0)
        return;
    // Marks of a move before are gone once white has moved; this turn makes its own.
    Mark_changes changes;
    clear_computer_marks(&changes);
    mark_changes(report, &changes);
    // The computer's turn, whatever else player may hold.
    hand_turn_to(computer_side());
    add_step(report, STEP_PANEL, 0, 0);
}

void play_computer_turn(Turn_report* report)
{
    begin(report);
    if (computer_level == 0) {
        hand_back_to_white("Computer Player not supported!", report);
        return;
    }
    // A loaded game where black has already moved: only the end of its turn is left.
    if (moved_k == 1) {
        end_computer_turn(report);
        return;
    }
    Computer_move chosen;
    if (!computer_move(computer_side(), computer_level, &chosen)) {
        // The computer has no move: the turn goes back to the player as its end of turn leaves
        // it, with nothing chosen, moved or taken, whatever a load left behind.
        Board_report board;
        clear_turn(&board);
        board_report(report, &board);
        hand_back_to_white(wins_message(players_side()), report);
        game_won_by(players_side(), report);
        return;
    }
    log_line(report, "Computer: [%d,%d] to [%d,%d]\n", chosen.from_x, chosen.from_y, chosen.to_x,
             chosen.to_y);
    // As a player would: the cursor to the unit, choose it, the cursor to the target, B.
    Command commands[4] = {command_of('s'), command_of('c'), command_of('s'), command_of('m')};
    commands[0].square_x = chosen.from_x;
    commands[0].square_y = chosen.from_y;
    commands[2].square_x = chosen.to_x;
    commands[2].square_y = chosen.to_y;
    for (int i = 0; i < 4; i++)
        take(computer_side(), commands[i], 1, report);
    end_computer_turn(report);
}
