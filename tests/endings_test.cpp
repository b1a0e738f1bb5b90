// endings_test.cpp: the endings' tables against a solution of their own and against a plain
// search, and the desktop's levels playing from them. The tables here are small ones, solved in
// a second: every ending of up to three units, and the four kings' endings; the full tables of
// five units are the game's and the match program's, not the tests'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "endings.h"
#include "engine.h"
#include "evaluate.h"
#include "units.h"
#include "search.h"

namespace {

// Every position of 2 to units units, each side with a unit, no man on its far row, either side
// to move.
std::vector<Engine_position> every_position(int units)
{
    std::vector<Engine_position> positions;
    int board[9][9] = {};
    auto place = [&](auto& self, int square, int left, int white, int black) -> void {
        if (square == ENGINE_SQUARES) {
            if (white && black)
                for (int side = 1; side <= 2; side++) {
                    Engine_position position;
                    set_position(&position, board, side);
                    positions.push_back(position);
                }
            return;
        }
        self(self, square + 1, left, white, black);
        if (!left)
            return;
        int x = engine_x(square), y = engine_y(square);
        for (int code = WHITE_MAN; code <= BLACK_KING; code++) {
            if ((code == WHITE_MAN && y == 8) || (code == BLACK_MAN && y == 1))
                continue;
            board[x][y] = code;
            int is_white = code <= WHITE_KING;
            self(self, square + 1, left - 1, white + is_white, black + !is_white);
            board[x][y] = EMPTY;
        }
    };
    place(place, 0, units, 0, 0);
    return positions;
}

unsigned long long key_of(const Engine_position& p)
{
    return (unsigned long long)p.key << 32 | p.lock;
}

// The value of every position by plain iteration forward: a position is won in n plies when a
// move reaches one lost in n - 1, lost in n when every move reaches one won in n - 1 at most and
// one exactly so; what is never settled is drawn. Values as the tables give them.
std::vector<int> solved_forward(const std::vector<Engine_position>& positions)
{
    std::unordered_map<unsigned long long, int> index;
    for (size_t i = 0; i < positions.size(); i++)
        index[key_of(positions[i])] = int(i);
    // Each position's moves' positions; -1 for one where the side to move has no unit left.
    std::vector<std::vector<int>> next(positions.size());
    for (size_t i = 0; i < positions.size(); i++) {
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&positions[i], moves, ENGINE_ALL_MOVES);
        for (int m = 0; m < count; m++) {
            Engine_position after = positions[i];
            make_move(&after, moves[m]);
            int side = after.colour;
            next[i].push_back(after.men_count[side] + after.kings_count[side] == 0
                                  ? -1
                                  : index.at(key_of(after)));
        }
    }
    std::vector<int> value(positions.size(), 0);
    for (int plies = 0;; plies++) {
        std::vector<int> settled;
        for (size_t i = 0; i < positions.size(); i++) {
            if (value[i])
                continue;
            bool wins = false, all_won = true;
            int longest = -1;
            for (int j : next[i]) {
                int v = j < 0 ? 1 : value[j];
                wins = wins || (endings_lost(v) && endings_plies(v) == plies - 1);
                all_won = all_won && endings_won(v);
                longest = std::max(longest, endings_plies(v));
            }
            if (wins || (all_won && longest == plies - 1))
                settled.push_back(int(i));
        }
        if (settled.empty() && plies > 2)
            break;
        for (int i : settled)
            value[i] = plies + 1;
    }
    return value;
}

TEST(EndingsTest, EveryEndingOfTwoAndThreeUnitsHasTheValueOfAForwardSolution)
{
    ASSERT_TRUE(endings_build(3));
    std::vector<Engine_position> positions = every_position(3);
    std::vector<int> forward = solved_forward(positions);
    int won = 0, lost = 0, drawn = 0, wrong = 0, longest = 0;
    for (size_t i = 0; i < positions.size(); i++) {
        int value = -1;
        ASSERT_TRUE(endings_value(&positions[i], &value));
        if (value != forward[i] && wrong++ < 5)
            ADD_FAILURE() << "position " << i << ": the tables say " << value
                          << ", the forward solution " << forward[i];
        won += endings_won(value), lost += endings_lost(value), drawn += value == 0;
        longest = std::max(longest, value ? endings_plies(value) : 0);
    }
    EXPECT_EQ(0, wrong);
    // All three kinds are there: a king against a man wins, two kings against one may be held.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    EXPECT_GT(drawn, 0);
    printf("%zu positions: %d won, %d lost, %d drawn, the longest %d plies\n", positions.size(),
           won, lost, drawn, longest);
    endings_close();
}

