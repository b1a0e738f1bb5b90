// art_test.cpp: the drawn pictures of both layouts: the sizes their places in the game's layout
// table need, and that they differ where the player must tell them apart.
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "desktop.h"
#include "layout_table.h"

// Each layout's picture directory and the game's values for it.
static const struct {
    const char* dir;
    const Layout_values& values;
} layouts[] = {{"320x240", small_layout_values}, {"800x600", large_layout_values}};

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
            expect_size(layout.dir, name, layout.values.screen_width, layout.values.screen_height);
        for (const char* name : {"white.png", "black.png", "unit_1.png", "unit_2.png", "unit_3.png",
                                 "unit_4.png", "cursor.png", "unit.png"})
            expect_size(layout.dir, name, layout.values.place_size, layout.values.place_size);
        // It covers the status line.
        expect_size(layout.dir, "delete_text.png", layout.values.info_text_w, layout.values.info_text_h);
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

TEST(ArtTest, EveryPictureTheGameLaysAtAPlaceOfTheTableLiesOnTheScreen)
{
    using V = Layout_values;
    // Each picture with the table's values for its top-left corner; the arrow at each of its places.
    static const struct {
        const char* name;
        int V::*x;
        int V::*y;
    } places[] = {
        {"mode.png", &V::config_text_mode_x, &V::config_text_mode_y},
        {"resolution.png", &V::config_text_resolution_x, &V::config_text_resolution_y},
        {"fullscreen.png", &V::config_text_fullscreen_x, &V::config_text_fullscreen_y},
        {"exit.png", &V::config_text_exit_x, &V::config_text_exit_y},
        {"singleplayer.png", &V::config_text_player_x, &V::config_text_player_y},
        {"level_3.png", &V::config_text_player_x, &V::config_text_player_y},
        {"800x600.png", &V::config_text_resolution_info_x, &V::config_text_resolution_info_y},
        {"off.png", &V::config_text_fullscreen_info_x, &V::config_text_fullscreen_info_y},
        {"arrow.png", &V::menu_arrow_1_x, &V::menu_arrow_1_y},
        {"arrow.png", &V::menu_arrow_2_x, &V::menu_arrow_2_y},
        {"arrow.png", &V::menu_arrow_3_x, &V::menu_arrow_3_y},
        {"arrow.png", &V::menu_arrow_4_x, &V::menu_arrow_4_y},
        {"arrow.png", &V::menu_arrow_5_x, &V::menu_arrow_5_y},
        {"arrow.png", &V::menu_arrow_6_x, &V::menu_arrow_6_y},
        {"arrow.png", &V::config_arrow_x_mode, &V::config_arrow_y_mode},
        {"arrow.png", &V::config_arrow_x_resolution, &V::config_arrow_y_resolution},
        {"arrow.png", &V::config_arrow_x_fullscreen, &V::config_arrow_y_fullscreen},
        {"arrow.png", &V::config_arrow_x_exit, &V::config_arrow_y_exit},
        {"white_wins.png", &V::banner_x, &V::banner_y},
        {"delete_text.png", &V::info_text_x, &V::info_text_y},
    };
    for (auto layout : layouts) {
        const V& values = layout.values;
        for (auto place : places) {
            Picture picture = load(layout.dir, place.name);
            if (!picture)
                continue;
            int x = values.*place.x, y = values.*place.y;
            EXPECT_TRUE(x >= 0 && y >= 0 && x + picture->w <= values.screen_width &&
                        y + picture->h <= values.screen_height)
                << layout.dir << "/" << place.name << " at (" << x << "," << y << ")";
        }
        // A row's value stands clear of its label.
        static const struct {
            const char* label;
            int V::*label_x;
            int V::*value_x;
        } rows[] = {{"mode.png", &V::config_text_mode_x, &V::config_text_player_x},
                    {"resolution.png", &V::config_text_resolution_x, &V::config_text_resolution_info_x},
                    {"fullscreen.png", &V::config_text_fullscreen_x, &V::config_text_fullscreen_info_x}};
        for (auto row : rows) {
            Picture label = load(layout.dir, row.label);
            if (label) {
                EXPECT_LE(values.*row.label_x + label->w, values.*row.value_x)
                    << layout.dir << "/" << row.label;
            }
        }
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

// The picture of a square with the overlay laid on it, as the game's blit lays it, a pixel's
// colour at a time.
static std::vector<SDL_Color> laid_over(const char* layout, const std::string& overlay,
                                        const std::string& square)
{
    Picture top = load(layout, overlay), base = load(layout, square);
    std::vector<SDL_Color> pixels;
    if (!top || !base || top->w != base->w || top->h != base->h)
        return pixels;
    for (int y = 0; y < base->h; y++)
        for (int x = 0; x < base->w; x++) {
            SDL_Color t = pixel(top.get(), x, y), b = pixel(base.get(), x, y);
            auto blend = [&](Uint8 a, Uint8 c) { return Uint8((a * t.unused + c * (255 - t.unused)) / 255); };
            pixels.push_back({blend(t.r, b.r), blend(t.g, b.g), blend(t.b, b.b), 255});
        }
    return pixels;
}

// The share of pixels that differ by more than a faint shade.
static double share_differing(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b)
{
    if (a.empty() || a.size() != b.size())
        return 0;
    int differing = 0;
    for (size_t i = 0; i < a.size(); i++)
        differing += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 48;
    return double(differing) / a.size();
}

TEST(ArtTest, AComputerGamesPicturesFitTheirPlaces)
{
    for (auto layout : layouts) {
        for (const char* name : {"mark_left.png", "mark_taken.png", "mark_step.png", "mark_capture.png"})
            expect_size(layout.dir, name, layout.values.place_size, layout.values.place_size);
        for (const char* name : {"white_wins.png", "black_wins.png"})
            expect_size(layout.dir, name, layout.values.banner_w, layout.values.banner_h);
        expect_size(layout.dir, "exit_confirm.png", layout.values.screen_width, layout.values.screen_height);
        // The levels share the mode row's size with its other values.
        Picture single = load(layout.dir, "singleplayer.png");
        if (single)
            for (const char* name :
                 {"level_1.png", "level_2.png", "level_3.png", "level_4.png", "level_5.png"})
                expect_size(layout.dir, name, single->w, single->h);
    }
}

TEST(ArtTest, TheMarksOfAComputerGameDifferFromThePlainSquareAndFromEachOther)
{
    // Each mark as it shows on an empty dark square, the only kind it lies on: a mark must change
    // a good share of the square, and any two must differ as much again.
    const char* marks[] = {"mark_left.png", "mark_taken.png", "mark_step.png", "mark_capture.png"};
    for (auto layout : layouts) {
        Picture plain = load(layout.dir, "black.png");
        ASSERT_TRUE(plain);
        std::vector<SDL_Color> square;
        for (int y = 0; y < plain->h; y++)
            for (int x = 0; x < plain->w; x++)
                square.push_back(pixel(plain.get(), x, y));
        for (const char* mark : marks) {
            EXPECT_GT(share_differing(laid_over(layout.dir, mark, "black.png"), square), 0.04)
                << layout.dir << ": " << mark << " on an empty square";
            // The cursor over a mark leaves it in sight.
            EXPECT_GT(share_differing(laid_over(layout.dir, mark, "black.png"),
                                      laid_over(layout.dir, "cursor.png", "black.png")),
                      0.04)
                << layout.dir << ": " << mark << " and the cursor";
        }
        for (int a = 0; a < 4; a++)
            for (int b = a + 1; b < 4; b++)
                EXPECT_GT(share_differing(laid_over(layout.dir, marks[a], "black.png"),
                                          laid_over(layout.dir, marks[b], "black.png")),
                          0.04)
                    << layout.dir << ": " << marks[a] << " and " << marks[b];
        // The two banners name different winners; the question lets the menu show round it.
        EXPECT_GT(difference(layout.dir, "white_wins.png", "black_wins.png"), 0.05) << layout.dir;
        Picture question = load(layout.dir, "exit_confirm.png");
        if (question) {
            EXPECT_LT(pixel(question.get(), 0, 0).unused, 255) << layout.dir;
            EXPECT_GT(pixel(question.get(), 0, 0).unused, 0) << layout.dir;
            EXPECT_EQ(255, pixel(question.get(), question->w / 2, question->h / 2).unused) << layout.dir;
        }
    }
}

#ifdef KORVAN_DRAW_ART
// A desktop's pictures name its keys first, the console's its buttons: drawn for each, the
// pictures that name a control differ (the title's legend and its start line, the large board's
// key column, the configuration menu's and the exit question's hints, the winner's banners), and
// every other is the same file. The build's own are those of its kind.
TEST(ArtTest, EachBuildsPicturesNameItsOwnControlsFirst)
{
    std::string dir = testing::TempDir() + "/korvan_art_" + std::to_string(getpid());
    for (const char* kind : {"desktop", "console"}) {
        std::string command = std::string(KORVAN_DRAW_ART) + " " + dir + "/" + kind + " " +
                              KORVAN_FONT + " " + kind;
        ASSERT_EQ(0, std::system(command.c_str())) << command;
    }
    auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::vector<std::string> differ;
    int same = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir + "/desktop")) {
        if (!entry.is_regular_file())
            continue;
        std::string name = std::filesystem::relative(entry.path(), dir + "/desktop").string();
        if (bytes(entry.path()) != bytes(dir + "/console/" + name))
            differ.push_back(name);
        else
            same++;
        // The build's own pictures are those drawn for its kind.
        EXPECT_EQ(bytes(dir + (KORVAN_DESKTOP ? "/desktop/" : "/console/") + name),
                  bytes(std::string(KORVAN_PICTURES) + "/" + name))
            << name;
    }
    std::sort(differ.begin(), differ.end());
    EXPECT_EQ((std::vector<std::string>{
                  "320x240/black_wins.png", "320x240/config.png", "320x240/exit_confirm.png",
                  "320x240/title.png", "320x240/white_wins.png", "800x600/background.png",
                  "800x600/black_wins.png", "800x600/config.png", "800x600/exit_confirm.png",
                  "800x600/title.png", "800x600/white_wins.png"}),
              differ);
    EXPECT_GT(same, 50);
    std::filesystem::remove_all(dir);
}
#endif
