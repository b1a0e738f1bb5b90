// window.cpp: the game's picture in its window: on an X desktop drawn off screen and scaled with
// pixman into a window of any size, or the whole screen; on the console and with SDL's dummy
// driver drawn straight on the video surface, one pixel of the picture to one of the window.
#include "window.h"

#include <cstdio>
#include <cstring>

#include "crisp.h"
#include "desktop.h"
#include "window_place.h"

#if KORVAN_DESKTOP
// pixman's header ends an enumeration with a comma, which C++98 refuses: the library's, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <pixman.h>
#pragma GCC diagnostic pop
#endif

// Called after the video mode is set or the full-screen toggled. SDL 1.2 then reads which keys
// the X server holds down, and a key it finds down (the one that asked for the change, not yet
// let go) swallows that key's next press, which SDL takes for a repeat of the held key. Its state
// is forgotten, so that every press counts. The console's builds do nothing.
static void forget_held_keys()
{
#if KORVAN_DESKTOP
    int count = 0;
    Uint8* held = SDL_GetKeyState(&count);
    memset(held, 0, count);
#endif
}

static int full;              // the display shows full-screen
static SDL_Surface* window;   // the video surface
static SDL_Surface* picture;  // what the game draws on: the video surface itself unless scaled

// The largest window side: classic SDL 1.2 refuses a scanline of 16384 pixels ("A scanline is too
// wide") and SDL 2, under sdl12-compat, a texture that wide; a window near it would cost a
// gigabyte of pixels anyway.
enum { LARGEST_WINDOW_SIDE = 16383 };

void cap_window_size(int* width, int* height, int screen_w, int screen_h)
{
    int widest = screen_w > 0 && screen_w < LARGEST_WINDOW_SIDE ? screen_w : LARGEST_WINDOW_SIDE;
    int highest = screen_h > 0 && screen_h < LARGEST_WINDOW_SIDE ? screen_h : LARGEST_WINDOW_SIDE;
    if (*width > widest)
        *width = widest;
    if (*height > highest)
        *height = highest;
}

// The picture scaled to fit a window, its aspect kept: its place and size in the window.
struct Fit {
    int x, y, w, h;
};

static Fit fit_picture(int window_width, int window_height, int picture_width, int picture_height)
{
    Fit fit;
    if (window_width * picture_height <= window_height * picture_width) {
        // Narrower than the picture: bars above and below.
        fit.w = window_width;
        fit.h = picture_height * window_width / picture_width;
    } else {
        fit.h = window_height;
        fit.w = picture_width * window_height / picture_height;
    }
    // However small the window, the picture keeps a pixel.
    if (fit.w < 1)
        fit.w = 1;
    if (fit.h < 1)
        fit.h = 1;
    fit.x = (window_width - fit.w) / 2;
    fit.y = (window_height - fit.h) / 2;
    return fit;
}

int window_point_to_picture(int window_width, int window_height, int picture_width,
                            int picture_height, int* x, int* y)
{
    if (window_width < 1 || window_height < 1 || picture_width < 1 || picture_height < 1)
        return 0;
    Fit fit = fit_picture(window_width, window_height, picture_width, picture_height);
    if (*x < fit.x || *y < fit.y || *x >= fit.x + fit.w || *y >= fit.y + fit.h)
        return 0;
    *x = (*x - fit.x) * picture_width / fit.w;
    *y = (*y - fit.y) * picture_height / fit.h;
    return 1;
}

int window_to_game(int* x, int* y)
{
    if (!window || !picture)
        return 0;
    return window_point_to_picture(window->w, window->h, picture->w, picture->h, x, y);
}

