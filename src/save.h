// save.h: the one saved game: where it lives, writing it safely and reading it back.
#pragma once

#include <cstddef>

#include "game.h"

// The save file, fixed in the start directory once the program starts (NULL until then); any
// length. locate_save_file also remembers that directory, for the layout switch to come back to.
extern char* save_path;
void locate_save_file();
// Both log "OK!" on success and return 1; a failure logs "Failed!", returns 0 and changes
// nothing (save: unless only the final sync of the save's directory failed). A save file that
// is a link is read through; it is written through only while every link on its way is the
// player's own, each read in one look, and the save is made within the directory so reached.
// One that is no plain file is refused. A replaced file of the player's own keeps its
// permission bits and its group where the player may set it; any other replaced file or a new
// one gets the mode of any new file. save fails for a game whose text load would refuse; it
// touches no file beside the save but its own temporary.
int save();
int load();
// Removes the player's own temporaries that killed saves left where the save is written, and
// only those: called once at start, after locate_save_file and before the title.
void sweep_temporaries();
// Sets the board and the seven saved values from the text of a save file, if save could have
// written it (a line feed after the last value allowed): returns 1, or 0 and changes nothing.
int load_game(const char* text, size_t length);

// Room for the game's text with the longest int, "-2147483648", in every place.
enum { GAME_TEXT_SIZE = 71 * 12 };
// The save's own text of the game: the board row by row, each code and each of the game's values
// as decimal text ("%d"), a line feed after each row and nothing after the last value. Returns
// the length. Of the game in play, or of a board and values given.
size_t game_text(char* text);
size_t game_text_of(const int board[9][9], const int values[GAME_VALUE_COUNT], char* text);
// Checks a game's text as load_game does and gives its board and values, touching nothing of the
// game: 1, or 0 for a text save could not have written.
int read_game_text(const char* text, size_t length, int board[9][9],
                   int values[GAME_VALUE_COUNT]);

// The files beside the save, each reached and written as the save is.
// The path of the file of that name in the save's directory: a new string; NULL before
// locate_save_file or when memory runs out.
char* path_beside_save(const char* name);
// The one writer of the save and of the files beside it: replaces the plain file at the path (or
// creates it) with the text, by the save's rules above. 1 on success; 0, the file as it was.
int write_file_safely(const char* path, const char* text, size_t length);
// Both act on the last name of the path by that name, in the directory the save's walk reaches:
// a link there is removed or renamed itself, never what it leads to.
// Removes the plain file or link at the path: 1 when it is gone or was never there.
int remove_file_safely(const char* path);
// Renames the plain file or link at the path to the other name in its directory, over anything
// of that name: 1 on success.
int set_file_aside(const char* path, const char* aside);
// Reads a plain file whole into text: its length, or -1 when it is missing, no plain file,
// unreadable or as long as size or longer.
long read_plain_file(const char* path, char* text, size_t size);
