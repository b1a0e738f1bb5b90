// draw_art.cpp: the build-time painter of Korvan: draws every picture of both screen layouts.
//
// Usage: draw_art <img_dir> <font.ttf>
//        draw_art --icons <icon_dir>   (the desktop's icons: <icon_dir>/NxN/apps/korvan.png)
// Everything is painted in floating point on our own canvas and written out once at the end,
// so anti-aliasing and transparency never depend on how SDL blits.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "png_write.h"

// ---------------------------------------------------------------------------------------------
// Colours and the canvas

struct Colour {
    float r, g, b, a; // r, g, b in 0..255, a in 0..1
};

static Colour rgb(float r, float g, float b, float a = 1)
{
    return {r, g, b, a};
}

static float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

static Colour mix(Colour x, Colour y, float t)
{
    t = clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// Darker below 1, lighter above.
static Colour shade(Colour c, float f)
{
    return {std::min(255.f, c.r * f), std::min(255.f, c.g * f), std::min(255.f, c.b * f), c.a};
}

static Colour fade(Colour c, float a)
{
    return {c.r, c.g, c.b, c.a * a};
}

struct Canvas {
    int w, h;
    std::vector<Colour> px;

    Canvas(int width, int height, Colour fill = rgb(0, 0, 0, 0))
        : w(width), h(height), px(size_t(width) * height, fill)
    {
    }

    Colour& at(int x, int y) { return px[size_t(y) * w + x]; }
    const Colour& at(int x, int y) const { return px[size_t(y) * w + x]; }

    // Lays c over one pixel with c.a * cover of opacity ("over" compositing).
    void blend(int x, int y, Colour c, float cover)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        float a = c.a * cover;
        if (a <= 0)
            return;
        Colour& d = at(x, y);
        float out = a + d.a * (1 - a);
        float keep = d.a * (1 - a);
        d.r = (c.r * a + d.r * keep) / out;
        d.g = (c.g * a + d.g * keep) / out;
        d.b = (c.b * a + d.b * keep) / out;
        d.a = out;
    }

    Canvas crop(int x, int y, int width, int height) const
    {
        Canvas out(width, height);
        for (int j = 0; j < height; j++)
            for (int i = 0; i < width; i++)
                if (x + i >= 0 && y + j >= 0 && x + i < w && y + j < h)
                    out.at(i, j) = at(x + i, y + j);
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Shapes: signed distance functions (negative inside), filled with anti-aliased edges

using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

static Paint solid(Colour c)
{
    return [c](float, float) { return c; };
}

static Paint vertical(float y0, float y1, Colour top, Colour bottom)
{
    return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

static Shape circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

static Shape ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) {
        return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
    };
}

static Shape round_box(float x0, float y0, float x1, float y1, float radius)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
        return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) -
               radius;
    };
}

static Shape box(float x0, float y0, float x1, float y1)
{
    return round_box(x0, y0, x1, y1, 0);
}

// A band of the given width along the edge of a shape.
static Shape edge(Shape s, float width)
{
    return [=](float x, float y) { return std::fabs(s(x, y)) - width / 2; };
}