// The side to move's outcome within plies by a plain search that sees only the rules: 1 won,
// -1 lost, 0 neither within the plies.
int searched(const Engine_position& position, int plies)
{
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
    if (count == 0)
        return -1;
    if (plies == 0)
        return 0;
    int best = -1;
    for (int m = 0; m < count && best < 1; m++) {
        Engine_position after = position;
        make_move(&after, moves[m]);
        int side = after.colour;
        int outcome = after.men_count[side] + after.kings_count[side] == 0
                          ? 1
                          : -searched(after, plies - 1);
        best = std::max(best, outcome);
    }
    return best;
}

// Four kings: solved with every ending of three units below them.
class FourKings : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(endings_build(4, nullptr, 0)); }
    static void TearDownTestSuite() { endings_close(); }

    // A random board of four kings, at least one a side, and its value.
    static Engine_position random_kings(std::mt19937& random, int* value)
    {
        for (;;) {
            int board[9][9] = {};
            int placed = 0, white = 0;
            while (placed < 4) {
                int square = int(random() % ENGINE_SQUARES);
                int x = engine_x(square), y = engine_y(square);
                if (board[x][y])
                    continue;
                int is_white = random() % 2;
                board[x][y] = is_white ? WHITE_KING : BLACK_KING;
                white += is_white, placed++;
            }
            if (white == 0 || white == 4)
                continue;
            Engine_position position;
            set_position(&position, board, 1 + int(random() % 2));
            if (endings_value(&position, value))
                return position;
        }
    }
};

TEST_F(FourKings, TheTablesAgreeWithAPlainSearchOnRandomBoards)
{
    // Within five plies the search proves a win or a loss exactly, and that a win in n plies is
    // none in n - 2; of a longer ending or a draw, that it is neither won nor lost in three.
    std::mt19937 random(3434);
    int proved = 0;
    for (int i = 0; proved < 30; i++) {
        ASSERT_LT(i, 2000) << "too few short endings";
        int value;
        Engine_position position = random_kings(random, &value);
        int plies = value ? endings_plies(value) : 99;
        int expected = plies <= 5 ? (endings_won(value) ? 1 : -1) : 0;
        EXPECT_EQ(expected, searched(position, plies <= 5 ? plies : 3))
            << "board " << i << ", value " << value;
        if (endings_won(value) && plies <= 5 && plies >= 3) {
            EXPECT_EQ(0, searched(position, plies - 2)) << "board " << i;
        }
        proved += plies <= 5;
    }
}

// The levels' game from the position: the side to move at level attack, the other at level
// defence, until one side has lost or plies are played. Returns the plies to the end (-1 when
// none came) and checks each move of the side that holds a draw.
int played(Engine_position position, int attack, int defence, int plies, bool drawn)
{
    int attacker = position.colour;
    for (int ply = 0; ply < plies; ply++) {
        Engine_move moves[ENGINE_MOST_MOVES];
        int side = position.colour;
        if (position.men_count[side] + position.kings_count[side] == 0 ||
            generate_moves(&position, moves, ENGINE_ALL_MOVES) == 0)
            return ply;
        Search_result result;
        search(&result, &position, level_settings(side == attacker ? attack : defence));
        make_move(&position, result.move);
        int value;
        if (drawn && endings_value(&position, &value)) {
            EXPECT_EQ(0, value) << "after ply " << ply;
        }
    }
    return -1;
}

TEST_F(FourKings, LevelsFourAndFiveWinAWonEndingWithinItsDistanceAndHoldADrawnOne)
{
    std::mt19937 random(3435);
    int won = 0, drawn = 0;
    for (int i = 0; won < 4 || drawn < 2; i++) {
        ASSERT_LT(i, 2000) << "too few won or drawn boards";
        int value;
        Engine_position position = random_kings(random, &value);
        if (endings_won(value) && endings_plies(value) >= 5 && won < 4) {
            // Against the longest defence, either level ends it within the table's plies.
            for (int level = 4; level <= 5; level++)
                EXPECT_EQ(endings_plies(value), played(position, level, 9 - level, 200, false))
                    << "board " << i << " at level " << level;
            won++;
        } else if (value == 0 && drawn < 2) {
            // Neither level loses a drawn ending, nor lets it go in 60 plies.
            EXPECT_EQ(-1, played(position, 4, 5, 60, true)) << "board " << i;
            EXPECT_EQ(-1, played(position, 5, 4, 60, true)) << "board " << i;
            drawn++;
        }
    }
}

