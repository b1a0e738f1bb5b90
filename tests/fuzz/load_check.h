// load_check.h: the save-file loader's promise, checked for any bytes: shared by the fuzzer and
// the replay tests.
#pragma once

#include <string>

// Loads the bytes twice into a game whose every variable holds a value no file can give: from
// memory of exactly their size (load_game), then from the save file that save_path names (load).
// The loader keeps its promise when each way loads exactly the texts that save could have
// written, changes nothing but the board and the seven saved values when it loads, nothing at
// all when it refuses, and a game loaded from the file saves back to the same bytes (less a
// trailing line feed). Returns what broke the promise, "" when it was kept; *loaded tells
// whether the file was loaded.
std::string check_load(const std::string& bytes, bool* loaded = nullptr);

// 1 when save could have written the bytes: eight lines of eight unit codes with units on the
// black squares only, then the seven values in the ranges the game gives them, and at most a
// line feed after them.
bool could_be_saved(const std::string& bytes);
