// save_test.cpp: the save file: its bytes, what a load gives back, the files a load refuses, and
// what a save refuses to write or to write through.
#include "harness.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "game_in_play.h"
#include "save.h"
#include "settings.h"
#include "window.h"
#include "menus.h"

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

static const char* const new_game_board = new_game_rows;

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
        {{2, -9, -9, 0, 0, 0, 0}, "2-9-90000"},   // the lowest counters a file can carry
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
    } ranges[] = {{&player, 1, 2},  {&player_white, -9, 8}, {&player_black, -9, 8}, {&moved_x, 0, 8},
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
    play_command(1);
    cursor_x = 3, cursor_y = 4;
    press({GP2X_BUTTON_B});
    play_command(1);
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
    play_command(1);
    cursor_x = 5, cursor_y = 4;
    press({GP2X_BUTTON_B});
    play_command(1);
    EXPECT_STREQ("You have already done your move!", status_line);
    EXPECT_EQ(moved_board, board_text());

    press({GP2X_BUTTON_Y});
    play_command(1);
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
    set_display_fullscreen(1);
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(game_board, board_text());
    EXPECT_EQ(7, cursor_x);
    EXPECT_EQ(2, cursor_y);
    EXPECT_EQ(2, unit_x) << "the chosen unit stays chosen, whatever its square now holds";
    EXPECT_EQ(3, unit_y);
    EXPECT_EQ(2, mode);
    EXPECT_EQ(1, is_fullscreen());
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
        {"black's counter -10", good.substr(0, 74) + "-100000"},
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
    name_save_file(start_directory + "/good.sav");
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ(new_game_board, board_text());
}

// The names in a directory, links and all, but for the picture tree.
static std::set<std::string> names_in(const std::string& directory)
{
    std::set<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename() != "img")
            names.insert(entry.path().filename());
    return names;
}

TEST_F(SaveTest, ASaveThatCannotBeWrittenLeavesTheOldFileAsItWas)
{
    const std::string old_game = std::string(new_game_board) + "1880000";
    const std::string sav = start_directory + "/korvan.sav";
    struct rlimit no_limit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &no_limit));
    const struct {
        const char* what;
        std::function<void()> break_save, mend;
    } failures[] = {
        // A file may grow to 40 bytes only: the write stops part way, as on a full disk.
        {"the disk is full",
         [&] {
             signal(SIGXFSZ, SIG_IGN);
             struct rlimit limit = {40, no_limit.rlim_max};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &no_limit);
             signal(SIGXFSZ, SIG_DFL);
         }},
        {"the save's directory is missing",
         [&] { name_save_file(start_directory + "/gone/korvan.sav"); }, [] {}},
        {"a file stands where the save's directory should be",
         [&] { name_save_file(sav + "/korvan.sav"); }, [] {}},
    };
    for (const auto& failure : failures) {
        name_save_file(sav);
        write_file(sav, old_game);
        clear_game();
        set_board(game_board);
        set_values({2, 5, -1, 3, 4, 1, 1});
        failure.break_save();
        std::string log = save_log();
        failure.mend();
        EXPECT_EQ("Failed!\n", log) << failure.what;
        EXPECT_EQ(old_game, file_bytes(sav)) << failure.what;
        EXPECT_EQ(std::set<std::string>{"korvan.sav"}, names_in(start_directory))
            << failure.what << ": a failed save takes its new file away";
        EXPECT_EQ(game_board, board_text()) << failure.what;
        EXPECT_EQ("2 5 -1 3 4 1 1 ", values_text()) << failure.what;
    }
}

// Save writes nothing that load would refuse: a game whose text cannot be read back fails the
// save, with the menu's message, and the old file stays as it was.
TEST_F(SaveTest, AGameTheFileCannotCarryIsNotSaved)
{
    const std::string old_game = std::string(new_game_board) + "1880000";
    const struct {
        const char* what;
        std::function<void()> spoil;
    } games[] = {
        {"white's counter -10", [] { player_white = -10; }},
        {"black's counter -10", [] { player_black = -10; }},
        {"white's counter 9", [] { player_white = 9; }},
        {"player 3", [] { player = 3; }},
        {"moved_x 10", [] { moved_x = 10; }},
        {"unit code 5", [] { field[2][1] = 5; }},
        {"unit code -1", [] { field[2][1] = -1; }},
        {"a man on a white square", [] { field[1][1] = WHITE_MAN; }},
    };
    for (const auto& game : games) {
        write_file(save_file(), old_game);
        clear_game();
        set_board(game_board);
        set_values({2, -9, -9, 3, 4, 1, 1});
        game.spoil();
        menu_position = 3;
        press({GP2X_BUTTON_START});
        EXPECT_EQ("Menu: Save Game: Failed!\n", log_of(menu)) << game.what;
        EXPECT_STREQ("Could not save the game!", status_line) << game.what;
        EXPECT_EQ(old_game, file_bytes(save_file())) << game.what;
        EXPECT_EQ(std::set<std::string>{"korvan.sav"}, names_in(start_directory)) << game.what;
    }
    // One step less is saved, and loads back.
    clear_game();
    set_board(game_board);
    set_values({2, -9, -9, 3, 4, 1, 1});
    EXPECT_EQ("OK!\n", save_log());
    EXPECT_EQ(std::string(game_board) + "2-9-93411", file_bytes(save_file()));
    new_game();
    EXPECT_EQ("OK!\n", load_log());
    EXPECT_EQ("2 -9 -9 3 4 1 1 ", values_text());
}

