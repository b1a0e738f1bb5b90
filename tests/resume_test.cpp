// resume_test.cpp: the computer game kept when the desktop game is left: its file, what the next
// start puts back, a damaged file set aside, and when leaving keeps or removes the file.
#include "harness.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "game.h"
#include "game_in_play.h"
#include "history.h"
#include "korvan.h"
#include "layout.h"
#include "marks.h"
#include "menus.h"
#include "output.h"
#include "platform.h"
#include "resume.h"
#include "save.h"
#include "settings.h"
#include "window.h"

namespace {

class ResumeTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        name_save_file(start_directory + "/korvan.sav");
        kept_path = start_directory + "/korvan.resume";
        aside_path = start_directory + "/korvan.resume.damaged";
        computer_level = 2;
        mode = 1;
    }
    void TearDown() override
    {
        computer_level = 0;
        Headless::TearDown();
    }

    // The next start as far as the game goes: the kept game read, the layout it names installed,
    // the title's START. What it said on standard error goes to *error.
    int start_again(std::string* error = nullptr)
    {
        std::string log;
        int resumed = start_from_kept_game(error, &log);
        EXPECT_EQ(resumed ? "Game: Resumed\n" : "", log);
        return resumed;
    }

    // The game left: 1 when the file was written or removed as it had to be.
    int leave()
    {
        return keep_for_next_start();
    }

    std::string kept_path, aside_path;
};

// The kept bytes of the game as Save Game writes it, then the rest of a kept game.
std::string kept_text(const std::string& game, const std::string& rest)
{
    return "Korvan kept game 1\n" + game + "\n" + rest;
}

const std::string new_game_text = std::string(new_game_rows) + "1880000";

struct Kept_case {
    const char* name;
    int layout;
    int fullscreen;
    int level;
    Position units;
    int player, white, black, moved_x, moved_y, moved_k, beat_k;
    Square cursor, chosen;
    int winner;
    std::vector<Square> left, taken; // the computer's marks
    const char* status;
};

