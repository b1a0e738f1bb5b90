// board.cpp: the board and its units: the pieces, the squares with and without a unit, the
// cursor and the chosen-unit mark, the background with the board's frame, and a computer game's
// marks and the banner that names its winner.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Pieces

// A gold crown standing on the middle of a piece's top face.
static void crown(cairo_t* cr, double cx, double cy, double piece_r)
{
    double r = piece_r * 0.9;
    auto at = [=](double x, double y) { return std::make_pair(cx + x * r, cy + y * r); };
    polygon(cr, {at(-0.50, 0.36), at(-0.58, -0.26), at(-0.27, 0.02), at(0, -0.42),
                 at(0.27, 0.02), at(0.58, -0.26), at(0.50, 0.36)});
    // A ball on each point.
    double ball = std::max(0.9, 0.1 * r);
    circle(cr, cx - 0.58 * r, cy - 0.29 * r, ball);
    circle(cr, cx, cy - 0.46 * r, ball);
    circle(cr, cx + 0.58 * r, cy - 0.29 * r, ball);
    // Light at the top, darkening down the band.
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, cy - 0.5 * r, 0, cy + 0.36 * r);
    cairo_pattern_add_color_stop_rgb(metal, 0, gold_light.r, gold_light.g, gold_light.b);
    cairo_pattern_add_color_stop_rgb(metal, 0.75, gold.r, gold.g, gold.b);
    cairo_pattern_add_color_stop_rgb(metal, 1, gold_dark.r, gold_dark.g, gold_dark.b);
    cairo_set_source(cr, metal);
    cairo_pattern_destroy(metal);
    fill_outlined(cr, rgb(60, 30, 6), std::max(0.8, 0.07 * r));
    // Jewels on the band, where they are big enough to see.
    if (r < 12)
        return;
    double jewel = std::max(0.8, 0.07 * r);
    for (int i = -1; i <= 1; i++) {
        circle(cr, cx + i * 0.24 * r, cy + 0.25 * r, jewel);
        set_colour(cr, i == 0 ? rgb(190, 30, 40) : rgb(40, 110, 200));
        cairo_fill(cr);
    }
}

// The piece's side seen from slightly above: its top face's upper half, the sides down to the
// bottom face, and that face's lower half.
static void body(cairo_t* cr, double cx, double top, double bottom, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, top, r, M_PI, 2 * M_PI);
    cairo_arc(cr, cx, bottom, r, 0, M_PI);
    cairo_close_path(cr);
}

// Lit from the upper left: bright there, the face's own colour, dark at the far edge.
static void set_face_light(cairo_t* cr, double cx, double top, double r, const Side& side)
{
    double lx = cx - 0.4 * r, ly = top - 0.45 * r;
    cairo_pattern_t* light = cairo_pattern_create_radial(lx, ly, 0, lx, ly, 1.7 * r);
    cairo_pattern_add_color_stop_rgb(light, 0, side.light.r, side.light.g, side.light.b);
    cairo_pattern_add_color_stop_rgb(light, 0.45, side.face.r, side.face.g, side.face.b);
    cairo_pattern_add_color_stop_rgb(light, 1, side.dark.r, side.dark.g, side.dark.b);
    cairo_set_source(cr, light);
    cairo_pattern_destroy(light);
}

// Grooves on the top face: a dark ring with a light lip and a faint inner ring, or a gold ring
// on a king.
static void grooves(cairo_t* cr, double cx, double top, double r, const Side& side, bool king)
{
    double groove = 0.72 * r, width = std::max(1.0, 0.09 * r);
    if (king) {
        circle(cr, cx, top, groove);
        stroke(cr, mix(gold, gold_dark, 0.3), width * 1.4);
        return;
    }
    circle(cr, cx, top, groove);
    stroke(cr, fade(shade(side.dark, 0.7), 0.75), width);
    circle(cr, cx + 0.4 * width, top + 0.6 * width, groove);
    stroke(cr, fade(side.light, 0.35), width * 0.7);
    circle(cr, cx, top, 0.42 * r);
    stroke(cr, fade(shade(side.dark, 0.8), 0.45), width * 0.8);
}