#if KORVAN_DESKTOP
static int scaling;                          // 1 on X: the picture is scaled into the window
static int scaling_known;                    // the video driver has been asked
static int desktop_width, desktop_height;    // the screen's own size, before any mode was set
static int windowed_width, windowed_height;  // the window's size out of full-screen, on X
static int sized_by_player;                  // the window's size is the player's, not a layout's
static int start_width, start_height;        // the first window's size; 0 for the layout's own
static int start_refused;                    // the first window's size was refused
static int resize_width, resize_height;      // the last size a resize asked for, not yet done
static int resize_capped;                    // that size was brought within the screen
static int exposed;                          // the window must be shown whole again
// sdl12-compat shows a part of the window at its next frame, when the queue is next looked at or
// the window next changes: when that part was shown while its frame may still wait (0 for none).
static int presents_later;
static Uint32 shown_at;
// sdl12-compat's frame lasts a display's refresh: the queue is looked at once a 60 Hz frame has
// passed, and again once a 30 Hz one has, for the slowest displays.
enum { FRAME_60_HZ = 17, FRAME_30_HZ = 34 };

// The bits of a colour mask.
static int mask_bits(Uint32 mask)
{
    int bits = 0;
    for (; mask; mask >>= 1)
        bits += mask & 1;
    return bits;
}

// The pixman format of an SDL surface's pixels, from its masks; 0 for one pixman cannot draw.
static pixman_format_code_t pixel_format(const SDL_PixelFormat* format)
{
    int type = format->Rmask > format->Bmask ? PIXMAN_TYPE_ARGB : PIXMAN_TYPE_ABGR;
    pixman_format_code_t code = pixman_format_code_t(
        PIXMAN_FORMAT(format->BitsPerPixel, type, 0, mask_bits(format->Rmask),
                      mask_bits(format->Gmask), mask_bits(format->Bmask)));
    return pixman_format_supported_destination(code) ? code : pixman_format_code_t(0);
}

static pixman_image_t* pixman_image(SDL_Surface* surface)
{
    pixman_format_code_t format = pixel_format(surface->format);
    if (!format)
        return NULL;
    return pixman_image_create_bits(format, surface->w, surface->h,
                                    static_cast<uint32_t*>(surface->pixels), surface->pitch);
}

// What the window scales from: the game's picture, or where the window shows it larger than
// its layout, the picture drawn again at two or three times (crisp.h), which it then shrinks or
// enlarges a little at most.
static SDL_Surface* scaled_source(const Fit& fit)
{
    int scale;
    SDL_Surface* larger = crisp_shown(crisp_scale_for(fit.w, picture->w), &scale);
    return larger ? larger : picture;
}

// Only while the window shows the picture smaller than its layout: the picture again in 32-bit
// pixels, brought up to date where it changed before each scaling, which pixman smooths from
// some eight times as fast as from the picture's own 16 bits. None at the layout's size or
// larger, where the window copies the picture or scales its larger copy.
static pixman_image_t* smaller_copy;

static void forget_smaller_copy()
{
    if (smaller_copy)
        pixman_image_unref(smaller_copy);
    smaller_copy = NULL;
}

// Brings the smaller window's copy up to date in the picture's rectangle (x, y, w, h), made
// whole first; let go once the window no longer shows the picture smaller.
static void update_smaller_copy(int x, int y, int w, int h)
{
    Fit fit = fit_picture(window->w, window->h, picture->w, picture->h);
    if (fit.w >= picture->w) {
        forget_smaller_copy();
        return;
    }
    if (!smaller_copy) {
        smaller_copy = pixman_image_create_bits(PIXMAN_x8r8g8b8, picture->w, picture->h, NULL, 0);
        x = y = 0;
        w = picture->w;
        h = picture->h;
    }
    pixman_image_t* source = pixman_image(picture);
    if (source && smaller_copy)
        pixman_image_composite32(PIXMAN_OP_SRC, source, NULL, smaller_copy, x, y, 0, 0, x, y, w,
                                 h);
    if (source)
        pixman_image_unref(source);
}

