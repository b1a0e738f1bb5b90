// crisp.cpp: the game's picture drawn again larger, for a desktop window: each drawing on the
// picture is kept as what it drew (a picture by name, a line of text, a filled rectangle) and
// drawn again at two or three times from the larger picture sets (img/800x600@2/ ...).
#include "crisp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "desktop.h"
#include "layout.h"
#include "picture.h"

#if KORVAN_DESKTOP
// pixman's header ends an enumeration with a comma, which C++98 refuses: the library's, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <pixman.h>
#pragma GCC diagnostic pop

// What a drawing did, in the layout's pixels: its kind, where the drawn thing's top-left
// corner stood, and the rectangle it covered (the target's clip included).
enum { DRAWN_PICTURE, DRAWN_TEXT, DRAWN_FILL, DRAWN_PIXELS, DRAWN_CUTOUT };
struct Drawing {
    int kind;
    int x, y;
    int w, h;       // the drawn thing's own size
    SDL_Rect area;
    int opaque;
    int layout;     // the layout's width it was drawn in: its picture directory
    int panel;      // DRAWN_TEXT: the font
    int shaded;     // DRAWN_TEXT: over its background colour
    SDL_Color colour, background;
    char what[96];  // DRAWN_PICTURE, DRAWN_CUTOUT: the name; DRAWN_TEXT: the text
    char ground[32]; // DRAWN_CUTOUT: the name of the picture its see-through pixels match
};

// A list of drawings; the screen's is the picture itself, bounded: a drawing that covers others
// opaquely takes their place, and beyond the bound the oldest are forgotten (the picture's own
// pixels, scaled, stand in for them).
struct Drawings {
    Drawing* items;
    int count, room;
};

enum { SCREEN_DRAWINGS_MAX = 1024, DRAWINGS_MAX = 512 };

static int started;
// The game's picture, the view's screen, as the window made it, and what is drawn on it.
static SDL_Surface* game_picture;
static Drawings screen_drawings;

// The pictures that drawings are kept for, other than the screen: those read by name, and those
// composed off screen. Known by their address and a stamp in SDL's spare field, which SDL sets
// to 0 in every surface it makes, so that a surface made later at a freed one's address is not
// taken for it. The least used are forgotten first.
struct Kept {
    SDL_Surface* surface;
    Uint32 stamp;
    Uint32 used;
    Drawings drawings;
};
enum { KEPT_MAX = 48 };
static Kept kept[KEPT_MAX];
static Uint32 last_stamp, use_count;

static int overlaps(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* both)
{
    int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    int x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    int y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    if (x1 <= x0 || y1 <= y0)
        return 0;
    if (both) {
        both->x = Sint16(x0);
        both->y = Sint16(y0);
        both->w = Uint16(x1 - x0);
        both->h = Uint16(y1 - y0);
    }
    return 1;
}

static int inside(const SDL_Rect& small, const SDL_Rect& large)
{
    return small.x >= large.x && small.y >= large.y && small.x + small.w <= large.x + large.w &&
           small.y + small.h <= large.y + large.h;
}

static void clear(Drawings* list)
{
    free(list->items);
    list->items = NULL;
    list->count = list->room = 0;
}

static Drawing whole(SDL_Surface* surface, int kind);

// Adds the drawing to the list of the owner (NULL: the screen's); an opaque one first takes the
// place of those it covers whole. A full list forgets its oldest drawing: on the screen the
// layout's own pixels, scaled, stand in for it; a picture composed off screen keeps instead one
// drawing of its pixels as they are.
static void add(Drawings* list, const Drawing& drawing, SDL_Surface* owner)
{
    if (drawing.opaque) {
        int kept_count = 0;
        for (int i = 0; i < list->count; i++)
            if (!inside(list->items[i].area, drawing.area))
                list->items[kept_count++] = list->items[i];
        list->count = kept_count;
    }
    if (owner && list->count == DRAWINGS_MAX) {
        list->items[0] = whole(owner, DRAWN_PIXELS);
        list->count = 1;
    } else if (!owner && list->count == SCREEN_DRAWINGS_MAX) {
        memmove(list->items, list->items + 1, sizeof(Drawing) * (list->count - 1));
        list->count--;
    }
    if (list->count == list->room) {
        int room = list->room ? list->room * 2 : 8;
        Drawing* grown = static_cast<Drawing*>(realloc(list->items, sizeof(Drawing) * room));
        if (!grown)
            return;
        list->items = grown;
        list->room = room;
    }
    list->items[list->count++] = drawing;
}

