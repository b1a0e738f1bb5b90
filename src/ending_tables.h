// ending_tables.h: the desktop's endings' tables for levels 4 and 5, kept beside the saved game.
#pragma once

// The file the tables are kept in, beside the saved game (in the player's own directory); it is
// written under a temporary name and renamed when whole.
extern const char* const ending_tables_name;

// Called before each search at the level: levels 4 and 5 of a desktop game read the endings'
// tables. The first time there are none beside the saved game, a process of its own solves them
// (about a minute, at the lowest priority) while the game goes on without; each later call looks
// once whether they are ready. The console has no tables: nothing happens there.
void ready_ending_tables(int level);
