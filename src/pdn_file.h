// pdn_file.h: a desktop computer game saved as a PDN file and opened from one: Ctrl+S and Ctrl+O,
// the file named on the command line or a dated one beside the save.
#pragma once

// The file the command line names (a path ending in ".pdn"), taken from the directory the game
// was started in: Save as PDN writes it, Open PDN reads it. Without one, Save as PDN writes a new
// dated file, "korvan-2027-01-05-014512.pdn", beside the save, and Open PDN reads the newest
// of those.
void name_pdn_file(const char* path);
// 1 when the argument names a PDN file: it ends in ".pdn".
int is_pdn_argument(const char* argument);

// Writes the game in play's record with its tags; the status line and the log say where, or
// that it failed. 1 on success.
int save_pdn_file();
// Reads the file's first game, checked move by move, and puts it in play at its end, drawn
// whole; the status line says how many games the file holds when more than one. A file that
// cannot be read, or a game in it that is wrong, changes nothing: the status line and the log
// say which line and what is wrong. 1 on success.
int open_pdn_file();

// As the process starts: no file named.
void forget_pdn_file();
