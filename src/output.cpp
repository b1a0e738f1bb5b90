// output.cpp: the view: every picture the player sees, drawn from the files of the picture
// directory, what the game in play reports played back, and what lies under a point.
#include "output.h"

#include <cstdio>
#include <cstring>

#include "crisp.h"
#include "game.h"
#include "layout.h"
#include "marks.h"
#include "picture.h"
#include "platform.h"
#include "record.h"
#include "sound.h"
#include "game_in_play.h"
#include "window.h"

// The browser's SDL_ttf has only the text calls, which take UTF-8 all the same.
#if KORVAN_WEB
#define TTF_RenderUTF8_Blended TTF_RenderText_Blended
#define TTF_RenderUTF8_Shaded TTF_RenderText_Shaded
#endif

char status_line[128];

void forget_status_line()
{
    status_line[0] = '\0';
    game_state[0] = '\0';
}

// The part of the screen drawn on since the last flip: all that the flip has to show.
static SDL_Rect changed;

static void note_change(SDL_Surface* target, int x, int y, int w, int h)
{
    if (!screen || target != screen)
        return;
    int x1 = x + w, y1 = y + h;
    if (changed.w > 0 && changed.h > 0) {
        if (x > changed.x)
            x = changed.x;
        if (y > changed.y)
            y = changed.y;
        if (x1 < changed.x + changed.w)
            x1 = changed.x + changed.w;
        if (y1 < changed.y + changed.h)
            y1 = changed.y + changed.h;
    }
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x1 > screen->w)
        x1 = screen->w;
    if (y1 > screen->h)
        y1 = screen->h;
    if (x1 <= x || y1 <= y)
        return;
    SDL_Rect grown = {Sint16(x), Sint16(y), Uint16(x1 - x), Uint16(y1 - y)};
    changed = grown;
}

int blit(SDL_Surface* picture, SDL_Surface* target, int x, int y)
{
    // The size, which SDL itself ignores here, for the browser's SDL: without it a blit under a
    // clip rectangle draws nothing.
    SDL_Rect position = {Sint16(x), Sint16(y), 0, 0};
    if (picture) {
        position.w = Uint16(picture->w);
        position.h = Uint16(picture->h);
        note_change(target, x, y, picture->w, picture->h);
    }
    int result = SDL_BlitSurface(picture, NULL, target, &position);
    crisp_blit(picture, NULL, target, x, y);
    return result;
}

void draw_picture(const char* name, SDL_Surface* target, int x, int y)
{
    SDL_Surface* picture = load_picture(name);
    blit(picture, target, x, y);
    SDL_FreeSurface(picture);
}

static int presentation_held;

void hold_presentation(int on)
{
    presentation_held = on;
}

void flip()
{
    if (presentation_held)
        return;
    if (screen)
        present_picture(&changed);
    SDL_Rect nothing = {0, 0, 0, 0};
    changed = nothing;
}

