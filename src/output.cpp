// output.cpp: every picture the player sees, drawn from the files of the picture directory.
#include "output.h"

#include <cstdio>
#include <cstring>

#include "computer.h"
#include "game.h"
#include "history.h"
#include "input.h"
#include "korvan.h"
#include "layout.h"
#include "marks.h"
#include "picture.h"
#include "platform.h"
#include "save.h"

char status_line[128];
int menu_position;
int fullscreen;

static int blit(SDL_Surface* picture, SDL_Surface* target, int x, int y)
{
    SDL_Rect position = {Sint16(x), Sint16(y), 0, 0};
    return SDL_BlitSurface(picture, NULL, target, &position);
}

static void draw_picture(const char* name, SDL_Surface* target, int x, int y)
{
    SDL_Surface* picture = load_picture(name);
    blit(picture, target, x, y);
    SDL_FreeSurface(picture);
}

static void flip()
{
    if (screen)
        SDL_Flip(screen);
}

static int on_board(int x, int y)
{
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

static int square_x(int x)
{
    return field_start_x + place_size * (x - 1);
}

static int square_y(int y)
{
    return field_start_y + place_size * (y - 1);
}

// The picture of a square: its colour, and on a black square the unit on it. A code that no
// unit has, which only a damaged save could bring, shows as an empty square.
static const char* square_picture(int x, int y)
{
    static const char* const unit_pictures[] = {"black.png", "unit_1.png", "unit_2.png",
                                                "unit_3.png", "unit_4.png"};
    if (!is_black(x, y))
        return "white.png";
    int code = field[x][y];
    return code >= EMPTY && code <= BLACK_KING ? unit_pictures[code] : "black.png";
}

static const char* banner_picture()
{
    return winner == 1 ? "white_wins.png" : "black_wins.png";
}

void background(int kind)
{
    switch (kind) {
    case 1: draw_picture("title.png", screen, 0, 0); break;
    case 2: draw_picture("background.png", screen, 0, 0); break;
    case 3: draw_picture("loading.png", screen, 0, 0); break;
    }
}

static void draw_loading_bar(Uint32 colour, int steps)
{
    if (!screen)
        return;
    SDL_Rect bar = {Sint16(loading_x), Sint16(loading_y), Uint16(steps * loading_w),
                    Uint16(loading_h)};
    SDL_FillRect(screen, &bar, colour);
}

void draw_field()
{
    background(3);
    flip();
    // The board is composed off screen while the loading bar grows.
    SDL_Surface* board = load_picture("background.png");
    Uint32 bar_colour = screen ? SDL_MapRGB(screen->format, 0, 255, 0) : 0;
    int square = 0;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++) {
            draw_picture(square_picture(x, y), board, square_x(x), square_y(y));
            if (mark_picture(x, y))
                draw_picture(mark_picture(x, y), board, square_x(x), square_y(y));
            draw_loading_bar(bar_colour, ++square);
            flip();
        }
    }
    draw_picture("cursor.png", board, square_x(cursor_x), square_y(cursor_y));
    if (winner)
        draw_picture(banner_picture(), board, banner_x, banner_y);
    draw_loading_bar(bar_colour, 66);
    flip();
    if (blit(board, screen, 0, 0) < 0)
        printf("Error: Couldn't load output: %s\n", SDL_GetError());
    flip();
    SDL_FreeSurface(board);
}

void draw_place(int x, int y)
{
    if (!on_board(x, y))
        return;
    draw_picture(square_picture(x, y), screen, square_x(x), square_y(y));
    // A mark goes over the square's picture in the same presentation.
    if (mark_picture(x, y))
        draw_picture(mark_picture(x, y), screen, square_x(x), square_y(y));
    flip();
}

void draw_mark(int x, int y)
{
    if (!on_board(x, y) || !mark_picture(x, y))
        return;
    draw_picture(mark_picture(x, y), screen, square_x(x), square_y(y));
    flip();
}

void draw_cursor(int x, int y, int kind)
{
    if (!on_board(x, y))
        return;
    draw_picture(kind == 1 ? "cursor.png" : "unit.png", screen, square_x(x), square_y(y));
    flip();
}

