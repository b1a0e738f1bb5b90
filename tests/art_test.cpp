// art_test.cpp: the drawn pictures of both layouts: the sizes their places on the screen need,
// and that they differ where the player must tell them apart.
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

static const struct {
    const char* dir;
    int w, h, place;
} layouts[] = {{"320x240", 320, 240, 25}, {"800x600", 800, 600, 50}};

using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

static Picture load(const char* layout, const std::string& name)
{
    std::string path = std::string(KORVAN_PICTURES) + "/" + layout + "/" + name;
    Picture picture(IMG_Load(path.c_str()), SDL_FreeSurface);
    EXPECT_TRUE(picture) << path << ": " << IMG_GetError();
    return picture;
}

static void expect_size(const char* layout, const std::string& name, int w, int h)
{
    Picture picture = load(layout, name);
    if (picture) {
        EXPECT_EQ(w, picture->w) << layout << "/" << name;
        EXPECT_EQ(h, picture->h) << layout << "/" << name;
    }
}

// The pixel's colour and opacity, whatever the file's format.
static SDL_Color pixel(SDL_Surface* s, int x, int y)
{
    const Uint8* at = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    memcpy(&value, at, s->format->BytesPerPixel);
    SDL_Color c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.unused);
    return c;
}

// The share of pixels in which two pictures of one size differ.
static double difference(const char* layout, const std::string& a, const std::string& b)
{
    Picture first = load(layout, a), second = load(layout, b);
    if (!first || !second || first->w != second->w || first->h != second->h)
        return 0;
    int differing = 0;
    for (int y = 0; y < first->h; y++)
        for (int x = 0; x < first->w; x++) {
            SDL_Color p = pixel(first.get(), x, y), q = pixel(second.get(), x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b || p.unused != q.unused;
        }
    return double(differing) / (first->w * first->h);
}

TEST(ArtTest, EveryPictureHasTheSizeOfItsPlaceOnTheScreen)
{
    for (auto layout : layouts) {
        for (const char* name : {"title.png", "loading.png", "background.png", "menu.png", "config.png"})
            expect_size(layout.dir, name, layout.w, layout.h);
        for (const char* name : {"white.png", "black.png", "unit_1.png", "unit_2.png", "unit_3.png",
                                 "unit_4.png", "cursor.png", "unit.png"})
            expect_size(layout.dir, name, layout.place, layout.place);
        expect_size(layout.dir, "delete_text.png", layout.w, 20);
        expect_size(layout.dir, "img/icon.bmp", 32, 32);
        // Both values of a configuration row have one size, so either covers the other.
        for (auto row : {std::pair{"singleplayer.png", "multiplayer.png"}, {"320x240.png", "800x600.png"},
                         {"on.png", "off.png"}}) {
            Picture first = load(layout.dir, row.first), second = load(layout.dir, row.second);
            if (first && second) {
                EXPECT_EQ(first->w, second->w) << layout.dir << "/" << row.first;
                EXPECT_EQ(first->h, second->h) << layout.dir << "/" << row.first;
            }
        }
        for (const char* name : {"arrow.png", "mode.png", "resolution.png", "fullscreen.png", "exit.png"})
            EXPECT_TRUE(load(layout.dir, name)) << layout.dir << "/" << name;
    }
}

TEST(ArtTest, PicturesThePlayerMustTellApartDiffer)
{
    // Each pair, and the least share of pixels in which they differ: a piece covers much of its
    // square, a crown a little of its piece.
    static const struct {
        const char *a, *b;
        double least;
    } pairs[] = {
        {"white.png", "black.png", 0.9},   {"black.png", "unit_1.png", 0.3},
        {"black.png", "unit_2.png", 0.3},  {"black.png", "unit_3.png", 0.3},
        {"black.png", "unit_4.png", 0.3},  {"unit_1.png", "unit_3.png", 0.3},
        {"unit_1.png", "unit_2.png", 0.05}, {"unit_3.png", "unit_4.png", 0.05},
        {"cursor.png", "unit.png", 0.1},
    };
    for (auto layout : layouts)
        for (auto pair : pairs)
            EXPECT_GT(difference(layout.dir, pair.a, pair.b), pair.least)
                << layout.dir << ": " << pair.a << " and " << pair.b;
}

TEST(ArtTest, TheCursorAndTheMarkLeaveTheUnitBelowThemInSight)
{
    for (auto layout : layouts)
        for (const char* name : {"cursor.png", "unit.png"}) {
            Picture mark = load(layout.dir, name);
            if (mark) {
                EXPECT_EQ(0, pixel(mark.get(), mark->w / 2, mark->h / 2).unused) << layout.dir << "/" << name;
            }
        }
}