static int on_board(int x, int y)
{
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

// A turned board shows square (x, y) where (9 - x, 9 - y) stands unturned: half round, so that
// each square keeps its colour.
static int seen_column(int x)
{
    return board_turned ? 9 - x : x;
}

static int square_x(int x)
{
    return field_start_x + place_size * (seen_column(x) - 1);
}

static int square_y(int y)
{
    return field_start_y + place_size * (seen_column(y) - 1);
}

void square_place(int x, int y, int* px, int* py)
{
    *px = square_x(x);
    *py = square_y(y);
}

// The entry of the menu's rows at the pixel, counted from 1; 0 for none. Each row reaches half
// the closest two rows' distance up and down from its middle line.
static int entry_at(const Menu_rows* rows, int px, int py)
{
    if (rows->count < 2 || px < rows->left || px >= rows->right)
        return 0;
    int closest = rows->middle[1] - rows->middle[0];
    for (int i = 2; i < rows->count; i++)
        if (rows->middle[i] - rows->middle[i - 1] < closest)
            closest = rows->middle[i] - rows->middle[i - 1];
    int reach = (closest + 1) / 2;
    for (int i = 0; i < rows->count; i++)
        if (py >= rows->middle[i] - reach && py < rows->middle[i] + reach)
            return i + 1;
    return 0;
}

// In a computer game, the place of the button beside the board at the pixel; -1 for none.
static int button_at(int px, int py)
{
    if (computer_level == 0 || py < button_y || py >= button_y + button_h)
        return -1;
    for (int place = 0; place < 3; place++)
        if (px >= button_left(place) && px < button_left(place) + button_w)
            return place;
    return -1;
}

Under_point what_is_under(int px, int py, const Menu_rows* rows)
{
    Under_point under;
    under.kind = UNDER_NOTHING;
    under.x = under.y = 0;
    under.place = 0;
    if (rows) {
        under.place = entry_at(rows, px, py);
        if (under.place)
            under.kind = UNDER_ENTRY;
        return under;
    }
    under.place = button_at(px, py);
    if (under.place >= 0) {
        under.kind = UNDER_BUTTON;
        return under;
    }
    under.place = 0;
    int across = px - field_start_x, down = py - field_start_y;
    if (across < 0 || down < 0)
        return under;
    under.x = seen_column(across / place_size + 1);
    under.y = seen_column(down / place_size + 1);
    if (on_board(under.x, under.y))
        under.kind = UNDER_SQUARE;
    else
        under.x = under.y = 0;
    return under;
}

// The picture of a square: its colour, and on a black square the unit on it. A code that no
// unit has, which only a damaged save could bring, shows as an empty square.
static const char* square_picture(int x, int y, int code)
{
    static const char* const unit_pictures[] = {"black.png", "unit_1.png", "unit_2.png",
                                                "unit_3.png", "unit_4.png"};
    if (!is_black(x, y))
        return "white.png";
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

// The loading bar filled to its length in steps, grown from from_steps: the part it had is
// already that colour, so only the new part counts as changed, and a scaled window shows no
// more than that part again.
static void draw_loading_bar(Uint32 colour, int from_steps, int steps)
{
    if (!screen)
        return;
    SDL_Rect bar = {Sint16(loading_x), Sint16(loading_y), Uint16(steps * loading_w),
                    Uint16(loading_h)};
    SDL_FillRect(screen, &bar, colour);
    SDL_Color rgb = {0, 0, 0, 0};
    SDL_GetRGB(colour, screen->format, &rgb.r, &rgb.g, &rgb.b);
    crisp_fill(screen, &bar, rgb);
    note_change(screen, loading_x + from_steps * loading_w, loading_y,
                (steps - from_steps) * loading_w, loading_h);
}

// A computer game's state, as the panel beside the board says it: whose move, the level, the
// units each side has left; one text, its lines apart by line feeds. Empty outside a computer
// game.
static void game_state_text(char* text, int size)
{
    text[0] = '\0';
    if (computer_level == 0)
        return;
    int white_units = 0, black_units = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            white_units += field[x][y] == WHITE_MAN || field[x][y] == WHITE_KING;
            black_units += field[x][y] == BLACK_MAN || field[x][y] == BLACK_KING;
        }
    char level[16];
    if (mode == 2)
        snprintf(level, sizeof level, "Two players");
    else
        snprintf(level, sizeof level, "Level %d", computer_level);
    const char* whose = mode == 2 ? (player == 1 ? "White to move" : "Black to move")
                                  : (player == players_side() ? "Your move" : "Computer thinking");
    snprintf(text, size, "%s\n%s\nWhite: %d\nBlack: %d", whose, level, white_units, black_units);
}

char game_state[64];

// The board's background again on the screen where the banner stands.
static void restore_banner_area()
{
    if (!screen)
        return;
    SDL_Surface* picture = load_picture("background.png");
    SDL_Rect area = {Sint16(banner_x), Sint16(banner_y), Uint16(banner_w), Uint16(banner_h)};
    SDL_Rect position = area;
    note_change(screen, area.x, area.y, area.w, area.h);
    SDL_BlitSurface(picture, &area, screen, &position);
    crisp_blit(picture, &area, screen, area.x, area.y);
    SDL_FreeSurface(picture);
}

// Draws the panel with the text into the target, where the banner stands; the target shows the
// board's background there.
static void draw_game_state(SDL_Surface* target, const char* text)
{
    if (!target)
        return;
    draw_picture("game_panel.png", target, banner_x, banner_y);
    snprintf(game_state, sizeof game_state, "%s", text);
    if (!panel_font)
        return;
    // Four lines, centred on the panel and kept inside it; the first, whose move it is, in gold.
    SDL_Rect area = {Sint16(banner_x), Sint16(banner_y), Uint16(banner_w), Uint16(banner_h)};
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    SDL_SetClipRect(target, &area);
    int line_height = TTF_FontLineSkip(panel_font);
    int y = banner_y + (banner_h - 4 * line_height) / 2;
    SDL_Color gold = {255, 222, 120, 0};
    SDL_Color cream = {246, 236, 212, 0};
    char lines[64];
    snprintf(lines, sizeof lines, "%s", text);
    int number = 0;
    for (char* line = strtok(lines, "\n"); line; line = strtok(NULL, "\n"), number++) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(panel_font, line, number ? cream : gold);
        crisp_text_rendered(rendered, 1, line, number ? cream : gold, NULL);
        if (rendered)
            blit(rendered, target, banner_x + (banner_w - rendered->w) / 2 - 1,
                 y + number * line_height);
        SDL_FreeSurface(rendered);
    }
    SDL_SetClipRect(target, &clip);
}

