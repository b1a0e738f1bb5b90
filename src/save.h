// save.h: the one saved game: where it lives, writing it safely and reading it back.
#pragma once

#include <cstddef>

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
