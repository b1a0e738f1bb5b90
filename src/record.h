// record.h: the record of a game in play: the position it begins from, every move of both sides
// in order, and its result. The controller keeps it; the view draws it as the move list, the kept
// game and the PDN file carry it.
#pragma once

#include "engine.h"
#include "notation.h"

// The most moves kept; a game that plays on past them starts its record afresh where it stands.
enum { RECORD_MOST_MOVES = 1000 };

// The result that closes a record: none yet ("*"), white's win ("1-0"), black's ("0-1"), a draw.
enum { RESULT_NONE = 0, RESULT_WHITE, RESULT_BLACK, RESULT_DRAW };

struct Game_record {
    int start_board[9][9]; // field[x][y] as the game keeps it
    int start_side;        // the side to move at the start: 1 white, 2 black
    int count;
    Notation_move moves[RECORD_MOST_MOVES];
    int result;
};

// The record of the game in play.
extern Game_record game_record;
// How many of its moves the board shows: all of them but while the player steps back through
// them. A move made from an earlier point replaces the moves after it.
extern int record_shown;
// The record replaced whole, the board showing its end.
void set_record(const Game_record* record);
// The line of the list (record_list_line) that holds the move of that index.
int record_line_of(const Game_record* record, int index);
// Rises at every change of the record, for the view to draw the list again.
extern int record_changes;

// The record begins at the board as it stands: the side to move is the player's, or the other
// side once the player has moved.
void start_record();
// A move just made; in a game whose log shows moves, its line is written into the text (empty
// otherwise): "Game: 1. 11-15" for white's, "Game: 1... 22-18" for black's, a line feed after.
enum { RECORD_LINE_SIZE = 40 };
void record_move(const Notation_move& move, char line[RECORD_LINE_SIZE]);
// The result, with the log's "Game: Result 1-0" line in the text as above.
void record_result(int result, char line[RECORD_LINE_SIZE]);
// After a take-back: the record goes back to the latest position that is the board now, with
// the player to move, and the result goes; when none is, it starts afresh from the board.
void record_taken_back();
// The log shows the moves and the result: off until start-up turns it on.
void log_moves(int on);
// Moves are recorded: on, until start-up turns it off for the console, which shows no record.
void record_moves(int on);
int moves_recorded();

// The side (1 or 2) that makes the record's move of that index.
int record_side(const Game_record* record, int index);
// "1-0", "0-1", "1/2-1/2" or "*".
const char* result_text(int result);
// The board and side to move after the record's first count moves, replayed by the rules: 1, or
// 0 when the move of that index (in *bad) is no move the rules allow.
int replay_record(const Game_record* record, int count, int board[9][9], int* side, int* bad = 0);
// A position stepped through move by move by the rules: from a board and its side to move; a
// move the rules allow made (1, its capture found and set), or refused (0, nothing changed).
struct Record_walk {
    Engine_position position;
};
void walk_from(Record_walk* walk, const int board[9][9], int side);
int walk_move(Record_walk* walk, Notation_move* move);
void walk_board(const Record_walk* walk, int board[9][9], int* side);
// The line of the list for the turn of that number, counted from 0: "1. 11-15 22-18", a turn the
// record begins with black's move "1. ... 22-18"; the result closes the list on a line of its
// own after the last turn. The count of lines includes that one once there is a result.
enum { RECORD_LIST_LINE_SIZE = 32 };
int record_list_lines(const Game_record* record);
void record_list_line(const Game_record* record, int line, char text[RECORD_LIST_LINE_SIZE]);

// As the process starts: an empty record of an empty board, moves recorded, nothing logged.
void forget_record();
