// missing_data_test.cpp: the game without one of its files, or with one cut short. It goes on
// drawing what it has, keeps its working directory and never loses the saved game.
#include "harness.h"

#include <SDL/SDL_ttf.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "save.h"
#include "settings.h"
#include "menus.h"

namespace {

std::string working_directory()
{
    char directory[4096];
    return getcwd(directory, sizeof directory) ? directory : "";
}

// How a file is spoilt: taken away, cut to its first 20 bytes, or replaced by what is no plain
// file. A FIFO would keep a reader waiting for good; a directory opens but reads nothing.
enum Spoil { MISSING, TRUNCATED, FIFO, DIRECTORY };
const Spoil every_spoil[] = {MISSING, TRUNCATED, FIFO, DIRECTORY};
const char* const spoil_names[] = {"Missing_", "Truncated_", "Fifo_", "Directory_"};

// Spoils the file (a link is replaced, never written through).
void spoil(const std::string& path, Spoil how)
{
    std::string bytes = file_bytes(path);
    ASSERT_NE("<missing>", bytes) << path;
    std::filesystem::remove(path);
    if (how == TRUNCATED)
        write_file(path, bytes.substr(0, 20));
    if (how == FIFO) {
        ASSERT_EQ(0, mkfifo(path.c_str(), 0666)) << path;
    }
    if (how == DIRECTORY)
        std::filesystem::create_directory(path);
}

const char* const layouts[] = {"/img/320x240/", "/img/800x600/"};

// A board with every unit code on it, the cursor on an empty black square.
void board_with_every_unit()
{
    clear_game();
    set_board("01020304"
              "10000000"
              "00000000"
              "00000000"
              "00000000"
              "00000000"
              "00000000"
              "30000000");
    cursor_x = 4, cursor_y = 3;
}

// What one pass through every drawing step and both menus showed: flips per step and the log.
struct Pass {
    std::vector<int> flips;
    std::string log;
    std::vector<std::string> squares; // after the full redraw, row by row
    int text_pixels = 0;              // white pixels of the status line's text
};

Pass play_every_drawing_step()
{
    Pass pass;
    mode = 1;
    fullscreen = 0;
    auto step = [&](const std::function<void()>& statement) {
        flips = 0;
        pass.log += log_of(statement);
        pass.flips.push_back(flips);
    };
    board_with_every_unit();
    step([] { background(1), background(2), background(3); });
    step(draw_field);
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            pass.squares.push_back(picture_on_square(x, y));
    step([] { draw_place(2, 1), draw_place(4, 1), draw_place(1, 1), draw_place(3, 1); });
    step([] { draw_cursor(1, 2, 1), draw_cursor(1, 2, 2); });
    step([] { output("Choosed unit!"); });
    for (int x = 0; x < 120; x++)
        for (int y = info_text_y; y < info_text_y + 20; y++)
            pass.text_pixels += picture_at(x, y) == "?(255,255,255)";
    // Main menu to Config; mode; the resolution both ways; full-screen; exit; back to the game.
    // Each confirm returns at once and leaves the rest of the batch to the menu shown next.
    toggle_answer = 1;
    step([] {
        press({GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN,
               GP2X_BUTTON_B, GP2X_BUTTON_B, GP2X_BUTTON_DOWN, GP2X_BUTTON_B, GP2X_BUTTON_DOWN,
               GP2X_BUTTON_B, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_B, GP2X_BUTTON_DOWN,
               GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_UP, GP2X_BUTTON_UP, GP2X_BUTTON_UP,
               GP2X_BUTTON_B});
        menu_position = 1;
        menu();
    });
    return pass;
}

struct Spoilt_file {
    std::string name;
    Spoil how;
};

// Failure messages show the file and what was done to it, never the parameter's bytes.
void PrintTo(const Spoilt_file& file, std::ostream* out)
{
    static const char* const done[] = {"missing", "cut short", "replaced by a FIFO",
                                       "replaced by a directory"};
    *out << file.name << " " << done[file.how];
}

// The case's name: the spoil and the file, in letters, digits and underscores only.
std::string case_name(const testing::TestParamInfo<Spoilt_file>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return spoil_names[info.param.how] + name;
}

} // namespace

class MissingFileTest : public Headless, public testing::WithParamInterface<Spoilt_file> {};

