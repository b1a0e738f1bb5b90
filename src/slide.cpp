// slide.cpp: moves that slide and the dragged unit, laid over the picture the view draws.
#include "slide.h"

#include <SDL/SDL.h>
#include <cstring>

#include "crisp.h"
#include "desktop.h"
#include "game.h"
#include "input.h"
#include "layout.h"
#include "output.h"
#include "picture.h"
#include "platform.h"
#include "preferences.h"
#include "sound.h"

#if KORVAN_DESKTOP
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

void (*slide_frame_hook)(int phase, int elapsed);

// ---- Pixels kept and put back --------------------------------------------------------------

// A rectangle of the picture's pixels, kept to be drawn back where it came from.
struct Kept {
    SDL_Surface* pixels;
    int x, y;
};

static Kept nothing_kept()
{
    Kept kept = {NULL, 0, 0};
    return kept;
}

// A surface of the picture's own format, so that drawing it back changes no pixel.
static SDL_Surface* surface_like_screen(int w, int h)
{
    const SDL_PixelFormat* format = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask,
                                format->Gmask, format->Bmask, 0);
}

// The picture's pixels of the rectangle, the part of it on the picture.
static Kept keep(int x, int y, int w, int h)
{
    Kept kept = nothing_kept();
    int x1 = x + w, y1 = y + h;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x1 > screen->w)
        x1 = screen->w;
    if (y1 > screen->h)
        y1 = screen->h;
    if (x1 <= x || y1 <= y)
        return kept;
    kept.pixels = surface_like_screen(x1 - x, y1 - y);
    if (!kept.pixels)
        return kept;
    SDL_Rect from = {Sint16(x), Sint16(y), Uint16(x1 - x), Uint16(y1 - y)};
    SDL_BlitSurface(screen, &from, kept.pixels, NULL);
    // Told as drawn, so that putting them back draws a window shown larger afresh, not scaled.
    crisp_blit(screen, &from, kept.pixels, 0, 0);
    kept.x = x;
    kept.y = y;
    return kept;
}

static void put_back(const Kept& kept)
{
    if (kept.pixels)
        blit(kept.pixels, screen, kept.x, kept.y);
}

static void let_go(Kept* kept)
{
    SDL_FreeSurface(kept->pixels);
    *kept = nothing_kept();
}

static int square_left(int x)
{
    int px, py;
    square_place(x, 1, &px, &py);
    return px;
}

static int square_top(int y)
{
    int px, py;
    square_place(1, y, &px, &py);
    return py;
}

static Kept keep_square(int x, int y)
{
    return keep(square_left(x), square_top(y), place_size, place_size);
}

// A square-sized surface showing the picture drawn on it.
static SDL_Surface* square_of(const char* name)
{
    SDL_Surface* square = surface_like_screen(place_size, place_size);
    SDL_Surface* picture = load_picture(name);
    if (square && picture)
        blit(picture, square, 0, 0);
    SDL_FreeSurface(picture);
    return square;
}

// ---- The unit alone -------------------------------------------------------------------------

static Uint32 pixel(SDL_Surface* surface, int x, int y)
{
    Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        return reinterpret_cast<Uint16*>(row)[x];
    return reinterpret_cast<Uint32*>(row)[x];
}

static void set_pixel(SDL_Surface* surface, int x, int y, Uint32 value)
{
    Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        reinterpret_cast<Uint16*>(row)[x] = Uint16(value);
    else
        reinterpret_cast<Uint32*>(row)[x] = value;
}

// A unit's picture without its square: each pixel that the empty black square shows alike is
// see-through, so that the unit alone glides over the board. A colour that no pixel of the unit
// has keys them out.
static SDL_Surface* unit_alone(int code)
{
    static const char* const names[] = {"unit_1.png", "unit_2.png", "unit_3.png", "unit_4.png"};
    if (code < WHITE_MAN || code > BLACK_KING)
        return NULL;
    SDL_Surface* unit = square_of(names[code - 1]);
    SDL_Surface* ground = square_of("black.png");
    int bytes = unit ? unit->format->BytesPerPixel : 0;
    // The browser's SDL has pixels only while a surface is locked, and no colour key: there the
    // see-through pixels are made so in the surface's own alpha.
    if (ground && (bytes == 2 || bytes == 4) && SDL_LockSurface(unit) == 0) {
        SDL_LockSurface(ground);
        static const Uint8 keys[4][3] = {{255, 0, 255}, {0, 255, 255}, {255, 255, 0}, {1, 2, 3}};
        for (int k = 0; k < 4; k++) {
            Uint32 key = SDL_MapRGB(unit->format, keys[k][0], keys[k][1], keys[k][2]);
            int used = 0;
            for (int y = 0; y < unit->h && !used; y++)
                for (int x = 0; x < unit->w; x++)
                    if (pixel(unit, x, y) == key && pixel(ground, x, y) != key) {
                        used = 1;
                        break;
                    }
            if (used)
                continue;
            for (int y = 0; y < unit->h; y++)
                for (int x = 0; x < unit->w; x++)
                    if (pixel(unit, x, y) == pixel(ground, x, y))
                        set_pixel(unit, x, y, KORVAN_WEB ? 0 : key);
            if (!KORVAN_WEB)
                SDL_SetColorKey(unit, SDL_SRCCOLORKEY, key);
            crisp_cut_out(unit, names[code - 1], "black.png");
            break;
        }
        SDL_UnlockSurface(ground);
        SDL_UnlockSurface(unit);
    }
    SDL_FreeSurface(ground);
    return unit;
}

