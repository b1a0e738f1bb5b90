// resume.cpp: the file of the computer game kept when the desktop game is left: its version line,
// its checks and its safe writing; what it holds is the game in play and the display's state.
#include "resume.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine.h"
#include "game.h"
#include "game_in_play.h"
#include "history.h"
#include "layout.h"
#include "marks.h"
#include "menus.h"
#include "notation.h"
#include "platform.h"
#include "save.h"
#include "settings.h"
#include "window.h"

const char* const kept_game_name = "korvan.resume";
const char* const damaged_kept_game_name = "korvan.resume.damaged";

// The file's first line; a file of another version is set aside as a damaged one is.
static const char version_line[] = "Korvan kept game 1\n";
static const char version_head[] = "Korvan kept game ";

// Everything a kept game brings back: the game in play, white's turns to take back too (after
// coming back, the player takes back as before leaving), and the display it was left on.
struct Kept_state : Game_in_play {
    int layout, fullscreen;
    int window_width, window_height;
};

static Kept_state waiting; // read at start-up, put back after START
static int game_waiting;
static int game_on;
static int keeping_off;   // no plain file at the kept file's name: nothing read or written

// A turn's line: "turn ", the save's text of its game with spaces for line feeds, a line feed;
// its values one or two characters each, as a save carries them.
enum { TURN_LINE_SIZE = 5 + 8 * 9 + GAME_VALUE_COUNT * 2 + 1 };
// Room for the kept text with the longest int in every place of the game, and every turn kept
// (only turns a save could carry are written); one that long is refused.
enum { KEPT_TEXT_SIZE = GAME_TEXT_SIZE + 512 + HISTORY_TURNS * TURN_LINE_SIZE + 64 +
                        RECORD_MOST_MOVES * MOVE_TEXT_SIZE };

// The largest window side taken back; anything larger is no window a player left (the window
// itself is kept under 16384 a side and within the screen).
enum { LARGEST_WINDOW_SIDE = 16383 };

// The kept file is never the save: a link or another name of the player's that leads from one
// to the other is neither written, removed nor set aside.
static int is_the_save(const char* path)
{
    struct stat kept, saved;
    return save_path && stat(path, &kept) == 0 && stat(save_path, &saved) == 0 &&
           kept.st_dev == saved.st_dev && kept.st_ino == saved.st_ino;
}

// 1 when a plain file stands at the kept file's name (through the player's links), or nothing
// (a dangling link included). Anything else, such as a link to /dev/null, a device or a
// directory, is never read, written through, removed or set aside: keeping is off for this run,
// said once on standard error.
static int kept_place_is_plain(const char* path)
{
    struct stat status;
    if (!keeping_off && (stat(path, &status) != 0 || S_ISREG(status.st_mode)))
        return 1;
    if (!keeping_off)
        fprintf(stderr, "Korvan: %s is not a plain file: no game is kept in it, and the game "
                        "plays on\n", path);
    keeping_off = 1;
    return 0;
}

// A winner only where the game is won: the other side has no unit or no move.
static int is_won_by(const int board[9][9], int side)
{
    Engine_position position;
    set_position(&position, board, side == 1 ? 2 : 1);
    return !can_move(&position);
}

void forget_kept_game()
{
    game_waiting = 0;
    game_on = 0;
    keeping_off = 0;
}

// A turn's line, or 0 for a game a save could not carry.
static size_t turn_line(const int board[9][9], const int values[GAME_VALUE_COUNT], char* line)
{
    char text[GAME_TEXT_SIZE];
    size_t length = game_text_of(board, values, text);
    int checked_board[9][9], checked_values[GAME_VALUE_COUNT];
    if (!read_game_text(text, length, checked_board, checked_values) ||
        5 + length + 1 > TURN_LINE_SIZE)
        return 0;
    memcpy(line, "turn ", 5);
    for (size_t i = 0; i < length; i++)
        line[5 + i] = text[i] == '\n' ? ' ' : text[i];
    line[5 + length] = '\n';
    return 5 + length + 1;
}

// "turns COUNT KEPT", then each turn's line, oldest first. All of them or none: a turn a save
// could not carry leaves nothing to take back.
static size_t turns_text(const Game_in_play* game, char* text)
{
    int count = game->turn_count;
    size_t length = sprintf(text, "turns %d %d\n", count, game->turn_kept);
    for (int i = 0; i < count; i++) {
        size_t line = turn_line(game->turns[i].board, game->turns[i].values, text + length);
        if (!line)
            return sprintf(text, "turns 0 0\n");
        length += line;
    }
    return length;
}

