// turn_test.cpp: the turn handlers played through pushed button presses: choosing, the marks,
// the end of turn, the computer stub, the turn loop and a short game, checked on the board, the
// status line, the log and the screen.
#include "harness.h"

#include <string>
#include <vector>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "game_in_play.h"
#include "settings.h"

using TurnTest = Headless;

// A fresh turn on an empty board but for the units: the side to move, two-player mode,
// nothing chosen, nothing moved, both counters at 8, a blank screen.
static void start_turn(int side, const Position& units)
{
    // The clearing comes first, so the board, side, mode and status line set below are what the
    // command under test meets.
    clear_game();
    set_board(text_of(units));
    player = side;
    mode = 2;
    status_line[0] = '\0';
    // The black fill is what makes the value of undrawn hold for all 64 squares. A picture found
    // later was therefore drawn by the test itself or by the command it gave.
    SDL_FillRect(screen, nullptr, 0);
}

// One command: its button pressed, then one call of the handler of the side.
static void give(int side, int button)
{
    // The press is queued before the handler runs, because the handler takes its command from the
    // waiting buttons. The side is passed on directly, so neither player nor mode decides here
    // which handler runs.
    press({button});
    if (side == 1)
        play_command(1);
    else
        play_command(2);
}

// A square that nothing has drawn on since start_turn.
static const std::string undrawn = "?(0,0,0)";

static int drawn_squares()
{
    // Each comparison adds 1 for a square that shows anything but the blank fill, so the count is
    // 0 right after start_turn and 64 at the most.
    int drawn = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            drawn += picture_on_square(x, y) != undrawn;
    return drawn;
}

// The rules report what a move did; the turn handler shows it: each square that changed drawn as
// it stands, the cursor over the target, the capture lines logged, the messages in their order.
TEST_F(TurnTest, AMoveShowsEverySquareItChangedItsCaptureLinesAndItsMessages)
{
    // An empty after marks a refused move. The strings are compared letter for letter, and the two
    // sides differ: "Moved Unit!" for white, "Moved unit!" for black. In the double capture both
    // log lines name the square the king set out from, [8,1], and not where it stood between the
    // two.
    const struct {
        const char* behaviour;
        int side;
        Position before;
        Square unit, target;
        Position after;
        const char* log;
        std::vector<std::string> shown;
    } cases[] = {
        {"a white man's capture that crowns it", 1, {{3, 6, WHITE_MAN}, {4, 7, BLACK_MAN}},
         {3, 6}, {5, 8}, {{5, 8, WHITE_KING}}, "Game: White [3,6] beats Black [4,7]!\n",
         {"Move unit!"}},
        {"a black king's two captures", 2,
         {{8, 1, BLACK_KING}, {7, 2, WHITE_MAN}, {5, 4, WHITE_KING}}, {8, 1}, {4, 5},
         {{4, 5, BLACK_KING}},
         "Game: Black [8,1] beats White [7,2]!\nGame: Black [8,1] beats White [5,4]!\n",
         {"Move unit!", "Moved unit!"}},
        {"a white man's step", 1, {{2, 3, WHITE_MAN}}, {2, 3}, {1, 4}, {{1, 4, WHITE_MAN}}, "",
         {"Move unit!", "Moved Unit!"}},
        {"a refused step draws no square", 1, {{2, 3, WHITE_MAN}}, {2, 3}, {2, 5}, {}, "",
         {"Move unit!", "You'r not allowed to do this!"}},
    };
    for (const auto& c : cases) {
        start_turn(c.side, c.before);
        // The choice and the cursor are set directly and not through presses, so that the
        // messages, the log and the drawn squares come from the move command alone.
        unit_x = c.unit.x, unit_y = c.unit.y;
        cursor_x = c.target.x, cursor_y = c.target.y;
        std::string log;
        std::vector<std::string> shown;
        {
            // The recorder lives only for this one command, so its list is copied out before the
            // block ends.
            Shown_messages messages;
            log = log_of([&] { give(c.side, GP2X_BUTTON_B); });
            shown = messages.list;
        }
        std::string why = std::string(c.behaviour) + "\n" + board_text();
        EXPECT_EQ(c.log, log) << why;
        EXPECT_EQ(c.shown, shown) << why;
        // A refusal must leave the screen as blank as start_turn made it, without even a cursor on
        // the target. There is no resulting position to compare, so the remaining checks are
        // skipped.
        if (c.after.empty()) {
            EXPECT_EQ(0, drawn_squares()) << why;
            continue;
        }
        EXPECT_EQ(text_of(c.after), board_text()) << why;
        EXPECT_EQ("cursor.png", picture_on_square(c.target.x, c.target.y))
            << "the target of " << why;
        // The target is left out because the cursor covers it. In the first case (3,6), (4,7) and
        // (5,8) change: the first two must show their bare squares, and (5,8) was checked for the
        // cursor above.
        for (Square square : changed_squares(text_of(c.before), board_text()))
            if (square.x != c.target.x || square.y != c.target.y) {
                EXPECT_EQ(square_picture(square.x, square.y),
                          picture_on_square(square.x, square.y))
                    << "square (" << square.x << "," << square.y << ") of " << why;
            }
    }
}

