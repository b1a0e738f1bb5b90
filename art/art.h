// art.h: what the picture families share: colours, the two layouts, the controls, the picture
// lists, and the cairo helpers that every picture is drawn with.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "controls.h"
#include "layout_table.h"

// ---------------------------------------------------------------------------------------------
// Colours

struct Colour {
    double r, g, b, a; // each 0..1, as cairo takes them
};

// r, g, b in 0..255, a in 0..1.
Colour rgb(double r, double g, double b, double a = 1);
Colour mix(Colour x, Colour y, double t);
Colour shade(Colour c, double f); // darker below 1, lighter above
Colour fade(Colour c, double a);

extern const Colour gold_light, gold, gold_dark, cream, ink;
extern const Colour light_square, dark_square;

// The two colours of units: lit face, face, shadowed face, the body below, and the line round it.
struct Side {
    Colour light, face, dark, body, line;
};
extern const Side white_side, black_side;

// ---------------------------------------------------------------------------------------------
// The two layouts: the game's table of where it puts each picture, in pixels of that layout, and
// what the art adds of its own. Each menu's arrows stand at one x, its first entry's.

struct Layout : Layout_values {
    const char* dir;
    double s;     // how many pixels one pixel of the small layout becomes
    int row_size; // font size of menu entries and configuration rows

    // The table's rows of the menus, counted from 0 down the screen.
    int menu_arrow_y(int entry) const; // menu_arrow_1_y to menu_arrow_6_y
    // The configuration rows: 0 mode, 1 screen, 2 full-screen, 3 the way back, then a desktop
    // computer game's 4 sound and 5 slides.
    int label_x(int row) const; // config_text_mode_x to config_text_exit_x, then sound, slides
    int label_y(int row) const; // config_text_mode_y to config_text_exit_y, then sound, slides
    int value_x(int row) const; // config_text_player_x, then the *_info_x (row 3: its label's)
    int value_y(int row) const; // config_text_player_y, then the *_info_y (row 3: its label's)
};

extern const Layout small_layout, large_layout;

// ---------------------------------------------------------------------------------------------
// The controls: every legend, question and hint that names a button takes its name from here

struct Control {
    const char* button; // the console's
    const char* key;    // the keyboard's that stands for it
    const char* action; // what it does in a game
};

// By their buttons, in the order the legends list them (controls.h, the game's own table).
extern const Control controls[CONTROL_COUNT];

// The build the pictures are drawn for: a desktop's (true) names its keys first, where the
// console's names its buttons first.
extern bool desktop_keys;
// The name the build gives a control first ("Return" on a desktop, "B" on the console), and
// the other.
const char* first_name(const Control& c);
const char* second_name(const Control& c);

// The control's two names as a legend gives them, the build's first: "Return / B" on a desktop,
// "B / Return" on the console.
std::string keys_of(const Control& c);

// ---------------------------------------------------------------------------------------------
// The picture lists: a family's file lists its pictures, and draw_art writes each of them into
// both layouts' directories. To add a picture, write a function that draws it for a layout and
// add a line to its family's list.

// A picture for one layout: RGB24 for an opaque picture, ARGB32 for one laid over others.
using Draw = cairo_surface_t* (*)(const Layout&);

struct Picture {
    const char* name; // below the layout's directory; .png, or .bmp for the window icon
    Draw draw;
};

extern const std::vector<Picture> board_pictures, menu_pictures, title_pictures, icon_pictures;
// The configuration menu with the rows of sound and slides, which only a desktop shows (menus.cpp).
extern const std::vector<Picture> preference_pictures;

// The desktop build's sounds (sounds.cpp), written by draw_art --sounds: the file's name, and
// the samples (-1..1, 16-bit mono at 44100 Hz once written).
struct Sound {
    const char* name;
    std::vector<double> (*make)();
};
extern const std::vector<Sound> sounds;
// Writes the sound as a WAV file: false when it cannot.
bool write_sound(const Sound& sound, const std::string& path);