void piece(cairo_t* cr, double cx, double cy, double r, const Side& side, bool king)
{
    double thick = std::max(1.5, 0.2 * r);
    double top = cy - thick / 2, bottom = cy + thick / 2;
    double line = std::max(1.0, 0.08 * r);

    // A soft shadow on the square.
    soft_ellipse(cr, cx + 0.1 * r, bottom + 0.12 * r, r * 0.98, r * 0.9, std::max(1.5, 0.25 * r),
                 rgb(0, 0, 0, 0.45));

    // The body, lit from the left, in its dark line.
    body(cr, cx, top, bottom, r);
    set_horizontal(cr, cx - r, cx + r, shade(side.body, 1.15), shade(side.body, 0.8));
    fill_outlined(cr, side.line, line);

    circle(cr, cx, top, r);
    set_face_light(cr, cx, top, r, side);
    cairo_fill(cr);
    // The face's rim.
    circle(cr, cx, top, r - line * 0.6);
    stroke(cr, fade(side.line, king ? 0.6 : 0.45), line * 0.9);

    grooves(cr, cx, top, r, side, king);

    // A soft highlight on the upper left.
    soft_ellipse(cr, cx - 0.38 * r, top - 0.45 * r, 0.32 * r, 0.18 * r, std::max(1.2, 0.15 * r),
                 rgb(255, 255, 255, 0.45));

    if (king)
        crown(cr, cx, top + 0.04 * r, r);
}

// ---------------------------------------------------------------------------------------------
// Squares and the marks laid over them