TEST_F(TurnTest, TheChooseCommandTakesOnlyAnOwnUnitAndMovesTheMark)
{
    // A chosen square of {0, 0} means that nothing is chosen. Each refusal repeats chosen_before
    // in chosen_after, since a wrong square must not cost the player the earlier choice.
    const struct {
        const char* behaviour;
        int side;
        Position board;
        Square chosen_before;
        int moved_k;
        Square cursor;
        const char* status;
        Square chosen_after;
    } cases[] = {
        {"white chooses its man", 1, {{2, 3, WHITE_MAN}}, {0, 0}, 0, {2, 3}, "Choosed unit!", {2, 3}},
        {"white chooses its king", 1, {{5, 6, WHITE_KING}}, {0, 0}, 0, {5, 6}, "Choosed unit!", {5, 6}},
        {"white chooses another man instead", 1, {{2, 3, WHITE_MAN}, {4, 3, WHITE_MAN}}, {2, 3}, 0,
         {4, 3}, "Choosed unit!", {4, 3}},
        {"white still chooses after its move", 1, {{2, 3, WHITE_MAN}, {4, 3, WHITE_KING}}, {2, 3}, 1,
         {4, 3}, "Choosed unit!", {4, 3}},
        {"white on an empty black square", 1, {{2, 3, WHITE_MAN}}, {2, 3}, 0, {3, 4},
         "On this place is no unit!", {2, 3}},
        {"white on a white square", 1, {}, {0, 0}, 0, {1, 1}, "On this place is no unit!", {0, 0}},
        {"white on a black man", 1, {{2, 3, WHITE_MAN}, {3, 6, BLACK_MAN}}, {2, 3}, 0, {3, 6},
         "This unit belongs to your enemy!", {2, 3}},
        {"white on a black king", 1, {{3, 6, BLACK_KING}}, {0, 0}, 0, {3, 6},
         "This unit belongs to your enemy!", {0, 0}},
        {"black chooses its man", 2, {{3, 6, BLACK_MAN}}, {0, 0}, 0, {3, 6}, "Choosed unit!", {3, 6}},
        {"black chooses its king instead of its man", 2, {{3, 6, BLACK_MAN}, {1, 2, BLACK_KING}},
         {3, 6}, 0, {1, 2}, "Choosed unit!", {1, 2}},
        {"black on an empty square", 2, {{3, 6, BLACK_MAN}}, {3, 6}, 0, {4, 5},
         "On this place is no unit!", {3, 6}},
        {"black on a white man", 2, {{2, 3, WHITE_MAN}}, {0, 0}, 0, {2, 3},
         "This unit belongs to your enemy!", {0, 0}},
        {"black on a white king", 2, {{3, 6, BLACK_MAN}, {2, 3, WHITE_KING}}, {3, 6}, 0, {2, 3},
         "This unit belongs to your enemy!", {3, 6}},
    };
    for (const auto& c : cases) {
        start_turn(c.side, c.board);
        unit_x = c.chosen_before.x, unit_y = c.chosen_before.y, moved_k = c.moved_k;
        cursor_x = c.cursor.x, cursor_y = c.cursor.y;
        // Kind 2 draws the mark, unit.png. It has to be on the screen before the command, or the
        // checks below could not tell a mark that was removed from one that never was there. With
        // nothing chosen, at (0,0), no board square counts as drawn.
        draw_cursor(unit_x, unit_y, 2);
        give(c.side, GP2X_BUTTON_CLICK);
        std::string why = std::string(c.behaviour) + "\n" + board_text();
        EXPECT_STREQ(c.status, status_line) << why;
        EXPECT_EQ(c.chosen_after.x, unit_x) << why;
        EXPECT_EQ(c.chosen_after.y, unit_y) << why;
        // Choosing is not a move: it neither uses up nor grants one, and the turn stays with the
        // same side.
        EXPECT_EQ(c.moved_k, moved_k) << why;
        EXPECT_EQ(c.side, player) << why;
        EXPECT_EQ(text_of(c.board), board_text()) << why;
        // The expected message decides which checks apply: success moves the mark, and both kinds
        // of refusal leave the screen alone.
        bool chosen = std::string(c.status) == "Choosed unit!";
        if (chosen) {
            EXPECT_EQ("unit.png", picture_on_square(c.cursor.x, c.cursor.y)) << why;
        }
        if (c.chosen_before.x) {
            // The earlier choice loses its mark; a refusal leaves it.
            std::string earlier = chosen ? square_picture(c.chosen_before.x, c.chosen_before.y)
                                         : "unit.png";
            EXPECT_EQ(earlier, picture_on_square(c.chosen_before.x, c.chosen_before.y)) << why;
        }
        // A first choice draws one square. Changing from (2,3) to (4,3) gives two, the old one
        // redrawn bare and the new one marked. A refusal leaves the one mark drawn before the
        // command, or none at all.
        EXPECT_EQ(chosen ? 1 + (c.chosen_before.x != 0) : c.chosen_before.x != 0, drawn_squares())
            << why;
    }
}

