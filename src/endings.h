// endings.h: the endings of few units, solved back from their ends for the game's rules (men
// step and take forward only, kings fly and take every unit they pass, taking is left to the
// player, a side with no unit or no move has lost): every position of up to ENDINGS_MOST_UNITS
// units, kings and men, as won, lost or drawn, with the plies to the end of a won or lost one.
#pragma once

#include "engine.h"

enum { ENDINGS_MOST_UNITS = 5 };

// A position's value, from the side to move's view: 0 drawn (or not in the tables' reach
// when endings_value answers so); otherwise the plies to the end plus one, so that an odd number
// of plies (an even value) is a win for the side to move and an even number of plies (an odd
// value) a loss. A side to move without a move is lost in 0 plies: value 1.
enum { ENDINGS_DRAW = 0 };
inline int endings_plies(int value)
{
    return value - 1;
}
inline int endings_won(int value)
{
    return value && (value - 1) % 2 == 1;
}
inline int endings_lost(int value)
{
    return value && (value - 1) % 2 == 0;
}

// The units the tables at hand hold: 0 when none are.
int endings_units();

// Solves every position of 2 to units units (at most ENDINGS_MOST_UNITS) into memory, and
// keeps them in place of any tables at hand; of units units, only those with at most most_men
// men. Returns 0 when memory is short. *positions (when given) is the number of table entries.
int endings_build(int units, long* positions = 0, int most_men = ENDINGS_MOST_UNITS);

// Writes the tables at hand to a file, read back by endings_open; 0 when it could not.
int endings_save(const char* path);

// Reads a file endings_save wrote, in place of any tables at hand; 0 when it is missing or is not
// such a file (the tables at hand are then kept).
int endings_open(const char* path);

// Lets the tables go.
void endings_close();

// 1 with the position's value in *value when the tables hold it: as many units as they reach or
// fewer, each side with a unit, no man on its far row.
int endings_value(const Engine_position* position, int* value);
