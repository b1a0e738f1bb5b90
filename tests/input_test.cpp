// input_test.cpp: button presses into command letters, menu steps and the end of the title wait.
#include "harness.h"

#include <filesystem>

#include "computer.h"
#include "game.h"
#include "input.h"
#include "output.h"
#include "platform.h"
#include "game_in_play.h"
#include "korvan.h"
#include "settings.h"
#include "menus.h"
#include "layout.h"
#include "window.h"

using InputTest = Headless;

static char read_letter()
{
    Command command = command_of(0);
    input_gp2x(&command);
    return command.letter;
}

static void push_event(Uint8 type)
{
    SDL_Event event = {};
    event.type = type;
    if (type == SDL_JOYBUTTONUP)
        event.jbutton.button = GP2X_BUTTON_B;
    SDL_PushEvent(&event);
}

static const struct {
    int button;
    char letter; // 0: the press cancels
} gp2x_buttons[] = {
    {0, 'u'}, {1, 0},  {2, 'l'}, {3, 0},  {4, 'd'},  {5, 0},  {6, 'r'},  {7, 0},  {8, 'e'}, {9, 0},
    {10, 0},  {11, 0}, {12, 0},  {13, 'm'}, {14, 0}, {15, 'n'}, {16, 0}, {17, 0}, {18, 'c'},
    {19, 0},  {200, 0},
};

TEST_F(InputTest, EachLetteredButtonGivesItsLetter)
{
    for (auto b : gp2x_buttons) {
        if (!b.letter)
            continue;
        press({b.button});
        EXPECT_EQ(b.letter, read_letter()) << "button " << b.button;
    }
}

TEST_F(InputTest, AnUnletteredPressAtTheEndOfABatchKeepsTheReaderWaiting)
{
    for (auto b : gp2x_buttons) {
        if (b.letter)
            continue;
        Button_feeder feeder({{GP2X_BUTTON_B, b.button}, {GP2X_BUTTON_RIGHT}});
        EXPECT_EQ('r', read_letter()) << "after B and button " << b.button;
        EXPECT_TRUE(feeder.done()) << "button " << b.button << " did not cancel B";
    }
}

TEST_F(InputTest, OfOneBatchOnlyTheLastLetteredPressCounts)
{
    cursor_x = 2, cursor_y = 2;
    press({GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT});
    char letter = read_letter();
    EXPECT_EQ('r', letter);
    move_cursor(letter);
    EXPECT_EQ(3, cursor_x) << "three presses in one batch move the cursor once";

    press({GP2X_BUTTON_UP, GP2X_BUTTON_SELECT, GP2X_BUTTON_DOWN});
    EXPECT_EQ('d', read_letter());
}

TEST_F(InputTest, ReleasesMouseAndDisabledKeysNeverEndAWait)
{
    desktop_build = 0;
    push_event(SDL_JOYBUTTONUP);
    push_event(SDL_MOUSEMOTION);
    push_event(SDL_MOUSEBUTTONDOWN);
    push_event(SDL_ACTIVEEVENT);
    press_key(SDLK_RETURN);
    press_key(SDLK_ESCAPE);
    Button_feeder feeder({{}, {GP2X_BUTTON_CLICK}});
    EXPECT_EQ('c', read_letter());
    EXPECT_TRUE(feeder.done());

    push_event(SDL_JOYBUTTONUP);
    press_key(SDLK_ESCAPE);
    Button_feeder title({{}, {GP2X_BUTTON_START}});
    key_loop();
    EXPECT_TRUE(title.done());
}

TEST_F(InputTest, DesktopKeysStandForTheConsoleButtons)
{
    const struct {
        SDLKey key;
        char letter;
    } keys[] = {{SDLK_UP, 'u'},     {SDLK_LEFT, 'l'},   {SDLK_DOWN, 'd'}, {SDLK_RIGHT, 'r'},
                {SDLK_ESCAPE, 'e'}, {SDLK_RETURN, 'm'}, {SDLK_n, 'n'},    {SDLK_SPACE, 'c'}};
    for (auto k : keys) {
        press_key(k.key);
        EXPECT_EQ(k.letter, read_letter()) << "key " << k.key;
    }
    // Any other key is a press without a letter.
    press_key(SDLK_RETURN);
    press_key(SDLK_a);
    Button_feeder feeder({{}, {GP2X_BUTTON_UP}});
    EXPECT_EQ('u', read_letter());
    EXPECT_TRUE(feeder.done());
}

