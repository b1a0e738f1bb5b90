// rules_test.cpp: the board and its rules without a screen: the starting position, the board's
// geometry, the cursor's wrap-around, and every move, refusal and capture of men and kings,
// checked on the board, the turn state and what each command reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board_text.h"
#include "game.h"

namespace {

// A fresh turn on an empty board but for the units: the side to move, nothing chosen, nothing
// moved, both counters at 8.
void start_turn(int side, const Position& units)
{
    // The order matters: new_game puts player back to 1, so the side is set last. new_game also
    // leaves the chosen unit, the last move and beat_k untouched, and run_moves relies on finding
    // moved_x, moved_y and beat_k at 0 after a refusal.
    forget_game();
    new_game();
    place_units(units);
    player = side;
}

// The side's command for the letter on the cursor's square, as its turn handler gives it; the
// end of turn in two-player words.
Board_report give(int side, char letter)
{
    Board_report report;
    // Only 'c' and 'm' are told apart; any other letter, such as the 'n' used below, ends the
    // turn. The words passed for that name the opponent, so side 1 announces player 2.
    if (letter == 'c')
        choose_command(side, &report);
    else if (letter == 'm')
        move_command(side, &report);
    else
        end_of_turn_command(side, side == 1 ? "Player 2..." : "Player 1...", &report);
    return report;
}

// The messages the status line shows, in order, and the last of them.
std::vector<std::string> shown(const Board_report& report)
{
    // Either message may be a null pointer, which means that it was not set, so the list holds
    // zero, one or two entries with the opening first.
    std::vector<std::string> messages;
    if (report.opening)
        messages.push_back(report.opening);
    if (report.closing)
        messages.push_back(report.closing);
    return messages;
}

std::string status(const Board_report& report)
{
    std::vector<std::string> messages = shown(report);
    // The closing message wins when there is one, otherwise the opening stands; a report with
    // neither gives an empty string.
    return messages.empty() ? "" : messages.back();
}

// The capture lines the command writes to the log.
std::string log_of(const Board_report& report)
{
    // The lines are joined without a separator because capture_line ends its text with a newline,
    // as the expected logs in the tables show. Their order is the order of the events, which is
    // how the king tests can check the order of captures.
    std::string log;
    for (int i = 0; i < report.count; i++) {
        const Board_event& event = report.events[i];
        if (event.kind != EVENT_CAPTURE)
            continue;
        char line[CAPTURE_LINE_SIZE];
        capture_line(event, line);
        log += line;
    }
    return log;
}

// The unit codes the report draws, by square: "" for a square it does not draw, the last code
// drawn for one it does, "cursor" where the cursor is drawn last.
std::string drawn(const Board_report& report, int x, int y)
{
    // Later events overwrite earlier ones, so a square drawn first as a unit and then covered by
    // the cursor gives "cursor". Events of other kinds on the same square leave the answer as it
    // was.
    std::string last;
    for (int i = 0; i < report.count; i++) {
        const Board_event& event = report.events[i];
        if (event.x != x || event.y != y)
            continue;
        if (event.kind == EVENT_SQUARE)
            last = std::to_string(event.code);
        else if (event.kind == EVENT_CURSOR)
            last = "cursor";
    }
    return last;
}

// One move command: the chosen unit, the cursor on the target, B pressed.
struct Move_case {
    const char* behaviour;
    int side;
    Position before;
    Square unit;
    Square target;
    // The last message expected. "Move unit!" is the command's opening, so that text here means
    // that no closing message may follow it.
    const char* status;
    Position after; // empty: refused, nothing changes
    // One line for each unit taken. An empty log also tells run_moves to expect beat_k at 0 after
    // a move.
    const char* log = "";
    // The counters expected after the command. They start at 8, so a 7 stands for one unit lost to
    // a man; king captures keep the default.
    int white_count = 8, black_count = 8;
    // The value set before the command: 1 plays a side whose move for this turn is already spent.
    // After a successful move run_moves expects 1 whatever stood here.
    int moved_k = 0;
};


void run_moves(const std::vector<Move_case>& cases)
{
    for (const Move_case& c : cases) {
        // This resets the turn state, so the chosen unit, the cursor and moved_k have to be set
        // after it. They are written straight into the globals, without the choose command, which
        // lets a case pick an enemy's unit or an empty square.
        start_turn(c.side, c.before);
        unit_x = c.unit.x, unit_y = c.unit.y;
        cursor_x = c.target.x, cursor_y = c.target.y;
        moved_k = c.moved_k;
        Board_report report = give(c.side, 'm');
        std::string why = std::string(c.behaviour) + "\nboard after:\n" + board_text();

        // Both the number and the order of messages are checked. A white man's step expects "Move
        // unit!" then "Moved Unit!", while his capture expects "Move unit!" alone.
        std::vector<std::string> expected_shown = {"Move unit!"};
        if (std::string(c.status) != "Move unit!")
            expected_shown.push_back(c.status);
        EXPECT_EQ(expected_shown, shown(report)) << why;
        EXPECT_EQ(c.status, status(report)) << why;
        EXPECT_EQ(c.log, log_of(report)) << why;
        EXPECT_EQ(c.white_count, player_white) << why;
        EXPECT_EQ(c.black_count, player_black) << why;
        // A move does not hand over the turn; the side stays the same until the turn is ended by
        // its own command.
        EXPECT_EQ(c.side, player) << why;

        bool moved = !c.after.empty();
        // On a refusal the board is compared with the one before the command, so a king's move
        // refused halfway along its path must not have taken anything yet.
        EXPECT_EQ(text_of(moved ? c.after : c.before), board_text()) << why;
        if (moved) {
            // The choice follows the unit to its new square. A second move command therefore
            // starts from the target, which the test of continued captures below depends on.
            EXPECT_EQ(c.target.x, unit_x) << why;
            EXPECT_EQ(c.target.y, unit_y) << why;
            EXPECT_EQ(c.target.x, moved_x) << why;
            EXPECT_EQ(c.target.y, moved_y) << why;
            EXPECT_EQ(1, moved_k) << why;
            EXPECT_EQ(std::string(c.log).empty() ? 0 : 1, beat_k) << why;
            // Every square that changed is redrawn as it is now; the cursor, not the mark, covers
            // the target.
            EXPECT_EQ("cursor", drawn(report, c.target.x, c.target.y)) << "the target of " << why;
            // For a capture from (4,3) over (5,4) to (6,5) three squares differ. The first two
            // must be drawn with the code now in field, which is 0, and the target is left out
            // because the cursor covers it.
            for (Square square : changed_squares(text_of(c.before), board_text()))
                if (square.x != c.target.x || square.y != c.target.y) {
                    EXPECT_EQ(std::to_string(field[square.x][square.y]),
                              drawn(report, square.x, square.y))
                        << "square (" << square.x << "," << square.y << ") of " << why;
                }
        } else {
            EXPECT_EQ(c.unit.x, unit_x) << why;
            EXPECT_EQ(c.unit.y, unit_y) << why;
            // The zeros come from the fresh turn, so these checks show that a refusal writes no
            // last move, even in the cases that begin with moved_k at 1.
            EXPECT_EQ(0, moved_x) << why;
            EXPECT_EQ(0, moved_y) << why;
            EXPECT_EQ(c.moved_k, moved_k) << why;
            EXPECT_EQ(0, beat_k) << why;
            EXPECT_EQ(0, report.count) << "a refusal draws nothing on the board: " << why;
        }
    }
}

} // namespace