TEST_F(ResumeTest, AKeptGameComesBackWhereItWasLeftWithItsMarksLevelAndLayout)
{
    const Kept_case cases[] = {
        {"mid-game, a unit chosen, full-screen", 800, 1, 3,
         {{2, 3, WHITE_MAN}, {4, 5, WHITE_KING}, {5, 6, BLACK_MAN}, {7, 8, BLACK_KING}},
         1, 7, 6, 0, 0, 0, 0, {3, 4}, {2, 3}, 0, {{6, 5}}, {{4, 5}},
         "Welcome back: your game goes on."},
        {"ended, counters below zero", 320, 0, 1,
         {{1, 2, WHITE_MAN}, {2, 3, BLACK_MAN}, {3, 4, BLACK_MAN}, {8, 7, BLACK_MAN}},
         1, -2, 8, 8, 7, 1, 1, {8, 8}, {0, 0}, 2, {{7, 6}}, {},
         "Welcome back: here is your last game, as it ended."},
    };
    for (const Kept_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(kept_path);
        EXPECT_EQ(0, start_again());
        computer_level = c.level;
        clear_game();
        place_units(c.units);
        int values[GAME_VALUE_COUNT] = {c.player, c.white,  c.black, c.moved_x,
                                        c.moved_y, c.moved_k, c.beat_k};
        for (int i = 0; i < GAME_VALUE_COUNT; i++)
            *game_values[i] = values[i];
        place_cursor(c.cursor.x, c.cursor.y);
        unit_x = c.chosen.x, unit_y = c.chosen.y;
        winner = c.winner;
        int marks[9][9] = {};
        for (Square s : c.left)
            marks[s.x][s.y] = MARK_LEFT;
        for (Square s : c.taken)
            marks[s.x][s.y] = MARK_TAKEN;
        put_computer_marks(marks);
        if (c.layout != screen_width) {
            return_to_start_directory();
            switch_resolution();
        }
        // The dummy display has no full-screen: the toggle answers as a desktop's would.
        toggle_answer = 1;
        set_fullscreen(c.fullscreen);
        std::string board = board_text(), game_bytes;
        log_of([&] { save(); });
        game_bytes = file_bytes(start_directory + "/korvan.sav");
        std::string marks_line = "marks";
        for (int y = 1; y <= 8; y++) {
            marks_line += ' ';
            for (int x = 1; x <= 8; x++)
                marks_line += char('0' + marks[x][y]);
        }
        ASSERT_EQ(1, leave());
        const std::string size = c.layout == 800 ? "800 600" : "320 240";
        EXPECT_EQ(kept_text(game_bytes,
                            "cursor " + std::to_string(c.cursor.x) + " " +
                                std::to_string(c.cursor.y) + "\nchosen " +
                                std::to_string(c.chosen.x) + " " + std::to_string(c.chosen.y) +
                                "\nwinner " + std::to_string(c.winner) + "\n" + marks_line +
                                "\nlevel " + std::to_string(c.level) +
                                "\nmode 1\nlayout " + std::to_string(c.layout) +
                                "\nfullscreen " + std::to_string(c.fullscreen) + "\nwindow " +
                                size + "\nturns 0 0\n"),
                  file_bytes(kept_path));

        // The layout the game was left in, whatever the next start's argument chose.
        EXPECT_EQ(1, start_again());
        EXPECT_EQ(c.layout, screen_width);
        EXPECT_EQ(c.fullscreen, is_fullscreen());
        EXPECT_EQ(c.level, computer_level);
        EXPECT_EQ(1, mode);
        EXPECT_EQ(board, board_text());
        for (int i = 0; i < GAME_VALUE_COUNT; i++)
            EXPECT_EQ(values[i], *game_values[i]) << "value " << i;
        EXPECT_EQ(c.cursor.x, cursor_x);
        EXPECT_EQ(c.cursor.y, cursor_y);
        EXPECT_EQ(c.chosen.x, unit_x);
        EXPECT_EQ(c.chosen.y, unit_y);
        EXPECT_EQ(c.winner, winner);
        EXPECT_EQ(c.status, std::string(status_line));
        // On screen: the marks, the chosen unit, the cursor and the units where they stood.
        for (Square s : c.left)
            EXPECT_EQ("mark_left.png", picture_on_square(s.x, s.y));
        for (Square s : c.taken)
            EXPECT_EQ("mark_taken.png", picture_on_square(s.x, s.y));
        EXPECT_EQ("cursor.png", picture_on_square(c.cursor.x, c.cursor.y));
        if (c.chosen.x) {
            EXPECT_EQ("unit.png", picture_on_square(c.chosen.x, c.chosen.y));
            // White's chosen unit shows where it may go again.
            EXPECT_EQ("mark_step.png", picture_on_square(1, 4));
        }
        for (const Unit& u : c.units) {
            bool plain = (u.x != c.cursor.x || u.y != c.cursor.y) &&
                         (u.x != c.chosen.x || u.y != c.chosen.y) && mark_on(u.x, u.y) == MARK_NONE;
            if (plain) {
                EXPECT_EQ(square_picture(u.x, u.y), picture_on_square(u.x, u.y));
            }
        }
        if (c.winner) {
            EXPECT_EQ("black_wins.png", picture_at(banner_x + 1, banner_y + 1));
        }
        // Nothing to take back: the game starts here, as a loaded one does.
        EXPECT_FALSE(game_changed());
    }
}