TEST_F(FourKings, TheSearchScoresAWonEndingBeyondTheRootFromTheTables)
{
    // Three kings against a king and a man, beyond the tables' four units: a capture of the man
    // leads into a won ending of four kings, which levels 4 and 5 read at the search's leaf,
    // where the search alone sees no win.
    std::mt19937 random(3438);
    int found = 0;
    for (int i = 0; found < 2; i++) {
        ASSERT_LT(i, 20000) << "no such board";
        int board[9][9] = {};
        const int codes[5] = {WHITE_KING, WHITE_KING, WHITE_KING, BLACK_KING, BLACK_MAN};
        for (int code : codes)
            for (;;) {
                int square = int(random() % ENGINE_SQUARES);
                int x = engine_x(square), y = engine_y(square);
                if (!board[x][y] && !(code == BLACK_MAN && y == 1)) {
                    board[x][y] = code;
                    break;
                }
            }
        Engine_position position;
        set_position(&position, board, 1);
        // A capture of the man that wins, and no capture of the king.
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
        bool wins = false, takes_king = false;
        for (int m = 0; m < count; m++) {
            if (!moves[m].taken)
                continue;
            Engine_position after = position;
            make_move(&after, moves[m]);
            int value;
            takes_king = takes_king || after.kings_count[1] == 0;
            wins = wins || (endings_value(&after, &value) && endings_lost(value));
        }
        if (!wins || takes_king)
            continue;
        // Only a board where the search alone sees no win, at level 3's budget.
        Search_result result;
        Search_settings alone = level_settings(4);
        alone.endings = 0;
        alone.work = alone.nodes = 4000000;
        search(&result, &position, alone);
        if (result.score > ENGINE_WIN - 1000)
            continue;
        for (int level = 4; level <= 5; level++) {
            search(&result, &position, level_settings(level));
            EXPECT_GT(result.score, ENGINE_WIN - 1000) << "board " << i << ", level " << level;
        }
        found++;
    }
}

TEST_F(FourKings, TheTablesComeBackWholeFromTheirFileAndAWrongFileIsRefused)
{
    std::string path = testing::TempDir() + "korvan_endings_test.endings";
    ASSERT_TRUE(endings_save(path.c_str()));
    std::mt19937 random(3437);
    std::vector<std::pair<Engine_position, int>> boards;
    for (int i = 0; i < 50; i++) {
        int value;
        Engine_position position = random_kings(random, &value);
        boards.push_back({position, value});
    }
    ASSERT_TRUE(endings_open(path.c_str()));
    EXPECT_EQ(4, endings_units());
    for (const auto& board : boards) {
        int value = -1;
        ASSERT_TRUE(endings_value(&board.first, &value));
        EXPECT_EQ(board.second, value);
    }
    // Cut short, longer, or not such a file at all: refused, and the tables at hand kept.
    std::string other = path + ".other";
    std::filesystem::copy_file(path, other);
    std::filesystem::resize_file(other, std::filesystem::file_size(path) - 1);
    EXPECT_FALSE(endings_open(other.c_str()));
    std::filesystem::resize_file(other, std::filesystem::file_size(path) + 1);
    EXPECT_FALSE(endings_open(other.c_str()));
    FILE* file = fopen(other.c_str(), "wb");
    fputs("not the tables\n", file);
    fclose(file);
    EXPECT_FALSE(endings_open(other.c_str()));
    EXPECT_FALSE(endings_open((path + ".missing").c_str()));
    EXPECT_EQ(4, endings_units());
    int value = -1;
    ASSERT_TRUE(endings_value(&boards[0].first, &value));
    EXPECT_EQ(boards[0].second, value);
    std::filesystem::remove(other);
    // The tables at hand stay readable: the pages outlive the name.
    std::filesystem::remove(path);
    ASSERT_TRUE(endings_value(&boards[1].first, &value));
    EXPECT_EQ(boards[1].second, value);
}

} // namespace