void draw_banner()
{
    if (winner) {
        draw_picture(banner_picture(), screen, banner_x, banner_y);
    } else if (screen) {
        // The board's background comes back where the banner stood.
        SDL_Surface* picture = load_picture("background.png");
        SDL_Rect area = {Sint16(banner_x), Sint16(banner_y), Uint16(banner_w), Uint16(banner_h)};
        SDL_Rect position = area;
        SDL_BlitSurface(picture, &area, screen, &position);
        SDL_FreeSurface(picture);
    }
    flip();
}

void output(const char* text)
{
    snprintf(status_line, sizeof status_line, "%s", text);
    SDL_Color white = {255, 255, 255, 0};
    SDL_Color black = {0, 0, 0, 0};
    SDL_Surface* rendered = font ? TTF_RenderUTF8_Shaded(font, text, white, black) : NULL;
    draw_picture("delete_text.png", screen, info_text_x, info_text_y);
    flip();
    blit(rendered, screen, info_text_x, info_text_y);
    flip();
    SDL_FreeSurface(rendered);
}

// Where the main menu's arrow points at each entry.
static void menu_arrow(int entry, int* x, int* y)
{
    int* const arrows[6][2] = {
        {&menu_arrow_1_x, &menu_arrow_1_y}, {&menu_arrow_2_x, &menu_arrow_2_y},
        {&menu_arrow_3_x, &menu_arrow_3_y}, {&menu_arrow_4_x, &menu_arrow_4_y},
        {&menu_arrow_5_x, &menu_arrow_5_y}, {&menu_arrow_6_x, &menu_arrow_6_y},
    };
    *x = *arrows[entry - 1][0];
    *y = *arrows[entry - 1][1];
}

// Brings a menu selection that was moved past either end round to the other end.
static void wrap_menu_position(int entries)
{
    if (menu_position <= 0)
        menu_position = entries;
    else if (menu_position > entries)
        menu_position = 1;
}

// A computer game changed since it was last started, saved or loaded asks before it is left:
// B leaves, any other button stays.
static int leave_confirmed()
{
    draw_picture("exit_confirm.png", screen, 0, 0);
    flip();
    return input_button() == GP2X_BUTTON_B;
}

void menu()
{
    SDL_Surface* menu_picture = load_picture("menu.png");
    SDL_Surface* arrow = load_picture("arrow.png");
    // Start-up puts the selection on entry 1; a selection never set must not point off the menu.
    wrap_menu_position(6);
    for (;;) {
        int arrow_x, arrow_y;
        menu_arrow(menu_position, &arrow_x, &arrow_y);
        blit(menu_picture, screen, 0, 0);
        blit(arrow, screen, arrow_x, arrow_y);
        flip();
        int confirmed = input_menu();
        wrap_menu_position(6);
        if (!confirmed)
            continue;

        const char* failure = NULL;
        switch (menu_position) {
        case 1:
            printf("Menu: Return to Game\n");
            break;
        case 2:
            printf("Menu: New Game\n");
            new_game();
            start_history();
            break;
        case 3:
            printf("Menu: Save Game: ");
            if (save())
                keep_game();
            else
                failure = "Could not save the game!";
            break;
        case 4:
            printf("Menu: Load Game: ");
            if (load())
                start_history();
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
            if (computer_level > 0 && game_changed() && !leave_confirmed()) {
                printf("Menu: Stay in Game\n");
                continue;
            }
            SDL_FreeSurface(menu_picture);
            SDL_FreeSurface(arrow);
            nexit();
        }
        draw_field();
        if (failure)
            output(failure);
        SDL_FreeSurface(menu_picture);
        SDL_FreeSurface(arrow);
        return;
    }
}

// The configuration menu's rows: where each label, arrow and value picture stands.
struct Config_row {
    const char* label;
    int* label_x;
    int* label_y;
    int* arrow_x;
    int* arrow_y;
};

