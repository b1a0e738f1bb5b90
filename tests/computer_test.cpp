// computer_test.cpp: the computer opponent: its moves are exactly those black's move command
// accepts, the move each level must find, its turn on the screen and in the log, and the switch.
#include "harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "computer.h"
#include "ending_tables.h"
#include "endings.h"
#include "engine.h"
#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "player.h"
#include "rules_model.h"
#include "search.h"
#include "tt.h"
#include "settings.h"
#include "menus.h"

namespace {

struct Pair {
    int unit_x, unit_y, target_x, target_y;
    bool operator<(const Pair& other) const
    {
        return std::tie(unit_x, unit_y, target_x, target_y) <
               std::tie(other.unit_x, other.unit_y, other.target_x, other.target_y);
    }
};

std::string describe(const Pair& pair)
{
    return "[" + std::to_string(pair.unit_x) + "," + std::to_string(pair.unit_y) + "] to [" +
           std::to_string(pair.target_x) + "," + std::to_string(pair.target_y) + "]";
}

// The moves of the side by the engine, each with the board it leaves.
std::map<Pair, std::string> engine_moves(int side)
{
    Engine_position position;
    set_position(&position, field, side);
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
    std::map<Pair, std::string> found;
    for (int i = 0; i < count; i++) {
        Engine_position after = position;
        make_move(&after, moves[i]);
        std::string board;
        for (int y = 1; y <= 8; y++) {
            for (int x = 1; x <= 8; x++)
                board += char('0' + unit_on(&after, engine_square(x, y)));
            board += '\n';
        }
        Pair pair = {engine_x(moves[i].from), engine_y(moves[i].from), engine_x(moves[i].to),
                     engine_y(moves[i].to)};
        EXPECT_EQ(0u, found.count(pair)) << "the engine lists " << describe(pair) << " twice";
        found[pair] = board;
    }
    return found;
}

// The moves of the side by the real move command: every own unit chosen in turn, the cursor on
// every square of the board, B pressed, on a fresh copy of the game each time. A pair whose
// command changes the board is a move; the board it leaves goes with it.
std::map<Pair, std::string> accepted_moves(int side)
{
    int board[9][9];
    std::memcpy(board, field, sizeof board);
    std::map<Pair, std::string> found;
    for (int ux = 1; ux <= 8; ux++)
        for (int uy = 1; uy <= 8; uy++) {
            if (!owns(side, board[ux][uy]))
                continue;
            for (int tx = 1; tx <= 8; tx++)
                for (int ty = 1; ty <= 8; ty++) {
                    std::memcpy(field, board, sizeof board);
                    player = side;
                    unit_x = ux, unit_y = uy, cursor_x = tx, cursor_y = ty;
                    moved_k = 0, beat_k = 0;
                    press({GP2X_BUTTON_B});
                    if (side == 1)
                        turn_player_1();
                    else
                        turn_player_2();
                    if (std::memcmp(field, board, sizeof board))
                        found[{ux, uy, tx, ty}] = board_text();
                }
        }
    std::memcpy(field, board, sizeof board);
    return found;
}

// Random positions of the kinds that trouble a generator: any mix of men and kings, crowded
// diagonals for the kings' paths, men on their far row as a loaded save may hold them.
void random_position(std::mt19937& random, int kind)
{
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    auto code = [&] { return chance(60) ? (chance(50) ? WHITE_MAN : BLACK_MAN)
                                        : (chance(50) ? WHITE_KING : BLACK_KING); };
    fill_array(EMPTY);
    int density = 10 + int(random() % 60);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (is_black(x, y) && chance(kind == 1 ? density / 3 : density))
                field[x][y] = code();
    if (kind == 1) {
        // One long diagonal, mostly full, and a king of either side somewhere on it.
        int x = 1 + int(random() % 8), y = 1, step = x <= 4 ? 1 : -1;
        if (!is_black(x, y))
            x += step;
        for (; x >= 1 && x <= 8 && y <= 8; x += step, y++)
            if (chance(55))
                field[x][y] = code();
        field[x - step][y - 1] = chance(50) ? WHITE_KING : BLACK_KING;
    }
    if (kind == 2) {
        for (int x = 1; x <= 8; x++) {
            if (is_black(x, 8) && chance(40))
                field[x][8] = WHITE_MAN;
            if (is_black(x, 1) && chance(40))
                field[x][1] = BLACK_MAN;
        }
    }
}

using ComputerTest = Headless;

} // namespace