static Shape unite(Shape a, Shape b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// What is in a but not in b.
static Shape cut(Shape a, Shape b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

using Points = std::vector<std::pair<float, float>>;

// Distance to a closed polygon, signed by the even-odd rule.
static Shape polygon(Points v)
{
    return [=](float x, float y) {
        size_t n = v.size();
        float d = 1e30f, sign = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
            float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
            float wx = x - v[i].first, wy = y - v[i].second;
            float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            bool c1 = y >= v[i].second, c2 = y<v[j].second, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

// Fills a shape inside the given box; soft widens the edge into a blur (shadows, glows).
static void fill(Canvas& c, Shape shape, Paint paint, float x0, float y0, float x1, float y1,
                 float soft = 1)
{
    int ix0 = std::max(0, int(std::floor(x0 - soft))),
        iy0 = std::max(0, int(std::floor(y0 - soft)));
    int ix1 = std::min(c.w, int(std::ceil(x1 + soft)) + 1);
    int iy1 = std::min(c.h, int(std::ceil(y1 + soft)) + 1);
    for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            float cover = clamp01(0.5f - shape(px, py) / soft);
            if (cover > 0)
                c.blend(x, y, paint(px, py), cover);
        }
}

static void fill(Canvas& c, Shape shape, Colour colour, float x0, float y0, float x1, float y1,
                 float soft = 1)
{
    fill(c, shape, solid(colour), x0, y0, x1, y1, soft);
}

// Fills a shape and rings it with a line of the given width outside its edge.
static void fill_outlined(Canvas& c, Shape shape, Paint paint, Colour line, float width, float x0,
                          float y0, float x1, float y1)
{
    int ix0 = std::max(0, int(x0 - width - 1)), iy0 = std::max(0, int(y0 - width - 1));
    int ix1 = std::min(c.w, int(x1 + width + 2)), iy1 = std::min(c.h, int(y1 + width + 2));
    for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = shape(px, py);
            float cover = clamp01(0.5f - (d - width));
            if (cover > 0)
                c.blend(x, y, mix(line, paint(px, py), clamp01(0.5f - d)), cover);
        }
}

// ---------------------------------------------------------------------------------------------
// Noise and wood

static float hash(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0x1000000);
}

static float noise(float x, float y, int seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float top = hash(xi, yi, seed) + (hash(xi + 1, yi, seed) - hash(xi, yi, seed)) * fx;
    float bottom =
        hash(xi, yi + 1, seed) + (hash(xi + 1, yi + 1, seed) - hash(xi, yi + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

static float fbm(float x, float y, int seed, int octaves)
{
    float sum = 0, amp = 0.5f, total = 0;
    for (int i = 0; i < octaves; i++) {
        sum += noise(x, y, seed + i * 17) * amp;
        total += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / total;
}

// Walnut planks: long grain along x whose rings are bent by slow noise; s is the layout scale.
static Colour wood(float x, float y, float s, Colour light, Colour dark)
{
    float plank_h = 60 * s;
    int plank = int(std::floor(y / plank_h));
    float in_plank = y - plank * plank_h;
    float shift = hash(plank, 3, 9) * 500 * s;
    float warp = fbm((x + shift) / (110 * s), y / (40 * s), 1 + plank, 3);
    float rings = 0.5f + 0.5f * std::sin(y / (2.4f * s) + warp * 10);
    float streak = fbm((x + shift) / (140 * s), y / (1.6f * s), 5 + plank, 2);
    float t = 0.35f * rings * rings + 0.65f * streak;
    Colour c = mix(dark, light, t * 1.2f - 0.1f);
    // The seam between two planks: a thin dark groove with a light lip below it.
    float seam = std::min(in_plank, plank_h - in_plank);
    if (seam < 1.2f * s)
        c = shade(c, 0.55f + 0.45f * seam / (1.2f * s));
    else if (in_plank < 2.4f * s)
        c = shade(c, 1.08f);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Lettering

struct Font {
    TTF_Font* ttf;
    int size;
};

static std::string font_path;
// Each size and weight is opened once and closed when the drawing is done.
static std::map<std::pair<int, bool>, TTF_Font*> open_fonts;

static Font font(int size, bool bold = false)
{
    TTF_Font*& ttf = open_fonts[{size, bold}];
    if (!ttf) {
        ttf = TTF_OpenFont(font_path.c_str(), size);
        if (!ttf) {
            fprintf(stderr, "draw_art: cannot open %s: %s\n", font_path.c_str(), TTF_GetError());
            exit(1);
        }
        // DejaVu Sans is our only face; its bold is synthesised by SDL_ttf.
        if (bold)
            TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
    }
    return {ttf, size};
}

static int text_width(Font f, const char* text)
{
    int w = 0, h = 0;
    TTF_SizeUTF8(f.ttf, text, &w, &h);
    return w;
}

// The largest size up to the given one at which the text fits in the width.
static Font fitted(int size, bool bold, const char* s, int width)
{
    while (size > 6 && text_width(font(size, bold), s) > width)
        size--;
    return font(size, bold);
}

static int text_height(Font f)
{
    return TTF_FontHeight(f.ttf);
}

// How far below the top of a rendered line the middle of its capital letters lies.
static int cap_middle(Font f)
{
    return int(std::lround(TTF_FontAscent(f.ttf) - 0.365f * f.size));
}

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[size_t(y) * w + x];
    }
};

static Mask text_mask(Font f, const char* text)
{
    Mask m;
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f.ttf, text, white);
    if (!s)
        return m;
    m.w = s->w;
    m.h = s->h;
    m.a.resize(size_t(m.w) * m.h);
    SDL_LockSurface(s);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            Uint32 p =
                *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
            m.a[size_t(y) * m.w + x] = a / 255.f;
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return m;
}

// The mask grown by r pixels on every side, for outlines around lettering.
static Mask grow(const Mask& m, int r)
{
    Mask g;
    g.w = m.w + 2 * r;
    g.h = m.h + 2 * r;
    g.a.assign(size_t(g.w) * g.h, 0);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++) {
            float best = 0;
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++) {
                    float reach = clamp01(r + 0.5f - std::hypot(float(dx), float(dy)));
                    best = std::max(best, m.at(x - r + dx, y - r + dy) * reach);
                }
            g.a[size_t(y) * g.w + x] = best;
        }
    return g;
}

static void paint_mask(Canvas& c, const Mask& m, int x, int y, Paint paint)
{
    for (int j = 0; j < m.h; j++)
        for (int i = 0; i < m.w; i++) {
            float a = m.a[size_t(j) * m.w + i];
            if (a > 0)
                c.blend(x + i, y + j, paint(x + i + 0.5f, y + j + 0.5f), a);
        }
}

// Plain text with its top-left at (x, y) and a soft shadow below-right.
static void text(Canvas& c, Font f, const char* s, int x, int y, Colour colour,
                 Colour shadow = rgb(0, 0, 0, 0.55f))
{
    Mask m = text_mask(f, s);
    int off = std::max(1, f.size / 12);
    if (shadow.a > 0)
        paint_mask(c, m, x + off, y + off, solid(shadow));
    paint_mask(c, m, x, y, solid(colour));
}

static void text_centred(Canvas& c, Font f, const char* s, int cx, int y, Colour colour,
                         Colour shadow = rgb(0, 0, 0, 0.55f))
{
    text(c, f, s, cx - text_width(f, s) / 2, y, colour, shadow);
}

static const Colour gold_light = rgb(255, 238, 160);
static const Colour gold = rgb(236, 184, 64);
static const Colour gold_dark = rgb(160, 104, 28);
static const Colour cream = rgb(246, 236, 212);
static const Colour ink = rgb(38, 22, 12);

// A title: gold lettering with a dark outline and a drop shadow, centred on cx.
static void title(Canvas& c, Font f, const char* s, int cx, int y)
{
    Mask m = text_mask(f, s);
    int r = std::max(1, f.size / 16);
    Mask outline = grow(m, r);
    int x = cx - m.w / 2;
    int off = std::max(2, f.size / 10);
    paint_mask(c, outline, x - r + off, y - r + off, solid(rgb(0, 0, 0, 0.5f)));
    paint_mask(c, outline, x - r, y - r, solid(ink));
    int top = y + TTF_FontAscent(f.ttf) - int(0.75f * f.size);
    int base = y + TTF_FontAscent(f.ttf);
    paint_mask(c, m, x, y, [=](float, float py) {
        float t = (py - top) / float(base - top);
        return t < 0.5f ? mix(gold_light, gold, t * 2) : mix(gold, gold_dark, (t - 0.5f) * 2);
    });
}

// ---------------------------------------------------------------------------------------------
// The two layouts

struct Layout {
    const char* dir;
    int w, h;
    float s; // how many pixels one pixel of the small layout becomes
    int place, board_x, board_y, status_y;
    int bar_x, bar_y, bar_w, bar_h;
    int menu_arrow_x, menu_arrow_y[6];
    int config_arrow_x, config_arrow_y[4];
    int label_x, label_y[4];
    int value_x[3], value_y[3];
    int row_size; // font size of menu entries and configuration rows
};

// Per line: directory, screen, scale; board square and top-left, status line; loading bar;
// main menu arrows; configuration arrows; labels; values; font size of the rows.
static const Layout small_layout = {
    "320x240", 320, 240, 1.0f, 25, 110, 10, 220,
    61, 190, 198, 32,
    70, {122, 138, 154, 169, 186, 202},
    50, {50, 70, 90, 190},
    90, {61, 81, 101, 200},
    {150, 180, 180}, {61, 81, 101},
    11};

static const Layout large_layout = {
    "800x600", 800, 600, 2.5f, 50, 200, 100, 575,
    152, 475, 462, 80,
    240, {325, 358, 385, 410, 440, 495},
    125, {130, 160, 190, 500},
    160, {135, 165, 195, 505},
    {480, 480, 480}, {135, 160, 190},
    22};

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
    Font f = font(L.row_size);
    Arrow a;
    a.middle = L.label_y[0] - L.config_arrow_y[0] + cap_middle(f);
    a.half = int(std::lround(6 * std::sqrt(L.s) * 1.3f));
    int gap = int(std::lround(8 * std::sqrt(L.s)));
    a.x1 = L.label_x - L.config_arrow_x - gap;
    a.x0 = std::max(1, a.x1 - int(std::lround(a.half * 2.3f)));
    a.w = a.x1 + 2;
    a.h = a.middle + a.half + 3;
    return a;
}

