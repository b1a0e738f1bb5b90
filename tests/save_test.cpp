// save_test.cpp: the save file: its bytes, what a load gives back, and the files a load refuses.
#include "harness.h"

#include <filesystem>
#include <unistd.h>

#include "game.h"
#include "korvan.h"
#include "output.h"
#include "platform.h"
#include "player.h"

using SaveTest = Headless;

static int* const saved_values[] = {&player, &player_white, &player_black, &moved_x,
                                    &moved_y, &moved_k, &beat_k};

// The seven values of the file, in its order, as text for assertion messages.
static std::string values_text()
{
    std::string text;
    for (int* value : saved_values)
        text += std::to_string(*value) + " ";
    return text;
}

static void set_values(std::vector<int> values)
{
    for (size_t i = 0; i < values.size(); i++)
        *saved_values[i] = values[i];
}

static const char* const new_game_board =
    "01010101\n10101010\n01010101\n00000000\n00000000\n30303030\n03030303\n30303030\n";

// A game under way: men and kings of both sides, both counters lowered.
static const char* const game_board =
    "00000000\n00000000\n01020000\n00000000\n00040000\n00000030\n03000000\n00000000\n";

static std::string save_file()
{
    return std::string(save_path);
}

static std::string save_log()
{
    return log_of([] { save(); });
}

static std::string load_log()
{
    return log_of([] { load(); });
}

TEST_F(SaveTest, TheStartingPositionSavedFromTheFirstMenuIsSeventyNineCharacters)
{
    Button_feeder feeder({{GP2X_BUTTON_START}, {GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_START}});
    EXPECT_EQ("Menu: Save Game: OK!\n", log_of(title_and_menu));
    std::string bytes = file_bytes(start_directory + "/korvan.sav");
    EXPECT_EQ(std::string(new_game_board) + "1880000", bytes);
    EXPECT_EQ(79u, bytes.size());
    EXPECT_FALSE(std::filesystem::exists(start_directory + "/korvan.sav.new"));
}