TEST(Board, ANewGameSetsUpTwelveMenASideOnTheBlackSquares)
{
    std::memset(field, 0, sizeof field); // as the program starts
    // The values differ from those a new game sets, so the checks can tell what new_game resets
    // from what it leaves alone. With player at 1 or moved_k at 0 beforehand, a missing reset
    // would go unnoticed.
    unit_x = 3, unit_y = 4, beat_k = 1, moved_x = 5, moved_y = 6, moved_k = 1, player = 2;
    new_game();
    // Each line of the text is a row, from row 1 down, and each character a column. The first 1 is
    // thus the white man on (2,1), and the first 3 in the sixth line is the black man on (1,6).
    EXPECT_EQ("01010101\n"
              "10101010\n"
              "01010101\n"
              "00000000\n"
              "00000000\n"
              "30303030\n"
              "03030303\n"
              "30303030\n",
              board_text());
    EXPECT_EQ(1, player);
    EXPECT_EQ(1, cursor_x);
    EXPECT_EQ(1, cursor_y);
    EXPECT_EQ(0, moved_k);
    EXPECT_EQ(8, player_white);
    EXPECT_EQ(8, player_black);
    // The chosen unit and the last move are left as they were.
    EXPECT_EQ(3, unit_x);
    EXPECT_EQ(4, unit_y);
    EXPECT_EQ(1, beat_k);
    EXPECT_EQ(5, moved_x);
    EXPECT_EQ(6, moved_y);
    // The two elements are joined with a bitwise or, which gives 0 only when both are 0, so one
    // check covers border row and border column alike.
    for (int i = 0; i <= 8; i++)
        EXPECT_EQ(0, field[0][i] | field[i][0]) << "border element " << i;
}

TEST(Board, FillingTheBoardLeavesItsBorderEmpty)
{
    std::memset(field, 0, sizeof field);
    // A filler other than 0 is needed here, since after the memset a fill that spilled into row or
    // column 0 with zeros could not be seen.
    fill_array(4);
    for (int x = 0; x <= 8; x++)
        for (int y = 0; y <= 8; y++)
            EXPECT_EQ(x && y ? 4 : 0, field[x][y]) << "(" << x << "," << y << ")";
    // The field is global and outlives the test, so the fours are cleared away again.
    fill_array(0);
}

