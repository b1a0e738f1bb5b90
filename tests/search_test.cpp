// search_test.cpp: the computer's search without a screen: the same answer for the same level
// and position whatever was searched before, a legal move whatever its table's hash words
// collide with, and the capture that takes the most when no depth is finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine.h"
#include "game.h"
#include "positions.h"
#include "search.h"
#include "tt.h"

namespace {

std::string describe(int unit_x, int unit_y, int target_x, int target_y)
{
    return "[" + std::to_string(unit_x) + "," + std::to_string(unit_y) + "] to [" +
           std::to_string(target_x) + "," + std::to_string(target_y) + "]";
}

std::string rows_text(const Engine_position& position)
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += char('0' + unit_on(&position, engine_square(x, y)));
        text += '\n';
    }
    return text + (position.colour == 0 ? "white" : "black") + " to move\n";
}

std::string move_text(Engine_move move)
{
    return describe(engine_x(move.from), engine_y(move.from), engine_x(move.to), engine_y(move.to));
}

bool is_legal(const Engine_position& position, Engine_move move)
{
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
    for (int i = 0; i < count; i++)
        if (moves[i].from == move.from && moves[i].to == move.to)
            return true;
    return false;
}

// Positions of every kind, each with either side to move.
const char* const searched_boards[] = {
    // the opening after one step of each side
    "01010101" "10101010" "00010101" "00100000" "00000000" "30303030" "03030303" "30303030",
    // a crowded middle game
    "01010001" "10001010" "01000100" "00101010" "03030300" "30003000" "03000303" "30303000",
    // kings and men
    "00000000" "00004000" "01000000" "00000010" "00020000" "00000000" "03000300" "00000020",
    // sixteen kings, as a loaded save may hold
    "02020202" "20000000" "00020002" "20004000" "04000202" "40004000" "04040004" "40000040",
};

} // namespace

TEST(Search, TheSameLevelAndPositionAlwaysGiveTheSameMove)
{
    // The opening after white's first step, searched twice between other searches.
    new_game();
    field[2][3] = EMPTY, field[3][4] = WHITE_MAN;
    Engine_position opening;
    set_position(&opening, field, 2);
    for (int level = 1; level <= 3; level++) {
        Search_result first, other, again;
        search(&first, &opening, level_settings(level));
        Engine_position elsewhere = opening;
        Engine_move moves[ENGINE_MOST_MOVES];
        generate_moves(&elsewhere, moves, ENGINE_ALL_MOVES);
        make_move(&elsewhere, moves[0]);
        search(&other, &elsewhere, level_settings(level));
        search(&again, &opening, level_settings(level));
        EXPECT_EQ(first.move.from, again.move.from) << "level " << level;
        EXPECT_EQ(first.move.to, again.move.to) << "level " << level;
        EXPECT_EQ(first.nodes, again.nodes) << "level " << level;
    }

    // Every kind of position, either side to move: the answer and the positions it visited are
    // the same after any other search, of another position, side or level, as on a fresh start.
    // (Levels 1 and 2 here, which share all of level 3's search but its budget.)
    std::vector<Search_result> fresh;
    for (const char* rows : searched_boards)
        for (int side = 1; side <= 2; side++)
            for (int level = 1; level <= 2; level++) {
                Engine_position position = position_of(rows, side);
                Search_result result;
                search(&result, &position, level_settings(level));
                fresh.push_back(result);
            }
    size_t index = fresh.size();
    for (int board = int(std::size(searched_boards)) - 1; board >= 0; board--)
        for (int side = 2; side >= 1; side--)
            for (int level = 2; level >= 1; level--) {
                Engine_position position = position_of(searched_boards[board], side);
                Search_result result;
                search(&result, &position, level_settings(level));
                const Search_result& first = fresh[--index];
                std::string why = "level " + std::to_string(level) + " on\n" + rows_text(position);
                EXPECT_EQ(move_text(first.move), move_text(result.move)) << why;
                EXPECT_EQ(first.nodes, result.nodes) << why;
                EXPECT_EQ(first.score, result.score) << why;
                EXPECT_TRUE(is_legal(position, result.move))
                    << move_text(result.move) << ", " << why;
            }
}

