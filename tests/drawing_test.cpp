// drawing_test.cpp: the board, single squares, the cursor, the mark and the status line on screen.
#include "harness.h"

#include <filesystem>
#include <SDL/SDL_ttf.h>

#include "game.h"
#include "layout.h"
#include "output.h"

using DrawingTest = Headless;

// Every square state and the picture it shows: the colour decides before the code does.
static const struct {
    // On these squares an odd x + y is black and an even one white: (4,1) adds up to 5 and shows
    // its man, (3,1) adds up to 4 and shows white.png although a man's code is stored there.
    int x, y, code;
    const char* picture;
} square_cases[] = {
    {2, 1, EMPTY, "black.png"},      {4, 1, WHITE_MAN, "unit_1.png"}, {6, 1, WHITE_KING, "unit_2.png"},
    {1, 2, BLACK_MAN, "unit_3.png"}, {3, 2, BLACK_KING, "unit_4.png"},
    {1, 1, EMPTY, "white.png"},      {3, 1, WHITE_MAN, "white.png"},  {5, 1, BLACK_KING, "white.png"},
    {8, 8, BLACK_MAN, "white.png"},
    // A code no unit has, as only a damaged file could bring, shows as an empty square.
    {5, 2, 7, "black.png"},          {7, 2, -1, "black.png"},
};

TEST_F(DrawingTest, EachSquareShowsThePictureOfItsStateWithOneFlip)
{
    for (auto c : square_cases) {
        field[c.x][c.y] = c.code;
        // Reset for each case, so the count of 1 holds for every single draw and not just for the
        // total.
        flips = 0;
        draw_place(c.x, c.y);
        EXPECT_EQ(c.picture, picture_on_square(c.x, c.y)) << "code " << c.code << " on (" << c.x << "," << c.y << ")";
        EXPECT_EQ(1, flips);
    }
}

TEST_F(DrawingTest, SquaresOffTheBoardDrawAndFlipNothing)
{
    background(2);
    // Coordinates run from 1 to 8, so 0 and 9 are the first values outside: one corner and a
    // square beyond each of the four sides. The background drawn first makes any stray pixel show.
    for (auto square : {std::pair{0, 0}, {0, 4}, {9, 4}, {4, 0}, {4, 9}}) {
        draw_place(square.first, square.second);
        draw_cursor(square.first, square.second, 1);
        draw_cursor(square.first, square.second, 2);
    }
    EXPECT_EQ(0, flips);
    EXPECT_EQ(0, pixels_unlike(0, 0, screen_width, screen_height, "background.png"));
}

TEST_F(DrawingTest, TheCursorShowsItsPictureAndEveryOtherKindTheChosenUnitsMark)
{
    for (auto c : {std::pair{1, "cursor.png"}, {2, "unit.png"}, {0, "unit.png"}, {7, "unit.png"}}) {
        flips = 0;
        draw_cursor(5, 4, c.first);
        EXPECT_EQ(c.second, picture_on_square(5, 4)) << "kind " << c.first;
        EXPECT_EQ(1, flips);
    }
}

TEST_F(DrawingTest, TheWholeBoardIsComposedBehindAGrowingLoadingBar)
{
    for (int width : {320, 800}) {
        install_layout(width);
        new_game();
        field[3][2] = 0, field[4][5] = BLACK_KING, field[1][1] = WHITE_MAN;
        cursor_x = 4, cursor_y = 7;
        // The chosen square holds the king, and the loop below expects unit_4.png there: drawing
        // the whole board shows the cursor but not the chosen unit's mark.
        unit_x = 4, unit_y = 5;
        std::vector<int> bar_widths;
        // Runs at each flip and measures the bar as presented at that moment: it counts pure green
        // pixels rightwards from the bar's left edge, at half its height, up to the first of
        // another colour.
        on_flip = [&] {
            int w = 0;
            while (picture_at(loading_x + w, loading_y + loading_h / 2) == "?(0,255,0)")
                w++;
            bar_widths.push_back(w);
        };
        flips = 0;
        draw_field();
        on_flip = nullptr;
        // 1 flip for the loading picture, 64 for the squares, 1 for the cursor and 1 for the
        // board. It is an ASSERT because the checks below index bar_widths up to 66.
        ASSERT_EQ(67, flips) << width;

        // After the loading picture, after each square, after the cursor (66 steps), after the board.
        for (int n = 0; n <= 64; n++)
            EXPECT_EQ(n * loading_w, bar_widths[n]) << "flip " << n + 1 << " at " << width;
        // The bar grows by two steps here: 64 widths after the last square, 66 after the cursor.
        EXPECT_EQ(66 * loading_w, bar_widths[65]);
        EXPECT_EQ(0, bar_widths[66]) << "the board covers the bar";

        for (int y = 1; y <= 8; y++) {
            for (int x = 1; x <= 8; x++) {
                std::string expected = !is_black(x, y) ? "white.png"
                                       : field[x][y] == 0 ? "black.png"
                                                          : "unit_" + std::to_string(field[x][y]) + ".png";
                // The cursor is drawn over its square, so it replaces whatever the colour and code
                // call for.
                if (x == 4 && y == 7)
                    expected = "cursor.png";
                EXPECT_EQ(expected, picture_on_square(x, y)) << "(" << x << "," << y << ") at " << width;
            }
        }
        // The pixel diagonally outside the board's top left corner: the squares start exactly at
        // field_start_x and field_start_y.
        EXPECT_EQ("background.png", picture_at(field_start_x - 1, field_start_y - 1));
        ASSERT_EQ(0, chdir(start_directory.c_str()));
    }
}