TEST(Board, OddColumnPlusRowIsBlackAndADiagonalGoesAsFarAcrossAsDown)
{
    // (2,1) adds up to 3 and is black, (8,8) adds up to 16 and is not.
    struct {
        int x, y, black;
    } squares[] = {{1, 1, 0}, {2, 1, 1}, {8, 8, 0}, {1, 8, 1}, {5, 4, 1}};
    for (auto s : squares)
        EXPECT_EQ(s.black, is_black(s.x, s.y)) << "(" << s.x << "," << s.y << ")";

    // From (1,2) to (4,5) is three across and three down, so it is a diagonal; to (2,4) is one
    // across and two down, so it is not. A square counts as diagonal to itself, which is why a
    // king's own square must be turned down for another reason: it is occupied.
    struct {
        int x1, y1, x2, y2, diagonal;
    } pairs[] = {{3, 3, 3, 3, 1}, {1, 2, 4, 5, 1}, {1, 2, 2, 4, 0}, {8, 1, 1, 8, 1}, {4, 4, 6, 4, 0}};
    for (auto p : pairs)
        EXPECT_EQ(p.diagonal, is_diagonally(p.x1, p.y1, p.x2, p.y2))
            << "(" << p.x1 << "," << p.y1 << ") against (" << p.x2 << "," << p.y2 << ")";
}

TEST(Board, TheCursorStepsOneSquareAndWrapsAtEveryEdge)
{
    // Up lowers the row and down raises it. At an edge only the coordinate that leaves the board
    // wraps, so 'l' from (1,5) gives (8,5). The last four letters are commands and must leave the
    // cursor where it is.
    struct {
        int x, y;
        char letter;
        int new_x, new_y;
    } cases[] = {
        {4, 4, 'l', 3, 4}, {4, 4, 'r', 5, 4}, {4, 4, 'u', 4, 3}, {4, 4, 'd', 4, 5},
        {1, 5, 'l', 8, 5}, {8, 5, 'r', 1, 5}, {5, 1, 'u', 5, 8}, {5, 8, 'd', 5, 1},
        {4, 4, 'c', 4, 4}, {4, 4, 'm', 4, 4}, {4, 4, 'n', 4, 4}, {4, 4, 'e', 4, 4},
    };
    for (auto c : cases) {
        cursor_x = c.x, cursor_y = c.y;
        move_cursor(c.letter);
        EXPECT_EQ(c.new_x, cursor_x) << c.letter << " from (" << c.x << "," << c.y << ")";
        EXPECT_EQ(c.new_y, cursor_y) << c.letter << " from (" << c.x << "," << c.y << ")";
    }
}

TEST(Rules, TheMoveCommandChecksTheTargetThenTheTurnThenTheChosenUnit)
{
    // The order of the checks is pinned by cases with two faults at once. An occupied target with
    // moved_k at 1 reports the place, not the spent move, and a spent move with nothing chosen
    // reports the move. A wrong choice adds no message. The unit {0, 0} points at the empty border
    // and so means that nothing is chosen. The trailing "", 8, 8 only fill the log and counters so
    // that moved_k can be given.
    run_moves({
        {"no unit chosen: nothing moves, the status keeps its first message", 1,
         {{2, 3, WHITE_MAN}}, {0, 0}, {3, 4}, "Move unit!", {}},
        {"the chosen square holds an enemy man", 1, {{2, 3, BLACK_MAN}}, {2, 3}, {3, 4},
         "Move unit!", {}},
        {"the chosen square holds an enemy king", 2, {{4, 5, WHITE_KING}}, {4, 5}, {3, 4},
         "Move unit!", {}},
        {"the chosen square is empty", 2, {{1, 6, BLACK_MAN}}, {2, 7}, {2, 5}, "Move unit!", {}},
        {"an enemy on the target", 1, {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}}, {2, 3}, {3, 4},
         "The place is not free!", {}},
        {"an own unit on the target", 2, {{4, 5, BLACK_MAN}, {3, 4, BLACK_MAN}}, {4, 5}, {3, 4},
         "The place is not free!", {}},
        {"the chosen unit's own square as the target", 1, {{4, 5, WHITE_KING}}, {4, 5}, {4, 5},
         "The place is not free!", {}},
        {"an occupied target is refused before anything is chosen", 2, {{3, 4, WHITE_MAN}},
         {0, 0}, {3, 4}, "The place is not free!", {}},
        {"an occupied target is refused before the move already made", 1,
         {{3, 4, WHITE_MAN}, {4, 5, BLACK_MAN}}, {3, 4}, {4, 5}, "The place is not free!", {}, "",
         8, 8, 1},
        {"white's second move in a turn", 1, {{3, 4, WHITE_MAN}}, {3, 4}, {4, 5},
         "You have already done your move!", {}, "", 8, 8, 1},
        {"black's second move in a turn", 2, {{4, 5, BLACK_KING}}, {4, 5}, {2, 3},
         "You have already done your move!", {}, "", 8, 8, 1},
        {"a second move with nothing chosen", 1, {}, {0, 0}, {4, 5},
         "You have already done your move!", {}, "", 8, 8, 1},
    });
}