TEST_F(InputTest, MenuStepsCountEveryPressOfABatch)
{
    menu_position = 1;
    press({GP2X_BUTTON_UP, GP2X_BUTTON_UP});
    EXPECT_EQ(0, input_menu(&menu_position));
    EXPECT_EQ(-1, menu_position);

    menu_position = 3;
    press({GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_UP});
    EXPECT_EQ(0, input_menu(&menu_position));
    EXPECT_EQ(4, menu_position);

    desktop_build = 1;
    press_key(SDLK_DOWN);
    EXPECT_EQ(0, input_menu(&menu_position));
    EXPECT_EQ(5, menu_position);
}

TEST_F(InputTest, AConfirmReturnsAtOnceAndLeavesTheRestQueued)
{
    for (int confirm : {GP2X_BUTTON_START, GP2X_BUTTON_B, GP2X_BUTTON_CLICK}) {
        menu_position = 2;
        press({GP2X_BUTTON_UP, confirm, GP2X_BUTTON_DOWN});
        EXPECT_EQ(1, input_menu(&menu_position)) << "button " << confirm;
        EXPECT_EQ(1, menu_position);
        // The down press waits for the next reader.
        EXPECT_EQ(0, input_menu(&menu_position));
        EXPECT_EQ(2, menu_position);
    }
    for (SDLKey key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE}) {
        press_key(key);
        EXPECT_EQ(1, input_menu(&menu_position)) << "key " << key;
    }
}

TEST_F(InputTest, AMoveFollowedByAnotherButtonKeepsTheMenuWaiting)
{
    menu_position = 2;
    Button_feeder feeder({{GP2X_BUTTON_UP, GP2X_BUTTON_A}, {GP2X_BUTTON_B}});
    EXPECT_EQ(1, input_menu(&menu_position));
    EXPECT_EQ(1, menu_position) << "the confirm acts on the moved selection";
    EXPECT_TRUE(feeder.done());
}

TEST_F(InputTest, TheTitleWaitsForStartAsTheLastPressOfABatch)
{
    press({GP2X_BUTTON_B, GP2X_BUTTON_START});
    key_loop();

    Button_feeder feeder({{GP2X_BUTTON_START, GP2X_BUTTON_B}, {GP2X_BUTTON_UP}, {GP2X_BUTTON_START}});
    key_loop();
    EXPECT_TRUE(feeder.done()) << "START followed by another button does not end the wait";

    press_key(SDLK_ESCAPE);
    key_loop();
}

// A quit event (the window's close button, Ctrl+C, SIGTERM) in each reader, after a press of the
// same batch: the title, the main menu, a turn.
static const struct {
    const char* reader;
    int press;        // on the desktop, pressed in the quit event's batch
    int ending_press; // on the console, what ends the reader after the quit event
    void (*read)();
    const char* console_log;
} quit_cases[] = {
    {"the title", GP2X_BUTTON_B, GP2X_BUTTON_START, [] { key_loop(); }, ""},
    {"the main menu", GP2X_BUTTON_DOWN, GP2X_BUTTON_B, menu, "Menu: Return to Game\n"},
    {"a turn", GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, [] { play_command(1); }, ""},
};

static void push_quit()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// A key pressed with Ctrl held (KMOD_LCTRL), or F11, as the desktop's window gives them.
static void press_with(SDLKey key, SDLMod modifiers)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}
static void press_ctrl(SDLKey key)
{
    press_with(key, KMOD_LCTRL);
}

// Ctrl+Q leaves as the window's close button does, from every reader; the game is kept on the
// way out as for the close button (resume_test.cpp).
TEST_F(InputTest, OnTheDesktopAQuitEventOrCtrlQInAnyReaderEndsTheGameAsExitGameDoes)
{
    if (std::filesystem::exists(launcher_path))
        GTEST_SKIP() << "the console's launcher would replace the test";
    // Forked without a fresh start, so that the child writes its log where the test reads it.
    testing::GTEST_FLAG(death_test_style) = "fast";
    std::string log_path = start_directory + "/log.txt";
    const struct {
        const char* name;
        void (*ask)();
    } ways[] = {{"a quit event", push_quit}, {"Ctrl+Q", [] { press_ctrl(SDLK_q); }}};
    for (const auto& way : ways)
        for (const auto& c : quit_cases) {
            new_game();
            menu_position = 1;
            EXPECT_EXIT(
                {
                    freopen(log_path.c_str(), "w", stdout);
                    printf("Start Korvan 1.0.0...\n");
                    press({c.press});
                    way.ask();
                    c.read();
                },
                testing::ExitedWithCode(0), "")
                << way.name << " in " << c.reader;
            // The log is complete, and no menu line is made up for the quit.
            EXPECT_EQ("Start Korvan 1.0.0...\n", file_bytes(log_path))
                << way.name << " in " << c.reader;
        }
}