TEST_F(TurnTest, TheEndOfTurnNeedsAMoveThenHandsOverAndClearsTheChoice)
{
    // Only moved_k decides whether the turn may end. The mode changes just the message that
    // white's end of turn shows, "Player 2..." or "Computer...", while player becomes 2 in both.
    const struct {
        const char* behaviour;
        int side, mode, moved_k;
        Square chosen;
        Square cursor;
        const char* status;
        int player_after;
    } cases[] = {
        {"white cannot pass without a move", 1, 2, 0, {2, 3}, {5, 4}, "First move a unit!", 1},
        {"black cannot pass without a move", 2, 2, 0, {3, 6}, {5, 4}, "First move a unit!", 2},
        {"white hands over to player 2", 1, 2, 1, {3, 4}, {5, 4}, "Player 2...", 2},
        {"white hands over to the computer", 1, 1, 1, {3, 4}, {5, 4}, "Computer...", 2},
        {"black hands over to player 1", 2, 2, 1, {2, 5}, {5, 4}, "Player 1...", 1},
        {"black hands over to player 1 in single-player mode too", 2, 1, 1, {2, 5}, {5, 4},
         "Player 1...", 1},
        {"the cursor on the chosen square goes with the mark", 1, 2, 1, {3, 4}, {3, 4},
         "Player 2...", 2},
        {"with nothing chosen no square is redrawn", 2, 2, 1, {0, 0}, {5, 4}, "Player 1...", 1},
    };
    for (const auto& c : cases) {
        int man = c.side == 1 ? WHITE_MAN : BLACK_MAN;
        // This man stands apart from every chosen square and cursor, so the board has a unit even
        // in the case where nothing is chosen.
        Position board = {{7, 8, BLACK_MAN}};
        if (c.chosen.x)
            board.push_back({c.chosen.x, c.chosen.y, man});
        start_turn(c.side, board);
        // beat_k, moved_x and moved_y get values other than zero so that the checks can tell
        // cleared from kept: ending the turn resets beat_k but leaves (6,5) in place.
        mode = c.mode, moved_k = c.moved_k, beat_k = 1, moved_x = 6, moved_y = 5;
        unit_x = c.chosen.x, unit_y = c.chosen.y, cursor_x = c.cursor.x, cursor_y = c.cursor.y;
        draw_cursor(unit_x, unit_y, 2);
        // The cursor is drawn after the mark, so it lies on top when both are on (3,4), as in the
        // case where they share a square.
        draw_cursor(cursor_x, cursor_y, 1);
        give(c.side, GP2X_BUTTON_Y);
        std::string why = std::string(c.behaviour) + "\n" + board_text();
        EXPECT_STREQ(c.status, status_line) << why;
        EXPECT_EQ(c.player_after, player) << why;
        EXPECT_EQ(text_of(board), board_text()) << why;
        EXPECT_EQ(6, moved_x) << why;
        EXPECT_EQ(5, moved_y) << why;
        EXPECT_EQ(c.cursor.x, cursor_x) << why;
        EXPECT_EQ(c.cursor.y, cursor_y) << why;
        bool ended = c.moved_k == 1;
        // This holds for both outcomes: a refusal happens only when moved_k is already 0, and a
        // finished turn resets it for the other side.
        EXPECT_EQ(0, moved_k) << why;
        EXPECT_EQ(ended ? 0 : 1, beat_k) << why;
        EXPECT_EQ(ended ? 0 : c.chosen.x, unit_x) << why;
        EXPECT_EQ(ended ? 0 : c.chosen.y, unit_y) << why;
        // Ending redraws the chosen square bare; a refusal leaves its mark.
        if (c.chosen.x) {
            EXPECT_EQ(ended ? square_picture(c.chosen.x, c.chosen.y) : "unit.png",
                      picture_on_square(c.chosen.x, c.chosen.y))
                << why;
        }
        // When the cursor shares the chosen square, the redraw checked above has wiped it, so only
        // a cursor elsewhere can be expected to remain.
        if (c.cursor.x != c.chosen.x || c.cursor.y != c.chosen.y) {
            EXPECT_EQ("cursor.png", picture_on_square(c.cursor.x, c.cursor.y))
                << "the cursor elsewhere stays: " << why;
        }
    }
}

