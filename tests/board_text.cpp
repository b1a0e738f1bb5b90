// board_text.cpp: boards as the tests write them, and the board as text.
#include "board_text.h"

#include <gtest/gtest.h>

#include "game.h"

std::string text_of(const Position& units)
{
    // Eight digits and a newline make a row, so newlines fall at indexes 8, 17 and on to 71.
    std::string rows(8 * 9, '0');
    for (int y = 0; y < 8; y++)
        rows[y * 9 + 8] = '\n';
    for (Unit unit : units) {
        // A failed expectation doesn't stop the loop: the unit is still written.
        EXPECT_TRUE(is_black(unit.x, unit.y)) << "a unit on the white square (" << unit.x << ","
                                              << unit.y << ")";
        // Coordinates start at 1: a unit at (3,4) goes to index 3 * 9 + 2 = 29.
        rows[(unit.y - 1) * 9 + unit.x - 1] = char('0' + unit.code);
    }
    return rows;
}

std::vector<Square> changed_squares(const std::string& before, const std::string& after)
{
    std::vector<Square> changed;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            size_t i = (y - 1) * 9 + x - 1;
            // A square beyond the end of either text counts as changed.
            if (i >= before.size() || i >= after.size() || before[i] != after[i])
                changed.push_back({x, y});
        }
    return changed;
}

void set_board(const std::string& rows)
{
    int square = 0;
    for (char c : rows) {
        if (c < '0' || c > '9')
            continue;
        // Digits run along each row: number 10, counted from 0, sets field[3][2].
        field[square % 8 + 1][square / 8 + 1] = c - '0';
        square++;
    }
    EXPECT_EQ(64, square) << "a board needs 64 squares";
}

void place_units(const Position& units)
{
    set_board(text_of(units));
}