static Kept* kept_for(SDL_Surface* surface)
{
    if (!surface || !surface->unused1)
        return NULL;
    for (int i = 0; i < KEPT_MAX; i++)
        if (kept[i].surface == surface && kept[i].stamp == surface->unused1) {
            kept[i].used = ++use_count;
            return &kept[i];
        }
    return NULL;
}

// A new entry for the surface, in the place of the least used.
static Kept* keep(SDL_Surface* surface)
{
    Kept* place = &kept[0];
    for (int i = 1; i < KEPT_MAX; i++)
        if (kept[i].used < place->used)
            place = &kept[i];
    clear(&place->drawings);
    place->surface = surface;
    place->stamp = ++last_stamp ? last_stamp : ++last_stamp;
    place->used = ++use_count;
    surface->unused1 = place->stamp;
    return place;
}

static Drawing whole(SDL_Surface* surface, int kind)
{
    Drawing drawing;
    memset(&drawing, 0, sizeof drawing);
    drawing.kind = kind;
    drawing.area.w = Uint16(surface->w);
    drawing.area.h = Uint16(surface->h);
    drawing.w = surface->w;
    drawing.h = surface->h;
    drawing.layout = screen_width;
    drawing.opaque = 1;
    return drawing;
}

static void keep_own_picture(SDL_Surface* picture, const char* name);

void crisp_picture_read(SDL_Surface* picture, const char* name)
{
    if (!started || !picture || strlen(name) >= sizeof(((Drawing*)0)->what))
        return;
    Drawing drawing = whole(picture, DRAWN_PICTURE);
    drawing.opaque = picture->format->Amask == 0;
    strcpy(drawing.what, name);
    add(&keep(picture)->drawings, drawing, picture);
    keep_own_picture(picture, name);
}

void crisp_text_rendered(SDL_Surface* rendered, int panel, const char* text, SDL_Color colour,
                         const SDL_Color* background)
{
    if (!started || !rendered || strlen(text) >= sizeof(((Drawing*)0)->what))
        return;
    Drawing drawing = whole(rendered, DRAWN_TEXT);
    drawing.panel = panel;
    drawing.colour = colour;
    drawing.shaded = background != NULL;
    drawing.opaque = drawing.shaded;
    if (background)
        drawing.background = *background;
    strcpy(drawing.what, text);
    add(&keep(rendered)->drawings, drawing, rendered);
}

// The larger picture: its scale, the game's picture it shows, and what was read for it.
static SDL_Surface* shown;
static int shown_scale;
static int no_larger_set;  // the layout's larger set is missing: the window scales as before
static TTF_Font* larger_fonts[2];

// The small pictures read at the larger scale, kept while it lasts: a square's redraw then reads
// no file.
enum { CACHED_MAX = 16, CACHED_SIDE_MAX = 160 };
struct Cached {
    char name[96];
    int layout;
    SDL_Surface* picture;
};
static Cached cached[CACHED_MAX];
static int cached_count;

// The full-screen pictures of the larger set, the loading picture and the board's background,
// kept decoded while the scale lasts: a whole-board redraw then decodes neither of its
// 2400 x 1800 pictures again, which cost it two thirds of its time. Kept in the game's picture's
// 16 bits, half the room, from which pixman widens them as the window shows them. The two used
// last are kept: 17 MB at three times the 800 x 600 layout.
enum { SCREENFULS_MAX = 2 };
struct Screenful {
    char name[96];
    int layout;
    SDL_Surface* picture;
    Uint32 used;
};
static Screenful screenfuls[SCREENFULS_MAX];
// And the layout's own pictures, decoded as they were read while the scale lasts: the two
// full-screen ones used last (1.4 MB each at 800 x 600) and sixteen small ones (a square, a mark),
// so that a whole-board redraw decodes no picture at all. Each reading gets a copy of its own,
// which it may draw on.
enum { OWN_SMALL_MAX = 16 };
static Screenful own_screenfuls[SCREENFULS_MAX];
static Screenful own_small[OWN_SMALL_MAX];