TEST_F(ResumeTest, ADamagedKeptFileIsSetAsideWholeWithOneLineAndTheStartGoesOnFresh)
{
    const std::string rest =
        "cursor 1 1\nchosen 0 0\nwinner 0\n"
        "marks 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000\n"
        "level 3\nmode 1\nlayout 800\nfullscreen 0\nwindow 800 600\nturns 1 1\n"
        "turn 01010101 10101010 01010101 00000000 00000000 30303030 03030303 30303030 1880000\n";
    const std::string good = kept_text(new_game_text, rest);
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a kept game"},
        {"a save file", new_game_text, "not a kept game"},
        {"another version", with("game 1\n", "game 2\n"), "kept by another version"},
        {"a unit code 5", with("01010101\n1", "01010105\n1"), "damaged"},
        {"a man on a white square", with("\n01010101\n00000000", "\n11010101\n00000000"),
         "damaged"},
        {"a game value out of range", with("1880000\n", "3880000\n"), "damaged"},
        {"no line feed after the game", with("1880000\n", "1880000"), "damaged"},
        {"the cursor off the board", with("cursor 1 1", "cursor 9 1"), "damaged"},
        {"the cursor on row 0", with("cursor 1 1", "cursor 1 0"), "damaged"},
        {"a chosen unit on a white square", with("chosen 0 0", "chosen 1 1"), "damaged"},
        {"a chosen unit half named", with("chosen 0 0", "chosen 0 2"), "damaged"},
        {"winner 3", with("winner 0", "winner 3"), "damaged"},
        {"a mark on a white square", with("marks 0", "marks 1"), "damaged"},
        {"a mark of the chosen unit's kind", with("marks 00", "marks 03"), "damaged"},
        {"a row of marks short", with("00000000\nlevel", "0000000\nlevel"), "damaged"},
        {"level 0", with("level 3", "level 0"), "damaged"},
        {"level 6", with("level 3", "level 6"), "damaged"},
        {"level with a leading zero", with("level 3", "level 03"), "damaged"},
        {"mode 3", with("mode 1", "mode 3"), "damaged"},
        {"a layout of 640", with("layout 800", "layout 640"), "damaged"},
        {"full-screen 2", with("fullscreen 0", "fullscreen 2"), "damaged"},
        {"a window with one side", with("window 800 600", "window 0 600"), "damaged"},
        {"a window too large", with("window 800 600", "window 99999 600"), "damaged"},
        {"a negative window", with("window 800 600", "window -800 600"), "damaged"},
        {"lines in another order", with("mode 1\nlayout 800", "layout 800\nmode 1"), "damaged"},
        {"carriage returns", with("winner 0\n", "winner 0\r\n"), "damaged"},
        {"a turn missing", with("turns 1 1", "turns 2 1"), "damaged"},
        {"more turns than are kept", with("turns 1 1", "turns 513 1"), "damaged"},
        {"the turn in play kept without turns", with("turns 1 1\nturn", "turns 0 1\nturn"),
         "damaged"},
        {"a turn's unit code 5", with("turn 0", "turn 5"), "damaged"},
        {"a turn's value out of range", with(" 1880000\n", " 1890000\n"), "damaged"},
        {"a turn's line ending in a space", with(" 1880000\n", " 1880000 \n"), "damaged"},
        {"a turn's rows run together", with("turn 01010101 1", "turn 010101011"), "damaged"},
        {"the last line missing", with("1880000\n", "1880000"), "damaged"},
        {"something after the last line", good + "extra\n", "damaged"},
        {"longer than any kept game", good + std::string(100000, '\n'), "unreadable or too long"},
    };
    const std::string save_bytes = "00000000\n00000000\n00000000\n00000000\n"
                                   "00000000\n00000000\n01000000\n30000000\n1880000";
    write_file(start_directory + "/korvan.sav", save_bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(aside_path);
        write_file(kept_path, c.text);
        std::string error;
        EXPECT_EQ(0, start_again(&error));
        EXPECT_EQ("Korvan: the game kept in " + kept_path + " cannot be taken back (" + c.reason +
                      "): set aside as korvan.resume.damaged, and a new game starts\n",
                  error);
        // Nothing of it taken: the switch's level, the layout of the start, a new game.
        EXPECT_EQ(2, computer_level);
        EXPECT_EQ(320, screen_width);
        EXPECT_EQ(new_game_text, [] {
            char text[GAME_TEXT_SIZE];
            return std::string(text, game_text(text));
        }());
        EXPECT_EQ("<missing>", file_bytes(kept_path));
        EXPECT_EQ(c.text, file_bytes(aside_path));
        EXPECT_EQ(save_bytes, file_bytes(start_directory + "/korvan.sav"));
    }
    // The good text itself comes back, against the same start.
    write_file(kept_path, good);
    std::string error;
    EXPECT_EQ(1, start_again(&error));
    EXPECT_EQ("", error);
    EXPECT_EQ(3, computer_level);
    EXPECT_EQ(800, screen_width);
    // And a game kept at the desktop's strongest level comes back at it.
    write_file(kept_path, with("level 3", "level 5"));
    EXPECT_EQ(1, start_again(&error));
    EXPECT_EQ("", error);
    EXPECT_EQ(5, computer_level);
}