// A faint grain, so the squares look like inlaid wood, not flat paint.
static cairo_surface_t* square(const Layout& L, Colour base, int seed)
{
    cairo_surface_t* picture = new_picture(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    set_texture(cr, 0, 0, L.place_size, L.place_size, [&L, base, seed](double x, double y) {
        return shade(base, 0.92 + 0.16 * fbm(x / (9 * L.s), y / (1.4 * L.s), seed, 3));
    });
    cairo_paint(cr);
    cairo_destroy(cr);
    return picture;
}

static cairo_surface_t* light(const Layout& L)
{
    return square(L, light_square, 1);
}

static cairo_surface_t* dark(const Layout& L)
{
    return square(L, dark_square, 2);
}

// A unit stands on a dark square: the only ones in play.
static cairo_surface_t* unit(const Layout& L, const Side& side, bool king)
{
    cairo_surface_t* picture = dark(L);
    cairo_t* cr = cairo_create(picture);
    double n = L.place_size;
    piece(cr, n / 2, n / 2, n * 0.4, side, king);
    cairo_destroy(cr);
    return picture;
}

// The board cursor: a bright yellow frame with dark lines on both sides, so it reads on light
// and dark squares alike.
static cairo_surface_t* cursor(const Layout& L)
{
    double n = L.place_size;
    double band = std::max(2.0, 0.08 * n), line = std::max(1.0, 0.03 * n);
    cairo_surface_t* picture = new_overlay(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    round_box(cr, 0, 0, n, n, 0.16 * n);
    round_box(cr, 2 * line + band, 2 * line + band, n - 2 * line - band, n - 2 * line - band,
              0.08 * n);
    set_colour(cr, rgb(0, 0, 0, 0.75));
    cairo_fill(cr);
    round_box(cr, line, line, n - line, n - line, 0.14 * n);
    round_box(cr, line + band, line + band, n - line - band, n - line - band, 0.1 * n);
    set_vertical(cr, 0, n, rgb(255, 248, 130), rgb(255, 200, 0));
    cairo_fill(cr);
    cairo_destroy(cr);
    return picture;
}

// The chosen unit: cyan corner brackets, clearly unlike the full yellow frame of the cursor.
static cairo_surface_t* chosen(const Layout& L)
{
    double n = L.place_size;
    double arm = 0.3 * n, thick = std::max(2.0, 0.09 * n), line = std::max(1.0, 0.03 * n);
    cairo_surface_t* picture = new_overlay(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    for (int corner = 0; corner < 4; corner++) {
        // Mirrored into each corner: the bracket's two arms, along the top and down the side.
        cairo_save(cr);
        cairo_translate(cr, corner % 2 ? n : 0, corner / 2 ? n : 0);
        cairo_scale(cr, corner % 2 ? -1 : 1, corner / 2 ? -1 : 1);
        cairo_rectangle(cr, line, line, arm, thick);
        cairo_rectangle(cr, line, line, thick, arm);
        cairo_restore(cr);
    }
    set_vertical(cr, 0, n, rgb(150, 255, 255), rgb(0, 200, 240));
    fill_outlined(cr, rgb(0, 30, 50, 0.85), line);
    cairo_destroy(cr);
    return picture;
}

// What the game lays over the status line to clear it.
static cairo_surface_t* status_blank(const Layout& L)
{
    return new_picture(L.info_text_w, L.info_text_h);
}

// ---------------------------------------------------------------------------------------------
// The background: the board's frame, the game's name and a key to the two sides; the game lays
// the squares into the frame.

static void board_frame(cairo_t* cr, const Layout& L)
{
    double s = L.s;
    double x0 = L.field_start_x, y0 = L.field_start_y;
    double x1 = x0 + 8 * L.place_size, y1 = y0 + 8 * L.place_size;
    double m = L.place_size * 0.3; // frame width

    soft_round_box(cr, x0 - m + 2 * s, y0 - m + 3 * s, x1 + m + 2 * s, y1 + m + 3 * s, 3 * s,
                   3 * s, rgb(0, 0, 0, 0.6));
    // Wood whose grain runs round the board.
    int tx = int(std::floor(x0 - m)), ty = int(std::floor(y0 - m));
    set_texture(cr, tx, ty, int(std::ceil(x1 + m)) - tx, int(std::ceil(y1 + m)) - ty,
                [s](double x, double y) {
                    return wood(y * 1.7, x * 0.6, s * 0.5, rgb(108, 58, 30), rgb(54, 26, 12));
                });
    round_box(cr, x0 - m, y0 - m, x1 + m, y1 + m, 3 * s);
    fill_outlined(cr, ink, std::max(1.0, 0.5 * s));
    // Bevel: light on the outer edge, a gold fillet next to the squares.
    round_box(cr, x0 - m + s, y0 - m + s, x1 + m - s, y1 + m - s, 2 * s);
    stroke(cr, rgb(255, 220, 170, 0.35), std::max(1.0, 0.6 * s));
    cairo_rectangle(cr, x0 - 1.2 * s, y0 - 1.2 * s, x1 - x0 + 2.4 * s, y1 - y0 + 2.4 * s);
    stroke(cr, gold, 1.4 * s);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    set_colour(cr, rgb(20, 40, 26));
    cairo_fill(cr);
}

// Left of the board: the name, and which pieces belong to whom.
static void key_to_sides(cairo_t* cr, const Layout& L)
{
    double s = L.s;
    int cx = int((L.field_start_x - L.place_size * 0.3) / 2);
    Font name =
        fitted(int(20 * s), true, "Korvan", int(L.field_start_x - L.place_size * 0.3 - 14 * s));
    title(cr, name, "Korvan", cx, int(14 * s));
    Font small = font(int(std::lround(9 * s)));
    text_centred(cr, small, "Draughts", cx, int(14 * s + text_height(name)), cream);
    double line_y = 14 * s + text_height(name) + text_height(small) + 4 * s;
    cairo_rectangle(cr, cx - 30 * s, line_y, 60 * s, std::max(1.0, 0.6 * s));
    set_colour(cr, fade(gold, 0.8));
    cairo_fill(cr);

    double r = L.place_size * 0.4, px = cx - 24 * s;
    Font key = font(int(std::lround(10 * s)));
    struct {
        const Side* side;
        bool king;
        const char* name;
    } rows[3] = {{&white_side, false, "White"}, {&black_side, false, "Black"},
                 {&white_side, true, "King"}};
    // The small layout's rows stand closer, to leave a computer game's buttons room below them.
    double row_step = (L.screen_width >= 800 ? 30 : 25) * s;
    for (int i = 0; i < 3; i++) {
        double py = line_y + 24 * s + i * row_step;
        piece(cr, px, py, r, *rows[i].side, rows[i].king);
        text(cr, key, rows[i].name, int(px + r + 6 * s), int(py - cap_middle(key)), cream);
    }
}

// Rows of a key in gold and what it does in cream, on one line each: the keys end at one place
// and the words begin after it, in one size at which the widest of both fits the room. Returns
// the top of the line below the last.
static int key_rows(cairo_t* cr, const std::vector<std::pair<std::string, std::string>>& rows,
                    int x, int y, int room, int step)
{
    int size = 14;
    for (;; size--) {
        int keys = 0, words = 0;
        for (const auto& row : rows) {
            keys = std::max(keys, text_width(font(size, true), row.first.c_str()));
            words = std::max(words, text_width(font(size), row.second.c_str()));
        }
        if (keys + 8 + words <= room || size <= 9) {
            int split = x + keys;
            for (const auto& row : rows) {
                Font key = font(size, true);
                text(cr, key, row.first.c_str(), split - text_width(key, row.first.c_str()), y,
                     gold_light);
                text(cr, font(size), row.second.c_str(), split + 8, y, cream);
                y += step;
            }
            return y;
        }
    }
}

// A desktop's key column: its keys alone, one line each, so that a computer game's own keys
// (take-back and hint, the sides, the board's turn, PDN and the steps through the moves) stand
// beside the rest under their own heading, all within the place the list of moves covers.
static void desktop_legend(cairo_t* cr, const Layout& L, double rx, int room)
{
    std::vector<std::pair<std::string, std::string>> game, computer;
    for (int i = 0; i < CONTROL_COUNT; i++)
        (i == CONTROL_L || i == CONTROL_R ? computer : game)
            .push_back(std::make_pair(controls[i].key, controls[i].action));
#define COMPUTER_KEY_ROW(key, action) computer.push_back(std::make_pair(key, action));
    COMPUTER_KEYS(COMPUTER_KEY_ROW)
#undef COMPUTER_KEY_ROW
    int y = L.field_start_y + 8;
    text(cr, font(20, true), "Controls", int(rx), y, gold);
    y = key_rows(cr, game, int(rx), y + 34, room, 24);
    text(cr, fitted(15, true, "Against the computer", room), "Against the computer", int(rx),
         y + 6, gold);
    key_rows(cr, computer, int(rx), y + 32, room, 24);
}

// Right of the board, where the large layout has room: the controls.
static void legend(cairo_t* cr, const Layout& L)
{
    double rx = L.field_start_x + 8 * L.place_size + L.place_size * 0.3 + 14 * L.s * 0.4;
    int room = int(L.screen_width - rx - 6);
    if (desktop_keys) {
        desktop_legend(cr, L, rx, room);
        return;
    }
    // The keys in one size, the largest at which the widest fits.
    Font head = font(18, true), body = font(15);
    for (const Control& c : controls)
        head = fitted(head.size, true, keys_of(c).c_str(), room);
    int y = L.field_start_y + 8;
    text(cr, font(20, true), "Controls", int(rx), y, gold);
    y += 40;
    for (const Control& c : controls) {
        text(cr, head, keys_of(c).c_str(), int(rx), y, gold_light);
        text(cr, body, c.action, int(rx + 8), y + 22, cream);
        y += 54;
    }
    // Take-back and hint are a computer game's.
    std::string note = std::string(controls[CONTROL_L].button) + ", " +
                       controls[CONTROL_R].button + ": against the computer";
    text(cr, fitted(13, false, note.c_str(), room), note.c_str(), int(rx), y - 10,
         fade(cream, 0.8));
}

static cairo_surface_t* background(const Layout& L)
{
    cairo_surface_t* picture = backdrop(L, 1.0);
    cairo_t* cr = cairo_create(picture);
    board_frame(cr, L);
    key_to_sides(cr, L);
    if (L.screen_width >= 800)
        legend(cr, L);
    // The status line is black.
    cairo_rectangle(cr, 0, L.info_text_y, L.screen_width, L.screen_height - L.info_text_y);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    return picture;
}

// ---------------------------------------------------------------------------------------------
// A computer game's marks: where the computer's move came from and what it took, and where the
// chosen unit may go. Each has a shape of its own, so one look tells them apart on any square,
// with or without the cursor over them.

// The square the computer's unit left: the ghost of a black piece in a dashed rim.
static cairo_surface_t* mark_left(const Layout& L)
{
    double n = L.place_size, r = 0.38 * n, line = std::max(1.2, 0.08 * n);
    cairo_surface_t* picture = new_overlay(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    circle(cr, n / 2, n / 2, r);
    set_colour(cr, fade(black_side.face, 0.45));
    cairo_fill(cr);
    double dash = std::max(2.0, 0.15 * n);
    cairo_set_dash(cr, &dash, 1, 0);
    circle(cr, n / 2, n / 2, r);
    stroke(cr, rgb(255, 150, 140), line);
    cairo_destroy(cr);
    return picture;
}

// A square whose unit the computer took: the ghost of a white piece, struck out in red.
static cairo_surface_t* mark_taken(const Layout& L)
{
    double n = L.place_size, c = n / 2, r = 0.38 * n, a = 0.24 * n;
    double thick = std::max(2.0, 0.1 * n), line = std::max(1.0, 0.04 * n);
    cairo_surface_t* picture = new_overlay(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    circle(cr, c, c, r);
    set_colour(cr, fade(white_side.face, 0.4));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto cross = [&] {
        cairo_move_to(cr, c - a, c - a);
        cairo_line_to(cr, c + a, c + a);
        cairo_move_to(cr, c + a, c - a);
        cairo_line_to(cr, c - a, c + a);
    };
    cross();
    stroke(cr, rgb(40, 0, 0, 0.8), thick + 2 * line);
    cross();
    stroke(cr, rgb(235, 45, 40), thick);
    cairo_destroy(cr);
    return picture;
}

// A square the chosen unit may step to: a small green dot.
static cairo_surface_t* mark_step(const Layout& L)
{
    double n = L.place_size;
    cairo_surface_t* picture = new_overlay(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    circle(cr, n / 2, n / 2, std::max(2.5, 0.15 * n));
    set_vertical(cr, 0.35 * n, 0.65 * n, rgb(170, 255, 150), rgb(40, 190, 60));
    fill_outlined(cr, rgb(0, 40, 10, 0.85), std::max(1.0, 0.03 * n));
    cairo_destroy(cr);
    return picture;
}

// A square the chosen unit may capture to: an orange ring with four ticks, a target's sight.
static cairo_surface_t* mark_capture(const Layout& L)
{
    double n = L.place_size, c = n / 2, r = 0.33 * n;
    double thick = std::max(2.0, 0.09 * n), line = std::max(1.0, 0.03 * n);
    cairo_surface_t* picture = new_overlay(L.place_size, L.place_size);
    cairo_t* cr = cairo_create(picture);
    auto sight = [&] {
        circle(cr, c, c, r);
        for (int i = 0; i < 4; i++) {
            double dx = i == 0 ? 1 : i == 1 ? -1 : 0, dy = i == 2 ? 1 : i == 3 ? -1 : 0;
            cairo_move_to(cr, c + dx * (r - 0.14 * n), c + dy * (r - 0.14 * n));
            cairo_line_to(cr, c + dx * (r + 0.12 * n), c + dy * (r + 0.12 * n));
        }
    };
    sight();
    stroke(cr, rgb(40, 10, 0, 0.8), thick + 2 * line);
    sight();
    stroke(cr, rgb(255, 150, 30), thick);
    cairo_destroy(cr);
    return picture;
}

// The small panel beside the board where a computer game's state stands while it goes on and
// its winner once it has ended. Cut from the background, so that it sits there seamlessly.
static cairo_surface_t* state_panel(const Layout& L, double* x0, double* y0, double* x1,
                                    double* y1)
{
    double s = L.s;
    *x0 = L.banner_x + s, *y0 = L.banner_y + s;
    *x1 = L.banner_x + L.banner_w - 3 * s, *y1 = L.banner_y + L.banner_h - 4 * s;
    cairo_surface_t* screen = background(L);
    cairo_surface_t* picture = new_piece(L.banner_x, L.banner_y, L.banner_w, L.banner_h);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, screen, 0, 0);
    cairo_paint(cr);
    panel(cr, L, *x0, *y0, *x1, *y1);
    cairo_destroy(cr);
    cairo_surface_destroy(screen);
    return picture;
}

// The panel alone: the game writes its state on it.
static cairo_surface_t* game_panel(const Layout& L)
{
    double x0, y0, x1, y1;
    return state_panel(L, &x0, &y0, &x1, &y1);
}

// The winner of a computer game on the panel: its king, the words, and how to start again.
static cairo_surface_t* banner(const Layout& L, const Side& side, const char* name)
{
    double s = L.s;
    double x0, y0, x1, y1;
    cairo_surface_t* picture = state_panel(L, &x0, &y0, &x1, &y1);
    cairo_t* cr = cairo_create(picture);

    // The small layout names the build's first name alone: there is no room for more.
    const Control& menu = controls[CONTROL_START];
    std::string again =
        (L.screen_width >= 800 ? keys_of(menu) : std::string(first_name(menu))) + ": new game";
    Font foot = fitted(int(std::lround(8 * s)), false, again.c_str(), int(x1 - x0 - 6 * s));
    double foot_y = y1 - 3 * s - text_height(foot);
    double r = std::min(9 * s, (foot_y - y0) * 0.38);
    double px = x0 + 4 * s + r, py = (y0 + foot_y) / 2;
    piece(cr, px, py, r, side, true);
    int words_x = int(px + r + 5 * s);
    Font big = fitted(int(std::lround(12 * s)), true, name, int(x1 - 3 * s - words_x));
    int line_h = text_height(big);
    text(cr, big, name, words_x, int(py - line_h), gold_light);
    text(cr, big, "wins!", words_x, int(py), cream);
    text_centred(cr, foot, again.c_str(), int((x0 + x1) / 2), int(foot_y), cream);
    cairo_destroy(cr);
    return picture;
}

// A computer game's button for the mouse, at its place in the row (0 take-back, 1 hint, 2 menu):
// a small raised panel with its word, cut from the background like the banner's panel.
static cairo_surface_t* mouse_button(const Layout& L, int place, const char* word)
{
    double s = L.s;
    int x = L.button_x + place * (L.button_w + L.button_gap);
    cairo_surface_t* screen = background(L);
    cairo_surface_t* picture = new_piece(x, L.button_y, L.button_w, L.button_h);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, screen, 0, 0);
    cairo_paint(cr);
    double x0 = x + 0.5, y0 = L.button_y + 0.5;
    double x1 = x + L.button_w - 1.5 * s, y1 = L.button_y + L.button_h - 2 * s;
    soft_round_box(cr, x0 + s, y0 + 1.5 * s, x1 + s, y1 + 1.5 * s, 3 * s, 1.5 * s,
                   rgb(0, 0, 0, 0.5));
    round_box(cr, x0, y0, x1, y1, 3 * s);
    set_vertical(cr, y0, y1, rgb(58, 110, 74), rgb(24, 58, 36));
    fill_outlined(cr, gold_dark, std::max(1.0, 0.6 * s));
    // One or two lines, apart by a line feed, in one size that fits the widest.
    std::string words = word, second;
    size_t feed = words.find('\n');
    if (feed != std::string::npos) {
        second = words.substr(feed + 1);
        words.erase(feed);
    }
    int room = int(x1 - x0 - 4 * s);
    Font f = fitted(int(std::lround(8 * s)), true, words.c_str(), room);
    if (!second.empty())
        f = fitted(f.size, true, second.c_str(), room);
    // The small layout's button is short: its two lines stand closer, inside its rim.
    double spacing = L.screen_width < 800 ? 0.7 : 0.8;
    int cx = int((x0 + x1) / 2), middle = int((y0 + y1) / 2);
    if (second.empty()) {
        text_centred(cr, f, words.c_str(), cx, middle - cap_middle(f), cream);
    } else {
        int line = int(text_height(f) * spacing);
        text_centred(cr, f, words.c_str(), cx, middle - line / 2 - cap_middle(f), cream);
        text_centred(cr, f, second.c_str(), cx, middle + line / 2 - cap_middle(f), cream);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(screen);
    return picture;
}

const std::vector<Picture> board_pictures = {
    {"background.png", background},
    {"white.png", light},
    {"black.png", dark},
    {"unit_1.png", [](const Layout& L) { return unit(L, white_side, false); }},
    {"unit_2.png", [](const Layout& L) { return unit(L, white_side, true); }},
    {"unit_3.png", [](const Layout& L) { return unit(L, black_side, false); }},
    {"unit_4.png", [](const Layout& L) { return unit(L, black_side, true); }},
    {"cursor.png", cursor},
    {"unit.png", chosen},
    {"delete_text.png", status_blank},
    {"mark_left.png", mark_left},
    {"mark_taken.png", mark_taken},
    {"mark_step.png", mark_step},
    {"mark_capture.png", mark_capture},
    {"game_panel.png", game_panel},
    {"white_wins.png", [](const Layout& L) { return banner(L, white_side, "White"); }},
    {"black_wins.png", [](const Layout& L) { return banner(L, black_side, "Black"); }},
    {"button_take_back.png",
     [](const Layout& L) { return mouse_button(L, 0, "Take\nback"); }},
    {"button_hint.png", [](const Layout& L) { return mouse_button(L, 1, "Hint"); }},
    {"button_menu.png", [](const Layout& L) { return mouse_button(L, 2, "Menu"); }},
};