// The player's side and the board's turn, each a line of its own only when it is not the default
// (white, unturned): a game kept as ever is written as ever, and a file kept before either
// existed reads as white and unturned.
static size_t side_lines(const Game_in_play* game, char* text)
{
    size_t length = 0;
    if (game->side == 2)
        length += sprintf(text + length, "side 2\n");
    if (game->turned)
        length += sprintf(text + length, "turned 1\n");
    return length;
}

// "record SIDE RESULT", the 32 squares' codes of its start, each move, a line feed: the record of
// the game's moves. A file kept before games had records ends without it.
static size_t record_line(const Game_record* record, char* text)
{
    size_t length = sprintf(text, "record %d %d ", record->start_side, record->result);
    for (int number = 1; number <= 32; number++) {
        int x, y;
        square_of_number(number, &x, &y);
        int code = record->start_board[x][y];
        text[length++] = char('0' + (code >= EMPTY && code <= BLACK_KING ? code : 0));
    }
    for (int i = 0; i < record->count; i++) {
        text[length++] = ' ';
        char move[MOVE_TEXT_SIZE];
        move_text(record->moves[i], move);
        length += sprintf(text + length, "%s", move);
    }
    text[length++] = '\n';
    return length;
}

static int take_word(const char*& at, const char* end, const char* word);

// The record's line, its moves replayed by the rules to the kept board; a record that does not
// lead there is none, and the game's list begins at the board.
static int take_record(const char*& at, const char* end, Kept_state* kept)
{
    Game_record* record = &kept->record;
    memset(record, 0, sizeof *record);
    if (!take_word(at, end, "record ") || at + 4 > end || (at[0] != '1' && at[0] != '2') ||
        at[1] != ' ' || at[2] < '0' || at[2] > '3' || at[3] != ' ')
        return 0;
    int side = at[0] - '0';
    int result = at[2] - '0';
    at += 4;
    for (int number = 1; number <= 32; number++, at++) {
        if (at >= end || *at < '0' || *at > '4')
            return 0;
        int x, y;
        square_of_number(number, &x, &y);
        record->start_board[x][y] = *at - '0';
    }
    while (at < end && *at == ' ') {
        const char* move = ++at;
        while (at < end && *at != ' ' && *at != '\n')
            at++;
        if (record->count == RECORD_MOST_MOVES ||
            !read_move_text(move, at - move, &record->moves[record->count++]))
            return 0;
    }
    if (!take_word(at, end, "\n"))
        return 0;
    record->start_side = side;
    record->result = result;
    return 1;
}

// The kept game's text: the version line, the save's own text of the game and a line feed, then
// one line for each of the rest.
static size_t kept_text(const Kept_state* kept, char* text)
{
    const Game_in_play* game = kept;
    size_t length = strlen(version_line);
    memcpy(text, version_line, length);
    length += game_text_of(game->board, game->values, text + length);
    text[length++] = '\n';
    // A game played on past its end, the loser given a move again, is kept as a game going on.
    int kept_winner = game->winner && is_won_by(game->board, game->winner) ? game->winner : 0;
    length += sprintf(text + length, "cursor %d %d\nchosen %d %d\nwinner %d\nmarks",
                      game->cursor_x, game->cursor_y, game->unit_x, game->unit_y, kept_winner);
    for (int y = 1; y <= 8; y++) {
        text[length++] = ' ';
        for (int x = 1; x <= 8; x++)
            text[length++] = char('0' + game->marks[x][y]);
    }
    length += sprintf(text + length, "\nlevel %d\nmode %d\n", game->level, game->mode);
    length += side_lines(game, text + length);
    length += sprintf(text + length, "layout %d\nfullscreen %d\nwindow %d %d\n", kept->layout,
                      kept->fullscreen, kept->window_width, kept->window_height);
    length += turns_text(game, text + length);
    // A record with no moves begins at the board, as a file without one does: none is written.
    if (game->record.count > 0)
        length += record_line(&game->record, text + length);
    return length;
}

// The game in play as it stands, on the display as it is.
static void kept_now(Kept_state* kept)
{
    game_in_play_of(kept);
    kept->layout = screen_width;
    kept->fullscreen = is_fullscreen();
    window_size(&kept->window_width, &kept->window_height);
}

// Reading: each step moves past what it took and answers 0 when the text holds anything else.

static int take_word(const char*& at, const char* end, const char* word)
{
    size_t length = strlen(word);
    if (size_t(end - at) < length || memcmp(at, word, length) != 0)
        return 0;
    at += length;
    return 1;
}

// A number of one to five digits, without leading zeros, from lowest to highest.
static int take_number(const char*& at, const char* end, int lowest, int highest, int* value)
{
    const char* start = at;
    int number = 0;
    while (at < end && *at >= '0' && *at <= '9' && at - start < 5)
        number = number * 10 + (*at++ - '0');
    if (at == start || (*start == '0' && at - start > 1) || (at < end && *at >= '0' && *at <= '9'))
        return 0;
    *value = number;
    return number >= lowest && number <= highest;
}

