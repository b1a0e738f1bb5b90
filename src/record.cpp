// record.cpp: the moves of the game in play kept in order, replayed by the engine's rules.
#include "record.h"

#include <cstdio>
#include <cstring>

#include "engine.h"
#include "game.h"

Game_record game_record;
int record_shown;
int record_changes;
static int logging;
static int recording = 1;

void log_moves(int on)
{
    logging = on;
}

void record_moves(int on)
{
    recording = on;
}

int moves_recorded()
{
    return recording;
}

void forget_record()
{
    memset(&game_record, 0, sizeof game_record);
    game_record.start_side = 1;
    record_shown = 0;
    record_changes++;
    logging = 0;
    recording = 1;
}

void set_record(const Game_record* record)
{
    game_record = *record;
    record_shown = record->count;
    record_changes++;
}

void start_record()
{
    memcpy(game_record.start_board, field, sizeof game_record.start_board);
    game_record.start_side = moved_k ? (player == 1 ? 2 : 1) : (player == 2 ? 2 : 1);
    game_record.count = 0;
    game_record.result = RESULT_NONE;
    record_shown = 0;
    record_changes++;
}

int record_side(const Game_record* record, int index)
{
    int other = record->start_side == 1 ? 2 : 1;
    return index % 2 == 0 ? record->start_side : other;
}

const char* result_text(int result)
{
    switch (result) {
    case RESULT_WHITE: return "1-0";
    case RESULT_BLACK: return "0-1";
    case RESULT_DRAW: return "1/2-1/2";
    default: return "*";
    }
}

// The number of the turn of the record's move: white's and black's share one, as on a score
// sheet; a record that begins with black's move gives it turn 1 alone.
static int turn_of(const Game_record* record, int index)
{
    return (index + (record->start_side == 2 ? 1 : 0)) / 2 + 1;
}

int record_line_of(const Game_record* record, int index)
{
    return turn_of(record, index) - 1;
}

void record_move(const Notation_move& move, char line[RECORD_LINE_SIZE])
{
    line[0] = '\0';
    // Played from an earlier point: the moves after it go.
    if (record_shown < game_record.count)
        game_record.count = record_shown;
    if (game_record.count == RECORD_MOST_MOVES) {
        // Full: the record begins again at the board before this move, where the moves kept
        // lead.
        int board[9][9], side;
        if (replay_record(&game_record, game_record.count, board, &side)) {
            memcpy(game_record.start_board, board, sizeof board);
            game_record.start_side = side;
        }
        game_record.count = 0;
    }
    int index = game_record.count;
    game_record.moves[game_record.count++] = move;
    record_shown = game_record.count;
    game_record.result = RESULT_NONE;
    record_changes++;
    if (logging) {
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        snprintf(line, RECORD_LINE_SIZE, "Game: %d.%s %s\n", turn_of(&game_record, index),
                 record_side(&game_record, index) == 1 ? "" : "..", text);
    }
}

void record_result(int result, char line[RECORD_LINE_SIZE])
{
    line[0] = '\0';
    game_record.result = result;
    record_changes++;
    if (logging)
        snprintf(line, RECORD_LINE_SIZE, "Game: Result %s\n", result_text(result));
}

static void board_of_position(const Engine_position* position, int board[9][9])
{
    memset(board, 0, sizeof(int[9][9]));
    for (int square = 0; square < ENGINE_SQUARES; square++)
        board[engine_x(square)][engine_y(square)] = unit_on(position, square);
}

// The engine's move of the record's move on the position; 0 for none the rules allow.
static int engine_move_of(const Engine_position* position, const Notation_move& move,
                          Engine_move* found)
{
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(position, moves, ENGINE_ALL_MOVES);
    int from = engine_square(move.from_x, move.from_y), to = engine_square(move.to_x, move.to_y);
    for (int i = 0; i < count; i++)
        if ((int)moves[i].from == from && (int)moves[i].to == to) {
            *found = moves[i];
            return 1;
        }
    return 0;
}

void walk_from(Record_walk* walk, const int board[9][9], int side)
{
    set_position(&walk->position, board, side);
}

int walk_move(Record_walk* walk, Notation_move* move)
{
    Engine_move found;
    if (!engine_move_of(&walk->position, *move, &found))
        return 0;
    move->capture = found.taken > 0;
    make_move(&walk->position, found);
    return 1;
}

void walk_board(const Record_walk* walk, int board[9][9], int* side)
{
    board_of_position(&walk->position, board);
    *side = walk->position.colour == 0 ? 1 : 2;
}

int replay_record(const Game_record* record, int count, int board[9][9], int* side, int* bad)
{
    Record_walk walk;
    walk_from(&walk, record->start_board, record->start_side);
    for (int i = 0; i < count; i++) {
        Notation_move move = record->moves[i];
        if (!walk_move(&walk, &move) || move.capture != (record->moves[i].capture != 0)) {
            if (bad)
                *bad = i;
            return 0;
        }
    }
    walk_board(&walk, board, side);
    return 1;
}

void record_taken_back()
{
    game_record.result = RESULT_NONE;
    record_changes++;
    // One walk through the record: the latest point before its end that is the board now, with
    // the player to move.
    Record_walk walk;
    walk_from(&walk, game_record.start_board, game_record.start_side);
    int found = -1;
    for (int count = 0; count < game_record.count; count++) {
        int board[9][9], side;
        walk_board(&walk, board, &side);
        int same = side == player;
        for (int x = 1; same && x <= 8; x++)
            for (int y = 1; y <= 8; y++)
                if (board[x][y] != field[x][y])
                    same = 0;
        if (same)
            found = count;
        Notation_move move = game_record.moves[count];
        if (!walk_move(&walk, &move))
            break;
    }
    if (found < 0) {
        start_record();
        return;
    }
    game_record.count = found;
    record_shown = found;
}

int record_list_lines(const Game_record* record)
{
    int turns = record->count ? turn_of(record, record->count - 1) : 0;
    return turns + (record->result != RESULT_NONE);
}

void record_list_line(const Game_record* record, int line, char text[RECORD_LIST_LINE_SIZE])
{
    text[0] = '\0';
    int turns = record->count ? turn_of(record, record->count - 1) : 0;
    if (line == turns) {
        if (record->result != RESULT_NONE)
            snprintf(text, RECORD_LIST_LINE_SIZE, "%s", result_text(record->result));
        return;
    }
    if (line < 0 || line > turns)
        return;
    // The index of the turn's first move: white's, or in a record begun by black, black's alone.
    int first = line * 2 - (record->start_side == 2 ? 1 : 0);
    char white[MOVE_TEXT_SIZE] = "...", black[MOVE_TEXT_SIZE] = "";
    if (first >= 0)
        move_text(record->moves[first], white);
    if (first + 1 < record->count)
        move_text(record->moves[first + 1], black);
    snprintf(text, RECORD_LIST_LINE_SIZE, "%d. %s %s", line + 1, white, black);
    // A turn of white's move alone has no trailing space.
    size_t length = strlen(text);
    if (length && text[length - 1] == ' ')
        text[length - 1] = '\0';
}
