// mouse_test.cpp: a game played with the mouse alone: a unit clicked then its target, or dragged
// there, the menus' entries clicked, the right click, and a computer game's buttons beside the
// board; checked on the board, the status line, the log and the screen.
#include "harness.h"

#include <functional>
#include <string>
#include <vector>

#include "game.h"
#include "input.h"
#include "korvan.h"
#include "layout.h"
#include "menus.h"
#include "output.h"
#include "picture.h"
#include "platform.h"
#include "game_in_play.h"
#include "presses.h"
#include "reader_wait.h"
#include "settings.h"
#include "window.h"

namespace {

using MouseTest = Headless;

// What the mouse does, at a pixel of the game's picture (the window's, unscaled here).
using Pointer = Mouse_event;
const Mouse_act PRESS = MOUSE_PRESS, MOVE = MOUSE_DRAG, RELEASE = MOUSE_RELEASE,
                RIGHT = MOUSE_RIGHT;

// The middle of board square (x, y).
Pointer at_square(Mouse_act act, int x, int y)
{
    return {act, field_start_x + place_size * (x - 1) + place_size / 2,
            field_start_y + place_size * (y - 1) + place_size / 2};
}

// A left click on the square: the button pressed and let go there.
std::vector<Pointer> click(int x, int y)
{
    return {at_square(PRESS, x, y), at_square(RELEASE, x, y)};
}

// A click on the words of the menu entry whose arrow stands at (arrow_x, arrow_y): right of the
// arrow, level with its middle.
std::vector<Pointer> entry_click(int arrow_x, int arrow_y)
{
    SDL_Surface* arrow = load_picture("arrow.png");
    int y = arrow_y + (arrow ? arrow->h / 2 : 0);
    SDL_FreeSurface(arrow);
    return {{PRESS, arrow_x + 40, y}, {RELEASE, arrow_x + 40, y}};
}

// While it lives, each push is made once a reader waits for a fresh press, as a player clicks
// what the screen shows: a menu's entry once the menu is drawn.
class As_shown {
public:
    explicit As_shown(std::vector<std::function<void()>> pushes) : pushes(std::move(pushes))
    {
        on_reader_wait = [this] {
            if (next < this->pushes.size())
                this->pushes[next++]();
        };
    }
    ~As_shown() { on_reader_wait = nullptr; }

private:
    std::vector<std::function<void()>> pushes;
    size_t next = 0;
};

std::function<void()> mouse(const std::vector<Pointer>& acts)
{
    return [acts] { push_mouse(acts); };
}

std::function<void()> key(SDLKey pressed)
{
    return [pressed] { press_key(pressed); };
}

std::vector<Pointer> joined(std::initializer_list<std::vector<Pointer>> parts)
{
    std::vector<Pointer> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool events_queued()
{
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// The mouse's events, then passes of the turn loop until every one is taken.
void play_with_mouse(const std::vector<Pointer>& acts)
{
    push_mouse(acts);
    while (events_queued() || input_held())
        play_turn();
}

// A two-player game on an otherwise empty board, white to move, drawn, no message.
void start_two_player_game(const Position& units)
{
    clear_game();
    set_board(text_of(units));
    player = 1;
    mode = 2;
    draw_field();
    status_line[0] = '\0';
}

struct Seen {
    std::string log;
    std::vector<std::string> messages;
    std::string board;
    int side_to_move;
};

Seen play_seen(const std::function<void()>& play)
{
    Shown_messages shown;
    Seen seen;
    seen.log = log_of(play);
    seen.messages = shown.list;
    seen.board = board_text();
    seen.side_to_move = player;
    return seen;
}

const Position capture_position = {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {6, 7, BLACK_MAN}};

// Clicked or dragged, a unit goes to its target through the same commands as the keys, with the
// same messages and log lines, and the turn ends by itself; the cursor stands on the target.
TEST_F(MouseTest, AUnitClickedThenItsTargetOrDraggedMovesAsTheKeysMoveItAndEndsTheTurn)
{
    start_two_player_game(capture_position);
    Seen keys = play_seen([] {
        place_cursor(2, 3);
        for (int button : {GP2X_BUTTON_CLICK, GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT,
                           GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_B, GP2X_BUTTON_Y}) {
            press({button});
            play_turn();
        }
    });
    ASSERT_EQ(2, keys.side_to_move);
    ASSERT_EQ("Game: White [2,3] beats Black [3,4]!\n", keys.log);

    const struct {
        const char* way;
        std::vector<Pointer> acts;
    } ways[] = {
        {"click, click", {at_square(PRESS, 2, 3), at_square(RELEASE, 2, 3),
                          at_square(PRESS, 4, 5), at_square(RELEASE, 4, 5)}},
        {"drag", {at_square(PRESS, 2, 3), at_square(MOVE, 3, 4), at_square(MOVE, 4, 4),
                  at_square(MOVE, 4, 5), at_square(RELEASE, 4, 5)}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        start_two_player_game(capture_position);
        Seen mouse = play_seen([&] { play_with_mouse(way.acts); });
        EXPECT_EQ(keys.log, mouse.log);
        EXPECT_EQ(keys.messages, mouse.messages);
        EXPECT_EQ(keys.board, mouse.board);
        EXPECT_EQ(2, mouse.side_to_move);
        EXPECT_EQ(4, cursor_x);
        EXPECT_EQ(5, cursor_y);
        EXPECT_EQ("unit_1.png", picture_on_square(4, 5) == "cursor.png" ? "unit_1.png"
                                                                          : picture_on_square(4, 5));
        EXPECT_EQ("black.png", picture_on_square(3, 4));
    }
}

// What the rules refuse stays refused, and the turn goes on: white still to move, the board as
// it was, the refusal on the status line.
TEST_F(MouseTest, AMouseCommandTheRulesRefuseLeavesTheTurnToThePlayer)
{
    const struct {
        const char* behaviour;
        std::vector<Pointer> acts;
        const char* message;
        int chosen_x, chosen_y;
    } cases[] = {
        {"the enemy's unit clicked", click(3, 4), "This unit belongs to your enemy!", 0, 0},
        {"an empty square with nothing chosen", click(1, 6), "On this place is no unit!", 0, 0},
        {"a target the man cannot reach", {at_square(PRESS, 2, 3), at_square(RELEASE, 2, 3),
                                           at_square(PRESS, 2, 7), at_square(RELEASE, 2, 7)},
         "You'r not allowed to do this!", 2, 3},
        {"a drag let go on its own square", {at_square(PRESS, 2, 3), at_square(MOVE, 3, 4),
                                             at_square(MOVE, 2, 3), at_square(RELEASE, 2, 3)},
         "Choosed unit!", 2, 3},
        {"a drag let go off the board", {at_square(PRESS, 2, 3), at_square(MOVE, 3, 4),
                                         {RELEASE, 2, 2}},
         "Choosed unit!", 2, 3},
        {"a click off the board", {{PRESS, 2, 2}, {RELEASE, 2, 2}}, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        start_two_player_game(capture_position);
        std::string before = board_text();
        Seen seen = play_seen([&] { play_with_mouse(c.acts); });
        EXPECT_EQ(before, seen.board);
        EXPECT_EQ(1, seen.side_to_move);
        EXPECT_EQ(c.message, std::string(status_line));
        EXPECT_EQ(c.chosen_x, unit_x);
        EXPECT_EQ(c.chosen_y, unit_y);
    }
}

// A press of the mouse after a key in one batch is a command of its own: both are carried out,
// the key's first.
TEST_F(MouseTest, AClickAfterAKeyInOneBatchIsCarriedOutAfterIt)
{
    start_two_player_game(capture_position);
    place_cursor(2, 3);
    press({GP2X_BUTTON_CLICK});
    push_mouse(click(4, 5));
    play_turn();
    EXPECT_EQ(2, unit_x);
    EXPECT_EQ("Game: White [2,3] beats Black [3,4]!\n", log_of([] { play_turn(); }));
    EXPECT_EQ(EMPTY, field[2][3]);
    EXPECT_EQ(WHITE_MAN, field[4][5]);
    EXPECT_EQ(2, player);
}

// A click on an entry's words picks it; between the entries and beside them nothing happens.
// The main menu and the configuration menu, in both layouts.
TEST_F(MouseTest, EveryMenuEntryIsClickedInBothLayouts)
{
    refuse_exit(true);
    for (int width : {320, 800}) {
        SCOPED_TRACE(width);
        return_to_start_directory();
        install_layout(width);
        auto entry = entry_click;
        const struct {
            std::vector<Pointer> acts;
            const char* log;
        } entries[] = {
            {entry(menu_arrow_2_x, menu_arrow_2_y), "Menu: New Game\n"},
            {entry(menu_arrow_3_x, menu_arrow_3_y), "Menu: Save Game: OK!\n"},
            {entry(menu_arrow_4_x, menu_arrow_4_y), "Menu: Load Game: OK!\n"},
            {entry(menu_arrow_1_x, menu_arrow_1_y), "Menu: Return to Game\n"},
        };
        for (const auto& e : entries) {
            menu_position = 1;
            // Left and right of the entries, and above the first, a click picks nothing.
            std::vector<Pointer> clicks, beside = entry_click(menu_arrow_2_x, menu_arrow_2_y);
            for (int x : {menu_arrow_2_x - 2, screen_width - menu_arrow_2_x + 2}) {
                beside[0].x = beside[1].x = x;
                clicks = joined({clicks, beside});
            }
            As_shown shown({mouse(joined({clicks, entry_click(menu_arrow_1_x, 0), e.acts}))});
            EXPECT_EQ(e.log, log_of([] { menu(); }));
        }
        // Config, then its mode row, then its exit row, then Return to Game.
        mode = 1;
        menu_position = 1;
        As_shown shown({mouse(entry(menu_arrow_5_x, menu_arrow_5_y)),
                        mouse(entry(config_arrow_x_mode, config_arrow_y_mode)),
                        mouse(entry(config_arrow_x_exit, config_arrow_y_exit)),
                        mouse(entry(menu_arrow_1_x, menu_arrow_1_y))});
        EXPECT_EQ("Menu: Config\nConf: Switch Mode to Multiplayer\nConf: Exit\nMenu: Return to "
                  "Game\n",
                  log_of([] { menu(); }));
        EXPECT_EQ(2, mode);
    }
    refuse_exit(false);
}

// The title goes on at a left click as at START; in a game a right click opens the menu as
// Escape does.
TEST_F(MouseTest, ALeftClickPassesTheTitleAndARightClickOpensTheMenu)
{
    refuse_exit(true);
    push_mouse({{PRESS, 100, 100}, {RELEASE, 100, 100}});
    key_loop();
    EXPECT_FALSE(events_queued());

    start_two_player_game(capture_position);
    push_mouse({{RIGHT, 150, 100}});
    As_shown shown({mouse(entry_click(menu_arrow_1_x, menu_arrow_1_y))});
    EXPECT_EQ("Menu: Return to Game\n", log_of([] { play_turn(); }));
    refuse_exit(false);
}

// What the screen shows as a push is made: "menu 5" (the main menu, its arrow on entry 5),
// "config 3", or "board".
std::string menu_shown()
{
    const int main_arrows[6][2] = {{menu_arrow_1_x, menu_arrow_1_y}, {menu_arrow_2_x, menu_arrow_2_y},
                                   {menu_arrow_3_x, menu_arrow_3_y}, {menu_arrow_4_x, menu_arrow_4_y},
                                   {menu_arrow_5_x, menu_arrow_5_y}, {menu_arrow_6_x, menu_arrow_6_y}};
    const int config_arrows[4][2] = {{config_arrow_x_mode, config_arrow_y_mode},
                                     {config_arrow_x_resolution, config_arrow_y_resolution},
                                     {config_arrow_x_fullscreen, config_arrow_y_fullscreen},
                                     {config_arrow_x_exit, config_arrow_y_exit}};
    auto arrow_on = [](const int (*arrows)[2], int count) {
        for (int entry = 1; entry <= count; entry++)
            if (shows(arrows[entry - 1][0] + 1, arrows[entry - 1][1] + 1, "arrow.png"))
                return std::to_string(entry);
        return std::string("none");
    };
    if (shows(1, 1, "menu.png"))
        return "menu " + arrow_on(main_arrows, 6);
    if (shows(1, 1, "config.png"))
        return "config " + arrow_on(config_arrows, 4);
    return "board";
}

// A right click never picks an entry: in a game it opens the main menu, in the main menu it steps
// back out to the game (whatever entry is selected, Exit Game too), in the configuration menu back
// to the main menu; on the picture and on the bars beside it alike (here a point past the
// picture's edge, which the window maps to no pixel of it). A left click on a bar does nothing.
TEST_F(MouseTest, ARightClickOpensAMenuOrStepsBackOutAndNeverPicksAnEntry)
{
    refuse_exit(true);
    // The display would go full-screen if the right click picked that entry.
    toggle_answer = 1;
    for (int width : {320, 800}) {
        SCOPED_TRACE(width);
        return_to_start_directory();
        install_layout(width);
        const struct {
            const char* place;
            int x, y;
        } places[] = {{"on the picture", screen_width / 2, screen->h / 3},
                      {"on a bar", screen_width + 20, screen->h / 2}};
        for (const auto& place : places) {
            SCOPED_TRACE(place.place);
            const std::vector<Pointer> right = {{RIGHT, place.x, place.y}};
            const std::vector<Pointer> left_on_bar = {{PRESS, screen_width + 20, 10},
                                                      {RELEASE, screen_width + 20, 10}};
            const struct {
                const char* where;
                int selected;                     // the main menu's entry selected as it opens
                std::vector<std::vector<Pointer>> clicks; // each once a reader waits
                const char* log;
                std::vector<std::string> shown;   // as each click is made
            } cases[] = {
                {"the main menu on Exit Game", 6, {right}, "Menu: Return to Game\n", {"menu 6"}},
                {"the main menu on Load Game, a left click on the bar first", 4,
                 {joined({left_on_bar, right})},
                 "Menu: Return to Game\n", {"menu 4"}},
                {"the configuration menu on Full-screen, then the main menu", 5,
                 {entry_click(menu_arrow_5_x, menu_arrow_5_y), right, right},
                 "Menu: Config\nConf: Exit\nMenu: Return to Game\n",
                 {"menu 5", "config 3", "menu 5"}},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.where);
                start_two_player_game(capture_position);
                std::string before = board_text();
                menu_position = c.selected;
                std::vector<std::string> shown;
                std::vector<std::function<void()>> pushes;
                for (const auto& acts : c.clicks)
                    pushes.push_back([acts, &shown] {
                        shown.push_back(menu_shown());
                        push_mouse(acts);
                    });
                // In the configuration menu the arrow is put on Full-screen before the clicks.
                if (c.selected == 5)
                    pushes.insert(pushes.begin() + 1, 2, [] { press_key(SDLK_DOWN); });
                As_shown as_shown(pushes);
                EXPECT_EQ(c.log, log_of([] { menu(); }));
                EXPECT_EQ(c.shown, shown);
                EXPECT_EQ("board", menu_shown());
                EXPECT_EQ(before, board_text());
                EXPECT_FALSE(is_fullscreen());
                while (events_queued())
                    play_turn();
            }
            // In a game: the right click opens the main menu, a second steps back out.
            start_two_player_game(capture_position);
            menu_position = 3;
            push_mouse(right);
            std::vector<std::string> shown;
            As_shown as_shown({[&] {
                shown.push_back(menu_shown());
                push_mouse(right);
            }});
            EXPECT_EQ("Menu: Return to Game\n", log_of([] { play_turn(); }));
            EXPECT_EQ(std::vector<std::string>{"menu 3"}, shown);
            EXPECT_EQ("board", menu_shown());
            // A left click on the bar in a game presses nothing.
            EXPECT_EQ("", log_of([&] { play_with_mouse(left_on_bar); }));
            EXPECT_EQ(0, unit_x);
        }
    }
    refuse_exit(false);
}

// A double click on the title ends there: its second click, where an entry of the menu that
// opens stands, picks nothing. Nor does a click queued before a menu is drawn: the player could
// not have aimed it at an entry. Exit Game stands there in both cases, and the game plays on.
TEST_F(MouseTest, TheTitlesDoubleClickAndAClickQueuedBeforeTheMenuPickNothing)
{
    refuse_exit(true);
    const std::vector<Pointer> on_exit_game = entry_click(menu_arrow_6_x, menu_arrow_6_y);
    {
        // The title's click, its second half once the menu is drawn, then START.
        As_shown shown({mouse(on_exit_game), mouse(on_exit_game), key(SDLK_ESCAPE)});
        EXPECT_EQ("Menu: Return to Game\n", log_of(title_and_menu));
    }
    {
        // A click elsewhere on the title, then one aimed at an entry: a click of its own, it picks.
        As_shown shown({mouse({{PRESS, 100, 100}, {RELEASE, 100, 100}}),
                        mouse(entry_click(menu_arrow_2_x, menu_arrow_2_y))});
        EXPECT_EQ("Menu: New Game\n", log_of(title_and_menu));
    }
    // In a game, the right click and a left click queued with it: the menu opens, the left click
    // picks nothing, and START returns to the game.
    start_two_player_game(capture_position);
    while (events_queued()) // the entry click's release
        play_turn();
    menu_position = 1;
    push_mouse(joined({{{RIGHT, 150, 100}}, on_exit_game}));
    {
        As_shown shown({key(SDLK_ESCAPE)});
        EXPECT_EQ("Menu: Return to Game\n", log_of([] { play_turn(); }));
    }
    refuse_exit(false);
}

// In a computer game on the desktop, the three buttons beside the board take back, give a hint
// and open the menu as L, R and START do; outside one they are not drawn and a click there does
// nothing.
TEST_F(MouseTest, AComputerGamesButtonsTakeBackHintAndOpenTheMenu)
{
    refuse_exit(true);
    for (int width : {320, 800}) {
        SCOPED_TRACE(width);
        return_to_start_directory();
        install_layout(width);
        auto button = [](int place) {
            int x = button_left(place) + button_w / 2;
            int y = button_y + button_h / 2;
            return std::vector<Pointer>{{PRESS, x, y}, {RELEASE, x, y}};
        };
        mode = 1;
        computer_level = 1;
        start_two_player_game({{2, 3, WHITE_MAN}, {7, 6, BLACK_MAN}});
        mode = 1;
        for (int place = 0; place < 3; place++)
            EXPECT_TRUE(shows(button_left(place) + 1, button_y + 1,
                              place == 0 ? "button_take_back.png"
                                         : place == 1 ? "button_hint.png" : "button_menu.png"));
        EXPECT_EQ(0u, log_of([&] { play_with_mouse(button(1)); }).find("Hint: [2,3] to "));
        EXPECT_EQ(2, unit_x);
        EXPECT_EQ(3, unit_y);
        // The hint's target clicked: white moves and the computer answers.
        EXPECT_NE(std::string::npos, log_of([] { play_with_mouse(click(cursor_x, cursor_y)); })
                                         .find("Computer: [7,6] to "));
        EXPECT_EQ(EMPTY, field[2][3]);
        EXPECT_EQ(1, player);
        EXPECT_EQ("Game: Take back\n", log_of([&] { play_with_mouse(button(0)); }));
        EXPECT_EQ(WHITE_MAN, field[2][3]);
        EXPECT_EQ("Taken back!", std::string(status_line));
        push_mouse(button(2));
        {
            As_shown shown({mouse(entry_click(menu_arrow_1_x, menu_arrow_1_y))});
            EXPECT_EQ("Menu: Return to Game\n", log_of([] { play_turn(); }));
        }
        while (events_queued() || input_held())
            play_turn();

        // Two players with the switch off: no buttons, and a click there passes.
        computer_level = 0;
        start_two_player_game({{2, 3, WHITE_MAN}, {7, 6, BLACK_MAN}});
        EXPECT_FALSE(shows(button_x + 1, button_y + 1, "button_hint.png"));
        std::string log = log_of([&] { play_with_mouse(button(1)); });
        EXPECT_EQ("", log);
        EXPECT_EQ(0, unit_x);
    }
    refuse_exit(false);
}

} // namespace