TEST_F(InputTest, OnTheConsoleAQuitEventIsDroppedAndTheReaderGoesOn)
{
    desktop_build = 0;
    for (const auto& c : quit_cases) {
        new_game();
        cursor_x = cursor_y = 1;
        menu_position = 1;
        std::string log = log_of([&] {
            push_quit();
            // Pushed once the reader has taken the quit event off the queue and waits on.
            Button_feeder feeder(std::vector<std::vector<int>>{{c.ending_press}});
            c.read();
            EXPECT_TRUE(feeder.done()) << c.reader;
        });
        EXPECT_EQ(c.console_log, log) << c.reader;
    }
    EXPECT_EQ(2, cursor_x) << "the turn took the press after the quit event";
    EXPECT_EQ(1, cursor_y);
}

TEST_F(InputTest, InAComputerGameLAndRAsBackspaceAndHTakeBackAndHint)
{
    computer_level = 2;
    press({GP2X_BUTTON_L});
    EXPECT_EQ('t', read_letter());
    press({GP2X_BUTTON_R});
    EXPECT_EQ('h', read_letter());
    press_key(SDLK_BACKSPACE);
    EXPECT_EQ('t', read_letter());
    press_key(SDLK_h);
    EXPECT_EQ('h', read_letter());
    // The menus know them not: they cancel there as before.
    menu_position = 2;
    Button_feeder menu_feeder({{GP2X_BUTTON_DOWN, GP2X_BUTTON_L}, {GP2X_BUTTON_UP}});
    EXPECT_EQ(0, input_menu(&menu_position));
    EXPECT_EQ(2, menu_position);
    EXPECT_TRUE(menu_feeder.done());

    // Without the switch the keys are presses without a letter, as L and R are.
    computer_level = 0;
    for (SDLKey key : {SDLK_BACKSPACE, SDLK_h}) {
        press_key(SDLK_RETURN);
        press_key(key);
        Button_feeder feeder({{}, {GP2X_BUTTON_UP}});
        EXPECT_EQ('u', read_letter()) << "key " << key;
        EXPECT_TRUE(feeder.done());
    }
}

TEST_F(InputTest, OneButtonIsReadAtATimeAndTheRestStayQueued)
{
    press({GP2X_BUTTON_A, GP2X_BUTTON_B});
    EXPECT_EQ(GP2X_BUTTON_A, input_button());
    EXPECT_EQ(GP2X_BUTTON_B, input_button());
    // Releases and other events are passed over; a key counts as its button.
    push_event(SDL_JOYBUTTONUP);
    push_event(SDL_MOUSEMOTION);
    press_key(SDLK_RETURN);
    EXPECT_EQ(GP2X_BUTTON_B, input_button());
    Button_feeder feeder({{}, {GP2X_BUTTON_Y}});
    EXPECT_EQ(GP2X_BUTTON_Y, input_button());
    EXPECT_TRUE(feeder.done());
}

