// rules_test.cpp: the turn commands, the moves of men and kings, and the turn loop, played
// through pushed button presses and checked on the board, the status line, the log and the screen.
#include "harness.h"

#include <string>
#include <vector>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "player.h"

using RulesTest = Headless;

struct Unit {
    int x, y, code;
};
using Position = std::vector<Unit>;

struct Square {
    int x, y;
};

// The board text of a position on an otherwise empty board.
static std::string text_of(const Position& units)
{
    std::string rows(8 * 9, '0');
    for (int y = 0; y < 8; y++)
        rows[y * 9 + 8] = '\n';
    for (Unit unit : units) {
        EXPECT_TRUE(is_black(unit.x, unit.y)) << "a unit on the white square (" << unit.x << ","
                                              << unit.y << ")";
        rows[(unit.y - 1) * 9 + unit.x - 1] = char('0' + unit.code);
    }
    return rows;
}

// A fresh turn on an empty board but for the units: the side to move, two-player mode,
// nothing chosen, nothing moved, both counters at 8, a blank screen.
static void start_turn(int side, const Position& units)
{
    clear_game();
    set_board(text_of(units));
    player = side;
    mode = 2;
    status_line[0] = '\0';
    SDL_FillRect(screen, nullptr, 0);
}

// One command: its button pressed, then one call of the handler of the side.
static void give(int side, int button)
{
    press({button});
    if (side == 1)
        turn_player_1();
    else
        turn_player_2();
}

// What a square shows once redrawn from the board.
static std::string square_picture(int x, int y)
{
    if (!is_black(x, y))
        return "white.png";
    int code = field[x][y];
    return code ? "unit_" + std::to_string(code) + ".png" : "black.png";
}

// A square that nothing has drawn on since start_turn.
static const std::string undrawn = "?(0,0,0)";

static int drawn_squares()
{
    int drawn = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            drawn += picture_on_square(x, y) != undrawn;
    return drawn;
}

// The status messages in the order the screen presented them.
class Shown_messages {
public:
    Shown_messages()
    {
        on_flip = [this] {
            if (status_line[0] && (list.empty() || list.back() != status_line))
                list.push_back(status_line);
        };
    }
    ~Shown_messages() { on_flip = nullptr; }
    std::vector<std::string> list;
};

// One move command: the chosen unit, the cursor on the target, B pressed.
struct Move_case {
    const char* behaviour;
    int side;
    Position before;
    Square unit;
    Square target;
    const char* status;
    Position after; // empty: refused, nothing changes
    const char* log = "";
    int white_count = 8, black_count = 8;
    int moved_k = 0;
};

static void run_moves(const std::vector<Move_case>& cases)
{
    for (const Move_case& c : cases) {
        start_turn(c.side, c.before);
        unit_x = c.unit.x, unit_y = c.unit.y;
        cursor_x = c.target.x, cursor_y = c.target.y;
        moved_k = c.moved_k;
        std::string log;
        std::vector<std::string> shown;
        {
            Shown_messages messages;
            log = log_of([&] { give(c.side, GP2X_BUTTON_B); });
            shown = messages.list;
        }
        std::string why = std::string(c.behaviour) + "\nboard after:\n" + board_text();

        std::vector<std::string> expected_shown = {"Move unit!"};
        if (std::string(c.status) != "Move unit!")
            expected_shown.push_back(c.status);
        EXPECT_EQ(expected_shown, shown) << why;
        EXPECT_EQ(c.status, std::string(status_line)) << why;
        EXPECT_EQ(c.log, log) << why;
        EXPECT_EQ(c.white_count, player_white) << why;
        EXPECT_EQ(c.black_count, player_black) << why;
        EXPECT_EQ(c.side, player) << why;

        bool moved = !c.after.empty();
        EXPECT_EQ(text_of(moved ? c.after : c.before), board_text()) << why;
        if (moved) {
            EXPECT_EQ(c.target.x, unit_x) << why;
            EXPECT_EQ(c.target.y, unit_y) << why;
            EXPECT_EQ(c.target.x, moved_x) << why;
            EXPECT_EQ(c.target.y, moved_y) << why;
            EXPECT_EQ(1, moved_k) << why;
            EXPECT_EQ(std::string(c.log).empty() ? 0 : 1, beat_k) << why;
            // Every square that changed is redrawn; the cursor, not the mark, covers the target.
            std::string before = text_of(c.before), after = board_text();
            for (int x = 1; x <= 8; x++)
                for (int y = 1; y <= 8; y++) {
                    int i = (y - 1) * 9 + x - 1;
                    bool target = x == c.target.x && y == c.target.y;
                    if (target || before[i] != after[i]) {
                        EXPECT_EQ(target ? "cursor.png" : square_picture(x, y),
                                  picture_on_square(x, y))
                            << "square (" << x << "," << y << ") of " << why;
                    }
                }
        } else {
            EXPECT_EQ(c.unit.x, unit_x) << why;
            EXPECT_EQ(c.unit.y, unit_y) << why;
            EXPECT_EQ(0, moved_x) << why;
            EXPECT_EQ(0, moved_y) << why;
            EXPECT_EQ(c.moved_k, moved_k) << why;
            EXPECT_EQ(0, beat_k) << why;
            EXPECT_EQ(0, drawn_squares()) << "a refusal draws nothing on the board: " << why;
        }
    }
}

