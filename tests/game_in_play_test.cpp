// game_in_play_test.cpp: the game in play without a screen: a computer game's turns checked on
// the reports the view plays back, and a game taken out and put back, take-back included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "board_text.h"
#include "computer.h"
#include "engine.h"
#include "game.h"
#include "game_in_play.h"
#include "marks.h"
#include "rules_model.h"

namespace {

// The report as the view plays it back, a line a step.
std::string steps_of(const Turn_report& report)
{
    std::string text;
    for (int i = 0; i < report.count; i++) {
        const Turn_step& step = report.steps[i];
        std::string square = std::to_string(step.x) + "," + std::to_string(step.y);
        switch (step.kind) {
        case STEP_MESSAGE: text += std::string("message ") + step.message + "\n"; break;
        case STEP_SQUARE:
            text += "square " + square + " unit " + std::to_string(step.code) + " mark " +
                    std::to_string(step.mark) + "\n";
            break;
        case STEP_MARK: text += "mark " + square + " " + std::to_string(step.mark) + "\n"; break;
        case STEP_CURSOR: text += "cursor " + square + "\n"; break;
        case STEP_CHOSEN: text += "chosen " + square + "\n"; break;
        case STEP_LOG: text += std::string("log ") + step.line; break;
        case STEP_PANEL: text += "panel\n"; break;
        case STEP_BANNER: text += "banner\n"; break;
        }
    }
    return text;
}

// A computer game at the level: a new game, white to move, nothing kept before.
void start_computer_game(int level)
{
    forget_game();
    forget_game_in_play();
    new_game();
    set_mode(1);
    set_computer_level(level);
    game_started();
}

// One of white's commands, as the turn loop gives it; its report as text.
std::string white(char letter, int x = 0, int y = 0)
{
    ready_for_command(1);
    Command command = command_of(letter);
    command.square_x = x;
    command.square_y = y;
    Turn_report report;
    take_command(1, command, &report);
    return steps_of(report);
}

// What the player saw of a turn: each report's steps as text, the log, the status line's
// messages, and what was drawn last on each square.
struct Played {
    std::string steps, log;
    std::vector<std::string> list;
    std::map<std::pair<int, int>, std::string> drawn;
    std::map<std::pair<int, int>, int> marks_shown; // the mark each square drawn shows now

    void add(const Turn_report& report)
    {
        steps += steps_of(report);
        for (int i = 0; i < report.count; i++) {
            const Turn_step& step = report.steps[i];
            std::pair<int, int> square(step.x, step.y);
            if (step.kind == STEP_LOG)
                log += step.line;
            else if (step.kind == STEP_MESSAGE)
                list.push_back(step.message);
            if (step.kind == STEP_SQUARE || step.kind == STEP_MARK)
                marks_shown[square] = step.mark;
            if (step.kind == STEP_SQUARE)
                drawn[square] = "unit " + std::to_string(step.code);
            else if (step.kind == STEP_CURSOR)
                drawn[square] = "cursor";
            else if (step.kind == STEP_CHOSEN)
                drawn[square] = "chosen";
        }
    }
    std::string last_drawn_on(int x, int y) const
    {
        auto found = drawn.find({x, y});
        return found == drawn.end() ? "" : found->second;
    }
};

// One command of the side, as the turn loop gives it.
Played command(int side, char letter, int x = 0, int y = 0)
{
    ready_for_command(side);
    Command given = command_of(letter);
    given.square_x = x;
    given.square_y = y;
    Turn_report report;
    take_command(side, given, &report);
    Played played;
    played.add(report);
    return played;
}

// The side's move through its commands: the cursor to the unit, choose, the cursor to the
// target, move, end of turn.
void move_and_end(int side, int unit_x, int unit_y, int target_x, int target_y)
{
    command(side, 's', unit_x, unit_y);
    command(side, 'c');
    command(side, 's', target_x, target_y);
    command(side, 'm');
    command(side, 'n');
}

// The computer's whole turn, both its reports.
Played computer_turn()
{
    Played played;
    Turn_report report;
    start_computer_turn(&report);
    played.add(report);
    play_computer_turn(&report);
    played.add(report);
    return played;
}

// White's move as the computer would make it at level 1, and its end of turn.
void white_turn()
{
    Computer_move move;
    ASSERT_TRUE(computer_move(1, 1, &move)) << board_text();
    white('s', move.from_x, move.from_y);
    white('c');
    white('s', move.to_x, move.to_y);
    white('m');
    white('n');
}

// The marks of every square, row by row.
std::string marks_text()
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += char('0' + mark_on(x, y));
        text += '\n';
    }
    return text;
}