// Every picture and the font, taken from both layouts, cut short there or replaced by a FIFO or a
// directory, one at a time: each drawing step still flips as often, the other pictures still
// show, and the menus still work.
TEST_P(MissingFileTest, DrawingAndBothMenusGoOnWithoutIt)
{
    Pass usual = play_every_drawing_step();
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    const std::string& name = GetParam().name;
    for (const char* layout : layouts)
        spoil(start_directory + layout + name, GetParam().how);
    // The font is opened as the layout is installed.
    install_layout(320);

    Pass pass = play_every_drawing_step();
    EXPECT_EQ(usual.flips, pass.flips) << "flips of each step without " << name;
    // Without the board picture the full redraw cannot be shown, and says so each time.
    std::string error = "Error: Couldn't load output: SDL_UpperBlit: passed a NULL surface\n";
    int errors = 0;
    for (size_t at; (at = pass.log.find(error)) != std::string::npos; errors++)
        pass.log.erase(at, error.size());
    EXPECT_EQ(name == "background.png" ? 2 : 0, errors);
    EXPECT_EQ(usual.log, pass.log);

    board_with_every_unit();
    // The full redraw: a square without its picture shows the board picture beneath it.
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++) {
            std::string picture = square_picture(x, y);
            if (x == 4 && y == 3 && name != "cursor.png")
                picture = "cursor.png";
            if (picture == name)
                picture = "background.png";
            if (name == "background.png")
                picture = "loading.png";
            EXPECT_EQ(picture, pass.squares[(y - 1) * 8 + x - 1])
                << "square " << x << "," << y << " without " << name << "\n"
                << board_text();
        }
    EXPECT_STREQ("Choosed unit!", status_line);
    if (name == "font.ttf")
        EXPECT_EQ(0, pass.text_pixels) << "no text without the font";
    else
        EXPECT_GT(pass.text_pixels, 10) << "the text shows without " << name;

    // The configuration menu switched everything it was asked to and came home.
    EXPECT_EQ(2, mode);
    EXPECT_EQ(320, screen_width);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(320, screen->w);
    EXPECT_EQ(1, fullscreen);
    EXPECT_EQ(1, menu_position);
    EXPECT_EQ(start_directory + "/img/320x240", working_directory());
}

std::vector<Spoilt_file> every_file()
{
    std::vector<Spoilt_file> files;
    for (const char* name :
         {"title.png", "loading.png", "background.png", "white.png", "black.png", "unit_1.png",
          "unit_2.png", "unit_3.png", "unit_4.png", "cursor.png", "unit.png", "delete_text.png",
          "menu.png", "arrow.png", "config.png", "mode.png", "resolution.png", "fullscreen.png",
          "exit.png", "singleplayer.png", "multiplayer.png", "320x240.png", "800x600.png", "on.png",
          "off.png", "font.ttf"})
        for (Spoil how : every_spoil)
            files.push_back({name, how});
    return files;
}

INSTANTIATE_TEST_SUITE_P(EveryPictureAndTheFont, MissingFileTest, testing::ValuesIn(every_file()),
                         case_name);

using MissingDataTest = Headless;

TEST_F(MissingDataTest, StartUpGoesOnWithoutTheIconOrWithABrokenOne)
{
    std::string icon = start_directory + "/img/320x240/img/icon.bmp";
    std::string bytes = file_bytes(icon);
    for (Spoil how : every_spoil) {
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        std::filesystem::remove_all(icon);
        write_file(icon, bytes);
        spoil(icon, how);
        screen_width = 0;
        EXPECT_EQ("Start Korvan 1.0.0...\n", log_of([] { start_up(1); }))
            << spoil_names[how];
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(320, screen->w);
        EXPECT_EQ(start_directory + "/img/320x240", working_directory());
        flips = 0;
        draw_place(2, 1);
        EXPECT_EQ(1, flips);
    }
}

// The starting layout's picture directory missing, or a plain file in its place.
static const struct {
    int argument_count;
    const char* directory;
    bool plain_file;
    const char* reason;
} unenterable_directories[] = {
    {1, "img/320x240", false, "No such file or directory"},
    {2, "img/800x600", false, "No such file or directory"},
    {1, "img/320x240", true, "Not a directory"},
};

TEST_F(MissingDataTest, OnTheDesktopStartUpWithoutItsPictureDirectorySaysWhyAndEndsWithStatusOne)
{
    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    for (const auto& c : unenterable_directories) {
        std::filesystem::remove_all(start_directory);
        write_picture_set(start_directory);
        std::filesystem::remove_all(start_directory + "/" + c.directory);
        if (c.plain_file)
            write_file(start_directory + "/" + c.directory, "");
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        screen_width = 0;
        // The line comes first; a sanitizer's notes on the way out may follow it.
        EXPECT_EXIT(
            {
                freopen(log_path.c_str(), "w", stdout);
                start_up(c.argument_count);
            },
            testing::ExitedWithCode(1),
            std::string("^Korvan: cannot enter the picture directory ") + c.directory + "/ \\(" +
                c.reason +
                "\\): start Korvan from the directory that holds img/, or with the installed "
                "launcher korvan\n")
            << c.directory;
        EXPECT_EQ("", file_bytes(log_path)) << "nothing on the log";
    }
}