TEST(Rules, WhiteManStepsAndCapturesForwardAndIsCrownedOnRowEight)
{
    // A step reports "Moved Unit!" while a capture leaves just the opening message and a log line.
    // The extra black man on (3,4) shows that a jump from (4,3) to (6,5) clears (5,4) and nothing
    // else. A king that is taken lowers black's counter by one, just like a man. Reaching row 8
    // changes the unit's code to the king's, by step and by capture alike.
    run_moves({
        {"white man steps forward to the right", 1, {{2, 3, WHITE_MAN}}, {2, 3}, {3, 4},
         "Moved Unit!", {{3, 4, WHITE_MAN}}},
        {"white man steps forward to the left", 1, {{2, 3, WHITE_MAN}}, {2, 3}, {1, 4},
         "Moved Unit!", {{1, 4, WHITE_MAN}}},
        {"white man crowned by a step onto row 8", 1, {{2, 7, WHITE_MAN}}, {2, 7}, {3, 8},
         "Moved Unit!", {{3, 8, WHITE_KING}}},
        {"white man captures to the right and only the man it jumps", 1,
         {{4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {3, 4, BLACK_MAN}}, {4, 3}, {6, 5}, "Move unit!",
         {{6, 5, WHITE_MAN}, {3, 4, BLACK_MAN}}, "Game: White [4,3] beats Black [5,4]!\n", 8, 7},
        {"white man captures a black king to the left", 1, {{4, 3, WHITE_MAN}, {3, 4, BLACK_KING}},
         {4, 3}, {2, 5}, "Move unit!", {{2, 5, WHITE_MAN}}, "Game: White [4,3] beats Black [3,4]!\n",
         8, 7},
        {"white man crowned by a capture onto row 8", 1, {{1, 6, WHITE_MAN}, {2, 7, BLACK_MAN}},
         {1, 6}, {3, 8}, "Move unit!", {{3, 8, WHITE_KING}}, "Game: White [1,6] beats Black [2,7]!\n",
         8, 7},
    });
}

TEST(Rules, WhiteManRefusesWithAMessageForEveryOtherTarget)
{
    // Colour is checked first, then direction, then the shape of the move. From (3,4), the target
    // (2,2) adds up to 4 and fails on colour although it also lies behind. (5,4) is black but on
    // the same row, so it fails on direction. From (2,3), (2,5) is black and forward, so only the
    // shape is left to refuse it. Without an enemy on the square between, a two-square jump gets
    // the same message as a wrong shape.
    run_moves({
        {"white: one square straight ahead is a white square", 1, {{2, 3, WHITE_MAN}}, {2, 3},
         {2, 4}, "No unit can enter this place!", {}},
        {"white: a white square behind is refused for its colour before its direction", 1,
         {{3, 4, WHITE_MAN}}, {3, 4}, {2, 2}, "No unit can enter this place!", {}},
        {"white man cannot step backwards", 1, {{3, 4, WHITE_MAN}}, {3, 4}, {2, 3},
         "Please move foreward!", {}},
        {"white man cannot move sideways on its row", 1, {{3, 4, WHITE_MAN}}, {3, 4}, {5, 4},
         "Please move foreward!", {}},
        {"white man cannot capture backwards", 1, {{4, 5, WHITE_MAN}, {3, 4, BLACK_MAN}}, {4, 5},
         {2, 3}, "Please move foreward!", {}},
        {"white man cannot go two squares straight ahead", 1, {{2, 3, WHITE_MAN}}, {2, 3}, {2, 5},
         "You'r not allowed to do this!", {}},
        {"white man cannot jump an empty square", 1, {{4, 3, WHITE_MAN}}, {4, 3}, {6, 5},
         "You'r not allowed to do this!", {}},
        {"white man cannot jump its own man", 1, {{4, 3, WHITE_MAN}, {5, 4, WHITE_MAN}}, {4, 3},
         {6, 5}, "You'r not allowed to do this!", {}},
        {"white man cannot jump its own king", 1, {{4, 3, WHITE_MAN}, {3, 4, WHITE_KING}}, {4, 3},
         {2, 5}, "You'r not allowed to do this!", {}},
        {"white man jumps only the square on the side of its target", 1,
         {{4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}}, {4, 3}, {2, 5}, "You'r not allowed to do this!", {}},
        {"white man cannot jump two units at once", 1,
         {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {4, 5, BLACK_MAN}}, {2, 3}, {5, 6},
         "You'r not allowed to do this!", {}},
        {"white man cannot go three columns over one row", 1, {{3, 4, WHITE_MAN}}, {3, 4}, {6, 5},
         "You'r not allowed to do this!", {}},
    });
}

TEST(Rules, BlackManStepsSilentlyCapturesForwardAndIsCrownedOnRowOne)
{
    // Black's forward is towards lower rows, and it is white's counter that drops to 7. Unlike
    // white's, a black man's step adds no closing message, so here the board and the drawn
    // squares, not the status, tell a step from a silent refusal.
    run_moves({
        {"black man steps forward to the right with no message of its own", 2,
         {{1, 6, BLACK_MAN}}, {1, 6}, {2, 5}, "Move unit!", {{2, 5, BLACK_MAN}}},
        {"black man steps forward to the left", 2, {{3, 6, BLACK_MAN}}, {3, 6}, {2, 5},
         "Move unit!", {{2, 5, BLACK_MAN}}},
        {"black man crowned by a step onto row 1", 2, {{3, 2, BLACK_MAN}}, {3, 2}, {2, 1},
         "Move unit!", {{2, 1, BLACK_KING}}},
        {"black man captures to the right and only the man it jumps", 2,
         {{3, 6, BLACK_MAN}, {4, 5, WHITE_MAN}, {2, 5, WHITE_MAN}}, {3, 6}, {5, 4}, "Move unit!",
         {{5, 4, BLACK_MAN}, {2, 5, WHITE_MAN}}, "Game: Black [3,6] beats White [4,5]!\n", 7, 8},
        {"black man captures a white king to the left", 2, {{5, 6, BLACK_MAN}, {4, 5, WHITE_KING}},
         {5, 6}, {3, 4}, "Move unit!", {{3, 4, BLACK_MAN}}, "Game: Black [5,6] beats White [4,5]!\n",
         7, 8},
        {"black man crowned by a capture onto row 1", 2, {{4, 3, BLACK_MAN}, {3, 2, WHITE_MAN}},
         {4, 3}, {2, 1}, "Move unit!", {{2, 1, BLACK_KING}}, "Game: Black [4,3] beats White [3,2]!\n",
         7, 8},
    });
}

TEST(Rules, BlackManRefusesInItsOwnWordsOrSilently)
{
    // Colour and direction are refused as for white, but what follows differs. A jump of two
    // across and two down has a message of its own: one for an empty square between, another for
    // an own unit there. Other shapes are refused with the opening message alone: from (3,6), both
    // (3,4) and (6,5) are black and forward, yet neither is a step or a jump.
    run_moves({
        {"black: one square straight ahead is a white square", 2, {{3, 6, BLACK_MAN}}, {3, 6},
         {3, 5}, "No unit can enter this place!", {}},
        {"black: a white square behind is refused for its colour", 2, {{3, 6, BLACK_MAN}}, {3, 6},
         {4, 8}, "No unit can enter this place!", {}},
        {"black man cannot step backwards", 2, {{2, 5, BLACK_MAN}}, {2, 5}, {3, 6},
         "Please move foreward!", {}},
        {"black man cannot move sideways on its row", 2, {{2, 5, BLACK_MAN}}, {2, 5}, {4, 5},
         "Please move foreward!", {}},
        {"black man cannot capture backwards", 2, {{2, 3, BLACK_MAN}, {3, 4, WHITE_MAN}}, {2, 3},
         {4, 5}, "Please move foreward!", {}},
        {"black man two squares straight ahead: silent", 2, {{3, 6, BLACK_MAN}}, {3, 6}, {3, 4},
         "Move unit!", {}},
        {"black man three columns over one row: silent", 2, {{3, 6, BLACK_MAN}}, {3, 6}, {6, 5},
         "Move unit!", {}},
        {"black man cannot jump two units at once: silent", 2,
         {{2, 7, BLACK_MAN}, {3, 6, WHITE_MAN}, {4, 5, WHITE_MAN}}, {2, 7}, {5, 4}, "Move unit!", {}},
        {"black man jumping an empty square to the right", 2, {{3, 6, BLACK_MAN}}, {3, 6}, {5, 4},
         "You can't go 2 fields!", {}},
        {"black man jumping an empty square to the left", 2, {{3, 6, BLACK_MAN}}, {3, 6}, {1, 4},
         "You can't go 2 fields!", {}},
        {"black man jumps only the square on the side of its target", 2,
         {{3, 6, BLACK_MAN}, {4, 5, WHITE_MAN}}, {3, 6}, {1, 4}, "You can't go 2 fields!", {}},
        {"black man jumping its own man to the right", 2, {{3, 6, BLACK_MAN}, {4, 5, BLACK_MAN}},
         {3, 6}, {5, 4}, "You can't kill your units!", {}},
        {"black man jumping its own king to the left", 2, {{5, 6, BLACK_MAN}, {4, 5, BLACK_KING}},
         {5, 6}, {3, 4}, "You can't kill your units!", {}},
    });
}

TEST(Rules, KingGoesAlongADiagonalAndTakesEveryEnemyItPassesInPathOrder)
{
    // The cases with captures keep both counters at the default 8, because a king's captures do
    // not touch them. From (8,7) to (2,1) the king meets (7,6), (5,4) and (3,2) in that order, and
    // the log must list them so, with the king's starting square in each line. beat_k is expected
    // to be 1 even then, as it is a flag and not a count. Only squares between start and target
    // are cleared, so a man on (5,6) survives a landing on (4,5).
    run_moves({
        {"white king steps one square", 1, {{1, 2, WHITE_KING}}, {1, 2}, {2, 3}, "Moved unit!",
         {{2, 3, WHITE_KING}}},
        {"white king goes far backwards over empty squares", 1, {{6, 7, WHITE_KING}}, {6, 7},
         {1, 2}, "Moved unit!", {{1, 2, WHITE_KING}}},
        {"white king takes the unit next to it and lands far behind", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}}, {1, 2}, {5, 6}, "Moved unit!", {{5, 6, WHITE_KING}},
         "Game: White [1,2] beats Black [2,3]!\n"},
        {"white king takes the unit next to the target", 1, {{1, 2, WHITE_KING}, {3, 4, BLACK_MAN}},
         {1, 2}, {4, 5}, "Moved unit!", {{4, 5, WHITE_KING}}, "Game: White [1,2] beats Black [3,4]!\n"},
        {"white king takes two units, a man and a king, in one move", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}, {4, 5, BLACK_KING}}, {1, 2}, {5, 6}, "Moved unit!",
         {{5, 6, WHITE_KING}},
         "Game: White [1,2] beats Black [2,3]!\nGame: White [1,2] beats Black [4,5]!\n"},
        {"white king takes three units walking up and left", 1,
         {{8, 7, WHITE_KING}, {7, 6, BLACK_MAN}, {5, 4, BLACK_MAN}, {3, 2, BLACK_KING}}, {8, 7},
         {2, 1}, "Moved unit!", {{2, 1, WHITE_KING}},
         "Game: White [8,7] beats Black [7,6]!\nGame: White [8,7] beats Black [5,4]!\n"
         "Game: White [8,7] beats Black [3,2]!\n"},
        {"white king takes walking up and right", 1, {{2, 7, WHITE_KING}, {4, 5, BLACK_MAN}},
         {2, 7}, {6, 3}, "Moved unit!", {{6, 3, WHITE_KING}}, "Game: White [2,7] beats Black [4,5]!\n"},
        {"white king takes walking down and left", 1, {{7, 2, WHITE_KING}, {5, 4, BLACK_KING}},
         {7, 2}, {3, 6}, "Moved unit!", {{3, 6, WHITE_KING}}, "Game: White [7,2] beats Black [5,4]!\n"},
        {"white king leaves the units beyond its target", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}, {5, 6, BLACK_MAN}}, {1, 2}, {4, 5}, "Moved unit!",
         {{4, 5, WHITE_KING}, {5, 6, BLACK_MAN}}, "Game: White [1,2] beats Black [2,3]!\n"},
        {"black king steps backwards", 2, {{4, 3, BLACK_KING}}, {4, 3}, {6, 5}, "Moved unit!",
         {{6, 5, BLACK_KING}}},
        {"black king takes a white king like a white man", 2,
         {{8, 1, BLACK_KING}, {6, 3, WHITE_KING}, {4, 5, WHITE_MAN}}, {8, 1}, {2, 7}, "Moved unit!",
         {{2, 7, BLACK_KING}},
         "Game: Black [8,1] beats White [6,3]!\nGame: Black [8,1] beats White [4,5]!\n"},
    });
}

