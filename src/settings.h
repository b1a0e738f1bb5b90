// settings.h: what the player chose: one or two players, and the computer's level.
#pragma once

// Game mode: 1 single player (black is the computer side), 2 two players.
extern int mode;
void set_mode(int value);

// The computer's level: 0 when the switch KORVAN_COMPUTER is off; otherwise 1 (quick) to 3
// (the console's strongest), or on the desktop 4 and 5 (stronger, and slower), from the switch
// and then from the configuration menu.
extern int computer_level;
// A kept game's level, put back as it was.
void set_computer_level(int level);

// The strongest level this game offers: 3 on the console; start-up offers 5 on a desktop build,
// whose levels 4 and 5 think longer than a console could.
int most_computer_level();
void offer_levels_up_to(int level);

// The configuration menu's mode entry: between one and two players; in a computer game round
// the levels offered and two players. A new level counts from the computer's next turn.
void next_mode();

// The level a value of the switch names: unset, empty and "0" are 0; "1" up to the strongest
// level offered their level; -1 for any other value.
int computer_level_of(const char* value);

// The value as one line of text in double quotes: a quote and a backslash after a backslash, and
// every byte that is not printable ASCII as \n, \t, \r or \xHH. A value too long for size ends
// in "..." inside the quotes.
void quote_value(const char* value, char* text, int size);

// Reads the switch into computer_level. Any other value ends the process with status 2 after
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

// As the process starts: no mode chosen, the switches not yet read.
void forget_settings();
