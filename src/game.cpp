// game.cpp: the board model, a new game, the cursor, the king's path test, the layout switch and
// the save file.
#include "game.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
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

int is_regular_file(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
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

char* save_path;
static char* start_path;

// A new string of the two texts one after the other; NULL when memory runs out.
static char* joined(const char* first, const char* second)
{
    char* text = static_cast<char*>(malloc(strlen(first) + strlen(second) + 1));
    if (text) {
        strcpy(text, first);
        strcat(text, second);
    }
    return text;
}

void locate_save_file()
{
    // getcwd allocates a start directory of any length: a long one never moves the save.
    free(start_path);
    free(save_path);
    start_path = getcwd(NULL, 0);
    save_path = start_path ? joined(start_path, "/korvan.sav") : NULL;
}

void return_to_start_directory()
{
    // "../../" leads there only from inside a picture directory: a missing one was never entered.
    // It is the way back too from a start directory longer than chdir takes.
    if (!start_path || chdir(start_path) != 0)
        enter_directory("../../");
}

// The seven values after the board, in the order of the file.
static int* const trailing_values[] = {&player, &player_white, &player_black, &moved_x,
                                       &moved_y, &moved_k, &beat_k};

// The lowest and highest value of each trailing value that the file can carry: the counters
// go as low as one digit after a minus sign allows.
struct Value_range {
    int lowest;
    int highest;
};

static const Value_range trailing_ranges[] = {{1, 2}, {-9, 8}, {-9, 8}, {0, 8},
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

// Room for the game's text with the longest int, "-2147483648", in every place.
enum { GAME_TEXT_SIZE = 71 * 12 };

// The board row by row, each code and each trailing value as decimal text ("%d"), a line feed
// after each row and nothing after the last value. Returns the length.
static size_t write_game(char* text)
{
    size_t length = 0;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            length += sprintf(text + length, "%d", field[x][y]);
        text[length++] = '\n';
    }
    for (int i = 0; i < 7; i++)
        length += sprintf(text + length, "%d", *trailing_values[i]);
    return length;
}

// The directory part of a path, without its last slash: "." for a bare name, "/" at the root.
static char* directory_of(const char* path)
{
    const char* slash = strrchr(path, '/');
    if (!slash)
        return joined(".", "");
    char* directory = joined(path, "");
    if (directory)
        directory[slash == path ? 1 : slash - path] = '\0';
    return directory;
}

// What a symbolic link holds, as a new string; NULL when it cannot be read.
static char* link_text(const char* path, size_t size)
{
    for (size = size < 64 ? 64 : size + 1;; size *= 2) {
        char* text = static_cast<char*>(malloc(size));
        if (!text)
            return NULL;
        ssize_t length = readlink(path, text, size);
        if (length >= 0 && size_t(length) < size) {
            text[length] = '\0';
            return text;
        }
        free(text);
        if (length < 0)
            return NULL;
    }
}

// The file that path leads to once every symbolic link on the way is followed, as a new string:
// a save replaces that file, so a link stays a link. A link that leads nowhere names a file to
// create, if its directory exists. NULL for a link that cannot be read or a loop of links.
static char* final_target(const char* path)
{
    char* name = joined(path, "");
    for (int links = 0; name; links++) {
        struct stat status;
        if (lstat(name, &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        char* text = links < 40 ? link_text(name, status.st_size) : NULL;
        char* next = NULL;
        if (text && text[0] != '/') {
            // A relative link is read from the directory the link stands in.
            char* directory = directory_of(name);
            char* prefix = directory ? joined(directory, "/") : NULL;
            next = prefix ? joined(prefix, text) : NULL;
            free(prefix);
            free(directory);
            free(text);
        } else {
            next = text;
        }
        free(name);
        name = next;
    }
    return NULL;
}

// Writes all of the bytes, as often as write takes only part of them.
static int write_all(int file, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = write(file, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 0;
        bytes += written;
        length -= written;
    }
    return 1;
}

// mkstemp makes a file that only its owner may read: the save gets what any new file gets.
static mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Replaces the plain file at target (or creates it) with the text. The text goes to a new file
// beside it under a name that no file, link or other save has, and replaces the target only once
// it is on disk; the directory is synced so that the rename outlasts a power cut. On failure the
// target is as it was, unless only that last sync failed, and the new file is gone.
static int replace_file(const char* target, const char* text, size_t length)
{
    struct stat status;
    if (lstat(target, &status) == 0 ? !S_ISREG(status.st_mode) : errno != ENOENT)
        return 0;
    char* directory_path = directory_of(target);
    char* temporary = directory_path ? joined(directory_path, "/korvan.sav.XXXXXX") : NULL;
    int directory = directory_path ? open(directory_path, O_RDONLY) : -1;
    int file = temporary && directory >= 0 ? mkstemp(temporary) : -1;
    int replaced = file >= 0 && fchmod(file, new_file_mode()) == 0 &&
                   write_all(file, text, length) && fsync(file) == 0;
    if (file >= 0 && close(file) != 0)
        replaced = 0;
    if (replaced && rename(temporary, target) != 0)
        replaced = 0;
    if (file >= 0 && !replaced)
        unlink(temporary);
    // A file system that cannot sync a directory (EINVAL) keeps it as well as it can.
    if (replaced && fsync(directory) != 0 && errno != EINVAL)
        replaced = 0;
    if (directory >= 0)
        close(directory);
    free(temporary);
    free(directory_path);
    return replaced;
}

int save()
{
    char text[GAME_TEXT_SIZE];
    size_t length = write_game(text);
    // Save writes only what load takes back: a value the file cannot carry fails the save.
    int board[9][9];
    int values[7];
    int saved = 0;
    if (save_path && parse_game(text, text + length, board, values)) {
        char* target = final_target(save_path);
        saved = target && replace_file(target, text, length);
        free(target);
    }
    if (!saved) {
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}

// Reads until the buffer is full or the file ends; -1 on a read error.
static ssize_t read_all(int file, char* bytes, size_t size)
{
    size_t length = 0;
    while (length < size) {
        ssize_t got = read(file, bytes + length, size - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        length += got;
    }
    return length;
}

int load()
{
    char text[128];
    ssize_t length = -1;
    // Only a plain file is read: a FIFO or device in its place is opened without waiting and
    // refused.
    int file = save_path ? open(save_path, O_RDONLY | O_NONBLOCK) : -1;
    struct stat status;
    if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode))
        length = read_all(file, text, sizeof text);
    if (file >= 0)
        close(file);
    // A file that fills the buffer is longer than any game save writes.
    if (length < 0 || size_t(length) == sizeof text || !load_game(text, length)) {
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}