TEST_F(SaveTest, ASavedFileGetsTheModeOfAnyNewFile)
{
    new_game();
    for (mode_t mask : {022, 077, 002}) {
        std::filesystem::remove(save_file());
        mode_t was = umask(mask);
        EXPECT_EQ("OK!\n", save_log());
        umask(was);
        struct stat status;
        ASSERT_EQ(0, stat(save_file().c_str(), &status));
        EXPECT_EQ(0666 & ~mask, status.st_mode & 07777) << "umask " << std::oct << mask;
    }
}

static mode_t mode_of(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A save replaces the player's own file but not what it was: its permission bits always, its
// group where the process may set it (root may), whatever the umask says. (Another user's file
// lends nothing: see ALinkOrDirectoryOfAnotherUserOrAPlantedFileIsNeverWrittenThrough.)
TEST_F(SaveTest, AReplacedFileOfThePlayersOwnKeepsItsPermissionsAndGroup)
{
    const std::string sav = start_directory + "/korvan.sav";
    const std::string target = start_directory + "/games.sav";
    const std::string old_game = std::string(new_game_board) + "1880000";
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        mode_t mode;
        bool through_link;   // korvan.sav a link of the player's own to games.sav
        gid_t group;         // -1: the player's own
    } cases[] = {
        {"a private save", 0600, false, gid_t(-1)},
        {"a private save through the player's link", 0600, true, gid_t(-1)},
        {"a file with its execute bit", 0700, false, gid_t(-1)},
        {"a file the group may read, of another group", 0640, false, 4343},
        {"a read-only file through the player's link, of another group", 0444, true, 4343},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(sav);
        write_file(c.through_link ? target : sav, old_game);
        const std::string file = c.through_link ? target : sav;
        if (c.through_link)
            std::filesystem::create_symlink("games.sav", sav);
        ASSERT_EQ(0, chmod(file.c_str(), c.mode));
        if (root) {
            ASSERT_EQ(0, chown(file.c_str(), uid_t(-1), c.group)) << c.what;
        }
        struct stat before;
        ASSERT_EQ(0, stat(file.c_str(), &before));

        clear_game();
        set_board(game_board);
        mode_t was = umask(002);
        std::string log = save_log();
        umask(was);
        EXPECT_EQ("OK!\n", log) << c.what;
        EXPECT_EQ(std::string(game_board) + "1880000", file_bytes(file)) << c.what;
        EXPECT_EQ(c.mode, mode_of(file)) << c.what << ": mode " << std::oct << mode_of(file);
        struct stat after;
        ASSERT_EQ(0, stat(file.c_str(), &after));
        EXPECT_NE(before.st_ino, after.st_ino) << c.what << ": the file is replaced, not rewritten";
        if (root) {
            EXPECT_EQ(before.st_uid, after.st_uid) << c.what;
            EXPECT_EQ(before.st_gid, after.st_gid) << c.what;
        }
        if (c.through_link) {
            EXPECT_EQ("games.sav", std::filesystem::read_symlink(sav).string()) << c.what;
        }
        std::filesystem::remove(target);
    }
    if (!root)
        std::cout << "not root: another group was not tried\n";
}

// A korvan.sav link that someone else made in the start directory is not followed: the save
// fails and every file stays as it was. Only root can give a link to another owner.
TEST_F(SaveTest, ALinkThatIsNotThePlayersOwnIsNotFollowed)
{
    const std::string sav = start_directory + "/korvan.sav";
    const std::string other = start_directory + "/other.txt";
    const std::string not_a_game = "the player's own file";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;   // link, what it holds
        std::string foreign;                                      // the link of another owner
    } cases[] = {
        {"korvan.sav of another owner", {{"korvan.sav", "other.txt"}}, "korvan.sav"},
        {"the player's korvan.sav to a link of another owner",
         {{"korvan.sav", "second"}, {"second", "other.txt"}}, "second"},
        {"a link of another owner to a file still to come", {{"korvan.sav", "new.sav"}},
         "korvan.sav"},
    };
    for (const auto& c : cases) {
        for (const auto& name : names_in(start_directory))
            std::filesystem::remove_all(start_directory + "/" + name);
        write_file(other, not_a_game);
        ASSERT_EQ(0, chmod(other.c_str(), 0600));
        for (const auto& link : c.links)
            std::filesystem::create_symlink(link.second, start_directory + "/" + link.first);
        const std::string foreign = start_directory + "/" + c.foreign;
        if (lchown(foreign.c_str(), 4242, 4242) != 0) {
            GTEST_SKIP() << "cannot give a link to another owner here: " << strerror(errno);
        }
        auto names = names_in(start_directory);

        clear_game();
        set_board(game_board);
        EXPECT_EQ("Failed!\n", save_log()) << c.what;
        EXPECT_EQ(not_a_game, file_bytes(other)) << c.what;
        EXPECT_EQ(0600u, mode_of(other)) << c.what;
        for (const auto& link : c.links)
            EXPECT_EQ(link.second, std::filesystem::read_symlink(start_directory + "/" + link.first))
                << c.what;
        struct stat status;
        ASSERT_EQ(0, lstat(foreign.c_str(), &status));
        EXPECT_EQ(4242u, status.st_uid) << c.what;
        EXPECT_EQ(names, names_in(start_directory)) << c.what << ": nothing made or taken";
        EXPECT_EQ(game_board, board_text()) << c.what;
    }
}