TEST(GameInPlay, TheComputersCaptureIsReportedInTheOrderThePlayerSeesIt)
{
    // Black's one move: its man on (5,6) takes white's man on (4,5); the other jump lands on a
    // white unit.
    start_computer_game(1);
    place_units({{5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}, {6, 5, WHITE_MAN}, {7, 4, WHITE_MAN}});
    player = 2;
    cursor_x = 1, cursor_y = 1;
    EXPECT_EQ("panel\n"
              "log Computer: [5,6] to [3,4]\n"
              "square 1,1 unit 0 mark 0\n"
              "cursor 5,6\n"
              "square 0,0 unit 0 mark 0\n"
              "chosen 5,6\n"
              "message Choosed unit!\n"
              "square 5,6 unit 3 mark 0\n"
              "chosen 5,6\n"
              "cursor 3,4\n"
              "message Move unit!\n"
              "log Game: Black [5,6] beats White [4,5]!\n"
              "square 5,6 unit 0 mark 1\n"
              "square 4,5 unit 0 mark 2\n"
              "square 3,4 unit 3 mark 0\n"
              "cursor 3,4\n"
              "message Player 1...\n"
              "square 3,4 unit 3 mark 0\n"
              "cursor 3,4\n",
              computer_turn().steps);
    EXPECT_EQ(text_of({{3, 4, BLACK_MAN}, {6, 5, WHITE_MAN}, {7, 4, WHITE_MAN}}), board_text());
    EXPECT_EQ(1, player);
    EXPECT_EQ(0, winner);

    // White's move takes every mark with it: the squares that showed one are drawn plain, the
    // computer's and the chosen unit's other target alike; the target was drawn by the move.
    white('s', 6, 5);
    white('c');
    white('s', 5, 6);
    EXPECT_EQ("message Move unit!\n"
              "square 6,5 unit 0 mark 0\n"
              "square 5,6 unit 1 mark 0\n"
              "cursor 5,6\n"
              "message Moved Unit!\n"
              "square 4,5 unit 0 mark 0\n"
              "square 7,6 unit 0 mark 0\n",
              white('m'));
    std::string no_marks;
    for (int y = 1; y <= 8; y++)
        no_marks += "00000000\n";
    EXPECT_EQ(no_marks, marks_text());
}

TEST(GameInPlay, AGameTakenOutAndPutBackIsTheSameGameTakeBackIncluded)
{
    start_computer_game(1);
    for (int turn = 0; turn < 3; turn++) {
        white_turn();
        computer_turn();
    }
    // White has chosen a unit: its targets are marked over the computer's last move.
    Computer_move move;
    ASSERT_TRUE(computer_move(1, 1, &move)) << board_text();
    white('s', move.from_x, move.from_y);
    white('c');
    const std::string marks = marks_text();

    auto taken = std::make_unique<Game_in_play>();
    auto again = std::make_unique<Game_in_play>();
    auto live = std::make_unique<Game_in_play>();
    auto put = std::make_unique<Game_in_play>();
    game_in_play_of(taken.get());
    ASSERT_EQ(1, taken->turn_kept);
    ASSERT_EQ(4, taken->turn_count);

    // The game as it goes on: two take-backs, to the start of this turn's and the turn before.
    std::string live_reports = white('t') + white('t');
    game_in_play_of(live.get());

    // Another game in between, then the one taken out put back.
    start_computer_game(3);
    white_turn();
    put_game_in_play(taken.get());
    game_in_play_of(again.get());
    EXPECT_EQ(0, memcmp(taken.get(), again.get(), sizeof *taken)) << board_text();
    EXPECT_EQ(marks, marks_text());
    EXPECT_EQ(1, computer_level);

    EXPECT_EQ(live_reports, white('t') + white('t'));
    game_in_play_of(put.get());
    EXPECT_EQ(0, memcmp(live.get(), put.get(), sizeof *live)) << board_text();
}

// An empty board, nothing chosen, moved or taken.
void clear_board()
{
    new_game();
    fill_array(EMPTY);
    unit_x = unit_y = moved_x = moved_y = beat_k = 0;
}

struct Pair {
    int unit_x, unit_y, target_x, target_y;
    bool operator<(const Pair& other) const
    {
        return std::tie(unit_x, unit_y, target_x, target_y) <
               std::tie(other.unit_x, other.unit_y, other.target_x, other.target_y);
    }
};

