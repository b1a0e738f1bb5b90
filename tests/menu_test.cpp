// menu_test.cpp: the main menu, the configuration menu, the title before them and the exit.
#include "harness.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "computer.h"
#include "game.h"
#include "history.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "settings.h"
#include "window.h"
#include "menus.h"

// Single-player mode, as start-up leaves it.
class MenuTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        mode = 1;
    }
};
using ConfigTest = MenuTest;

// The entries (1 to n) whose arrow position shows the arrow picture.
static std::string arrows_shown(const int positions[][2], int entries)
{
    std::string shown;
    for (int entry = 1; entry <= entries; entry++)
        if (shows(positions[entry - 1][0] + 1, positions[entry - 1][1] + 1, "arrow.png"))
            shown += (shown.empty() ? "" : " ") + std::to_string(entry);
    return shown;
}

// "menu 320: 3": the main menu in the 320 x 240 layout with its arrow on entry 3; "alone" when
// the screen shows the main-menu picture and nothing else.
static std::string main_menu_view()
{
    const int positions[6][2] = {{menu_arrow_1_x, menu_arrow_1_y}, {menu_arrow_2_x, menu_arrow_2_y},
                                 {menu_arrow_3_x, menu_arrow_3_y}, {menu_arrow_4_x, menu_arrow_4_y},
                                 {menu_arrow_5_x, menu_arrow_5_y}, {menu_arrow_6_x, menu_arrow_6_y}};
    std::string shown = arrows_shown(positions, 6);
    if (shown.empty())
        shown = pixels_unlike(0, 0, screen->w, screen->h, "menu.png") == 0 ? "alone" : "no arrow";
    if (!shows(screen->w - 1, screen->h - 1, "menu.png"))
        shown += ", picture of another layout";
    return "menu " + std::to_string(screen->w) + ": " + shown;
}

// "config 320: arrow 1, singleplayer.png 320x240.png off.png": the configuration menu's arrow and
// the three value pictures, and any label missing from the configuration picture.
static std::string config_view()
{
    const int positions[4][2] = {{config_arrow_x_mode, config_arrow_y_mode},
                                 {config_arrow_x_resolution, config_arrow_y_resolution},
                                 {config_arrow_x_fullscreen, config_arrow_y_fullscreen},
                                 {config_arrow_x_exit, config_arrow_y_exit}};
    std::string view = "config " + std::to_string(screen->w) + ": arrow " + arrows_shown(positions, 4) +
                       ", " + picture_at(config_text_player_x + 1, config_text_player_y + 1) + " " +
                       picture_at(config_text_resolution_info_x + 1, config_text_resolution_info_y + 1) +
                       " " +
                       picture_at(config_text_fullscreen_info_x + 1, config_text_fullscreen_info_y + 1);
    const struct {
        const char* picture;
        int x, y;
    } labels[] = {{"mode.png", config_text_mode_x, config_text_mode_y},
                  {"resolution.png", config_text_resolution_x, config_text_resolution_y},
                  {"fullscreen.png", config_text_fullscreen_x, config_text_fullscreen_y},
                  {"exit.png", config_text_exit_x, config_text_exit_y}};
    for (auto label : labels)
        if (!shows(label.x + 1, label.y + 1, label.picture))
            view += ", no " + std::string(label.picture);
    return view;
}

// Records what each presentation of the title and the menus showed; the board's flips are left out.
struct Menu_views {
    std::vector<std::string> all;
    Menu_views()
    {
        on_flip = [this] {
            if (shows(1, 1, "title.png"))
                all.push_back("title");
            else if (shows(1, 1, "menu.png"))
                all.push_back(main_menu_view());
            else if (shows(1, 1, "config.png"))
                all.push_back(config_view());
        };
    }
    ~Menu_views() { on_flip = nullptr; }
    // The views of completed passes only: a configuration pass presents the screen three times,
    // and only the third shows all three value pictures.
    std::vector<std::string> passes() const
    {
        std::vector<std::string> views;
        for (const std::string& view : all)
            if (view.compare(0, 6, "config") != 0 || view.find(".png config.png") == std::string::npos)
                views.push_back(view);
        return views;
    }
};