// Each killed save leaves its temporary behind; the next start's sweep removes those, and only
// those: a temporary that a live save holds locked, and every other name, stay. A save in between
// touches none of them.
TEST_F(SaveTest, TemporariesOfKilledSavesAreSweptAndNothingElse)
{
    namespace fs = std::filesystem;
    const std::string sav = start_directory + "/korvan.sav";
    const std::string game = std::string(game_board) + "1880000";
    auto is_temporary = [](const std::string& name) {
        return name.rfind("korvan.sav.tmp.", 0) == 0 && name.size() == 21;
    };
    auto temporaries = [&] {
        std::set<std::string> found;
        for (const auto& name : names_in(start_directory))
            if (is_temporary(name))
                found.insert(name);
        return found;
    };
    fflush(stdout);
    // Saves killed at random moments, as the player's kill -9 or a power cut would leave them.
    srand(17);
    for (int kill = 0; kill < 100; kill++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            set_board(game_board);
            for (;;)
                save();
        }
        usleep(rand() % 3000);
        ASSERT_EQ(0, ::kill(pid, SIGKILL));
        int status;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
    }
    auto left = temporaries();
    clear_game();
    set_board(game_board);
    EXPECT_EQ("OK!\n", save_log());
    EXPECT_EQ(left, temporaries()) << "a save touches only its own temporary";
    sweep_temporaries();
    EXPECT_EQ(std::set<std::string>{"korvan.sav"}, names_in(start_directory))
        << "left by 100 killed saves";

    // One killed for sure in the middle of its write, with its lock held.
    auto hold = [&](const std::string& name, int ready, int release) {
        int file = open((start_directory + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (file < 0 || flock(file, LOCK_EX) != 0 || write(file, "0101", 4) != 4)
            _exit(2);
        char byte = 1;
        if (write(ready, &byte, 1) != 1)
            _exit(2);
        if (release < 0)
            raise(SIGKILL);
        (void)!read(release, &byte, 1);
        _exit(0);
    };
    int ready[2], release[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(release));
    std::vector<pid_t> holders;
    for (const char* name : {"korvan.sav.tmp.Kill01", "korvan.sav.tmp.Live01"}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            hold(name, ready[1], strcmp(name, "korvan.sav.tmp.Live01") == 0 ? release[0] : -1);
        char byte;
        ASSERT_EQ(1, read(ready[0], &byte, 1));
        holders.push_back(pid);
    }
    int status;
    ASSERT_EQ(holders[0], waitpid(holders[0], &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));

    // Names of other files, and other kinds of file under the temporaries' own names.
    std::set<std::string> others = {"korvan.sav.backup", "korvan.sav.new", "korvan.sav.tmp.short",
                                    "korvan.sav.tmp.Seven77", "korvan.sav.tmp.ab-cd1",
                                    "korvan.sav.tmp.", "my.korvan.sav.tmp.abcdef", "other.txt"};
    for (const auto& name : others)
        write_file(start_directory + "/" + name, "not a temporary");
    fs::create_symlink("other.txt", start_directory + "/korvan.sav.tmp.Link01");
    fs::create_directory(start_directory + "/korvan.sav.tmp.Dir001");
    ASSERT_EQ(0, mkfifo((start_directory + "/korvan.sav.tmp.Fifo01").c_str(), 0600));
    others.insert({"korvan.sav.tmp.Link01", "korvan.sav.tmp.Dir001", "korvan.sav.tmp.Fifo01"});
    // A killed save's temporary, but another player's: not ours to take.
    write_file(start_directory + "/korvan.sav.tmp.Other1", "0101");
    if (chown((start_directory + "/korvan.sav.tmp.Other1").c_str(), 4242, 4242) == 0)
        others.insert("korvan.sav.tmp.Other1");
    else
        fs::remove(start_directory + "/korvan.sav.tmp.Other1");

    clear_game();
    set_board(game_board);
    EXPECT_EQ("OK!\n", save_log());
    EXPECT_EQ(game, file_bytes(sav));
    EXPECT_TRUE(fs::exists(start_directory + "/korvan.sav.tmp.Kill01")) << "a save leaves it";
    sweep_temporaries();
    std::set<std::string> expected = others;
    expected.insert({"korvan.sav", "korvan.sav.tmp.Live01"});
    EXPECT_EQ(expected, names_in(start_directory));
    EXPECT_EQ("0101", file_bytes(start_directory + "/korvan.sav.tmp.Live01"));
    for (const auto& name : others) {
        if (fs::is_regular_file(fs::symlink_status(start_directory + "/" + name)) &&
            name != "korvan.sav.tmp.Other1") {
            EXPECT_EQ("not a temporary", file_bytes(start_directory + "/" + name)) << name;
        }
    }

    // Once its writer has ended without renaming it, the next start's sweep takes that one too.
    char byte = 1;
    ASSERT_EQ(1, write(release[1], &byte, 1));
    ASSERT_EQ(holders[1], waitpid(holders[1], &status, 0));
    sweep_temporaries();
    expected.erase("korvan.sav.tmp.Live01");
    EXPECT_EQ(expected, names_in(start_directory));
    for (int end : {ready[0], ready[1], release[0], release[1]})
        close(end);
}

// An older game saved through "korvan.sav.new": whatever stands at that name now is left alone.
TEST_F(SaveTest, WhateverStandsAtTheOldNewFilesNameIsLeftAlone)
{
    const std::string old_game = std::string(new_game_board) + "1880000";
    const std::string sav = start_directory + "/korvan.sav";
    const std::string other = start_directory + "/other.txt";
    const struct {
        const char* what;
        std::function<void()> make;
        std::set<std::string> names;   // beside the save, afterwards
    } names_taken[] = {
        {"a link to another file",
         [&] { std::filesystem::create_symlink("other.txt", sav + ".new"); },
         {"korvan.sav", "korvan.sav.new", "other.txt"}},
        {"a link to the save", [&] { std::filesystem::create_symlink("korvan.sav", sav + ".new"); },
         {"korvan.sav", "korvan.sav.new", "other.txt"}},
        {"a link that leads nowhere",
         [&] { std::filesystem::create_symlink("nowhere", sav + ".new"); },
         {"korvan.sav", "korvan.sav.new", "other.txt"}},
        {"a FIFO", [&] { ASSERT_EQ(0, mkfifo((sav + ".new").c_str(), 0666)); },
         {"korvan.sav", "korvan.sav.new", "other.txt"}},
        {"a directory", [&] { std::filesystem::create_directory(sav + ".new"); },
         {"korvan.sav", "korvan.sav.new", "other.txt"}},
        {"a plain file", [&] { write_file(sav + ".new", "half a game"); },
         {"korvan.sav", "korvan.sav.new", "other.txt"}},
    };
    for (const auto& taken : names_taken) {
        std::filesystem::remove_all(sav + ".new");
        write_file(sav, old_game);
        write_file(other, "not a game");
        taken.make();
        auto kind = std::filesystem::symlink_status(sav + ".new").type();
        std::string link = kind == std::filesystem::file_type::symlink
                               ? std::filesystem::read_symlink(sav + ".new").string()
                               : "";
        std::string bytes =
            kind == std::filesystem::file_type::regular ? file_bytes(sav + ".new") : "";

        clear_game();
        set_board(game_board);
        EXPECT_EQ("OK!\n", save_log()) << taken.what;
        EXPECT_EQ(std::string(game_board) + "1880000", file_bytes(sav)) << taken.what;
        EXPECT_EQ(std::filesystem::file_type::regular, std::filesystem::symlink_status(sav).type())
            << taken.what;
        EXPECT_EQ("not a game", file_bytes(other)) << taken.what;
        EXPECT_EQ(kind, std::filesystem::symlink_status(sav + ".new").type()) << taken.what;
        if (kind == std::filesystem::file_type::symlink) {
            EXPECT_EQ(link, std::filesystem::read_symlink(sav + ".new").string()) << taken.what;
        } else if (kind == std::filesystem::file_type::regular) {
            EXPECT_EQ(bytes, file_bytes(sav + ".new")) << taken.what;
        }
        EXPECT_EQ(taken.names, names_in(start_directory)) << taken.what;
    }
}

// A save file that is a link: the game goes to the file at its end, beside which the new file
// is made, and the link stays as it was.
TEST_F(SaveTest, ASaveFileThatIsALinkIsWrittenThroughAndStaysALink)
{
    const std::string old_game = std::string(new_game_board) + "1880000";
    const std::string saved_game = std::string(game_board) + "1880000";
    const std::string sav = start_directory + "/korvan.sav";
    const std::string games = start_directory + "/games";
    using Links = std::vector<std::pair<std::string, std::string>>;   // link, what it holds
    const struct {
        const char* what;
        Links links;
        std::string target;   // the file the game lands in; "" when the save must fail
        bool target_exists;
    } cases[] = {
        {"a link beside the save", {{"korvan.sav", "one.sav"}}, "one.sav", true},
        {"a link into a directory", {{"korvan.sav", "games/one.sav"}}, "games/one.sav", true},
        {"an absolute link", {{"korvan.sav", games + "/one.sav"}}, "games/one.sav", true},
        {"a chain of links, each read from its own directory",
         {{"korvan.sav", "first"}, {"first", "games/second"}, {"games/second", "../games/one.sav"}},
         "games/one.sav", true},
        {"a link to a file still to come", {{"korvan.sav", "games/new.sav"}}, "games/new.sav", false},
        {"a link into a missing directory", {{"korvan.sav", "gone/new.sav"}}, "", false},
        {"a loop of links", {{"korvan.sav", "loop"}, {"loop", "korvan.sav"}}, "", false},
    };
    for (const auto& c : cases) {
        for (const auto& name : names_in(start_directory))
            std::filesystem::remove_all(start_directory + "/" + name);
        std::filesystem::create_directory(games);
        if (c.target_exists)
            write_file(start_directory + "/" + c.target, old_game);
        for (const auto& link : c.links)
            std::filesystem::create_symlink(link.second, start_directory + "/" + link.first);
        // Afterwards: the same names, and the target if it was still to come.
        auto start_names = names_in(start_directory), games_names = names_in(games);
        if (c.target.rfind("games/", 0) == 0)
            games_names.insert(c.target.substr(6));

        clear_game();
        set_board(game_board);
        EXPECT_EQ(c.target.empty() ? "Failed!\n" : "OK!\n", save_log()) << c.what;
        for (const auto& link : c.links)
            EXPECT_EQ(link.second, std::filesystem::read_symlink(start_directory + "/" + link.first))
                << c.what;
        if (!c.target.empty()) {
            EXPECT_EQ(saved_game, file_bytes(start_directory + "/" + c.target)) << c.what;
            EXPECT_TRUE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status(start_directory + "/" + c.target)))
                << c.what;
        }
        EXPECT_EQ(start_names, names_in(start_directory)) << c.what << ": nothing left beside";
        EXPECT_EQ(games_names, names_in(games)) << c.what << ": nothing left beside";

        new_game();
        EXPECT_EQ(c.target.empty() ? "Failed!\n" : "OK!\n", load_log()) << c.what;
        EXPECT_EQ(c.target.empty() ? new_game_board : game_board, board_text()) << c.what;
    }
}

