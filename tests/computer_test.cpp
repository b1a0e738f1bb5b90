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
#include "engine.h"
#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "positions.h"
#include "game_in_play.h"
#include "presses.h"
#include "rules_model.h"
#include "search.h"
#include "tt.h"
#include "settings.h"
#include "menus.h"

namespace {

using ComputerTest = Headless;

} // namespace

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
    } cases[] = {{nullptr, 0}, {"", 0},    {"0", 0},  {"1", 1},  {"2", 2},   {"3", 3},
                 {"4", -1},    {"01", -1}, {"1 ", -1}, {" 1", -1}, {"-1", -1}, {"two", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.level, computer_level_of(c.value)) << (c.value ? c.value : "unset");

    const char* saved = getenv("KORVAN_COMPUTER");
    std::string kept = saved ? saved : "";
    unsetenv("KORVAN_COMPUTER");
    starting_level = 5;
    read_computer_switch();
    EXPECT_EQ(0, starting_level);
    setenv("KORVAN_COMPUTER", "2", 1);
    read_computer_switch();
    EXPECT_EQ(2, starting_level);
    setenv("KORVAN_COMPUTER", "0", 1);
    read_computer_switch();
    EXPECT_EQ(0, starting_level);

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
    if (saved)
        setenv("KORVAN_COMPUTER", kept.c_str(), 1);
    else
        unsetenv("KORVAN_COMPUTER");
    starting_level = 0;
}

// KORVAN_PLAYERS=2 starts two players at the title's START, with or without the computer's
// level; unset, empty or 1 one player, as always; any other value is refused at start-up as a
// wrong KORVAN_COMPUTER is.
TEST_F(ComputerTest, ThePlayersSwitchStartsTwoPlayersAtTheTitle)
{
    const struct {
        const char* value;
        int mode;
    } cases[] = {{nullptr, 1}, {"", 1},     {"1", 1},   {"2", 2},
                 {"3", -1},    {"02", -1},  {" 2", -1}, {"two", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mode, players_of(c.value)) << (c.value ? c.value : "unset");

    const char* saved = getenv("KORVAN_PLAYERS");
    std::string kept = saved ? saved : "";
    for (int level : {0, 2})
        for (const char* value : {"2", "", "1"}) {
            SCOPED_TRACE(std::string("KORVAN_PLAYERS=") + value);
            setenv("KORVAN_PLAYERS", value, 1);
            read_players_switch();
            computer_level = level;
            Button_feeder feeder({{GP2X_BUTTON_START}, {GP2X_BUTTON_START}});
            EXPECT_EQ("Menu: Return to Game\n", log_of(title_and_menu));
            EXPECT_EQ(value[0] == '2' ? 2 : 1, mode);
        }
    computer_level = 0;

    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    setenv("KORVAN_PLAYERS", "two", 1);
    EXPECT_EXIT(
        {
            freopen(log_path.c_str(), "w", stdout);
            start_up(1);
        },
        testing::ExitedWithCode(2),
        "^KORVAN_PLAYERS must be unset, empty or 1 \\(one player\\) or 2 .*not \"two\"\n");
    EXPECT_EQ("", file_bytes(log_path));
    if (saved)
        setenv("KORVAN_PLAYERS", kept.c_str(), 1);
    else
        unsetenv("KORVAN_PLAYERS");
    starting_mode = 1;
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
