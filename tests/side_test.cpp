// side_test.cpp: the player's side and the turned board in a desktop computer game: playing
// black, the computer opening as white; take-back and the hint for black; the board turned,
// its pixels and its clicks; the switches; both kept with the game and put back.
#include "harness.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game.h"
#include "game_in_play.h"
#include "history.h"
#include "korvan.h"
#include "layout.h"
#include "marks.h"
#include "output.h"
#include "platform.h"
#include "input.h"
#include "presses.h"
#include "reader_wait.h"
#include "resume.h"
#include "save.h"
#include "settings.h"

namespace {

const int L = GP2X_BUTTON_L, R = GP2X_BUTTON_R, B = GP2X_BUTTON_B, Y = GP2X_BUTTON_Y,
          UP = GP2X_BUTTON_UP, LEFT = GP2X_BUTTON_LEFT;

// A reader left waiting for a press no test gives fails the test and leaves the game, which the
// refused exit turns into a failed run: never a hang.
void never_wait()
{
    ADD_FAILURE() << "a reader waits for a press the test does not give";
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

class SideTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        mode = 1;
        computer_level = 1;
        refuse_exit(true);
        on_reader_wait = never_wait;
    }
    void TearDown() override
    {
        on_reader_wait = nullptr;
        refuse_exit(false);
        computer_level = 0;
        Headless::TearDown();
    }
};

// One command: its button pressed, then one pass of the turn loop.
void give(int button)
{
    press({button});
    play_turn();
}

// A game on an otherwise empty board, the side to move, drawn, no message.
void start_on(const Position& units, int to_move)
{
    clear_game();
    set_board(text_of(units));
    player = to_move;
    mode = 1;
    game_started();
    draw_field();
    status_line[0] = '\0';
}

// The pixel of square (x, y) of the screen's grid, counted as the unturned board counts: dx and
// dy from its top-left corner.
int screen_x(int column, int dx = 0)
{
    return field_start_x + place_size * (column - 1) + dx;
}
int screen_y(int row, int dy = 0)
{
    return field_start_y + place_size * (row - 1) + dy;
}

// Every square's picture where the board, turned or not, stands it on the screen; the cursor's
// square and the marked ones left out.
std::string misdrawn(int turned)
{
    std::string wrong;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            if ((x == cursor_x && y == cursor_y) || mark_on(x, y) != MARK_NONE)
                continue;
            int sx = turned ? 9 - x : x, sy = turned ? 9 - y : y;
            std::string shown = picture_on_square(sx, sy);
            if (shown != square_picture(x, y))
                wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + shown + " ";
        }
    return wrong;
}

} // namespace

// Playing black, the computer plays white and moves first; the hint, the marks and take-back
// serve black: take-back undoes black's turn and the computer's reply, never the opening alone.
// X changes sides in the game, the computer taking over the side left.
TEST_F(SideTest, PlayingBlackTheComputerOpensAndTakeBackAndHintServeBlack)
{
    for (int by_key : {0, 1}) {
        SCOPED_TRACE(by_key ? "changed by X" : "chosen at start-up");
        forget_game_in_play();
        mode = 1;
        computer_level = 1;
        set_chosen_side(by_key ? 1 : 2);
        start_new_game();
        draw_field();
        if (by_key) {
            EXPECT_EQ("Game: You play black\n", log_of([] {
                          press_key(SDLK_x);
                          play_turn();
                      }));
            EXPECT_EQ("You play black!", std::string(status_line));
            EXPECT_EQ(2, chosen_side);
        }
        const std::string start = board_text();
        std::string opening = log_of(play_turn);
        ASSERT_EQ(0u, opening.find("Computer: [")) << opening;
        // White's man left row 3 for row 4, marked where it came from.
        int from_x = opening[11] - '0', from_y = opening[13] - '0';
        int to_x = opening[20] - '0', to_y = opening[22] - '0';
        EXPECT_EQ(3, from_y) << opening;
        EXPECT_EQ(4, to_y) << opening;
        EXPECT_EQ(EMPTY, field[from_x][from_y]);
        EXPECT_EQ(WHITE_MAN, field[to_x][to_y]);
        EXPECT_NE(start, board_text());
        EXPECT_EQ("mark_left.png", picture_on_square(from_x, from_y));
        EXPECT_EQ("cursor.png", picture_on_square(to_x, to_y));
        EXPECT_EQ(to_x, cursor_x);
        EXPECT_EQ(to_y, cursor_y);
        EXPECT_EQ(2, player);
        // Black, the player's side, is to move: its name is player 2's.
        EXPECT_EQ("Player 2...", std::string(status_line));
        EXPECT_EQ("Your move\nLevel 1\nWhite: 12\nBlack: 12", std::string(game_state));
        const std::string after_opening = board_text();

        // Nothing of black's to take back yet: the opening stays.
        give(L);
        EXPECT_EQ("Nothing to take back!", std::string(status_line));
        EXPECT_EQ(after_opening, board_text());

        // Black's hint: one of black's men chosen, its target under the cursor and marked.
        std::string hint = log_of([] { give(R); });
        ASSERT_EQ(0u, hint.find("Hint: [")) << hint;
        EXPECT_EQ(BLACK_MAN, field[unit_x][unit_y]);
        EXPECT_EQ(unit_y - 1, cursor_y);
        EXPECT_EQ(MARK_STEP, mark_on(cursor_x, cursor_y));
        give(B);
        EXPECT_EQ(BLACK_MAN, field[cursor_x][cursor_y]);
        give(Y);
        EXPECT_EQ("Computer...", std::string(status_line));
        std::string reply = log_of(play_turn);
        EXPECT_EQ(0u, reply.find("Computer: [")) << reply;
        EXPECT_EQ(2, player);

        // Back over the computer's reply and black's move, to where black stood.
        EXPECT_EQ("Game: Take back\n", log_of([] { give(L); }));
        EXPECT_EQ("Taken back!", std::string(status_line));
        EXPECT_EQ(after_opening, board_text());
        EXPECT_EQ(2, player);
        EXPECT_FALSE(computer_to_move());
    }
}