// A FIFO, a device or a directory in the save's place: save and load refuse it at once (a wait
// for a FIFO's writer would end in the test's time limit) and leave it as it was.
TEST_F(SaveTest, ASaveFileThatIsNoPlainFileIsRefusedAtOnce)
{
    const std::string sav = start_directory + "/korvan.sav";
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<bool()> make;   // false: this machine cannot make it
        fs::file_type type;           // of the file at the end of the links
    } kinds[] = {
        {"a FIFO", [&] { return mkfifo(sav.c_str(), 0666) == 0; }, fs::file_type::fifo},
        {"a directory", [&] { return fs::create_directory(sav); }, fs::file_type::directory},
        {"a link to a FIFO",
         [&] {
             fs::create_symlink("pipe", sav);
             return mkfifo((start_directory + "/pipe").c_str(), 0666) == 0;
         },
         fs::file_type::fifo},
        // The null device's own numbers, in a node of our own.
        {"a device", [&] { return mknod(sav.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         fs::file_type::character},
    };
    for (const auto& kind : kinds) {
        for (const auto& name : names_in(start_directory))
            fs::remove_all(start_directory + "/" + name);
        if (!kind.make()) {
            std::cout << "cannot make " << kind.what << " here: " << strerror(errno) << "\n";
            continue;
        }
        auto names = names_in(start_directory);
        clear_game();
        set_board(game_board);
        set_values({2, 5, -1, 3, 4, 1, 1});
        EXPECT_EQ("Failed!\n", save_log()) << kind.what;
        EXPECT_EQ(kind.type, fs::status(sav).type()) << kind.what;
        EXPECT_EQ(names, names_in(start_directory)) << kind.what;
        EXPECT_EQ("Failed!\n", load_log()) << kind.what;
        EXPECT_EQ(game_board, board_text()) << kind.what;
        EXPECT_EQ("2 5 -1 3 4 1 1 ", values_text()) << kind.what;
    }
}

// Two games saving into one directory at once, over and over: every read of the file finds one
// whole game, and each save that says "OK!" leaves one.
TEST_F(SaveTest, TwoGamesSavingAtOnceNeverLeaveAMixedOrEmptyFile)
{
    const std::string sav = start_directory + "/korvan.sav";
    const std::string first = std::string(new_game_board) + "1880000";
    const std::string second = std::string(game_board) + "2-9-95411";
    write_file(sav, first);
    auto whole = [&](const std::string& bytes) { return bytes == first || bytes == second; };
    fflush(stdout);
    std::vector<pid_t> savers;
    for (const std::string* game : {&first, &second}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The saver: its log goes nowhere; its status says what went wrong.
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            load_game(game->data(), game->size());
            for (int round = 0; round < 100; round++) {
                if (!save())
                    _exit(2);
                if (!whole(file_bytes(sav)))
                    _exit(3);
            }
            _exit(0);
        }
        savers.push_back(pid);
    }
    int reads = 0, broken = 0;
    std::vector<int> statuses(savers.size(), -1);
    for (size_t ended = 0; ended < savers.size();) {
        std::string bytes = file_bytes(sav);
        reads++;
        if (!whole(bytes) && broken++ == 0)
            ADD_FAILURE() << "the save file held " << bytes;
        for (size_t i = 0; i < savers.size(); i++)
            if (statuses[i] == -1 && waitpid(savers[i], &statuses[i], WNOHANG) == savers[i])
                ended++;
    }
    for (int status : statuses) {
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(0, WEXITSTATUS(status)) << "2: a save failed, 3: a save left a broken file";
    }
    EXPECT_EQ(0, broken) << "of " << reads << " reads";
    EXPECT_TRUE(whole(file_bytes(sav)));
    EXPECT_EQ(std::set<std::string>{"korvan.sav"}, names_in(start_directory));
}

