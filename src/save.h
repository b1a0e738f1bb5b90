// save.h: the one saved game: where it lives, writing it safely and reading it back.
#pragma once

#include <cstddef>

// The save file, fixed in the start directory once the program starts (NULL until then); any
// length. locate_save_file also remembers that directory, for the layout switch to come back to.
extern char* save_path;
void locate_save_file();
// Both log "OK!" on success and return 1; a failure logs "Failed!", returns 0 and changes
// nothing (save: unless only the final sync of the save's directory failed). A save file that
// is a link is read through, and written through only while every link on the way is the
// player's own; one that is no plain file is refused. The replaced file keeps its permission
// bits, and its owner and group where the process may set them. save fails for a game whose
// text load would refuse, and removes the temporaries of killed saves beside the file.
int save();
int load();
// Sets the board and the seven saved values from the text of a save file, if save could have
// written it (a line feed after the last value allowed): returns 1, or 0 and changes nothing.
int load_game(const char* text, size_t length);