// What a kept file's name may hold besides a plain kept game, as a table: what stands there,
// what the start says, and what leaving a changed game then does. A damaged file is set aside by
// its own name, a link as a link, its target never renamed; anything but a plain file (a link to
// a device or a directory, a directory) turns keeping off, said once, and nothing is written
// through it; a window no screen holds and a winner the board does not bear out are damage.
TEST_F(ResumeTest, AKeptFileIsSetAsideByItsOwnNameAndNothingButAPlainFileIsKept)
{
    namespace fs = std::filesystem;
    char elsewhere_template[] = "/tmp/korvan-elsewhere.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(elsewhere_template));
    const std::string elsewhere = elsewhere_template;
    const std::string good = kept_text(
        new_game_text, "cursor 1 1\nchosen 0 0\nwinner 0\n"
                       "marks 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
                       "00000000\nlevel 3\nmode 1\nlayout 320\nfullscreen 0\nwindow 800 600\n"
                       "turns 0 0\n");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string off_line =
        "Korvan: " + kept_path + " is not a plain file: no game is kept in it, and the game plays on\n";
    auto set_aside_line = [&](const std::string& why) {
        return "Korvan: the game kept in " + kept_path + " cannot be taken back (" + why +
               "): set aside as korvan.resume.damaged, and a new game starts\n";
    };
    // What stands at a path, a link's target and a device's numbers named.
    auto what_stands = [](const std::string& path) -> std::string {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0)
            return "nothing";
        if (S_ISLNK(status.st_mode))
            return "a link to " + fs::read_symlink(path).string();
        if (S_ISDIR(status.st_mode))
            return "a directory";
        if (S_ISCHR(status.st_mode))
            return "a device " + std::to_string(major(status.st_rdev)) + "," +
                   std::to_string(minor(status.st_rdev));
        return "a file \"" + file_bytes(path) + "\"";
    };
    const struct {
        const char* what;
        std::function<bool()> make; // false where only root can make it
        std::string said;           // on standard error at the start
        int resumed;
        std::string aside;          // what korvan.resume.damaged then is
        bool kept_off;              // keeping is off: leaving writes nothing
    } cases[] = {
        {"a link to a damaged plain file elsewhere",
         [&] {
             write_file(elsewhere + "/mine", "a damaged kept game");
             fs::create_symlink(elsewhere + "/mine", kept_path);
             return true;
         },
         set_aside_line("not a kept game"), 0, "a link to " + elsewhere + "/mine", false},
        {"a link to a null device of its own",
         [&] {
             fs::create_symlink(elsewhere + "/null", kept_path);
             return mknod((elsewhere + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         off_line, 0, "nothing", true},
        {"a link to a directory",
         [&] {
             write_file(elsewhere + "/inside", "the player's");
             fs::create_symlink(elsewhere, kept_path);
             return true;
         },
         off_line, 0, "nothing", true},
        {"a directory in its place",
         [&] {
             fs::create_directory(kept_path);
             write_file(kept_path + "/inside", "the player's");
             return true;
         },
         off_line, 0, "nothing", true},
        {"a window of the layout's own size (0 0)",
         [&] { write_file(kept_path, with("window 800 600", "window 0 0")); return true; }, "", 1,
         "nothing", false},
        {"a window 16384 wide and high",
         [&] { write_file(kept_path, with("window 800 600", "window 16384 16384")); return true; },
         set_aside_line("damaged"), 0, "a file \"" + with("window 800 600", "window 16384 16384") + "\"",
         false},
        {"a window a million wide and high",
         [&] { write_file(kept_path, with("window 800 600", "window 1000000 1000000")); return true; },
         set_aside_line("damaged"), 0,
         "a file \"" + with("window 800 600", "window 1000000 1000000") + "\"", false},
        {"a winner while both sides have units and moves",
         [&] { write_file(kept_path, with("winner 0", "winner 1")); return true; },
         set_aside_line("damaged"), 0, "a file \"" + with("winner 0", "winner 1") + "\"", false},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& path : {kept_path, aside_path})
            fs::remove_all(path);
        for (const auto& entry : fs::directory_iterator(elsewhere))
            fs::remove_all(entry.path());
        if (!c.make()) {
            std::cout << "not tried here (only root can make it): " << c.what << "\n";
            skipped++;
            continue;
        }
        const std::string standing = what_stands(kept_path);
        std::set<std::string> elsewhere_names;
        for (const auto& entry : fs::directory_iterator(elsewhere))
            elsewhere_names.insert(entry.path().filename().string() + ": " +
                                   what_stands(entry.path().string()));
        std::string said;
        EXPECT_EQ(c.resumed, start_again(&said));
        EXPECT_EQ(c.said, said);
        EXPECT_EQ(c.aside, what_stands(aside_path));
        if (!c.resumed) {
            EXPECT_EQ(new_game_text, [] {
                char text[GAME_TEXT_SIZE];
                return std::string(text, game_text(text));
            }());
        }
        // Leaving a changed game: said no more, and nothing written through what stands there.
        field[2][3] = EMPTY, field[3][4] = WHITE_MAN, moved_k = 1, moved_x = 3, moved_y = 4;
        testing::internal::CaptureStderr();
        int left = leave();
        std::string said_leaving = testing::internal::GetCapturedStderr();
        if (c.kept_off) {
            EXPECT_EQ(0, left);
            EXPECT_EQ("", said_leaving);
            EXPECT_EQ(standing, what_stands(kept_path));
        } else {
            EXPECT_EQ(1, left);
            EXPECT_EQ(0u, what_stands(kept_path).find("a file \"Korvan kept game 1\n"));
        }
        // Nothing elsewhere renamed, replaced or removed.
        std::set<std::string> now;
        for (const auto& entry : fs::directory_iterator(elsewhere))
            now.insert(entry.path().filename().string() + ": " + what_stands(entry.path().string()));
        EXPECT_EQ(elsewhere_names, now);
    }
    fs::remove_all(elsewhere);
    if (skipped)
        GTEST_SKIP() << skipped << " cases need root";
}

TEST_F(ResumeTest, LeavingKeepsOnlyAGameThatWouldBeLostAndRemovesAStaleFile)
{
    const std::string stale = "a kept game from before";
    auto white_steps = [] {
        field[2][3] = EMPTY, field[3][4] = WHITE_MAN, moved_k = 1, moved_x = 3, moved_y = 4;
    };

    // On the title, before any game is on: nothing touched.
    write_file(kept_path, stale);
    EXPECT_EQ(1, leave());
    EXPECT_EQ(stale, file_bytes(kept_path));

    // A fresh game, unchanged: the stale file goes.
    EXPECT_EQ(0, start_again());
    EXPECT_EQ(1, leave());
    EXPECT_EQ("<missing>", file_bytes(kept_path));

    // Changed, then saved: the game is in the save, and no file is left.
    white_steps();
    EXPECT_EQ(1, leave());
    EXPECT_NE("<missing>", file_bytes(kept_path));
    log_of([] { save(); });
    keep_game();
    EXPECT_EQ(1, leave());
    EXPECT_EQ("<missing>", file_bytes(kept_path));

    // Changed and kept; resumed and left unchanged, it is kept again, byte for byte.
    EXPECT_EQ(0, start_again());
    white_steps();
    EXPECT_EQ(1, leave());
    std::string kept = file_bytes(kept_path);
    EXPECT_EQ(1, start_again());
    EXPECT_EQ(1, leave());
    EXPECT_EQ(kept, file_bytes(kept_path));

    // Resumed, then New Game from the menu: the fresh game leaves nothing behind.
    EXPECT_EQ(1, start_again());
    menu_position = 2;
    press({GP2X_BUTTON_START});
    log_of(menu);
    EXPECT_EQ(1, leave());
    EXPECT_EQ("<missing>", file_bytes(kept_path));

    // Without the switch, and on the console's buttons, nothing is written or read.
    for (int keyboard : {1, 0}) {
        EXPECT_EQ(0, start_again());
        desktop_build = keyboard;
        computer_level = keyboard ? 0 : 2;
        white_steps();
        EXPECT_EQ(1, leave());
        EXPECT_EQ("<missing>", file_bytes(kept_path)) << "keyboard " << keyboard;
    }
}

TEST_F(ResumeTest, AKeptLayoutWithoutItsPicturesGivesWayToTheOneTheStartChose)
{
    EXPECT_EQ(0, start_again());
    return_to_start_directory();
    switch_resolution(); // 800 x 600
    field[2][3] = EMPTY, field[3][4] = WHITE_MAN, moved_k = 1, moved_x = 3, moved_y = 4;
    const std::string board = board_text();
    EXPECT_EQ(1, leave());
    std::filesystem::rename(start_directory + "/img/800x600", start_directory + "/img/large");
    EXPECT_EQ(1, start_again());
    EXPECT_EQ(320, screen_width);
    EXPECT_EQ(board, board_text());
}

TEST_F(ResumeTest, AKeptFileThatLeadsToTheSaveNeverTouchesIt)
{
    const std::string save_bytes = "00000000\n00000000\n00000000\n00000000\n"
                                   "00000000\n00000000\n01000000\n30000000\n1880000";
    const std::string save_path_text = start_directory + "/korvan.sav";
    write_file(save_path_text, save_bytes);
    std::filesystem::create_symlink("korvan.sav", kept_path);
    std::string error;
    EXPECT_EQ(0, start_again(&error));
    EXPECT_EQ("Korvan: the game kept in " + kept_path +
                  " cannot be taken back (not a kept game): left where it is, and a new game "
                  "starts\n",
              error);
    // Changed or not, leaving writes and removes nothing through it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, leave());
    field[2][3] = EMPTY, field[3][4] = WHITE_MAN, moved_k = 1, moved_x = 3, moved_y = 4;
    EXPECT_EQ(0, leave());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(save_bytes, file_bytes(save_path_text));
    EXPECT_TRUE(std::filesystem::is_symlink(kept_path));
    EXPECT_EQ("<missing>", file_bytes(aside_path));
}

TEST_F(ResumeTest, LeftOnTheComputersTurnTheComputerPlaysOnAfterComingBack)
{
    EXPECT_EQ(0, start_again());
    // White has stepped and ended its turn: black's, which a quit caught before the computer's.
    field[2][3] = EMPTY, field[3][4] = WHITE_MAN, moved_x = 3, moved_y = 4, player = 2;
    EXPECT_EQ(1, leave());
    EXPECT_EQ(1, start_again());
    EXPECT_EQ(2, player);
    std::string log = log_of(play_turn);
    EXPECT_EQ(0u, log.find("Computer: ")) << log;
    EXPECT_EQ(1, player);
}

TEST_F(ResumeTest, TakeBackAfterComingBackGoesWhereItWouldHaveGone)
{
    EXPECT_EQ(0, start_again());
    // Two of white's turns: white steps, black answers, white steps again.
    auto step = [](int from_x, int from_y, int to_x, int to_y, int side) {
        field[to_x][to_y] = field[from_x][from_y];
        field[from_x][from_y] = EMPTY;
        moved_x = to_x, moved_y = to_y, moved_k = 1, player = side;
    };
    remember_white_turn();
    const std::string first = board_text();
    step(2, 3, 3, 4, 1);
    end_white_turn();
    step(7, 6, 6, 5, 1);
    moved_k = 0;
    remember_white_turn();
    const std::string second = board_text();
    step(4, 3, 5, 4, 1);
    EXPECT_EQ(1, leave());

    EXPECT_EQ(1, start_again());
    // This turn's move, then the turn before with black's answer.
    EXPECT_EQ(1, take_back_turn());
    EXPECT_EQ(second, board_text());
    EXPECT_EQ(1, take_back_turn());
    EXPECT_EQ(first, board_text());
    EXPECT_EQ(0, take_back_turn());
    EXPECT_EQ(first, board_text());
}

} // namespace
