// layout.cpp: the two screen layouts, the switch between them, and the directories they live in.
#include "layout.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "picture.h"
#include "platform.h"

int screen_width, screen_height, screen_depth, font_size;
int field_start_x, field_start_y, place_size;
int loading_x, loading_y, loading_w, loading_h;
int info_text_x, info_text_y, info_text_w, info_text_h;
int menu_arrow_1_x, menu_arrow_1_y, menu_arrow_2_x, menu_arrow_2_y;
int menu_arrow_3_x, menu_arrow_3_y, menu_arrow_4_x, menu_arrow_4_y;
int menu_arrow_5_x, menu_arrow_5_y, menu_arrow_6_x, menu_arrow_6_y;
int config_arrow_x_mode, config_arrow_y_mode;
int config_arrow_x_resolution, config_arrow_y_resolution;
int config_arrow_x_fullscreen, config_arrow_y_fullscreen;
int config_arrow_x_exit, config_arrow_y_exit;
int config_text_mode_x, config_text_mode_y;
int config_text_resolution_x, config_text_resolution_y;
int config_text_fullscreen_x, config_text_fullscreen_y;
int config_text_exit_x, config_text_exit_y;
int config_text_player_x, config_text_player_y;
int config_text_resolution_info_x, config_text_resolution_info_y;
int config_text_fullscreen_info_x, config_text_fullscreen_info_y;
int banner_x, banner_y, banner_w, banner_h;
SDL_Surface* screen;
TTF_Font* font;

// One row per layout global: its value in the 320 x 240 layout and in the 800 x 600 layout.
struct Layout_value {
    int* global;
    int small;
    int large;
};

static const Layout_value layout_table[] = {
    {&screen_width, 320, 800},
    {&screen_height, 240, 600},
    {&screen_depth, 16, 16},
    {&font_size, 16, 16},
    {&field_start_x, 110, 200},
    {&field_start_y, 10, 100},
    {&place_size, 25, 50},
    {&loading_x, 61, 152},
    {&loading_y, 190, 475},
    {&loading_w, 3, 7},
    {&loading_h, 32, 80},
    {&info_text_x, 0, 0},
    {&info_text_y, 220, 575},
    {&info_text_w, 320, 800},
    {&info_text_h, 20, 20},
    {&menu_arrow_1_x, 70, 240},
    {&menu_arrow_1_y, 122, 325},
    {&menu_arrow_2_x, 70, 240},
    {&menu_arrow_2_y, 138, 358},
    {&menu_arrow_3_x, 70, 240},
    {&menu_arrow_3_y, 154, 385},
    {&menu_arrow_4_x, 70, 240},
    {&menu_arrow_4_y, 169, 410},
    {&menu_arrow_5_x, 70, 240},
    {&menu_arrow_5_y, 186, 440},
    {&menu_arrow_6_x, 70, 240},
    {&menu_arrow_6_y, 202, 495},
    {&config_arrow_x_mode, 50, 125},
    {&config_arrow_y_mode, 50, 130},
    {&config_arrow_x_resolution, 50, 125},
    {&config_arrow_y_resolution, 70, 160},
    {&config_arrow_x_fullscreen, 50, 125},
    {&config_arrow_y_fullscreen, 90, 190},
    {&config_arrow_x_exit, 50, 125},
    {&config_arrow_y_exit, 190, 500},
    {&config_text_mode_x, 90, 160},
    {&config_text_mode_y, 61, 135},
    {&config_text_resolution_x, 90, 160},
    {&config_text_resolution_y, 81, 165},
    {&config_text_fullscreen_x, 90, 160},
    {&config_text_fullscreen_y, 101, 195},
    {&config_text_exit_x, 90, 160},
    {&config_text_exit_y, 200, 505},
    {&config_text_player_x, 150, 480},
    {&config_text_player_y, 61, 135},
    {&config_text_resolution_info_x, 180, 480},
    {&config_text_resolution_info_y, 81, 160},
    {&config_text_fullscreen_info_x, 180, 480},
    {&config_text_fullscreen_info_y, 101, 190},
    // The end of a computer's game: left of the board, below the legend, clear of every square.
    {&banner_x, 4, 12},
    {&banner_y, 158, 380},
    {&banner_w, 96, 170},
    {&banner_h, 52, 110},
};

static const char* picture_directory(int large)
{
    return large ? "img/800x600/" : "img/320x240/";
}

const char* next_picture_directory()
{
    return picture_directory(screen_width == 320);
}

// Stores the table, enters the picture directory, opens the video mode and the font.
static void install_layout(int large)
{
    int count = sizeof layout_table / sizeof layout_table[0];
    for (int i = 0; i < count; i++)
        *layout_table[i].global = large ? layout_table[i].large : layout_table[i].small;
    enter_directory(picture_directory(large));
    screen = SDL_SetVideoMode(screen_width, screen_height, screen_depth, 0);
    forget_held_keys();
    if (font)
        TTF_CloseFont(font);
    // A font that is no plain file counts as missing: a FIFO would keep the game waiting.
    font = is_regular_file("font.ttf") ? TTF_OpenFont("font.ttf", font_size) : NULL;
}

static void report_video_mode_failure()
{
    printf("Error: Couldn't set video mode %d * %d * %d: %s\n", screen_width, screen_height,
           screen_depth, SDL_GetError());
}

void switch_resolution()
{
    int had_screen = screen != NULL;
    // The pictures found too large were this layout's: the next one's are looked at afresh.
    forget_oversized_pictures();
    install_layout(screen_width == 320);
    if (screen)
        return;
    report_video_mode_failure();
    // A switch from a running layout goes back to it rather than leave the game without a screen.
    if (had_screen) {
        return_to_start_directory();
        install_layout(screen_width == 320);
        if (screen) {
            printf("Conf: Back to %d * %d\n", screen_width, screen_height);
            return;
        }
        report_video_mode_failure();
    }
    fflush(stdout);
    exit(1);
}

void enter_directory(const char* path)
{
    if (chdir(path) != 0) {
        // A directory that cannot be entered leaves the working directory where it was.
    }
}

int is_regular_file(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

char* start_path;

void remember_start_directory()
{
    // getcwd allocates a start directory of any length: a long one never moves the save.
    free(start_path);
    start_path = getcwd(NULL, 0);
}

void return_to_start_directory()
{
    // "../../" leads there only from inside a picture directory: a missing one was never entered.
    // It is the way back too from a start directory longer than chdir takes.
    if (!start_path || chdir(start_path) != 0)
        enter_directory("../../");
}
