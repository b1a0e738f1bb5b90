// layout.h: the two screen layouts, the switch between them, and the directories they live in.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "layout_table.h"

// The layout in force: video mode, font and every screen position of both menus and the board,
// one global for each row of the layout table.
#define LAYOUT_GLOBAL(name, small, large) extern int name;
LAYOUT_VALUES(LAYOUT_GLOBAL)
#undef LAYOUT_GLOBAL
extern SDL_Surface* screen;
// How many layouts have been installed: what was found out about the pictures of one holds until
// this changes.
extern int layouts_installed;
extern TTF_Font* font;
// The font of a computer game's state beside the board, at panel_font_size.
extern TTF_Font* panel_font;

// The left edge of a computer game's button for the mouse at its place in the row: 0 take-back,
// 1 hint, 2 the menu.
int button_left(int place);

// Changes the working directory; on failure it stays where it was.
void enter_directory(const char* path);
// 1 when path leads to a plain file: a FIFO, device or directory counts as missing.
int is_regular_file(const char* path);

// The start directory, the one that holds img/ (NULL until remembered); any length.
extern char* start_path;
void remember_start_directory();
// Goes back to the start directory from the picture directory, as a layout switch needs.
void return_to_start_directory();

// Before the first switch: the next one installs the 800 x 600 layout, as one command-line
// argument asks.
void start_in_large_layout();
// Before the first switch: the next one installs the layout of the width, 320 or 800, as a kept
// game asks, where its picture directory can be entered; otherwise the layout chosen before
// stays. 1 when chosen.
int choose_layout(int width);

// Installs the other layout: 800 x 600 after 320 x 240, 320 x 240 after anything else.
// Must be called from the start directory; leaves the working directory in the picture directory.
void switch_resolution();
// The picture directory that the next switch_resolution enters, relative to the start directory.
const char* next_picture_directory();