std::string describe(const Pair& pair)
{
    return "[" + std::to_string(pair.unit_x) + "," + std::to_string(pair.unit_y) + "] to [" +
           std::to_string(pair.target_x) + "," + std::to_string(pair.target_y) + "]";
}

// The moves of the side by the engine, each with the board it leaves.
std::map<Pair, std::string> engine_moves(int side)
{
    Engine_position position;
    set_position(&position, field, side);
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
    std::map<Pair, std::string> found;
    for (int i = 0; i < count; i++) {
        Engine_position after = position;
        make_move(&after, moves[i]);
        std::string board;
        for (int y = 1; y <= 8; y++) {
            for (int x = 1; x <= 8; x++)
                board += char('0' + unit_on(&after, engine_square(x, y)));
            board += '\n';
        }
        Pair pair = {engine_x(moves[i].from), engine_y(moves[i].from), engine_x(moves[i].to),
                     engine_y(moves[i].to)};
        EXPECT_EQ(0u, found.count(pair)) << "the engine lists " << describe(pair) << " twice";
        found[pair] = board;
    }
    return found;
}

// The moves of the side by the real move command: every own unit chosen in turn, the cursor on
// every square of the board, the move command taken, on a fresh copy of the game each time. A pair whose
// command changes the board is a move; the board it leaves goes with it.
std::map<Pair, std::string> accepted_moves(int side)
{
    int board[9][9];
    std::memcpy(board, field, sizeof board);
    std::map<Pair, std::string> found;
    for (int ux = 1; ux <= 8; ux++)
        for (int uy = 1; uy <= 8; uy++) {
            if (!owns(side, board[ux][uy]))
                continue;
            for (int tx = 1; tx <= 8; tx++)
                for (int ty = 1; ty <= 8; ty++) {
                    std::memcpy(field, board, sizeof board);
                    player = side;
                    unit_x = ux, unit_y = uy, cursor_x = tx, cursor_y = ty;
                    moved_k = 0, beat_k = 0;
                    Turn_report report;
                    take_command(side, command_of('m'), &report);
                    if (std::memcmp(field, board, sizeof board))
                        found[{ux, uy, tx, ty}] = board_text();
                }
        }
    std::memcpy(field, board, sizeof board);
    return found;
}

// Random positions of the kinds that trouble a generator: any mix of men and kings, crowded
// diagonals for the kings' paths, men on their far row as a loaded save may hold them.
void random_position(std::mt19937& random, int kind)
{
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    auto code = [&] { return chance(60) ? (chance(50) ? WHITE_MAN : BLACK_MAN)
                                        : (chance(50) ? WHITE_KING : BLACK_KING); };
    fill_array(EMPTY);
    int density = 10 + int(random() % 60);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (is_black(x, y) && chance(kind == 1 ? density / 3 : density))
                field[x][y] = code();
    if (kind == 1) {
        // One long diagonal, mostly full, and a king of either side somewhere on it.
        int x = 1 + int(random() % 8), y = 1, step = x <= 4 ? 1 : -1;
        if (!is_black(x, y))
            x += step;
        for (; x >= 1 && x <= 8 && y <= 8; x += step, y++)
            if (chance(55))
                field[x][y] = code();
        field[x - step][y - 1] = chance(50) ? WHITE_KING : BLACK_KING;
    }
    if (kind == 2) {
        for (int x = 1; x <= 8; x++) {
            if (is_black(x, 8) && chance(40))
                field[x][8] = WHITE_MAN;
            if (is_black(x, 1) && chance(40))
                field[x][1] = BLACK_MAN;
        }
    }
}


// An otherwise empty board with the units, black to move in single-player mode at the level,
// as white's end of turn leaves it: nothing chosen, nothing moved.
void computer_turn_on(const std::vector<Unit>& units, int level)
{
    clear_board();
    forget_game_in_play();
    place_units(units);
    set_mode(1);
    player = 2;
    set_computer_level(level);
    cursor_x = 2, cursor_y = 3;
}

const std::vector<Unit> free_capture = {
    {5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}, {8, 1, WHITE_MAN}, {1, 8, BLACK_MAN}};

} // namespace

