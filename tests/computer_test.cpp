// computer_test.cpp: the computer opponent on the screen: the marks its turn leaves, its white-wins
// hand-back after a load, and the switches. Its moves, its choice at each level, its turn's
// reports and its search run without a screen (game_in_play_test.cpp, search_test.cpp).
#include "harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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
#include "game_in_play.h"
#include "presses.h"
#include "rules_model.h"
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

TEST_F(ComputerTest, LevelsFourAndFivePlayAnEndingFromTheTablesBesideTheSave)
{
    // Tables of up to three units where the game keeps them, beside the save (the game solves
    // all five itself the first time they are missing: more than a test should spend), readied
    // before each search as start-up has it.
    set_before_search(ready_ending_tables);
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

// Its move's log, messages, board and turn state are the controller's reports
// (game_in_play_test.cpp); here, what the screen shows of it.
TEST_F(ComputerTest, ItsTurnMarksTheSquaresItLeftAndTookAndLeavesTheCursorOnItsTarget)
{
    for (int level = 1; level <= 3; level++) {
        computer_turn_on(free_capture, level);
        std::string log = log_of([] { play_turn(); });
        std::string why = "level " + std::to_string(level) + "\n" + log + board_text();
        // The cursor left (2,3) for the unit and then the target; both squares the move emptied
        // are redrawn, marked as the square it left and the square whose unit it took; the
        // cursor stands on the target for white's turn.
        EXPECT_EQ("black.png", picture_on_square(2, 3)) << why;
        EXPECT_EQ("mark_left.png", picture_on_square(5, 6)) << why;
        EXPECT_EQ("mark_taken.png", picture_on_square(4, 5)) << why;
        EXPECT_EQ("cursor.png", picture_on_square(3, 4)) << why;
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
        offer_levels_up_to(3);
        EXPECT_EQ(c.console_level, computer_level_of(c.value)) << (c.value ? c.value : "unset");
        offer_levels_up_to(5);
    }

    const char* saved = getenv("KORVAN_COMPUTER");
    std::string kept = saved ? saved : "";
    unsetenv("KORVAN_COMPUTER");
    starting_level = 5;
    read_computer_switch();
    EXPECT_EQ(0, starting_level);
    setenv("KORVAN_COMPUTER", "2", 1);
    read_computer_switch();
    EXPECT_EQ(2, starting_level);
    setenv("KORVAN_COMPUTER", "5", 1);
    read_computer_switch();
    EXPECT_EQ(5, starting_level);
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

namespace {

// The computer playing both sides from the new-game board at the level, as the value of
// KORVAN_SEED varies it (nullptr: without variety, as the console plays): its moves, a line each.
std::string computer_against_itself(int level, const char* seed, int plies)
{
    if (seed) {
        setenv("KORVAN_SEED", seed, 1);
        read_seed_switch();
    } else {
        vary_computer_moves(0, 0);
    }
    new_game();
    std::string moves;
    for (int ply = 0; ply < plies; ply++) {
        int side = ply % 2 + 1;
        Computer_move chosen;
        if (!computer_move(side, level, &chosen))
            break;
        Engine_position position;
        set_position(&position, field, side);
        Engine_move listed[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, listed, ENGINE_ALL_MOVES), found = 0;
        for (int i = 0; i < count && !found; i++)
            if (listed[i].from == engine_square(chosen.from_x, chosen.from_y) &&
                listed[i].to == engine_square(chosen.to_x, chosen.to_y)) {
                make_move(&position, listed[i]);
                found = 1;
            }
        EXPECT_TRUE(found) << "not a move of the rules, after\n" << moves;
        for (int x = 1; x <= 8; x++)
            for (int y = 1; y <= 8; y++)
                if (engine_square(x, y) >= 0)
                    field[x][y] = unit_on(&position, engine_square(x, y));
        moves += "[" + std::to_string(chosen.from_x) + "," + std::to_string(chosen.from_y) +
                 "] to [" + std::to_string(chosen.to_x) + "," + std::to_string(chosen.to_y) +
                 "]\n";
    }
    return moves;
}

} // namespace

// KORVAN_SEED: the same seed plays the same game again, another seed another game; 0 plays the
// level's one best move, as the console does; a value it does not take is refused at start-up
// as a wrong KORVAN_COMPUTER is, on the desktop, while the console never reads it.
TEST_F(ComputerTest, TheSeedMakesTheComputersGamesDifferAndReplaysThem)
{
    const struct {
        const char* value;
        int varied;
        unsigned int seed;
    } cases[] = {{"0", 0, 0},          {"1", 1, 1},          {"007", 1, 7},
                 {"4294967295", 1, 4294967295u},           {"4294967296", -1, 0},
                 {"99999999999", -1, 0}, {"-1", -1, 0},      {" 1", -1, 0},
                 {"1 ", -1, 0},        {"0x10", -1, 0},      {"seed", -1, 0}};
    for (const auto& c : cases) {
        unsigned int seed = 12345;
        EXPECT_EQ(c.varied, seed_of(c.value, &seed)) << c.value;
        if (c.varied >= 0) {
            EXPECT_EQ(c.seed, seed) << c.value;
        }
    }
    unsigned int seed = 0;
    EXPECT_EQ(1, seed_of(nullptr, &seed)) << "unset: a seed from the clock";
    EXPECT_EQ(1, seed_of("", &seed)) << "empty: a seed from the clock";

    const char* saved = getenv("KORVAN_SEED");
    std::string kept = saved ? saved : "";
    for (int level = 1; level <= 2; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string first = computer_against_itself(level, "1", 40);
        EXPECT_EQ(40, std::count(first.begin(), first.end(), '\n'));
        EXPECT_EQ(first, computer_against_itself(level, "1", 40));
        EXPECT_NE(first, computer_against_itself(level, "2", 40));
        // 0 is the console's game: the game without variety, as the tests before it play.
        EXPECT_EQ(computer_against_itself(level, nullptr, 40),
                  computer_against_itself(level, "0", 40));
    }

    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    setenv("KORVAN_SEED", "lucky", 1);
    EXPECT_EXIT(
        {
            freopen(log_path.c_str(), "w", stdout);
            start_up(1);
        },
        testing::ExitedWithCode(2),
        "^KORVAN_SEED must be unset or empty \\(new games each start\\), 0 \\(the same moves "
        "every game\\) or a number up to 4294967295 \\(a seed that plays the same games "
        "again\\), not \"lucky\"\n");
    EXPECT_EQ("", file_bytes(log_path));
    // The console's start-up goes on past it: it has no variety to seed.
    desktop_build = 0;
    EXPECT_EXIT(
        {
            freopen(log_path.c_str(), "w", stdout);
            start_up(1);
            exit(0);
        },
        testing::ExitedWithCode(0), "");
    desktop_build = 1;
    if (saved)
        setenv("KORVAN_SEED", kept.c_str(), 1);
    else
        unsetenv("KORVAN_SEED");
    forget_settings();
}