TEST(Rules, KingRefusesOffTheDiagonalOverItsOwnUnitsAndOverUnitsSideBySide)
{
    // The three targets off the diagonal are black squares, so colour cannot be what refuses them.
    // On a diagonal the path is judged from the king outwards, and the first fault decides: with
    // enemies on (2,3) and (3,4) and an own man on (5,6), the pair is reported. Where an own unit
    // stands right behind an enemy, both rules fail on the same square and the own unit is the one
    // named. The cases with an enemy ahead of the fault also show that it is not taken.
    run_moves({
        {"white king: three columns over one row", 1, {{4, 5, WHITE_KING}}, {4, 5}, {7, 4},
         "Please move diagonally!", {}},
        {"white king: straight down its column", 1, {{4, 5, WHITE_KING}}, {4, 5}, {4, 7},
         "Please move diagonally!", {}},
        {"black king: two squares along its row", 2, {{5, 6, BLACK_KING}}, {5, 6}, {7, 6},
         "Please move diagonally!", {}},
        {"white king: two enemies side by side", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}, {3, 4, BLACK_MAN}}, {1, 2}, {4, 5},
         "You can't beat units tandemly!", {}},
        {"white king: two enemies side by side at the far end of the path", 1,
         {{1, 2, WHITE_KING}, {3, 4, BLACK_MAN}, {4, 5, BLACK_KING}}, {1, 2}, {6, 7},
         "You can't beat units tandemly!", {}},
        {"white king: its own man next to it", 1, {{1, 2, WHITE_KING}, {2, 3, WHITE_MAN}}, {1, 2},
         {3, 4}, "You can't beat your units!", {}},
        {"white king: its own man right behind an enemy is an own unit, not a tandem", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}, {3, 4, WHITE_MAN}}, {1, 2}, {4, 5},
         "You can't beat your units!", {}},
        {"white king: its own king further on, after a capture", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}, {4, 5, WHITE_KING}}, {1, 2}, {6, 7},
         "You can't beat your units!", {}},
        {"white king: the first fault on the path decides", 1,
         {{1, 2, WHITE_KING}, {2, 3, BLACK_MAN}, {3, 4, BLACK_MAN}, {5, 6, WHITE_MAN}}, {1, 2},
         {6, 7}, "You can't beat units tandemly!", {}},
        {"black king: two enemies side by side", 2,
         {{5, 6, BLACK_KING}, {4, 5, WHITE_MAN}, {3, 4, WHITE_KING}}, {5, 6}, {2, 3},
         "You can't beat units tandemly!", {}},
        {"black king: its own man behind an enemy", 2,
         {{5, 6, BLACK_KING}, {4, 5, WHITE_MAN}, {3, 4, BLACK_MAN}}, {5, 6}, {2, 3},
         "You can't beat your units!", {}},
    });
}