TEST_F(ComputerTest, TheEngineMovesAreExactlyThoseTheMoveCommandAccepts)
{
    // Thousands of commands: from a directory without pictures they draw nothing and run fast.
    std::filesystem::create_directory(start_directory + "/no-pictures");
    ASSERT_EQ(0, chdir((start_directory + "/no-pictures").c_str()));
    std::mt19937 random(9);
    long compared = 0;
    const long rounds = case_count(240);
    for (int round = 0; round < rounds; round++) {
        clear_game();
        random_position(random, round % 3);
        mode = 2;
        for (int side = 1; side <= 2; side++) {
            std::string board = board_text();
            std::map<Pair, std::string> engine = engine_moves(side);
            std::map<Pair, std::string> rules;
            log_of([&] { rules = accepted_moves(side); });
            std::string why = "side " + std::to_string(side) + " on\n" + board;
            for (const auto& move : rules) {
                auto found = engine.find(move.first);
                if (found == engine.end())
                    ADD_FAILURE() << "the engine misses " << describe(move.first) << ", " << why;
                else
                    EXPECT_EQ(move.second, found->second)
                        << "the engine's " << describe(move.first) << " leaves another board, "
                        << why;
            }
            for (const auto& move : engine)
                if (!rules.count(move.first))
                    ADD_FAILURE() << "the engine allows " << describe(move.first)
                                  << ", which the move command refuses, " << why;
            ASSERT_FALSE(HasFailure()) << "stopped at position " << round;
            compared += long(rules.size());
        }
    }
    EXPECT_GT(compared, case_count(2000)) << "the positions should hold many moves";
}

namespace {

// An otherwise empty board with the units, black to move in single-player mode at the level,
// as white's end of turn leaves it: nothing chosen, nothing moved, a blank screen.
void computer_turn_on(const std::vector<Unit>& units, int level)
{
    clear_game();
    for (const Unit& unit : units) {
        EXPECT_TRUE(is_black(unit.x, unit.y)) << "a unit on the white square (" << unit.x << ","
                                              << unit.y << ")";
        field[unit.x][unit.y] = unit.code;
    }
    mode = 1;
    player = 2;
    computer_level = level;
    cursor_x = 2, cursor_y = 3;
    status_line[0] = '\0';
    SDL_FillRect(screen, nullptr, 0);
}

const std::vector<Unit> free_capture = {
    {5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}, {8, 1, WHITE_MAN}, {1, 8, BLACK_MAN}};

} // namespace