static SDL_Surface* copy_of(SDL_Surface* picture)
{
    const SDL_PixelFormat* format = picture->format;
    SDL_Surface* copy =
        SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, format->BitsPerPixel,
                             format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!copy)
        return NULL;
    int row = picture->w * format->BytesPerPixel;
    for (int y = 0; y < picture->h; y++)
        memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch,
               static_cast<Uint8*>(picture->pixels) + y * picture->pitch, row);
    return copy;
}

static void forget_pictures(Screenful* pool, int count)
{
    for (int i = 0; i < count; i++) {
        SDL_FreeSurface(pool[i].picture);
        pool[i].picture = NULL;
        pool[i].used = 0;
    }
}

static void keep_own_picture(SDL_Surface* picture, const char* name)
{
    if (!shown || picture->format->palette)
        return;
    Screenful* pool = own_small;
    int count = OWN_SMALL_MAX;
    if (picture->w == screen_width && picture->h == screen_height) {
        pool = own_screenfuls;
        count = SCREENFULS_MAX;
    } else if (picture->w > CACHED_SIDE_MAX / 3 || picture->h > CACHED_SIDE_MAX / 3) {
        return;
    }
    Screenful* place = &pool[0];
    for (int i = 0; i < count; i++) {
        if (pool[i].picture && strcmp(pool[i].name, name) == 0)
            return;
        if (pool[i].used < place->used)
            place = &pool[i];
    }
    SDL_Surface* copy = copy_of(picture);
    if (!copy)
        return;
    SDL_FreeSurface(place->picture);
    strcpy(place->name, name);
    place->picture = copy;
    place->used = ++use_count;
}

SDL_Surface* crisp_picture_kept(const char* name)
{
    if (!started || !shown)
        return NULL;
    for (int i = 0; i < SCREENFULS_MAX + OWN_SMALL_MAX; i++) {
        Screenful& entry = i < SCREENFULS_MAX ? own_screenfuls[i] : own_small[i - SCREENFULS_MAX];
        if (entry.picture && strcmp(entry.name, name) == 0) {
            entry.used = ++use_count;
            return copy_of(entry.picture);
        }
    }
    return NULL;
}

static void forget_larger()
{
    for (int i = 0; i < cached_count; i++)
        SDL_FreeSurface(cached[i].picture);
    cached_count = 0;
    forget_pictures(screenfuls, SCREENFULS_MAX);
    forget_pictures(own_screenfuls, SCREENFULS_MAX);
    forget_pictures(own_small, OWN_SMALL_MAX);
    for (int i = 0; i < 2; i++) {
        if (larger_fonts[i])
            TTF_CloseFont(larger_fonts[i]);
        larger_fonts[i] = NULL;
    }
    SDL_FreeSurface(shown);
    shown = NULL;
    shown_scale = 0;
}

// The directory of the larger set, from the layout's picture directory, the working directory.
static void larger_directory(char* path, int size, int layout, int scale)
{
    snprintf(path, size, "../%s@%d/", layout == 320 ? "320x240" : "800x600", scale);
}

// The picture at the shown scale; NULL where it is missing. The caller frees it unless cached.
static SDL_Surface* larger_picture(const Drawing& drawing, int* is_cached)
{
    *is_cached = 0;
    for (int i = 0; i < cached_count; i++)
        if (cached[i].layout == drawing.layout && strcmp(cached[i].name, drawing.what) == 0) {
            *is_cached = 1;
            return cached[i].picture;
        }
    char path[160];
    larger_directory(path, sizeof path, drawing.layout, shown_scale);
    if (strlen(path) + strlen(drawing.what) >= sizeof path)
        return NULL;
    strcat(path, drawing.what);
    SDL_RWops* file = is_regular_file(path) ? SDL_RWFromFile(path, "rb") : NULL;
    SDL_Surface* picture = file ? read_padded_picture(file) : NULL;
    if (picture && cached_count < CACHED_MAX && picture->w <= CACHED_SIDE_MAX * shown_scale / 3 &&
        picture->h <= CACHED_SIDE_MAX * shown_scale / 3) {
        Cached& entry = cached[cached_count++];
        strcpy(entry.name, drawing.what);
        entry.layout = drawing.layout;
        entry.picture = picture;
        *is_cached = 1;
    }
    return picture;
}