TEST(Rules, AKingsPathRefusesOnlyTheMoversOwnUnitsAndTwoUnitsInARow)
{
    // The path is the same in all cases, (1,2) to (4,5), so the squares that matter are (2,3) and
    // (3,4). A steps value of 1 starts the check at (3,4) and passes over an own man on (2,3). A
    // previous_code of 3 acts as a unit standing just before the first square: it clashes with a
    // unit on (2,3), but an empty (2,3) breaks the pair and a man on (3,4) is then accepted.
    const struct {
        const char* behaviour;
        int player;
        Position board;
        int steps, previous_code;
        int result;
        const char* status; // "" when nothing is shown
    } cases[] = {
        {"an empty path", 1, {}, 0, 0, 1, ""},
        {"a single enemy for white", 1, {{2, 3, BLACK_MAN}}, 0, 0, 1, ""},
        {"a white man is white's own unit", 1, {{2, 3, WHITE_MAN}}, 0, 0, 0, "You can't beat your units!"},
        {"a white man is black's enemy", 2, {{2, 3, WHITE_MAN}}, 0, 0, 1, ""},
        {"a black king is black's own unit", 2, {{3, 4, BLACK_KING}}, 0, 0, 0, "You can't beat your units!"},
        {"player 0 owns no unit", 0, {{2, 3, WHITE_MAN}}, 0, 0, 1, ""},
        {"player 3 owns no unit", 3, {{2, 3, BLACK_MAN}}, 0, 0, 1, ""},
        {"player 0 still meets units side by side", 0, {{2, 3, WHITE_MAN}, {3, 4, WHITE_MAN}}, 0, 0,
         0, "You can't beat units tandemly!"},
        {"steps already taken skip the squares near the start", 1, {{2, 3, WHITE_MAN}}, 1, 0, 1, ""},
        {"the previous code meets a unit on the first square", 1, {{2, 3, BLACK_MAN}}, 0, 3, 0,
         "You can't beat units tandemly!"},
        {"the previous code before an empty square", 1, {{3, 4, BLACK_MAN}}, 0, 3, 1, ""},
        {"an own unit is reported before the previous code", 1, {{2, 3, WHITE_MAN}}, 0, 3, 0,
         "You can't beat your units!"},
    };
    for (const auto& c : cases) {
        start_turn(c.player, c.board);
        Board_report report;
        // Cleared first, so that a message found afterwards can only come from is_moveable.
        report.closing = nullptr;
        // The check is called directly, without a move command around it, and no king needs to
        // stand on (1,2): the side comes from the argument, not from the unit at the start.
        int result = is_moveable(c.player, 1, 2, 4, 5, c.steps, c.previous_code, &report);
        std::string why = std::string(c.behaviour) + "\n" + board_text();
        EXPECT_EQ(c.result, result) << why;
        EXPECT_EQ(c.status, std::string(report.closing ? report.closing : "")) << why;
        // is_moveable only judges the path. Even when it accepts an enemy on the way, that unit is
        // still on the board afterwards.
        EXPECT_EQ(text_of(c.board), board_text()) << why;
    }
}