TEST(GameInPlay, TheComputersTurnLogsItsMoveCarriesItOutLikeBlackAndHandsOver)
{
    for (int level = 1; level <= 3; level++) {
        computer_turn_on(free_capture, level);
        Played played = computer_turn();
        std::string why = "level " + std::to_string(level) + "\n" + board_text();
        EXPECT_EQ("Computer: [5,6] to [3,4]\nGame: Black [5,6] beats White [4,5]!\n", played.log)
            << why;
        EXPECT_EQ((std::vector<std::string>{"Choosed unit!", "Move unit!", "Player 1..."}),
                  played.list)
            << why;
        EXPECT_EQ("00000001\n"
                  "00000000\n"
                  "00000000\n"
                  "00300000\n"
                  "00000000\n"
                  "00000000\n"
                  "00000000\n"
                  "30000000\n",
                  board_text());
        EXPECT_EQ(1, player) << why;
        EXPECT_EQ(7, player_white) << why;
        EXPECT_EQ(8, player_black) << why;
        EXPECT_EQ(0, moved_k) << why;
        EXPECT_EQ(0, beat_k) << why;
        EXPECT_EQ(0, unit_x) << why;
        EXPECT_EQ(0, unit_y) << why;
        EXPECT_EQ(3, moved_x) << why;
        EXPECT_EQ(4, moved_y) << why;
        EXPECT_EQ(3, cursor_x) << why;
        EXPECT_EQ(4, cursor_y) << why;
    }

    // A king's move shows its own message before the hand-over, and takes all it passes.
    computer_turn_on({{8, 1, BLACK_KING}, {6, 3, WHITE_MAN}, {4, 5, WHITE_KING}, {1, 4, WHITE_MAN}},
                     2);
    Played played = computer_turn();
    EXPECT_EQ(0u, played.log.find("Computer: [8,1] to [")) << played.log;
    EXPECT_NE(std::string::npos, played.log.find("Game: Black [8,1] beats White [6,3]!\n"))
        << played.log;
    EXPECT_EQ((std::vector<std::string>{"Choosed unit!", "Move unit!", "Moved unit!", "Player 1..."}),
              played.list)
        << board_text();
}

namespace {

// What the player saw of a case from its board's full drawing on, which shows the cursor; the log
// of its last command alone.
Played seen;
std::string last_log;

// A computer game at the level on an otherwise empty board, white to move, as a new game or a
// load begins one: nothing chosen, nothing to take back, the board drawn, no message.
void computer_game_on(const std::vector<Unit>& units, int level)
{
    clear_board();
    place_units(units);
    forget_game_in_play();
    set_mode(1);
    set_computer_level(level);
    game_started();
    seen = Played();
    seen.drawn[{cursor_x, cursor_y}] = "cursor";
}

// One pass of the turn loop with the letter given: the side to move takes it, or the computer
// plays its turn.
void give(char letter, int x = 0, int y = 0)
{
    size_t logged = seen.log.size();
    Turn_report report;
    if (computer_to_move()) {
        start_computer_turn(&report);
        seen.add(report);
        play_computer_turn(&report);
    } else {
        int side = player == 1 ? 1 : 2;
        ready_for_command(side);
        Command given = command_of(letter);
        given.square_x = x;
        given.square_y = y;
        take_command(side, given, &report);
    }
    seen.add(report);
    last_log = seen.log.substr(logged);
}

// The cursor put on a square as the tests' pointer puts it, between the turn loop's passes.
void put_cursor(int x, int y)
{
    Command given = command_of('s');
    given.square_x = x;
    given.square_y = y;
    Turn_report report;
    take_command(player == 1 ? 1 : 2, given, &report);
    seen.add(report);
}

// White's move through its commands: the cursor to the unit, choose, the cursor to the target, B.
void play(int unit_x, int unit_y, int target_x, int target_y)
{
    put_cursor(unit_x, unit_y);
    give('c');
    put_cursor(target_x, target_y);
    give('m');
}

// "(x,y) mark" for every square that shows a mark, the cursor's and the chosen unit's squares
// left out.
std::string marked_squares()
{
    std::string marked;
    for (const auto& shown : seen.marks_shown) {
        int x = shown.first.first, y = shown.first.second;
        if (shown.second != MARK_NONE && !(x == cursor_x && y == cursor_y) &&
            !(x == unit_x && y == unit_y))
            marked += "(" + std::to_string(x) + "," + std::to_string(y) + ") " +
                      std::to_string(shown.second) + " ";
    }
    return marked;
}

} // namespace

