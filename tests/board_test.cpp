// board_test.cpp: the starting position, the board's geometry and the cursor's wrap-around.
#include "harness.h"

#include <cstring>

#include "game.h"

TEST(NewGame, SetsUpTwelveMenASideOnTheBlackSquares)
{
    std::memset(field, 0, sizeof field); // as the program starts
    // Each value differs from what a new game sets or from zero, so the checks below can tell a
    // variable that was reset (player 2 to 1, moved_k 1 to 0) from one that was left alone.
    unit_x = 3, unit_y = 4, beat_k = 1, moved_x = 5, moved_y = 6, moved_k = 1, player = 2;
    new_game();
    EXPECT_EQ("01010101\n"
              "10101010\n"
              "01010101\n"
              "00000000\n"
              "00000000\n"
              "30303030\n"
              "03030303\n"
              "30303030\n",
              board_text());
    EXPECT_EQ(1, player);
    EXPECT_EQ(1, cursor_x);
    EXPECT_EQ(1, cursor_y);
    EXPECT_EQ(0, moved_k);
    EXPECT_EQ(8, player_white);
    EXPECT_EQ(8, player_black);
    // The chosen unit and the last move are left as they were.
    EXPECT_EQ(3, unit_x);
    EXPECT_EQ(4, unit_y);
    EXPECT_EQ(1, beat_k);
    EXPECT_EQ(5, moved_x);
    EXPECT_EQ(6, moved_y);
    // The OR is zero only when both elements are, so one pass covers index 0 in either coordinate.
    for (int i = 0; i <= 8; i++)
        EXPECT_EQ(0, field[0][i] | field[i][0]) << "border element " << i;
}

TEST(FillArray, FillsTheBoardButNotItsBorder)
{
    std::memset(field, 0, sizeof field);
    fill_array(4);
    // An index of 0 in either coordinate is border and must stay 0; 1 to 8 in both is board.
    for (int x = 0; x <= 8; x++)
        for (int y = 0; y <= 8; y++)
            EXPECT_EQ(x && y ? 4 : 0, field[x][y]) << "(" << x << "," << y << ")";
    // The board is a global that other tests share, so the fours are cleared again.
    fill_array(0);
}

TEST(Geometry, BlackSquaresAndDiagonals)
{
    struct {
        // Black squares have an odd coordinate sum: (2,1) gives 3, while (8,8) gives 16.
        int x, y, black;
    } squares[] = {{1, 1, 0}, {2, 1, 1}, {8, 8, 0}, {1, 8, 1}, {5, 4, 1}};
    for (auto s : squares)
        EXPECT_EQ(s.black, is_black(s.x, s.y)) << "(" << s.x << "," << s.y << ")";

    struct {
        // Diagonal means equal column and row distances: (1,2) to (4,5) is 3 and 3, (1,2) to (2,4)
        // is 1 and 2. A square counts as diagonal to itself.
        int x1, y1, x2, y2, diagonal;
    } pairs[] = {{3, 3, 3, 3, 1}, {1, 2, 4, 5, 1}, {1, 2, 2, 4, 0}, {8, 1, 1, 8, 1}, {4, 4, 6, 4, 0}};
    for (auto p : pairs)
        EXPECT_EQ(p.diagonal, is_diagonally(p.x1, p.y1, p.x2, p.y2))
            << "(" << p.x1 << "," << p.y1 << ") against (" << p.x2 << "," << p.y2 << ")";
}

TEST(MoveCursor, StepsOneSquareAndWrapsAtEveryEdge)
{
    struct {
        int x, y;
        char letter;
        // Rows grow downwards, so 'u' lowers y. The last four letters must leave the cursor where
        // it is.
        int new_x, new_y;
    } cases[] = {
        {4, 4, 'l', 3, 4}, {4, 4, 'r', 5, 4}, {4, 4, 'u', 4, 3}, {4, 4, 'd', 4, 5},
        {1, 5, 'l', 8, 5}, {8, 5, 'r', 1, 5}, {5, 1, 'u', 5, 8}, {5, 8, 'd', 5, 1},
        {4, 4, 'c', 4, 4}, {4, 4, 'm', 4, 4}, {4, 4, 'n', 4, 4}, {4, 4, 'e', 4, 4},
    };
    for (auto c : cases) {
        cursor_x = c.x, cursor_y = c.y;
        move_cursor(c.letter);
        EXPECT_EQ(c.new_x, cursor_x) << c.letter << " from (" << c.x << "," << c.y << ")";
        EXPECT_EQ(c.new_y, cursor_y) << c.letter << " from (" << c.x << "," << c.y << ")";
    }
}