TEST(Rules, AKingsPathIsCheckedForTheSideThatMovesWhateverPlayerHolds)
{
    // The turn state says black, but white's command moves white's king: the white man on its
    // path is white's own.
    for (int side : {1, 2}) {
        int king = side == 1 ? WHITE_KING : BLACK_KING, own = side == 1 ? WHITE_MAN : BLACK_MAN;
        // The turn is given to the other side on purpose. If the check went by player, the man on
        // (3,4) would count as an enemy, and the king would take it on the way to (5,6) instead of
        // being refused.
        start_turn(side == 1 ? 2 : 1, {{1, 2, king}, {3, 4, own}});
        unit_x = 1, unit_y = 2, cursor_x = 5, cursor_y = 6;
        Board_report report = give(side, 'm');
        EXPECT_EQ("You can't beat your units!", status(report)) << "side " << side << "\n"
                                                               << board_text();
        EXPECT_EQ(text_of({{1, 2, king}, {3, 4, own}}), board_text()) << "side " << side;
    }
}

TEST(Rules, AManCaptureLowersTheOtherCounterEvenBelowZeroAndAKingCaptureNeither)
{
    start_turn(1, {{4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}});
    // Set after start_turn, which puts both counters back to 8. One capture must then give -1, so
    // the counter is lowered without stopping at 0.
    player_black = 0;
    unit_x = 4, unit_y = 3, cursor_x = 6, cursor_y = 5;
    give(1, 'm');
    EXPECT_EQ(-1, player_black) << board_text();
    EXPECT_EQ(8, player_white) << board_text();

    start_turn(2, {{3, 6, BLACK_MAN}, {4, 5, WHITE_KING}});
    player_white = 0;
    unit_x = 3, unit_y = 6, cursor_x = 5, cursor_y = 4;
    give(2, 'm');
    EXPECT_EQ(-1, player_white) << board_text();
    EXPECT_EQ(8, player_black) << board_text();

    // The king passes (7,2) and (5,4), with the empty (6,3) between them, and lands on (4,5). Both
    // men disappear, yet white's counter stays at 0, where counting them would give -2.
    start_turn(2, {{8, 1, BLACK_KING}, {7, 2, WHITE_MAN}, {5, 4, WHITE_MAN}});
    player_white = 0, player_black = 3;
    unit_x = 8, unit_y = 1, cursor_x = 4, cursor_y = 5;
    give(2, 'm');
    EXPECT_EQ(text_of({{4, 5, BLACK_KING}}), board_text());
    EXPECT_EQ(0, player_white) << board_text();
    EXPECT_EQ(3, player_black) << board_text();
}