// The desktop's own keys: F11 switches full-screen as the configuration menu's entry does, its log
// line too, in a game, either menu and on the title; Ctrl+Z takes back as Backspace does; Ctrl+N
// starts a new game as the main menu's New Game does, in a game or that menu. On the console
// none of them does anything.
TEST_F(InputTest, TheDesktopsKeysSwitchFullScreenTakeBackAndStartANewGame)
{
    refuse_exit(true);
    toggle_answer = 1;
    const std::string the_position = "00000000\n00000000\n00000000\n00000000\n"
                                     "00000000\n00000000\n01000000\n30000000\n";
    auto set_up = [&] {
        clear_game();
        set_board(the_position.substr(0, 72));
        mode = 1;
        cursor_x = cursor_y = 3;
        set_display_fullscreen(0);
        draw_field();
    };
    // F11 in a game, after an arrow of its batch: both count, and the board stays as it was.
    set_up();
    press_with(SDLK_RIGHT, KMOD_NONE);
    press_with(SDLK_F11, KMOD_NONE);
    EXPECT_EQ("Conf: Switch Fullscreen On\n", log_of([] { play_command(1); }));
    EXPECT_TRUE(is_fullscreen());
    EXPECT_EQ(4, cursor_x);
    press_with(SDLK_F11, KMOD_NONE);
    press_with(SDLK_LEFT, KMOD_NONE);
    EXPECT_EQ("Conf: Switch Fullscreen Off\n", log_of([] { play_command(1); }));
    EXPECT_FALSE(is_fullscreen());
    EXPECT_EQ(3, cursor_x);
    EXPECT_EQ(the_position.substr(0, 72), board_text());

    // F11 in the main menu keeps its entry; in the configuration menu its value shows the switch.
    set_up();
    menu_position = 3;
    {
        Button_feeder feeder({{-SDLK_F11}, {GP2X_BUTTON_UP, GP2X_BUTTON_UP, GP2X_BUTTON_START}});
        EXPECT_EQ("Conf: Switch Fullscreen On\nMenu: Return to Game\n", log_of(menu));
        EXPECT_TRUE(is_fullscreen());
        EXPECT_TRUE(feeder.done());
    }
    std::vector<std::string> values; // the full-screen value the configuration menu shows
    on_flip = [&] {
        std::string value =
            picture_at(config_text_fullscreen_info_x + 1, config_text_fullscreen_info_y + 1);
        if ((value == "on.png" || value == "off.png") && (values.empty() || values.back() != value))
            values.push_back(value);
    };
    {
        Button_feeder feeder({{-SDLK_F11}, {GP2X_BUTTON_UP, GP2X_BUTTON_START}});
        EXPECT_EQ("Conf: Switch Fullscreen Off\nConf: Exit\n", log_of(config));
        EXPECT_FALSE(is_fullscreen());
        EXPECT_TRUE(feeder.done());
    }
    on_flip = nullptr;
    EXPECT_EQ((std::vector<std::string>{"on.png", "off.png"}), values);
    // The title goes on waiting for START.
    {
        Button_feeder feeder({{-SDLK_F11}, {GP2X_BUTTON_START}});
        EXPECT_EQ("Conf: Switch Fullscreen On\n", log_of([] { key_loop(); }));
        EXPECT_TRUE(is_fullscreen());
        EXPECT_TRUE(feeder.done());
    }

    // Ctrl+Z: take back in a computer game, as Backspace; nothing without the switch.
    computer_level = 2;
    press_ctrl(SDLK_z);
    EXPECT_EQ('t', read_letter());
    computer_level = 0;
    {
        press_ctrl(SDLK_z);
        Button_feeder feeder({{}, {GP2X_BUTTON_UP}});
        EXPECT_EQ('u', read_letter());
        EXPECT_TRUE(feeder.done());
    }
    // Ctrl+N in a game: New Game's log line, the new game drawn; N alone still ends the turn.
    set_up();
    press_ctrl(SDLK_n);
    EXPECT_EQ("Menu: New Game\n", log_of([] { play_command(1); }));
    EXPECT_EQ(std::string(new_game_rows), board_text());
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            if (x != cursor_x || y != cursor_y) {
                EXPECT_EQ(square_picture(x, y), picture_on_square(x, y)) << x << "," << y;
            }
    press_with(SDLK_n, KMOD_NONE);
    EXPECT_EQ('n', read_letter());
    // In the main menu it picks New Game, whatever entry is selected; the configuration menu
    // knows it not.
    set_up();
    menu_position = 6;
    press_ctrl(SDLK_n);
    EXPECT_EQ("Menu: New Game\n", log_of(menu));
    EXPECT_EQ(std::string(new_game_rows), board_text());
    {
        press_ctrl(SDLK_n);
        Button_feeder feeder({{}, {GP2X_BUTTON_UP, GP2X_BUTTON_START}});
        EXPECT_EQ("Conf: Exit\n", log_of(config));
        EXPECT_TRUE(feeder.done());
    }

    // On the console none of them presses anything.
    desktop_build = 0;
    computer_level = 2;
    set_up();
    for (auto key : {std::make_pair(SDLK_F11, KMOD_NONE), std::make_pair(SDLK_z, KMOD_LCTRL),
                     std::make_pair(SDLK_n, KMOD_LCTRL), std::make_pair(SDLK_q, KMOD_LCTRL)}) {
        press_with(key.first, key.second);
        Button_feeder feeder({{}, {GP2X_BUTTON_UP}});
        EXPECT_EQ("", log_of([] { EXPECT_EQ('u', read_letter()); })) << key.first;
        EXPECT_TRUE(feeder.done()) << key.first;
    }
    EXPECT_FALSE(is_fullscreen());
    refuse_exit(false);
}