// Each side's win in a game where the player plays black: the loser left with no move. Changing
// sides then plays nothing on.
TEST_F(SideTest, PlayingBlackEachSidesWinIsNamed)
{
    set_chosen_side(2);
    // Black's man takes white's last unit, by the player's commands.
    start_on({{4, 5, WHITE_MAN}, {5, 6, BLACK_MAN}}, 2);
    put_cursor(5, 6);
    give(GP2X_BUTTON_CLICK);
    put_cursor(3, 4);
    EXPECT_EQ("Game: Black [5,6] beats White [4,5]!\n", log_of([] { give(B); }));
    give(Y);
    EXPECT_EQ("Computer...", std::string(status_line));
    play_turn();
    EXPECT_EQ("Black wins!", std::string(status_line));
    EXPECT_EQ(2, winner);
    EXPECT_EQ(2, player);
    EXPECT_FALSE(computer_to_move());

    // The computer's white man takes black's last.
    start_on({{4, 5, WHITE_MAN}, {5, 6, BLACK_MAN}}, 1);
    winner = 0;
    std::string log = log_of(play_turn);
    EXPECT_EQ("Computer: [4,5] to [6,7]\nGame: White [4,5] beats Black [5,6]!\n", log);
    EXPECT_EQ("White wins!", std::string(status_line));
    EXPECT_EQ(1, winner);
    EXPECT_EQ(2, player);

    // Sides changed in an ended game: it stays ended, the turn the player's, no computer's move.
    press_key(SDLK_x);
    EXPECT_EQ("Game: You play white\n", log_of(play_turn));
    EXPECT_EQ(1, winner);
    EXPECT_EQ(1, player);
    EXPECT_FALSE(computer_to_move());
}