TEST_F(DrawingTest, WithoutTheBoardPictureTheLoadingPictureStaysAndTheErrorIsLogged)
{
    std::filesystem::remove(start_directory + "/img/320x240/background.png");
    new_game();
    std::string log = log_of(draw_field);
    // The text is SDL's own error for blitting a null surface, so the missing picture is reported
    // when it is drawn.
    EXPECT_EQ("Error: Couldn't load output: SDL_UpperBlit: passed a NULL surface\n", log);
    EXPECT_EQ(67, flips);
    EXPECT_EQ("loading.png", picture_at(5, 5));
    // The bar's last green pixel, with the loading picture right behind it: all 66 steps are still
    // on screen because no board covered them.
    EXPECT_EQ("?(0,255,0)", picture_at(loading_x + 66 * loading_w - 1, loading_y));
    EXPECT_EQ("loading.png", picture_at(loading_x + 66 * loading_w, loading_y));
}

TEST_F(DrawingTest, EachBackgroundFillsTheScreenWithItsPictureWithoutAFlip)
{
    for (auto c : {std::pair{1, "title.png"}, {2, "background.png"}, {3, "loading.png"}}) {
        background(c.first);
        EXPECT_EQ(0, pixels_unlike(0, 0, screen_width, screen_height, c.second)) << "kind " << c.first;
    }
    // Kinds other than 1 to 3 draw nothing, so the loading picture from the loop's last pass
    // stays.
    background(4);
    background(0);
    EXPECT_EQ(0, pixels_unlike(0, 0, screen_width, screen_height, "loading.png"));
    EXPECT_EQ(0, flips);
}

TEST_F(DrawingTest, AMessageClearsTheStatusLineThenShowsItsTextWithTwoFlips)
{
    for (int width : {320, 800}) {
        install_layout(width);
        background(2);
        std::vector<int> text_pixels;
        // Samples the status line at each flip by counting the pixels that differ from the cleared
        // line's picture: 0 means no text is showing.
        on_flip = [&] {
            text_pixels.push_back(pixels_unlike(0, info_text_y, info_text_w, info_text_h, "delete_text.png"));
        };
        flips = 0;
        output("Choosed unit!");
        on_flip = nullptr;
        EXPECT_EQ(2, flips);
        ASSERT_EQ(2u, text_pixels.size());
        EXPECT_EQ(0, text_pixels[0]) << "the cleared line is presented first";
        EXPECT_GT(text_pixels[1], 50) << "then the text";
        EXPECT_STREQ("Choosed unit!", status_line);
        // White glyphs on a black box, left-aligned on the line.
        int white = 0, black = 0;
        for (int y = info_text_y; y < info_text_y + info_text_h; y++)
            for (int x = 0; x < 40; x++) {
                // Each comparison adds 1 when it holds. Only the pure colours count, so the
                // blended edges of the glyphs fall in neither sum.
                white += picture_at(x, y) == "?(255,255,255)";
                black += picture_at(x, y) == "?(0,0,0)";
            }
        EXPECT_GT(white, 10);
        EXPECT_GT(black, 10);
        EXPECT_EQ("background.png", picture_at(0, info_text_y - 1));
        ASSERT_EQ(0, chdir(start_directory.c_str()));
    }
}

TEST_F(DrawingTest, EachMessageReplacesTheOneBefore)
{
    output("You have already done your move!");
    // The count of pixels unlike the cleared line stands for the text's size. If the second
    // message were drawn over the first without clearing, its count would not drop.
    int long_message = pixels_unlike(0, info_text_y, info_text_w, info_text_h, "delete_text.png");
    output("Move unit!");
    int short_message = pixels_unlike(0, info_text_y, info_text_w, info_text_h, "delete_text.png");
    EXPECT_LT(short_message, long_message);
    EXPECT_EQ(0, pixels_unlike(200, info_text_y, info_text_w - 200, info_text_h, "delete_text.png"))
        << "the old text is gone";
}

TEST_F(DrawingTest, WithoutAFontTheStatusLineIsClearedAndShowsNoText)
{
    TTF_CloseFont(font);
    // TTF_CloseFont frees the font, so the pointer must be nulled too, or output would draw with
    // freed memory.
    font = nullptr;
    output("Moved Unit!");
    EXPECT_EQ(2, flips);
    EXPECT_EQ(0, pixels_unlike(0, info_text_y, info_text_w, info_text_h, "delete_text.png"));
    // The message is kept in status_line even when there is no font to show it with.
    EXPECT_STREQ("Moved Unit!", status_line);
}