TEST(GameInPlay, TakeBackGoesToTheStartOfWhitesTurnAndAHintChoosesAUnitAndItsTarget)
{
    const std::vector<Unit> two_men = {{2, 3, WHITE_MAN}, {7, 6, BLACK_MAN}};
    // White takes (5,4) for nothing, at every level; (1,2) could step instead.
    const std::vector<Unit> free_capture = {
        {4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {1, 2, WHITE_MAN}, {8, 7, BLACK_MAN}};
    // White's step lets black's man take white's last unit.
    const std::vector<Unit> last_man = {{4, 3, WHITE_MAN}, {6, 5, BLACK_MAN}};
    // Black's men cannot move: one on its far row, one walled in.
    const std::vector<Unit> black_stuck = {
        {4, 1, BLACK_MAN}, {1, 8, BLACK_MAN}, {2, 7, WHITE_MAN}, {3, 6, WHITE_MAN}, {7, 2, WHITE_MAN}};
    const struct {
        const char* behaviour;
        std::vector<Unit> units;
        int level, mode;
        std::function<void()> before; // the commands before the last one
        char letter;                  // the last command, whose log and message are checked
        std::vector<Unit> after;
        const char* status;
        const char* log;
        Square unit, cursor;
    } cases[] = {
        {"white's move of this turn is taken back", two_men, 2, 1, [] { play(2, 3, 3, 4); }, 't',
         two_men, "Taken back!", "Game: Take back\n", {0, 0}, {3, 4}},
        {"before white moves, the computer's reply and white's move before it are taken back",
         two_men, 2, 1,
         [] {
             play(2, 3, 3, 4);
             give('n');
             give(0);
             put_cursor(5, 5);
         },
         't', two_men, "Taken back!", "Game: Take back\n", {0, 0}, {5, 5}},
        {"a unit chosen is chosen no more", two_men, 2, 1,
         [] {
             play(2, 3, 3, 4);
             give('c');
         },
         't', two_men, "Taken back!", "Game: Take back\n", {0, 0}, {3, 4}},
        {"nothing to take back at the start", two_men, 2, 1, [] { put_cursor(2, 3); }, 't',
         two_men, "Nothing to take back!", "", {0, 0}, {2, 3}},
        {"nothing to take back at the start, a unit chosen", two_men, 2, 1,
         [] {
             put_cursor(2, 3);
             give('c');
         },
         't', two_men, "Nothing to take back!", "", {2, 3}, {2, 3}},
        {"after \"Black wins!\"", last_man, 1, 1,
         [] {
             play(4, 3, 5, 4);
             give('n');
             give(0);
         },
         't', last_man, "Taken back!", "Game: Take back\n", {0, 0}, {4, 3}},
        {"after \"White wins!\"", black_stuck, 1, 1,
         [] {
             play(7, 2, 8, 3);
             give('n');
             give(0);
         },
         't', black_stuck, "Taken back!", "Game: Take back\n", {0, 0}, {8, 3}},
        {"in two players, black's move by hand is taken back with white's", two_men, 2, 2,
         [] {
             play(2, 3, 3, 4);
             give('n');
             put_cursor(7, 6);
             give('c');
             put_cursor(6, 5);
             give('m');
             give('n');
         },
         't', two_men, "Taken back!", "Game: Take back\n", {0, 0}, {6, 5}},
        {"black takes nothing back by hand", two_men, 2, 2,
         [] {
             play(2, 3, 3, 4);
             give('n');
         },
         't', {{3, 4, WHITE_MAN}, {7, 6, BLACK_MAN}}, "Player 2...", "", {0, 0}, {3, 4}},
        {"a hint at level 1", free_capture, 1, 1, [] {}, 'h', free_capture, "Choosed unit!",
         "Hint: [4,3] to [6,5]\n", {4, 3}, {6, 5}},
        {"a hint at level 2", free_capture, 2, 1, [] {}, 'h', free_capture, "Choosed unit!",
         "Hint: [4,3] to [6,5]\n", {4, 3}, {6, 5}},
        {"a hint at level 3", free_capture, 3, 1, [] {}, 'h', free_capture, "Choosed unit!",
         "Hint: [4,3] to [6,5]\n", {4, 3}, {6, 5}},
        {"B plays the hint", free_capture, 2, 1, [] { give('h'); }, 'm',
         {{6, 5, WHITE_MAN}, {1, 2, WHITE_MAN}, {8, 7, BLACK_MAN}}, "Move unit!",
         "Game: White [4,3] beats Black [5,4]!\n", {6, 5}, {6, 5}},
        {"a hint over another unit chosen", free_capture, 2, 1,
         [] {
             put_cursor(1, 2);
             give('c');
         },
         'h', free_capture, "Choosed unit!", "Hint: [4,3] to [6,5]\n", {4, 3}, {6, 5}},
        {"no hint once white has moved", free_capture, 2, 1, [] { play(1, 2, 2, 3); }, 'h',
         {{4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {2, 3, WHITE_MAN}, {8, 7, BLACK_MAN}}, "No hint!",
         "", {2, 3}, {2, 3}},
        {"no hint when white has no move", {{1, 8, WHITE_MAN}, {8, 1, BLACK_KING}}, 2, 1, [] {},
         'h', {{1, 8, WHITE_MAN}, {8, 1, BLACK_KING}}, "No hint!", "", {0, 0}, {1, 1}},
        {"no hint after \"Black wins!\"", last_man, 1, 1,
         [] {
             play(4, 3, 5, 4);
             give('n');
             give(0);
         },
         'h', {{4, 3, BLACK_MAN}}, "No hint!", "", {0, 0}, {4, 3}},
    };
    for (const auto& c : cases) {
        computer_game_on(c.units, c.level);
        set_mode(c.mode);
        c.before();
        give(c.letter);
        std::string why = std::string(c.behaviour) + ":\n" + board_text();
        EXPECT_EQ(text_of(c.after), board_text()) << why;
        EXPECT_EQ(c.status, seen.list.empty() ? "" : seen.list.back()) << why;
        EXPECT_EQ(c.log, last_log) << why;
        EXPECT_EQ(c.unit.x, unit_x) << why;
        EXPECT_EQ(c.unit.y, unit_y) << why;
        EXPECT_EQ(c.cursor.x, cursor_x) << why;
        EXPECT_EQ(c.cursor.y, cursor_y) << why;
        // White's turn goes on with the cursor drawn; a take-back leaves no mark.
        if (player == 1 && !(cursor_x == unit_x && cursor_y == unit_y)) {
            EXPECT_EQ("cursor", seen.last_drawn_on(cursor_x, cursor_y)) << why;
        }
        if (std::string(c.status) == "Taken back!") {
            EXPECT_EQ("", marked_squares()) << why;
        }
    }
}

TEST(GameInPlay, TheEngineMovesAreExactlyThoseTheMoveCommandAccepts)
{
    std::mt19937 random(9);
    long compared = 0;
    const long rounds = case_count(240);
    for (int round = 0; round < rounds; round++) {
        clear_board();
        random_position(random, round % 3);
        mode = 2;
        for (int side = 1; side <= 2; side++) {
            std::string board = board_text();
            std::map<Pair, std::string> engine = engine_moves(side);
            std::map<Pair, std::string> rules = accepted_moves(side);
            std::string why = "side " + std::to_string(side) + " on\n" + board;
            for (const auto& move : rules) {
                auto found = engine.find(move.first);
                if (found == engine.end())
                    ADD_FAILURE() << "the engine misses " << describe(move.first) << ", " << why;
                else
                    EXPECT_EQ(move.second, found->second)
                        << "the engine's " << describe(move.first) << " leaves another board, "
                        << why;
            }
            for (const auto& move : engine)
                if (!rules.count(move.first))
                    ADD_FAILURE() << "the engine allows " << describe(move.first)
                                  << ", which the move command refuses, " << why;
            ASSERT_FALSE(HasFailure()) << "stopped at position " << round;
            compared += long(rules.size());
        }
    }
    EXPECT_GT(compared, case_count(2000)) << "the positions should hold many moves";
}

TEST(GameInPlay, EachLevelFindsTheMoveThePositionCallsFor)
{
    const struct {
        const char* behaviour;
        std::vector<Unit> units;
        const char* move;      // the move it must play, or "" for any but the refused one
        const char* refused;
        int lowest_level;      // the lowest level that must find it (0: every level)
    } cases[] = {
        {"a capture that costs nothing", free_capture, "[5,6] to [3,4]", "", 0},
        // Taking (3,6) lands the king on (4,5), where the man on (3,4) takes it at once.
        {"a capture that loses the king at once is refused",
         {{2, 7, BLACK_KING}, {3, 6, WHITE_MAN}, {5, 4, BLACK_MAN}, {3, 4, WHITE_MAN},
          {1, 8, BLACK_MAN}},
         "", "[2,7] to [4,5]", 0},
        {"a man crowned on row 1",
         {{3, 2, BLACK_MAN}, {4, 1, WHITE_MAN}, {7, 6, BLACK_MAN}, {8, 3, WHITE_MAN}},
         "[3,2] to [2,1]", "", 0},
        {"the only move, though white takes the man after it", {{1, 8, BLACK_MAN}, {3, 6, WHITE_MAN}},
         "[1,8] to [2,7]", "", 0},
        // Positions from games in which the earlier search gave away a man that a ten-ply search
        // of material shows need not be lost; the refused move is the one it played.
        {"a crowded middle game: the man on (3,6) is not walked into a loss",
         {{2, 1, BLACK_KING}, {8, 1, WHITE_MAN}, {5, 2, WHITE_MAN}, {4, 3, WHITE_MAN},
          {6, 3, WHITE_MAN}, {8, 3, WHITE_MAN}, {1, 4, WHITE_MAN}, {3, 4, WHITE_MAN},
          {7, 4, WHITE_MAN}, {2, 5, WHITE_MAN}, {4, 5, WHITE_MAN}, {6, 5, BLACK_MAN},
          {8, 5, BLACK_MAN}, {1, 6, BLACK_MAN}, {3, 6, BLACK_MAN}, {5, 6, BLACK_MAN},
          {7, 6, BLACK_MAN}, {4, 7, BLACK_MAN}, {6, 7, BLACK_MAN}, {1, 8, BLACK_MAN}},
         "", "[3,6] to [5,4]", 2},
        {"men at close quarters: the capture on (7,2) costs more than it takes",
         {{2, 1, WHITE_MAN}, {6, 1, WHITE_MAN}, {1, 2, BLACK_MAN}, {3, 2, WHITE_MAN},
          {4, 3, BLACK_MAN}, {6, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {4, 5, BLACK_MAN},
          {6, 5, WHITE_MAN}, {8, 5, WHITE_MAN}, {1, 6, WHITE_MAN}, {7, 6, WHITE_MAN},
          {8, 7, BLACK_MAN}, {1, 8, BLACK_MAN}, {3, 8, BLACK_MAN}, {7, 8, BLACK_MAN}},
         "", "[5,4] to [7,2]", 2},
        {"a man deep in white's half: its step to (5,2) loses it",
         {{4, 1, WHITE_MAN}, {8, 1, WHITE_MAN}, {2, 3, WHITE_MAN}, {4, 3, BLACK_MAN},
          {6, 3, WHITE_MAN}, {8, 3, WHITE_MAN}, {1, 4, BLACK_MAN}, {3, 4, WHITE_MAN},
          {7, 4, WHITE_MAN}, {2, 5, WHITE_MAN}, {8, 5, BLACK_MAN}, {1, 6, BLACK_MAN},
          {5, 6, BLACK_MAN}, {8, 7, BLACK_MAN}, {1, 8, BLACK_MAN}, {5, 8, BLACK_MAN}},
         "", "[4,3] to [5,2]", 2},
        {"crowning at once is not the best: the king on (4,5) has better to do",
         {{4, 1, WHITE_MAN}, {1, 2, BLACK_MAN}, {3, 2, WHITE_MAN}, {7, 2, BLACK_MAN},
          {1, 4, WHITE_MAN}, {4, 5, BLACK_KING}, {1, 6, BLACK_MAN}, {8, 7, WHITE_KING}},
         "", "[7,2] to [6,1]", 2},
        {"kings in the endgame: the king on (4,5) does not step where white's king takes it",
         {{1, 2, WHITE_KING}, {6, 3, BLACK_MAN}, {8, 3, BLACK_KING}, {4, 5, BLACK_KING},
          {7, 6, WHITE_MAN}, {8, 7, BLACK_MAN}, {1, 8, BLACK_MAN}, {7, 8, BLACK_MAN}},
         "", "[4,5] to [5,4]", 3},
    };
    for (const auto& c : cases)
        for (int level = std::max(1, c.lowest_level); level <= 3; level++) {
            computer_turn_on(c.units, level);
            std::string board = board_text();
            std::string log = computer_turn().log;
            std::string why = std::string(c.behaviour) + ", level " + std::to_string(level) +
                              ", on\n" + board + "log:\n" + log;
            std::string line = log.substr(0, log.find('\n'));
            if (*c.move)
                EXPECT_EQ(std::string("Computer: ") + c.move, line) << why;
            else
                EXPECT_NE(std::string("Computer: ") + c.refused, line) << why;
            EXPECT_EQ(0u, line.rfind("Computer: [", 0)) << why;
        }
}

TEST(GameInPlay, WithNoMoveForBlackWhiteWinsAndWithNoneLeftForWhiteBlackWins)
{
    const struct {
        const char* behaviour;
        std::vector<Unit> units;
        const char* status;
        bool moves;
    } cases[] = {
        {"black has no unit", {{3, 4, WHITE_MAN}}, "White wins!", false},
        {"black's men cannot move: one on its far row, one blocked",
         {{4, 1, BLACK_MAN}, {1, 8, BLACK_MAN}, {2, 7, WHITE_MAN}, {3, 6, WHITE_MAN}},
         "White wins!", false},
        {"black takes white's last unit", {{5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}}, "Black wins!",
         true},
        {"white's last man is walled in on row 7",
         {{2, 7, WHITE_MAN}, {1, 8, BLACK_MAN}, {3, 8, BLACK_MAN}, {1, 6, BLACK_MAN},
          {3, 6, BLACK_MAN}, {6, 5, BLACK_MAN}},
         "Black wins!", true},
    };
    for (const auto& c : cases) {
        computer_turn_on(c.units, 1);
        std::string board = board_text();
        Played played = computer_turn();
        const std::string& log = played.log;
        const Played& messages = played;
        std::string why = std::string(c.behaviour) + "\n" + board_text() + "log:\n" + log;
        EXPECT_EQ(c.status, messages.list.back()) << why;
        EXPECT_EQ(1, player) << why;
        EXPECT_EQ("cursor", played.last_drawn_on(cursor_x, cursor_y)) << why;
        if (c.moves) {
            EXPECT_EQ(0u, log.rfind("Computer: [", 0)) << why;
            EXPECT_EQ(std::find(messages.list.begin(), messages.list.end(), "Player 1..."),
                      messages.list.end())
                << why;
        } else {
            EXPECT_EQ("", log) << why;
            EXPECT_EQ(board, board_text()) << why;
            EXPECT_EQ((std::vector<std::string>{"White wins!"}), messages.list) << why;
            EXPECT_EQ(2, cursor_x) << why;
            EXPECT_EQ(3, cursor_y) << why;
        }
    }

    // White plays on, and the computer says it again until a new game.
    computer_turn_on({{3, 4, WHITE_MAN}}, 1);
    computer_turn();
    player = 2; // as white's end of turn leaves it
    EXPECT_EQ("White wins!", computer_turn().list.back());
}

TEST(GameInPlay, ALoadedGameWhereBlackHasMovedOnlyEndsItsTurn)
{
    computer_turn_on({{3, 4, BLACK_MAN}, {6, 3, WHITE_MAN}}, 3);
    moved_k = 1, beat_k = 1, unit_x = 3, unit_y = 4, moved_x = 3, moved_y = 4;
    std::string board = board_text();
    Played messages = computer_turn();
    EXPECT_EQ("", messages.log);
    EXPECT_EQ(board, board_text());
    EXPECT_EQ((std::vector<std::string>{"Player 1..."}), messages.list);
    EXPECT_EQ(1, player);
    EXPECT_EQ(0, moved_k);
    EXPECT_EQ(0, beat_k);
    EXPECT_EQ(0, unit_x);
    EXPECT_EQ("unit 3", messages.last_drawn_on(3, 4));
}

TEST(GameInPlay, AThousandTurnsKeepTheLatestFiveHundredToTakeBack)
{
    // Two kings go back and forth, black's by hand in two players: every turn's start is kept
    // until the oldest drop off.
    start_computer_game(1);
    place_units({{1, 2, WHITE_KING}, {8, 7, BLACK_KING}});
    game_started();
    set_mode(2);
    auto game = [] { return board_text() + std::to_string(moved_x) + std::to_string(moved_y); };
    std::vector<std::string> starts;
    for (int turn = 0; turn < 1000; turn++) {
        starts.push_back(game());
        int white = turn % 2 ? 2 : 1, black = turn % 2 ? 7 : 8;
        move_and_end(1, white, white + 1, 3 - white, 4 - white);
        move_and_end(2, black, 15 - black, 15 - black, black);
    }
    starts.push_back(game());
    ASSERT_NE(starts[1], starts[2]) << "the kings should go back and forth";
    int taken = 0;
    std::string status;
    for (status = command(1, 't').list.back(); status == "Taken back!";
         status = command(1, 't').list.back())
        taken++;
    EXPECT_EQ("Nothing to take back!", status);
    EXPECT_GE(taken, 499) << "the starts of the latest five hundred turns are kept";
    EXPECT_EQ(HISTORY_TURNS - 1, taken);
    EXPECT_EQ(starts[starts.size() - HISTORY_TURNS], game());
}
