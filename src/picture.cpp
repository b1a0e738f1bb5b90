// picture.cpp: PNG pictures into SDL surfaces: through SDL_image on the console, and through
// libpng alone on the desktop, where SDL_image would load five decoders the game never uses.
#include "picture.h"

#include <cstdlib>
#include <cstring>

#include "crisp.h"
#include "layout.h"
#include "platform.h"

#if KORVAN_DESKTOP
#include <csetjmp>
#include <png.h>
#else
#include <SDL/SDL_image.h>
#endif

#if KORVAN_DESKTOP
static void read_bytes(png_structp png, png_bytep data, png_size_t length)
{
    SDL_RWops* file = static_cast<SDL_RWops*>(png_get_io_ptr(png));
    if (SDL_RWread(file, data, 1, int(length)) != int(length))
        png_error(png, "Premature end of PNG file");
}

// The reason is kept for SDL_GetError, as SDL_image keeps it; nothing is printed.
static void on_error(png_structp png, png_const_charp message)
{
    SDL_SetError("%s", message);
    longjmp(png_jmpbuf(png), 1);
}

static void on_warning(png_structp, png_const_charp)
{
}

// An opaque picture padded (1) comes in 32-bit pixels, 0x00RRGGBB: a blit onto a picture of those
// is then a plain copy. Into a target, such a picture is read straight onto its rows at (x, y),
// where it fits whole; the target is returned.
struct Into {
    SDL_Surface* target;
    int x, y;
};

static SDL_Surface* read_png(SDL_RWops* file, int padded, const Into* into)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
    if (!png)
        return NULL;
    png_infop info = png_create_info_struct(png);
    SDL_Surface* volatile picture = NULL;
    png_bytep* volatile rows = NULL;
    if (!info || setjmp(png_jmpbuf(png))) {
        free(rows);
        SDL_FreeSurface(picture);
        png_destroy_read_struct(&png, info ? &info : NULL, NULL);
        return NULL;
    }
    png_set_read_fn(png, file, read_bytes);
    png_read_info(png, info);
    // Any PNG becomes 8-bit RGB, or RGBA where it has transparency.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    if (padded && !(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) &&
        !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
#else
    padded = 0;
#endif
    png_read_update_info(png, info);

    int width = int(png_get_image_width(png, info));
    int height = int(png_get_image_height(png, info));
    int channels = png_get_channels(png, info);
    // The filler counts as a fourth channel.
    int filled = channels == 4 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    Uint32 red = 0x000000FF, green = 0x0000FF00, blue = 0x00FF0000;
    Uint32 alpha = channels == 4 ? 0xFF000000 : 0;
    if (filled) {
        red = 0x00FF0000, blue = 0x000000FF;
        alpha = 0;
    }
#else
    int shift = channels == 4 ? 0 : 8;
    Uint32 red = 0xFF000000 >> shift, green = 0x00FF0000 >> shift, blue = 0x0000FF00 >> shift;
    Uint32 alpha = channels == 4 ? 0x000000FF : 0;
#endif
    SDL_Surface* target = NULL;
    int left = 0, top = 0;
    if (into) {
        target = into->target;
        left = into->x;
        top = into->y;
        if (!filled || target->format->BitsPerPixel != 32 || target->format->Rmask != red ||
            left < 0 || top < 0 || left + width > target->w || top + height > target->h)
            png_error(png, "Not an opaque picture within the target");
    } else {
        picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8 * channels, red, green,
                                       blue, alpha);
        target = picture;
    }
    rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * (height > 0 ? height : 1)));
    if (!target || !rows)
        png_error(png, "Out of memory");
    for (int y = 0; y < height; y++)
        rows[y] = static_cast<png_bytep>(target->pixels) + (top + y) * target->pitch + left * 4 *
                  (into != NULL);
    png_read_image(png, rows);
    png_read_end(png, info);
    free(rows);
    png_destroy_read_struct(&png, &info, NULL);
    return target;
}
#endif

#if KORVAN_DESKTOP
// An opaque picture read a row at a time onto a 16-bit target of its size: no copy of it in
// more bits is ever made.
static int read_png_cut(SDL_RWops* file, SDL_Surface* target)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    png_bytep volatile row = NULL;
    if (!info || setjmp(png_jmpbuf(png))) {
        free(row);
        png_destroy_read_struct(&png, info ? &info : NULL, NULL);
        return 0;
    }
    png_set_read_fn(png, file, read_bytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ||
        png_get_valid(png, info, PNG_INFO_tRNS) ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_error(png, "Not an opaque picture of rows in order");
    png_read_update_info(png, info);
    int width = int(png_get_image_width(png, info));
    int height = int(png_get_image_height(png, info));
    const SDL_PixelFormat* format = target->format;
    if (png_get_channels(png, info) != 3 || width != target->w || height != target->h ||
        format->BytesPerPixel != 2)
        png_error(png, "Not a picture of the target's size");
    row = static_cast<png_bytep>(malloc(3 * width));
    if (!row)
        png_error(png, "Out of memory");
    for (int y = 0; y < height; y++) {
        png_read_row(png, row, NULL);
        Uint16* to = reinterpret_cast<Uint16*>(static_cast<Uint8*>(target->pixels) +
                                               y * target->pitch);
        for (int x = 0; x < width; x++)
            to[x] = Uint16((row[3 * x] >> format->Rloss) << format->Rshift |
                           (row[3 * x + 1] >> format->Gloss) << format->Gshift |
                           (row[3 * x + 2] >> format->Bloss) << format->Bshift);
    }
    png_read_end(png, info);
    free(row);
    png_destroy_read_struct(&png, &info, NULL);
    return 1;
}
#endif