static TTF_Font* larger_font(int panel)
{
    if (!larger_fonts[panel] && is_regular_file("font.ttf"))
        larger_fonts[panel] =
            TTF_OpenFont("font.ttf", (panel ? panel_font_size : font_size) * shown_scale);
    return larger_fonts[panel];
}

static SDL_Rect scaled(const SDL_Rect& area, int scale)
{
    SDL_Rect larger = {Sint16(area.x * scale), Sint16(area.y * scale), Uint16(area.w * scale),
                       Uint16(area.h * scale)};
    return larger;
}

static pixman_image_t* pixman_of(SDL_Surface* surface)
{
    pixman_format_code_t format = surface->format->BitsPerPixel == 16 ? PIXMAN_r5g6b5
                                                                       : PIXMAN_x8r8g8b8;
    return pixman_image_create_bits(format, surface->w, surface->h,
                                    static_cast<uint32_t*>(surface->pixels), surface->pitch);
}

// The game's own pixels in the area, scaled up smooth: for what cannot be drawn again larger.
static void scale_pixels(const SDL_Rect& area)
{
    if (!game_picture)
        return;
    pixman_image_t* source = pixman_of(game_picture);
    pixman_image_t* target = pixman_of(shown);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_int_to_fixed(1) / shown_scale,
                                pixman_int_to_fixed(1) / shown_scale);
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, NULL, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    SDL_Rect larger = scaled(area, shown_scale);
    pixman_image_composite32(PIXMAN_OP_SRC, source, NULL, target, larger.x, larger.y, 0, 0,
                             larger.x, larger.y, larger.w, larger.h);
    pixman_image_unref(source);
    pixman_image_unref(target);
}

// The rectangle of one picture copied onto another at (x, y), converted by pixman.
static void copy_pixels(SDL_Surface* from, const SDL_Rect& area, SDL_Surface* to, int x, int y)
{
    pixman_image_t* source = pixman_of(from);
    pixman_image_t* target = pixman_of(to);
    pixman_image_composite32(PIXMAN_OP_SRC, source, NULL, target, area.x, area.y, 0, 0, x, y,
                             area.w, area.h);
    pixman_image_unref(source);
    pixman_image_unref(target);
}

// A full-screen picture of the larger set in the game's picture's 16 bits: kept, or read from
// its file and kept; NULL where it cannot be read, or where the game's picture has more bits.
static SDL_Surface* screenful(const Drawing& drawing)
{
    Screenful* place = &screenfuls[0];
    for (int i = 0; i < SCREENFULS_MAX; i++) {
        Screenful& entry = screenfuls[i];
        if (entry.picture && entry.layout == drawing.layout &&
            strcmp(entry.name, drawing.what) == 0) {
            entry.used = ++use_count;
            return entry.picture;
        }
        if (entry.used < place->used)
            place = &entry;
    }
    if (game_picture->format->BitsPerPixel != 16)
        return NULL;
    char path[160];
    larger_directory(path, sizeof path, drawing.layout, shown_scale);
    if (strlen(path) + strlen(drawing.what) >= sizeof path)
        return NULL;
    strcat(path, drawing.what);
    SDL_RWops* file = is_regular_file(path) ? SDL_RWFromFile(path, "rb") : NULL;
    if (!file)
        return NULL;
    const SDL_PixelFormat* format = game_picture->format;
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, drawing.w * shown_scale, drawing.h * shown_scale, 16,
                             format->Rmask, format->Gmask, format->Bmask, 0);
    if (!picture) {
        SDL_RWclose(file);
        return NULL;
    }
    if (!read_picture_cut(file, picture)) {
        SDL_FreeSurface(picture);
        return NULL;
    }
    SDL_FreeSurface(place->picture);
    strcpy(place->name, drawing.what);
    place->layout = drawing.layout;
    place->picture = picture;
    place->used = ++use_count;
    return picture;
}