TEST_F(TurnTest, TheMarkFollowsTheChoiceAndReturnsWhenTheCursorLeavesTheMovedUnit)
{
    // One man is followed through a whole turn without resetting the screen, so each check depends
    // on what the commands before it drew.
    start_turn(1, {{2, 3, WHITE_MAN}});
    cursor_x = 2, cursor_y = 3;
    give(1, GP2X_BUTTON_CLICK);
    EXPECT_EQ("unit.png", picture_on_square(2, 3));
    EXPECT_STREQ("Choosed unit!", status_line);

    // Leaving the chosen square puts the mark back where the cursor was.
    give(1, GP2X_BUTTON_DOWN);
    EXPECT_EQ("unit.png", picture_on_square(2, 3));
    EXPECT_EQ("cursor.png", picture_on_square(2, 4));
    give(1, GP2X_BUTTON_RIGHT);
    // The cursor's passing must restore what was underneath: (2,4) is an empty white square and
    // carries no mark.
    EXPECT_EQ("white.png", picture_on_square(2, 4));
    EXPECT_EQ("cursor.png", picture_on_square(3, 4));
    EXPECT_STREQ("Choosed unit!", status_line) << "the cursor shows no message";
    EXPECT_EQ(3, cursor_x);
    EXPECT_EQ(4, cursor_y);

    // The man was chosen on (2,3) and the cursor now stands on (3,4), one step diagonally forward,
    // so the move is legal.
    give(1, GP2X_BUTTON_B);
    EXPECT_STREQ("Moved Unit!", status_line) << board_text();
    EXPECT_EQ("black.png", picture_on_square(2, 3));
    EXPECT_EQ("cursor.png", picture_on_square(3, 4)) << "no mark on the target after the move";

    give(1, GP2X_BUTTON_RIGHT);
    EXPECT_EQ("unit.png", picture_on_square(3, 4)) << "the first cursor command draws the mark";
    EXPECT_EQ("cursor.png", picture_on_square(4, 4));
    give(1, GP2X_BUTTON_LEFT);
    EXPECT_EQ("white.png", picture_on_square(4, 4));
    EXPECT_EQ("cursor.png", picture_on_square(3, 4));

    // The end of turn wipes mark and cursor alike and draws neither again.
    give(1, GP2X_BUTTON_Y);
    // The square shows the plain white man although the cursor still stands on it.
    EXPECT_EQ("unit_1.png", picture_on_square(3, 4));
    EXPECT_STREQ("Player 2...", status_line);
}