// A start directory whose path is longer than the system takes in one piece: the game can
// neither save nor load there, and says so; no save lands anywhere else, not even two
// directories higher. The layout switch still comes back to it.
TEST_F(SaveTest, AStartDirectoryTooLongForAPathNeverMovesTheSave)
{
    namespace fs = std::filesystem;
    const std::string other_game = std::string(new_game_board) + "2880000";
    write_file(start_directory + "/korvan.sav", other_game);
    // 45 levels of 100 characters, made one step at a time.
    const std::string level(100, 'd');
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    for (int depth = 0; depth < 45; depth++) {
        ASSERT_EQ(0, mkdir(level.c_str(), 0777));
        ASSERT_EQ(0, chdir(level.c_str()));
    }
    fs::copy(start_directory + "/img", "img", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    write_file("../../korvan.sav", other_game);
    struct stat deep, large;
    ASSERT_EQ(0, stat(".", &deep));
    ASSERT_EQ(0, stat("img/800x600", &large));

    // getcwd may give the whole path or, on a library that cannot, nothing: either way no save.
    locate_save_file();
    if (save_path) {
        EXPECT_GT(strlen(save_path), 4096u);
    }
    // From the start directory itself, as without its picture directory, and from the pictures.
    for (const char* up : {"", "../../"}) {
        if (*up)
            install_layout(320);
        clear_game();
        set_board(game_board);
        EXPECT_EQ("Failed!\n", save_log()) << up;
        EXPECT_EQ("Failed!\n", load_log()) << up;
        EXPECT_EQ(game_board, board_text()) << up;
        EXPECT_TRUE(names_in(up + std::string(".")).empty()) << "the start directory holds only img";
        EXPECT_EQ(other_game, file_bytes(up + std::string("../../korvan.sav")))
            << "two directories higher";
        EXPECT_EQ((std::set<std::string>{level, "korvan.sav"}), names_in(up + std::string("../..")));
    }
    EXPECT_EQ(other_game, file_bytes(start_directory + "/korvan.sav"));

    return_to_start_directory();
    switch_resolution();
    EXPECT_EQ(800, screen_width);
    struct stat working;
    ASSERT_EQ(0, stat(".", &working));
    EXPECT_EQ(large.st_ino, working.st_ino) << "the large layout's pictures of the start directory";
    EXPECT_NE(nullptr, font);
    return_to_start_directory();
    ASSERT_EQ(0, stat(".", &working));
    EXPECT_EQ(deep.st_ino, working.st_ino);
}

// While on, the game pauses for a moment just before it reads a link, as a busy machine may
// pause it anywhere: a link swapped between a look at its owner and the reading of its text is
// then likely, not one in thousands of saves. Whichever call reads it.
static bool pause_before_links;
extern "C" ssize_t __real_readlink(const char* path, char* text, size_t size);
extern "C" ssize_t __wrap_readlink(const char* path, char* text, size_t size)
{
    if (pause_before_links)
        usleep(1);
    return __real_readlink(path, text, size);
}
extern "C" ssize_t __real_readlinkat(int directory, const char* path, char* text, size_t size);
extern "C" ssize_t __wrap_readlinkat(int directory, const char* path, char* text, size_t size)
{
    if (pause_before_links)
        usleep(1);
    return __real_readlinkat(directory, path, text, size);
}

// Another user swaps the player's korvan.sav link for a link of theirs as fast as they can while
// the game saves over and over, in a start directory they may write (else they could not): the
// file their link aims at, the player's own private file, is never touched. Only root can give a
// link to another owner. By name, where the C library lacks the *at calls, a link's owner and its
// text come from two looks: there no link is followed in a directory another user may write, and
// every save through it fails.
TEST_F(SaveTest, ALinkSwappedWhileTheGameSavesNeverRedirectsTheSave)
{
#if defined(KORVAN_PATH_CALLS) && KORVAN_PATH_CALLS
    const bool by_name = true;
#else
    const bool by_name = false;
#endif
    namespace fs = std::filesystem;
    const std::string sav = start_directory + "/korvan.sav";
    const std::string theirs = start_directory + "/theirs";
    const std::string aimed_at = start_directory + "/private.txt";
    const std::string private_bytes = "the player's own file";
    fs::create_directory(start_directory + "/games");
    fs::create_symlink("games/one.sav", sav);
    fs::create_symlink("private.txt", theirs);
    if (lchown(theirs.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a link to another owner here: " << strerror(errno);
    write_file(aimed_at, private_bytes);
    ASSERT_EQ(0, chmod(aimed_at.c_str(), 0600));
    ASSERT_EQ(0, chmod(start_directory.c_str(), 0777));
    struct stat before;
    ASSERT_EQ(0, stat(aimed_at.c_str(), &before));

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop)
            if (renameat2(AT_FDCWD, sav.c_str(), AT_FDCWD, theirs.c_str(), RENAME_EXCHANGE) == 0)
                swaps++;
    });
    clear_game();
    set_board(game_board);
    const long saves = case_count(10000);
    long saved = 0;
    pause_before_links = true;
    std::string log = log_of([&] {
        for (long round = 0; round < saves; round++)
            saved += save();
    });
    pause_before_links = false;
    stop = true;
    swapper.join();

    EXPECT_EQ(private_bytes, file_bytes(aimed_at)) << saved << " of " << saves << " saves";
    struct stat after;
    ASSERT_EQ(0, stat(aimed_at.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << "never replaced";
    EXPECT_EQ(0600u, after.st_mode & 07777);
    EXPECT_EQ(std::set<std::string>({"games", "korvan.sav", "private.txt", "theirs"}),
              names_in(start_directory));
    EXPECT_EQ(by_name ? std::set<std::string>{} : std::set<std::string>{"one.sav"},
              names_in(start_directory + "/games"));
    EXPECT_EQ(by_name ? "<missing>" : std::string(game_board) + "1880000",
              file_bytes(start_directory + "/games/one.sav"));
    // Both links stood at korvan.sav in turn: saves through the player's went, the others failed.
    if (by_name) {
        EXPECT_EQ(0, saved);
    } else {
        EXPECT_GT(saved, 0);
        EXPECT_LT(saved, saves);
    }
    EXPECT_GT(swaps, 1000);
    EXPECT_EQ(size_t(saves), std::count(log.begin(), log.end(), '\n'));
}

// Everything below the directory but the pictures: each path with what stands there (a link's
// text, a file's bytes), its permission bits and its owner.
static std::map<std::string, std::string> tree_of(const std::string& directory)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (auto entry = fs::recursive_directory_iterator(directory);
         entry != fs::recursive_directory_iterator(); ++entry) {
        std::string path = entry->path().lexically_relative(directory);
        if (path == "img") {
            entry.disable_recursion_pending();
            continue;
        }
        struct stat status;
        if (lstat(entry->path().c_str(), &status) != 0)
            continue;
        std::ostringstream what;
        if (S_ISLNK(status.st_mode))
            what << "link to " << fs::read_symlink(entry->path()).string();
        else if (S_ISDIR(status.st_mode))
            what << "directory";
        else
            what << "file \"" << file_bytes(entry->path()) << "\"";
        what << ", mode " << std::oct << (status.st_mode & 07777) << std::dec << ", owner "
             << status.st_uid;
        tree[path] = what.str();
    }
    return tree;
}

// The save's way through links and directories that another user made or replaced, and through
// names that lead nowhere: what the log and the menu say, what the save wrote, and that all else
// stays as it was.
TEST_F(SaveTest, ALinkOrDirectoryOfAnotherUserOrAPlantedFileIsNeverWrittenThrough)
{
    namespace fs = std::filesystem;
    const std::string game = std::string(game_board) + "1880000";
    const std::string own = "the player's own file";
    auto at = [&](const std::string& name) { return start_directory + "/" + name; };
    auto own_file = [&](const std::string& name) {
        write_file(at(name), own);
        return chmod(at(name).c_str(), 0600) == 0;
    };
    // Made another user's; false where only root could.
    auto theirs = [&](const std::string& name) { return lchown(at(name).c_str(), 65534, 65534) == 0; };
    const struct {
        const char* what;
        std::function<bool()> make;
        const char* log;       // after "Menu: Save Game: "
        std::string written;   // where the game lands: "" for nowhere
        const char* mode;      // what it gets
    } cases[] = {
        {"the player's link through a directory that another user replaced with their link",
         [&] {
             fs::create_directory(at("private"));
             fs::create_symlink("games/one.sav", at("korvan.sav"));
             fs::create_symlink("private", at("games"));
             return own_file("private/one.sav") && theirs("games");
         },
         "Failed!\n", "", ""},
        {"a link of another user",
         [&] {
             fs::create_symlink("private.sav", at("korvan.sav"));
             return own_file("private.sav") && theirs("korvan.sav");
         },
         "Failed!\n", "", ""},
        {"a file of another user planted with mode 0666",
         [&] {
             write_file(at("korvan.sav"), "planted");
             return chmod(at("korvan.sav").c_str(), 0666) == 0 && theirs("korvan.sav");
         },
         "OK!\n", "korvan.sav", "644"},
        {"a dangling link of the player's own",
         [&] {
             fs::create_directory(at("games"));
             fs::create_symlink("games/new.sav", at("korvan.sav"));
             return true;
         },
         "OK!\n", "games/new.sav", "644"},
        {"a link into a missing directory",
         [&] {
             fs::create_symlink("gone/new.sav", at("korvan.sav"));
             return true;
         },
         "Failed!\n", "", ""},
        {"the player's link through the player's own link to a directory",
         [&] {
             fs::create_directory(at("games"));
             fs::create_symlink("shelf/one.sav", at("korvan.sav"));
             fs::create_symlink("games", at("shelf"));
             return own_file("games/one.sav");
         },
         "OK!\n", "games/one.sav", "600"},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        for (const auto& name : names_in(start_directory))
            fs::remove_all(at(name));
        if (!c.make()) {
            std::cout << "not tried here (only root can make it): " << c.what << "\n";
            skipped++;
            continue;
        }
        auto expected = tree_of(start_directory);
        if (!c.written.empty())
            expected[c.written] = "file \"" + game + "\", mode " + c.mode + ", owner " +
                                  std::to_string(geteuid());
        clear_game();
        set_board(game_board);
        status_line[0] = '\0';
        menu_position = 3;
        press({GP2X_BUTTON_START});
        mode_t was = umask(022);
        std::string log = log_of(menu);
        umask(was);
        EXPECT_EQ(std::string("Menu: Save Game: ") + c.log, log) << c.what;
        EXPECT_STREQ(c.written.empty() ? "Could not save the game!" : "", status_line) << c.what;
        EXPECT_EQ(expected, tree_of(start_directory)) << c.what;
    }
    if (skipped)
        GTEST_SKIP() << skipped << " cases need root";
}

// Whichever call lists it: from a descriptor, or by name where the C library has no fdopendir.
static int directory_listings;
extern "C" DIR* __real_fdopendir(int descriptor);
extern "C" DIR* __wrap_fdopendir(int descriptor)
{
    directory_listings++;
    return __real_fdopendir(descriptor);
}
extern "C" DIR* __real_opendir(const char* path);
extern "C" DIR* __wrap_opendir(const char* path)
{
    directory_listings++;
    return __real_opendir(path);
}

// Temporaries that killed saves left where the save is written go at start, before the title and
// any save, if they are the player's own; another user's stay, and no save reads the directory.
TEST_F(SaveTest, TheStartSweepsThePlayersLeftoversAndASaveListsNoDirectory)
{
    namespace fs = std::filesystem;
    const std::string games = start_directory + "/games";
    fs::create_directory(games);
    fs::create_symlink("games/one.sav", start_directory + "/korvan.sav");
    std::set<std::string> left = {"one.sav"};
    for (const char* name : {"korvan.sav.tmp.Kill01", "korvan.sav.tmp.Kill02"})
        write_file(games + "/" + name, "0101");
    write_file(games + "/korvan.sav.tmp.Other1", "0101");
    if (chown((games + "/korvan.sav.tmp.Other1").c_str(), 65534, 65534) == 0)
        left.insert("korvan.sav.tmp.Other1");
    else
        fs::remove(games + "/korvan.sav.tmp.Other1");
    write_file(games + "/one.sav", std::string(new_game_board) + "1880000");

    ASSERT_EQ(0, chdir(start_directory.c_str()));
    screen_width = 0;
    EXPECT_EQ("Start Korvan 1.0.0...\n", log_of([] { start_up(1); }));
    EXPECT_EQ(left, names_in(games)) << "before the title";

    directory_listings = 0;
    clear_game();
    set_board(game_board);
    for (int round = 0; round < 3; round++)
        EXPECT_EQ("OK!\n", save_log());
    EXPECT_EQ(0, directory_listings);
    EXPECT_EQ(left, names_in(games));
    EXPECT_EQ(std::string(game_board) + "1880000", file_bytes(games + "/one.sav"));
}

// The game draws from its working directory, the layout's picture directory: a save through
// links, one that fails on its way, a load and the start's sweep all leave it there, whether the
// save reaches its directory by a descriptor or steps into it.
TEST_F(SaveTest, SavingLoadingAndTheSweepLeaveTheGameInItsPictureDirectory)
{
    namespace fs = std::filesystem;
    const std::string games = start_directory + "/games";
    fs::create_directory(games);
    fs::create_symlink("shelf/one.sav", start_directory + "/korvan.sav");
    fs::create_symlink(games, start_directory + "/shelf");
    write_file(games + "/korvan.sav.tmp.Kill01", "0101");
    struct stat pictures;
    ASSERT_EQ(0, stat(".", &pictures));
    ASSERT_NE(fs::path(start_directory), fs::current_path());
    const struct {
        const char* what;
        std::function<std::string()> act;
        const char* log;
    } acts[] = {
        {"a save through two links", save_log, "OK!\n"},
        {"a load through them", load_log, "OK!\n"},
        {"the sweep",
         [] {
             sweep_temporaries();
             return std::string();
         },
         ""},
        {"a save that fails on its way",
         [&] {
             fs::remove(start_directory + "/shelf");
             fs::create_symlink("gone", start_directory + "/shelf");
             return save_log();
         },
         "Failed!\n"},
    };
    clear_game();
    set_board(game_board);
    for (const auto& act : acts) {
        EXPECT_EQ(act.log, act.act()) << act.what;
        struct stat working;
        ASSERT_EQ(0, stat(".", &working));
        EXPECT_TRUE(working.st_dev == pictures.st_dev && working.st_ino == pictures.st_ino)
            << act.what << ": now in " << fs::current_path();
    }
    EXPECT_EQ(game_board, board_text());
    EXPECT_EQ(std::set<std::string>{"one.sav"}, names_in(games)) << "swept";
}