// "name" and its numbers, each after one space, and the line's end.
static int take_line(const char*& at, const char* end, const char* name, int count,
                     const int lowest[], const int highest[], int* values[])
{
    if (!take_word(at, end, name))
        return 0;
    for (int i = 0; i < count; i++)
        if (!take_word(at, end, " ") || !take_number(at, end, lowest[i], highest[i], values[i]))
            return 0;
    return take_word(at, end, "\n");
}

static int take_one(const char*& at, const char* end, const char* name, int lowest, int highest,
                    int* value)
{
    return take_line(at, end, name, 1, &lowest, &highest, &value);
}

static int take_square(const char*& at, const char* end, const char* name, int lowest, int* x,
                       int* y)
{
    const int lowests[2] = {lowest, lowest}, highests[2] = {8, 8};
    int* values[2] = {x, y};
    return take_line(at, end, name, 2, lowests, highests, values);
}

// The computer's marks, row by row, each row after a space: only black squares carry one.
static int take_marks(const char*& at, const char* end, int marks[9][9])
{
    if (!take_word(at, end, "marks"))
        return 0;
    for (int y = 1; y <= 8; y++) {
        if (!take_word(at, end, " "))
            return 0;
        for (int x = 1; x <= 8; x++, at++) {
            if (at >= end || *at < '0' || *at > '0' + MARK_TAKEN)
                return 0;
            marks[x][y] = *at - '0';
            if (marks[x][y] != MARK_NONE && !is_black(x, y))
                return 0;
        }
    }
    return take_word(at, end, "\n");
}

// The optional lines of the side and the board's turn, each in its place or left out.
static int take_side_lines(const char*& at, const char* end, Kept_state* kept)
{
    kept->side = 1;
    kept->turned = 0;
    if (size_t(end - at) >= 5 && !memcmp(at, "side ", 5) &&
        !take_one(at, end, "side", 1, 2, &kept->side))
        return 0;
    if (size_t(end - at) >= 7 && !memcmp(at, "turned ", 7) &&
        !take_one(at, end, "turned", 0, 1, &kept->turned))
        return 0;
    return 1;
}

// A turn's line, its game checked as load checks a save's.
static int take_turn(const char*& at, const char* end, int board[9][9],
                     int values[GAME_VALUE_COUNT])
{
    if (!take_word(at, end, "turn "))
        return 0;
    const char* feed = static_cast<const char*>(memchr(at, '\n', end - at));
    // A space where the save has a line feed: none at the end, where the save allows one.
    if (!feed || feed - at >= GAME_TEXT_SIZE || feed == at || feed[-1] == ' ')
        return 0;
    char text[GAME_TEXT_SIZE];
    size_t length = feed - at;
    for (size_t i = 0; i < length; i++)
        text[i] = at[i] == ' ' ? '\n' : at[i];
    at = feed + 1;
    return read_game_text(text, length, board, values);
}

static int take_turns(const char*& at, const char* end, Kept_state* kept)
{
    const int lowest[2] = {0, 0}, highest[2] = {HISTORY_TURNS, 1};
    int* counts[2] = {&kept->turn_count, &kept->turn_kept};
    if (!take_line(at, end, "turns", 2, lowest, highest, counts))
        return 0;
    // The turn in play is kept only among kept turns.
    if (kept->turn_kept && !kept->turn_count)
        return 0;
    for (int i = 0; i < kept->turn_count; i++)
        if (!take_turn(at, end, kept->turns[i].board, kept->turns[i].values))
            return 0;
    return 1;
}

// The game's text, as the save holds it, up to the line feed after its last value.
static int take_game(const char*& at, const char* end, Kept_state* kept)
{
    const char* start = at;
    for (int line = 0; line < 9; line++) {
        const char* feed = static_cast<const char*>(memchr(at, '\n', end - at));
        if (!feed)
            return 0;
        at = feed + 1;
    }
    return read_game_text(start, at - 1 - start, kept->board, kept->values);
}

