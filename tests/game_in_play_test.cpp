// game_in_play_test.cpp: the game in play without a screen: a computer game's turns checked on
// the reports the view plays back, and a game taken out and put back, take-back included.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board_text.h"
#include "computer.h"
#include "game.h"
#include "game_in_play.h"
#include "marks.h"
#include "settings.h"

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
    forget_settings();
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

// The computer's whole turn, both its reports as text.
std::string computer_turn()
{
    Turn_report report;
    start_computer_turn(&report);
    std::string text = steps_of(report);
    play_computer_turn(&report);
    return text + steps_of(report);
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
              computer_turn());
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

} // namespace
