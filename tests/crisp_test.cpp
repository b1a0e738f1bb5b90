// crisp_test.cpp: the game's picture drawn again at two and three times, as a desktop window
// shown larger than the layout scales from it: its squares against the art drawn at that size.
#include "harness.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <tuple>
#include <vector>
#include <SDL/SDL_ttf.h>

#include "crisp.h"
#include "game.h"
#include "layout.h"
#include "output.h"
#include "picture.h"
#include "preferences.h"
#include "slide.h"

namespace fs = std::filesystem;

// The build's own pictures, larger sets included, in place of the test's plain ones; the
// 800 x 600 layout installed and its picture kept drawn.
class CrispTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        if (!fs::exists(std::string(KORVAN_PICTURES) + "/800x600@2"))
            GTEST_SKIP() << "this build draws no larger sets (the console's)";
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        fs::remove_all(start_directory + "/img");
        fs::create_directory_symlink(KORVAN_PICTURES, start_directory + "/img");
        crisp_start(1);
        install_layout(800);
        crisp_forget_screen(screen);
    }
    void TearDown() override
    {
        crisp_forget_screen(nullptr);
        crisp_start(0);
        Headless::TearDown();
    }
};

// A colour as the 16-bit picture holds it and the window widens it again.
static Uint32 as_shown(Uint8 r, Uint8 g, Uint8 b)
{
    r &= 0xF8, g &= 0xFC, b &= 0xF8;
    return Uint32(r | r >> 5) << 16 | Uint32(g | g >> 6) << 8 | (b | b >> 5);
}

// The colour of a pixel of the larger picture; its fourth byte is no part of it.
static Uint32 pixel(SDL_Surface* surface, int x, int y)
{
    const Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
}