// Checks the whole text before anything is taken from it: NULL when it is a kept game, otherwise
// what is wrong with it.
static const char* read_kept_text(const char* text, size_t length, Kept_state* kept)
{
    const char* at = text;
    const char* end = text + length;
    kept->record.start_side = 0;
    kept->record.count = 0;
    if (!take_word(at, end, version_line))
        return take_word(at, end, version_head) ? "kept by another version" : "not a kept game";
    const int no_lowest[2] = {0, 0};
    const int window_highest[2] = {LARGEST_WINDOW_SIDE, LARGEST_WINDOW_SIDE};
    int* window[2] = {&kept->window_width, &kept->window_height};
    int readable =
        take_game(at, end, kept) && take_square(at, end, "cursor", 1, &kept->cursor_x,
                                                &kept->cursor_y) &&
        take_square(at, end, "chosen", 0, &kept->unit_x, &kept->unit_y) &&
        take_one(at, end, "winner", 0, 2, &kept->winner) && take_marks(at, end, kept->marks) &&
        take_one(at, end, "level", 1, most_computer_level(), &kept->level) &&
        take_one(at, end, "mode", 1, 2, &kept->mode) && take_side_lines(at, end, kept) &&
        take_one(at, end, "layout", 320, 800, &kept->layout) &&
        take_one(at, end, "fullscreen", 0, 1, &kept->fullscreen) &&
        take_line(at, end, "window", 2, no_lowest, window_highest, window) &&
        take_turns(at, end, kept) && (at == end || (take_record(at, end, kept) && at == end));
    if (!readable)
        return "damaged";
    // No chosen unit is (0, 0); a chosen one stands on a black square. The layout is one of two,
    // and a window has both sides or neither (the layout's own).
    int nothing_chosen = kept->unit_x == 0 && kept->unit_y == 0;
    if ((!nothing_chosen && (kept->unit_x == 0 || kept->unit_y == 0 ||
                             !is_black(kept->unit_x, kept->unit_y))) ||
        (kept->layout != 320 && kept->layout != 800) ||
        ((kept->window_width == 0) != (kept->window_height == 0)) ||
        (kept->winner && !is_won_by(kept->board, kept->winner)))
        return "damaged";
    return NULL;
}

// Sets the kept file aside, never the save, and names it on standard error in one line.
static void set_aside(const char* path, const char* wrong)
{
    // Set aside, the file is there for the player to look at, and the next leaving writes
    // afresh; the save is never touched.
    int aside = !is_the_save(path) && set_file_aside(path, damaged_kept_game_name);
    fprintf(stderr,
            "Korvan: the game kept in %s cannot be taken back (%s): %s, and a new game starts\n",
            path, wrong, aside ? "set aside as korvan.resume.damaged" : "left where it is");
}

void read_kept_game()
{
    game_waiting = 0;
    if (!keeps_games())
        return;
    char* path = path_beside_save(kept_game_name);
    struct stat status;
    if (!path || (stat(path, &status) != 0 && errno == ENOENT) || !kept_place_is_plain(path)) {
        free(path);
        return;
    }
    static char text[KEPT_TEXT_SIZE];
    long length = read_plain_file(path, text, sizeof text);
    const char* wrong =
        length < 0 ? "unreadable or too long" : read_kept_text(text, length, &waiting);
    if (wrong) {
        set_aside(path, wrong);
        free(path);
        return;
    }
    free(path);
    game_waiting = 1;
    // The layout wins over the command line, where its pictures are: a start directory without
    // them keeps the layout the command line chose. The kept level wins over the switch's once
    // the game is put back.
    choose_layout(waiting.layout);
    start_window_size(waiting.window_width, waiting.window_height);
}

void restore_kept_display()
{
    // A window the display would not open at the kept size opened at the layout's own: the file
    // would fail every start the same way, and is set aside as a damaged one. The layout stays,
    // open already; the switch's level stays, as the kept one counts only once put back.
    if (game_waiting && kept_window_refused()) {
        game_waiting = 0;
        char* path = path_beside_save(kept_game_name);
        if (path)
            set_aside(path, "its window cannot be opened");
        free(path);
        return;
    }
    if (game_waiting && waiting.fullscreen == 1)
        set_fullscreen(1);
}

int resume_kept_game()
{
    game_on = 1;
    if (!game_waiting)
        return 0;
    game_waiting = 0;
    put_game_in_play(&waiting);
    return 1;
}

int keep_for_next_start()
{
    if (!keeps_games() || !game_on)
        return 1;
    char* path = path_beside_save(kept_game_name);
    if (path && !kept_place_is_plain(path)) {
        free(path);
        return 0;
    }
    int done;
    if (game_worth_keeping()) {
        static Kept_state now;
        kept_now(&now);
        static char text[KEPT_TEXT_SIZE];
        size_t length = kept_text(&now, text);
        // Only what the next start takes back is written, as the save does.
        static Kept_state check;
        done = path && !is_the_save(path) && !read_kept_text(text, length, &check) &&
               write_file_safely(path, text, length);
        if (!done)
            fprintf(stderr, "Korvan: the game could not be kept in %s\n",
                    path ? path : kept_game_name);
    } else {
        // The game is in the save, or a fresh one: a file kept before would bring back an older.
        done = path && !is_the_save(path) && remove_file_safely(path);
        if (!done)
            fprintf(stderr, "Korvan: the kept game %s could not be removed\n",
                    path ? path : kept_game_name);
    }
    free(path);
    return done;
}

void leave_game()
{
    keep_for_next_start();
    nexit();
}
