// settings.h: the switches read once at start-up into how a game starts: the computer's level
// (KORVAN_COMPUTER) and one or two players (KORVAN_PLAYERS). The game in play owns the mode and
// the level from then on (game_in_play.h).
#pragma once

// The level start-up hands to the game in play: 0 when the switch KORVAN_COMPUTER is off;
// otherwise 1 (quick) to 3 (the console's
// strongest), or on the desktop 4 and 5 (stronger, and slower).
extern int starting_level;

// The level a value of the switch names: unset, empty and "0" are 0; "1" up to the strongest
// level offered their level; -1 for any other value.
int computer_level_of(const char* value);

// The value as one line of text in double quotes: a quote and a backslash after a backslash, and
// every byte that is not printable ASCII as \n, \t, \r or \xHH. A value too long for size ends
// in "..." inside the quotes.
void quote_value(const char* value, char* text, int size);

// Reads the switch into starting_level. Any other value ends the process with status 2 after
// one line on standard error that quotes it.
void read_computer_switch();

// The mode the title's START sets: 1 (single player) unless the switch KORVAN_PLAYERS, read once
// at start-up, asks for two players from the start.
extern int starting_mode;
// The mode a value of KORVAN_PLAYERS names: unset, empty and "1" are 1, "2" is 2; -1 for any other.
int players_of(const char* value);
// Reads KORVAN_PLAYERS into starting_mode; any other value ends the process as a wrong
// KORVAN_COMPUTER does.
void read_players_switch();

// A desktop computer game's side and board, from KORVAN_SIDE and KORVAN_BOARD: starting_side 1
// (white) unless KORVAN_SIDE is "black" (2: the computer plays white and moves first);
// starting_turned 0 unless KORVAN_BOARD is "turned" (1: white at the bottom). Unset or empty is
// the default; any other value ends the process as a wrong KORVAN_COMPUTER does. Read only on a
// desktop build with the computer's switch on: elsewhere neither is offered and neither is read.
extern int starting_side, starting_turned;
int side_of(const char* value);
int turned_of(const char* value);
void read_side_switches();
// The seed a value of KORVAN_SEED names, the desktop's: unset and empty are a new seed from the
// clock at each start, 0 no variety (every level its one best move, as on the console), and a
// number up to 4294967295 its seed, to play the same games again. *seed is the seed; returns 1
// for variety, 0 for none, -1 for any other value.
int seed_of(const char* value, unsigned int* seed);
// Reads KORVAN_SEED into the computer's variety; any other value ends the process as a wrong
// KORVAN_COMPUTER does.
void read_seed_switch();

// As the process starts: the switches not yet read.
void forget_settings();