// ---------------------------------------------------------------------------------------------
// Pieces

struct Side {
    Colour light, face, dark, body, line;
};

static const Side white_side = {rgb(255, 252, 240), rgb(236, 224, 194), rgb(188, 166, 128),
                                rgb(150, 128, 94), rgb(62, 44, 28)};
static const Side black_side = {rgb(206, 74, 62), rgb(146, 30, 26), rgb(84, 12, 10), rgb(56, 8, 8),
                                rgb(240, 214, 168)};

// A gold crown standing on the middle of a piece's top face.
static void crown(Canvas& c, float cx, float cy, float piece_r)
{
    float r = piece_r * 0.9f;
    auto P = [&](float x, float y) { return std::make_pair(cx + x * r, cy + y * r); };
    Points shape = {P(-0.50f, 0.36f), P(-0.58f, -0.26f), P(-0.27f, 0.02f), P(0, -0.42f),
                    P(0.27f, 0.02f),  P(0.58f, -0.26f),  P(0.50f, 0.36f)};
    Shape body = polygon(shape);
    float ball = std::max(0.9f, 0.1f * r);
    body = unite(body, circle(cx - 0.58f * r, cy - 0.29f * r, ball));
    body = unite(body, circle(cx, cy - 0.46f * r, ball));
    body = unite(body, circle(cx + 0.58f * r, cy - 0.29f * r, ball));
    float line = std::max(0.8f, 0.07f * r);
    Paint metal = [=](float, float y) {
        float t = (y - (cy - 0.5f * r)) / (0.9f * r);
        if (y > cy + 0.14f * r) // the band
            return mix(gold, gold_dark, (y - cy - 0.14f * r) / (0.22f * r));
        return mix(gold_light, gold, t * 1.4f);
    };
    fill_outlined(c, body, metal, rgb(60, 30, 6), line, cx - 0.7f * r, cy - 0.6f * r, cx + 0.7f * r,
                  cy + 0.4f * r);
    // Jewels on the band, where they are big enough to see.
    if (r < 12)
        return;
    float jewel = std::max(0.8f, 0.07f * r);
    for (int i = -1; i <= 1; i++)
        fill(c, circle(cx + i * 0.24f * r, cy + 0.25f * r, jewel),
             i == 0 ? rgb(190, 30, 40) : rgb(40, 110, 200), cx - r, cy, cx + r, cy + r);
}

