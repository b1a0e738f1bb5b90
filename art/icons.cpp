// icons.cpp: the window's icon and the desktop's icons: a crowned piece on a corner of the board.
#include "art.h"

// Four squares meeting in the middle of an n x n picture, light at the top left.
static void corner_of_board(cairo_t* cr, double n)
{
    set_colour(cr, dark_square);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, n / 2, n / 2);
    cairo_rectangle(cr, n / 2, n / 2, n / 2, n / 2);
    set_colour(cr, light_square);
    cairo_fill(cr);
}

static cairo_surface_t* window_icon(const Layout&)
{
    cairo_surface_t* picture = new_picture(32, 32);
    cairo_t* cr = cairo_create(picture);
    corner_of_board(cr, 32);
    piece(cr, 16, 16, 12.5, black_side, true);
    cairo_destroy(cr);
    return picture;
}

// The window icon's picture on a tile with rounded corners, n x n, painted on any surface: a
// PNG's pixels or the scalable icon's SVG.
void desktop_icon(cairo_t* cr, int n)
{
    double scale = n / 32.0;
    round_box(cr, 0, 0, n, n, 4 * scale);
    cairo_clip(cr);
    corner_of_board(cr, n);
    cairo_reset_clip(cr);
    piece(cr, n / 2.0, n / 2.0, 12 * scale, black_side, true);
}

const std::vector<Picture> icon_pictures = {
    {"img/icon.bmp", window_icon},
};