TEST(Rules, AMoveWithoutCaptureLeavesTheCaptureFlagAsItWas)
{
    for (int side : {1, 2}) {
        int man = side == 1 ? WHITE_MAN : BLACK_MAN, king = side == 1 ? WHITE_KING : BLACK_KING;
        for (int code : {man, king}) {
            start_turn(side, {{4, 5, code}});
            // Set by hand after the fresh turn, as if left from an earlier capture. A plain move
            // must keep it, so beat_k tells of a capture in this move only if it was 0 beforehand.
            beat_k = 1;
            // One step diagonally forward, to (5,6) for white and (5,4) for black, is a legal move
            // for man and king alike, so one target serves both codes.
            unit_x = 4, unit_y = 5, cursor_x = 5, cursor_y = side == 1 ? 6 : 4;
            give(side, 'm');
            // Shows that the move really took place; after a refusal, an unchanged beat_k would
            // prove nothing.
            EXPECT_EQ(1, moved_k) << "code " << code << "\n" << board_text();
            EXPECT_EQ(1, beat_k) << "code " << code << "\n" << board_text();
        }
    }
}

TEST(Rules, ACaptureNeverContinuesAndTheTurnCanOnlyEnd)
{
    // White could jump on from (4,5) over (5,6), but its one move is spent.
    start_turn(1, {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {5, 6, BLACK_MAN}});
    unit_x = 2, unit_y = 3, cursor_x = 4, cursor_y = 5;
    std::string log = log_of(give(1, 'm'));
    EXPECT_EQ("Game: White [2,3] beats Black [3,4]!\n", log);
    // Only the cursor is set, since the choice has followed the man to (4,5). The jump over (5,6)
    // to the free (6,7) would be a proper capture, which leaves the spent move as the sole reason
    // to refuse it.
    cursor_x = 6, cursor_y = 7;
    Board_report report = give(1, 'm');
    log = log_of(report);
    EXPECT_EQ("", log);
    EXPECT_EQ("You have already done your move!", status(report)) << board_text();
    EXPECT_EQ(text_of({{4, 5, WHITE_MAN}, {5, 6, BLACK_MAN}}), board_text());
    EXPECT_EQ(7, player_black);
    // With its move spent, the side can still end the turn, and the status then calls the other
    // player.
    EXPECT_EQ("Player 2...", status(give(1, 'n'))) << board_text();

    // The same for a king, and for a man chosen again after the move.
    start_turn(2, {{6, 7, BLACK_KING}, {4, 5, WHITE_MAN}, {2, 5, BLACK_MAN}, {3, 2, WHITE_MAN}});
    // The king goes from (6,7) over the man on (4,5) to (3,4). Its next target, (1,2), lies on a
    // free diagonal, so again nothing but the spent move stands in the way.
    unit_x = 6, unit_y = 7, cursor_x = 3, cursor_y = 4;
    log = log_of(give(2, 'm'));
    EXPECT_EQ("Game: Black [6,7] beats White [4,5]!\n", log);
    cursor_x = 1, cursor_y = 2;
    EXPECT_EQ("You have already done your move!", status(give(2, 'm'))) << board_text();
    // Choosing still works after the move, but it does not give the move back: the newly chosen
    // man on (2,5) has a free forward step to (1,4) and is refused all the same. The final board
    // check confirms that neither refused command changed anything.
    cursor_x = 2, cursor_y = 5;
    EXPECT_EQ("Choosed unit!", status(give(2, 'c'))) << board_text();
    cursor_x = 1, cursor_y = 4;
    EXPECT_EQ("You have already done your move!", status(give(2, 'm'))) << board_text();
    EXPECT_EQ(text_of({{3, 4, BLACK_KING}, {2, 5, BLACK_MAN}, {3, 2, WHITE_MAN}}), board_text());
}