// The board as the screen shows it, in the save file's digits, with '+' on the cursor's square.
static std::string board_on_screen()
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++) {
            std::string picture = picture_on_square(x, y);
            if (picture == "white.png" || picture == "black.png")
                text += '0';
            else if (picture.compare(0, 5, "unit_") == 0)
                text += picture[5];
            else
                text += picture == "cursor.png" ? '+' : '?';
        }
        text += '\n';
    }
    return text;
}

static std::string board_with_cursor()
{
    std::string text = board_text();
    text[(cursor_y - 1) * 9 + cursor_x - 1] = '+';
    return text;
}

static const char* const new_game_board = new_game_rows;

static void set_position()
{
    clear_game();
    set_board("00000000"
              "00000000"
              "00020000"
              "00003000"
              "00000000"
              "00000040"
              "00000000"
              "10000000");
    cursor_x = 4, cursor_y = 3;
}

TEST_F(MenuTest, TheArrowFollowsTheSelectionAndWrapsRoundInBothLayouts)
{
    for (int width : {320, 800}) {
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        install_layout(width);
        set_position();
        menu_position = 1;
        const int D = GP2X_BUTTON_DOWN, U = GP2X_BUTTON_UP;
        Button_feeder feeder({{D}, {D}, {D}, {D}, {D}, {D}, {U}, {D}, {GP2X_BUTTON_START}});
        Menu_views views;
        EXPECT_EQ("Menu: Return to Game\n", log_of(menu));
        std::string w = "menu " + std::to_string(width) + ": ";
        EXPECT_EQ((std::vector<std::string>{w + "1", w + "2", w + "3", w + "4", w + "5", w + "6",
                                            w + "1", w + "6", w + "1"}),
                  views.all);
        EXPECT_TRUE(feeder.done());
    }
}

TEST_F(MenuTest, ReturnNewSaveAndLoadCloseTheMenuWithTheBoardDrawn)
{
    const std::string other_game = "00000000\n00000000\n00000000\n00000000\n"
                                   "00000000\n00000000\n00000000\n20000000\n2880000";
    const struct {
        std::vector<int> presses; // from entry 1
        const char* log;
        std::string board;        // afterwards; "" for the position as it stood
        int position;
    } entries[] = {
        {{GP2X_BUTTON_START}, "Menu: Return to Game\n", "", 1},
        {{GP2X_BUTTON_DOWN, GP2X_BUTTON_START}, "Menu: New Game\n", new_game_board, 2},
        {{GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_START}, "Menu: Save Game: OK!\n", "", 3},
        {{GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_START},
         "Menu: Load Game: OK!\n", other_game.substr(0, 72), 4},
    };
    for (const auto& entry : entries) {
        write_file(start_directory + "/korvan.sav", other_game);
        set_position();
        std::string before = board_text();
        menu_position = 1;
        status_line[0] = '\0';
        for (int button : entry.presses)
            press({button});
        EXPECT_EQ(entry.log, log_of(menu));
        std::string expected = entry.board.empty() ? before : entry.board;
        EXPECT_EQ(expected, board_text()) << entry.log;
        EXPECT_EQ(board_with_cursor(), board_on_screen()) << entry.log;
        EXPECT_EQ("background.png", picture_at(1, 1)) << "no menu picture stays on screen";
        EXPECT_STREQ("", status_line) << entry.log;
        EXPECT_EQ(entry.position, menu_position);
        // Only the save entry writes the file: the position as it stood.
        EXPECT_EQ(entry.position == 3 ? before + "1880000" : other_game,
                  file_bytes(start_directory + "/korvan.sav"));
    }
}

