// computer.h: the computer side of single-player mode, and the switch that turns it on.
#pragma once

// The computer's level: 0 when the switch KORVAN_COMPUTER is off; otherwise 1 (quick) to 3
// (strongest), from the switch and then from the configuration menu.
extern int computer_level;

// The level a value of the switch names: unset, empty and "0" are 0; "1", "2" and "3" their
// level; -1 for any other value.
int computer_level_of(const char* value);

// The value as one line of text in double quotes: a quote and a backslash after a backslash, and
// every byte that is not printable ASCII as \n, \t, \r or \xHH. A value too long for size ends
// in "..." inside the quotes.
void quote_value(const char* value, char* text, int size);

// Reads the switch into computer_level. Any other value ends the process with status 2 after
// one line on standard error that quotes it.
void read_computer_switch();

// The side that won the computer's game (1 white, 2 black), named beside the board until New
// Game, Load or a take-back; 0 while the game goes on.
extern int winner;
// 1 from the end of a computer's game until START opens the main menu, on New Game.
extern int menu_on_new_game;

// Level 0: moves nothing and hands the turn straight back to white. Levels 1 to 3: plays
// black's move through black's own commands, marks where it came from and what it took, and
// ends black's turn; with no move left for one side, the other wins.
void turn_computer();