// The pixels of square (x, y) in the larger picture that differ from the picture of that name in
// the larger set; -1 when that picture cannot be read.
static int square_unlike(SDL_Surface* shown, int scale, int x, int y, const std::string& name)
{
    std::string path = "../800x600@" + std::to_string(scale) + "/" + name;
    SDL_Surface* art = read_picture(SDL_RWFromFile(path.c_str(), "rb"));
    if (!art)
        return -1;
    int left = (field_start_x + place_size * (x - 1)) * scale;
    int top = (field_start_y + place_size * (y - 1)) * scale;
    int unlike = 0;
    SDL_LockSurface(art);
    for (int j = 0; j < art->h; j++)
        for (int i = 0; i < art->w; i++) {
            Uint32 raw = 0;
            memcpy(&raw, static_cast<Uint8*>(art->pixels) + j * art->pitch +
                             i * art->format->BytesPerPixel, art->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(raw, art->format, &r, &g, &b);
            unlike += pixel(shown, left + i, top + j) != as_shown(r, g, b);
        }
    SDL_UnlockSurface(art);
    SDL_FreeSurface(art);
    return unlike;
}

// Squares of every kind on the board as a new game starts: empty white and black squares, and
// both sides' men. (1, 1) holds the cursor.
static const std::pair<int, int> squares[] = {{2, 1}, {1, 2}, {3, 4}, {4, 5}, {2, 7}, {8, 8}};

TEST_F(CrispTest, TheBoardAtTwiceAndThreeTimesShowsTheArtDrawnAtThatSize)
{
    new_game();
    draw_field();
    // Drawn again whole as the window first asks for twice the size, then kept up as the game
    // draws a square; at three times, drawn again whole with the square as it now is.
    int scale = 0;
    SDL_Surface* shown = crisp_shown(2, &scale);
    ASSERT_TRUE(shown);
    ASSERT_EQ(2, scale);
    ASSERT_EQ(1600, shown->w);
    for (auto [x, y] : squares)
        EXPECT_EQ(0, square_unlike(shown, 2, x, y, square_picture(x, y)))
            << "square (" << x << "," << y << ") at 2x";
    field[4][5] = WHITE_KING;
    draw_place(4, 5);
    EXPECT_EQ(0, square_unlike(shown, 2, 4, 5, "unit_2.png")) << "a square drawn at 2x";
    shown = crisp_shown(3, &scale);
    ASSERT_TRUE(shown);
    ASSERT_EQ(3, scale);
    for (auto [x, y] : squares)
        EXPECT_EQ(0, square_unlike(shown, 3, x, y, square_picture(x, y)))
            << "square (" << x << "," << y << ") at 3x";
}

// The whole picture's pixels, the larger one's or the layout's.
static std::vector<Uint8> pixels_of(SDL_Surface* surface)
{
    const Uint8* at = static_cast<Uint8*>(surface->pixels);
    return std::vector<Uint8>(at, at + surface->h * surface->pitch);
}

TEST_F(CrispTest, ABoardRedrawnFromThePicturesKeptWhileTheScaleLastsIsTheSame)
{
    new_game();
    draw_field();
    // At the layout's own size nothing is kept: each picture is read as it is drawn.
    EXPECT_EQ(nullptr, crisp_picture_kept("background.png"));
    int scale = 0;
    SDL_Surface* shown = crisp_shown(3, &scale);
    ASSERT_TRUE(shown);
    // Read from the files and kept, then drawn again from what was kept, a man moved between.
    field[3][4] = EMPTY;
    field[4][5] = WHITE_MAN;
    draw_field();
    std::vector<Uint8> larger = pixels_of(shown), own = pixels_of(screen);
    SDL_Surface* kept = crisp_picture_kept("background.png");
    ASSERT_TRUE(kept);
    SDL_FreeSurface(kept);
    draw_field();
    EXPECT_TRUE(larger == pixels_of(shown)) << "the larger picture";
    EXPECT_TRUE(own == pixels_of(screen)) << "the layout's picture";
    for (auto [x, y] : squares)
        EXPECT_EQ(0, square_unlike(shown, 3, x, y, square_picture(x, y)))
            << "square (" << x << "," << y << ") at 3x";
}

TEST_F(CrispTest, TheStatusLineAtTwiceIsTheTextInTheFontAtTwiceItsSize)
{
    background(2);
    int scale = 0;
    SDL_Surface* shown = crisp_shown(2, &scale);
    ASSERT_TRUE(shown);
    const char* text = "Choosed unit!";
    output(text);
    // The same words as the game's font draws them at 32 pixels, white on black.
    TTF_Font* larger = TTF_OpenFont("font.ttf", 2 * font_size);
    ASSERT_TRUE(larger);
    SDL_Color white = {255, 255, 255, 0}, black = {0, 0, 0, 0};
    SDL_Surface* words = TTF_RenderUTF8_Shaded(larger, text, white, black);
    TTF_CloseFont(larger);
    ASSERT_TRUE(words);
    int unlike = 0, lit = 0;
    for (int y = 0; y < words->h && 2 * info_text_y + y < shown->h; y++)
        for (int x = 0; x < words->w; x++) {
            Uint8 index = static_cast<Uint8*>(words->pixels)[y * words->pitch + x];
            SDL_Color c = words->format->palette->colors[index];
            unlike += pixel(shown, 2 * info_text_x + x, 2 * info_text_y + y) !=
                      as_shown(c.r, c.g, c.b);
            lit += c.r > 128;
        }
    SDL_FreeSurface(words);
    EXPECT_GT(lit, 100);
    EXPECT_EQ(0, unlike);
}

TEST_F(CrispTest, WhatHasNoLargerPictureShowsTheLayoutsOwnPixelsScaled)
{
    background(2);
    int scale = 0;
    SDL_Surface* shown = crisp_shown(2, &scale);
    ASSERT_TRUE(shown);
    // A surface the view made itself, not read from the picture directory: plain red.
    SDL_Surface* red = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 10, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(red, NULL, SDL_MapRGB(red->format, 255, 0, 0));
    blit(red, screen, 30, 40);
    SDL_FreeSurface(red);
    // Inside it: at its edges the smoothing blends in its neighbours.
    for (auto [x, y] : {std::pair{62, 82}, {97, 97}, {80, 90}})
        EXPECT_EQ(as_shown(255, 0, 0), pixel(shown, x, y)) << "at (" << x << "," << y << ")";
    // A picture of the set faded out by an alpha for the whole surface, as a taken unit fades,
    // over a white square of the background: what it left on the screen (nothing), scaled, not
    // the dark square drawn again whole.
    SDL_Surface* faded = load_picture("black.png");
    ASSERT_TRUE(faded);
    SDL_SetAlpha(faded, SDL_SRCALPHA, 0);
    blit(faded, screen, 400, 300);
    SDL_FreeSurface(faded);
    Uint16 left = reinterpret_cast<Uint16*>(static_cast<Uint8*>(screen->pixels) +
                                             320 * screen->pitch)[420];
    Uint8 r, g, b;
    SDL_GetRGB(left, screen->format, &r, &g, &b);
    Uint32 shown_there = pixel(shown, 840, 640);
    for (int shift : {16, 8, 0}) {
        int expected = as_shown(r, g, b) >> shift & 0xFF, got = shown_there >> shift & 0xFF;
        EXPECT_NEAR(expected, got, 24) << "a picture faded out all the way, channel at " << shift;
    }
}

// A picture of the larger set at that scale, as it reads.
static SDL_Surface* larger_art(int scale, const std::string& name)
{
    std::string path = "../800x600@" + std::to_string(scale) + "/" + name;
    return read_picture(SDL_RWFromFile(path.c_str(), "rb"));
}

static Uint32 art_pixel(SDL_Surface* art, int x, int y)
{
    Uint32 raw = 0;
    memcpy(&raw, static_cast<Uint8*>(art->pixels) + y * art->pitch +
                     x * art->format->BytesPerPixel, art->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(raw, art->format, &r, &g, &b);
    return as_shown(r, g, b);
}

// What the frames of a slide at twice the size showed: the pixels of the sliding unit unlike
// the unit's picture at twice, and those of the fading unit off by more than the blend's
// rounding from its picture at twice blended over the empty square.
struct Frames_seen {
    SDL_Surface *shown, *unit, *taken, *ground;
    int from_x, from_y, to_x, to_y, taken_x, taken_y;
    int frames, unit_pixels, unit_unlike, fade_pixels, fade_unlike;
};
static Frames_seen seen;

static void look_at_frame(int phase, int elapsed)
{
    if (phase != 1)
        return;
    Frames_seen& s = seen;
    s.frames++;
    // Where the slide puts the unit at this time, in the layout's pixels.
    int x = s.from_x + (s.to_x - s.from_x) * elapsed / SLIDE_TIME;
    int y = s.from_y + (s.to_y - s.from_y) * elapsed / SLIDE_TIME;
    for (int j = 0; j < s.unit->h; j++)
        for (int i = 0; i < s.unit->w; i++) {
            Uint32 unit = art_pixel(s.unit, i, j);
            if (unit == art_pixel(s.ground, i, j))
                continue;
            s.unit_pixels++;
            s.unit_unlike += pixel(s.shown, 2 * x + i, 2 * y + j) != unit;
        }
    int alpha = 255 - 255 * elapsed / SLIDE_TIME;
    for (int j = 0; j < s.taken->h; j++)
        for (int i = 0; i < s.taken->w; i++) {
            int at_x = 2 * s.taken_x + i, at_y = 2 * s.taken_y + j;
            // Under the sliding unit's square the unit shows.
            if (at_x >= 2 * x && at_x < 2 * x + s.unit->w && at_y >= 2 * y &&
                at_y < 2 * y + s.unit->h)
                continue;
            Uint32 taken = art_pixel(s.taken, i, j), ground = art_pixel(s.ground, i, j);
            Uint32 got = pixel(s.shown, at_x, at_y);
            s.fade_pixels++;
            for (int shift : {16, 8, 0}) {
                int blend = (int(taken >> shift & 0xFF) * alpha +
                             int(ground >> shift & 0xFF) * (255 - alpha)) / 255;
                if (abs(blend - int(got >> shift & 0xFF)) > 12) {
                    s.fade_unlike++;
                    break;
                }
            }
        }
}

TEST_F(CrispTest, ASlideAtTwiceDrawsItsUnitsFromTheArtAtTwice)
{
    // A white man takes a black one, in a desktop game whose menu offers slides.
    offer_preferences();
    set_slides_on(1);
    new_game();
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = EMPTY;
    field[2][3] = WHITE_MAN;
    field[3][4] = BLACK_MAN;
    draw_field();
    int scale = 0;
    seen = Frames_seen();
    seen.shown = crisp_shown(2, &scale);
    ASSERT_TRUE(seen.shown);
    seen.unit = larger_art(2, "unit_1.png");
    seen.taken = larger_art(2, "unit_3.png");
    seen.ground = larger_art(2, "black.png");
    ASSERT_TRUE(seen.unit && seen.taken && seen.ground);
    auto left = [](int x) { return field_start_x + place_size * (x - 1); };
    auto top = [](int y) { return field_start_y + place_size * (y - 1); };
    seen.from_x = left(2), seen.from_y = top(3), seen.to_x = left(4), seen.to_y = top(5);
    seen.taken_x = left(3), seen.taken_y = top(4);
    remember_board();
    Turn_report report;
    memset(&report, 0, sizeof report);
    for (auto [x, y, code] : {std::tuple{2, 3, EMPTY}, {3, 4, EMPTY}, {4, 5, WHITE_MAN}}) {
        field[x][y] = code;
        Turn_step& step = report.steps[report.count++];
        step.kind = STEP_SQUARE;
        step.x = x, step.y = y, step.code = code, step.mark = MARK_NONE;
    }
    slide_frame_hook = look_at_frame;
    show_sliding_report(nullptr, &report);
    slide_frame_hook = nullptr;
    EXPECT_GT(seen.frames, 2);
    EXPECT_GT(seen.unit_pixels, seen.frames * 1000);
    EXPECT_EQ(0, seen.unit_unlike) << "of the sliding unit's " << seen.unit_pixels;
    EXPECT_GT(seen.fade_pixels, seen.frames * 1000);
    EXPECT_EQ(0, seen.fade_unlike) << "of the fading unit's " << seen.fade_pixels;
    // Once it has landed, the board is the art at twice again.
    for (auto [x, y, name] : {std::tuple{2, 3, "black.png"}, {3, 4, "black.png"},
                              {4, 5, "unit_1.png"}})
        EXPECT_EQ(0, square_unlike(seen.shown, 2, x, y, name)) << x << "," << y;
    SDL_FreeSurface(seen.unit);
    SDL_FreeSurface(seen.taken);
    SDL_FreeSurface(seen.ground);
}

using CrispWithoutLargerSetsTest = Headless;

TEST_F(CrispWithoutLargerSetsTest, ALayoutWithoutLargerPicturesIsShownFromItsOwn)
{
    // The test's plain pictures have no larger sets, as a player's own art may not.
    crisp_start(1);
    crisp_forget_screen(screen);
    int scale = 0;
    EXPECT_EQ(nullptr, crisp_shown(2, &scale));
    EXPECT_EQ(1, scale);
    crisp_forget_screen(nullptr);
    crisp_start(0);
}