// Turned, the board stands half round: each square's picture where (9 - x, 9 - y) stands
// unturned, a click on each corner square reaching the square drawn there, the arrows moving
// the cursor as the screen shows it. F turns it and back, in both layouts.
TEST_F(SideTest, ATurnedBoardIsDrawnHalfRoundAndItsClicksAndArrowsTurnWithIt)
{
    for (int width : {320, 800}) {
        SCOPED_TRACE(width);
        return_to_start_directory();
        install_layout(width);
        forget_game_in_play();
        computer_level = 1;
        start_on({{8, 1, WHITE_MAN}, {1, 8, BLACK_MAN}, {6, 3, WHITE_KING}, {3, 6, BLACK_KING}},
                 1);
        EXPECT_EQ("", misdrawn(0));

        EXPECT_EQ("Game: White at the bottom\n", log_of([] {
                      press_key(SDLK_f);
                      play_turn();
                  }));
        EXPECT_EQ(1, board_turned);
        EXPECT_EQ("White at the bottom!", std::string(status_line));
        EXPECT_EQ("", misdrawn(1));
        EXPECT_EQ("cursor.png", picture_on_square(8, 8));
        EXPECT_EQ("unit_1.png", picture_on_square(1, 8)); // white's man on (8, 1)

        // Both far pixels of each corner square of the screen.
        const struct {
            int column, row, x, y;
        } corners[] = {{1, 1, 8, 8}, {8, 1, 1, 8}, {1, 8, 8, 1}, {8, 8, 1, 1}};
        for (const auto& c : corners)
            for (int edge : {0, place_size - 1}) {
                Under_point under = what_is_under(screen_x(c.column, edge), screen_y(c.row, edge));
                EXPECT_EQ(UNDER_SQUARE, under.kind);
                EXPECT_EQ(c.x, under.x) << c.column << "," << c.row << " +" << edge;
                EXPECT_EQ(c.y, under.y) << c.column << "," << c.row << " +" << edge;
            }
        // A click on the screen's bottom-left corner chooses white's man on (8, 1); one on the
        // square above right of it moves the man there.
        auto click = [](int column, int row) {
            int x = screen_x(column, place_size / 2), y = screen_y(row, place_size / 2);
            push_mouse({{MOUSE_PRESS, x, y}, {MOUSE_RELEASE, x, y}});
            SDL_Event event;
            while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0 || input_held())
                play_turn();
        };
        click(1, 8);
        EXPECT_EQ(8, unit_x);
        EXPECT_EQ(1, unit_y);
        EXPECT_EQ("Choosed unit!", std::string(status_line));
        // The move ends white's turn, and the computer replies.
        EXPECT_NE(std::string::npos, log_of([&] { click(2, 7); }).find("Computer: ["));
        EXPECT_EQ(WHITE_MAN, field[7][2]);
        EXPECT_EQ(EMPTY, field[8][1]);
        EXPECT_EQ(1, player);
        EXPECT_EQ("", misdrawn(1));

        // Up the screen is down the board's rows, left the screen is right along them.
        put_cursor(3, 4);
        give(UP);
        EXPECT_EQ(3, cursor_x);
        EXPECT_EQ(5, cursor_y);
        give(LEFT);
        EXPECT_EQ(4, cursor_x);
        EXPECT_EQ("cursor.png", picture_on_square(5, 4));

        press_key(SDLK_f);
        EXPECT_EQ("Game: Black at the bottom\n", log_of(play_turn));
        EXPECT_EQ(0, board_turned);
        EXPECT_EQ("", misdrawn(0));
        give(UP);
        EXPECT_EQ(4, cursor_y);
    }
}

// Neither key does anything outside a desktop computer game; X only for a single player.
TEST_F(SideTest, TheKeysBelongToADesktopsComputerGame)
{
    const struct {
        int desktop, level, players;
        SDLKey key;
        int turned, side;
    } cases[] = {
        {1, 0, 1, SDLK_f, 0, 1}, {0, 1, 1, SDLK_f, 0, 1}, {1, 1, 2, SDLK_f, 1, 1},
        {1, 0, 1, SDLK_x, 0, 1}, {0, 1, 1, SDLK_x, 0, 1}, {1, 1, 2, SDLK_x, 0, 1},
        {1, 1, 1, SDLK_x, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktop) + " level " + std::to_string(c.level) + " mode " +
                     std::to_string(c.players) + (c.key == SDLK_f ? " F" : " X"));
        forget_game_in_play();
        desktop_build = c.desktop;
        computer_level = c.level;
        start_on({{2, 3, WHITE_MAN}, {7, 6, BLACK_MAN}}, 1);
        mode = c.players;
        const std::string board = board_text();
        // A key without a command leaves the reader waiting: Y then ends it.
        bool waited = false;
        on_reader_wait = [&] {
            if (!waited)
                press({Y});
            waited = true;
        };
        press_key(c.key);
        std::string log = log_of(play_turn);
        on_reader_wait = never_wait;
        EXPECT_EQ(c.turned, board_turned);
        EXPECT_EQ(c.side, chosen_side);
        EXPECT_EQ(c.turned == 0 && c.side == 1, waited);
        if (waited) {
            EXPECT_EQ("", log);
            EXPECT_EQ("First move a unit!", std::string(status_line));
        }
        EXPECT_EQ(board, board_text());
    }
    desktop_build = 1;
}

