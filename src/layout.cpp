// layout.cpp: the two screen layouts, the switch between them, and the directories they live in.
#include "layout.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "window.h"

// The layout globals, zero until the first switch.
#define LAYOUT_GLOBAL(name, small, large) int name;
LAYOUT_VALUES(LAYOUT_GLOBAL)
#undef LAYOUT_GLOBAL

SDL_Surface* screen;
int layouts_installed;
TTF_Font* font;
TTF_Font* panel_font;

// Every layout global takes its value in the given layout.
static void store_values(const Layout_values& values)
{
#define STORE_VALUE(name, small, large) name = values.name;
    LAYOUT_VALUES(STORE_VALUE)
#undef STORE_VALUE
}

static const char* picture_directory(int large)
{
    return large ? "img/800x600/" : "img/320x240/";
}

const char* next_picture_directory()
{
    return picture_directory(screen_width == 320);
}

// The layout's font at the size, in place of the one open before. A font that is no plain file
// counts as missing: a FIFO would keep the game waiting.
static TTF_Font* reopened_font(TTF_Font* open, int size)
{
    if (open)
        TTF_CloseFont(open);
    return is_regular_file("font.ttf") ? TTF_OpenFont("font.ttf", size) : NULL;
}

// Stores the table, enters the picture directory, opens the video mode and the font.
static void install_layout(int large)
{
    layouts_installed++;
    store_values(large ? large_layout_values : small_layout_values);
    enter_directory(picture_directory(large));
    screen = open_screen(screen_width, screen_height, screen_depth);
    font = reopened_font(font, font_size);
    panel_font = reopened_font(panel_font, panel_font_size);
}

static void report_video_mode_failure()
{
    printf("Error: Couldn't set video mode %d * %d * %d: %s\n", screen_width, screen_height,
           screen_depth, SDL_GetError());
}

void start_in_large_layout()
{
    // The switch goes away from the width it finds.
    screen_width = 320;
}

int choose_layout(int width)
{
    int chosen_width = screen_width;
    // The switch goes away from the width it finds: from 320 to the large layout, from anything
    // else to the small one.
    screen_width = width == 800 ? 320 : 0;
    if (access(next_picture_directory(), X_OK) == 0)
        return 1;
    screen_width = chosen_width;
    return 0;
}

void switch_resolution()
{
    int had_screen = screen != NULL;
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

int button_left(int place)
{
    return button_x + place * (button_w + button_gap);
}

void enter_directory(const char* path)
{
    // A directory that cannot be entered leaves the working directory where it was: nothing to
    // undo. (A cast alone would not quiet the C library's unused-result warning.)
    int failed = chdir(path);
    (void)failed;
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