TEST_F(RulesTest, TheMoveCommandChecksTheTargetThenTheTurnThenTheChosenUnit)
{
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

TEST_F(RulesTest, WhiteManStepsAndCapturesForwardAndIsCrownedOnRowEight)
{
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

TEST_F(RulesTest, WhiteManRefusesWithAMessageForEveryOtherTarget)
{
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

TEST_F(RulesTest, BlackManStepsSilentlyCapturesForwardAndIsCrownedOnRowOne)
{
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

TEST_F(RulesTest, BlackManRefusesInItsOwnWordsOrSilently)
{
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

TEST_F(RulesTest, KingGoesAlongADiagonalAndTakesEveryEnemyItPassesInPathOrder)
{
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

TEST_F(RulesTest, KingRefusesOffTheDiagonalOverItsOwnUnitsAndOverUnitsSideBySide)
{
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

TEST_F(RulesTest, KingPathTestReadsThePlayerTheStepsAndThePreviousCode)
{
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
        int result = is_moveable(1, 2, 4, 5, c.steps, c.previous_code);
        std::string why = std::string(c.behaviour) + "\n" + board_text();
        EXPECT_EQ(c.result, result) << why;
        EXPECT_EQ(c.status, std::string(status_line)) << why;
        EXPECT_EQ(text_of(c.board), board_text()) << why;
    }
}

TEST_F(RulesTest, AManCaptureLowersTheOtherCounterEvenBelowZeroAndAKingCaptureNeither)
{
    start_turn(1, {{4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}});
    player_black = 0;
    unit_x = 4, unit_y = 3, cursor_x = 6, cursor_y = 5;
    give(1, GP2X_BUTTON_B);
    EXPECT_EQ(-1, player_black) << board_text();
    EXPECT_EQ(8, player_white) << board_text();

    start_turn(2, {{3, 6, BLACK_MAN}, {4, 5, WHITE_KING}});
    player_white = 0;
    unit_x = 3, unit_y = 6, cursor_x = 5, cursor_y = 4;
    give(2, GP2X_BUTTON_B);
    EXPECT_EQ(-1, player_white) << board_text();
    EXPECT_EQ(8, player_black) << board_text();

    start_turn(2, {{8, 1, BLACK_KING}, {7, 2, WHITE_MAN}, {5, 4, WHITE_MAN}});
    player_white = 0, player_black = 3;
    unit_x = 8, unit_y = 1, cursor_x = 4, cursor_y = 5;
    give(2, GP2X_BUTTON_B);
    EXPECT_EQ(text_of({{4, 5, BLACK_KING}}), board_text());
    EXPECT_EQ(0, player_white) << board_text();
    EXPECT_EQ(3, player_black) << board_text();
}

TEST_F(RulesTest, AMoveWithoutCaptureLeavesTheCaptureFlagAsItWas)
{
    for (int side : {1, 2}) {
        int man = side == 1 ? WHITE_MAN : BLACK_MAN, king = side == 1 ? WHITE_KING : BLACK_KING;
        for (int code : {man, king}) {
            start_turn(side, {{4, 5, code}});
            beat_k = 1;
            unit_x = 4, unit_y = 5, cursor_x = 5, cursor_y = side == 1 ? 6 : 4;
            give(side, GP2X_BUTTON_B);
            EXPECT_EQ(1, moved_k) << "code " << code << "\n" << board_text();
            EXPECT_EQ(1, beat_k) << "code " << code << "\n" << board_text();
        }
    }
}

TEST_F(RulesTest, ACaptureNeverContinuesAndTheTurnCanOnlyEnd)
{
    // White could jump on from (4,5) over (5,6), but its one move is spent.
    start_turn(1, {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {5, 6, BLACK_MAN}});
    unit_x = 2, unit_y = 3, cursor_x = 4, cursor_y = 5;
    std::string log = log_of([] { give(1, GP2X_BUTTON_B); });
    EXPECT_EQ("Game: White [2,3] beats Black [3,4]!\n", log);
    cursor_x = 6, cursor_y = 7;
    log = log_of([] { give(1, GP2X_BUTTON_B); });
    EXPECT_EQ("", log);
    EXPECT_STREQ("You have already done your move!", status_line) << board_text();
    EXPECT_EQ(text_of({{4, 5, WHITE_MAN}, {5, 6, BLACK_MAN}}), board_text());
    EXPECT_EQ(7, player_black);
    give(1, GP2X_BUTTON_Y);
    EXPECT_STREQ("Player 2...", status_line) << board_text();

    // The same for a king, and for a man chosen again after the move.
    start_turn(2, {{6, 7, BLACK_KING}, {4, 5, WHITE_MAN}, {2, 5, BLACK_MAN}, {3, 2, WHITE_MAN}});
    unit_x = 6, unit_y = 7, cursor_x = 3, cursor_y = 4;
    log = log_of([] { give(2, GP2X_BUTTON_B); });
    EXPECT_EQ("Game: Black [6,7] beats White [4,5]!\n", log);
    cursor_x = 1, cursor_y = 2;
    give(2, GP2X_BUTTON_B);
    EXPECT_STREQ("You have already done your move!", status_line) << board_text();
    cursor_x = 2, cursor_y = 5;
    give(2, GP2X_BUTTON_CLICK);
    EXPECT_STREQ("Choosed unit!", status_line) << board_text();
    cursor_x = 1, cursor_y = 4;
    give(2, GP2X_BUTTON_B);
    EXPECT_STREQ("You have already done your move!", status_line) << board_text();
    EXPECT_EQ(text_of({{3, 4, BLACK_KING}, {2, 5, BLACK_MAN}, {3, 2, WHITE_MAN}}), board_text());
}

TEST_F(RulesTest, TheChooseCommandTakesOnlyAnOwnUnitAndMovesTheMark)
{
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
        draw_cursor(unit_x, unit_y, 2);
        give(c.side, GP2X_BUTTON_CLICK);
        std::string why = std::string(c.behaviour) + "\n" + board_text();
        EXPECT_STREQ(c.status, status_line) << why;
        EXPECT_EQ(c.chosen_after.x, unit_x) << why;
        EXPECT_EQ(c.chosen_after.y, unit_y) << why;
        EXPECT_EQ(c.moved_k, moved_k) << why;
        EXPECT_EQ(c.side, player) << why;
        EXPECT_EQ(text_of(c.board), board_text()) << why;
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
        EXPECT_EQ(chosen ? 1 + (c.chosen_before.x != 0) : c.chosen_before.x != 0, drawn_squares())
            << why;
    }
}

TEST_F(RulesTest, TheEndOfTurnNeedsAMoveThenHandsOverAndClearsTheChoice)
{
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
        Position board = {{7, 8, BLACK_MAN}};
        if (c.chosen.x)
            board.push_back({c.chosen.x, c.chosen.y, man});
        start_turn(c.side, board);
        mode = c.mode, moved_k = c.moved_k, beat_k = 1, moved_x = 6, moved_y = 5;
        unit_x = c.chosen.x, unit_y = c.chosen.y, cursor_x = c.cursor.x, cursor_y = c.cursor.y;
        draw_cursor(unit_x, unit_y, 2);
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
        if (c.cursor.x != c.chosen.x || c.cursor.y != c.chosen.y) {
            EXPECT_EQ("cursor.png", picture_on_square(c.cursor.x, c.cursor.y))
                << "the cursor elsewhere stays: " << why;
        }
    }
}

TEST_F(RulesTest, TheMarkFollowsTheChoiceAndReturnsWhenTheCursorLeavesTheMovedUnit)
{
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
    EXPECT_EQ("white.png", picture_on_square(2, 4));
    EXPECT_EQ("cursor.png", picture_on_square(3, 4));
    EXPECT_STREQ("Choosed unit!", status_line) << "the cursor shows no message";
    EXPECT_EQ(3, cursor_x);
    EXPECT_EQ(4, cursor_y);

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
    EXPECT_EQ("unit_1.png", picture_on_square(3, 4));
    EXPECT_STREQ("Player 2...", status_line);
}

TEST_F(RulesTest, SinglePlayerComputerShowsItsMessageAndGivesTheTurnStraightBack)
{
    start_turn(1, {{3, 4, WHITE_MAN}, {6, 7, BLACK_MAN}});
    mode = 1;
    unit_x = 3, unit_y = 4, cursor_x = 3, cursor_y = 4, moved_k = 1, moved_x = 3, moved_y = 4;
    draw_cursor(3, 4, 1);
    std::string board = board_text();
    Shown_messages messages;

    press({GP2X_BUTTON_Y});
    play_turn();
    EXPECT_EQ(2, player);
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
    play_turn();
    EXPECT_STREQ("Choosed unit!", status_line);
    EXPECT_EQ(3, unit_x);

    // Any side other than white is the computer's in single-player mode.
    player = 0;
    play_turn();
    EXPECT_STREQ("Computer Player not supported!", status_line);
    EXPECT_EQ(1, player);
}

TEST_F(RulesTest, TwoPlayerModeRunsBlacksHandlerForEveryPlayerButOne)
{
    for (int side : {2, 0, 3, -1}) {
        start_turn(side, {{3, 6, BLACK_MAN}, {2, 3, WHITE_MAN}});
        cursor_x = 3, cursor_y = 6;
        press({GP2X_BUTTON_CLICK});
        play_turn();
        EXPECT_STREQ("Choosed unit!", status_line) << "player " << side;
        EXPECT_EQ(3, unit_x) << "player " << side;
        EXPECT_EQ(6, unit_y) << "player " << side;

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

TEST_F(RulesTest, AShortTwoPlayerGameThroughTheButtons)
{
    new_game();
    mode = 2;
    draw_field();
    const int R = GP2X_BUTTON_RIGHT, L = GP2X_BUTTON_LEFT, U = GP2X_BUTTON_UP, D = GP2X_BUTTON_DOWN;
    const int C = GP2X_BUTTON_CLICK, M = GP2X_BUTTON_B, N = GP2X_BUTTON_Y;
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
            for (size_t command = 0; command < batches.size(); command++)
                play_turn();
        });
        EXPECT_TRUE(feeder.done());
    }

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
    EXPECT_EQ((std::vector<std::string>{"Choosed unit!", "Move unit!", "Moved Unit!", "Player 2...",
                                        "Choosed unit!", "Move unit!", "Player 1...",
                                        "Choosed unit!", "Move unit!", "Player 2...",
                                        "Choosed unit!", "Move unit!", "Player 1..."}),
              messages.list);
    EXPECT_EQ(1, player);
    EXPECT_EQ(7, player_white);
    EXPECT_EQ(7, player_black);
    EXPECT_EQ(4, moved_x);
    EXPECT_EQ(5, moved_y);
    for (Square emptied : {Square{2, 3}, {3, 4}, {5, 6}, {6, 7}})
        EXPECT_EQ("black.png", picture_on_square(emptied.x, emptied.y))
            << "(" << emptied.x << "," << emptied.y << ")\n" << board_text();
    EXPECT_EQ("unit_3.png", picture_on_square(4, 5)) << board_text();
    EXPECT_EQ("unit_3.png", picture_on_square(4, 7)) << "a square the game never touched";
    EXPECT_EQ("white.png", picture_on_square(1, 1)) << "the cursor left its starting square";
}