// The larger picture's pixels in the area brought to the game's picture's colours, as the window
// shows those: in 16 bits each channel cut to its 5 or 6 bits, then widened again as pixman
// widens them. A pixel shown at a whole multiple is then the one the layout's picture shows.
static void to_picture_colours(const SDL_Rect& area)
{
    if (game_picture->format->BitsPerPixel != 16)
        return;
    for (int y = area.y; y < area.y + area.h; y++) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shown->pixels) +
                                                y * shown->pitch);
        for (int x = area.x; x < area.x + area.w; x++) {
            Uint32 r = row[x] >> 16 & 0xF8, g = row[x] >> 8 & 0xFC, b = row[x] & 0xF8;
            row[x] = (r | r >> 5) << 16 | (g | g >> 6) << 8 | (b | b >> 5);
        }
    }
}

// A colour on the larger picture as the game's picture holds it (to_picture_colours).
static Uint32 picture_colour(SDL_Color colour)
{
    Uint32 r = colour.r, g = colour.g, b = colour.b;
    if (game_picture->format->BitsPerPixel == 16) {
        r &= 0xF8, g &= 0xFC, b &= 0xF8;
        r |= r >> 5, g |= g >> 6, b |= b >> 5;
    }
    return r << 16 | g << 8 | b;
}

