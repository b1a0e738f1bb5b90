// pdn.cpp: a record written as PDN and read back: tags, FEN, the move text with its numbers,
// comments, variations and result, every move checked by the rules.
#include "pdn.h"

#include <cstdio>
#include <cstring>

#include "game.h"

const char* const korvan_game_type = "42,W,8,8,N1,0";

// ---- Writing --------------------------------------------------------------------------------

static int is_start_position(const int board[9][9], int side)
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int expected = !is_black(x, y) ? EMPTY
                           : y <= 3        ? WHITE_MAN
                           : y >= 6        ? BLACK_MAN
                                           : EMPTY;
            if (board[x][y] != expected)
                return 0;
        }
    return side == 1;
}

static size_t colour_of_fen(const int board[9][9], int man, int king, char* text)
{
    size_t length = 0;
    for (int number = 1; number <= 32; number++) {
        int x, y;
        square_of_number(number, &x, &y);
        if (board[x][y] != man && board[x][y] != king)
            continue;
        if (length)
            text[length++] = ',';
        length += sprintf(text + length, "%s%d", board[x][y] == king ? "K" : "", number);
    }
    text[length] = '\0';
    return length;
}

void fen_of(const int board[9][9], int side, char fen[FEN_SIZE])
{
    char white[FEN_SIZE], black[FEN_SIZE];
    colour_of_fen(board, WHITE_MAN, WHITE_KING, white);
    colour_of_fen(board, BLACK_MAN, BLACK_KING, black);
    snprintf(fen, FEN_SIZE, "%c:W%s:B%s", side == 1 ? 'W' : 'B', white, black);
}

size_t pdn_text(const Game_record* record, const Pdn_tags* tags, char* text)
{
    const char* result = result_text(record->result);
    size_t length = sprintf(text,
                            "[Event \"%s\"]\n[Site \"%s\"]\n[Date \"%s\"]\n[Round \"%s\"]\n"
                            "[White \"%s\"]\n[Black \"%s\"]\n[Result \"%s\"]\n"
                            "[GameType \"%s\"]\n",
                            tags->event, tags->site, tags->date, tags->round, tags->white,
                            tags->black, result, korvan_game_type);
    if (!is_start_position(record->start_board, record->start_side)) {
        char fen[FEN_SIZE];
        fen_of(record->start_board, record->start_side, fen);
        length += sprintf(text + length, "[SetUp \"1\"]\n[FEN \"%s\"]\n", fen);
    }
    text[length++] = '\n';
    size_t line_start = length;
    for (int i = 0; i <= record->count; i++) {
        char word[24];
        if (i == record->count) {
            snprintf(word, sizeof word, "%s", result);
        } else {
            char move[MOVE_TEXT_SIZE];
            move_text(record->moves[i], move);
            int white = record_side(record, i) == 1;
            int turn = (i + (record->start_side == 2)) / 2 + 1;
            if (white)
                snprintf(word, sizeof word, "%d. %s", turn, move);
            else if (i == 0)
                snprintf(word, sizeof word, "%d... %s", turn, move);
            else
                snprintf(word, sizeof word, "%s", move);
        }
        size_t word_length = strlen(word);
        if (length > line_start && length - line_start + 1 + word_length > 79) {
            text[length++] = '\n';
            line_start = length;
        } else if (length > line_start) {
            text[length++] = ' ';
        }
        memcpy(text + length, word, word_length);
        length += word_length;
    }
    text[length++] = '\n';
    text[length] = '\0';
    return length;
}

static void new_game_board(int board[9][9])
{
    memset(board, 0, sizeof(int[9][9]));
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (is_black(x, y))
                board[x][y] = y <= 3 ? WHITE_MAN : y >= 6 ? BLACK_MAN : EMPTY;
}

// ---- Reading --------------------------------------------------------------------------------

