// game.cpp: the board model, a new game, the cursor, the king's path test and the layout switch.
#include "game.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "output.h"
#include "platform.h"

int field[9][9];

int player;
int cursor_x, cursor_y;
int unit_x, unit_y;
int moved_x, moved_y;
int moved_k, beat_k;
int player_white, player_black;
int mode;

void fill_array(int value)
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = value;
}

void new_game()
{
    fill_array(EMPTY);
    player_black = 8;
    cursor_y = 1;
    moved_k = 0;
    player = 1;
    player_white = 8;
    cursor_x = 1;

    // Three rows of men a side, on the black squares only.
    for (int x = 1; x <= 8; x++) {
        for (int y = 1; y <= 3; y++)
            if (is_black(x, y))
                field[x][y] = WHITE_MAN;
        for (int y = 6; y <= 8; y++)
            if (is_black(x, y))
                field[x][y] = BLACK_MAN;
    }
}

int is_black(int x, int y)
{
    return (x + y) % 2 != 0;
}

int is_diagonally(int x1, int y1, int x2, int y2)
{
    return abs(x1 - x2) == abs(y1 - y2);
}

void enter_directory(const char* path)
{
    if (chdir(path) != 0) {
        // A directory that cannot be entered leaves the working directory where it was.
    }
}

static int sign(int value)
{
    return (value > 0) - (value < 0);
}

static int is_own_unit(int code)
{
    if (player == 1)
        return code == WHITE_MAN || code == WHITE_KING;
    if (player == 2)
        return code == BLACK_MAN || code == BLACK_KING;
    return 0;
}

int is_moveable(int start_x, int start_y, int target_x, int target_y, int steps, int previous_code)
{
    int step_x = sign(target_x - start_x);
    int step_y = sign(target_y - start_y);
    for (;;) {
        steps++;
        int x = start_x + steps * step_x;
        int y = start_y + steps * step_y;
        // The caller passes a target on the king's diagonal, so the walk stays on the board;
        // outside it a square counts as empty.
        int code = (x >= 0 && x <= 8 && y >= 0 && y <= 8) ? field[x][y] : EMPTY;
        if (is_own_unit(code)) {
            output("You can't beat your units!");
            return 0;
        }
        if (previous_code != EMPTY && code != EMPTY) {
            output("You can't beat units tandemly!");
            return 0;
        }
        if (x == target_x)
            return 1;
        if (x < 0 || x > 8)
            return 0;
        previous_code = code;
    }
}

void move_cursor(char letter)
{
    switch (letter) {
    case 'l': cursor_x = cursor_x > 1 ? cursor_x - 1 : 8; break;
    case 'r': cursor_x = cursor_x > 7 ? 1 : cursor_x + 1; break;
    case 'u': cursor_y = cursor_y > 1 ? cursor_y - 1 : 8; break;
    case 'd': cursor_y = cursor_y > 7 ? 1 : cursor_y + 1; break;
    }
}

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
    if (font)
        TTF_CloseFont(font);
    font = TTF_OpenFont("font.ttf", font_size);
}

static void report_video_mode_failure()
{
    printf("Error: Couldn't set video mode %d * %d * %d: %s\n", screen_width, screen_height,
           screen_depth, SDL_GetError());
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

void nexit()
{
    SDL_Quit();
    enter_directory(launcher_directory);
    // The launcher replaces this process: what the log holds must be written first, and it
    // starts with SIGPIPE as a fresh process has it.
    fflush(stdout);
    signal(SIGPIPE, SIG_DFL);
    execl(launcher_path, launcher_path, (char*)NULL);
    exit(0);
}

char save_path[4096];
static char start_path[sizeof save_path];

void locate_save_file()
{
    if (!getcwd(start_path, sizeof start_path - sizeof "/korvan.sav"))
        start_path[0] = '\0';
    strcpy(save_path, start_path);
    if (save_path[0])
        strcat(save_path, "/korvan.sav");
}

void return_to_start_directory()
{
    // "../../" leads there only from inside a picture directory: a missing one was never entered.
    enter_directory(start_path[0] ? start_path : "../../");
}

// Until the start directory is known, the save sits two levels above the picture directory.
static const char* save_file()
{
    return save_path[0] ? save_path : "../../korvan.sav";
}

// The seven values after the board, in the order of the file.
static int* const trailing_values[] = {&player, &player_white, &player_black, &moved_x,
                                       &moved_y, &moved_k, &beat_k};

static int write_game(FILE* file)
{
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            fprintf(file, "%d", field[x][y]);
        fputc('\n', file);
    }
    for (int i = 0; i < 7; i++)
        fprintf(file, "%d", *trailing_values[i]);
    return !ferror(file);
}

int save()
{
    // The new game is written beside the old one and replaces it only once it is safely on disk.
    char new_path[sizeof save_path + 4];
    snprintf(new_path, sizeof new_path, "%s.new", save_file());
    FILE* file = fopen(new_path, "w");
    int written = file && write_game(file) && fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (file && fclose(file) != 0)
        written = 0;
    if (written && rename(new_path, save_file()) != 0)
        written = 0;
    if (!written) {
        // Only a new file this save opened is taken away; the old game stays as it was.
        if (file)
            remove(new_path);
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}

// The lowest and highest value that the game gives each trailing value.
struct Value_range {
    int lowest;
    int highest;
};

static const Value_range trailing_ranges[] = {{1, 2}, {-4, 8}, {-4, 8}, {0, 8},
                                              {0, 8}, {0, 1}, {0, 1}};

// Reads one trailing value: a digit, or a minus sign and a digit.
static int read_value(const char*& text, const char* end, int* value)
{
    int negative = text < end && *text == '-';
    if (negative)
        text++;
    if (text >= end || *text < (negative ? '1' : '0') || *text > '9')
        return 0;
    *value = negative ? -(*text - '0') : *text - '0';
    text++;
    return 1;
}

// Checks the whole text against what save writes before anything of the game is touched.
static int parse_game(const char* text, const char* end, int board[9][9], int values[7])
{
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++) {
            if (text >= end || *text < '0' || *text > '4')
                return 0;
            board[x][y] = *text++ - '0';
            if (board[x][y] != EMPTY && !is_black(x, y))
                return 0;
        }
        if (text >= end || *text++ != '\n')
            return 0;
    }
    for (int i = 0; i < 7; i++) {
        if (!read_value(text, end, &values[i]))
            return 0;
        if (values[i] < trailing_ranges[i].lowest || values[i] > trailing_ranges[i].highest)
            return 0;
    }
    // A line feed after the last value, as text editors add, is all that may follow.
    if (text < end && *text == '\n')
        text++;
    return text == end;
}

int load_game(const char* text, size_t length)
{
    int board[9][9] = {};
    int values[7];
    if (!parse_game(text, text + length, board, values))
        return 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = board[x][y];
    for (int i = 0; i < 7; i++)
        *trailing_values[i] = values[i];
    return 1;
}

int load()
{
    char text[128];
    size_t length = 0;
    FILE* file = fopen(save_file(), "r");
    if (file) {
        length = fread(text, 1, sizeof text, file);
        fclose(file);
    }
    // A file that fills the buffer is longer than any game save writes.
    if (!file || length == sizeof text || !load_game(text, length)) {
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}
