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

static std::string working_directory()
{
    char path[PATH_MAX];
    return getcwd(path, sizeof path) ? path : "";
}

using LayoutTest = Headless;

TEST_F(LayoutTest, EachLayoutStoresItsWholeTable)
{
    struct Row {
        const char* name;
        int* global;
        int small, large;
    };
    const Row rows[] = {
        {"screen_width", &screen_width, 320, 800}, {"screen_height", &screen_height, 240, 600},
        {"screen_depth", &screen_depth, 16, 16}, {"font_size", &font_size, 16, 16},
        {"field_start_x", &field_start_x, 110, 200}, {"field_start_y", &field_start_y, 10, 100},
        {"place_size", &place_size, 25, 50}, {"loading_x", &loading_x, 61, 152},
        {"loading_y", &loading_y, 190, 475}, {"loading_w", &loading_w, 3, 7},
        {"loading_h", &loading_h, 32, 80}, {"info_text_x", &info_text_x, 0, 0},
        {"info_text_y", &info_text_y, 220, 575}, {"info_text_w", &info_text_w, 320, 800},
        {"info_text_h", &info_text_h, 20, 20},
        {"menu_arrow_1_x", &menu_arrow_1_x, 70, 240}, {"menu_arrow_1_y", &menu_arrow_1_y, 122, 325},
        {"menu_arrow_2_x", &menu_arrow_2_x, 70, 240}, {"menu_arrow_2_y", &menu_arrow_2_y, 138, 358},
        {"menu_arrow_3_x", &menu_arrow_3_x, 70, 240}, {"menu_arrow_3_y", &menu_arrow_3_y, 154, 385},
        {"menu_arrow_4_x", &menu_arrow_4_x, 70, 240}, {"menu_arrow_4_y", &menu_arrow_4_y, 169, 410},
        {"menu_arrow_5_x", &menu_arrow_5_x, 70, 240}, {"menu_arrow_5_y", &menu_arrow_5_y, 186, 440},
        {"menu_arrow_6_x", &menu_arrow_6_x, 70, 240}, {"menu_arrow_6_y", &menu_arrow_6_y, 202, 495},
        {"config_arrow_x_mode", &config_arrow_x_mode, 50, 125},
        {"config_arrow_y_mode", &config_arrow_y_mode, 50, 130},
        {"config_arrow_x_resolution", &config_arrow_x_resolution, 50, 125},
        {"config_arrow_y_resolution", &config_arrow_y_resolution, 70, 160},
        {"config_arrow_x_fullscreen", &config_arrow_x_fullscreen, 50, 125},
        {"config_arrow_y_fullscreen", &config_arrow_y_fullscreen, 90, 190},
        {"config_arrow_x_exit", &config_arrow_x_exit, 50, 125},
        {"config_arrow_y_exit", &config_arrow_y_exit, 190, 500},
        {"config_text_mode_x", &config_text_mode_x, 90, 160},
        {"config_text_mode_y", &config_text_mode_y, 61, 135},
        {"config_text_resolution_x", &config_text_resolution_x, 90, 160},
        {"config_text_resolution_y", &config_text_resolution_y, 81, 165},
        {"config_text_fullscreen_x", &config_text_fullscreen_x, 90, 160},
        {"config_text_fullscreen_y", &config_text_fullscreen_y, 101, 195},
        {"config_text_exit_x", &config_text_exit_x, 90, 160},
        {"config_text_exit_y", &config_text_exit_y, 200, 505},
        {"config_text_player_x", &config_text_player_x, 150, 480},
        {"config_text_player_y", &config_text_player_y, 61, 135},
        {"config_text_resolution_info_x", &config_text_resolution_info_x, 180, 480},
        {"config_text_resolution_info_y", &config_text_resolution_info_y, 81, 160},
        {"config_text_fullscreen_info_x", &config_text_fullscreen_info_x, 180, 480},
        {"config_text_fullscreen_info_y", &config_text_fullscreen_info_y, 101, 190},
    };
    ASSERT_EQ(49u, sizeof rows / sizeof rows[0]);
    // 320 x 240, 800 x 600 and back: every call replaces every value.
    for (int width : {320, 800, 320}) {
        for (const Row& row : rows)
            *row.global = -1;
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        screen_width = width == 800 ? 320 : 800;
        switch_resolution();
        for (const Row& row : rows)
            EXPECT_EQ(width == 800 ? row.large : row.small, *row.global) << row.name << " at " << width;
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
    EXPECT_EQ(25, place_size);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(320, screen->w);
    EXPECT_EQ(start_directory + "/img/320x240", working_directory());
}