// A draughts man seen from slightly above: a body, a grooved top face, a highlight.
static void piece(Canvas& c, float cx, float cy, float r, const Side& side, bool king)
{
    float t = std::max(1.5f, 0.2f * r); // thickness of the body
    float top = cy - t / 2, bottom = cy + t / 2;
    float x0 = cx - r - 2, x1 = cx + r + 2, y0 = top - r - 2, y1 = bottom + r + 2;
    float line = std::max(1.0f, 0.08f * r);

    // Soft shadow on the square.
    fill(c, ellipse(cx + 0.1f * r, bottom + 0.12f * r, r * 0.98f, r * 0.9f), rgb(0, 0, 0, 0.45f),
         x0, y0, x1 + 2, y1 + 2, std::max(1.5f, 0.25f * r));

    // The body: the bottom disc joined to the top one, lit from the left.
    Shape body = unite(circle(cx, bottom, r), box(cx - r, top, cx + r, bottom));
    Paint body_paint = [=](float x, float) {
        float u = (x - cx) / r;
        return shade(side.body, 1.15f - 0.35f * (u + 1) / 2);
    };
    fill_outlined(c, body, body_paint, side.line, line, x0, y0, x1, y1);

    // The top face: lit from the upper left.
    float lx = cx - 0.4f * r, ly = top - 0.45f * r;
    Paint face = [=](float x, float y) {
        float d = std::hypot(x - lx, y - ly) / (1.7f * r);
        return d < 0.45f ? mix(side.light, side.face, d / 0.45f)
                         : mix(side.face, side.dark, (d - 0.45f) / 0.55f);
    };
    fill(c, circle(cx, top, r), face, x0, y0, x1, y1);
    // The outer edge of the face catches the light on the lower right.
    fill(c, edge(circle(cx, top, r - line * 0.6f), line * 0.9f),
         fade(side.line, king ? 0.6f : 0.45f), x0, y0, x1, y1);

    // Grooves: a dark ring with a light lip, or a gold ring on a king.
    float groove = 0.72f * r, width = std::max(1.0f, 0.09f * r);
    if (king) {
        fill(c, edge(circle(cx, top, groove), width * 1.4f), mix(gold, gold_dark, 0.3f), x0, y0, x1,
             y1);
    } else {
        fill(c, edge(circle(cx, top, groove), width), fade(shade(side.dark, 0.7f), 0.75f), x0, y0,
             x1, y1);
        fill(c, edge(circle(cx + 0.4f * width, top + 0.6f * width, groove), width * 0.7f),
             fade(side.light, 0.35f), x0, y0, x1, y1);
        fill(c, edge(circle(cx, top, 0.42f * r), width * 0.8f), fade(shade(side.dark, 0.8f), 0.45f),
             x0, y0, x1, y1);
    }

    // A soft highlight on the upper left.
    fill(c, ellipse(cx - 0.38f * r, top - 0.45f * r, 0.32f * r, 0.18f * r),
         rgb(255, 255, 255, 0.45f), x0, y0, x1, y1, std::max(1.2f, 0.15f * r));

    if (king)
        crown(c, cx, top + 0.04f * r, r);
}

// ---------------------------------------------------------------------------------------------
// Squares and overlays

static const Colour light_square = rgb(232, 212, 164);
static const Colour dark_square = rgb(46, 96, 62);

static Canvas square(const Layout& L, Colour base, int seed)
{
    int n = L.place;
    Canvas c(n, n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            // A faint grain so the squares look like inlaid wood, not flat paint.
            float g = fbm(x / (9 * L.s), y / (1.4f * L.s), seed, 3);
            c.at(x, y) = shade(base, 0.92f + 0.16f * g);
        }
    return c;
}

static Canvas unit(const Layout& L, const Side& side, bool king)
{
    Canvas c = square(L, dark_square, 2);
    float n = float(L.place);
    piece(c, n / 2, n / 2, n * 0.4f, side, king);
    return c;
}

// The board cursor: a bright yellow frame with dark lines on both sides, so it reads on
// light and dark squares alike.
static Canvas cursor(const Layout& L)
{
    float n = float(L.place);
    Canvas c(L.place, L.place);
    float band = std::max(2.0f, 0.08f * n), line = std::max(1.0f, 0.03f * n);
    Shape outside = round_box(0, 0, n, n, 0.16f * n);
    Shape dark = cut(outside, round_box(2 * line + band, 2 * line + band, n - 2 * line - band,
                                        n - 2 * line - band, 0.08f * n));
    fill(c, dark, rgb(0, 0, 0, 0.75f), 0, 0, n, n);
    Shape yellow =
        cut(round_box(line, line, n - line, n - line, 0.14f * n),
            round_box(line + band, line + band, n - line - band, n - line - band, 0.1f * n));
    fill(c, yellow, vertical(0, n, rgb(255, 248, 130), rgb(255, 200, 0)), 0, 0, n, n);
    return c;
}

// The chosen unit: cyan corner brackets, clearly unlike the full yellow frame of the cursor.
static Canvas chosen(const Layout& L)
{
    float n = float(L.place);
    Canvas c(L.place, L.place);
    float arm = 0.3f * n, thick = std::max(2.0f, 0.09f * n), line = std::max(1.0f, 0.03f * n);
    Shape marks = [](float, float) { return 1e9f; };
    for (int corner = 0; corner < 4; corner++) {
        float x = corner % 2 ? n - line : line, y = corner / 2 ? n - line : line;
        float dx = corner % 2 ? -1 : 1, dy = corner / 2 ? -1 : 1;
        Shape across = box(std::min(x, x + dx * arm), std::min(y, y + dy * thick),
                           std::max(x, x + dx * arm), std::max(y, y + dy * thick));
        Shape down = box(std::min(x, x + dx * thick), std::min(y, y + dy * arm),
                         std::max(x, x + dx * thick), std::max(y, y + dy * arm));
        marks = unite(marks, unite(across, down));
    }
    fill_outlined(c, marks, vertical(0, n, rgb(150, 255, 255), rgb(0, 200, 240)),
                  rgb(0, 30, 50, 0.85f), line, 0, 0, n, n);
    return c;
}