// The window's title names the computer game's level, and its result once it has ended.
static void name_window()
{
    static char named[64];
    char title[64] = "Korvan";
    if (computer_level > 0 && mode == 2)
        snprintf(title, sizeof title, "Korvan (two players)");
    else if (computer_level > 0)
        snprintf(title, sizeof title, "Korvan (level %d)", computer_level);
    if (computer_level > 0 && winner)
        snprintf(title + strlen(title), sizeof title - strlen(title), ": %s wins!",
                 winner == 1 ? "White" : "Black");
    if (strcmp(title, named) == 0)
        return;
    snprintf(named, sizeof named, "%s", title);
    SDL_WM_SetCaption(title, "Korvan");
}

// ---- The list of moves -----------------------------------------------------------------------

char move_list_shown[1024];
// Where the list beside the board was last drawn: its first line shown, how many, their height
// and the top of the first.
static int list_first, list_lines, list_skip, list_top;
// The record's changes when the list was last drawn; -1 to draw it at the next chance.
static int list_drawn_at = -1;
// The record's changes when M asked for the key to the controls; -1 while the list stands. The
// next move, step or take-back brings the list back, as the player then looks at the moves.
static int keys_asked_at = -1;

// The list beside the board: a desktop computer game in the large layout, once it has a move or
// a result. Before that the key to the controls stands there, and while M asks for it.
static int list_beside_board()
{
    return desktop_build && computer_level > 0 && screen_width >= 800 &&
           (game_record.count > 0 || game_record.result != RESULT_NONE) &&
           keys_asked_at != record_changes;
}

void show_keys_or_list()
{
    keys_asked_at = keys_asked_at == record_changes ? -1 : record_changes;
    list_drawn_at = -1;
    show_move_list();
}

