// lettering.cpp: Korvan's lettering: DejaVu Sans through cairo's FreeType font face, as plain
// shadowed text and as gold names.
#include "art.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The regular face and the bold one, both from the one font file: DejaVu Sans is our only face,
// and its bold is synthesised. They stay open until the program ends.
static FT_Library library;
static cairo_font_face_t* faces[2];
// Lettering is measured on a context of its own, set up as the drawing ones are.
static cairo_t* measure;

const Colour shadow = rgb(0, 0, 0, 0.55);

static cairo_font_face_t* open_face(const char* path, bool bold)
{
    FT_Face face;
    if (FT_New_Face(library, path, 0, &face) != 0) {
        fprintf(stderr, "draw_art: cannot open %s as a font\n", path);
        exit(1);
    }
    cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (bold)
        cairo_ft_font_face_set_synthesize(cairo_face, CAIRO_FT_SYNTHESIZE_BOLD);
    return cairo_face;
}

void open_font(const char* path)
{
    if (FT_Init_FreeType(&library) != 0) {
        fprintf(stderr, "draw_art: cannot start FreeType\n");
        exit(1);
    }
    faces[0] = open_face(path, false);
    faces[1] = open_face(path, true);
    cairo_surface_t* scratch = new_overlay(1, 1);
    measure = cairo_create(scratch);
    cairo_surface_destroy(scratch);
}

// Grey anti-aliasing, and glyphs fitted to whole pixels as the game's own lettering is, so small
// text stays sharp on the console's screen. Measured lines keep the font's exact metrics.
static void use_font(cairo_t* cr, Font f, cairo_hint_metrics_t metrics = CAIRO_HINT_METRICS_ON)
{
    cairo_set_font_face(cr, faces[f.bold]);
    cairo_set_font_size(cr, f.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, metrics);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

Font font(int size, bool bold)
{
    return {size, bold};
}

Font fitted(int size, bool bold, const char* s, int width)
{
    while (size > 6 && text_width(font(size, bold), s) > width)
        size--;
    return font(size, bold);
}

int text_width(Font f, const char* s)
{
    use_font(measure, f);
    cairo_text_extents_t extents;
    cairo_text_extents(measure, s, &extents);
    return int(std::lround(extents.x_advance));
}

// A line as the game's SDL_ttf measures it: the ascent rounded up, the descent down, and a row
// for the baseline.
static cairo_font_extents_t font_extents(Font f)
{
    use_font(measure, f, CAIRO_HINT_METRICS_OFF);
    cairo_font_extents_t extents;
    cairo_font_extents(measure, &extents);
    return extents;
}

int ascent(Font f)
{
    return int(std::ceil(font_extents(f).ascent));
}

int text_height(Font f)
{
    cairo_font_extents_t extents = font_extents(f);
    return int(std::ceil(extents.ascent) + std::floor(extents.descent)) + 1;
}

int cap_middle(Font f)
{
    return int(std::lround(ascent(f) - 0.365 * f.size));
}

static void show(cairo_t* cr, Font f, const char* s, int x, int y, Colour colour)
{
    use_font(cr, f);
    set_colour(cr, colour);
    cairo_move_to(cr, x, y + ascent(f));
    cairo_show_text(cr, s);
    cairo_new_path(cr);
}

void text(cairo_t* cr, Font f, const char* s, int x, int y, Colour colour, Colour shadow_colour)
{
    int off = std::max(1, f.size / 12);
    if (shadow_colour.a > 0)
        show(cr, f, s, x + off, y + off, shadow_colour);
    show(cr, f, s, x, y, colour);
}

void text_centred(cairo_t* cr, Font f, const char* s, int cx, int y, Colour colour,
                  Colour shadow_colour)
{
    text(cr, f, s, cx - text_width(f, s) / 2, y, colour, shadow_colour);
}

void title(cairo_t* cr, Font f, const char* s, int cx, int y)
{
    int x = cx - text_width(f, s) / 2, baseline = y + ascent(f);
    int outline = std::max(1, f.size / 16), off = std::max(2, f.size / 10);
    use_font(cr, f);

    // The shadow: the outlined letters, half dark, below-right.
    cairo_push_group(cr);
    cairo_move_to(cr, x + off, baseline + off);
    cairo_text_path(cr, s);
    set_colour(cr, rgb(0, 0, 0));
    fill_outlined(cr, rgb(0, 0, 0), outline);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);

    // Gold, light at the top of the capitals and dark at the baseline, in a dark outline.
    double top = baseline - 0.75 * f.size;
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, top, 0, baseline);
    cairo_pattern_add_color_stop_rgb(metal, 0, gold_light.r, gold_light.g, gold_light.b);
    cairo_pattern_add_color_stop_rgb(metal, 0.5, gold.r, gold.g, gold.b);
    cairo_pattern_add_color_stop_rgb(metal, 1, gold_dark.r, gold_dark.g, gold_dark.b);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, s);
    cairo_set_source(cr, metal);
    cairo_pattern_destroy(metal);
    fill_outlined(cr, ink, outline);
}
