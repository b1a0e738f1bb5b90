// layout_test.cpp: the two screen layouts, the picture directory each enters, and start-up's choice.
#include "harness.h"

#include <SDL/SDL_ttf.h>
#include <climits>
#include <filesystem>
#include <unistd.h>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "save.h"
#include "settings.h"

using LayoutTest = Headless;

// Each value of the layout table: its name, the game's global and its place in a layout.
static const struct {
    const char* name;
    int* global;
    int Layout_values::*value;
} layout_rows[] = {
#define LAYOUT_ROW(name, small, large) {#name, &name, &Layout_values::name},
    LAYOUT_VALUES(LAYOUT_ROW)
#undef LAYOUT_ROW
};

TEST_F(LayoutTest, EachSwitchStoresEveryValueOfTheNewLayout)
{
    // 320 x 240, 800 x 600 and back: every call replaces every value.
    for (int width : {320, 800, 320}) {
        for (auto row : layout_rows)
            *row.global = -1;
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        screen_width = width == 800 ? 320 : 800;
        switch_resolution();
        const Layout_values& layout = width == 800 ? large_layout_values : small_layout_values;
        for (auto row : layout_rows)
            EXPECT_EQ(layout.*row.value, *row.global) << row.name << " at " << width;
        EXPECT_EQ(start_directory + (width == 800 ? "/img/800x600" : "/img/320x240"), working_directory());
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(width, screen->w);
        EXPECT_EQ(16, screen->format->BitsPerPixel);
        EXPECT_FALSE(screen->flags & SDL_FULLSCREEN);
        ASSERT_NE(nullptr, font) << "the font comes from the new picture directory";
    }
}

TEST_F(LayoutTest, FromInsideAPictureDirectoryTheDirectoryStaysButTheLayoutChanges)
{
    // Still in img/320x240/: "img/800x600/" does not exist below it.
    switch_resolution();
    EXPECT_EQ(800, screen_width);
    EXPECT_EQ(800, screen->w);
    EXPECT_EQ(start_directory + "/img/320x240", working_directory());
}

TEST_F(LayoutTest, TheArgumentCountChoosesTheStartingLayout)
{
    struct {
        int argument_count;
        int width;
    } cases[] = {{1, 320}, {2, 800}, {3, 320}, {5, 320}};
    for (auto c : cases) {
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        screen_width = 0;
        std::string log = log_of([&] { start_up(c.argument_count); });
        EXPECT_EQ("Start Korvan 1.0.0...\n", log);
        EXPECT_EQ(c.width, screen_width) << c.argument_count << " arguments";
        EXPECT_EQ(c.width, screen->w);
        EXPECT_EQ(start_directory + (c.width == 800 ? "/img/800x600" : "/img/320x240"),
                  working_directory());
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        EXPECT_STREQ("Korvan", title);
        EXPECT_STREQ("Korvan", icon);
        // The save file stays in the start directory, whatever the layout.
        EXPECT_EQ(start_directory + "/korvan.sav", save_path);
    }
}

TEST_F(LayoutTest, StartsWithoutAnIconSilently)
{
    std::filesystem::remove(start_directory + "/img/320x240/img/icon.bmp");
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    screen_width = 0;
    EXPECT_EQ("Start Korvan 1.0.0...\n", log_of([] { start_up(1); }));
    EXPECT_EQ(320, screen->w);
}

TEST_F(LayoutTest, AVideoModeThatCannotBeSetAtStartEndsTheGameWithItsReason)
{
    // Forked without a fresh start, so that the child writes its log where the test reads it.
    testing::GTEST_FLAG(death_test_style) = "fast";
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    std::string log_path = start_directory + "/log.txt";
    EXPECT_EXIT(
        {
            freopen(log_path.c_str(), "w", stdout);
            refused_width = 320;
            screen = nullptr;
            screen_width = 0;
            switch_resolution();
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ("Error: Couldn't set video mode 320 * 240 * 16: No video mode large enough for 320x240\n",
              file_bytes(log_path));
}

TEST_F(LayoutTest, ASwitchToAModeThatCannotBeSetGoesBackToTheLayoutInForce)
{
    refused_width = 800;
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    std::string log = log_of(switch_resolution);
    EXPECT_EQ("Error: Couldn't set video mode 800 * 600 * 16: No video mode large enough for 800x600\n"
              "Conf: Back to 320 * 240\n",
              log);
    EXPECT_EQ(320, screen_width);
    EXPECT_EQ(small_layout_values.place_size, place_size);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(320, screen->w);
    EXPECT_EQ(start_directory + "/img/320x240", working_directory());
}