static Canvas arrow(const Layout& L)
{
    Arrow a = arrow_of(L);
    Canvas c(a.w, a.h);
    float m = float(a.middle), h = float(a.half), x0 = float(a.x0), x1 = float(a.x1);
    float head = x1 - (x1 - x0) * 0.55f, shaft = h * 0.42f;
    Shape shape = polygon({{x0, m - shaft},
                           {head, m - shaft},
                           {head, m - h},
                           {x1, m},
                           {head, m + h},
                           {head, m + shaft},
                           {x0, m + shaft}});
    float line = std::max(1.0f, 0.6f * std::sqrt(L.s));
    fill(
        c, [=](float x, float y) { return shape(x - line, y - line); }, rgb(0, 0, 0, 0.5f), 0, 0,
        float(a.w), float(a.h), 1.5f);
    fill_outlined(c, shape, vertical(m - h, m + h, gold_light, gold_dark), ink, line, x0, m - h, x1,
                  m + h);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Full-screen pictures

static Canvas backdrop(const Layout& L, float brightness)
{
    // The wood is the slowest thing to paint, so each layout paints it once.
    static std::map<const Layout*, Canvas> painted;
    auto found = painted.find(&L);
    if (found == painted.end()) {
        Canvas c(L.w, L.h);
        Colour light = rgb(120, 78, 46), dark = rgb(58, 34, 20);
        for (int y = 0; y < L.h; y++)
            for (int x = 0; x < L.w; x++) {
                float dx = (x - L.w / 2.f) / (L.w / 2.f), dy = (y - L.h / 2.f) / (L.h / 2.f);
                float vignette = 1 - 0.35f * (dx * dx + dy * dy) / 2;
                c.at(x, y) = shade(wood(float(x), float(y), L.s, light, dark), vignette);
            }
        found = painted.emplace(&L, c).first;
    }
    Canvas c = found->second;
    for (Colour& p : c.px)
        p = shade(p, brightness);
    return c;
}

// A rounded panel of green baize with a gold border and a soft shadow.
static void panel(Canvas& c, const Layout& L, float x0, float y0, float x1, float y1)
{
    float s = L.s, r = 6 * s;
    fill(c, round_box(x0 + 2 * s, y0 + 3 * s, x1 + 2 * s, y1 + 3 * s, r), rgb(0, 0, 0, 0.5f), x0,
         y0, x1 + 3 * s, y1 + 4 * s, 3 * s);
    Paint baize = [=](float x, float y) {
        float g = noise(x / (1.2f * s), y / (1.2f * s), 31);
        Colour base = mix(rgb(34, 78, 50), rgb(22, 54, 34), (y - y0) / (y1 - y0));
        return shade(base, 0.94f + 0.12f * g);
    };
    fill_outlined(c, round_box(x0, y0, x1, y1, r), baize, gold_dark, std::max(1.0f, 0.8f * s), x0,
                  y0, x1, y1);
    fill(c,
         edge(round_box(x0 + 2 * s, y0 + 2 * s, x1 - 2 * s, y1 - 2 * s, r - 2 * s),
              std::max(1.0f, 0.6f * s)),
         fade(gold, 0.8f), x0, y0, x1, y1);
}

static void black_status_line(Canvas& c, const Layout& L)
{
    for (int y = L.status_y; y < L.h; y++)
        for (int x = 0; x < L.w; x++)
            c.at(x, y) = rgb(0, 0, 0);
}

// The board's frame, the game's name and a key to the two sides; the squares come later.
static Canvas background(const Layout& L)
{
    Canvas c = backdrop(L, 1.0f);
    float s = L.s;
    float bx0 = float(L.board_x), by0 = float(L.board_y);
    float bx1 = bx0 + 8 * L.place, by1 = by0 + 8 * L.place;
    float m = L.place * 0.3f; // frame width

    fill(c, round_box(bx0 - m + 2 * s, by0 - m + 3 * s, bx1 + m + 2 * s, by1 + m + 3 * s, 3 * s),
         rgb(0, 0, 0, 0.6f), bx0 - m, by0 - m, bx1 + m + 4 * s, by1 + m + 5 * s, 3 * s);
    Paint frame_wood = [=](float x, float y) {
        return wood(y * 1.7f, x * 0.6f, s * 0.5f, rgb(108, 58, 30), rgb(54, 26, 12));
    };
    fill_outlined(c, round_box(bx0 - m, by0 - m, bx1 + m, by1 + m, 3 * s), frame_wood, ink,
                  std::max(1.0f, 0.5f * s), bx0 - m, by0 - m, bx1 + m, by1 + m);
    // Bevel: light on the outer upper left, gold fillet next to the squares.
    fill(c,
         edge(round_box(bx0 - m + s, by0 - m + s, bx1 + m - s, by1 + m - s, 2 * s),
              std::max(1.0f, 0.6f * s)),
         rgb(255, 220, 170, 0.35f), bx0 - m, by0 - m, bx1 + m, by1 + m);
    fill(c, edge(box(bx0 - 1.2f * s, by0 - 1.2f * s, bx1 + 1.2f * s, by1 + 1.2f * s), 1.4f * s),
         gold, bx0 - m, by0 - m, bx1 + m, by1 + m);
    fill(c, box(bx0, by0, bx1, by1), rgb(20, 40, 26), bx0, by0, bx1, by1);

    // The left side: name, and which pieces belong to whom.
    int cx = int((bx0 - m) / 2);
    Font name = fitted(int(20 * s), true, "Korvan", int(bx0 - m - 14 * s));
    title(c, name, "Korvan", cx, int(14 * s));
    Font small = font(int(std::lround(9 * s)));
    text_centred(c, small, "Draughts", cx, int(14 * s + text_height(name)), cream);
    float line_y = 14 * s + text_height(name) + text_height(small) + 4 * s;
    fill(c, box(cx - 30 * s, line_y, cx + 30 * s, line_y + std::max(1.0f, 0.6f * s)),
         fade(gold, 0.8f), 0, 0, float(L.w), float(L.h));

    float pr = L.place * 0.4f;
    Font key = font(int(std::lround(10 * s)));
    const Side* sides[2] = {&white_side, &black_side};
    const char* names[2] = {"White", "Black"};
    for (int i = 0; i < 2; i++) {
        float py = line_y + 24 * s + i * 30 * s;
        float px = cx - 24 * s;
        piece(c, px, py, pr, *sides[i], false);
        text(c, key, names[i], int(px + pr + 6 * s), int(py - cap_middle(key)), cream);
    }
    // A crowned piece explains kings.
    float ky = line_y + 24 * s + 2 * 30 * s;
    piece(c, cx - 24 * s, ky, pr, white_side, true);
    text(c, key, "King", int(cx - 24 * s + pr + 6 * s), int(ky - cap_middle(key)), cream);

    // The right side of the large layout has room for the controls.
    if (L.w >= 800) {
        float rx = bx1 + m + 14 * s * 0.4f;
        const char* lines[][2] = {{"Stick / Arrows", "move the cursor"},
                                  {"Stick press / Space", "choose a unit"},
                                  {"B / Return", "move it there"},
                                  {"Y / N", "end the turn"},
                                  {"START / Esc", "menu"}};
        Font head = fitted(18, true, lines[1][0], int(L.w - rx - 6)), body = font(15);
        float y = by0 + 8;
        text(c, font(20, true), "Controls", int(rx), int(y), gold);
        y += 40;
        for (auto& l : lines) {
            text(c, head, l[0], int(rx), int(y), gold_light);
            text(c, body, l[1], int(rx + 8), int(y + 22), cream);
            y += 54;
        }
    }
    black_status_line(c, L);
    return c;
}

// A row of the four kinds of unit, for the title and loading pictures.
static void piece_row(Canvas& c, float cx, float cy, float r)
{
    float step = r * 2.7f;
    piece(c, cx - 1.5f * step, cy, r, white_side, false);
    piece(c, cx - 0.5f * step, cy, r, white_side, true);
    piece(c, cx + 0.5f * step, cy, r, black_side, true);
    piece(c, cx + 1.5f * step, cy, r, black_side, false);
}

static Canvas title_screen(const Layout& L)
{
    Canvas c = backdrop(L, 0.95f);
    float s = L.s;
    int cx = L.w / 2;
    Font big = font(int(34 * s), true);
    title(c, big, "Korvan", cx, int(4 * s));
    Font sub = font(int(std::lround(10 * s)));
    int y = int(4 * s) + text_height(big) - int(4 * s);
    text_centred(c, sub, "Draughts for two players", cx, y, cream);

    piece_row(c, float(cx), y + text_height(sub) + 20 * s, 11 * s);

    // The controls, keys in gold on the left, what they do on the right.
    const char* lines[][2] = {{"Stick / Arrows", "move the cursor"},
                              {"Stick press / Space", "choose a unit"},
                              {"B / Return", "move it there"},
                              {"Y / N", "end the turn"},
                              {"START / Esc", "open the menu"}};
    Font keys = font(int(std::lround(9 * s)));
    int line_h = int(std::lround(11.5f * s));
    float px0 = 40 * s, px1 = L.w - 40 * s, py0 = 112 * s, py1 = py0 + 5 * line_h + 10 * s;
    panel(c, L, px0, py0, px1, py1);
    int split = cx + int(4 * s);
    for (int i = 0; i < 5; i++) {
        int ly = int(py0 + 5 * s) + i * line_h;
        text(c, keys, lines[i][0], split - int(6 * s) - text_width(keys, lines[i][0]), ly,
             gold_light);
        text(c, keys, lines[i][1], split + int(6 * s), ly, cream);
    }

    Font press = font(int(std::lround(11 * s)), true);
    int py = int(py1 + 14 * s);
    text_centred(c, press, "Press START (Esc on a keyboard)", cx, py, gold_light,
                 rgb(0, 0, 0, 0.8f));
    return c;
}

static Canvas loading_screen(const Layout& L)
{
    Canvas c = backdrop(L, 0.9f);
    float s = L.s;
    int cx = L.w / 2;
    Font big = font(int(28 * s), true);
    title(c, big, "Korvan", cx, int(12 * s));

    Font f = font(int(std::lround(13 * s)), true);
    float x0 = float(L.bar_x), y0 = float(L.bar_y), x1 = x0 + L.bar_w, y1 = y0 + L.bar_h;
    int words_y = int(y0 - 8 * s - text_height(f));
    text_centred(c, f, "Loading...", cx, words_y, cream, rgb(0, 0, 0, 0.8f));
    // The four kinds of unit, midway between the name and the words.
    piece_row(c, float(cx), (12 * s + text_height(big) + words_y) / 2, 13 * s);
    // A sunken trough with a gold rim exactly around the bar's area.
    float rim = 3 * s;
    fill(c, round_box(x0 - rim + s, y0 - rim + 2 * s, x1 + rim + s, y1 + rim + 2 * s, 2 * s),
         rgb(0, 0, 0, 0.6f), x0 - rim, y0 - rim, x1 + rim + 3 * s, y1 + rim + 4 * s, 2 * s);
    fill_outlined(c, round_box(x0 - rim, y0 - rim, x1 + rim, y1 + rim, 2 * s),
                  vertical(y0 - rim, y1 + rim, gold_light, gold_dark), ink,
                  std::max(1.0f, 0.5f * s), x0 - rim, y0 - rim, x1 + rim, y1 + rim);
    fill(c, box(x0, y0, x1, y1), vertical(y0, y1, rgb(8, 14, 8), rgb(24, 34, 24)), x0, y0, x1, y1);
    // Faint ticks, one per row of the board, so the trough reads as a gauge.
    for (int i = 1; i < 8; i++) {
        float tx = x0 + L.bar_w * i / 8.f;
        fill(c, box(tx - 0.5f, y0 + 2 * s, tx + 0.5f, y1 - 2 * s), rgb(255, 255, 255, 0.08f),
             tx - 1, y0, tx + 1, y1);
    }
    return c;
}

// Main menu: the name above a panel with the six entries beside the arrow's positions.
static Canvas menu_screen(const Layout& L)
{
    static const char* const entries[6] = {"Return to Game", "New Game", "Save Game",
                                           "Load Game",      "Config",   "Exit Game"};
    Canvas c = backdrop(L, 0.85f);
    float s = L.s;
    Arrow a = arrow_of(L);
    Font f = font(L.row_size);
    int label_x = L.menu_arrow_x + a.x1 + int(8 * std::sqrt(s));

    int widest = 0;
    for (const char* e : entries)
        widest = std::max(widest, text_width(f, e));
    float top = L.menu_arrow_y[0] + a.middle - cap_middle(f) - 8 * s;
    float bottom = L.menu_arrow_y[5] + a.middle - cap_middle(f) + text_height(f) + 6 * s;
    float px0 = L.menu_arrow_x + a.x0 - 10 * s, px1 = L.w - px0;
    panel(c, L, px0, top, px1, bottom);

    Font big = font(int(30 * s), true);
    int title_y = int((top - text_height(big)) / 2);
    title(c, big, "Korvan", L.w / 2, title_y);
    Font sub = font(int(std::lround(10 * s)));
    text_centred(c, sub, "Menu", L.w / 2, title_y + text_height(big) - int(3 * s), cream);

    for (int i = 0; i < 6; i++) {
        int y = L.menu_arrow_y[i] + a.middle - cap_middle(f);
        text(c, f, entries[i], label_x, y, cream);
    }
    // Where one gap is much wider than the rest (the way out), a gold rule fills it.
    int least = 1 << 20;
    for (int i = 1; i < 6; i++)
        least = std::min(least, L.menu_arrow_y[i] - L.menu_arrow_y[i - 1]);
    for (int i = 1; i < 6; i++)
        if (L.menu_arrow_y[i] - L.menu_arrow_y[i - 1] > least * 3 / 2) {
            float y = (L.menu_arrow_y[i] + L.menu_arrow_y[i - 1]) / 2.f + a.middle;
            fill(c, box(L.menu_arrow_x + a.x0, y, label_x + widest, y + std::max(1.0f, 0.5f * s)),
                 fade(gold, 0.6f), 0, 0, float(L.w), float(L.h));
        }
    // Two kings fill the panel's empty right side.
    float pr = std::min(14 * s, (bottom - top) * 0.18f);
    float kx = (label_x + widest + px1) / 2, ky = (top + bottom) / 2;
    piece(c, kx, ky - pr * 1.25f, pr, white_side, true);
    piece(c, kx, ky + pr * 1.25f, pr, black_side, true);
    return c;
}

static const char* const config_labels[4] = {"Mode", "Screen", "Fullscreen", "Back"};
static const char* const config_values[3][2] = {
    {"Singleplayer", "Multiplayer"}, {"320x240", "800x600"}, {"On", "Off"}};

// The configuration menu without its labels: the game lays the label pictures onto it.
static Canvas config_screen(const Layout& L)
{
    Canvas c = backdrop(L, 0.85f);
    float s = L.s;
    Arrow a = arrow_of(L);
    Font f = font(L.row_size);

    float px0 = L.config_arrow_x + a.x0 - 10 * s, px1 = L.w - px0;
    float top = L.config_arrow_y[0] + a.middle - a.half - 8 * s;
    float bottom = L.label_y[3] + text_height(f) + 8 * s;
    panel(c, L, px0, top, px1, bottom);

    Font big = font(int(std::lround(22 * s)), true);
    title(c, big, "Options", L.w / 2, int((top - text_height(big)) / 2));

    // A gold rule above the way back, and what the rows mean in between.
    float rule_y = L.label_y[3] - 10 * s;
    fill(c, box(px0 + 10 * s, rule_y, px1 - 10 * s, rule_y + std::max(1.0f, 0.5f * s)),
         fade(gold, 0.7f), 0, 0, float(L.w), float(L.h));
    Font note = font(int(std::lround(9 * s)));
    const char* notes[3] = {"Singleplayer: you against the computer",
                            "Multiplayer: two players, one console",
                            "Screen switches between the two sizes"};
    float note_y0 = L.label_y[2] + text_height(f) + 10 * s;
    float room = rule_y - note_y0;
    int line_h = text_height(note) + int(2 * s);
    int ny = int(note_y0 + (room - 3 * line_h) / 2);
    for (int i = 0; i < 3; i++)
        text_centred(c, note, notes[i], L.w / 2, ny + i * line_h, rgb(200, 210, 190));

    // Dotted leaders from each label towards its value.
    for (int i = 0; i < 3; i++) {
        float y = L.label_y[i] + TTF_FontAscent(f.ttf) - 0.5f * s;
        float x0 = L.label_x + text_width(f, config_labels[i]) + 6 * s, x1 = L.value_x[i] - 6 * s;
        for (float x = x0; x <= x1; x += 4 * s)
            fill(c, circle(x, y, std::max(0.7f, 0.6f * s)), fade(gold, 0.55f), x - 2, y - 2, x + 2,
                 y + 2);
    }

    Font hint = font(int(std::lround(9 * s)));
    text_centred(c, hint, "Up/Down: choose a row   B/Return: change it", L.w / 2,
                 int((bottom + L.h - text_height(hint)) / 2 + 2 * s), cream, rgb(0, 0, 0, 0.8f));
    return c;
}

// A piece of the configuration picture with text on it, so it sits there seamlessly.
static Canvas lettered(const Canvas& config, int x, int y, int w, int h, Font f, const char* s,
                       int text_y)
{
    Canvas c = config.crop(x, y, w, h);
    text(c, f, s, 1, text_y, cream);
    return c;
}

// The window icon: a crowned piece on a corner of the board.
static Canvas icon()
{
    Canvas c(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            c.at(x, y) = (x < 16) == (y < 16) ? light_square : dark_square;
    piece(c, 16, 16, 12.5f, black_side, true);
    return c;
}

// The desktop's icon, n x n: the window icon's picture on a tile with rounded corners.
static Canvas desktop_icon(int n)
{
    float half = n / 2.f, scale = n / 32.f;
    Canvas c(n, n);
    Paint squares = [=](float x, float y) {
        return (x < half) == (y < half) ? light_square : dark_square;
    };
    fill(c, round_box(0, 0, n, n, 4 * scale), squares, 0, 0, n, n);
    piece(c, half, half, 12 * scale, black_side, true);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Writing

// Ordered dithering onto the 5-6-5 colour grid: the console shows 16-bit colour, and gradients
// band visibly there unless the steps are broken up. (ox, oy) is where the picture sits on the
// screen, so pieces cut from a picture match it exactly.
static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

static Uint8 quantise(float v, int bits, float threshold)
{
    int levels = (1 << bits) - 1;
    int k = int(std::floor(v / 255.f * levels + threshold));
    k = std::max(0, std::min(levels, k));
    return Uint8(k << (8 - bits) | k >> (2 * bits - 8));
}

static SDL_Surface* to_surface(const Canvas& c, bool alpha, int ox, int oy)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, c.w, c.h, 32, 0x000000ff, 0x0000ff00,
                                          0x00ff0000, alpha ? 0xff000000 : 0);
    if (!s)
        return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            Colour p = c.at(x, y);
            Uint32 v;
            if (alpha) {
                v = SDL_MapRGBA(s->format, Uint8(std::lround(p.r)), Uint8(std::lround(p.g)),
                                Uint8(std::lround(p.b)), Uint8(std::lround(p.a * 255)));
            } else {
                p = shade(p, p.a); // over black
                float t = (bayer[(y + oy) & 3][(x + ox) & 3] + 0.5f) / 16.f;
                v = SDL_MapRGB(s->format, quantise(p.r, 5, t), quantise(p.g, 6, t),
                               quantise(p.b, 5, t));
            }
            *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4) = v;
        }
    SDL_UnlockSurface(s);
    return s;
}