namespace {

struct Reader {
    const char* at;
    const char* end;
    int line;
    char* error;
};

// The error, once: the first found is the one told.
int fail(Reader* reader, int line, const char* what, const char* detail = "")
{
    snprintf(reader->error, PDN_ERROR_SIZE, "line %d: %s%s", line, what, detail);
    return 0;
}

int is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

void skip_spaces(Reader* reader)
{
    while (reader->at < reader->end && is_space(*reader->at)) {
        if (*reader->at == '\n')
            reader->line++;
        reader->at++;
    }
}

// A FEN's squares of one colour: numbers and ranges "1-12", each with K before a king.
int read_fen_colour(const char* text, size_t length, int man, int king, int board[9][9])
{
    size_t at = 0;
    while (at < length) {
        int is_king = text[at] == 'K';
        at += is_king;
        int first = 0, last;
        while (at < length && text[at] >= '0' && text[at] <= '9' && first < 100)
            first = first * 10 + (text[at++] - '0');
        last = first;
        if (at < length && text[at] == '-') {
            at++;
            last = 0;
            while (at < length && text[at] >= '0' && text[at] <= '9' && last < 100)
                last = last * 10 + (text[at++] - '0');
        }
        if (first < 1 || last > 32 || last < first || (at < length && text[at] != ','))
            return 0;
        for (int number = first; number <= last; number++) {
            int x, y;
            square_of_number(number, &x, &y);
            if (board[x][y] != EMPTY)
                return 0;
            board[x][y] = is_king ? king : man;
        }
        if (at < length)
            at++;
    }
    return 1;
}

int read_fen(const char* text, size_t length, int board[9][9], int* side)
{
    memset(board, 0, sizeof(int[9][9]));
    while (length && is_space(text[length - 1]))
        length--;
    // A period may close it, as some programs write it.
    if (length && text[length - 1] == '.')
        length--;
    if (length < 1 || (text[0] != 'W' && text[0] != 'B'))
        return 0;
    *side = text[0] == 'W' ? 1 : 2;
    size_t at = 1;
    int seen_white = 0, seen_black = 0;
    while (at < length) {
        if (text[at] != ':' || at + 1 >= length)
            return 0;
        at++;
        char colour = text[at++];
        size_t end = at;
        while (end < length && text[end] != ':')
            end++;
        if (colour == 'W' && !seen_white++) {
            if (!read_fen_colour(text + at, end - at, WHITE_MAN, WHITE_KING, board))
                return 0;
        } else if (colour == 'B' && !seen_black++) {
            if (!read_fen_colour(text + at, end - at, BLACK_MAN, BLACK_KING, board))
                return 0;
        } else {
            return 0;
        }
        at = end;
    }
    return seen_white && seen_black;
}

// What one game's text holds so far.
struct Game_read {
    int games;
    int ended;        // its result closed it
    int has_game_type;
    int result_tag, result;
    Game_record record;
};

const char* const results[4] = {"*", "1-0", "0-1", "1/2-1/2"};
const int result_values[4] = {RESULT_NONE, RESULT_WHITE, RESULT_BLACK, RESULT_DRAW};

int result_of(const char* text, size_t length)
{
    for (int i = 0; i < 4; i++)
        if (strlen(results[i]) == length && !memcmp(text, results[i], length))
            return i;
    return -1;
}

// A tag pair, "[Name "value"]", the reader at its '['.
int read_tag(Reader* reader, Game_read* game)
{
    int line = reader->line;
    const char* at = reader->at + 1;
    const char* end = reader->end;
    while (at < end && (*at == ' ' || *at == '\t'))
        at++;
    const char* name = at;
    while (at < end && ((*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z') ||
                        (*at >= '0' && *at <= '9') || *at == '_'))
        at++;
    size_t name_length = at - name;
    while (at < end && (*at == ' ' || *at == '\t'))
        at++;
    if (!name_length || at >= end || *at != '"')
        return fail(reader, line, "a tag that is not [Name \"value\"]");
    char value[128];
    size_t value_length = 0;
    for (at++; at < end && *at != '"' && *at != '\n'; at++) {
        if (*at == '\\' && at + 1 < end && at[1] != '\n')
            at++;
        if (value_length + 1 < sizeof value)
            value[value_length++] = *at;
    }
    value[value_length] = '\0';
    if (at >= end || *at != '"')
        return fail(reader, line, "a tag's value that never ends");
    at++;
    while (at < end && (*at == ' ' || *at == '\t'))
        at++;
    if (at >= end || *at != ']')
        return fail(reader, line, "a tag that is not closed by ]");
    reader->at = at + 1;
    char tag_name[32];
    snprintf(tag_name, sizeof tag_name, "%.*s", (int)(name_length < 31 ? name_length : 31), name);
    if (!strcmp(tag_name, "GameType")) {
        // Korvan's own, the invert flag, 0 by default, written or not.
        size_t own = strlen(korvan_game_type);
        int ours = !strcmp(value, korvan_game_type) ||
                   (value_length == own - 2 && !strncmp(value, korvan_game_type, own - 2));
        if (!ours)
            return fail(reader, line, "GameType is not Korvan's rules (42,W,8,8,N1,0): ", value);
        game->has_game_type = 1;
    } else if (!strcmp(tag_name, "Result")) {
        int result = result_of(value, value_length);
        if (result < 0)
            return fail(reader, line, "Result is none of 1-0, 0-1, 1/2-1/2 and *: ", value);
        game->result_tag = result_values[result];
    } else if (!strcmp(tag_name, "FEN")) {
        int side;
        if (!read_fen(value, value_length, game->record.start_board, &side))
            return fail(reader, line, "a FEN that is no position of Korvan's board: ", value);
        game->record.start_side = side;
    }
    return 1;
}

// A word of the move text: a move number, a move, a result.
int read_word(Reader* reader, Game_read* game, Record_walk* walk, const char* word, size_t length)
{
    int line = reader->line;
    int result = result_of(word, length);
    if (result >= 0) {
        game->result = result_values[result];
        game->ended = 1;
        return 1;
    }
    // A move number, "12." or "12...", may stand before the move with no space.
    size_t digits = 0;
    while (digits < length && word[digits] >= '0' && word[digits] <= '9')
        digits++;
    if (digits && digits < length && word[digits] == '.') {
        size_t at = digits;
        while (at < length && word[at] == '.')
            at++;
        word += at;
        length -= at;
        if (!length)
            return 1;
    }
    // Marks of the move's strength, "!" and "?", are no part of it.
    while (length && (word[length - 1] == '!' || word[length - 1] == '?'))
        length--;
    char shown[24];
    snprintf(shown, sizeof shown, "%.*s", (int)(length < 20 ? length : 20), word);
    Notation_move move;
    if (!read_move_text(word, length, &move))
        return fail(reader, line, "neither a move nor a move number: ", shown);
    Game_record* record = &game->record;
    if (record->count == RECORD_MOST_MOVES)
        return fail(reader, line, "more moves than Korvan keeps");
    int board[9][9], side;
    walk_board(walk, board, &side);
    if (!walk_move(walk, &move)) {
        char detail[64];
        snprintf(detail, sizeof detail, "%s is no move %s may make here", shown,
                 side == 1 ? "white" : "black");
        return fail(reader, line, "", detail);
    }
    record->moves[record->count++] = move;
    return 1;
}

// A comment, "{...}", the reader at its '{'; comments do not nest.
int skip_comment(Reader* reader)
{
    int line = reader->line;
    for (reader->at++; reader->at < reader->end; reader->at++) {
        if (*reader->at == '\n')
            reader->line++;
        if (*reader->at == '}') {
            reader->at++;
            return 1;
        }
    }
    return fail(reader, line, "a comment { that never ends");
}

// A variation, "(...)", nested and with comments, the reader at its '('.
int skip_variation(Reader* reader)
{
    int line = reader->line;
    int depth = 0;
    while (reader->at < reader->end) {
        char c = *reader->at;
        if (c == '{') {
            if (!skip_comment(reader))
                return 0;
            continue;
        }
        reader->at++;
        if (c == '\n')
            reader->line++;
        else if (c == '(')
            depth++;
        else if (c == ')' && --depth == 0)
            return 1;
    }
    return fail(reader, line, "a variation ( that never ends");
}

}

int read_pdn(const char* text, size_t length, Game_record* record, int* games,
             char error[PDN_ERROR_SIZE])
{
    static Game_read game;
    memset(&game, 0, sizeof game);
    new_game_board(game.record.start_board);
    game.record.start_side = 1;
    Reader reader = {text, text + length, 1, error};
    error[0] = '\0';
    // A byte order mark, as some editors begin a text file with, is no part of it.
    if (length >= 3 && !memcmp(text, "\xEF\xBB\xBF", 3))
        reader.at += 3;
    Record_walk walk;
    int walk_ready = 0;
    // A game opens at its first tag or word and closes at its result; tags after moves open the
    // next. Only the first is read: the rest are counted.
    int open = 0, in_moves = 0;
    for (;;) {
        skip_spaces(&reader);
        if (reader.at >= reader.end)
            break;
        char c = *reader.at;
        int first = game.games <= 1;
        if (c == '{') {
            if (!skip_comment(&reader) && first)
                return 0;
            continue;
        }
        if (c == ';' || (c == '%' && (reader.at == text || reader.at[-1] == '\n'))) {
            while (reader.at < reader.end && *reader.at != '\n')
                reader.at++;
            continue;
        }
        if (c == '(') {
            if (!skip_variation(&reader) && first)
                return 0;
            continue;
        }
        if (c == '[') {
            if (!open || in_moves) {
                game.games++;
                open = 1;
                in_moves = 0;
            }
            if (game.games == 1) {
                if (!read_tag(&reader, &game))
                    return 0;
            } else {
                while (reader.at < reader.end && *reader.at != '\n')
                    reader.at++;
            }
            continue;
        }
        // A word: up to a space or one of the marks that begin something else.
        const char* word = reader.at;
        while (reader.at < reader.end && !is_space(*reader.at) && !strchr("{}();[]", *reader.at))
            reader.at++;
        size_t word_length = reader.at - word;
        if (!word_length) {
            if (first) {
                char shown[2] = {c, '\0'};
                return fail(&reader, reader.line, "a mark out of place: ", shown);
            }
            reader.at++;
            continue;
        }
        if (!open) {
            game.games++;
            open = 1;
        }
        int is_result = result_of(word, word_length) >= 0;
        if (is_result) {
            open = 0;
            in_moves = 0;
        } else {
            in_moves = 1;
        }
        // The annotations' numbers, "$1", belong to the move before.
        if (game.games != 1 || word[0] == '$')
            continue;
        if (!game.has_game_type)
            return fail(&reader, reader.line,
                        "no GameType tag before the moves: the game's rules are not said");
        if (!walk_ready) {
            walk_from(&walk, game.record.start_board, game.record.start_side);
            walk_ready = 1;
        }
        if (!read_word(&reader, &game, &walk, word, word_length))
            return 0;
    }
    if (!game.games)
        return fail(&reader, reader.line, "no game in the file");
    if (!game.has_game_type)
        return fail(&reader, reader.line, "no GameType tag: the game's rules are not said");
    game.record.result = game.ended ? game.result : game.result_tag;
    *record = game.record;
    *games = game.games;
    return 1;
}
