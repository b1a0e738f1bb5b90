// fuzz_replay_test.cpp: the fuzz corpus and every input that ever broke the loader or the saver,
// replayed through the fuzzer's own checks.
#include "harness.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/load_check.h"

using FuzzReplay = Headless;

// The files of one folder, in name order, without the placeholder that keeps it in git.
static std::vector<std::filesystem::path> inputs_in(const std::string& folder)
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST_F(FuzzReplay, EverySeedAndEveryFormerCrashKeepsTheLoadersPromise)
{
    int loaded_count = 0, refused_count = 0, saved_count = 0, unsaved_count = 0;
    for (const char* folder : {"corpus", "crashes"}) {
        for (const auto& input : inputs_in(std::string(KORVAN_FUZZ_DIR) + "/" + folder)) {
            bool loaded = false, saved = false;
            std::string failure;
            log_of([&] { failure = check_load(file_bytes(input.string()), &loaded); });
            EXPECT_EQ("", failure) << input;
            log_of([&] { failure = check_save(file_bytes(input.string()), &saved); });
            EXPECT_EQ("", failure) << input;
            (loaded ? loaded_count : refused_count)++;
            (saved ? saved_count : unsaved_count)++;
        }
    }
    // A replay that never loads, or never refuses, checks only half of the promise; so for saves.
    EXPECT_GE(loaded_count, 3);
    EXPECT_GE(refused_count, 3);
    EXPECT_GE(saved_count, 3);
    EXPECT_GE(unsaved_count, 3);
}

TEST(FuzzCheck, KnowsTheTextsSaveWrites)
{
    const std::string board = new_game_rows;
    const struct {
        std::string bytes;
        bool saved;
    } cases[] = {
        {board + "1880000", true},
        {board + "2-4-48811", true},
        {board + "1880000\n", true},
        {board + "1880000\n\n", false},
        {board + "1-080000", false},   // save writes no "-0"
        {board + "1-580000", true},
        {board + "2-9-98811", true},    // the lowest counters one digit can carry
        {board + "1-:80000", false},
        {board + "1980000", false},
        {board + "3880000", false},
        {board + "1889000", false},
        {board + "1880020", false},
        {board + "188000", false},
        {board.substr(0, 71) + "01880000", false},   // a ninth code in place of the line feed
        {"11010101" + board.substr(8) + "1880000", false},   // a man on a white square
        {"01010105" + board.substr(8) + "1880000", false},
        {"", false},
    };
    for (const auto& game : cases)
        EXPECT_EQ(game.saved, could_be_saved(game.bytes)) << game.bytes;
}