static Uint32* row_of(SDL_Surface* surface, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// A picture cut out at (at) within the clip rectangle of the larger picture: its pixels that
// its ground's picture shows alike are left out. 0 where either cannot be read.
static int draw_cut_out(const Drawing& drawing, const SDL_Rect& at, const SDL_Rect& clip)
{
    Drawing ground = drawing;
    strcpy(ground.what, drawing.ground);
    int picture_cached, ground_cached;
    SDL_Surface* picture = larger_picture(drawing, &picture_cached);
    SDL_Surface* under = larger_picture(ground, &ground_cached);
    int done = picture && under && picture->format->BitsPerPixel == 32 &&
               under->format->BitsPerPixel == 32 && picture->w == under->w &&
               picture->h == under->h && picture->format->Amask == 0 &&
               under->format->Amask == 0;
    if (done) {
        SDL_Rect all = {at.x, at.y, Uint16(picture->w), Uint16(picture->h)}, both;
        SDL_Rect shown_all = {0, 0, Uint16(shown->w), Uint16(shown->h)};
        if (overlaps(all, clip, &both) && overlaps(both, shown_all, &both))
            for (int y = both.y; y < both.y + both.h; y++) {
                const Uint32* from = row_of(picture, y - at.y);
                const Uint32* beneath = row_of(under, y - at.y);
                Uint32* to = row_of(shown, y);
                for (int x = both.x; x < both.x + both.w; x++)
                    if (from[x - at.x] != beneath[x - at.x])
                        to[x] = from[x - at.x];
            }
    }
    if (!picture_cached)
        SDL_FreeSurface(picture);
    if (!ground_cached)
        SDL_FreeSurface(under);
    return done;
}

// Draws the drawing again on the larger picture.
static void draw_larger(const Drawing& drawing)
{
    SDL_Rect clip = scaled(drawing.area, shown_scale);
    SDL_SetClipRect(shown, &clip);
    SDL_Rect at = {Sint16(drawing.x * shown_scale), Sint16(drawing.y * shown_scale), 0, 0};
    int done = 0;
    int whole_picture = drawing.area.x == drawing.x && drawing.area.y == drawing.y &&
                        drawing.area.w == drawing.w && drawing.area.h == drawing.h;
    SDL_Surface* kept_screenful =
        drawing.kind == DRAWN_PICTURE && drawing.layout == screen_width && drawing.opaque &&
                drawing.w == screen_width && drawing.h == screen_height
            ? screenful(drawing)
            : NULL;
    if (kept_screenful) {
        // A full-screen picture, whole or the part of it that shows.
        SDL_Rect part = {Sint16(clip.x - at.x), Sint16(clip.y - at.y), clip.w, clip.h};
        copy_pixels(kept_screenful, part, shown, clip.x, clip.y);
        done = 1;
    } else if (drawing.kind == DRAWN_CUTOUT && drawing.layout == screen_width) {
        done = draw_cut_out(drawing, at, clip);
    } else if (drawing.kind == DRAWN_PICTURE && drawing.layout == screen_width &&
               drawing.opaque && whole_picture &&
               (drawing.w > CACHED_SIDE_MAX / 3 || drawing.h > CACHED_SIDE_MAX / 3)) {
        // Any other large opaque picture drawn whole: read straight onto the larger picture,
        // with no copy of its own.
        char path[160];
        larger_directory(path, sizeof path, drawing.layout, shown_scale);
        if (strlen(path) + strlen(drawing.what) < sizeof path) {
            strcat(path, drawing.what);
            SDL_RWops* file = is_regular_file(path) ? SDL_RWFromFile(path, "rb") : NULL;
            done = file && read_picture_into(file, shown, at.x, at.y);
        }
    } else if (drawing.kind == DRAWN_PICTURE && drawing.layout == screen_width) {
        int is_cached;
        SDL_Surface* picture = larger_picture(drawing, &is_cached);
        done = picture && SDL_BlitSurface(picture, NULL, shown, &at) == 0;
        if (!is_cached)
            SDL_FreeSurface(picture);
    } else if (drawing.kind == DRAWN_TEXT && larger_font(drawing.panel)) {
        TTF_Font* font = larger_font(drawing.panel);
        SDL_Surface* rendered =
            drawing.shaded
                ? TTF_RenderUTF8_Shaded(font, drawing.what, drawing.colour, drawing.background)
                : TTF_RenderUTF8_Blended(font, drawing.what, drawing.colour);
        // The font at a larger size is not exactly that much wider: a line that nothing cut
        // short keeps its last letters, past its place at the layout's size.
        if (rendered && whole_picture) {
            if (rendered->w > clip.w)
                clip.w = Uint16(rendered->w);
            if (rendered->h > clip.h)
                clip.h = Uint16(rendered->h);
            SDL_SetClipRect(shown, &clip);
            SDL_GetClipRect(shown, &clip);
        }
        done = rendered && SDL_BlitSurface(rendered, NULL, shown, &at) == 0;
        SDL_FreeSurface(rendered);
    } else if (drawing.kind == DRAWN_FILL) {
        done = SDL_FillRect(shown, &clip, picture_colour(drawing.colour)) == 0;
    }
    SDL_SetClipRect(shown, NULL);
    // An opaque picture of the larger sets is dithered to those colours already.
    if (!done)
        scale_pixels(drawing.area);
    else if (drawing.kind != DRAWN_FILL && (drawing.kind != DRAWN_PICTURE || !drawing.opaque))
        to_picture_colours(clip);
}

static void draw_on_screen(const Drawing& drawing)
{
    // A fill that lengthens the one drawn last in its colour, as the loading bar grows a step at
    // a time: only its new part is filled again larger.
    Drawing part = drawing;
    const Drawing* last =
        screen_drawings.count ? &screen_drawings.items[screen_drawings.count - 1] : NULL;
    if (drawing.kind == DRAWN_FILL && last && last->kind == DRAWN_FILL &&
        last->area.x == drawing.area.x && last->area.y == drawing.area.y &&
        last->area.h == drawing.area.h && last->area.w < drawing.area.w &&
        memcmp(&last->colour, &drawing.colour, 3) == 0) {
        part.area.x = Sint16(last->area.x + last->area.w);
        part.area.w = Uint16(drawing.area.w - last->area.w);
    }
    add(&screen_drawings, drawing, NULL);
    if (shown)
        draw_larger(part);
}

// The drawing moved by (dx, dy) onto a target, and kept within the rectangle there.
static int moved(Drawing* drawing, int dx, int dy, const SDL_Rect& within)
{
    drawing->x += dx;
    drawing->y += dy;
    drawing->area.x = Sint16(drawing->area.x + dx);
    drawing->area.y = Sint16(drawing->area.y + dy);
    return overlaps(drawing->area, within, &drawing->area);
}

// A blit of a cut-out (keyed) or faded source at (dx, dy) of the game's picture, within the
// area, drawn on the larger picture.
static void draw_altered(SDL_Surface* source, const Drawings* drawn, int dx, int dy,
                         const SDL_Rect& area, int keyed)
{
    if (keyed) {
        Drawing cut = drawn->items[0];
        if (moved(&cut, dx, dy, area))
            draw_larger(cut);
        return;
    }
    // The source's drawings again larger on a picture of their own, its pixels (for what cannot
    // be drawn larger) the source's, then blended on at its alpha.
    SDL_Surface* group = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w * shown_scale,
                                              source->h * shown_scale, 32, 0xFF0000, 0x00FF00,
                                              0x0000FF, 0);
    if (!group) {
        scale_pixels(area);
        return;
    }
    SDL_Surface* screen_shown = shown;
    SDL_Surface* screen_picture = game_picture;
    shown = group;
    game_picture = source;
    for (int i = 0; i < drawn->count; i++)
        draw_larger(drawn->items[i]);
    shown = screen_shown;
    game_picture = screen_picture;
    SDL_SetAlpha(group, SDL_SRCALPHA, source->format->alpha);
    SDL_Rect clip = scaled(area, shown_scale);
    SDL_SetClipRect(shown, &clip);
    SDL_Rect at = {Sint16(dx * shown_scale), Sint16(dy * shown_scale), 0, 0};
    SDL_BlitSurface(group, NULL, shown, &at);
    SDL_SetClipRect(shown, NULL);
    SDL_GetClipRect(shown, &clip);
    SDL_FreeSurface(group);
    to_picture_colours(clip);
}