int read_picture_cut(SDL_RWops* file, SDL_Surface* target)
{
#if KORVAN_DESKTOP
    int read = read_png_cut(file, target);
#else
    (void)target;
    int read = 0;
#endif
    SDL_RWclose(file);
    return read;
}

SDL_Surface* read_picture(SDL_RWops* file)
{
#if KORVAN_DESKTOP
    SDL_Surface* picture = read_png(file, 0, NULL);
    SDL_RWclose(file);
    return picture;
#else
    return IMG_LoadTyped_RW(file, 1, const_cast<char*>("PNG"));
#endif
}

SDL_Surface* read_padded_picture(SDL_RWops* file)
{
#if KORVAN_DESKTOP
    SDL_Surface* picture = read_png(file, 1, NULL);
    SDL_RWclose(file);
    return picture;
#else
    return read_picture(file);
#endif
}

int read_picture_into(SDL_RWops* file, SDL_Surface* target, int x, int y)
{
#if KORVAN_DESKTOP
    Into into = {target, x, y};
    int read = read_png(file, 1, &into) != NULL;
#else
    (void)target;
    (void)x;
    (void)y;
    int read = 0;
#endif
    SDL_RWclose(file);
    return read;
}

// The pictures of this layout found larger than its screen, by name: a picture of the player's
// art that will not fit is found out once from its header and never read again in this layout.
// The list belongs to the layout it was found in: the next one installed starts it afresh.
enum { OVERSIZED_MAX = 64 };
static char* oversized[OVERSIZED_MAX];
static int oversized_count;
static int oversized_layout;

static void forget_oversized_pictures()
{
    for (int i = 0; i < oversized_count; i++)
        free(oversized[i]);
    oversized_count = 0;
}

static int is_oversized(const char* name)
{
    if (oversized_layout != layouts_installed) {
        forget_oversized_pictures();
        oversized_layout = layouts_installed;
    }
    for (int i = 0; i < oversized_count; i++)
        if (strcmp(oversized[i], name) == 0)
            return 1;
    return 0;
}

// Beyond the list's room a name is not kept: that picture's header is read again next time.
static void remember_oversized(const char* name)
{
    char* kept = oversized_count < OVERSIZED_MAX ? static_cast<char*>(malloc(strlen(name) + 1))
                                                 : NULL;
    if (kept) {
        strcpy(kept, name);
        oversized[oversized_count++] = kept;
    }
}

// 1 when the PNG header of the file gives a picture wider or higher than the screen; the file is
// then left where it was, at its start. A file without a PNG header is the decoder's to refuse.
static int larger_than_screen(SDL_RWops* file)
{
    static const unsigned char start[16] = {137, 'P', 'N', 'G', 13, 10, 26, 10,
                                            0,   0,   0,   13, 'I', 'H', 'D', 'R'};
    unsigned char header[24];
    int read = SDL_RWread(file, header, 1, sizeof header);
    SDL_RWseek(file, 0, RW_SEEK_SET);
    if (read != int(sizeof header) || memcmp(header, start, sizeof start) != 0)
        return 0;
    // Big-endian, as PNG keeps its numbers; a size beyond an int's range is large all the same.
    Uint32 width = Uint32(header[16]) << 24 | header[17] << 16 | header[18] << 8 | header[19];
    Uint32 height = Uint32(header[20]) << 24 | header[21] << 16 | header[22] << 8 | header[23];
    return width > Uint32(screen_width) || height > Uint32(screen_height);
}

SDL_Surface* load_picture(const char* name)
{
    if (is_oversized(name) || !is_regular_file(name))
        return NULL;
    SDL_Surface* kept = crisp_picture_kept(name);
    if (kept) {
        crisp_picture_read(kept, name);
        return kept;
    }
#if KORVAN_WEB
    // The browser's SDL reads a picture by its name alone, as the browser decoded it when the
    // page loaded: its files are no streams to look into, and the pictures are the build's own.
    return IMG_Load(name);
#endif
    SDL_RWops* file = SDL_RWFromFile(name, "rb");
    if (!file)
        return NULL;
    if (larger_than_screen(file)) {
        SDL_SetError("%s is larger than the screen", name);
        SDL_RWclose(file);
        remember_oversized(name);
        return NULL;
    }
    SDL_Surface* picture = read_picture(file);
    // A desktop window may draw it again larger, by its name.
    crisp_picture_read(picture, name);
    return picture;
}
