// computer.h: the computer side of single-player mode, and the switch that turns it on.
#pragma once

// The computer's level from the switch KORVAN_COMPUTER: 0 (off), or 1 (quick) to 3 (strongest).
extern int computer_level;

// The level a value of the switch names: unset, empty and "0" are 0; "1", "2" and "3" their
// level; -1 for any other value.
int computer_level_of(const char* value);

// Reads the switch into computer_level. Any other value ends the process with status 2 after
// one line on standard error.
void read_computer_switch();

// Level 0: moves nothing and hands the turn straight back to white. Levels 1 to 3: plays
// black's move through black's own commands and ends black's turn.
void turn_computer();
