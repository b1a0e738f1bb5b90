// resume.h: the file of the computer game kept when the desktop game is left, and put back at its
// next start: the game in play (game_in_play.h) and the display it was left on.
#pragma once

// The kept game's file, beside the save, and where a damaged one is set aside.
extern const char* const kept_game_name;
extern const char* const damaged_kept_game_name;

// Start-up, before the layout is installed: reads the kept game, if there is one. Its layout and
// its window's size count from now on, its level once it is put back; a file that cannot be read
// is named on standard error in one line, set aside as damaged_kept_game_name (by its own name,
// never a link's target), and nothing of it is taken. Anything but a plain file at its name (a
// link to a device or a directory) turns keeping off for the run, said once: nothing read or
// written.
void read_kept_game();
// Once the layout is installed: full-screen, when the kept game had it. A kept window that could
// not open sets the file aside as a damaged one, and a new game starts.
void restore_kept_display();
// After the title's START, with a new game set up: from now on a game is on, to be kept when the
// game is left. Returns 1 when the kept game is put back in play where it was left (nothing is
// drawn); 0 when there was none, and the new game stays.
int resume_kept_game();

// Writes the game to its file when leaving would lose it (see game_worth_keeping), otherwise
// removes a kept file that is stale now. Nothing before a game is on, nor where games are not
// kept. 1 when done, 0 (said on standard error) when the file could not be written or removed.
int keep_for_next_start();
// Every way out of the game: the window's close button, Ctrl+C, SIGTERM and Exit Game. The game
// kept, then the exit to the launcher.
void leave_game() __attribute__((noreturn));

// As the process starts: no game on, none read.
void forget_kept_game();