TEST_F(MissingDataTest, OnTheConsoleStartUpWithoutItsPictureDirectoryGoesOnInTheStartDirectory)
{
    desktop_build = 0;
    std::filesystem::remove_all(start_directory + "/img/320x240");
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    screen_width = 0;
    EXPECT_EQ("Start Korvan 1.0.0...\n", log_of([] { start_up(1); }));
    EXPECT_EQ(start_directory, working_directory());
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(320, screen->w);
}

TEST_F(MissingDataTest, WithoutAPictureDirectoryTheGameStaysInTheStartDirectoryAndSavesThere)
{
    std::filesystem::remove_all(start_directory + "/img/320x240");
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    install_layout(320);
    EXPECT_EQ(start_directory, working_directory()) << "a missing directory is not entered";
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(320, screen->w);
    EXPECT_EQ(nullptr, font);

    new_game();
    flips = 0;
    std::string log = log_of([] { draw_field(), output("Choosed unit!"); });
    EXPECT_EQ(69, flips);
    EXPECT_EQ("Error: Couldn't load output: SDL_UpperBlit: passed a NULL surface\n", log);
    EXPECT_STREQ("Choosed unit!", status_line);

    field[2][3] = EMPTY;
    field[3][4] = WHITE_MAN;
    EXPECT_EQ("OK!\n", log_of([] { save(); }));
    std::string saved = file_bytes(start_directory + "/korvan.sav");
    EXPECT_EQ(board_text() + "1880000", saved);
    new_game();
    EXPECT_EQ("OK!\n", log_of([] { load(); }));
    EXPECT_EQ(saved.substr(0, 72), board_text());
}

TEST_F(MissingDataTest, AResolutionRoundTripWithoutOnePictureDirectoryFindsTheOtherAgain)
{
    // The large layout's pictures are gone; the small layout's must be found again on return.
    std::filesystem::remove_all(start_directory + "/img/800x600");
    for (int round = 0; round < 2; round++) {
        // Config, the resolution to 800 x 600 and back, exit, return to the game.
        press({GP2X_BUTTON_UP, GP2X_BUTTON_B, GP2X_BUTTON_DOWN, GP2X_BUTTON_B, GP2X_BUTTON_DOWN,
               GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_UP,
               GP2X_BUTTON_UP, GP2X_BUTTON_UP, GP2X_BUTTON_B});
        menu_position = 6;
        new_game();
        std::string log = log_of(menu);
        EXPECT_EQ("Menu: Config\nConf: Switch Resolution to 800 * 600\n"
                  "Conf: Switch Resolution to 320 * 240\nConf: Exit\nMenu: Return to Game\n",
                  log);
        EXPECT_EQ(320, screen_width);
        EXPECT_EQ(start_directory + "/img/320x240", working_directory()) << "round " << round;
        EXPECT_EQ("unit_1.png", picture_on_square(2, 1)) << "the small layout's pictures show";
    }
    EXPECT_EQ("OK!\n", log_of([] { save(); }));
    EXPECT_EQ(start_directory + "/korvan.sav", save_path);
    EXPECT_NE("<missing>", file_bytes(start_directory + "/korvan.sav"));
}

TEST_F(MissingDataTest, AMissingOrBrokenSaveFileLeavesTheGameUntouched)
{
    new_game();
    field[2][3] = EMPTY;
    field[3][4] = WHITE_MAN;
    player = 2, moved_x = 3, moved_y = 4, beat_k = 1;
    const std::string board = board_text();
    std::string full_save = board + "2880000";
    struct {
        const char* what;
        std::string bytes; // "<missing>": no file at all
    } cases[] = {
        {"no save file", "<missing>"},
        {"an empty save file", ""},
        {"the first 20 bytes", full_save.substr(0, 20)},
        {"the board without its values", full_save.substr(0, 72)},
        {"all but the last value", full_save.substr(0, 78)},
        {"the board cut in a row", full_save.substr(0, 40)},
    };
    for (const auto& c : cases) {
        std::string path = start_directory + "/korvan.sav";
        std::filesystem::remove(path);
        if (c.bytes != "<missing>")
            write_file(path, c.bytes);
        std::string log = log_of([] {
            press({GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_B});
            menu_position = 1;
            menu();
        });
        EXPECT_EQ("Menu: Load Game: Failed!\n", log) << c.what;
        EXPECT_EQ(board, board_text()) << c.what;
        EXPECT_EQ(2, player) << c.what;
        EXPECT_EQ(3, moved_x);
        EXPECT_EQ(4, moved_y);
        EXPECT_EQ(1, beat_k);
        EXPECT_EQ(8, player_white);
        EXPECT_EQ(8, player_black);
        EXPECT_STREQ("Could not load the game!", status_line) << c.what;
        EXPECT_EQ(c.bytes, file_bytes(path)) << "a failed load leaves the file as it was";
    }
}