// ---- A slide --------------------------------------------------------------------------------

// The board before the command, and whether it was kept for the command now shown.
static int board_before[9][9];
static int board_kept;

void remember_board()
{
    memcpy(board_before, field, sizeof board_before);
    board_kept = 1;
}

static int side_of(int code)
{
    if (code == WHITE_MAN || code == WHITE_KING)
        return 1;
    return code == BLACK_MAN || code == BLACK_KING ? 2 : 0;
}

// The move a command made, from the board before it to the board now: one unit gone from its
// square to an empty one, and units of the other side gone.
enum { MOST_TAKEN = 12 };
struct Found_move {
    int from_x, from_y, to_x, to_y;
    int code;
    int taken_count;
    int taken_x[MOST_TAKEN], taken_y[MOST_TAKEN];
};

static int found_move(Found_move* move)
{
    if (!board_kept)
        return 0;
    int arrived = 0, left = 0, gone_x[MOST_TAKEN + 1], gone_y[MOST_TAKEN + 1];
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int before = board_before[x][y], now = field[x][y];
            if (before == now)
                continue;
            if (side_of(before) == 0 && side_of(now) && !arrived++) {
                move->to_x = x;
                move->to_y = y;
            } else if (side_of(before) && now == EMPTY && left <= MOST_TAKEN) {
                gone_x[left] = x;
                gone_y[left++] = y;
            } else {
                // Anything else, a take-back or a board put back whole: no single move.
                return 0;
            }
        }
    if (arrived != 1)
        return 0;
    int mover = side_of(field[move->to_x][move->to_y]), movers = 0;
    move->taken_count = 0;
    for (int i = 0; i < left; i++) {
        if (side_of(board_before[gone_x[i]][gone_y[i]]) == mover) {
            movers++;
            move->from_x = gone_x[i];
            move->from_y = gone_y[i];
        } else if (move->taken_count < MOST_TAKEN) {
            move->taken_x[move->taken_count] = gone_x[i];
            move->taken_y[move->taken_count++] = gone_y[i];
        }
    }
    if (movers != 1)
        return 0;
    move->code = board_before[move->from_x][move->from_y];
    return 1;
}

struct Slide {
    SDL_Surface* unit;
    int from_x, from_y, to_x, to_y; // the unit's top-left corner, in the picture's pixels
    int time;                       // milliseconds
    Kept arrival;                   // the target as it looked before the unit came
    int fading_count;
    Kept fading[MOST_TAKEN];        // the taken units' squares as they looked before
    Kept after;                     // everything the slide draws over, as the command left it
};

static void draw_frame(Slide* slide, int elapsed)
{
    if (slide_frame_hook)
        slide_frame_hook(0, elapsed);
    put_back(slide->after);
    put_back(slide->arrival);
    int fade = 255 - 255 * elapsed / slide->time;
    for (int i = 0; i < slide->fading_count; i++) {
        SDL_SetAlpha(slide->fading[i].pixels, SDL_SRCALPHA, Uint8(fade));
        put_back(slide->fading[i]);
    }
    int x = slide->from_x + (slide->to_x - slide->from_x) * elapsed / slide->time;
    int y = slide->from_y + (slide->to_y - slide->from_y) * elapsed / slide->time;
    if (slide->unit)
        blit(slide->unit, screen, x, y);
    hold_presentation(0);
    flip();
    if (slide_frame_hook)
        slide_frame_hook(1, elapsed);
}

// A press waits for the reader: in the queue, or held back from the batch read last.
static int press_to_come()
{
    return press_waiting() || input_held();
}

// Waits until the tick; 0 as soon as a press waits instead.
static int wait_until(Uint32 tick)
{
    for (;;) {
        if (press_to_come())
            return 0;
        Sint32 left = Sint32(tick - SDL_GetTicks());
        if (left <= 0)
            return 1;
        SDL_Delay(left < 4 ? Uint32(left) : 4);
    }
}

