// pdn.h: a game's record as a PDN file, Portable Draughts Notation: written with its tags, and
// read back, Korvan's own files and other programs' for these rules alike.
#pragma once

#include <cstddef>

#include "record.h"

// Korvan's rules in PDN's own form for a game outside its table of types: a type number of the
// draughts range left for more games, white starts, 8 x 8, numbers with square 1 at the bottom
// right as white sees the board from its side, the bottom left corner a playing square. No
// reader takes it for English checkers (21, black starts): men take forward only, kings fly,
// no capture is compulsory, one move a turn.
extern const char* const korvan_game_type;

// The tags a saved game carries beside its record: each a value of at most 63 characters
// without a double quote or a backslash.
struct Pdn_tags {
    char event[64], site[64], date[64], round[64], white[64], black[64];
};

// Room for the longest record's text.
enum { PDN_TEXT_SIZE = 2048 + RECORD_MOST_MOVES * 8 };
// The file's text: the tags Event, Site, Date, Round, White, Black, Result and GameType, SetUp
// and FEN for a game that does not begin at the start, a blank line, the moves numbered, a line
// feed at most every 80 characters, the result. Returns its length.
size_t pdn_text(const Game_record* record, const Pdn_tags* tags, char* text);
// The FEN of the record's start: "W:W1,2,3:BK29,30", the side to move, white's units, black's.
enum { FEN_SIZE = 2 + 2 * (2 + 32 * 4) };
void fen_of(const int board[9][9], int side, char fen[FEN_SIZE]);

// Reads the first game of a PDN text into the record, checking every move by the rules: 1, with
// the number of games the text holds in *games; or 0, the record untouched, and one line that
// names the text's line and what is wrong in *error.
enum { PDN_ERROR_SIZE = 160 };
int read_pdn(const char* text, size_t length, Game_record* record, int* games,
             char error[PDN_ERROR_SIZE]);