// Scales the picture into the window's rectangle from (x0, y0) to (x1, y1), the window's pixels
// only: sharp (nearest pixel) at whole multiples, smooth (bilinear) between them.
static void scale_into_window(int x0, int y0, int x1, int y1)
{
    Fit fit = fit_picture(window->w, window->h, picture->w, picture->h);
    SDL_Surface* from = scaled_source(fit);
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0)
        return;
    pixman_image_t* source = from == picture && smaller_copy ? pixman_image_ref(smaller_copy)
                                                              : pixman_image(from);
    pixman_image_t* target = pixman_image(window);
    if (source && target) {
        // pixman's transform maps the window's pixels back to the source's, in 16.16 fixed point.
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, (from->w << 16) / fit.w, (from->h << 16) / fit.h);
        pixman_image_set_transform(source, &transform);
        int sharp = fit.w % from->w == 0 && fit.h % from->h == 0;
        pixman_image_set_filter(source, sharp ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                                NULL, 0);
        // The picture's edge pixels, not black, blend in at its border.
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, source, NULL, target, x0 - fit.x, y0 - fit.y, 0,
                                 0, x0, y0, x1 - x0, y1 - y0);
        pixman_image_set_transform(source, NULL);
    }
    if (source)
        pixman_image_unref(source);
    if (target)
        pixman_image_unref(target);
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
}

// The whole window drawn again from the picture: the bars black, the picture scaled between.
static void show_whole_picture()
{
    if (!window || !picture || !window->pixels)
        return;
    Fit fit = fit_picture(window->w, window->h, picture->w, picture->h);
    update_smaller_copy(0, 0, picture->w, picture->h);
    SDL_FillRect(window, NULL, SDL_MapRGB(window->format, 0, 0, 0));
    scale_into_window(fit.x, fit.y, fit.x + fit.w, fit.y + fit.h);
    SDL_UpdateRect(window, 0, 0, 0, 0);
}

// The window at a size, full-screen or not; NULL when the display refuses it. Maximize and
// resize are the player's: the window sets no fixed size.
static SDL_Surface* reopened_window(int width, int height, int full_screen)
{
    SDL_Surface* opened =
        SDL_SetVideoMode(width, height, 0, full_screen ? SDL_FULLSCREEN : SDL_RESIZABLE);
    forget_held_keys();
    return opened;
}

// A window at the size, or where the display refuses it, at the layout's own size, which the
// player's size then gives way to; NULL when neither opens.
static SDL_Surface* window_or_layout_size(int width, int height)
{
    SDL_Surface* opened = reopened_window(width, height, 0);
    if (opened || !picture || (width == picture->w && height == picture->h))
        return opened;
    windowed_width = picture->w;
    windowed_height = picture->h;
    sized_by_player = 0;
    return reopened_window(windowed_width, windowed_height, 0);
}

// Full-screen's size: the desktop's own resolution, so that the display changes no mode; without
// one known, the picture's own size.
static void full_screen_size(int* width, int* height)
{
    *width = desktop_width > 0 ? desktop_width : picture->w;
    *height = desktop_height > 0 ? desktop_height : picture->h;
}

// The game's picture off screen, in the layout's size and depth.
static SDL_Surface* new_picture(int width, int height, int depth)
{
    if (depth == 16)
        return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
}

// Asked once, after SDL has started: is the window on X, and how large is the desktop?
static void know_the_display()
{
    if (scaling_known)
        return;
    scaling_known = 1;
    char driver[32];
    scaling = SDL_VideoDriverName(driver, sizeof driver) && strcmp(driver, "x11") == 0;
    presents_later = SDL_Linked_Version()->patch >= 50;
    crisp_start(scaling);
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (scaling && info) {
        desktop_width = info->current_w;
        desktop_height = info->current_h;
    }
}