// The display's refresh rate as X's RandR tells it, through libXrandr where it is installed (the
// game needs no more of it, and links nothing for it); asked once. 0 where it is not known.
static int display_rate()
{
#if KORVAN_DESKTOP
    static int asked, rate;
    if (asked)
        return rate;
    asked = 1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return 0;
    void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 0;
    typedef void* (*Screen_info)(Display*, Window);
    typedef short (*Current_rate)(void*);
    typedef void (*Free_info)(void*);
    void* symbols[3] = {dlsym(library, "XRRGetScreenInfo"), dlsym(library, "XRRConfigCurrentRate"),
                        dlsym(library, "XRRFreeScreenConfigInfo")};
    if (!symbols[0] || !symbols[1] || !symbols[2])
        return 0;
    Screen_info screen_info;
    Current_rate current_rate;
    Free_info free_info;
    memcpy(&screen_info, &symbols[0], sizeof screen_info);
    memcpy(&current_rate, &symbols[1], sizeof current_rate);
    memcpy(&free_info, &symbols[2], sizeof free_info);
    Display* display = info.info.x11.display;
    void* configuration = screen_info(display, DefaultRootWindow(display));
    if (configuration) {
        rate = current_rate(configuration);
        free_info(configuration);
    }
    return rate;
#else
    return 0;
#endif
}

int slide_frame_rate()
{
    int rate = display_rate();
    return rate > 0 && rate < SLIDE_FRAME_RATE ? rate : SLIDE_FRAME_RATE;
}

static int smaller(int a, int b)
{
    return a < b ? a : b;
}

static int larger(int a, int b)
{
    return a > b ? a : b;
}

// Plays the slide over the picture the command left, shown so far only as far as held, and ends
// on that picture exactly.
static void run_slide(Slide* slide)
{
    int left = smaller(slide->from_x, slide->to_x), top = smaller(slide->from_y, slide->to_y);
    int right = larger(slide->from_x, slide->to_x) + place_size;
    int bottom = larger(slide->from_y, slide->to_y) + place_size;
    for (int i = 0; i < slide->fading_count; i++) {
        left = smaller(left, slide->fading[i].x);
        top = smaller(top, slide->fading[i].y);
        right = larger(right, slide->fading[i].x + place_size);
        bottom = larger(bottom, slide->fading[i].y + place_size);
    }
    slide->after = keep(left, top, right - left, bottom - top);
    if (slide->time > 0 && slide->after.pixels && !press_to_come()) {
        int rate = slide_frame_rate();
        Uint32 start = SDL_GetTicks();
        draw_frame(slide, 0);
        for (int frame = 1; wait_until(start + (frame * 1000 + rate - 1) / rate); frame++) {
            int elapsed = int(SDL_GetTicks() - start);
            if (elapsed >= slide->time)
                break;
            draw_frame(slide, elapsed);
        }
        put_back(slide->after);
    }
    hold_presentation(0);
    flip();
    let_go(&slide->after);
    let_go(&slide->arrival);
    for (int i = 0; i < slide->fading_count; i++)
        let_go(&slide->fading[i]);
    SDL_FreeSurface(slide->unit);
}

static Slide new_slide(SDL_Surface* unit, int from_x, int from_y, int to_x, int to_y)
{
    Slide slide;
    slide.unit = unit;
    slide.from_x = from_x;
    slide.from_y = from_y;
    slide.to_x = to_x;
    slide.to_y = to_y;
    slide.time = SLIDE_TIME;
    slide.arrival = nothing_kept();
    slide.fading_count = 0;
    slide.after = nothing_kept();
    return slide;
}

// A unit let go over the board glides the rest of the way: a square's distance or more in the
// whole slide's time, a shorter one in its share of it.
static int time_for(int from_x, int from_y, int to_x, int to_y)
{
    int distance = larger(from_x > to_x ? from_x - to_x : to_x - from_x,
                          from_y > to_y ? from_y - to_y : to_y - from_y);
    return distance >= place_size ? SLIDE_TIME : SLIDE_TIME * distance / place_size;
}

// ---- The dragged unit -----------------------------------------------------------------------

static int dragging;             // a unit chosen by the pointer follows it
static int origin_x, origin_y;   // the square it was chosen on
static int grab_x, grab_y;       // where the pointer holds it, from its top-left corner
static int unit_at_x, unit_at_y; // where it is drawn
static SDL_Surface* dragged;     // the unit alone
static int laid;                 // it is drawn over the picture
static Kept under_origin;        // the picture's own pixels where the unit was chosen
static Kept under_unit;          // and where it is drawn