TEST(Search, CollidingHashWordsNeverMakeAnIllegalMoveNorChangeTheAnswer)
{
    // With none of the lock's bits compared, every full entry of the table answers for any
    // position, as a collision of hash words would: its move is mostly not legal there and its
    // score is another position's. The search still plays a legal move, the same every time.
    tt_lock_bits = 0;
    for (const char* rows : searched_boards)
        for (int side = 1; side <= 2; side++)
            for (int level = 1; level <= 2; level++) {
                Engine_position position = position_of(rows, side);
                std::string why = "level " + std::to_string(level) + " on\n" + rows_text(position);
                Search_result result, other, again;
                search(&result, &position, level_settings(level));
                EXPECT_TRUE(result.found) << why;
                EXPECT_TRUE(is_legal(position, result.move))
                    << move_text(result.move) << ", " << why;
                Engine_position elsewhere = position_of(rows, 3 - side);
                search(&other, &elsewhere, level_settings(level));
                search(&again, &position, level_settings(level));
                EXPECT_EQ(move_text(result.move), move_text(again.move)) << why;
                EXPECT_EQ(result.nodes, again.nodes) << why;
            }
    tt_lock_bits = 24;
}

TEST(Search, WhenNoDepthIsFinishedTheMoveTakesTheMost)
{
    // Sixteen kings, black to move: level 1 does not finish its first depth within its
    // positions. Its move is then the capture that takes the most (a king counting as two and a
    // half men), not the first move listed.
    {
        Engine_position position = position_of(searched_boards[3], 2);
        Search_result result;
        search(&result, &position, level_settings(1));
        std::string why = rows_text(position) + "played " + move_text(result.move);
        EXPECT_EQ(0, result.depth) << why;
        auto taken = [&](Engine_move move) {
            Engine_position after = position;
            make_move(&after, move);
            int value = 0;
            for (int square = 0; square < ENGINE_SQUARES; square++) {
                int code = unit_on(&position, square);
                if (code != EMPTY && square != move.from && unit_on(&after, square) == EMPTY)
                    value += code == WHITE_KING || code == BLACK_KING ? 5 : 2;
            }
            return value;
        };
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, ENGINE_ALL_MOVES), most = 0;
        for (int i = 0; i < count; i++)
            most = std::max(most, taken(moves[i]));
        EXPECT_GT(most, 0) << why;
        EXPECT_TRUE(is_legal(position, result.move)) << why;
        EXPECT_EQ(most, taken(result.move)) << why;
    }
}

TEST(Search, LevelsFourAndFiveWeighPositionsTheirOwnWayAndLeaveLevelThreesAlone)
{
    // One ply and the captures after it: the score is the evaluation's. Levels 4 and 5 score
    // positions by their own weights; level 3, before and after them, by the console's, its
    // searches the same to the position visited.
    Search_settings four = level_settings(4), three_ply = level_settings(3);
    four.depth = 1, three_ply.depth = 1;
    int differed = 0;
    for (const char* rows : searched_boards)
        for (int side = 1; side <= 2; side++) {
            Engine_position position = position_of(rows, side);
            std::string why = rows_text(position);
            Search_result before, shallow, own, after, shallow_after;
            search(&before, &position, level_settings(3));
            search(&shallow, &position, three_ply);
            search(&own, &position, four);
            differed += own.score != shallow.score;
            search(&after, &position, level_settings(3));
            search(&shallow_after, &position, three_ply);
            EXPECT_EQ(move_text(before.move), move_text(after.move)) << why;
            EXPECT_EQ(before.score, after.score) << why;
            EXPECT_EQ(before.nodes, after.nodes) << why;
            EXPECT_EQ(shallow.score, shallow_after.score) << why;
        }
    // The console's engine has one set of weights.
    if (KORVAN_DESKTOP)
        EXPECT_GT(differed, 0) << "levels 4 and 5 weigh every board as level 3 does";
    else
        EXPECT_EQ(0, differed);
}
