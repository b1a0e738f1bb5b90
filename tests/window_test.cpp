// window_test.cpp: a point of a scaled window placed back in the game's picture, for windows of
// every shape, in both layouts.
#include <algorithm>
#include <gtest/gtest.h>

#include "layout_table.h"
#include "window.h"

// Windows as a player sizes them, as shares of the layout's own size: half, the same, one and a
// half, twice, wide (bars left and right) and tall (bars above and below).
static const struct {
    const char* name;
    int width_share, height_share;  // in halves of the layout's width and height
} window_shapes[] = {
    {"half", 1, 1}, {"same", 2, 2}, {"one and a half", 3, 3},
    {"twice", 4, 4}, {"wide", 6, 2}, {"tall", 2, 5},
};

TEST(WindowTest, TheCentreOfEachCornerSquareInTheWindowMapsBackToThatSquare)
{
    for (const Layout_values* layout : {&small_layout_values, &large_layout_values}) {
        int picture_width = layout->screen_width, picture_height = layout->screen_height;
        for (auto shape : window_shapes) {
            int window_width = picture_width * shape.width_share / 2;
            int window_height = picture_height * shape.height_share / 2;
            // The picture as the player sees it: scaled by the smaller of the two shares and
            // centred, the rest of the window bars.
            double scale = std::min(double(window_width) / picture_width,
                                    double(window_height) / picture_height);
            double bar_x = (window_width - picture_width * scale) / 2;
            double bar_y = (window_height - picture_height * scale) / 2;
            for (int square_x : {1, 8})
                for (int square_y : {1, 8}) {
                    int size = layout->place_size;
                    double centre_x = layout->field_start_x + size * (square_x - 1) + size / 2.0;
                    double centre_y = layout->field_start_y + size * (square_y - 1) + size / 2.0;
                    int x = int(bar_x + centre_x * scale), y = int(bar_y + centre_y * scale);
                    std::string where = std::string(shape.name) + " window " +
                                        std::to_string(window_width) + "x" +
                                        std::to_string(window_height) + ", square (" +
                                        std::to_string(square_x) + "," +
                                        std::to_string(square_y) + ") at window point (" +
                                        std::to_string(x) + "," + std::to_string(y) + ")";
                    ASSERT_EQ(1, window_point_to_picture(window_width, window_height, picture_width,
                                                         picture_height, &x, &y))
                        << where;
                    EXPECT_EQ(square_x, (x - layout->field_start_x) / size + 1) << where;
                    EXPECT_EQ(square_y, (y - layout->field_start_y) / size + 1) << where;
                }
        }
    }
}

TEST(WindowTest, PointsInTheBarsAndOffTheWindowShowNoPixelOfThePicture)
{
    int x, y;
    // 960 x 240 shows the 320 x 240 picture three times as wide: 320 pixels of bar each side.
    const struct {
        int window_width, window_height, x, y, inside;
    } cases[] = {
        {960, 240, 319, 120, 0}, {960, 240, 320, 120, 1}, {960, 240, 639, 120, 1},
        {960, 240, 640, 120, 0}, {320, 720, 160, 239, 0}, {320, 720, 160, 240, 1},
        {320, 720, 160, 480, 0}, {320, 240, -1, 0, 0},    {320, 240, 320, 0, 0},
        {320, 240, 0, 240, 0},
    };
    for (auto c : cases) {
        x = c.x;
        y = c.y;
        EXPECT_EQ(c.inside, window_point_to_picture(c.window_width, c.window_height, 320, 240, &x, &y))
            << "(" << c.x << "," << c.y << ") of a " << c.window_width << "x" << c.window_height
            << " window";
    }
    // The bars' inner edges are the picture's edges.
    x = 320, y = 120;
    window_point_to_picture(960, 240, 320, 240, &x, &y);
    EXPECT_EQ(0, x);
    x = 639, y = 120;
    window_point_to_picture(960, 240, 320, 240, &x, &y);
    EXPECT_EQ(319, x);
}

// Every window size, kept or asked for by a resize, within what the screen and SDL can hold:
// under 16384 a side (a scanline or a texture that wide is refused) and no larger than the screen.
TEST(WindowTest, AWindowSizeIsCappedAtTheScreenAndUnder16384ASide)
{
    const struct {
        int width, height, screen_width, screen_height, capped_width, capped_height;
    } cases[] = {
        {800, 600, 1024, 768, 800, 600},         {1024, 768, 1024, 768, 1024, 768},
        {16383, 16383, 1024, 768, 1024, 768},    {16384, 1, 1920, 1080, 1920, 1},
        {1, 16384, 1920, 1080, 1, 1080},         {16384, 16384, 0, 0, 16383, 16383},
        {32767, 32767, 40000, 40000, 16383, 16383}, {1000000, 600, 1024, 768, 1024, 600},
    };
    for (auto c : cases) {
        int width = c.width, height = c.height;
        cap_window_size(&width, &height, c.screen_width, c.screen_height);
        EXPECT_EQ(c.capped_width, width) << c.width << "x" << c.height << " on a screen of "
                                         << c.screen_width << "x" << c.screen_height;
        EXPECT_EQ(c.capped_height, height) << c.width << "x" << c.height << " on a screen of "
                                           << c.screen_width << "x" << c.screen_height;
    }
}

// A click at any size, however the window was sized or made full-screen, up to a 3840 x 2160
// screen: points an eighth, a half and seven eighths across and down each square land on it.
TEST(WindowTest, AClickOnASquareReachesThatSquareAtEveryWindowSize)
{
    for (const Layout_values* layout : {&small_layout_values, &large_layout_values}) {
        int picture_width = layout->screen_width, picture_height = layout->screen_height;
        int missed = 0;
        for (int window_width = 80; window_width <= 3840; window_width++)
            // A wide screen's shape, the layout's own, and a tall window's.
            for (int window_height : {window_width * 9 / 16, window_width * 3 / 4,
                                      window_width * 3 / 4 + 37}) {
                double scale = std::min(double(window_width) / picture_width,
                                        double(window_height) / picture_height);
                // Below a pixel for an eighth of a square, the eighths are not points of their own.
                if (scale * layout->place_size < 8)
                    continue;
                double bar_x = (window_width - int(picture_width * scale)) / 2;
                double bar_y = (window_height - int(picture_height * scale)) / 2;
                for (int square = 0; square < 64; square++) {
                    int square_x = square % 8 + 1, square_y = square / 8 + 1;
                    for (double share_x : {0.125, 0.5, 0.875})
                        for (double share_y : {0.125, 0.5, 0.875}) {
                            int size = layout->place_size;
                            int x = int(bar_x + (layout->field_start_x +
                                                 size * (square_x - 1 + share_x)) * scale);
                            int y = int(bar_y + (layout->field_start_y +
                                                 size * (square_y - 1 + share_y)) * scale);
                            int inside = window_point_to_picture(window_width, window_height,
                                                                 picture_width, picture_height,
                                                                 &x, &y);
                            if (!inside || (x - layout->field_start_x) / size + 1 != square_x ||
                                (y - layout->field_start_y) / size + 1 != square_y) {
                                if (missed++ < 5)
                                    ADD_FAILURE() << "square (" << square_x << "," << square_y
                                                  << ") missed in a " << window_width << "x"
                                                  << window_height << " window of the "
                                                  << picture_width << " layout";
                            }
                        }
                }
            }
        EXPECT_EQ(0, missed) << "clicks missed in the " << picture_width << " layout";
    }
}
