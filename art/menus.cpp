// menus.cpp: the main menu, the configuration menu with its labels and values, the arrow that
// points at their rows, and the question before a changed computer game is left.
#include "art.h"

#include <algorithm>
#include <cmath>

// Where the arrow's point sits inside arrow.png. The picture is taller than the arrow because
// the configuration rows put their label a little below the arrow's position: the arrow is
// drawn where it points at the middle of the label, and the main menu places its entries to
// match.
struct Arrow {
    int w, h;   // picture size
    int x0, x1; // the arrow's left and right end
    int middle; // the arrow's middle line
    int half;   // half its height
};

static Arrow arrow_of(const Layout& L)
{
    Arrow a;
    a.middle = L.label_y(0) - L.config_arrow_y_mode + cap_middle(font(L.row_size));
    a.half = int(std::lround(6 * std::sqrt(L.s) * 1.3));
    int gap = int(std::lround(8 * std::sqrt(L.s)));
    a.x1 = L.config_text_mode_x - L.config_arrow_x_mode - gap;
    a.x0 = std::max(1, a.x1 - int(std::lround(a.half * 2.3)));
    a.w = a.x1 + 2;
    a.h = a.middle + a.half + 3;
    return a;
}

static void arrow_shape(cairo_t* cr, const Arrow& a)
{
    double m = a.middle, h = a.half, head = a.x1 - (a.x1 - a.x0) * 0.55, shaft = h * 0.42;
    polygon(cr, {{a.x0, m - shaft}, {head, m - shaft}, {head, m - h}, {double(a.x1), m},
                 {head, m + h}, {head, m + shaft}, {a.x0, m + shaft}});
}

static cairo_surface_t* arrow(const Layout& L)
{
    Arrow a = arrow_of(L);
    double line = std::max(1.0, 0.6 * std::sqrt(L.s));
    cairo_surface_t* picture = new_overlay(a.w, a.h);
    cairo_t* cr = cairo_create(picture);
    // Its shadow, then the arrow in gold.
    cairo_save(cr);
    cairo_translate(cr, line, line);
    arrow_shape(cr, a);
    cairo_restore(cr);
    set_colour(cr, rgb(0, 0, 0, 0.5));
    cairo_fill(cr);
    arrow_shape(cr, a);
    set_vertical(cr, a.middle - a.half, a.middle + a.half, gold_light, gold_dark);
    fill_outlined(cr, ink, line);
    cairo_destroy(cr);
    return picture;
}