// Draws the list into the target's area (x, y, w, h): a dark green panel with a gold edge, as the
// game's panel is, "Moves" in gold, then as many of the list's last lines as fit, the turn of the
// last move the board shows in gold too: the newest, but while the player steps back.
static void draw_move_list(SDL_Surface* target, int x, int y, int w, int h)
{
    move_list_shown[0] = '\0';
    if (!target)
        return;
    SDL_Rect edge = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_Rect inside = {Sint16(x + 2), Sint16(y + 2), Uint16(w - 4), Uint16(h - 4)};
    SDL_FillRect(target, &edge, SDL_MapRGB(target->format, 200, 160, 70));
    SDL_FillRect(target, &inside, SDL_MapRGB(target->format, 24, 56, 40));
    note_change(target, x, y, w, h);
    if (!panel_font)
        return;
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    SDL_SetClipRect(target, &inside);
    SDL_Color gold = {255, 222, 120, 0};
    SDL_Color cream = {246, 236, 212, 0};
    int skip = TTF_FontLineSkip(panel_font);
    int margin = skip / 2;
    SDL_Surface* title = TTF_RenderUTF8_Blended(panel_font, "Moves", gold);
    if (title)
        blit(title, target, x + margin, y + margin / 2);
    SDL_FreeSurface(title);
    int lines = record_list_lines(&game_record);
    int room = (h - margin - skip - margin / 2) / skip;
    // Where the room is short, the newest lines stay and the oldest go.
    int first = lines > room ? lines - room : 0;
    // Stepped back beyond the room, the lines scroll to keep the move shown in sight.
    int shown_line = record_shown > 0 ? record_line_of(&game_record, record_shown - 1) : 0;
    if (shown_line < first)
        first = shown_line;
    list_first = first;
    list_lines = lines - first < room ? lines - first : room;
    list_skip = skip;
    list_top = y + margin / 2 + skip;
    size_t shown = 0;
    for (int line = first; line < lines && line < first + room; line++) {
        char text[RECORD_LIST_LINE_SIZE];
        record_list_line(&game_record, line, text);
        // The turn of the last move the board shows: the newest, but while stepping back.
        int newest = record_shown > 0 && line == record_line_of(&game_record, record_shown - 1);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(panel_font, text, newest ? gold : cream);
        if (rendered)
            blit(rendered, target, x + margin, y + margin / 2 + skip * (1 + line - first));
        SDL_FreeSurface(rendered);
        shown += snprintf(move_list_shown + shown, sizeof move_list_shown - shown, "%s\n", text);
        if (shown >= sizeof move_list_shown)
            shown = sizeof move_list_shown - 1;
    }
    SDL_SetClipRect(target, &clip);
}

int move_list_line_at(int px, int py)
{
    if (!move_list_shown[0] || !list_beside_board() || px < list_x || px >= list_x + list_w ||
        py < list_top || list_skip <= 0)
        return -1;
    int line = (py - list_top) / list_skip;
    return line < list_lines ? list_first + line : -1;
}

// The list beside the board into the target, when it stands there.
static void compose_move_list(SDL_Surface* target)
{
    list_drawn_at = record_changes;
    move_list_shown[0] = '\0';
    list_lines = 0;
    if (list_beside_board())
        draw_move_list(target, list_x, list_y, list_w, list_h);
}

void show_move_list()
{
    if (list_drawn_at == record_changes || !screen)
        return;
    int was_shown = move_list_shown[0] != '\0';
    if (!list_beside_board() && was_shown) {
        // A new game: the key to the controls comes back where the list stood.
        SDL_Surface* picture = load_picture("background.png");
        SDL_Rect area = {Sint16(list_x), Sint16(list_y), Uint16(list_w), Uint16(list_h)};
        SDL_Rect position = area;
        note_change(screen, area.x, area.y, area.w, area.h);
        SDL_BlitSurface(picture, &area, screen, &position);
        SDL_FreeSurface(picture);
    }
    compose_move_list(screen);
    if (was_shown || move_list_shown[0])
        flip();
}

void show_move_list_screen()
{
    if (!screen)
        return;
    SDL_Rect whole = {0, 0, Uint16(screen->w), Uint16(screen->h)};
    SDL_FillRect(screen, &whole, SDL_MapRGB(screen->format, 0, 0, 0));
    note_change(screen, 0, 0, screen->w, screen->h);
    draw_move_list(screen, list_x, list_y, list_w, list_h);
    // How back to the board, under the list.
    SDL_Color cream = {246, 236, 212, 0};
    SDL_Surface* back = panel_font ? TTF_RenderUTF8_Blended(panel_font, "M or a click: back to "
                                                                        "the board", cream)
                                   : NULL;
    if (back)
        blit(back, screen, list_x + list_w - back->w - 6, list_y + list_h + 4);
    SDL_FreeSurface(back);
    flip();
}

void show_game_state()
{
    name_window();
    show_move_list();
    char text[64];
    game_state_text(text, sizeof text);
    if (!text[0] || winner || strcmp(text, game_state) == 0)
        return;
    restore_banner_area();
    draw_game_state(screen, text);
    flip();
}

