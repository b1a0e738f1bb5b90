// load_check.h: the promise of the save file's loader and saver, checked for any bytes: shared
// by the fuzzer and the replay tests.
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

// Save's side of the promise, for the game that the bytes spell when read with no check at all
// (any byte is a code or value, so codes and counters the file cannot carry come too): save
// writes that game's text and says "OK!" exactly when load takes the text back, and load gives
// back the same game; a refused save leaves the old file as it was. Either way the game stays
// and no other file is left beside the save. Returns what broke the promise, "" when it was
// kept; *saved tells whether the game was saved.
std::string check_save(const std::string& bytes, bool* saved = nullptr);

// 1 when save could have written the bytes: eight lines of eight unit codes with units on the
// black squares only, then the seven values in the ranges the game gives them, and at most a
// line feed after them.
bool could_be_saved(const std::string& bytes);