// The target's list: the screen's, or a kept picture's, kept afresh for a surface the view made
// itself (what it holds already stands as its pixels).
static Drawings* list_of(SDL_Surface* target)
{
    if (target == game_picture)
        return &screen_drawings;
    Kept* entry = kept_for(target);
    if (entry)
        return &entry->drawings;
    entry = keep(target);
    add(&entry->drawings, whole(target, DRAWN_PIXELS), target);
    return &entry->drawings;
}

void crisp_blit(SDL_Surface* source, const SDL_Rect* part, SDL_Surface* target, int x, int y)
{
    if (!started || !source || !target)
        return;
    SDL_Rect from = {0, 0, Uint16(source->w), Uint16(source->h)};
    if (part && !overlaps(*part, from, &from))
        return;
    // Where it lands: the part at (x, y), within the target's clip rectangle.
    SDL_Rect within = {Sint16(x), Sint16(y), from.w, from.h};
    if (!overlaps(within, target->clip_rect, &within))
        return;
    Drawings* list = list_of(target);
    // The game's picture itself copied off, as a slide keeps the squares it passes over: what
    // was drawn there goes with it.
    Kept* entry = kept_for(source);
    Drawings* drawn = source == game_picture ? &screen_drawings : entry ? &entry->drawings : NULL;
    // A blit changed by the source's own settings, a colour key or an alpha for the whole
    // surface (a fade), or its alpha channel copied unblended, lands as its pixels: a drawing
    // again from the larger picture would leave the setting out.
    const SDL_PixelFormat* format = source->format;
    int keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    int faded = format->Amask == 0 && (source->flags & SDL_SRCALPHA) &&
                format->alpha != SDL_ALPHA_OPAQUE;
    int altered = keyed || faded || (format->Amask != 0 && !(source->flags & SDL_SRCALPHA));
    // But a cut-out unit and a fading picture, as a slide draws them on the screen a frame at a
    // time, are drawn larger all the same: the cut-out as it was told, the fade from the
    // drawings blended at its alpha. The screen keeps them as their pixels, for the frame only.
    int drawn_larger_altered =
        target == game_picture && drawn && drawn->count &&
        ((keyed && !faded && format->Amask == 0 && drawn->count == 1 &&
          drawn->items[0].kind == DRAWN_CUTOUT) ||
         (faded && !keyed));
    if (drawn_larger_altered) {
        Drawing pixels = whole(source, DRAWN_PIXELS);
        if (moved(&pixels, x - from.x, y - from.y, within)) {
            add(&screen_drawings, pixels, NULL);
            if (shown)
                draw_altered(source, drawn, x - from.x, y - from.y, pixels.area, keyed);
        }
        return;
    }
    if (!drawn || drawn->count == 0 || altered) {
        // A surface nobody told of: its pixels as they land.
        Drawing pixels = whole(source, DRAWN_PIXELS);
        if (moved(&pixels, x - from.x, y - from.y, within))
            target == game_picture ? draw_on_screen(pixels) : add(list, pixels, target);
        return;
    }
    for (int i = 0; i < drawn->count; i++) {
        Drawing drawing = drawn->items[i];
        if (!moved(&drawing, x - from.x, y - from.y, within))
            continue;
        if (target == game_picture)
            draw_on_screen(drawing);
        else
            add(list, drawing, target);
    }
}