// A desktop computer game's buttons for the mouse: take-back, hint and the menu.
static void draw_mouse_buttons(SDL_Surface* target)
{
    if (!desktop_build || computer_level == 0)
        return;
    static const char* const names[3] = {"button_take_back.png", "button_hint.png",
                                         "button_menu.png"};
    for (int i = 0; i < 3; i++)
        draw_picture(names[i], target, button_left(i), button_y);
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
            draw_picture(square_picture(x, y, field[x][y]), board, square_x(x), square_y(y));
            if (mark_picture(x, y))
                draw_picture(mark_picture(x, y), board, square_x(x), square_y(y));
            draw_loading_bar(bar_colour, square, square + 1);
            square++;
            flip();
        }
    }
    draw_picture("cursor.png", board, square_x(cursor_x), square_y(cursor_y));
    char state[64];
    game_state_text(state, sizeof state);
    if (winner)
        draw_picture(banner_picture(), board, banner_x, banner_y);
    else if (state[0])
        draw_game_state(board, state);
    draw_mouse_buttons(board);
    compose_move_list(board);
    draw_loading_bar(bar_colour, square, loading_bar_steps);
    flip();
    if (blit(board, screen, 0, 0) < 0)
        printf("Error: Couldn't load output: %s\n", SDL_GetError());
    flip();
    SDL_FreeSurface(board);
}

// Square (x, y) showing the unit code, with the mark over it.
static void draw_square(int x, int y, int code, int mark)
{
    if (!on_board(x, y))
        return;
    draw_picture(square_picture(x, y, code), screen, square_x(x), square_y(y));
    // A mark goes over the square's picture in the same presentation.
    if (picture_of_mark(mark))
        draw_picture(picture_of_mark(mark), screen, square_x(x), square_y(y));
    flip();
}

void draw_place(int x, int y)
{
    draw_square(x, y, on_board(x, y) ? field[x][y] : EMPTY, mark_on(x, y));
}

// The mark laid over what square (x, y) shows.
static void lay_mark(int x, int y, int mark)
{
    if (!on_board(x, y) || !picture_of_mark(mark))
        return;
    draw_picture(picture_of_mark(mark), screen, square_x(x), square_y(y));
    flip();
}

void draw_mark(int x, int y)
{
    lay_mark(x, y, mark_on(x, y));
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
    name_window();
    if (winner) {
        draw_picture(banner_picture(), screen, banner_x, banner_y);
    } else {
        // The board's background comes back where the banner stood, and in a computer game that
        // goes on, its state.
        restore_banner_area();
        char state[64];
        game_state_text(state, sizeof state);
        if (state[0])
            draw_game_state(screen, state);
    }
    flip();
}

void output(const char* text)
{
    snprintf(status_line, sizeof status_line, "%s", text);
    SDL_Color white = {255, 255, 255, 0};
    SDL_Color black = {0, 0, 0, 0};
    SDL_Surface* rendered = font ? TTF_RenderUTF8_Shaded(font, text, white, black) : NULL;
    crisp_text_rendered(rendered, 0, text, white, &black);
    draw_picture("delete_text.png", screen, info_text_x, info_text_y);
    flip();
    blit(rendered, screen, info_text_x, info_text_y);
    flip();
    SDL_FreeSurface(rendered);
}

void show_turn_report_silently(const Turn_report* report)
{
    for (int i = 0; i < report->count; i++) {
        const Turn_step& step = report->steps[i];
        switch (step.kind) {
        case STEP_MESSAGE: output(step.message); break;
        case STEP_SQUARE: draw_square(step.x, step.y, step.code, step.mark); break;
        case STEP_MARK: lay_mark(step.x, step.y, step.mark); break;
        case STEP_CURSOR: draw_cursor(step.x, step.y, 1); break;
        case STEP_CHOSEN: draw_cursor(step.x, step.y, 2); break;
        case STEP_LOG: fputs(step.line, stdout); break;
        case STEP_PANEL: show_game_state(); break;
        case STEP_BANNER: draw_banner(); break;
        }
    }
}

void show_turn_report(const Turn_report* report)
{
    show_turn_report_silently(report);
    // The sound, as the moved unit lands: once the board shows the move, so that opening the
    // audio device never holds the picture back.
    play_sound(sound_of_report(report));
}