// The desktop's icon, n x n, painted on cr's surface, for draw_art --icons.
void desktop_icon(cairo_t* cr, int n);

// ---------------------------------------------------------------------------------------------
// Surfaces and paint

// How many pixels across each pixel of the layout a picture is drawn with: 1 for the layout's own
// pictures, 2 or 3 for the desktop's larger sets, the same picture drawn finer.
extern int art_scale;

cairo_surface_t* new_picture(int w, int h); // opaque, black
cairo_surface_t* new_overlay(int w, int h); // transparent
// A piece of the screen at (x, y): drawing on it takes screen coordinates, and the saved
// picture's dithering matches the screen picture it is cut from.
cairo_surface_t* new_piece(int x, int y, int w, int h);

void set_colour(cairo_t* cr, Colour c);
// Linear gradients from the first colour to the second, clamped at both ends.
void set_vertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom);
void set_horizontal(cairo_t* cr, double x0, double x1, Colour left, Colour right);

// Paths, added to the current path.
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void round_box(cairo_t* cr, double x0, double y0, double x1, double y1, double r);
void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& points);

// Fills the current path with the current source and rings it with a line of the given width
// outside its edge.
void fill_outlined(cairo_t* cr, Colour line, double width);
// Strokes the current path with a line of the given width centred on it.
void stroke(cairo_t* cr, Colour c, double width);

// Shapes with an edge blurred over `blur` pixels: shadows, glows and highlights.
void soft_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double blur, Colour c);
void soft_round_box(cairo_t* cr, double x0, double y0, double x1, double y1, double r,
                    double blur, Colour c);

// ---------------------------------------------------------------------------------------------
// Textures: grain that no gradient makes, computed a pixel at a time into an image that cairo
// then paints with like any other source.

using Texel = std::function<Colour(double x, double y)>;
// Makes the texture of the box (x, y, w, h) and sets it as the source, in place.
void set_texture(cairo_t* cr, int x, int y, int w, int h, const Texel& texel);

// Smooth value noise in 0..1, summed over finer and finer scales.
double fbm(double x, double y, int seed, int octaves);
// Walnut planks at (x, y); s is the layout's scale.
Colour wood(double x, double y, double s, Colour light, Colour dark);

// ---------------------------------------------------------------------------------------------
// Scenery that several families show

// The wooden backdrop of every full-screen picture, at a brightness, as a new picture.
cairo_surface_t* backdrop(const Layout& L, double brightness);
// A rounded panel of green baize with a gold border and a soft shadow.
void panel(cairo_t* cr, const Layout& L, double x0, double y0, double x1, double y1);
// A draughts man (or king) seen from slightly above, centred on (cx, cy).
void piece(cairo_t* cr, double cx, double cy, double r, const Side& side, bool king);

// ---------------------------------------------------------------------------------------------
// Lettering: DejaVu Sans through cairo's FreeType font face

struct Font {
    int size; // pixels to the em
    bool bold;
};

void open_font(const char* path); // exits with a message if the file is no font

Font font(int size, bool bold = false);
// The largest size up to the given one at which the text fits in the width.
Font fitted(int size, bool bold, const char* s, int width);
int text_width(Font f, const char* s);
int text_height(Font f); // one line, top to bottom
int ascent(Font f);      // from the top of a line to its baseline
int cap_middle(Font f);  // from the top of a line to the middle of its capital letters

extern const Colour shadow;
// Text with its line's top-left at (x, y) and a shadow below-right (none if fully transparent).
void text(cairo_t* cr, Font f, const char* s, int x, int y, Colour colour,
          Colour shadow_colour = shadow);
void text_centred(cairo_t* cr, Font f, const char* s, int cx, int y, Colour colour,
                  Colour shadow_colour = shadow);
// A name in gold with a dark outline and a drop shadow, centred on cx.
void title(cairo_t* cr, Font f, const char* s, int cx, int y);