// KORVAN_SIDE and KORVAN_BOARD, read at a desktop's start-up with the computer on; the console
// and the switch-off game read neither.
TEST_F(SideTest, TheSwitchesChooseTheSideAndTheBoardAtStartUp)
{
    const struct {
        const char* value;
        int side, turned;
    } values[] = {{nullptr, 1, 0},   {"", 1, 0},      {"white", 1, -1}, {"black", 2, -1},
                  {"turned", -1, 1}, {"Black", -1, -1}, {" black", -1, -1}, {"2", -1, -1}};
    for (const auto& v : values) {
        EXPECT_EQ(v.side, side_of(v.value)) << (v.value ? v.value : "unset");
        EXPECT_EQ(v.turned, turned_of(v.value)) << (v.value ? v.value : "unset");
    }

    setenv("KORVAN_SIDE", "black", 1);
    setenv("KORVAN_BOARD", "turned", 1);
    const struct {
        int desktop, level, side, turned;
    } reads[] = {{1, 2, 2, 1}, {1, 0, 1, 0}, {0, 2, 1, 0}};
    for (const auto& r : reads) {
        desktop_build = r.desktop;
        starting_level = r.level;
        read_side_switches();
        EXPECT_EQ(r.side, starting_side) << r.desktop << " " << r.level;
        EXPECT_EQ(r.turned, starting_turned) << r.desktop << " " << r.level;
    }
    desktop_build = 1;
    starting_level = 2;
    refuse_exit(false);
    testing::GTEST_FLAG(death_test_style) = "fast";
    setenv("KORVAN_SIDE", "red", 1);
    EXPECT_EXIT(read_side_switches(), testing::ExitedWithCode(2),
                "^KORVAN_SIDE must be unset, empty or white .*not \"red\"\n");
    setenv("KORVAN_SIDE", "black", 1);
    setenv("KORVAN_BOARD", "yes", 1);
    EXPECT_EXIT(read_side_switches(), testing::ExitedWithCode(2),
                "^KORVAN_BOARD must be unset or empty .*not \"yes\"\n");
    unsetenv("KORVAN_SIDE");
    unsetenv("KORVAN_BOARD");
    starting_level = 0;
    forget_settings();
}

namespace {

class KeptSideTest : public SideTest {
protected:
    void SetUp() override
    {
        SideTest::SetUp();
        name_save_file(start_directory + "/korvan.sav");
        kept_path = start_directory + "/korvan.resume";
        aside_path = start_directory + "/korvan.resume.damaged";
    }

    // The next start as far as the game goes: the kept game read, its layout installed, the
    // title's START. 1 when the kept game came back.
    int start_again(std::string* error = nullptr)
    {
        return start_from_kept_game(error, nullptr);
    }

    std::string kept_path, aside_path;
};

} // namespace

// Both choices are kept with the game, each a line only when it is not the default, and put back
// with it: the board drawn turned, the computer playing white on from where it was left. A file
// kept before either existed comes back white and unturned; a wrong value is a damaged file.
TEST_F(KeptSideTest, TheSideAndTheTurnAreKeptWithTheGameAndPutBack)
{
    EXPECT_EQ(0, start_again());
    set_chosen_side(2);
    set_board_turned(1);
    // Black's turn left for the computer's: white is to move.
    field[7][6] = EMPTY, field[8][5] = BLACK_MAN, moved_x = 8, moved_y = 5, player = 1;
    EXPECT_EQ(1, keep_for_next_start());
    std::string kept = file_bytes(kept_path);
    ASSERT_NE(std::string::npos, kept.find("\nlevel 2\nmode 1\nside 2\nturned 1\nlayout 320\n"))
        << kept;

    ASSERT_EQ(1, start_again());
    EXPECT_EQ(2, chosen_side);
    EXPECT_EQ(1, board_turned);
    EXPECT_EQ("", misdrawn(1));
    std::string log = log_of(play_turn);
    EXPECT_EQ(0u, log.find("Computer: [")) << log;
    EXPECT_EQ(2, player);

    // White and unturned: the file as ever, without either line.
    set_chosen_side(1);
    set_board_turned(0);
    EXPECT_EQ(1, keep_for_next_start());
    kept = file_bytes(kept_path);
    EXPECT_NE(std::string::npos, kept.find("\nmode 1\nlayout 320\n")) << kept;
    set_chosen_side(2);
    EXPECT_EQ(1, start_again());
    EXPECT_EQ(1, chosen_side);
    EXPECT_EQ(0, board_turned);

    // Only one side line and one turned line, in that order, with their own values.
    const std::string good = kept;
    size_t at = good.find("layout 320\n");
    for (const char* lines : {"side 3\n", "side 0\n", "turned 2\n", "turned 1\nside 2\n",
                              "side 2\nside 2\n", "side  2\n"}) {
        SCOPED_TRACE(lines);
        write_file(kept_path, good.substr(0, at) + lines + good.substr(at));
        std::string error;
        EXPECT_EQ(0, start_again(&error));
        EXPECT_NE(std::string::npos, error.find("(damaged)")) << error;
        EXPECT_EQ("<missing>", file_bytes(kept_path));
    }
    write_file(kept_path, good.substr(0, at) + "side 1\nturned 0\n" + good.substr(at));
    EXPECT_EQ(1, start_again());
    EXPECT_EQ(1, chosen_side);
}
