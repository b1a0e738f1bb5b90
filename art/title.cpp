// title.cpp: the title picture with the controls, and the loading picture with its gauge.
#include "art.h"

#include <algorithm>
#include <cmath>

// A row of the four kinds of unit.
static void piece_row(cairo_t* cr, double cx, double cy, double r)
{
    double step = r * 2.7;
    piece(cr, cx - 1.5 * step, cy, r, white_side, false);
    piece(cr, cx - 0.5 * step, cy, r, white_side, true);
    piece(cr, cx + 0.5 * step, cy, r, black_side, true);
    piece(cr, cx + 1.5 * step, cy, r, black_side, false);
}

// The controls on a panel, keys in gold on the left, what they do on the right; returns the
// panel's bottom.
static double legend(cairo_t* cr, const Layout& L, double top)
{
    // The controls, then the desktop's mouse.
    const int lines = CONTROL_COUNT + 1;
    double s = L.s;
    Font keys = font(int(std::lround(9 * s)));
    int line_h = int(std::lround(11.5 * s));
    double bottom = top + lines * line_h + 10 * s;
    panel(cr, L, 40 * s, top, L.screen_width - 40 * s, bottom);
    int split = L.screen_width / 2 + int(4 * s);
    for (int i = 0; i < lines; i++) {
        int y = int(top + 5 * s) + i * line_h;
        bool mouse = i == CONTROL_COUNT;
        std::string pressed = mouse ? "Mouse" : keys_of(controls[i]);
        const char* action = mouse ? "click or drag a unit" : controls[i].action;
        text(cr, keys, pressed.c_str(), split - int(6 * s) - text_width(keys, pressed.c_str()), y,
             gold_light);
        text(cr, keys, action, split + int(6 * s), y, cream);
    }
    return bottom;
}

static cairo_surface_t* title_screen(const Layout& L)
{
    double s = L.s;
    int cx = L.screen_width / 2;
    cairo_surface_t* picture = backdrop(L, 0.95);
    cairo_t* cr = cairo_create(picture);
    Font big = font(int(34 * s), true);
    title(cr, big, "Korvan", cx, int(4 * s));
    Font sub = font(int(std::lround(10 * s)));
    int y = int(4 * s) + text_height(big) - int(4 * s);
    text_centred(cr, sub, "Draughts against the computer or a friend", cx, y, cream);
    piece_row(cr, cx, y + text_height(sub) + 20 * s, 11 * s);

    double bottom = legend(cr, L, 104 * s);
    // Take-back and hint are a computer game's own.
    Font note = font(int(std::lround(8 * s)));
    text_centred(cr, note, "Take back and hint: against the computer", cx, int(bottom + 2 * s),
                 cream);
    Font press = font(int(std::lround(11 * s)), true);
    const Control& menu = controls[CONTROL_START];
    std::string start = desktop_keys
                            ? std::string("Press ") + menu.key + " or click (" + menu.button + ")"
                            : std::string("Press ") + menu.button + " (" + menu.key + " or a click)";
    text_centred(cr, press, start.c_str(), cx, int(bottom + 2 * s + text_height(note) + 5 * s),
                 gold_light, rgb(0, 0, 0, 0.8));
    cairo_destroy(cr);
    return picture;
}

// A sunken trough with a gold rim exactly around the loading bar's area, and faint ticks, one
// per row of the board, so that it reads as a gauge.
static void gauge(cairo_t* cr, const Layout& L)
{
    double s = L.s, rim = 3 * s;
    int bar_w = loading_bar_steps * L.loading_w; // the bar at its fullest
    double x0 = L.loading_x, y0 = L.loading_y, x1 = x0 + bar_w, y1 = y0 + L.loading_h;
    soft_round_box(cr, x0 - rim + s, y0 - rim + 2 * s, x1 + rim + s, y1 + rim + 2 * s, 2 * s,
                   2 * s, rgb(0, 0, 0, 0.6));
    round_box(cr, x0 - rim, y0 - rim, x1 + rim, y1 + rim, 2 * s);
    set_vertical(cr, y0 - rim, y1 + rim, gold_light, gold_dark);
    fill_outlined(cr, ink, std::max(1.0, 0.5 * s));
    cairo_rectangle(cr, x0, y0, bar_w, L.loading_h);
    set_vertical(cr, y0, y1, rgb(8, 14, 8), rgb(24, 34, 24));
    cairo_fill(cr);
    for (int i = 1; i < 8; i++)
        cairo_rectangle(cr, x0 + bar_w * i / 8.0 - 0.5, y0 + 2 * s, 1, L.loading_h - 4 * s);
    set_colour(cr, rgb(255, 255, 255, 0.08));
    cairo_fill(cr);
}

static cairo_surface_t* loading(const Layout& L)
{
    double s = L.s;
    int cx = L.screen_width / 2;
    cairo_surface_t* picture = backdrop(L, 0.9);
    cairo_t* cr = cairo_create(picture);
    Font big = font(int(28 * s), true);
    title(cr, big, "Korvan", cx, int(12 * s));
    Font f = font(int(std::lround(13 * s)), true);
    int words_y = int(L.loading_y - 8 * s - text_height(f));
    text_centred(cr, f, "Loading...", cx, words_y, cream, rgb(0, 0, 0, 0.8));
    // The four kinds of unit, midway between the name and the words.
    piece_row(cr, cx, (12 * s + text_height(big) + words_y) / 2, 13 * s);
    gauge(cr, L);
    cairo_destroy(cr);
    return picture;
}

const std::vector<Picture> title_pictures = {
    {"title.png", title_screen},
    {"loading.png", loading},
};