// A thin gold rule across from x0 to x1 at y.
static void rule(cairo_t* cr, const Layout& L, double x0, double x1, double y, double opacity)
{
    cairo_rectangle(cr, x0, y, x1 - x0, std::max(1.0, 0.5 * L.s));
    set_colour(cr, fade(gold, opacity));
    cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------
// The main menu: the name above a panel with the six entries beside the arrow's positions.

static cairo_surface_t* menu(const Layout& L)
{
    static const char* const entries[6] = {"Return to Game", "New Game", "Save Game",
                                           "Load Game",      "Config",   "Exit Game"};
    double s = L.s;
    Arrow a = arrow_of(L);
    Font f = font(L.row_size);
    int label_x = L.menu_arrow_1_x + a.x1 + int(8 * std::sqrt(s));
    int widest = 0;
    for (const char* e : entries)
        widest = std::max(widest, text_width(f, e));
    double top = L.menu_arrow_y(0) + a.middle - cap_middle(f) - 8 * s;
    double bottom = L.menu_arrow_y(5) + a.middle - cap_middle(f) + text_height(f) + 6 * s;
    double px0 = L.menu_arrow_1_x + a.x0 - 10 * s, px1 = L.screen_width - px0;

    cairo_surface_t* picture = backdrop(L, 0.85);
    cairo_t* cr = cairo_create(picture);
    panel(cr, L, px0, top, px1, bottom);

    Font big = font(int(30 * s), true);
    int title_y = int((top - text_height(big)) / 2);
    title(cr, big, "Korvan", L.screen_width / 2, title_y);
    Font sub = font(int(std::lround(10 * s)));
    text_centred(cr, sub, "Menu", L.screen_width / 2, title_y + text_height(big) - int(3 * s),
                 cream);

    for (int i = 0; i < 6; i++)
        text(cr, f, entries[i], label_x, L.menu_arrow_y(i) + a.middle - cap_middle(f), cream);
    // Where one gap is much wider than the rest (the way out), a gold rule fills it.
    int least = 1 << 20;
    for (int i = 1; i < 6; i++)
        least = std::min(least, L.menu_arrow_y(i) - L.menu_arrow_y(i - 1));
    for (int i = 1; i < 6; i++)
        if (L.menu_arrow_y(i) - L.menu_arrow_y(i - 1) > least * 3 / 2)
            rule(cr, L, L.menu_arrow_1_x + a.x0, label_x + widest,
                 (L.menu_arrow_y(i) + L.menu_arrow_y(i - 1)) / 2.0 + a.middle, 0.6);
    // Two kings fill the panel's empty right side.
    double r = std::min(14 * s, (bottom - top) * 0.18);
    double kx = (label_x + widest + px1) / 2, ky = (top + bottom) / 2;
    piece(cr, kx, ky - r * 1.25, r, white_side, true);
    piece(cr, kx, ky + r * 1.25, r, black_side, true);
    cairo_destroy(cr);
    return picture;
}

// ---------------------------------------------------------------------------------------------
// The configuration menu, drawn without its labels: the game lays the label pictures onto it.
// A desktop computer game's has two rows more, sound and slides (rows 4 and 5, shown between
// full-screen and the way back); the console's and a desktop game's without the computer keep the
// four rows.

static const char* const config_labels[6] = {"Mode", "Screen", "Fullscreen", "Back",
                                             "Sound", "Slides"};
static const char* const config_values[6][2] = {{"Singleplayer", "Multiplayer"},
                                                {"320x240", "800x600"},
                                                {"On", "Off"},
                                                {"", ""},
                                                {"On", "Off"},
                                                {"On", "Off"}};
// In a computer game the mode row shows the computer's level in place of "Singleplayer".
static const char* const level_values[5] = {"Level 1", "Level 2", "Level 3", "Level 4",
                                           "Level 5"};

// The rows with values, top to bottom, and the last of them.
static std::vector<int> value_rows(bool more)
{
    return more ? std::vector<int>{0, 1, 2, 4, 5} : std::vector<int>{0, 1, 2};
}

// What the rows mean, centred between the last row and the way back: as many lines as there is
// room for.
static void config_notes(cairo_t* cr, const Layout& L, double y0, double y1)
{
    const char* notes[3] = {"Singleplayer: you against the computer",
                            "Multiplayer: two players, one console",
                            "Screen switches between the two sizes"};
    Font note = font(int(std::lround(9 * L.s)));
    int line_h = text_height(note) + int(2 * L.s);
    int lines = std::max(0, std::min(3, int((y1 - y0) / line_h)));
    int y = int(y0 + (y1 - y0 - lines * line_h) / 2);
    for (int i = 0; i < lines; i++)
        text_centred(cr, note, notes[i], L.screen_width / 2, y + i * line_h, rgb(200, 210, 190));
}

// Dotted leaders from each label towards its value.
static void leaders(cairo_t* cr, const Layout& L, bool more)
{
    Font f = font(L.row_size);
    set_colour(cr, fade(gold, 0.55));
    for (int i : value_rows(more)) {
        double y = L.label_y(i) + ascent(f) - 0.5 * L.s;
        double x0 = L.label_x(i) + text_width(f, config_labels[i]) + 6 * L.s;
        for (double x = x0; x <= L.value_x(i) - 6 * L.s; x += 4 * L.s)
            circle(cr, x, y, std::max(0.7, 0.6 * L.s));
    }
    cairo_fill(cr);
}

static cairo_surface_t* config_of(const Layout& L, bool more)
{
    double s = L.s;
    Arrow a = arrow_of(L);
    Font f = font(L.row_size);
    double px0 = L.config_arrow_x_mode + a.x0 - 10 * s, px1 = L.screen_width - px0;
    double top = L.config_arrow_y_mode + a.middle - a.half - 8 * s;
    double bottom = L.label_y(3) + text_height(f) + 8 * s;

    cairo_surface_t* picture = backdrop(L, 0.85);
    cairo_t* cr = cairo_create(picture);
    panel(cr, L, px0, top, px1, bottom);
    Font big = font(int(std::lround(22 * s)), true);
    title(cr, big, "Options", L.screen_width / 2, int((top - text_height(big)) / 2));

    // A gold rule above the way back, and what the rows mean above it.
    double rule_y = L.label_y(3) - 10 * s;
    rule(cr, L, px0 + 10 * s, px1 - 10 * s, rule_y, 0.7);
    config_notes(cr, L, L.label_y(value_rows(more).back()) + text_height(f) + 10 * s, rule_y);
    leaders(cr, L, more);

    // Only a desktop shows the menu with the two rows more: it names the desktop's key first in
    // either build's drawing.
    Font hint = font(int(std::lround(9 * s)));
    const Control& change = controls[CONTROL_B];
    std::string keys = std::string("Up/Down: choose a row   ") +
                       (more ? change.key : first_name(change)) + "/" +
                       (more ? change.button : second_name(change)) + ": change it";
    text_centred(cr, hint, keys.c_str(), L.screen_width / 2,
                 int((bottom + L.screen_height - text_height(hint)) / 2 + 2 * s), cream,
                 rgb(0, 0, 0, 0.8));
    cairo_destroy(cr);
    return picture;
}

static cairo_surface_t* config(const Layout& L)
{
    return config_of(L, false);
}

// A piece of the configuration picture with a word on it, so that it sits there seamlessly.
// The word stands drop pixels below the piece's top. The rows of both pictures stand alike; the
// two rows more are cut from the picture that has them.
static cairo_surface_t* lettered(const Layout& L, int row, int x, int y, int w, int h,
                                 const char* word, int drop)
{
    cairo_surface_t* screen = config_of(L, row >= 4);
    cairo_surface_t* picture = new_piece(x, y, w, h);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, screen, 0, 0);
    cairo_paint(cr);
    text(cr, font(L.row_size), word, x + 1, y + drop, cream);
    cairo_destroy(cr);
    cairo_surface_destroy(screen);
    return picture;
}