TEST_F(TurnTest, SinglePlayerComputerShowsItsMessageAndGivesTheTurnStraightBack)
{
    start_turn(1, {{3, 4, WHITE_MAN}, {6, 7, BLACK_MAN}});
    mode = 1;
    // This is the state after a white move to (3,4), which lets the end of turn be accepted at
    // once.
    unit_x = 3, unit_y = 4, cursor_x = 3, cursor_y = 4, moved_k = 1, moved_x = 3, moved_y = 4;
    draw_cursor(3, 4, 1);
    std::string board = board_text();
    Shown_messages messages;

    press({GP2X_BUTTON_Y});
    play_turn();
    EXPECT_EQ(2, player);
    // White's end of turn wiped the cursor from this square. The computer's turn must draw it
    // again, which is checked after the next call.
    EXPECT_EQ("unit_1.png", picture_on_square(3, 4));

    play_turn(); // the computer's turn reads no button
    EXPECT_EQ((std::vector<std::string>{"Computer...", "Computer Player not supported!"}),
              messages.list);
    EXPECT_EQ(1, player);
    EXPECT_EQ("cursor.png", picture_on_square(3, 4));
    EXPECT_EQ(board, board_text());
    EXPECT_EQ(0, unit_x);
    EXPECT_EQ(0, unit_y);
    EXPECT_EQ(0, moved_k);

    // White moves again.
    press({GP2X_BUTTON_CLICK});
    // The cursor never left (3,4), so this press chooses the man there and shows that white's
    // handler is reading buttons again.
    play_turn();
    EXPECT_STREQ("Choosed unit!", status_line);
    EXPECT_EQ(3, unit_x);

    // Any side other than white is the computer's in single-player mode.
    player = 0;
    // No button is queued for this call, as the computer's turn needs none.
    play_turn();
    EXPECT_STREQ("Computer Player not supported!", status_line);
    EXPECT_EQ(1, player);
}

TEST_F(TurnTest, TwoPlayerModeRunsBlacksHandlerForEveryPlayerButOne)
{
    // Besides the usual 2, the values 0, 3 and -1 show that the choice of handler tests for player
    // 1 alone.
    for (int side : {2, 0, 3, -1}) {
        start_turn(side, {{3, 6, BLACK_MAN}, {2, 3, WHITE_MAN}});
        // The cursor rests on the black man throughout. Black's handler accepts it as its own unit
        // and white's refuses it, so the message tells which one ran.
        cursor_x = 3, cursor_y = 6;
        press({GP2X_BUTTON_CLICK});
        play_turn();
        EXPECT_STREQ("Choosed unit!", status_line) << "player " << side;
        EXPECT_EQ(3, unit_x) << "player " << side;
        EXPECT_EQ(6, unit_y) << "player " << side;

        // Setting the flag by hand stands for a move made, without which the end of turn would be
        // refused.
        moved_k = 1;
        press({GP2X_BUTTON_Y});
        play_turn();
        EXPECT_STREQ("Player 1...", status_line) << "player " << side;
        EXPECT_EQ(1, player) << "player " << side;

        // Now white's handler: the black man is the enemy.
        press({GP2X_BUTTON_CLICK});
        play_turn();
        EXPECT_STREQ("This unit belongs to your enemy!", status_line) << "player " << side;
    }
}