TEST_F(MenuTest, TheNextOpeningStartsOnTheEntryConfirmedLast)
{
    set_position();
    menu_position = 1;
    Menu_views views;
    press({GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_START});
    std::string log = log_of(menu);
    press({GP2X_BUTTON_START});
    log += log_of(menu);
    EXPECT_EQ("Menu: Save Game: OK!\nMenu: Save Game: OK!\n", log);
    EXPECT_EQ((std::vector<std::string>{"menu 320: 1", "menu 320: 3"}), views.all);
}

TEST_F(MenuTest, AFailedLoadOrSaveTellsThePlayerOverTheRedrawnBoard)
{
    const struct {
        int entry;
        const char* log;
        const char* message;
    } failures[] = {
        {3, "Menu: Save Game: Failed!\n", "Could not save the game!"},
        {4, "Menu: Load Game: Failed!\n", "Could not load the game!"},
    };
    // No save file to load, and a start directory that the save cannot write into.
    std::string missing = start_directory + "/gone/korvan.sav";
    name_save_file(missing);
    for (auto failure : failures) {
        set_position();
        std::string before = board_text();
        menu_position = failure.entry;
        press({GP2X_BUTTON_START});
        EXPECT_EQ(failure.log, log_of(menu));
        EXPECT_EQ(before, board_text());
        EXPECT_EQ(board_with_cursor(), board_on_screen()) << before;
        EXPECT_STREQ(failure.message, status_line);
        EXPECT_GT(pixels_unlike(info_text_x, info_text_y, info_text_w, info_text_h, "delete_text.png"), 0)
            << "the message shows on the status line";
        EXPECT_TRUE(shows(info_text_w - 2, info_text_y + 2, "delete_text.png"))
            << "the status line is drawn after the board";
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(MenuTest, UpAndStartOnTheFirstEntryExitsWithStatusZeroAndTheLogWritten)
{
    if (std::filesystem::exists(launcher_path))
        GTEST_SKIP() << "the console's launcher would replace the test";
    // Forked without a fresh start, so that the child writes its log where the test reads it.
    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    menu_position = 1;
    EXPECT_EXIT(
        {
            freopen(log_path.c_str(), "w", stdout);
            printf("Game: a line not yet ended, ");
            press({GP2X_BUTTON_UP, GP2X_BUTTON_START});
            menu();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ("Game: a line not yet ended, Menu: Exit Game\n", file_bytes(log_path));
}

TEST_F(MenuTest, TheTitleWaitsForStartThenTheMenuOpensOnEntryOneWithANewGame)
{
    // Left over from an earlier game: all of it is set afresh.
    set_position();
    player = 2, moved_k = 1, mode = 2;
    menu_position = 4;
    Button_feeder feeder({{GP2X_BUTTON_START}, {GP2X_BUTTON_START}});
    Menu_views views;
    EXPECT_EQ("Menu: Return to Game\n", log_of(title_and_menu));
    EXPECT_EQ((std::vector<std::string>{"title", "menu 320: 1"}), views.all);
    EXPECT_EQ(new_game_board, board_text());
    EXPECT_EQ(1, mode);
    EXPECT_EQ(1, menu_position);
    EXPECT_EQ(1, player);
    EXPECT_EQ(0, moved_k);
    EXPECT_EQ(board_with_cursor(), board_on_screen()) << "Return to Game shows the new game";
    EXPECT_EQ("cursor.png", picture_on_square(1, 1));
    EXPECT_TRUE(feeder.done());
}

TEST_F(MenuTest, AfterConfigTheMenuComesBackInTheNewLayoutWithItsArrowOnConfig)
{
    set_position();
    menu_position = 5;
    const int D = GP2X_BUTTON_DOWN, U = GP2X_BUTTON_UP, S = GP2X_BUTTON_START;
    // 320 x 240 to 800 x 600 and back, each time through the main menu.
    Button_feeder feeder({{S}, {D}, {S}, {U, S}, {S}, {D}, {S}, {U, S}, {U, U, U, U, S}});
    Menu_views views;
    EXPECT_EQ("Menu: Config\n"
              "Conf: Switch Resolution to 800 * 600\n"
              "Conf: Exit\n"
              "Menu: Config\n"
              "Conf: Switch Resolution to 320 * 240\n"
              "Conf: Exit\n"
              "Menu: Return to Game\n",
              log_of(menu));
    EXPECT_EQ((std::vector<std::string>{
                  "menu 320: 5",
                  "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                  "config 320: arrow 2, singleplayer.png 320x240.png off.png",
                  "config 800: arrow 1, singleplayer.png 800x600.png off.png",
                  "menu 800: alone",
                  "menu 800: 5",
                  "config 800: arrow 1, singleplayer.png 800x600.png off.png",
                  "config 800: arrow 2, singleplayer.png 800x600.png off.png",
                  "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                  "menu 320: alone",
                  "menu 320: 5",
              }),
              views.passes());
    EXPECT_EQ(320, screen->w);
    EXPECT_EQ(start_directory + "/img/320x240", working_directory());
    EXPECT_EQ(board_with_cursor(), board_on_screen());
    EXPECT_TRUE(feeder.done());
}

TEST_F(MenuTest, AfterConfigTheMenuReadsItsPicturesFromTheNewLayout)
{
    // Without an arrow picture in the 800 x 600 layout, an arrow still shown would be the old one.
    std::filesystem::remove(start_directory + "/img/800x600/arrow.png");
    set_position();
    menu_position = 5;
    const int U = GP2X_BUTTON_UP, S = GP2X_BUTTON_START;
    Button_feeder feeder({{S}, {GP2X_BUTTON_DOWN}, {S}, {U, S}, {U, U, U, U, S}});
    Menu_views views;
    log_of(menu);
    ASSERT_FALSE(views.all.empty());
    EXPECT_EQ("menu 800: alone", views.all.back()) << "the main menu's pass after the configuration menu";
    EXPECT_TRUE(feeder.done());
}

TEST_F(ConfigTest, EachOpeningStartsOnGameModeAndEveryPassShowsTheValuesWithThreeFlips)
{
    menu_position = 5;
    mode = 1;
    const int D = GP2X_BUTTON_DOWN, U = GP2X_BUTTON_UP, S = GP2X_BUTTON_START;
    for (int opening = 1; opening <= 2; opening++) {
        Button_feeder feeder({{U}, {D}, {S}, {S}, {U, S}});
        Menu_views views;
        flips = 0;
        EXPECT_EQ("Conf: Switch Mode to Multiplayer\nConf: Switch Mode to Singleplayer\nConf: Exit\n",
                  log_of(config));
        ASSERT_EQ(16u, views.all.size()) << "five passes and the bare main-menu picture";
        EXPECT_EQ((std::vector<std::string>{
                      "config 320: arrow 1, singleplayer.png config.png config.png",
                      "config 320: arrow 1, singleplayer.png 320x240.png config.png",
                      "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                  }),
                  std::vector<std::string>(views.all.begin(), views.all.begin() + 3));
        EXPECT_EQ((std::vector<std::string>{
                      "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                      "config 320: arrow 4, singleplayer.png 320x240.png off.png",
                      "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                      "config 320: arrow 1, multiplayer.png 320x240.png off.png",
                      "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                      "menu 320: alone",
                  }),
                  views.passes());
        EXPECT_EQ(16, flips);
        EXPECT_EQ(5, menu_position) << "the main menu gets its selection back";
        EXPECT_EQ(1, mode);
        EXPECT_TRUE(feeder.done());
    }
}

TEST_F(ConfigTest, LabelsAreComposedOncePerOpeningAndValuesReadOnEveryPass)
{
    menu_position = 5;
    mode = 1;
    Button_feeder feeder({{GP2X_BUTTON_DOWN}, {GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_START}});
    Menu_views views;
    auto record = on_flip;
    on_flip = [&] {
        record();
        std::filesystem::remove("mode.png");
        std::filesystem::remove("singleplayer.png");
    };
    EXPECT_EQ("Conf: Exit\n", log_of(config));
    EXPECT_EQ((std::vector<std::string>{
                  "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                  "config 320: arrow 2, config.png 320x240.png off.png",
                  "menu 320: alone",
              }),
              views.passes());
}

TEST_F(ConfigTest, AResolutionRoundTripRestartsTheMenuOnGameModeInEachLayout)
{
    menu_position = 5;
    mode = 2;
    const int D = GP2X_BUTTON_DOWN, U = GP2X_BUTTON_UP, S = GP2X_BUTTON_START;
    Button_feeder feeder({{D}, {S}, {D}, {S}, {D, S}, {U, S}});
    Menu_views views;
    EXPECT_EQ("Conf: Switch Resolution to 800 * 600\n"
              "Conf: Switch Resolution to 320 * 240\n"
              "Conf: Switch Resolution to 800 * 600\n"
              "Conf: Exit\n",
              log_of(config));
    EXPECT_EQ((std::vector<std::string>{
                  "config 320: arrow 1, multiplayer.png 320x240.png off.png",
                  "config 320: arrow 2, multiplayer.png 320x240.png off.png",
                  "config 800: arrow 1, multiplayer.png 800x600.png off.png",
                  "config 800: arrow 2, multiplayer.png 800x600.png off.png",
                  "config 320: arrow 1, multiplayer.png 320x240.png off.png",
                  "config 800: arrow 1, multiplayer.png 800x600.png off.png",
                  "menu 800: alone",
              }),
              views.passes());
    EXPECT_EQ(800, screen_width);
    EXPECT_EQ(800, screen->w);
    EXPECT_EQ(50, place_size);
    EXPECT_EQ(start_directory + "/img/800x600", working_directory());
    EXPECT_EQ(5, menu_position);
    EXPECT_EQ(2, mode);
}

TEST_F(ConfigTest, FullScreenChangesOnlyWhenTheDisplaySwitched)
{
    const struct {
        int toggle_answer;
        const char* log;
        const char* values; // after the first and the second confirm
        int fullscreen;
    } displays[] = {
        {-1, "Conf: Switch Fullscreen On\nConf: Switch Fullscreen On\nConf: Exit\n", "off.png off.png", 0},
        {1, "Conf: Switch Fullscreen On\nConf: Switch Fullscreen Off\nConf: Exit\n", "on.png off.png", 0},
    };
    const int D = GP2X_BUTTON_DOWN, S = GP2X_BUTTON_START;
    for (auto display : displays) {
        toggle_answer = display.toggle_answer;
        set_display_fullscreen(0);
        menu_position = 5;
        Button_feeder feeder({{D, D}, {S}, {S}, {D, S}});
        Menu_views views;
        EXPECT_EQ(display.log, log_of(config));
        std::vector<std::string> passes = views.passes();
        ASSERT_EQ(5u, passes.size()) << display.log;
        std::string pass = "config 320: arrow 3, singleplayer.png 320x240.png ";
        EXPECT_EQ(pass + "off.png", passes[1]);
        std::string values = display.values;
        EXPECT_EQ(pass + values.substr(0, values.find(' ')), passes[2]) << display.log;
        EXPECT_EQ(pass + values.substr(values.find(' ') + 1), passes[3]) << display.log;
        EXPECT_EQ(display.fullscreen, is_fullscreen());
    }
}

TEST_F(ConfigTest, AResolutionSwitchInFullScreenMakesTheNewModeFullScreenOrShowsOff)
{
    const struct {
        int toggle_answer;
        const char* value;
        int fullscreen;
    } displays[] = {
        {1, "on.png", 1},   // the new mode went full-screen
        {-1, "off.png", 0}, // the dummy display refuses: it stays a window, and says so
    };
    for (auto display : displays) {
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        install_layout(320);
        toggle_answer = display.toggle_answer;
        set_display_fullscreen(1);
        menu_position = 5;
        Button_feeder feeder({{GP2X_BUTTON_DOWN}, {GP2X_BUTTON_START}, {GP2X_BUTTON_UP, GP2X_BUTTON_START}});
        Menu_views views;
        EXPECT_EQ("Conf: Switch Resolution to 800 * 600\nConf: Exit\n", log_of(config));
        EXPECT_EQ((std::vector<std::string>{
                      "config 320: arrow 1, singleplayer.png 320x240.png on.png",
                      "config 320: arrow 2, singleplayer.png 320x240.png on.png",
                      "config 800: arrow 1, singleplayer.png 800x600.png " + std::string(display.value),
                      "menu 800: alone",
                  }),
                  views.passes());
        EXPECT_EQ(display.fullscreen, is_fullscreen());
    }
}

TEST_F(ConfigTest, AVideoModeThatCannotBeSetSwitchesBackAndTheMenuGoesOn)
{
    refused_width = 800;
    menu_position = 5;
    set_position();
    Button_feeder feeder({{GP2X_BUTTON_DOWN}, {GP2X_BUTTON_START}, {GP2X_BUTTON_UP, GP2X_BUTTON_START}});
    Menu_views views;
    EXPECT_EQ("Conf: Switch Resolution to 800 * 600\n"
              "Error: Couldn't set video mode 800 * 600 * 16: No video mode large enough for 800x600\n"
              "Conf: Back to 320 * 240\n"
              "Conf: Exit\n",
              log_of(config));
    EXPECT_EQ((std::vector<std::string>{
                  "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                  "config 320: arrow 2, singleplayer.png 320x240.png off.png",
                  "config 320: arrow 1, singleplayer.png 320x240.png off.png",
                  "menu 320: alone",
              }),
              views.passes());
    EXPECT_EQ(320, screen_width);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(320, screen->w);
    EXPECT_EQ(start_directory + "/img/320x240", working_directory());
    // The game goes on in the layout it had.
    draw_field();
    EXPECT_EQ(board_with_cursor(), board_on_screen());
}

// In a computer game the mode goes round the levels the build offers and two players: the
// console's three, a desktop's five.
TEST_F(ConfigTest, InAComputerGameTheModeGoesRoundTheLevelsOfferedAndTwoPlayers)
{
    const int U = GP2X_BUTTON_UP, S = GP2X_BUTTON_START;
    const char* const words[] = {"Singleplayer 1", "Singleplayer 2", "Singleplayer 3",
                                 "Singleplayer 4", "Singleplayer 5"};
    const char* const pictures[] = {"level_1.png", "level_2.png", "level_3.png", "level_4.png",
                                    "level_5.png"};
    for (int desktop = 0; desktop <= 1; desktop++) {
        desktop_build = desktop;
        const int levels = desktop ? 5 : 3;
        offer_levels_up_to(levels);
        // The word and the picture of each value in turn: the levels, then two players.
        auto word = [&](int value) { return value < levels ? words[value] : "Multiplayer"; };
        auto picture = [&](int value) {
            return value < levels ? pictures[value] : "multiplayer.png";
        };
        // From each level the game may have started with, and from two players after the last.
        for (int first = 0; first <= levels; first++) {
            computer_level = first < levels ? first + 1 : levels;
            mode = first < levels ? 1 : 2;
            menu_position = 5;
            std::vector<std::vector<int>> presses(levels + 1, std::vector<int>{S});
            presses.push_back({U, S});
            Button_feeder feeder(presses);
            Menu_views views;
            std::string log;
            std::vector<std::string> passes;
            for (int step = 0; step <= levels + 1; step++) {
                int value = (first + step) % (levels + 1);
                passes.push_back(std::string("config 320: arrow 1, ") + picture(value) +
                                 " 320x240.png off.png");
                if (step > 0)
                    log += std::string("Conf: Switch Mode to ") + word(value) + "\n";
            }
            passes.push_back("menu 320: alone");
            std::string from =
                std::string("from ") + picture(first) + (desktop ? ", desktop" : ", console");
            EXPECT_EQ(log + "Conf: Exit\n", log_of(config)) << from;
            EXPECT_EQ(passes, views.passes()) << from;
            EXPECT_EQ(first < levels ? first + 1 : levels, computer_level) << from;
            EXPECT_EQ(first < levels ? 1 : 2, mode) << from;
            EXPECT_TRUE(feeder.done()) << from;
        }
    }
}

// The console's question: the desktop keeps the game instead (resume_test.cpp).
TEST_F(MenuTest, OnTheConsoleExitAsksFirstWhenAComputerGameHasChanged)
{
    desktop_build = 0;
    computer_level = 2;
    new_game();
    start_history();
    // White's first step: the game has changed since it started.
    field[2][3] = EMPTY, field[3][4] = WHITE_MAN, moved_k = 1, moved_x = 3, moved_y = 4;
    int asked = 0;
    on_flip = [&] {
        asked += shows(1, 1, "exit_confirm.png") &&
                 shows(screen->w - 1, screen->h - 1, "exit_confirm.png");
    };
    // Any button but B stays, and the menu comes back on Exit Game.
    refuse_exit(true);
    for (int stay : {GP2X_BUTTON_A, GP2X_BUTTON_START, GP2X_BUTTON_CLICK, GP2X_BUTTON_Y,
                     GP2X_BUTTON_L, GP2X_BUTTON_NONE}) {
        menu_position = 6;
        asked = 0;
        press({GP2X_BUTTON_START, stay, GP2X_BUTTON_DOWN, GP2X_BUTTON_START});
        EXPECT_EQ("Menu: Exit Game\nMenu: Stay in Game\nMenu: Return to Game\n", log_of(menu))
            << "button " << stay;
        EXPECT_EQ(1, asked) << "button " << stay;
        EXPECT_EQ(1, menu_position);
    }
    refuse_exit(false);
    on_flip = nullptr;

    if (std::filesystem::exists(launcher_path))
        GTEST_SKIP() << "the console's launcher would replace the test";
    // Forked without a fresh start, so that the child writes its log where the test reads it.
    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    name_save_file(start_directory + "/korvan.sav");
    write_file(start_directory + "/korvan.sav", "00000000\n00000000\n00000000\n00000000\n"
                                                "00000000\n00000000\n01000000\n30000000\n1880000");
    const struct {
        const char* behaviour;
        int keyboard; // 0 on the console, 1 on the desktop
        int level;
        std::function<void()> before; // menu entries chosen before Exit Game
        std::function<void()> answer; // what follows the confirm of Exit Game
        const char* log;
    } cases[] = {
        {"B leaves", 0, 2, [] {}, [] { press({GP2X_BUTTON_B}); }, "Menu: Exit Game\n"},
        {"on the desktop a changed game leaves at once", 1, 2, [] {}, [] {}, "Menu: Exit Game\n"},
        {"saved, it leaves at once", 0, 2,
         [] {
             menu_position = 3;
             press({GP2X_BUTTON_START});
             menu();
         },
         [] {}, "Menu: Save Game: OK!\nMenu: Exit Game\n"},
        {"loaded, it leaves at once", 0, 2,
         [] {
             menu_position = 4;
             press({GP2X_BUTTON_START});
             menu();
         },
         [] {}, "Menu: Load Game: OK!\nMenu: Exit Game\n"},
        {"a new game leaves at once", 0, 2,
         [] {
             menu_position = 2;
             press({GP2X_BUTTON_START});
             menu();
         },
         [] {}, "Menu: New Game\nMenu: Exit Game\n"},
        {"without the switch it leaves at once", 0, 0, [] {}, [] {}, "Menu: Exit Game\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                freopen(log_path.c_str(), "w", stdout);
                desktop_build = c.keyboard;
                computer_level = c.level;
                c.before();
                menu_position = 6;
                press({GP2X_BUTTON_START});
                c.answer();
                // Should it ask where it must not, staying ends the child another way.
                press({GP2X_BUTTON_A, GP2X_BUTTON_DOWN, GP2X_BUTTON_START});
                menu();
                fflush(stdout);
                _exit(3);
            },
            testing::ExitedWithCode(0), "")
            << c.behaviour;
        EXPECT_EQ(c.log, file_bytes(log_path)) << c.behaviour;
    }
}
