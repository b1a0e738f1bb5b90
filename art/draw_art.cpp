// draw_art.cpp: the build-time painter of Korvan: draws every picture of both screen layouts,
// and the desktop's icons, and writes them out.
//
// Usage: draw_art <img_dir> <font.ttf> [desktop|console]   (whose names the legends give first:
//                                                          the desktop's keys, the default, or
//                                                          the console's buttons)
//        draw_art --larger <img_dir> <font.ttf> [desktop|console]   (each layout's pictures again
//                                       at 2 and 3 times, img/800x600@2/ and so on, for a
//                                       desktop's window shown larger than the layout)
//        draw_art --icons <icon_dir>   (the desktop's icons: <icon_dir>/NxN/apps/korvan.png,
//                                       and <icon_dir>/scalable/apps/korvan.svg)
//        draw_art --sounds <sound_dir> (the desktop build's sounds, <sound_dir>/step.wav and
//                                       the others, one set for both layouts)
// The pictures themselves are in the family files (board, menus, title, icons), each with the
// list of what it draws; art.h holds what they share, and sounds the desktop's sounds.
#include <SDL/SDL.h>
#include <cairo-svg.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "art.h"

static int failures = 0;

// Ordered dithering onto the 5-6-5 colour grid: the console shows 16-bit colour, and gradients
// band visibly there unless the steps are broken up. The pattern follows where the picture sits
// on the screen, so pieces cut from a picture match it exactly.
static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

static uint32_t quantise(uint32_t v, int bits, double threshold)
{
    int levels = (1 << bits) - 1;
    int k = int(std::floor(v / 255.0 * levels + threshold));
    k = std::max(0, std::min(levels, k));
    return uint32_t(k << (8 - bits) | k >> (2 * bits - 8));
}

static void dither(cairo_surface_t* picture)
{
    double x_offset, y_offset;
    cairo_surface_get_device_offset(picture, &x_offset, &y_offset);
    int ox = int(-x_offset), oy = int(-y_offset);
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < cairo_image_surface_get_height(picture); y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < cairo_image_surface_get_width(picture); x++) {
            double t = (bayer[(y + oy) & 3][(x + ox) & 3] + 0.5) / 16;
            uint32_t p = row[x];
            row[x] = quantise(p >> 16 & 0xff, 5, t) << 16 | quantise(p >> 8 & 0xff, 6, t) << 8 |
                     quantise(p & 0xff, 5, t);
        }
    }
    cairo_surface_mark_dirty(picture);
}

// The window icon is a BMP, which SDL writes.
static bool write_bmp(cairo_surface_t* picture, const char* path)
{
    cairo_surface_flush(picture);
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(
        cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
        cairo_image_surface_get_height(picture), 32, cairo_image_surface_get_stride(picture),
        0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    bool written = s && SDL_SaveBMP(s, path) == 0;
    SDL_FreeSurface(s);
    return written;
}

// Writes the picture and lets it go: an opaque one dithered for the console, as an RGB PNG; one
// laid over others as an RGBA PNG.
static void save(cairo_surface_t* picture, const std::string& path)
{
    bool written = false;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        if (cairo_image_surface_get_format(picture) == CAIRO_FORMAT_RGB24)
            dither(picture);
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0)
            written = write_bmp(picture, path.c_str());
        else
            written = cairo_surface_write_to_png(picture, path.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    if (!written) {
        fprintf(stderr, "draw_art: cannot write %s\n", path.c_str());
        failures++;
    }
    cairo_surface_destroy(picture);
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
    for (const std::vector<Picture>* family :
         {&title_pictures, &board_pictures, &menu_pictures, &icon_pictures})
        for (const Picture& picture : *family)
            save(picture.draw(L), dir + "/" + picture.name);
    // Only a desktop build offers sound and slides, but both builds' pictures of them are the
    // same, as every picture is that names no control.
    for (const Picture& picture : preference_pictures)
        save(picture.draw(L), dir + "/" + picture.name);
}

// The desktop build's sounds, one set for both layouts, for draw_art --sounds.
static void write_sounds(const std::string& sound_dir)
{
    make_directory(sound_dir);
    for (const Sound& sound : sounds)
        if (!write_sound(sound, sound_dir + "/" + sound.name)) {
            fprintf(stderr, "draw_art: cannot write %s/%s\n", sound_dir.c_str(), sound.name);
            failures++;
        }
}

// The layout's pictures drawn at a scale, for a desktop's window shown larger than the layout:
// into L.dir@scale ("800x600@2"), dithered as the layout's own are, for the same 16-bit colour.
// The window's icon has no larger set.
static void draw_larger_layout(const std::string& img_dir, const Layout& L, int scale)
{
    std::string dir = img_dir + "/" + L.dir + "@" + std::to_string(scale);
    make_directory(dir);
    art_scale = scale;
    for (const std::vector<Picture>* family :
         {&title_pictures, &board_pictures, &menu_pictures, &preference_pictures})
        for (const Picture& picture : *family)
            save(picture.draw(L), dir + "/" + picture.name);
    art_scale = 1;
}

// The sizes that desktops look for in the hicolor icon theme, and the scalable one, drawn at
// 256 x 256 through cairo's SVG surface.
static void draw_desktop_icons(const std::string& icon_dir)
{
    for (int n : {16, 24, 32, 48, 64, 128, 256}) {
        std::string dir = icon_dir + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        make_directory(dir);
        cairo_surface_t* picture = new_overlay(n, n);
        cairo_t* cr = cairo_create(picture);
        desktop_icon(cr, n);
        cairo_destroy(cr);
        save(picture, dir + "/korvan.png");
    }
    std::string dir = icon_dir + "/scalable/apps";
    make_directory(dir);
    std::string path = dir + "/korvan.svg";
    cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), 256, 256);
    // Sizes in the SVG's own units, so that a desktop scales it to any size.
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(svg);
    desktop_icon(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    if (cairo_surface_status(svg) != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "draw_art: cannot write %s\n", path.c_str());
        failures++;
    }
    cairo_surface_destroy(svg);
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        draw_desktop_icons(argv[2]);
        return failures ? 1 : 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--sounds") {
        write_sounds(argv[2]);
        return failures ? 1 : 0;
    }
    // The larger sets: the same arguments after --larger.
    bool larger = argc > 1 && std::string(argv[1]) == "--larger";
    if (larger) {
        argv++;
        argc--;
    }
    if ((argc != 3 && argc != 4) ||
        (argc == 4 && std::string(argv[3]) != "desktop" && std::string(argv[3]) != "console")) {
        fprintf(stderr, "usage: draw_art [--larger] <img_dir> <font.ttf> [desktop|console] | "
                        "draw_art --icons <icon_dir> | draw_art --sounds <sound_dir>\n");
        return 2;
    }
    desktop_keys = argc == 3 || std::string(argv[3]) == "desktop";
    open_font(argv[2]);
    make_directory(argv[1]);
    if (larger) {
        for (int scale : {2, 3}) {
            draw_larger_layout(argv[1], small_layout, scale);
            draw_larger_layout(argv[1], large_layout, scale);
        }
        return failures ? 1 : 0;
    }
    draw_layout(argv[1], small_layout);
    draw_layout(argv[1], large_layout);
    return failures ? 1 : 0;
}