TEST_F(SaveTest, EveryValueSurvivesARoundTripWithTheBytesSaveWrites)
{
    const struct {
        std::vector<int> values;
        const char* trailing;
    } games[] = {
        {{2, 5, 3, 6, 5, 1, 0}, "2536510"},
        {{1, -4, -1, 3, 4, 1, 1}, "1-4-13411"},   // 81 characters
        {{2, 7, -2, 8, 8, 0, 1}, "27-28801"},    // 80 characters
        {{1, 8, 8, 0, 0, 0, 0}, "1880000"},
    };
    for (auto game : games) {
        clear_game();
        set_board(game_board);
        set_values(game.values);
        std::string saved_values = values_text();
        EXPECT_EQ("OK!\n", save_log());
        std::string trailing = game.trailing;
        std::string bytes = file_bytes(save_file());
        EXPECT_EQ(game_board + trailing, bytes);
        EXPECT_EQ(72 + trailing.size(), bytes.size());

        new_game();
        set_values({1, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ("OK!\n", load_log());
        EXPECT_EQ(game_board, board_text());
        EXPECT_EQ(saved_values, values_text());
    }

    // Each value at both ends of the range the game gives it.
    const struct {
        int* value;
        int lowest, highest;
    } ranges[] = {{&player, 1, 2},  {&player_white, -4, 8}, {&player_black, -4, 8}, {&moved_x, 0, 8},
                  {&moved_y, 0, 8}, {&moved_k, 0, 1},       {&beat_k, 0, 1}};
    for (auto range : ranges) {
        for (int end : {range.lowest, range.highest}) {
            clear_game();
            set_board(game_board);
            *range.value = end;
            std::string saved_values = values_text();
            EXPECT_EQ("OK!\n", save_log());
            clear_game();
            EXPECT_EQ("OK!\n", load_log()) << saved_values;
            EXPECT_EQ(saved_values, values_text());
            EXPECT_EQ(game_board, board_text());
        }
    }
}

TEST_F(SaveTest, ALineFeedAddedAtTheEndStillLoads)
{
    write_file(save_file(), std::string(game_board) + "2-3-15410\n");
    new_game();
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(game_board, board_text());
    EXPECT_EQ("2 -3 -1 5 4 1 0 ", values_text());
}

TEST_F(SaveTest, BothLayoutsUseTheOneFileInTheStartDirectory)
{
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    install_layout(800);
    clear_game();
    set_board(game_board);
    EXPECT_EQ("OK!\n", save_log());
    EXPECT_EQ(std::string(game_board) + "1880000", file_bytes(start_directory + "/korvan.sav"));

    ASSERT_EQ(0, chdir(start_directory.c_str()));
    install_layout(320);
    new_game();
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(game_board, board_text());
}

TEST_F(SaveTest, SavingTwiceKeepsOnlyTheSecondGame)
{
    clear_game();
    set_board(game_board);
    set_values({2, -4, -4, 1, 2, 1, 1});
    EXPECT_EQ("OK!\n", save_log());
    new_game();
    set_values({1, 8, 8, 0, 0, 0, 0});
    EXPECT_EQ("OK!\n", save_log());
    EXPECT_EQ(std::string(new_game_board) + "1880000", file_bytes(save_file()))
        << "a shorter second game leaves nothing of the first behind";
    EXPECT_EQ(std::vector<std::filesystem::path>{start_directory + "/img"},
              [&] {
                  std::vector<std::filesystem::path> others;
                  for (auto& entry : std::filesystem::directory_iterator(start_directory))
                      if (entry.path() != save_file())
                          others.push_back(entry.path());
                  return others;
              }())
        << "no new file is left beside the save";
}

TEST_F(SaveTest, AGameSavedAfterTheMoveStillRefusesASecondMoveAndCanEndTheTurn)
{
    mode = 1;
    new_game();
    draw_field();
    cursor_x = 2, cursor_y = 3;
    press({GP2X_BUTTON_CLICK});
    turn_player_1();
    cursor_x = 3, cursor_y = 4;
    press({GP2X_BUTTON_B});
    turn_player_1();
    ASSERT_STREQ("Moved Unit!", status_line) << board_text();
    std::string moved_board = board_text();
    std::string moved_values = values_text();
    EXPECT_EQ("OK!\n", save_log());

    new_game();
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(moved_board, board_text());
    EXPECT_EQ(moved_values, values_text());
    EXPECT_EQ(1, moved_k);

    cursor_x = 4, cursor_y = 3;
    press({GP2X_BUTTON_CLICK});
    turn_player_1();
    cursor_x = 5, cursor_y = 4;
    press({GP2X_BUTTON_B});
    turn_player_1();
    EXPECT_STREQ("You have already done your move!", status_line);
    EXPECT_EQ(moved_board, board_text());

    press({GP2X_BUTTON_Y});
    turn_player_1();
    EXPECT_STREQ("Computer...", status_line);
    EXPECT_EQ(2, player);
}

TEST_F(SaveTest, ALoadKeepsTheCursorTheChosenUnitAndTheSettings)
{
    write_file(save_file(), std::string(game_board) + "1880000");
    new_game();
    cursor_x = 7, cursor_y = 2;
    unit_x = 2, unit_y = 3;
    mode = 2;
    fullscreen = 1;
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(game_board, board_text());
    EXPECT_EQ(7, cursor_x);
    EXPECT_EQ(2, cursor_y);
    EXPECT_EQ(2, unit_x) << "the chosen unit stays chosen, whatever its square now holds";
    EXPECT_EQ(3, unit_y);
    EXPECT_EQ(2, mode);
    EXPECT_EQ(1, fullscreen);
    EXPECT_EQ(320, screen_width);
}

TEST_F(SaveTest, InTwoPlayerModeALoadedBlackTurnGoesToBlack)
{
    mode = 2;
    new_game();
    player = 2;
    EXPECT_EQ("OK!\n", save_log());
    new_game();
    ASSERT_EQ(1, player);
    menu_position = 4;
    press({GP2X_BUTTON_START});
    EXPECT_EQ("Menu: Load Game: OK!\n", log_of(menu));
    EXPECT_EQ(2, player);

    // Black chooses one of its men: white's handler would call it the enemy's.
    cursor_x = 1, cursor_y = 6;
    press({GP2X_BUTTON_CLICK});
    play_turn();
    EXPECT_STREQ("Choosed unit!", status_line);
    EXPECT_EQ(1, unit_x);
    EXPECT_EQ(6, unit_y);
}

TEST_F(SaveTest, ALoadRefusesEveryFileThatSaveCouldNotHaveWritten)
{
    const std::string good = std::string(new_game_board) + "1880000";
    auto with = [&](size_t at, const std::string& bytes) {
        std::string file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"an empty file", ""},
        {"a board cut short", good.substr(0, 40)},
        {"the last value missing", good.substr(0, 78)},
        {"all values missing", good.substr(0, 72)},
        {"unit code 5", with(1, "5")},
        {"unit code 9", with(69, "9")},
        {"a letter for a square", with(3, "x")},
        {"a space for a square", with(0, " ")},
        {"a man on a white square", with(0, "1")},
        {"a king on a white square", with(28, "4")},
        {"a line feed missing", good.substr(0, 26) + good.substr(27)},
        {"a line feed moved", good.substr(0, 26) + "0\n" + good.substr(28)},
        {"carriage returns", [&] {
             std::string file;
             for (char c : good)
                 file += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return file;
         }()},
        {"player 0", with(72, "0")},
        {"player 3", with(72, "3")},
        {"white's counter 9", with(73, "9")},
        {"black's counter -5", good.substr(0, 74) + "-50000"},
        {"a counter -0", good.substr(0, 73) + "-080000"},
        {"a counter of a lone minus sign", good.substr(0, 73) + "-"},
        {"moved_x 9", with(75, "9")},
        {"moved_y 9", with(76, "9")},
        {"moved_k 2", with(77, "2")},
        {"beat_k 2", with(78, "2")},
        {"beat_k a minus sign", with(78, "-")},
        {"a space between values", good.substr(0, 73) + " 880000"},
        {"an extra digit", good + "0"},
        {"two line feeds at the end", good + "\n\n"},
        {"a space at the end", good + " "},
        {"a line feed and more", good + "\nx"},
        {"a second game after the first", good + "\n" + good},
        {"a NUL byte at the end", good + std::string(1, '\0')},
        {"far longer than any game", good + std::string(300, '0')},
    };
    for (const auto& file : files) {
        clear_game();
        set_board(game_board);
        set_values({2, 5, -1, 3, 4, 1, 1});
        cursor_x = 6, cursor_y = 5;
        write_file(save_file(), file.bytes);
        EXPECT_EQ("Failed!\n", load_log()) << file.what;
        EXPECT_EQ(game_board, board_text()) << file.what << "\n" << board_text();
        EXPECT_EQ("2 5 -1 3 4 1 1 ", values_text()) << file.what;
    }

    // No file at all, or a directory in its place.
    std::filesystem::remove(save_file());
    EXPECT_EQ("Failed!\n", load_log()) << "no file";
    std::filesystem::create_directory(save_file());
    EXPECT_EQ("Failed!\n", load_log()) << "a directory";
    EXPECT_EQ(game_board, board_text());
    EXPECT_EQ("2 5 -1 3 4 1 1 ", values_text());

    // The control: the same good bytes load.
    write_file(start_directory + "/good.sav", good);
    snprintf(save_path, sizeof save_path, "%s/good.sav", start_directory.c_str());
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(new_game_board, board_text());
}

TEST_F(SaveTest, ASaveThatCannotBeWrittenLeavesTheOldFileAsItWas)
{
    const std::string old_game = std::string(new_game_board) + "1880000";
    const std::string sav = start_directory + "/korvan.sav";
    const struct {
        const char* what;
        std::function<void()> break_save;
        bool new_name_taken;
    } failures[] = {
        {"the new file's name is taken by a directory",
         [&] { std::filesystem::create_directory(sav + ".new"); }, true},
        {"the disk is full", [&] { std::filesystem::create_symlink("/dev/full", sav + ".new"); }, false},
        {"the save's directory is missing",
         [&] { snprintf(save_path, sizeof save_path, "%s/gone/korvan.sav", start_directory.c_str()); },
         false},
        {"a file stands where the save's directory should be",
         [&] { snprintf(save_path, sizeof save_path, "%s/korvan.sav", sav.c_str()); }, false},
    };
    for (const auto& failure : failures) {
        snprintf(save_path, sizeof save_path, "%s", sav.c_str());
        std::filesystem::remove(sav + ".new");
        write_file(sav, old_game);
        clear_game();
        set_board(game_board);
        set_values({2, 5, -1, 3, 4, 1, 1});
        failure.break_save();
        EXPECT_EQ("Failed!\n", save_log()) << failure.what;
        EXPECT_EQ(old_game, file_bytes(sav)) << failure.what;
        EXPECT_EQ(game_board, board_text()) << failure.what;
        EXPECT_EQ("2 5 -1 3 4 1 1 ", values_text()) << failure.what;
        if (failure.new_name_taken) {
            EXPECT_TRUE(std::filesystem::is_directory(sav + ".new")) << "a save removes only what it wrote";
        }
    }
}