TEST_F(ComputerTest, EachLevelFindsTheMoveThePositionCallsFor)
{
    const struct {
        const char* behaviour;
        std::vector<Unit> units;
        const char* move;      // the move it must play, or "" for any but the refused one
        const char* refused;
        int lowest_level;      // the lowest level that must find it (0: every level)
    } cases[] = {
        {"a capture that costs nothing", free_capture, "[5,6] to [3,4]", "", 0},
        // Taking (3,6) lands the king on (4,5), where the man on (3,4) takes it at once.
        {"a capture that loses the king at once is refused",
         {{2, 7, BLACK_KING}, {3, 6, WHITE_MAN}, {5, 4, BLACK_MAN}, {3, 4, WHITE_MAN},
          {1, 8, BLACK_MAN}},
         "", "[2,7] to [4,5]", 0},
        {"a man crowned on row 1",
         {{3, 2, BLACK_MAN}, {4, 1, WHITE_MAN}, {7, 6, BLACK_MAN}, {8, 3, WHITE_MAN}},
         "[3,2] to [2,1]", "", 0},
        {"the only move, though white takes the man after it", {{1, 8, BLACK_MAN}, {3, 6, WHITE_MAN}},
         "[1,8] to [2,7]", "", 0},
        // Positions from games in which the earlier search gave away a man that a ten-ply search
        // of material shows need not be lost; the refused move is the one it played.
        {"a crowded middle game: the man on (3,6) is not walked into a loss",
         {{2, 1, BLACK_KING}, {8, 1, WHITE_MAN}, {5, 2, WHITE_MAN}, {4, 3, WHITE_MAN},
          {6, 3, WHITE_MAN}, {8, 3, WHITE_MAN}, {1, 4, WHITE_MAN}, {3, 4, WHITE_MAN},
          {7, 4, WHITE_MAN}, {2, 5, WHITE_MAN}, {4, 5, WHITE_MAN}, {6, 5, BLACK_MAN},
          {8, 5, BLACK_MAN}, {1, 6, BLACK_MAN}, {3, 6, BLACK_MAN}, {5, 6, BLACK_MAN},
          {7, 6, BLACK_MAN}, {4, 7, BLACK_MAN}, {6, 7, BLACK_MAN}, {1, 8, BLACK_MAN}},
         "", "[3,6] to [5,4]", 2},
        {"men at close quarters: the capture on (7,2) costs more than it takes",
         {{2, 1, WHITE_MAN}, {6, 1, WHITE_MAN}, {1, 2, BLACK_MAN}, {3, 2, WHITE_MAN},
          {4, 3, BLACK_MAN}, {6, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {4, 5, BLACK_MAN},
          {6, 5, WHITE_MAN}, {8, 5, WHITE_MAN}, {1, 6, WHITE_MAN}, {7, 6, WHITE_MAN},
          {8, 7, BLACK_MAN}, {1, 8, BLACK_MAN}, {3, 8, BLACK_MAN}, {7, 8, BLACK_MAN}},
         "", "[5,4] to [7,2]", 2},
        {"a man deep in white's half: its step to (5,2) loses it",
         {{4, 1, WHITE_MAN}, {8, 1, WHITE_MAN}, {2, 3, WHITE_MAN}, {4, 3, BLACK_MAN},
          {6, 3, WHITE_MAN}, {8, 3, WHITE_MAN}, {1, 4, BLACK_MAN}, {3, 4, WHITE_MAN},
          {7, 4, WHITE_MAN}, {2, 5, WHITE_MAN}, {8, 5, BLACK_MAN}, {1, 6, BLACK_MAN},
          {5, 6, BLACK_MAN}, {8, 7, BLACK_MAN}, {1, 8, BLACK_MAN}, {5, 8, BLACK_MAN}},
         "", "[4,3] to [5,2]", 2},
        {"crowning at once is not the best: the king on (4,5) has better to do",
         {{4, 1, WHITE_MAN}, {1, 2, BLACK_MAN}, {3, 2, WHITE_MAN}, {7, 2, BLACK_MAN},
          {1, 4, WHITE_MAN}, {4, 5, BLACK_KING}, {1, 6, BLACK_MAN}, {8, 7, WHITE_KING}},
         "", "[7,2] to [6,1]", 2},
        {"kings in the endgame: the king on (4,5) does not step where white's king takes it",
         {{1, 2, WHITE_KING}, {6, 3, BLACK_MAN}, {8, 3, BLACK_KING}, {4, 5, BLACK_KING},
          {7, 6, WHITE_MAN}, {8, 7, BLACK_MAN}, {1, 8, BLACK_MAN}, {7, 8, BLACK_MAN}},
         "", "[4,5] to [5,4]", 3},
    };
    for (const auto& c : cases)
        for (int level = std::max(1, c.lowest_level); level <= 3; level++) {
            computer_turn_on(c.units, level);
            std::string board = board_text();
            std::string log = log_of([] { play_turn(); });
            std::string why = std::string(c.behaviour) + ", level " + std::to_string(level) +
                              ", on\n" + board + "log:\n" + log;
            std::string line = log.substr(0, log.find('\n'));
            if (*c.move)
                EXPECT_EQ(std::string("Computer: ") + c.move, line) << why;
            else
                EXPECT_NE(std::string("Computer: ") + c.refused, line) << why;
            EXPECT_EQ(0u, line.rfind("Computer: [", 0)) << why;
        }
}

TEST_F(ComputerTest, LevelsFourAndFivePlayAnEndingFromTheTablesBesideTheSave)
{
    // Tables of up to three units where the game keeps them, beside the save (the game solves
    // all five itself the first time they are missing: more than a test should spend).
    ASSERT_TRUE(endings_build(3));
    ASSERT_TRUE(endings_save((start_directory + "/" + ending_tables_name).c_str()));
    endings_close();
    // Black's two kings against a man: won.
    const std::vector<Unit> units = {{2, 3, WHITE_MAN}, {1, 8, BLACK_KING}, {8, 1, BLACK_KING}};
    Engine_position position;
    computer_turn_on(units, 3);
    set_position(&position, field, 2);
    int value;
    ASSERT_TRUE([&] {
        endings_build(3);
        int found = endings_value(&position, &value);
        endings_close();
        return found;
    }());
    ASSERT_TRUE(endings_won(value));
    std::string log = log_of([] { play_turn(); });
    EXPECT_EQ(0, endings_units()) << "level 3 reads no tables";
    for (int level = 4; level <= 5; level++) {
        computer_turn_on(units, level);
        log = log_of([] { play_turn(); });
        EXPECT_EQ(0u, log.find("Computer: endings of up to 3 units read\nComputer: ["))
            << log;
        // Its move shortens the win by a ply: white's position is lost one ply sooner.
        set_position(&position, field, 1);
        int after;
        ASSERT_TRUE(endings_value(&position, &after));
        EXPECT_TRUE(endings_lost(after));
        EXPECT_EQ(endings_plies(value) - 1, endings_plies(after)) << "level " << level;
        endings_close();
    }
}

TEST_F(ComputerTest, ItsTurnLogsTheMoveCarriesItOutLikeBlackAndHandsOver)
{
    for (int level = 1; level <= 3; level++) {
        computer_turn_on(free_capture, level);
        Shown_messages messages;
        std::string log = log_of([] { play_turn(); });
        std::string why = "level " + std::to_string(level) + "\n" + board_text();
        EXPECT_EQ("Computer: [5,6] to [3,4]\nGame: Black [5,6] beats White [4,5]!\n", log) << why;
        EXPECT_EQ((std::vector<std::string>{"Choosed unit!", "Move unit!", "Player 1..."}),
                  messages.list)
            << why;
        EXPECT_EQ("00000001\n"
                  "00000000\n"
                  "00000000\n"
                  "00300000\n"
                  "00000000\n"
                  "00000000\n"
                  "00000000\n"
                  "30000000\n",
                  board_text());
        EXPECT_EQ(1, player) << why;
        EXPECT_EQ(7, player_white) << why;
        EXPECT_EQ(8, player_black) << why;
        EXPECT_EQ(0, moved_k) << why;
        EXPECT_EQ(0, beat_k) << why;
        EXPECT_EQ(0, unit_x) << why;
        EXPECT_EQ(0, unit_y) << why;
        EXPECT_EQ(3, moved_x) << why;
        EXPECT_EQ(4, moved_y) << why;
        EXPECT_EQ(3, cursor_x) << why;
        EXPECT_EQ(4, cursor_y) << why;
        // The cursor left (2,3) for the unit and then the target; both squares the move emptied
        // are redrawn, marked as the square it left and the square whose unit it took; the
        // cursor stands on the target for white's turn.
        EXPECT_EQ("black.png", picture_on_square(2, 3)) << why;
        EXPECT_EQ("mark_left.png", picture_on_square(5, 6)) << why;
        EXPECT_EQ("mark_taken.png", picture_on_square(4, 5)) << why;
        EXPECT_EQ("cursor.png", picture_on_square(3, 4)) << why;
    }

    // A king's move shows its own message before the hand-over, and takes all it passes.
    computer_turn_on({{8, 1, BLACK_KING}, {6, 3, WHITE_MAN}, {4, 5, WHITE_KING}, {1, 4, WHITE_MAN}},
                     2);
    Shown_messages messages;
    std::string log = log_of([] { play_turn(); });
    EXPECT_EQ(0u, log.find("Computer: [8,1] to [")) << log;
    EXPECT_NE(std::string::npos, log.find("Game: Black [8,1] beats White [6,3]!\n")) << log;
    EXPECT_EQ((std::vector<std::string>{"Choosed unit!", "Move unit!", "Moved unit!", "Player 1..."}),
              messages.list)
        << board_text();
}

TEST_F(ComputerTest, WithNoMoveForBlackWhiteWinsAndWithNoneLeftForWhiteBlackWins)
{
    const struct {
        const char* behaviour;
        std::vector<Unit> units;
        const char* status;
        bool moves;
    } cases[] = {
        {"black has no unit", {{3, 4, WHITE_MAN}}, "White wins!", false},
        {"black's men cannot move: one on its far row, one blocked",
         {{4, 1, BLACK_MAN}, {1, 8, BLACK_MAN}, {2, 7, WHITE_MAN}, {3, 6, WHITE_MAN}},
         "White wins!", false},
        {"black takes white's last unit", {{5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}}, "Black wins!",
         true},
        {"white's last man is walled in on row 7",
         {{2, 7, WHITE_MAN}, {1, 8, BLACK_MAN}, {3, 8, BLACK_MAN}, {1, 6, BLACK_MAN},
          {3, 6, BLACK_MAN}, {6, 5, BLACK_MAN}},
         "Black wins!", true},
    };
    for (const auto& c : cases) {
        computer_turn_on(c.units, 1);
        std::string board = board_text();
        Shown_messages messages;
        std::string log = log_of([] { play_turn(); });
        std::string why = std::string(c.behaviour) + "\n" + board_text() + "log:\n" + log;
        EXPECT_STREQ(c.status, status_line) << why;
        EXPECT_EQ(c.status, messages.list.back()) << why;
        EXPECT_EQ(1, player) << why;
        EXPECT_EQ("cursor.png", picture_on_square(cursor_x, cursor_y)) << why;
        if (c.moves) {
            EXPECT_EQ(0u, log.rfind("Computer: [", 0)) << why;
            EXPECT_EQ(std::find(messages.list.begin(), messages.list.end(), "Player 1..."),
                      messages.list.end())
                << why;
        } else {
            EXPECT_EQ("", log) << why;
            EXPECT_EQ(board, board_text()) << why;
            EXPECT_EQ((std::vector<std::string>{"White wins!"}), messages.list) << why;
            EXPECT_EQ(2, cursor_x) << why;
            EXPECT_EQ(3, cursor_y) << why;
        }
    }

    // White plays on, and the computer says it again until a new game.
    computer_turn_on({{3, 4, WHITE_MAN}}, 1);
    play_turn();
    player = 2; // as white's end of turn leaves it
    play_turn();
    EXPECT_STREQ("White wins!", status_line);
}

TEST_F(ComputerTest, ALoadedGameWhereBlackHasMovedOnlyEndsItsTurn)
{
    computer_turn_on({{3, 4, BLACK_MAN}, {6, 3, WHITE_MAN}}, 3);
    moved_k = 1, beat_k = 1, unit_x = 3, unit_y = 4, moved_x = 3, moved_y = 4;
    std::string board = board_text();
    Shown_messages messages;
    std::string log = log_of([] { play_turn(); });
    EXPECT_EQ("", log);
    EXPECT_EQ(board, board_text());
    EXPECT_EQ((std::vector<std::string>{"Player 1..."}), messages.list);
    EXPECT_EQ(1, player);
    EXPECT_EQ(0, moved_k);
    EXPECT_EQ(0, beat_k);
    EXPECT_EQ(0, unit_x);
    EXPECT_EQ("unit_3.png", picture_on_square(3, 4));
}

namespace {

// A position from its rows as a save has them, row 1 first, eight unit codes a row.
Engine_position position_of(const char* rows, int side)
{
    int board[9][9] = {};
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            board[x][y] = rows[(y - 1) * 8 + x - 1] - '0';
    Engine_position position;
    set_position(&position, board, side);
    return position;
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
    return describe(
        {engine_x(move.from), engine_y(move.from), engine_x(move.to), engine_y(move.to)});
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

TEST_F(ComputerTest, TheSameLevelAndPositionAlwaysGiveTheSameMove)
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

TEST_F(ComputerTest, CollidingHashWordsNeverMakeAnIllegalMoveNorChangeTheAnswer)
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

TEST_F(ComputerTest, WhenNoDepthIsFinishedTheMoveTakesTheMost)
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

TEST_F(ComputerTest, TheSwitchTakesEmptyZeroOrALevelAndNothingElse)
{
    const struct {
        const char* value;
        int level;
        int console_level;
    } cases[] = {{nullptr, 0, 0}, {"", 0, 0},     {"0", 0, 0},     {"1", 1, 1},   {"2", 2, 2},
                 {"3", 3, 3},     {"4", 4, -1},   {"5", 5, -1},    {"6", -1, -1}, {"9", -1, -1},
                 {"01", -1, -1},  {"1 ", -1, -1}, {" 1", -1, -1},  {"-1", -1, -1}, {"45", -1, -1},
                 {"two", -1, -1}};
    // Levels 4 and 5 are the desktop's: the console takes 1 to 3 only.
    for (const auto& c : cases) {
        EXPECT_EQ(c.level, computer_level_of(c.value)) << (c.value ? c.value : "unset");
        desktop_build = 0;
        EXPECT_EQ(c.console_level, computer_level_of(c.value)) << (c.value ? c.value : "unset");
        desktop_build = 1;
    }

    const char* saved = getenv("KORVAN_COMPUTER");
    std::string kept = saved ? saved : "";
    unsetenv("KORVAN_COMPUTER");
    computer_level = 5;
    read_computer_switch();
    EXPECT_EQ(0, computer_level);
    setenv("KORVAN_COMPUTER", "2", 1);
    read_computer_switch();
    EXPECT_EQ(2, computer_level);
    setenv("KORVAN_COMPUTER", "5", 1);
    read_computer_switch();
    EXPECT_EQ(5, computer_level);
    setenv("KORVAN_COMPUTER", "0", 1);
    read_computer_switch();
    EXPECT_EQ(0, computer_level);

    // A wrong value ends start-up with status 2 before the start line, naming the variable.
    // (That it is the only line is the real program's test: a sanitizer may add its own here.)
    // Forked without a fresh start, so that the child writes its log where the test reads it.
    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    setenv("KORVAN_COMPUTER", "hard", 1);
    EXPECT_EXIT(
        {
            freopen(log_path.c_str(), "w", stdout);
            start_up(1);
        },
        testing::ExitedWithCode(2),
        "^KORVAN_COMPUTER must be unset, empty or 0 \\(no computer\\), or 1, 2 or 3 .*"
        "not \"hard\"\n");
    EXPECT_EQ("", file_bytes(log_path));
    // The desktop names its own two levels too; the console only the three it offers.
    setenv("KORVAN_COMPUTER", "6", 1);
    EXPECT_EXIT(start_up(1), testing::ExitedWithCode(2),
                "^KORVAN_COMPUTER must be unset, empty or 0 \\(no computer\\), or 1, 2 or 3 \\(the "
                "computer's level, 1 quick to 3 strongest\\), or 4 or 5 \\(stronger still, and "
                "slower\\), not \"6\"\n");
    desktop_build = 0;
    setenv("KORVAN_COMPUTER", "4", 1);
    EXPECT_EXIT(start_up(1), testing::ExitedWithCode(2),
                "^KORVAN_COMPUTER must be unset, empty or 0 \\(no computer\\), or 1, 2 or 3 \\(the "
                "computer's level, 1 quick to 3 strongest\\), not \"4\"\n");
    desktop_build = 1;
    if (saved)
        setenv("KORVAN_COMPUTER", kept.c_str(), 1);
    else
        unsetenv("KORVAN_COMPUTER");
    computer_level = 0;
}

TEST_F(ComputerTest, TheWhiteWinsHandBackClearsTheTurnAsBlacksEndOfTurnDoes)
{
    // The soak's seed 424242 found it: a unit chosen before a load stayed chosen after the
    // computer found no move in the loaded game, and B then moved it.
    computer_turn_on({{3, 4, WHITE_MAN}, {8, 7, BLACK_MAN}}, 1);
    player = 1;
    name_save_file(start_directory + "/korvan.sav");
    write_file(start_directory + "/korvan.sav", "00030000\n00000000\n00000000\n00100000\n"
                                                "00000000\n00100000\n01000000\n30000000\n"
                                                "2880001");
    put_cursor(3, 4);
    press({GP2X_BUTTON_CLICK});
    play_turn();
    ASSERT_EQ(3, unit_x);
    menu_position = 4;
    {
        Button_feeder feeder({{GP2X_BUTTON_START}, {GP2X_BUTTON_START}});
        EXPECT_EQ("Menu: Load Game: OK!\n", log_of(play_turn));
        EXPECT_TRUE(feeder.done());
    }
    ASSERT_EQ(2, player);
    ASSERT_EQ(3, unit_x) << "a load keeps the chosen square";
    EXPECT_EQ("", log_of(play_turn));
    EXPECT_STREQ("White wins!", status_line);
    EXPECT_EQ(1, player);
    EXPECT_EQ(0, unit_x);
    EXPECT_EQ(0, unit_y);
    EXPECT_EQ(0, moved_k);
    EXPECT_EQ(0, beat_k);
    EXPECT_EQ("cursor.png", picture_on_square(3, 4));
    // B moves nothing that white has not chosen in this game.
    std::string board = board_text();
    put_cursor(4, 5);
    press({GP2X_BUTTON_B});
    EXPECT_EQ("", log_of(play_turn));
    EXPECT_EQ(board, board_text());
    EXPECT_STREQ("Move unit!", status_line);
}

TEST_F(ComputerTest, TheSwitchsValueIsQuotedOnOneLineWithItsUnprintableBytesEscaped)
{
    const struct {
        const char* value;
        int size;
        const char* quoted;
    } cases[] = {
        {"hard", 200, "\"hard\""},
        {"", 200, "\"\""},
        {"1\n2", 200, "\"1\\n2\""},
        {"a\tb\rc", 200, "\"a\\tb\\rc\""},
        {"say \"3\"", 200, "\"say \\\"3\\\"\""},
        {"C:\\x", 200, "\"C:\\\\x\""},
        {"\x1b[2J", 200, "\"\\x1b[2J\""},
        {"\xc3\xa9t\xc3\xa9", 200, "\"\\xc3\\xa9t\\xc3\\xa9\""},
        {"\x7f", 200, "\"\\x7f\""},
        // Cut short: the escapes stay whole and "..." says so.
        {"abcdefghij", 12, "\"abcdef...\""},
        {"abc\n\n\n", 12, "\"abc\\n\\n\\n\""},
        {"abc\n\n\n\n", 12, "\"abc\\n...\""},
        {"abcdefgh", 11, "\"abcdefgh\""},
        {"abcdefghi", 11, "\"abcde...\""},
    };
    for (const auto& c : cases) {
        char text[200];
        std::memset(text, '#', sizeof text);
        quote_value(c.value, text, c.size);
        EXPECT_STREQ(c.quoted, text) << "size " << c.size;
        EXPECT_LT(std::strlen(text), size_t(c.size));
    }

    // The real message, whatever the value holds, is one line.
    testing::GTEST_FLAG(death_test_style) = "fast";
    const char* saved = getenv("KORVAN_COMPUTER");
    std::string kept = saved ? saved : "";
    setenv("KORVAN_COMPUTER", "2\nKORVAN_COMPUTER is fine", 1);
    EXPECT_EXIT(start_up(1), testing::ExitedWithCode(2),
                "^KORVAN_COMPUTER must be unset, empty or 0 \\(no computer\\), or 1, 2 or 3 [^\n]*"
                "not \"2\\\\nKORVAN_COMPUTER is fine\"\n");
    if (saved)
        setenv("KORVAN_COMPUTER", kept.c_str(), 1);
    else
        unsetenv("KORVAN_COMPUTER");
    computer_level = 0;
}