TEST_F(TurnTest, TwoPlayersStepAndCaptureThroughTheButtonsWithTheLogAndMessagesOfEachMove)
{
    new_game();
    mode = 2;
    draw_field();
    const int R = GP2X_BUTTON_RIGHT, L = GP2X_BUTTON_LEFT, U = GP2X_BUTTON_UP, D = GP2X_BUTTON_DOWN;
    const int C = GP2X_BUTTON_CLICK, M = GP2X_BUTTON_B, N = GP2X_BUTTON_Y;
    // Each inner list holds the single press of one command. The cursor starts on (1,1) and
    // carries over between the sides: white ends on (3,4), so two rights and two downs bring black
    // to (5,6).
    std::vector<std::vector<int>> batches = {
        // White steps (2,3) to (3,4).
        {R}, {D}, {D}, {C}, {D}, {R}, {M}, {N},
        // Black steps (5,6) to (4,5).
        {R}, {R}, {D}, {D}, {C}, {U}, {L}, {M}, {N},
        // White jumps from (3,4) over (4,5) to (5,6).
        {U}, {L}, {C}, {D}, {R}, {D}, {R}, {M}, {N},
        // Black jumps back from (6,7) over (5,6) to (4,5).
        {R}, {D}, {C}, {U}, {L}, {U}, {L}, {M}, {N},
    };
    Shown_messages messages;
    std::string log;
    {
        Button_feeder feeder(batches);
        log = log_of([&] {
            // One call is made for each batch, and the feeder must be used up afterwards, so every
            // command has to read exactly its own press.
            for (size_t command = 0; command < batches.size(); command++)
                play_turn();
        });
        EXPECT_TRUE(feeder.done());
    }

    // Lines run from y = 1 down to 8 and characters from x = 1 to 8, with 1 for a white man and 3
    // for a black one. The 3 alone in the fifth line is the black man on (4,5).
    EXPECT_EQ("01010101\n"
              "10101010\n"
              "00010101\n"
              "00000000\n"
              "00030000\n"
              "30300030\n"
              "03030003\n"
              "30303030\n",
              board_text());
    EXPECT_EQ("Game: White [3,4] beats Black [4,5]!\n"
              "Game: Black [6,7] beats White [5,6]!\n",
              log);
    // In this game only white's plain step adds "Moved Unit!"; black's step and both captures go
    // from "Move unit!" straight to the end of turn.
    EXPECT_EQ((std::vector<std::string>{"Choosed unit!", "Move unit!", "Moved Unit!", "Player 2...",
                                        "Choosed unit!", "Move unit!", "Player 1...",
                                        "Choosed unit!", "Move unit!", "Player 2...",
                                        "Choosed unit!", "Move unit!", "Player 1..."}),
              messages.list);
    EXPECT_EQ(1, player);
    // Each side began with 8 and lost one man. The last move's target, (4,5), is still remembered
    // after the turn has ended.
    EXPECT_EQ(7, player_white);
    EXPECT_EQ(7, player_black);
    EXPECT_EQ(4, moved_x);
    EXPECT_EQ(5, moved_y);
    // (5,6) was emptied twice, first by black's step away from it and then by the capture of the
    // white man that had landed there.
    for (Square emptied : {Square{2, 3}, {3, 4}, {5, 6}, {6, 7}})
        EXPECT_EQ("black.png", picture_on_square(emptied.x, emptied.y))
            << "(" << emptied.x << "," << emptied.y << ")\n" << board_text();
    EXPECT_EQ("unit_3.png", picture_on_square(4, 5)) << board_text();
    EXPECT_EQ("unit_3.png", picture_on_square(4, 7)) << "a square the game never touched";
    EXPECT_EQ("white.png", picture_on_square(1, 1)) << "the cursor left its starting square";
}
