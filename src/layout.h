// layout.h: the two screen layouts, the switch between them, and the directories they live in.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

// The layout in force: video mode, font and every screen position of both menus and the board.
extern int screen_width, screen_height, screen_depth, font_size;
extern int field_start_x, field_start_y, place_size;
extern int loading_x, loading_y, loading_w, loading_h;
extern int info_text_x, info_text_y, info_text_w, info_text_h;
extern int menu_arrow_1_x, menu_arrow_1_y, menu_arrow_2_x, menu_arrow_2_y;
extern int menu_arrow_3_x, menu_arrow_3_y, menu_arrow_4_x, menu_arrow_4_y;
extern int menu_arrow_5_x, menu_arrow_5_y, menu_arrow_6_x, menu_arrow_6_y;
extern int config_arrow_x_mode, config_arrow_y_mode;
extern int config_arrow_x_resolution, config_arrow_y_resolution;
extern int config_arrow_x_fullscreen, config_arrow_y_fullscreen;
extern int config_arrow_x_exit, config_arrow_y_exit;
extern int config_text_mode_x, config_text_mode_y;
extern int config_text_resolution_x, config_text_resolution_y;
extern int config_text_fullscreen_x, config_text_fullscreen_y;
extern int config_text_exit_x, config_text_exit_y;
extern int config_text_player_x, config_text_player_y;
extern int config_text_resolution_info_x, config_text_resolution_info_y;
extern int config_text_fullscreen_info_x, config_text_fullscreen_info_y;
// Where the banner that names a computer game's winner stands, and its size.
extern int banner_x, banner_y, banner_w, banner_h;
extern SDL_Surface* screen;
extern TTF_Font* font;

// Changes the working directory; on failure it stays where it was.
void enter_directory(const char* path);
// 1 when path leads to a plain file: a FIFO, device or directory counts as missing.
int is_regular_file(const char* path);

// The start directory, the one that holds img/ (NULL until remembered); any length.
extern char* start_path;
void remember_start_directory();
// Goes back to the start directory from the picture directory, as a layout switch needs.
void return_to_start_directory();

// Installs the other layout: 800 x 600 after 320 x 240, 320 x 240 after anything else.
// Must be called from the start directory; leaves the working directory in the picture directory.
void switch_resolution();
// The picture directory that the next switch_resolution enters, relative to the start directory.
const char* next_picture_directory();
