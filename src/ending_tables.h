// ending_tables.h: the desktop's endings' tables for levels 4 and 5, kept in the start directory.
#pragma once

// The file the tables are kept in, in the start directory (the player's own directory of saves);
// it is written under a temporary name and renamed when whole.
extern const char* const ending_tables_name;

// Called before each search at the level: levels 4 and 5 of a desktop game read the endings'
// tables. The first time, when the start directory has no tables, a process of its own solves
// them (some minutes, at the lowest priority) while the game goes on without; each later call
// looks once whether they are ready. The console has no tables: nothing happens there.
void ready_ending_tables(int level);
