// soak_test.cpp: long random play through the real readers. After every command the board, the
// turn state, the screen, the log and the save file must still keep the game's promises. Here:
// the run, its report and its two tests; the player is in soak_play.cpp, the checks in
// soak_checks.cpp. KORVAN_SOAK_COMMANDS sets the number of commands, KORVAN_SOAK_SEED the seed.
#include "harness.h"
#include "reader_wait.h"
#include "soak.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "computer.h"
#include "game.h"
#include "history.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "save.h"
#include "settings.h"
#include "menus.h"
#include "search.h"

// The desktop's levels 4 and 5 with level 3's budget and no endings' tables (the soak's link
// wraps both): the soak checks the rules at every level, not the strength.
extern "C" Search_settings __real__Z14level_settingsi(int level);
extern "C" Search_settings __wrap__Z14level_settingsi(int level)
{
    return __real__Z14level_settingsi(level > 3 ? 3 : level);
}
extern "C" void __wrap__Z19ready_ending_tablesi(int) {}

namespace soak {

std::string Soak::report(const std::string& failure)
{
    std::ostringstream text;
    text << "Soak failed at command " << command << " of " << commands << ", seed " << seed
         << " (rerun: KORVAN_SOAK_SEED=" << seed << " KORVAN_SOAK_COMMANDS=" << commands << "):\n  "
         << failure << "\nBoard and turn state now:\n"
         << describe(take_position()) << "\nmode " << mode << ", width " << screen_width
         << ", status line \"" << status_line << "\"\nThe last 20 commands:\n";
    for (const auto& entry : history)
        if (entry.first > command - 20)
            text << "  #" << entry.first << " " << entry.second << "\n";
    return text.str();
}

void Soak::run()
{
    // The game's log goes to a file of its own, read after every command.
    std::string log_path = start_directory + "/soak.log";
    fflush(stdout);
    saved_stdout = dup(1);
    log_file = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log_file, 1);
    log_reader = fopen(log_path.c_str(), "r");

    std::string failure;
    auto started = std::chrono::steady_clock::now();
    on_reader_wait = [this] { feed(); };
    // A computer game starts at level 1; the configuration menu takes it round.
    computer_level = expected_level = computer_games ? 1 : 0;
    try {
        title_and_menu();
        Position before = take_position();
        check_command(before, false, false);
        for (command = 1; command <= commands; command++) {
            before = take_position();
            bool computer_command = player != 1 && mode == 1;
            bool turn_command = !computer_command;
            // Presses left queued by the menu wait for the next reader: the computer has none.
            letter = Letter_reading();
            if (turn_command)
                std::swap(letter, carried);
            // The start of each of white's turns in a computer game, to take back to.
            if (computer_games && player == 1 && !turn_kept) {
                white_turns.push_back(before);
                if (white_turns.size() > HISTORY_TURNS)
                    white_turns.erase(white_turns.begin());
                turn_kept = true;
            }
            seen.two_player_commands += mode == 2;
            seen.large_commands += screen_width == 800;
            play_turn();
            check_command(before, turn_command, computer_command);
            if (command % 40 == 0)
                check_save_round_trip();
        }
    } catch (const Failure& f) {
        failure = report(f.what());
    }
    on_reader_wait = nullptr;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    fflush(stdout);
    dup2(saved_stdout, 1);
    close(saved_stdout);
    close(log_file);
    fclose(log_reader);
    if (!failure.empty())
        FAIL() << failure;
    printf("Soak: %ld commands in %.1f s, seed %u: %ld captures (%ld by kings), %ld crownings, %ld "
           "menus, %ld saves, "
           "%ld loads, %ld new games, %ld configurations, %ld resolution switches, %ld commands in "
           "two-player mode, %ld in 800 x 600, %ld keys\n",
           commands, seconds, seed, seen.captures, seen.king_captures, seen.kings, seen.menus,
           seen.saves, seen.loads, seen.new_games, seen.configs, seen.resolutions,
           seen.two_player_commands, seen.large_commands, seen.keys);
    if (computer_games)
        printf("Soak: the computer made %ld moves, said \"Black wins!\" %ld times and \"White "
               "wins!\" %ld times; %ld take-backs, %ld hints, %ld changes of level or mode\n",
               seen.computer_moves, seen.computer_wins, seen.computer_losses, seen.take_backs,
               seen.hints, seen.levels);
    // A run as long as the default one must have reached every corner of the game.
    const long long_run = case_count(2000);
    if (computer_games && commands >= long_run) {
        EXPECT_GT(seen.computer_moves, 0);
        EXPECT_GT(seen.computer_wins + seen.computer_losses, 0);
        EXPECT_GT(seen.take_backs, 0);
        EXPECT_GT(seen.hints, 0);
        EXPECT_GT(seen.levels, 0);
    }
    if (commands >= long_run) {
        EXPECT_GT(seen.captures, 0);
        EXPECT_GT(seen.kings, 0);
        EXPECT_GT(seen.king_captures, 0);
        EXPECT_GT(seen.saves, 0);
        EXPECT_GT(seen.loads, 0);
        EXPECT_GT(seen.new_games, 0);
        EXPECT_GT(seen.resolutions, 1);
        EXPECT_GT(seen.two_player_commands, 0);
        EXPECT_GT(seen.large_commands, 0);
    }
}

} // namespace soak

namespace {

long environment_number(const char* name, long fallback)
{
    const char* text = getenv(name);
    return text && *text ? strtol(text, nullptr, 10) : fallback;
}

// Exit Game must never be confirmed: should the game end the process all the same, the run fails.
bool soak_running;

void refuse_exit()
{
    if (soak_running) {
        fprintf(stderr, "Soak: the game ended the process; Exit Game was never confirmed\n");
        _exit(1);
    }
}

} // namespace

using SoakTest = Headless;

static void run_soak(const std::string& start_directory, bool computer_games, long default_commands)
{
    long commands = environment_number("KORVAN_SOAK_COMMANDS", case_count(default_commands));
    unsigned seed = unsigned(environment_number("KORVAN_SOAK_SEED", 1));
    // Every save is written through to the disk; on a memory disk that costs the run nothing.
    std::string directory = start_directory;
    char memory_directory[] = "/dev/shm/korvan-soak-XXXXXX";
    if (mkdtemp(memory_directory)) {
        directory = memory_directory;
        write_picture_set(directory);
        ASSERT_EQ(0, chdir(directory.c_str()));
        locate_save_file();
        install_layout(320);
    }
    std::atexit(refuse_exit);
    soak_running = true;
    soak::Soak(seed, commands, directory, computer_games).run();
    soak_running = false;
    computer_level = 0;
    if (directory != start_directory) {
        EXPECT_EQ(0, chdir("/"));
        std::filesystem::remove_all(directory);
    }
}

TEST_F(SoakTest, LongRandomPlayKeepsEveryPromise)
{
    run_soak(start_directory, false, 10000);
}

// The same against the computer at each level in turn, its games often played out to the end.
TEST_F(SoakTest, LongRandomPlayAgainstTheComputerKeepsEveryPromise)
{
    run_soak(start_directory, true, 5000);
}

