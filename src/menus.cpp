// menus.cpp: the main menu and the configuration menu, drawn by the view from their pictures.
#include "menus.h"

#include <cstdio>

#include "game.h"
#include "game_in_play.h"
#include "history.h"
#include "input.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "preferences.h"
#include "save.h"
#include "window.h"

int menu_position;

int keeps_games()
{
    return (KORVAN_DESKTOP || KORVAN_WEB) && desktop_build && computer_level > 0;
}

void forget_menus()
{
    menu_position = 0;
}

void select_first_entry()
{
    menu_position = 1;
}

void first_menu()
{
    select_first_entry();
    menu();
}

void menu_from_game()
{
    if (take_new_game_offer())
        menu_position = 2;
    menu();
}

// Where the main menu's arrow points at each entry.
static int* const menu_arrows[6][2] = {
    {&menu_arrow_1_x, &menu_arrow_1_y}, {&menu_arrow_2_x, &menu_arrow_2_y},
    {&menu_arrow_3_x, &menu_arrow_3_y}, {&menu_arrow_4_x, &menu_arrow_4_y},
    {&menu_arrow_5_x, &menu_arrow_5_y}, {&menu_arrow_6_x, &menu_arrow_6_y},
};

// Where the menu's entries stand, from the arrow's place at each: its middle line beside the
// entry's words, the band from the arrow to as far right of the words; a right click steps back
// out by the entry back, and Ctrl+N picks the entry new_game (0: none).
static Menu_rows rows_of(int count, int back, int new_game, int* const (*arrows)[2],
                         const SDL_Surface* arrow)
{
    Menu_rows rows;
    int half = arrow ? arrow->h / 2 : 0;
    rows.count = count;
    rows.back = back;
    rows.new_game = new_game;
    rows.left = *arrows[0][0];
    rows.right = screen_width - rows.left;
    for (int i = 0; i < count; i++)
        rows.middle[i] = *arrows[i][1] + half;
    return rows;
}

// Brings a menu selection that was moved past either end round to the other end.
static void wrap_menu_position(int entries)
{
    if (menu_position <= 0)
        menu_position = entries;
    else if (menu_position > entries)
        menu_position = 1;
}

// On the console, a computer game changed since it was last started, saved or loaded asks
// before it is left: B leaves, any other button stays. The desktop keeps the game instead.
static int leave_confirmed()
{
    draw_picture("exit_confirm.png", screen, 0, 0);
    flip();
    return input_button() == GP2X_BUTTON_B;
}

void new_game_entry()
{
    printf("Menu: New Game\n");
    start_new_game();
}

void menu()
{
    menu_opens();
    SDL_Surface* menu_picture = load_picture("menu.png");
    SDL_Surface* arrow = load_picture("arrow.png");
    // Start-up puts the selection on entry 1; a selection never set must not point off the menu.
    wrap_menu_position(6);
    for (;;) {
        int* const* place = menu_arrows[menu_position - 1];
        blit(menu_picture, screen, 0, 0);
        blit(arrow, screen, *place[0], *place[1]);
        flip();
        Menu_rows rows = rows_of(6, 1, 2, menu_arrows, arrow);
        int confirmed = input_menu(&menu_position, &rows);
        wrap_menu_position(6);
        if (!confirmed)
            continue;

        const char* failure = NULL;
        switch (menu_position) {
        case 1:
            printf("Menu: Return to Game\n");
            break;
        case 2:
            new_game_entry();
            break;
        case 3:
            printf("Menu: Save Game: ");
            if (save())
                game_saved();
            else
                failure = "Could not save the game!";
            break;
        case 4:
            printf("Menu: Load Game: ");
            if (load())
                game_started();
            else
                failure = "Could not load the game!";
            break;
        case 5:
            printf("Menu: Config\n");
            config();
            // The layout and its picture directory may have changed.
            SDL_FreeSurface(menu_picture);
            SDL_FreeSurface(arrow);
            menu_picture = load_picture("menu.png");
            arrow = load_picture("arrow.png");
            continue;
        case 6:
            printf("Menu: Exit Game\n");
            if (computer_level > 0 && !keeps_games() && game_changed() && !leave_confirmed()) {
                printf("Menu: Stay in Game\n");
                continue;
            }
            SDL_FreeSurface(menu_picture);
            SDL_FreeSurface(arrow);
            go_out();
        }
        draw_field();
        if (failure)
            output(failure);
        SDL_FreeSurface(menu_picture);
        SDL_FreeSurface(arrow);
        return;
    }
}

// The configuration menu's rows: where each label picture stands, and the arrow beside it. A
// desktop computer game's menu has the rows of sound and slides too, between full-screen and
// the way back; everywhere else the menu keeps its four rows.
struct Config_row {
    const char* label;
    int* label_x;
    int* label_y;
};

static const Config_row config_rows[6] = {
    {"mode.png", &config_text_mode_x, &config_text_mode_y},
    {"resolution.png", &config_text_resolution_x, &config_text_resolution_y},
    {"fullscreen.png", &config_text_fullscreen_x, &config_text_fullscreen_y},
    {"exit.png", &config_text_exit_x, &config_text_exit_y},
    {"sound.png", &config_text_sound_x, &config_text_sound_y},
    {"slides.png", &config_text_slides_x, &config_text_slides_y},
};

static int* const config_arrows[6][2] = {
    {&config_arrow_x_mode, &config_arrow_y_mode},
    {&config_arrow_x_resolution, &config_arrow_y_resolution},
    {&config_arrow_x_fullscreen, &config_arrow_y_fullscreen},
    {&config_arrow_x_exit, &config_arrow_y_exit},
    {&config_arrow_x_sound, &config_arrow_y_sound},
    {&config_arrow_x_slides, &config_arrow_y_slides},
};