static int failures = 0;

static void save(const std::string& dir, const char* name, const Canvas& c, bool alpha, int ox = 0,
                 int oy = 0)
{
    std::string path = dir + "/" + name;
    SDL_Surface* s = to_surface(c, alpha, ox, oy);
    if (!s || !write_png(path.c_str(), s, alpha)) {
        fprintf(stderr, "draw_art: cannot write %s\n", path.c_str());
        failures++;
    }
    SDL_FreeSurface(s);
}

static void make_directory(const std::string& path)
{
    // Every step of the path, as mkdir -p does.
    for (size_t i = 1; i <= path.size(); i++)
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
}

static void draw_layout(const std::string& img_dir, const Layout& L)
{
    std::string dir = img_dir + "/" + L.dir;
    make_directory(dir + "/img");

    save(dir, "title.png", title_screen(L), false);
    save(dir, "loading.png", loading_screen(L), false);
    save(dir, "background.png", background(L), false);
    save(dir, "menu.png", menu_screen(L), false);

    save(dir, "white.png", square(L, light_square, 1), false);
    save(dir, "black.png", square(L, dark_square, 2), false);
    save(dir, "unit_1.png", unit(L, white_side, false), false);
    save(dir, "unit_2.png", unit(L, white_side, true), false);
    save(dir, "unit_3.png", unit(L, black_side, false), false);
    save(dir, "unit_4.png", unit(L, black_side, true), false);
    save(dir, "cursor.png", cursor(L), true);
    save(dir, "unit.png", chosen(L), true);
    save(dir, "delete_text.png", Canvas(L.w, 20, rgb(0, 0, 0)), false);
    save(dir, "arrow.png", arrow(L), true);

    // The configuration picture, then its labels and values cut from it.
    Canvas config = config_screen(L);
    save(dir, "config.png", config, false);
    Font f = font(L.row_size);
    int h = text_height(f);
    static const char* const label_files[4] = {"mode.png", "resolution.png", "fullscreen.png",
                                               "exit.png"};
    for (int i = 0; i < 4; i++) {
        int w = text_width(f, config_labels[i]) + 4;
        save(dir, label_files[i],
             lettered(config, L.label_x, L.label_y[i], w, h, f, config_labels[i], 0), false,
             L.label_x, L.label_y[i]);
    }
    static const char* const value_files[3][2] = {{"singleplayer.png", "multiplayer.png"},
                                                  {"320x240.png", "800x600.png"},
                                                  {"on.png", "off.png"}};
    for (int row = 0; row < 3; row++) {
        // Both values of a row share one size, so either covers the other; the text stands on
        // the label's line even where the value's position is a little higher.
        int drop = std::max(0, L.label_y[row] - L.value_y[row]);
        int w =
            std::max(text_width(f, config_values[row][0]), text_width(f, config_values[row][1])) +
            4;
        for (int v = 0; v < 2; v++)
            save(dir, value_files[row][v],
                 lettered(config, L.value_x[row], L.value_y[row], w, h + drop, f,
                          config_values[row][v], drop),
                 false, L.value_x[row], L.value_y[row]);
    }

    Canvas ic = icon();
    SDL_Surface* s = to_surface(ic, false, 0, 0);
    std::string icon_path = dir + "/img/icon.bmp";
    if (!s || SDL_SaveBMP(s, icon_path.c_str()) != 0) {
        fprintf(stderr, "draw_art: cannot write %s\n", icon_path.c_str());
        failures++;
    }
    SDL_FreeSurface(s);
}

// The sizes that desktops look for in the hicolor icon theme.
static void draw_desktop_icons(const std::string& icon_dir)
{
    for (int n : {16, 24, 32, 48, 64, 128, 256}) {
        std::string dir = icon_dir + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        make_directory(dir);
        save(dir, "korvan.png", desktop_icon(n), true);
    }
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        draw_desktop_icons(argv[2]);
        return failures ? 1 : 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: draw_art <img_dir> <font.ttf> | draw_art --icons <icon_dir>\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        fprintf(stderr, "draw_art: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    font_path = argv[2];
    make_directory(argv[1]);
    draw_layout(argv[1], small_layout);
    draw_layout(argv[1], large_layout);
    for (auto& open : open_fonts)
        TTF_CloseFont(open.second);
    TTF_Quit();
    return failures ? 1 : 0;
}
