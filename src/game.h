// game.h: the board and turn state, the rules' geometry, the layout in force and the save file.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "units.h"

// The board: field[x][y] for column x and row y, 1 to 8; row 0 and column 0 stay empty.
extern int field[9][9];

// Turn state. unit_x/unit_y is the chosen unit, (0, 0) for none.
extern int player;
extern int cursor_x, cursor_y;
extern int unit_x, unit_y;
extern int moved_x, moved_y;
extern int moved_k, beat_k;
extern int player_white, player_black;

// Game mode: 1 single player (black is the computer), 2 two players.
extern int mode;

void fill_array(int value);
void new_game();
int is_black(int x, int y);
int is_diagonally(int x1, int y1, int x2, int y2);
int is_moveable(int start_x, int start_y, int target_x, int target_y, int steps, int previous_code);
void move_cursor(char letter);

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
extern SDL_Surface* screen;
extern TTF_Font* font;

// Changes the working directory; on failure it stays where it was.
void enter_directory(const char* path);
// 1 when path leads to a plain file: a FIFO, device or directory counts as missing.
int is_regular_file(const char* path);

// Installs the other layout: 800 x 600 after 320 x 240, 320 x 240 after anything else.
// Must be called from the start directory; leaves the working directory in the picture directory.
void switch_resolution();
// The picture directory that the next switch_resolution enters, relative to the start directory.
const char* next_picture_directory();

// The save file, fixed in the start directory once the program starts (NULL until then); any
// length. locate_save_file also remembers that directory, for the layout switch to come back to.
extern char* save_path;
void locate_save_file();
// Goes back to the start directory from the picture directory, as a layout switch needs.
void return_to_start_directory();
// Both log "OK!" on success and return 1; a failure logs "Failed!", returns 0 and changes
// nothing (save: unless only the final sync of the save's directory failed). A save file that
// is a link is read and written through; one that is no plain file is refused. save fails for
// a game whose text load would refuse.
int save();
int load();
// Sets the board and the seven saved values from the text of a save file, if save could have
// written it (a line feed after the last value allowed): returns 1, or 0 and changes nothing.
int load_game(const char* text, size_t length);

// Leaves the game for the console's launcher.
void nexit() __attribute__((noreturn));