// The rows of the menu in force, top to bottom, by their places in the tables above, and the
// arrow's places in that order.
static const int four_rows[4] = {0, 1, 2, 3};
static const int six_rows[6] = {0, 1, 2, 4, 5, 3};
enum { ROW_MODE = 0, ROW_RESOLUTION, ROW_FULLSCREEN, ROW_EXIT, ROW_SOUND, ROW_SLIDES };
static int* const six_arrows[6][2] = {
    {&config_arrow_x_mode, &config_arrow_y_mode},
    {&config_arrow_x_resolution, &config_arrow_y_resolution},
    {&config_arrow_x_fullscreen, &config_arrow_y_fullscreen},
    {&config_arrow_x_sound, &config_arrow_y_sound},
    {&config_arrow_x_slides, &config_arrow_y_slides},
    {&config_arrow_x_exit, &config_arrow_y_exit},
};

static const char* resolution_picture()
{
    if (screen_width == 800)
        return "800x600.png";
    return screen_width == 320 ? "320x240.png" : NULL;
}

// In a computer game the mode goes round the levels offered and two players; otherwise between
// one and two players.
static const char* mode_picture()
{
    static const char* const level_pictures[] = {"level_1.png", "level_2.png", "level_3.png",
                                                 "level_4.png", "level_5.png"};
    if (mode != 1)
        return "multiplayer.png";
    if (computer_level >= 1 && computer_level <= 5)
        return level_pictures[computer_level - 1];
    return "singleplayer.png";
}

static void switch_mode()
{
    next_mode();
    if (mode == 2)
        printf("Conf: Switch Mode to Multiplayer\n");
    else if (computer_level == 0)
        printf("Conf: Switch Mode to Singleplayer\n");
    else
        printf("Conf: Switch Mode to Singleplayer %d\n", computer_level);
}

static const char* fullscreen_picture()
{
    return is_fullscreen() ? "on.png" : "off.png";
}

static void switch_sound()
{
    set_sound_on(!sound_on());
    printf("Conf: Switch Sound %s\n", sound_on() ? "On" : "Off");
    keep_preferences();
}

static void switch_slides()
{
    set_slides_on(!slides_on());
    printf("Conf: Switch Slides %s\n", slides_on() ? "On" : "Off");
    keep_preferences();
}

// Draws one value picture and presents the screen.
static void draw_value(const char* name, int x, int y)
{
    if (name)
        draw_picture(name, screen, x, y);
    flip();
}

void config()
{
    menu_opens();
    int saved_position = menu_position;
    int more = preferences_offered();
    const int* rows_shown = more ? six_rows : four_rows;
    int count = more ? 6 : 4;
    int* const(*arrows)[2] = more ? six_arrows : config_arrows;
    SDL_Surface* arrow = NULL;
    SDL_Surface* config_picture = NULL;
    int open = 1;
    while (open) {
        // (Re)opening, also after a switch of the resolution: the labels are composed once.
        menu_position = 1;
        SDL_FreeSurface(arrow);
        SDL_FreeSurface(config_picture);
        arrow = load_picture("arrow.png");
        config_picture = load_picture(more ? "config_preferences.png" : "config.png");
        for (int i = 0; i < count; i++) {
            const Config_row& row = config_rows[rows_shown[i]];
            draw_picture(row.label, config_picture, *row.label_x, *row.label_y);
        }

        for (;;) {
            int row = rows_shown[menu_position - 1];
            blit(config_picture, screen, 0, 0);
            blit(arrow, screen, *config_arrows[row][0], *config_arrows[row][1]);
            draw_value(mode_picture(), config_text_player_x, config_text_player_y);
            draw_value(resolution_picture(), config_text_resolution_info_x,
                       config_text_resolution_info_y);
            draw_value(fullscreen_picture(), config_text_fullscreen_info_x,
                       config_text_fullscreen_info_y);
            if (more) {
                draw_value(sound_on() ? "sound_on.png" : "sound_off.png",
                           config_text_sound_info_x, config_text_sound_info_y);
                draw_value(slides_on() ? "slides_on.png" : "slides_off.png",
                           config_text_slides_info_x, config_text_slides_info_y);
            }
            Menu_rows rows = rows_of(count, count, 0, arrows, arrow);
            int confirmed = input_menu(&menu_position, &rows);
            wrap_menu_position(count);
            if (!confirmed)
                continue;

            row = rows_shown[menu_position - 1];
            if (row == ROW_MODE) {
                switch_mode();
            } else if (row == ROW_RESOLUTION) {
                printf("Conf: Switch Resolution to %s\n",
                       screen_width == 320 ? "800 * 600" : "320 * 240");
                int was_fullscreen = is_fullscreen();
                return_to_start_directory();
                switch_resolution();
                // The display must stay as the menu shows it: a mode that opened in a window goes
                // full-screen again, or the menu shows it windowed.
                if (was_fullscreen)
                    set_fullscreen(1);
                break;
            } else if (row == ROW_FULLSCREEN) {
                switch_fullscreen();
            } else if (row == ROW_SOUND) {
                switch_sound();
            } else if (row == ROW_SLIDES) {
                switch_slides();
            } else {
                printf("Conf: Exit\n");
                menu_position = saved_position;
                draw_picture("menu.png", screen, 0, 0);
                flip();
                open = 0;
                break;
            }
        }
    }
    SDL_FreeSurface(config_picture);
    SDL_FreeSurface(arrow);
}
