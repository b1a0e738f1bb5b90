// plain_text.h: the board and a file as text, shared by the tests, the scripted game and the
// benchmark: neither SDL nor a test library.
#pragma once

#include <string>

// The board as eight lines of eight unit codes, row 1 first, as the save file holds it.
std::string board_text();
// A file's bytes; empty where it cannot be read.
std::string file_text(const std::string& path);
// The working directory; empty where it cannot be read.
std::string working_directory();

// How many cases a heavy property test runs: its full count natively, a quarter of it under the
// emulator (CTest sets KORVAN_EMULATED for a cross build's tests). The same code runs either way.
long case_count(long native_count);

// The board of a new game, as board_text gives it.
extern const char* const new_game_rows;
