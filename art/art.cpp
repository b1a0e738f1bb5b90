// art.cpp: the shared part of the art: colours, the two layouts, the controls, the cairo helpers,
// textures, and the wooden backdrop and baize panel that the full-screen pictures stand on.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Colours

Colour rgb(double r, double g, double b, double a)
{
    return {r / 255, g / 255, b / 255, a};
}

static double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

Colour mix(Colour x, Colour y, double t)
{
    t = clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Colour shade(Colour c, double f)
{
    return {std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f), c.a};
}

Colour fade(Colour c, double a)
{
    return {c.r, c.g, c.b, c.a * a};
}

const Colour gold_light = rgb(255, 238, 160);
const Colour gold = rgb(236, 184, 64);
const Colour gold_dark = rgb(160, 104, 28);
const Colour cream = rgb(246, 236, 212);
const Colour ink = rgb(38, 22, 12);
const Colour light_square = rgb(232, 212, 164);
const Colour dark_square = rgb(46, 96, 62);

const Side white_side = {rgb(255, 252, 240), rgb(236, 224, 194), rgb(188, 166, 128),
                         rgb(150, 128, 94), rgb(62, 44, 28)};
const Side black_side = {rgb(206, 74, 62), rgb(146, 30, 26), rgb(84, 12, 10), rgb(56, 8, 8),
                         rgb(240, 214, 168)};

// ---------------------------------------------------------------------------------------------
// The two layouts

// Per layout: the game's values, directory, scale, font size of the rows.
const Layout small_layout = {small_layout_values, "320x240", 1.0, 11};
const Layout large_layout = {large_layout_values, "800x600", 2.5, 22};

int Layout::menu_arrow_y(int entry) const
{
    static const int Layout_values::*const ys[6] = {
        &Layout_values::menu_arrow_1_y, &Layout_values::menu_arrow_2_y,
        &Layout_values::menu_arrow_3_y, &Layout_values::menu_arrow_4_y,
        &Layout_values::menu_arrow_5_y, &Layout_values::menu_arrow_6_y};
    return this->*ys[entry];
}

int Layout::label_x(int row) const
{
    static const int Layout_values::*const xs[6] = {
        &Layout_values::config_text_mode_x,       &Layout_values::config_text_resolution_x,
        &Layout_values::config_text_fullscreen_x, &Layout_values::config_text_exit_x,
        &Layout_values::config_text_sound_x,      &Layout_values::config_text_slides_x};
    return this->*xs[row];
}

int Layout::label_y(int row) const
{
    static const int Layout_values::*const ys[6] = {
        &Layout_values::config_text_mode_y,       &Layout_values::config_text_resolution_y,
        &Layout_values::config_text_fullscreen_y, &Layout_values::config_text_exit_y,
        &Layout_values::config_text_sound_y,      &Layout_values::config_text_slides_y};
    return this->*ys[row];
}

int Layout::value_x(int row) const
{
    // The way back (row 3) has no value: its label's place stands in.
    static const int Layout_values::*const xs[6] = {
        &Layout_values::config_text_player_x,     &Layout_values::config_text_resolution_info_x,
        &Layout_values::config_text_fullscreen_info_x, &Layout_values::config_text_exit_x,
        &Layout_values::config_text_sound_info_x, &Layout_values::config_text_slides_info_x};
    return this->*xs[row];
}

int Layout::value_y(int row) const
{
    static const int Layout_values::*const ys[6] = {
        &Layout_values::config_text_player_y,     &Layout_values::config_text_resolution_info_y,
        &Layout_values::config_text_fullscreen_info_y, &Layout_values::config_text_exit_y,
        &Layout_values::config_text_sound_info_y, &Layout_values::config_text_slides_info_y};
    return this->*ys[row];
}

// ---------------------------------------------------------------------------------------------
// The controls

const Control controls[CONTROL_COUNT] = {
#define CONTROL_GROUP_ROW(name, button, key, action) {button, key, action},
    CONTROL_GROUPS(CONTROL_GROUP_ROW)
#undef CONTROL_GROUP_ROW
};

bool desktop_keys = true;

const char* first_name(const Control& c)
{
    return desktop_keys ? c.key : c.button;
}

const char* second_name(const Control& c)
{
    return desktop_keys ? c.button : c.key;
}

std::string keys_of(const Control& c)
{
    return std::string(first_name(c)) + " / " + second_name(c);
}

// ---------------------------------------------------------------------------------------------
// Surfaces and paint

int art_scale = 1;