static const Config_row config_rows[4] = {
    {"mode.png", &config_text_mode_x, &config_text_mode_y, &config_arrow_x_mode,
     &config_arrow_y_mode},
    {"resolution.png", &config_text_resolution_x, &config_text_resolution_y,
     &config_arrow_x_resolution, &config_arrow_y_resolution},
    {"fullscreen.png", &config_text_fullscreen_x, &config_text_fullscreen_y,
     &config_arrow_x_fullscreen, &config_arrow_y_fullscreen},
    {"exit.png", &config_text_exit_x, &config_text_exit_y, &config_arrow_x_exit,
     &config_arrow_y_exit},
};

static const char* resolution_picture()
{
    if (screen_width == 800)
        return "800x600.png";
    return screen_width == 320 ? "320x240.png" : NULL;
}

// In a computer game the mode goes round the three levels and two players; otherwise between
// one and two players.
static const char* mode_picture()
{
    static const char* const level_pictures[] = {"level_1.png", "level_2.png", "level_3.png"};
    if (mode != 1)
        return "multiplayer.png";
    if (computer_level >= 1 && computer_level <= 3)
        return level_pictures[computer_level - 1];
    return "singleplayer.png";
}

static void switch_mode()
{
    printf("Conf: Switch Mode to ");
    if (computer_level == 0) {
        mode = mode == 1 ? 2 : 1;
        printf(mode == 2 ? "Multiplayer\n" : "Singleplayer\n");
        return;
    }
    // A new level counts from the computer's next turn: it reads the level then.
    if (mode != 1) {
        mode = 1;
        computer_level = 1;
    } else if (computer_level < 3) {
        computer_level++;
    } else {
        mode = 2;
    }
    if (mode == 2)
        printf("Multiplayer\n");
    else
        printf("Singleplayer %d\n", computer_level);
}

static const char* fullscreen_picture()
{
    if (fullscreen == 1)
        return "on.png";
    return fullscreen == 0 ? "off.png" : NULL;
}

// Draws one value picture and presents the screen.
static void draw_value(const char* name, int x, int y)
{
    if (name)
        draw_picture(name, screen, x, y);
    flip();
}

// Asks the display to change between window and full-screen; 1 when it did.
static int toggle_fullscreen()
{
    int toggled = screen && SDL_WM_ToggleFullScreen(screen) == 1;
    forget_held_keys();
    return toggled;
}

void config()
{
    int saved_position = menu_position;
    SDL_Surface* arrow = NULL;
    SDL_Surface* config_picture = NULL;
    int open = 1;
    while (open) {
        // (Re)opening, also after a switch of the resolution: the labels are composed once.
        menu_position = 1;
        SDL_FreeSurface(arrow);
        SDL_FreeSurface(config_picture);
        arrow = load_picture("arrow.png");
        config_picture = load_picture("config.png");
        for (int i = 0; i < 4; i++)
            draw_picture(config_rows[i].label, config_picture, *config_rows[i].label_x,
                         *config_rows[i].label_y);

        for (;;) {
            const Config_row& row = config_rows[menu_position - 1];
            blit(config_picture, screen, 0, 0);
            blit(arrow, screen, *row.arrow_x, *row.arrow_y);
            draw_value(mode_picture(), config_text_player_x, config_text_player_y);
            draw_value(resolution_picture(), config_text_resolution_info_x,
                       config_text_resolution_info_y);
            draw_value(fullscreen_picture(), config_text_fullscreen_info_x,
                       config_text_fullscreen_info_y);
            int confirmed = input_menu();
            wrap_menu_position(4);
            if (!confirmed)
                continue;

            if (menu_position == 1) {
                switch_mode();
            } else if (menu_position == 2) {
                printf("Conf: Switch Resolution to %s\n",
                       screen_width == 320 ? "800 * 600" : "320 * 240");
                return_to_start_directory();
                switch_resolution();
                // The new mode opens in a window; the display must stay as the menu shows it.
                if (fullscreen == 1 && !toggle_fullscreen())
                    fullscreen = 0;
                break;
            } else if (menu_position == 3) {
                printf("Conf: Switch Fullscreen ");
                int asked = fullscreen == 0 ? 1 : 0;
                if (toggle_fullscreen())
                    fullscreen = asked;
                printf(asked ? "On\n" : "Off\n");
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