// The unit drawn where the pointer holds it, its square left empty.
static void lay_dragged_unit()
{
    under_origin = keep_square(origin_x, origin_y);
    draw_picture("black.png", screen, square_left(origin_x), square_top(origin_y));
    under_unit = keep(unit_at_x, unit_at_y, place_size, place_size);
    if (dragged)
        blit(dragged, screen, unit_at_x, unit_at_y);
    laid = 1;
}

// The picture as the view drew it again, under the unit and on its square.
static void lift_dragged_unit()
{
    if (!laid)
        return;
    put_back(under_unit);
    put_back(under_origin);
    let_go(&under_unit);
    let_go(&under_origin);
    laid = 0;
}

static void stop_dragging()
{
    dragging = 0;
    SDL_FreeSurface(dragged);
    dragged = NULL;
}

// The unit chosen by a press of the pointer, held where the press was.
static void start_dragging(const Command& press)
{
    stop_dragging();
    dragging = 1;
    origin_x = press.square_x;
    origin_y = press.square_y;
    grab_x = press.x - square_left(origin_x);
    grab_y = press.y - square_top(origin_y);
    unit_at_x = square_left(origin_x);
    unit_at_y = square_top(origin_y);
    dragged = unit_alone(field[origin_x][origin_y]);
}

void forget_slides()
{
    let_go(&under_unit);
    let_go(&under_origin);
    laid = 0;
    stop_dragging();
    board_kept = 0;
}

// ---- A report shown ------------------------------------------------------------------------

void show_sliding_report(const Command* command, const Turn_report* report)
{
    int kept = board_kept;
    board_kept = 0;
    // Slides belong where the configuration menu can switch them off: a desktop's game against
    // the computer. The game without it keeps its board standing still, as it always had.
    if (!(KORVAN_DESKTOP || KORVAN_WEB) || !slides_on() || !preferences_offered() || !screen) {
        // Slides switched off: the picture is the view's own already, as no command leaves one
        // laid over it.
        forget_slides();
        show_turn_report(report);
        return;
    }
    int was_dragging = dragging;
    board_kept = kept;
    Found_move move;
    int moved = found_move(&move);
    board_kept = 0;
    int starts_drag = !moved && command && report->follow_pointer && command->square_x;
    if (!moved && !was_dragging) {
        // Nothing slides: each step is presented as it is drawn, as ever. A unit just chosen by
        // the pointer shows its marks until the pointer moves it: a click is only a click.
        show_turn_report(report);
        if (starts_drag)
            start_dragging(*command);
        return;
    }
    // The command's steps are shown together with the slide's first frame, never before it.
    hold_presentation(1);
    int drop_x = unit_at_x, drop_y = unit_at_y;
    lift_dragged_unit();
    // Only the pointer's motions keep a drag going; any other command ends it.
    int drags_on = dragging && command && command->letter == 'v' && !moved;
    if (!drags_on)
        stop_dragging();
    Slide slide = new_slide(NULL, 0, 0, 0, 0);
    if (moved) {
        slide = new_slide(unit_alone(move.code), square_left(move.from_x), square_top(move.from_y),
                          square_left(move.to_x), square_top(move.to_y));
        slide.arrival = keep_square(move.to_x, move.to_y);
        for (int i = 0; i < move.taken_count; i++)
            slide.fading[slide.fading_count++] = keep_square(move.taken_x[i], move.taken_y[i]);
        if (was_dragging && move.from_x == origin_x && move.from_y == origin_y) {
            slide.from_x = drop_x;
            slide.from_y = drop_y;
            slide.time = time_for(drop_x, drop_y, slide.to_x, slide.to_y);
        }
    }
    show_turn_report_silently(report);
    if (drags_on) {
        // Off the picture the unit stays where the pointer left it.
        if (command->x >= 0 && command->y >= 0) {
            unit_at_x = command->x - grab_x;
            unit_at_y = command->y - grab_y;
        }
        lay_dragged_unit();
        hold_presentation(0);
        flip();
        play_sound(sound_of_report(report));
        return;
    }
    if (!moved) {
        // A drop that moves nothing, or a drag ended otherwise: the unit goes back to its square.
        slide = new_slide(unit_alone(field[origin_x][origin_y]), drop_x, drop_y,
                          square_left(origin_x), square_top(origin_y));
        slide.time = time_for(drop_x, drop_y, slide.to_x, slide.to_y);
        slide.arrival.pixels = square_of("black.png");
        slide.arrival.x = slide.to_x;
        slide.arrival.y = slide.to_y;
    }
    run_slide(&slide);
    // Heard as the unit lands, not as it sets off.
    play_sound(sound_of_report(report));
    if (starts_drag)
        start_dragging(*command);
}