// A surface of art_scale pixels for each of the layout's: every picture is drawn in the layout's
// own units, and cairo lays them out on the finer grid.
static cairo_surface_t* new_surface(cairo_format_t format, int w, int h)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, w * art_scale, h * art_scale);
    cairo_surface_set_device_scale(surface, art_scale, art_scale);
    return surface;
}

cairo_surface_t* new_picture(int w, int h)
{
    return new_surface(CAIRO_FORMAT_RGB24, w, h);
}

cairo_surface_t* new_overlay(int w, int h)
{
    return new_surface(CAIRO_FORMAT_ARGB32, w, h);
}

cairo_surface_t* new_piece(int x, int y, int w, int h)
{
    cairo_surface_t* piece = new_picture(w, h);
    // The offset is in the surface's own pixels.
    cairo_surface_set_device_offset(piece, -x * art_scale, -y * art_scale);
    return piece;
}

void set_colour(cairo_t* cr, Colour c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

static void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, Colour from,
                       Colour to)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

void set_vertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom)
{
    set_linear(cr, 0, y0, 0, y1, top, bottom);
}

void set_horizontal(cairo_t* cr, double x0, double x1, Colour left, Colour right)
{
    set_linear(cr, x0, 0, x1, 0, left, right);
}

void circle(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, std::max(0.0, r), 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

void round_box(cairo_t* cr, double x0, double y0, double x1, double y1, double r)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    r = std::max(0.0, std::min(r, std::min(x1 - x0, y1 - y0) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& points)
{
    cairo_new_sub_path(cr);
    for (const auto& p : points)
        cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
}

void fill_outlined(cairo_t* cr, Colour line, double width)
{
    // The stroke is centred on the edge: the fill then covers its inner half.
    cairo_save(cr);
    set_colour(cr, line);
    cairo_set_line_width(cr, 2 * width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, Colour c, double width)
{
    cairo_save(cr);
    set_colour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The shape is filled in layers, from blur/2 inside its edge to blur/2 outside: across the edge
// the opacity rises evenly from nothing to c.a. The layers go over each other, the largest first,
// each a little more opaque, so that where k of n cover a point its opacity is c.a * k/n: plain
// painting, which an SVG holds as it is.
static void soft(cairo_t* cr, double blur, Colour c, const std::function<void(double grow)>& path)
{
    int layers = std::max(2, int(std::ceil(blur * 2)));
    cairo_save(cr);
    for (int k = 0; k < layers; k++) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a / (layers - c.a * k));
        path(blur * ((layers - k - 0.5) / layers - 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void soft_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double blur, Colour c)
{
    soft(cr, blur, c, [=](double grow) { ellipse(cr, cx, cy, rx + grow, ry + grow); });
}

void soft_round_box(cairo_t* cr, double x0, double y0, double x1, double y1, double r,
                    double blur, Colour c)
{
    soft(cr, blur, c, [=](double grow) {
        round_box(cr, x0 - grow, y0 - grow, x1 + grow, y1 + grow, r + grow);
    });
}

// ---------------------------------------------------------------------------------------------
// Textures

void set_texture(cairo_t* cr, int x, int y, int w, int h, const Texel& texel)
{
    // A texel for each pixel of the surface, art_scale of them across each of the layout's.
    cairo_surface_t* texture = new_picture(w, h);
    unsigned char* data = cairo_image_surface_get_data(texture);
    int stride = cairo_image_surface_get_stride(texture);
    double k = art_scale;
    for (int j = 0; j < h * art_scale; j++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + j * stride);
        for (int i = 0; i < w * art_scale; i++) {
            Colour c = texel(x + (i + 0.5) / k, y + (j + 0.5) / k);
            row[i] = uint32_t(std::lround(clamp01(c.r) * 255)) << 16 |
                     uint32_t(std::lround(clamp01(c.g) * 255)) << 8 |
                     uint32_t(std::lround(clamp01(c.b) * 255));
        }
    }
    cairo_surface_mark_dirty(texture);
    cairo_set_source_surface(cr, texture, x, y);
    cairo_surface_destroy(texture);
}

static double hash(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xffffff) / double(0x1000000);
}

static double noise(double x, double y, int seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double top = hash(xi, yi, seed) + (hash(xi + 1, yi, seed) - hash(xi, yi, seed)) * fx;
    double bottom =
        hash(xi, yi + 1, seed) + (hash(xi + 1, yi + 1, seed) - hash(xi, yi + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

double fbm(double x, double y, int seed, int octaves)
{
    double sum = 0, amp = 0.5, total = 0;
    for (int i = 0; i < octaves; i++) {
        sum += noise(x, y, seed + i * 17) * amp;
        total += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / total;
}

// Long grain along x whose rings are bent by slow noise, in planks 60 pixels of the small layout
// high.
Colour wood(double x, double y, double s, Colour light, Colour dark)
{
    double plank_h = 60 * s;
    int plank = int(std::floor(y / plank_h));
    double in_plank = y - plank * plank_h;
    double shift = hash(plank, 3, 9) * 500 * s;
    double warp = fbm((x + shift) / (110 * s), y / (40 * s), 1 + plank, 3);
    double rings = 0.5 + 0.5 * std::sin(y / (2.4 * s) + warp * 10);
    double streak = fbm((x + shift) / (140 * s), y / (1.6 * s), 5 + plank, 2);
    double t = 0.35 * rings * rings + 0.65 * streak;
    Colour c = mix(dark, light, t * 1.2 - 0.1);
    // The seam between two planks: a thin dark groove with a light lip below it.
    double seam = std::min(in_plank, plank_h - in_plank);
    if (seam < 1.2 * s)
        c = shade(c, 0.55 + 0.45 * seam / (1.2 * s));
    else if (in_plank < 2.4 * s)
        c = shade(c, 1.08);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Scenery

// Darkens towards the corners: by 35 % of the square of the distance from the middle, measured
// in half-widths and half-heights, halved.
static void vignette(cairo_t* cr, const Layout& L)
{
    cairo_save(cr);
    cairo_translate(cr, L.screen_width / 2.0, L.screen_height / 2.0);
    cairo_scale(cr, L.screen_width / 2.0, L.screen_height / 2.0);
    cairo_pattern_t* gradient = cairo_pattern_create_radial(0, 0, 0, 0, 0, M_SQRT2);
    for (int i = 0; i <= 8; i++) {
        double d = i / 8.0 * M_SQRT2;
        cairo_pattern_add_color_stop_rgba(gradient, i / 8.0, 0, 0, 0, 0.35 * d * d / 2);
    }
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
    cairo_paint(cr);
    cairo_restore(cr);
}

cairo_surface_t* backdrop(const Layout& L, double brightness)
{
    // The wood is the slowest thing to paint, so each layout paints it once.
    using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    static std::map<std::pair<const Layout*, int>, Surface> painted;
    auto key = std::make_pair(&L, art_scale);
    auto found = painted.find(key);
    if (found == painted.end()) {
        cairo_surface_t* wooden = new_picture(L.screen_width, L.screen_height);
        cairo_t* cr = cairo_create(wooden);
        set_texture(cr, 0, 0, L.screen_width, L.screen_height, [&L](double x, double y) {
            return wood(x, y, L.s, rgb(120, 78, 46), rgb(58, 34, 20));
        });
        cairo_paint(cr);
        vignette(cr, L);
        cairo_destroy(cr);
        found = painted.emplace(key, Surface(wooden, cairo_surface_destroy)).first;
    }
    cairo_surface_t* picture = new_picture(L.screen_width, L.screen_height);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, found->second.get(), 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint_with_alpha(cr, 1 - brightness);
    cairo_destroy(cr);
    return picture;
}

void panel(cairo_t* cr, const Layout& L, double x0, double y0, double x1, double y1)
{
    double s = L.s, r = 6 * s;
    soft_round_box(cr, x0 + 2 * s, y0 + 3 * s, x1 + 2 * s, y1 + 3 * s, r, 3 * s,
                   rgb(0, 0, 0, 0.5));
    int tx = int(std::floor(x0)), ty = int(std::floor(y0));
    set_texture(cr, tx, ty, int(std::ceil(x1)) - tx, int(std::ceil(y1)) - ty,
                [=](double x, double y) {
                    double g = noise(x / (1.2 * s), y / (1.2 * s), 31);
                    Colour base = mix(rgb(34, 78, 50), rgb(22, 54, 34), (y - y0) / (y1 - y0));
                    return shade(base, 0.94 + 0.12 * g);
                });
    round_box(cr, x0, y0, x1, y1, r);
    fill_outlined(cr, gold_dark, std::max(1.0, 0.8 * s));
    round_box(cr, x0 + 2 * s, y0 + 2 * s, x1 - 2 * s, y1 - 2 * s, r - 2 * s);
    stroke(cr, fade(gold, 0.8), std::max(1.0, 0.6 * s));
}