// The layout's picture in a window: the size the player gave the window, the first window's
// size from start_window_size, or else the layout's own. A window at the layout's own size
// follows a layout switch; one the player sized keeps its size.
static SDL_Surface* open_scaled_screen(int width, int height, int depth)
{
    SDL_Surface* fresh = new_picture(width, height, depth);
    if (!fresh)
        return NULL;
    int first = start_width > 0 && start_height > 0;
    if (first) {
        // A kept size that is the layout's own follows the layout as before; one larger than the
        // screen is brought within it.
        cap_window_size(&start_width, &start_height, desktop_width, desktop_height);
        windowed_width = start_width;
        windowed_height = start_height;
        sized_by_player = start_width != width || start_height != height;
        start_width = start_height = 0;
    } else if (!sized_by_player || windowed_width < 1) {
        windowed_width = width;
        windowed_height = height;
    }
    SDL_FreeSurface(picture);
    picture = fresh;
    forget_smaller_copy();
    crisp_forget_screen(picture);
    int full_width, full_height;
    full_screen_size(&full_width, &full_height);
    int player_sized = sized_by_player;
    SDL_Surface* opened = full ? reopened_window(full_width, full_height, 1)
                               : window_or_layout_size(windowed_width, windowed_height);
    // The first window given way to the layout's size: the size it was given cannot open.
    if (first && player_sized && !sized_by_player)
        start_refused = 1;
    window = opened;
    if (!opened)
        return NULL;
    resize_width = resize_height = 0;
    exposed = 0;
    show_whole_picture();
    return picture;
}
#endif

SDL_Surface* open_screen(int width, int height, int depth)
{
#if KORVAN_DESKTOP
    know_the_display();
    if (scaling)
        return open_scaled_screen(width, height, depth);
#endif
    window = SDL_SetVideoMode(width, height, depth, 0);
    picture = window;
    // A mode set afresh opens in a window.
    full = 0;
    forget_held_keys();
    return window;
}

int is_fullscreen()
{
    return full;
}

int set_fullscreen(int on)
{
#if KORVAN_DESKTOP
    if (scaling) {
        if (!window || on == full)
            return window != NULL;
        int width, height;
        full_screen_size(&width, &height);
        if (on)
            note_window_place();
        SDL_Surface* opened = on ? reopened_window(width, height, 1)
                                 : reopened_window(windowed_width, windowed_height, 0);
        if (!opened) {
            // Back to the window as it was.
            full = 0;
            window = window_or_layout_size(windowed_width, windowed_height);
            show_whole_picture();
            put_window_back();
            return !on;
        }
        window = opened;
        full = on;
        show_whole_picture();
        // Out of full-screen, the window goes back where it stood.
        if (!on)
            put_window_back();
        return 1;
    }
#endif
    if (window && full == (on != 0))
        return 1;
    return toggle_fullscreen();
}

int toggle_fullscreen()
{
#if KORVAN_DESKTOP
    if (scaling)
        return set_fullscreen(!full);
#endif
    int toggled = window && SDL_WM_ToggleFullScreen(window) == 1;
    if (toggled)
        full = !full;
    forget_held_keys();
    return toggled;
}

void switch_fullscreen()
{
    printf("Conf: Switch Fullscreen ");
    int asked = !is_fullscreen();
    toggle_fullscreen();
    printf(asked ? "On\n" : "Off\n");
}

#if KORVAN_DESKTOP
// Shows the window's rectangle. On sdl12-compat a second change, of one of its pixels, presents
// it at once when a frame has passed since the last; otherwise at the frame, which the wait for
// a key makes sure of (window_present_wait).
static void update_window(int x, int y, int w, int h)
{
    SDL_UpdateRect(window, x, y, w, h);
    if (!presents_later)
        return;
    SDL_UpdateRect(window, x, y, 1, 1);
    shown_at = SDL_GetTicks() | 1;
}
#endif

int window_present_wait()
{
#if KORVAN_DESKTOP
    if (shown_at) {
        int since = int(SDL_GetTicks() - shown_at);
        if (since < FRAME_60_HZ)
            return FRAME_60_HZ - since;
        return since < FRAME_30_HZ ? FRAME_30_HZ - since : 0;
    }
#endif
    return -1;
}