void crisp_cut_out(SDL_Surface* cut, const char* picture, const char* ground)
{
    if (!started || !cut || strlen(picture) >= sizeof(((Drawing*)0)->what) ||
        strlen(ground) >= sizeof(((Drawing*)0)->ground))
        return;
    Drawing drawing = whole(cut, DRAWN_CUTOUT);
    drawing.opaque = 0;
    strcpy(drawing.what, picture);
    strcpy(drawing.ground, ground);
    Kept* entry = kept_for(cut);
    if (!entry)
        entry = keep(cut);
    clear(&entry->drawings);
    add(&entry->drawings, drawing, cut);
}

void crisp_fill(SDL_Surface* target, const SDL_Rect* area, SDL_Color colour)
{
    if (!started || !target)
        return;
    SDL_Rect filled = {0, 0, Uint16(target->w), Uint16(target->h)};
    if (area && !overlaps(*area, filled, &filled))
        return;
    if (!overlaps(filled, target->clip_rect, &filled))
        return;
    Drawing drawing = whole(target, DRAWN_FILL);
    drawing.area = filled;
    drawing.colour = colour;
    if (target == game_picture)
        draw_on_screen(drawing);
    else
        add(list_of(target), drawing, target);
}

void crisp_start(int on)
{
    started = on;
}

void crisp_forget_screen(SDL_Surface* picture)
{
    game_picture = picture;
    clear(&screen_drawings);
    forget_larger();
    no_larger_set = 0;
}

int crisp_scale_for(int shown_width, int picture_width)
{
    if (shown_width <= picture_width)
        return 1;
    return shown_width <= 2 * picture_width ? 2 : 3;
}

SDL_Surface* crisp_shown(int wanted, int* scale)
{
    *scale = 1;
    if (!started || !game_picture || wanted < 2 || no_larger_set)
        return NULL;
    if (shown && shown_scale == wanted) {
        *scale = wanted;
        return shown;
    }
    forget_larger();
    char path[64];
    larger_directory(path, sizeof path, screen_width, wanted);
    if (access(path, X_OK) != 0) {
        no_larger_set = 1;
        return NULL;
    }
    // In 32-bit pixels, which pixman smooths from some eight times as fast as from 16 bits.
    shown = SDL_CreateRGBSurface(SDL_SWSURFACE, game_picture->w * wanted,
                                 game_picture->h * wanted, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (!shown)
        return NULL;
    shown_scale = wanted;
    // The game's own pixels first, for anything its drawings leave out, then each drawing again.
    SDL_Rect all = {0, 0, Uint16(game_picture->w), Uint16(game_picture->h)};
    scale_pixels(all);
    for (int i = 0; i < screen_drawings.count; i++)
        draw_larger(screen_drawings.items[i]);
    *scale = wanted;
    return shown;
}
#else
void crisp_picture_read(SDL_Surface*, const char*)
{
}
SDL_Surface* crisp_picture_kept(const char*)
{
    return NULL;
}
void crisp_text_rendered(SDL_Surface*, int, const char*, SDL_Color, const SDL_Color*)
{
}
void crisp_blit(SDL_Surface*, const SDL_Rect*, SDL_Surface*, int, int)
{
}
void crisp_cut_out(SDL_Surface*, const char*, const char*)
{
}
void crisp_fill(SDL_Surface*, const SDL_Rect*, SDL_Color)
{
}
void crisp_start(int)
{
}
void crisp_forget_screen(SDL_Surface*)
{
}
int crisp_scale_for(int, int)
{
    return 1;
}
SDL_Surface* crisp_shown(int, int* scale)
{
    *scale = 1;
    return NULL;
}
#endif