static cairo_surface_t* label(const Layout& L, int row)
{
    Font f = font(L.row_size);
    return lettered(L, row, L.label_x(row), L.label_y(row),
                    text_width(f, config_labels[row]) + 4, text_height(f), config_labels[row], 0);
}

// All values of a row share one size, so any covers another; the word stands on the label's
// line even where the value's position is a little higher.
static cairo_surface_t* value_word(const Layout& L, int row, const char* word)
{
    Font f = font(L.row_size);
    int drop = std::max(0, L.label_y(row) - L.value_y(row));
    int w = std::max(text_width(f, config_values[row][0]), text_width(f, config_values[row][1]));
    if (row == 0)
        for (const char* level : level_values)
            w = std::max(w, text_width(f, level));
    return lettered(L, row, L.value_x(row), L.value_y(row), w + 4, text_height(f) + drop, word,
                    drop);
}

static cairo_surface_t* value(const Layout& L, int row, int which)
{
    return value_word(L, row, config_values[row][which]);
}

// ---------------------------------------------------------------------------------------------
// The question before a changed computer game is left, laid over the main menu: the menu dimmed,
// and a panel that says which button leaves.

static cairo_surface_t* exit_question(const Layout& L)
{
    double s = L.s;
    cairo_surface_t* picture = new_overlay(L.screen_width, L.screen_height);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_paint(cr);
    Font head = font(int(std::lround(16 * s)), true), body = font(int(std::lround(10 * s)));
    Font keys = font(int(std::lround(11 * s)), true);
    int gap = int(4 * s);
    double h = text_height(head) + text_height(body) + 2 * text_height(keys) + 5 * gap + 16 * s;
    double w = std::min(L.screen_width - 20 * s, 220 * s);
    double x0 = (L.screen_width - w) / 2, y0 = (L.screen_height - h) / 2;
    panel(cr, L, x0, y0, x0 + w, y0 + h);
    int y = int(y0 + 8 * s);
    title(cr, head, "Leave the game?", L.screen_width / 2, y);
    y += text_height(head) + gap;
    text_centred(cr, body, "The game is not saved.", L.screen_width / 2, y, cream);
    y += text_height(body) + 2 * gap;
    text_centred(cr, keys, (keys_of(controls[CONTROL_B]) + ": leave").c_str(), L.screen_width / 2,
                 y, gold_light);
    y += text_height(keys) + gap;
    text_centred(cr, keys, "Any other button: stay", L.screen_width / 2, y, cream);
    cairo_destroy(cr);
    return picture;
}

const std::vector<Picture> menu_pictures = {
    {"menu.png", menu},
    {"arrow.png", arrow},
    {"config.png", config},
    {"mode.png", [](const Layout& L) { return label(L, 0); }},
    {"resolution.png", [](const Layout& L) { return label(L, 1); }},
    {"fullscreen.png", [](const Layout& L) { return label(L, 2); }},
    {"exit.png", [](const Layout& L) { return label(L, 3); }},
    {"singleplayer.png", [](const Layout& L) { return value(L, 0, 0); }},
    {"multiplayer.png", [](const Layout& L) { return value(L, 0, 1); }},
    {"320x240.png", [](const Layout& L) { return value(L, 1, 0); }},
    {"800x600.png", [](const Layout& L) { return value(L, 1, 1); }},
    {"on.png", [](const Layout& L) { return value(L, 2, 0); }},
    {"off.png", [](const Layout& L) { return value(L, 2, 1); }},
    {"level_1.png", [](const Layout& L) { return value_word(L, 0, level_values[0]); }},
    {"level_2.png", [](const Layout& L) { return value_word(L, 0, level_values[1]); }},
    {"level_3.png", [](const Layout& L) { return value_word(L, 0, level_values[2]); }},
    {"level_4.png", [](const Layout& L) { return value_word(L, 0, level_values[3]); }},
    {"level_5.png", [](const Layout& L) { return value_word(L, 0, level_values[4]); }},
    {"exit_confirm.png", exit_question},
};

// A desktop computer game's configuration menu with its rows of sound and slides.
const std::vector<Picture> preference_pictures = {
    {"config_preferences.png", [](const Layout& L) { return config_of(L, true); }},
    {"sound.png", [](const Layout& L) { return label(L, 4); }},
    {"slides.png", [](const Layout& L) { return label(L, 5); }},
    {"sound_on.png", [](const Layout& L) { return value(L, 4, 0); }},
    {"sound_off.png", [](const Layout& L) { return value(L, 4, 1); }},
    {"slides_on.png", [](const Layout& L) { return value(L, 5, 0); }},
    {"slides_off.png", [](const Layout& L) { return value(L, 5, 1); }},
};