void present_picture(const SDL_Rect* changed)
{
    if (!window)
        return;
#if KORVAN_DESKTOP
    if (scaling) {
        if (!picture || changed->w == 0 || changed->h == 0)
            return;
        // The window's pixels that the changed ones cover, a pixel more each side for the
        // smoothing, which reads the picture's neighbours.
        Fit fit = fit_picture(window->w, window->h, picture->w, picture->h);
        int x0 = fit.x + changed->x * fit.w / picture->w - 1;
        int y0 = fit.y + changed->y * fit.h / picture->h - 1;
        int x1 = fit.x + ((changed->x + changed->w) * fit.w + picture->w - 1) / picture->w + 1;
        int y1 = fit.y + ((changed->y + changed->h) * fit.h + picture->h - 1) / picture->h + 1;
        if (x0 < fit.x)
            x0 = fit.x;
        if (y0 < fit.y)
            y0 = fit.y;
        if (x1 > fit.x + fit.w)
            x1 = fit.x + fit.w;
        if (y1 > fit.y + fit.h)
            y1 = fit.y + fit.h;
        if (x1 <= x0 || y1 <= y0)
            return;
        update_smaller_copy(changed->x, changed->y, changed->w, changed->h);
        scale_into_window(x0, y0, x1, y1);
        update_window(x0, y0, x1 - x0, y1 - y0);
        return;
    }
#else
    (void)changed;
#endif
    SDL_Flip(window);
}

int take_window_event(const SDL_Event* event)
{
#if KORVAN_DESKTOP
    if (!scaling)
        return 0;
    if (event->type == SDL_VIDEORESIZE) {
        // Only the last size of a storm counts; full-screen keeps the screen's.
        if (!full) {
            resize_width = event->resize.w;
            resize_height = event->resize.h;
            resize_capped = 0;
            if (resize_width > 0 && resize_height > 0) {
                cap_window_size(&resize_width, &resize_height, desktop_width, desktop_height);
                resize_capped = resize_width != event->resize.w || resize_height != event->resize.h;
            }
        }
        return 1;
    }
    if (event->type == SDL_VIDEOEXPOSE) {
        exposed = 1;
        return 1;
    }
#else
    (void)event;
#endif
    return 0;
}

void settle_window()
{
#if KORVAN_DESKTOP
    // The queue was just looked at: a frame that was due has been presented.
    if (window_present_wait() == 0)
        shown_at = 0;
    if (!scaling || !window)
        return;
    // A window made larger than the screen by another program is opened again within it, even
    // at the size the game's surface has already: the window itself must shrink back.
    if (resize_width > 0 && resize_height > 0 &&
        (resize_capped || resize_width != window->w || resize_height != window->h)) {
        SDL_Surface* opened = reopened_window(resize_width, resize_height, 0);
        if (opened) {
            window = opened;
            windowed_width = resize_width;
            windowed_height = resize_height;
            sized_by_player = 1;
        } else {
            window = window_or_layout_size(windowed_width, windowed_height);
        }
        show_whole_picture();
        exposed = 0;
    }
    resize_width = resize_height = 0;
    resize_capped = 0;
    // The window's surface still holds the scaled picture: shown again, not scaled again.
    if (exposed && window)
        SDL_UpdateRect(window, 0, 0, 0, 0);
    exposed = 0;
#endif
}

void window_size(int* width, int* height)
{
#if KORVAN_DESKTOP
    if (scaling) {
        *width = windowed_width;
        *height = windowed_height;
        return;
    }
#endif
    *width = window ? window->w : 0;
    *height = window ? window->h : 0;
}

void start_window_size(int width, int height)
{
#if KORVAN_DESKTOP
    start_width = width;
    start_height = height;
    start_refused = 0;
#else
    (void)width;
    (void)height;
#endif
}

int kept_window_refused()
{
#if KORVAN_DESKTOP
    return start_refused;
#else
    return 0;
#endif
}
