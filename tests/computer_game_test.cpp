// computer_game_test.cpp: a game against the computer as its player meets it: the marks of the
// computer's move and of the chosen unit's targets, taking back to the save's bytes, the hint, the
// level changed in the game, and the banner that names the winner. Take-back's and the hint's
// cases on the board, the status line and the log run on the controller's reports
// (game_in_play_test.cpp).
#include "harness.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "computer.h"
#include "engine.h"
#include "game.h"
#include "history.h"
#include "korvan.h"
#include "layout.h"
#include "marks.h"
#include "output.h"
#include "platform.h"
#include "game_in_play.h"
#include "presses.h"
#include "save.h"
#include "search.h"
#include "settings.h"
#include "menus.h"

namespace {

const int L = GP2X_BUTTON_L, R = GP2X_BUTTON_R, B = GP2X_BUTTON_B, Y = GP2X_BUTTON_Y,
          STICK = GP2X_BUTTON_CLICK, START = GP2X_BUTTON_START, UP = GP2X_BUTTON_UP,
          DOWN = GP2X_BUTTON_DOWN;

class ComputerGameTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        mode = 1;
        computer_level = 2;
        // The exit must never end one of these tests: the menus here never confirm it.
        refuse_exit(true);
    }
    void TearDown() override
    {
        refuse_exit(false);
        computer_level = 0;
        Headless::TearDown();
    }

    // The bytes the save file gets for the game as it stands.
    std::string saved_bytes()
    {
        std::string path = start_directory + "/korvan.sav";
        name_save_file(path);
        log_of([] { save(); });
        return file_bytes(path);
    }
};

// A computer game at the level on an otherwise empty board, white to move, as a new game or a
// load begins one: nothing chosen, nothing to take back, the board drawn, no message.
void start_game(const std::vector<Unit>& units, int level)
{
    clear_game();
    set_board(text_of(units));
    player = 1;
    mode = 1;
    computer_level = level;
    start_history();
    draw_field();
    status_line[0] = '\0';
}

// One command: its button pressed, then one pass of the turn loop.
void give(int button)
{
    press({button});
    play_turn();
}

// White's move through its commands: the cursor to the unit, choose, the cursor to the target, B.
void play(int unit_x, int unit_y, int target_x, int target_y)
{
    put_cursor(unit_x, unit_y);
    give(STICK);
    put_cursor(target_x, target_y);
    give(B);
}

// "(x,y) mark_left.png" for every square that shows something other than its plain picture,
// the cursor's and the chosen unit's squares left out.
std::string marked_squares()
{
    std::string marked;
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++) {
            if ((x == cursor_x && y == cursor_y) || (x == unit_x && y == unit_y))
                continue;
            std::string shown = picture_on_square(x, y);
            if (shown != square_picture(x, y))
                marked += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + shown + " ";
        }
    return marked;
}

// From the start directory, the layout of the width.
void use_layout(const std::string& start_directory, int width)
{
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    install_layout(width);
}

// The move the engine gives the side at the level.
Engine_move best_move(int side, int level)
{
    Engine_position position;
    set_position(&position, field, side);
    Search_result result;
    search(&result, &position, level_settings(level));
    EXPECT_TRUE(result.found);
    return result.move;
}

std::string move_text(Engine_move move)
{
    return "[" + std::to_string(engine_x(move.from)) + "," + std::to_string(engine_y(move.from)) +
           "] to [" + std::to_string(engine_x(move.to)) + "," + std::to_string(engine_y(move.to)) +
           "]";
}

} // namespace

TEST_F(ComputerGameTest, TakingBackAtEveryTurnGivesTheSavedBytesOfItsStartAndReplaysTheSame)
{
    // Hundreds of commands: from a directory without pictures they draw nothing and run fast.
    std::filesystem::create_directory(start_directory + "/no-pictures");
    ASSERT_EQ(0, chdir((start_directory + "/no-pictures").c_str()));
    const struct {
        int level;
        unsigned seed;
        int rounds; // at most; a game that ends stops sooner
    } games[] = {{1, 1, 80}, {1, 2, 80}, {2, 3, 12}, {3, 4, 3}};
    for (const auto& game : games) {
        new_game();
        start_history();
        computer_level = game.level;
        std::mt19937 random(game.seed);
        std::vector<std::string> starts;  // the save's bytes at the start of each white turn
        std::vector<Engine_move> moves;   // white's move of each turn
        std::vector<std::string> replies; // the computer's log of each turn
        std::string why = "level " + std::to_string(game.level) + ", seed " +
                          std::to_string(game.seed);
        for (int round = 0; round < game.rounds; round++) {
            ASSERT_EQ(1, player) << why;
            starts.push_back(saved_bytes());
            Engine_position position;
            set_position(&position, field, 1);
            Engine_move options[ENGINE_MOST_MOVES];
            int count = generate_moves(&position, options, ENGINE_ALL_MOVES);
            if (count == 0)
                break;
            Engine_move move = options[random() % count];
            auto play_it = [&] {
                play(engine_x(move.from), engine_y(move.from), engine_x(move.to),
                     engine_y(move.to));
            };
            log_of(play_it);
            ASSERT_EQ(1, moved_k) << why << ", round " << round;
            // The move taken back: the turn as it started.
            EXPECT_EQ("Game: Take back\n", log_of([] { give(L); })) << why;
            EXPECT_STREQ("Taken back!", status_line) << why;
            ASSERT_EQ(starts.back(), saved_bytes()) << why << ", round " << round;
            log_of(play_it);
            moves.push_back(move);
            log_of([] { give(Y); });
            replies.push_back(log_of(play_turn));
            std::string status = status_line;
            if (status == "White wins!" || status == "Black wins!")
                break;
        }
        starts.push_back(saved_bytes());
        // Back to the very start, a turn at a time, the end of the game included.
        for (size_t turn = starts.size() - 1; turn > 0; turn--) {
            EXPECT_EQ("Game: Take back\n", log_of([] { give(L); })) << why;
            ASSERT_EQ(starts[turn - 1], saved_bytes()) << why << ", back to turn " << turn - 1;
        }
        EXPECT_EQ("", log_of([] { give(L); })) << why;
        EXPECT_STREQ("Nothing to take back!", status_line) << why;
        EXPECT_EQ(starts[0], saved_bytes()) << why;
        // The same moves again: the same positions and the same replies.
        for (size_t turn = 0; turn < moves.size(); turn++) {
            ASSERT_EQ(starts[turn], saved_bytes()) << why << ", replayed turn " << turn;
            Engine_move move = moves[turn];
            log_of([&] {
                play(engine_x(move.from), engine_y(move.from), engine_x(move.to),
                     engine_y(move.to));
                give(Y);
            });
            EXPECT_EQ(replies[turn], log_of(play_turn)) << why << ", replayed turn " << turn;
        }
        EXPECT_EQ(starts.back(), saved_bytes()) << why;
        EXPECT_GT(moves.size(), 2u) << why;
    }
}

TEST_F(ComputerGameTest, TakingBackRestoresWhatTheSaveHoldsAndTheHintIsTheComputersOwnChoice)
{
    // A loaded game where white has moved: the turn's start is not known, so nothing goes back.
    start_game({{3, 4, WHITE_MAN}, {7, 6, BLACK_MAN}}, 2);
    moved_k = 1, moved_x = 3, moved_y = 4, beat_k = 1, player_white = 5, player_black = -2;
    start_history();
    std::string loaded = saved_bytes();
    EXPECT_EQ("", log_of([] { give(L); }));
    EXPECT_STREQ("Nothing to take back!", status_line);
    EXPECT_EQ(loaded, saved_bytes());

    // Its end of turn and the computer's reply: taken back, the loaded values come back too.
    give(Y);
    play_turn();
    ASSERT_EQ(0, moved_k);
    give(L);
    EXPECT_STREQ("Taken back!", status_line);
    EXPECT_EQ(loaded, saved_bytes());

    // The hint is the computer's own choice for white at the game's level, one the rules allow.
    new_game();
    start_history();
    for (int level = 1; level <= 3; level++) {
        computer_level = level;
        std::string log = log_of([] { give(R); });
        EXPECT_EQ("Hint: " + move_text(best_move(1, level)) + "\n", log) << "level " << level;
    }
}

TEST_F(ComputerGameTest, ANewLevelCountsFromTheComputersNextTurn)
{
    // An opening where levels 1 and 2 answer differently.
    std::mt19937 random(5);
    bool found = false;
    int board[9][9];
    for (int tries = 0; tries < 40 && !found; tries++) {
        new_game();
        Engine_position position;
        set_position(&position, field, 1);
        for (int ply = 3 + int(random() % 4) * 2; ply > 0; ply--) {
            Engine_move moves[ENGINE_MOST_MOVES];
            int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
            ASSERT_GT(count, 0);
            make_move(&position, moves[random() % count]);
        }
        for (int x = 1; x <= 8; x++)
            for (int y = 1; y <= 8; y++)
                field[x][y] = unit_on(&position, engine_square(x, y));
        Engine_move first = best_move(2, 1), second = best_move(2, 2);
        found = first.from != second.from || first.to != second.to;
    }
    ASSERT_TRUE(found) << "no opening where the levels differ";
    std::memcpy(board, field, sizeof board);

    for (int level : {1, 2}) {
        std::memcpy(field, board, sizeof board);
        computer_level = level == 1 ? 5 : 1;
        mode = 1;
        // The configuration menu's game-mode entry, once: level 5 (the desktop's last) goes to
        // two players and back to level 1, level 1 to level 2.
        std::vector<std::vector<int>> presses = {{START}};
        if (level == 1)
            presses.push_back({START});
        presses.push_back({UP, START});
        Button_feeder feeder(presses);
        log_of(config);
        ASSERT_TRUE(feeder.done());
        ASSERT_EQ(level, computer_level);
        ASSERT_EQ(1, mode);
        std::string expected = "Computer: " + move_text(best_move(2, level)) + "\n";
        player = 2;
        std::string log = log_of(play_turn);
        EXPECT_EQ(expected, log.substr(0, log.find('\n') + 1)) << "level " << level;
    }
}

TEST_F(ComputerGameTest, TheComputersMoveStaysMarkedUntilWhitesNextMove)
{
    const struct {
        const char* behaviour;
        std::vector<Unit> units;
    } cases[] = {
        {"a man takes one", {{5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}, {8, 1, WHITE_MAN}, {1, 8, BLACK_MAN}}},
        {"a king takes two",
         {{8, 1, BLACK_KING}, {6, 3, WHITE_MAN}, {4, 5, WHITE_MAN}, {1, 2, WHITE_MAN}, {8, 7, BLACK_MAN}}},
    };
    for (int width : {320, 800})
        for (const auto& c : cases) {
            use_layout(start_directory, width);
            start_game(c.units, 2);
            player = 2;
            std::string log = log_of(play_turn);
            int from_x, from_y, to_x, to_y;
            ASSERT_EQ(4, sscanf(log.c_str(), "Computer: [%d,%d] to [%d,%d]", &from_x, &from_y,
                                &to_x, &to_y))
                << log;
            // The marks the log calls for: the square left, and each square taken.
            std::string expected = "";
            std::vector<Square> taken;
            for (size_t at = log.find("beats White ["); at != std::string::npos;
                 at = log.find("beats White [", at + 1)) {
                Square square;
                ASSERT_EQ(2, sscanf(log.c_str() + at, "beats White [%d,%d]", &square.x, &square.y));
                taken.push_back(square);
            }
            std::string why = std::string(c.behaviour) + " at " + std::to_string(width) + "\n" +
                              log + board_text();
            ASSERT_FALSE(taken.empty()) << why;
            for (int y = 1; y <= 8; y++)
                for (int x = 1; x <= 8; x++) {
                    if (x == from_x && y == from_y)
                        expected += "(" + std::to_string(x) + "," + std::to_string(y) +
                                    ") mark_left.png ";
                    for (Square square : taken)
                        if (square.x == x && square.y == y)
                            expected += "(" + std::to_string(x) + "," + std::to_string(y) +
                                        ") mark_taken.png ";
                }
            EXPECT_EQ(expected, marked_squares()) << why;
            EXPECT_EQ("cursor.png", picture_on_square(to_x, to_y)) << why;
            EXPECT_EQ(to_x, cursor_x) << why;

            // Through the menu and back, and through a switch of the layout and back.
            menu_position = 1;
            {
                Button_feeder feeder({{START}, {START}});
                log_of(play_turn);
                EXPECT_TRUE(feeder.done());
            }
            EXPECT_EQ(expected, marked_squares()) << why << "after the menu";
            menu_position = 5;
            {
                Button_feeder feeder({{START}, {START}, {DOWN, START}, {UP, START}, {UP, UP, UP, UP, START}});
                log_of(play_turn);
                EXPECT_TRUE(feeder.done());
            }
            EXPECT_NE(width, screen_width);
            EXPECT_EQ(expected, marked_squares()) << why << "in the other layout";
            EXPECT_EQ("cursor.png", picture_on_square(to_x, to_y)) << why;

            // A refused move keeps them; white's move takes them all away.
            put_cursor(8, 2);
            log_of([] { give(B); });
            EXPECT_EQ(expected, marked_squares()) << why << "after a refused move";
            Engine_move move = best_move(1, 1);
            log_of([&] {
                play(engine_x(move.from), engine_y(move.from), engine_x(move.to),
                     engine_y(move.to));
            });
            ASSERT_EQ(1, moved_k) << why;
            EXPECT_EQ("", marked_squares()) << why << "after white's move";
        }
}

TEST_F(ComputerGameTest, TheChosenUnitsTargetsAreMarkedStepsApartFromCaptures)
{
    const std::vector<Unit> units = {
        {4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {8, 1, WHITE_KING}, {8, 7, BLACK_MAN}};
    const std::string man_targets = "(3,4) mark_step.png (6,5) mark_capture.png ";
    const std::string king_targets = "(7,2) mark_step.png (6,3) mark_step.png (4,5) mark_capture.png "
                                     "(3,6) mark_capture.png (2,7) mark_capture.png "
                                     "(1,8) mark_capture.png ";
    for (int width : {320, 800}) {
        use_layout(start_directory, width);
        start_game(units, 2);
        // Every flip: no full redraw shows its loading picture for a mark.
        int loading_shown = 0;
        on_flip = [&] { loading_shown += shows(1, 1, "loading.png"); };
        put_cursor(4, 3);
        flips = 0;
        give(STICK);
        EXPECT_EQ(man_targets, marked_squares()) << width;
        // The chosen-unit mark, a square for each mark, the message.
        EXPECT_EQ(1 + 2 + 2, flips) << width;

        put_cursor(8, 1);
        flips = 0;
        give(STICK);
        EXPECT_EQ(king_targets, marked_squares()) << width;
        EXPECT_EQ(1 + 1 + 2 + 6 + 2, flips) << "the man's square, its mark, two gone, six new";
        EXPECT_STREQ("Choosed unit!", status_line);
        EXPECT_EQ(0, loading_shown);
        on_flip = nullptr;

        // A refused target keeps them; they survive the menu.
        put_cursor(5, 4);
        EXPECT_EQ("", log_of([] { give(B); }));
        EXPECT_STREQ("The place is not free!", status_line);
        menu_position = 1;
        {
            Button_feeder feeder({{START}, {START}});
            log_of(play_turn);
            EXPECT_TRUE(feeder.done());
        }
        EXPECT_EQ(king_targets, marked_squares()) << width << " after the menu";

        // The king's capture takes them away; another choice after it marks nothing.
        put_cursor(3, 6);
        EXPECT_EQ("Game: White [8,1] beats Black [5,4]!\n", log_of([] { give(B); }));
        EXPECT_EQ("", marked_squares()) << width << " after the move";
        put_cursor(4, 3);
        give(STICK);
        EXPECT_STREQ("Choosed unit!", status_line);
        EXPECT_EQ("", marked_squares()) << width << " a unit chosen after the move";
        give(Y);
        EXPECT_EQ("", marked_squares()) << width << " after the end of the turn";
    }
}

TEST_F(ComputerGameTest, WithTheSwitchOffNoSquareIsEverMarkedAndNoBannerShown)
{
    const std::vector<std::string> never = {"mark_left.png", "mark_taken.png", "mark_step.png",
                                            "mark_capture.png", "white_wins.png",
                                            "black_wins.png"};
    for (int width : {320, 800}) {
        use_layout(start_directory, width);
        start_game({{4, 3, WHITE_MAN}, {5, 4, BLACK_MAN}, {8, 1, WHITE_KING}, {5, 6, BLACK_MAN}}, 0);
        int seen = 0;
        on_flip = [&] {
            for (int x = 1; x <= 8; x++)
                for (int y = 1; y <= 8; y++)
                    for (const std::string& picture : never)
                        seen += picture_on_square(x, y) == picture;
            for (const std::string& picture : never)
                seen += shows(banner_x + 1, banner_y + 1, picture);
        };
        put_cursor(4, 3);
        give(STICK);
        // L and R have no command here: a batch that ends on one waits for the next press.
        press({B, R, GP2X_BUTTON_LEFT});
        play_turn();
        EXPECT_EQ(3, cursor_x);
        put_cursor(6, 5);
        give(B);
        press({Y, L, GP2X_BUTTON_RIGHT});
        play_turn();
        EXPECT_EQ(7, cursor_x);
        give(Y);
        play_turn(); // "Computer Player not supported!"
        EXPECT_STREQ("Computer Player not supported!", status_line);
        put_cursor(8, 1);
        give(STICK);
        menu_position = 1;
        Button_feeder feeder({{START}, {START}});
        log_of(play_turn);
        on_flip = nullptr;
        EXPECT_EQ(0, seen) << width;
        EXPECT_EQ("", marked_squares()) << width;
    }
}

TEST_F(ComputerGameTest, TheWinnerIsNamedBesideTheBoardUntilNewGameLoadOrTakeBack)
{
    const struct {
        const char* banner;
        std::vector<Unit> units;
        Square unit, target;
    } games[] = {
        {"black_wins.png", {{4, 3, WHITE_MAN}, {6, 5, BLACK_MAN}}, {4, 3}, {5, 4}},
        {"white_wins.png",
         {{4, 1, BLACK_MAN}, {1, 8, BLACK_MAN}, {2, 7, WHITE_MAN}, {3, 6, WHITE_MAN}, {7, 2, WHITE_MAN}},
         {7, 2},
         {8, 3}},
    };
    for (int width : {320, 800})
        for (const auto& game : games) {
            use_layout(start_directory, width);
            std::string why = std::string(game.banner) + " at " + std::to_string(width);
            // Beside the board: clear of every square, on the screen.
            EXPECT_LE(banner_x + banner_w, field_start_x) << why;
            EXPECT_GE(banner_x, 0) << why;
            EXPECT_LE(banner_y + banner_h, info_text_y) << why;

            auto banner_shows = [&](const std::string& picture) {
                return shows(banner_x, banner_y, picture) &&
                       shows(banner_x + banner_w - 1, banner_y + banner_h - 1, picture);
            };
            for (const char* ended_by : {"New Game", "Load Game", "take-back"}) {
                start_game(game.units, 1);
                std::string save_file = start_directory + "/korvan.sav";
                name_save_file(save_file);
                play(game.unit.x, game.unit.y, game.target.x, game.target.y);
                give(Y);
                play_turn();
                ASSERT_TRUE(banner_shows(game.banner)) << why << ": " << picture_at(banner_x, banner_y);
                // It covers no square: every square shows the cursor where it stands, the mark
                // of the last move where there is one, and its own picture elsewhere.
                for (int x = 1; x <= 8; x++)
                    for (int y = 1; y <= 8; y++) {
                        std::string meant = x == cursor_x && y == cursor_y ? "cursor.png"
                                            : mark_picture(x, y)         ? mark_picture(x, y)
                                                                         : square_picture(x, y);
                        EXPECT_EQ(meant, picture_on_square(x, y))
                            << why << ": (" << x << "," << y << ")";
                    }
                // Later messages do not erase it, nor does the menu.
                give(R);
                put_cursor(1, 1);
                give(STICK);
                EXPECT_TRUE(banner_shows(game.banner)) << why;
                // The next START opens the menu on New Game: Down then confirms Save Game.
                {
                    Button_feeder feeder({{START}, {DOWN, START}});
                    EXPECT_EQ("Menu: Save Game: OK!\n", log_of(play_turn)) << why;
                    EXPECT_TRUE(feeder.done());
                }
                EXPECT_TRUE(banner_shows(game.banner)) << why << " after the menu";
                // And the START after that opens it where it was left, on Save Game.
                {
                    Button_feeder feeder({{START}, {START}});
                    EXPECT_EQ("Menu: Save Game: OK!\n", log_of(play_turn)) << why;
                    EXPECT_TRUE(feeder.done());
                }
                EXPECT_TRUE(banner_shows(game.banner)) << why;

                std::string ended = ended_by;
                if (ended == "take-back") {
                    give(L);
                    EXPECT_STREQ("Taken back!", status_line);
                } else {
                    write_file(save_file, std::string(new_game_rows) + "1880000");
                    menu_position = ended == "New Game" ? 2 : 4;
                    Button_feeder feeder({{START}, {START}});
                    log_of(play_turn);
                    EXPECT_TRUE(feeder.done());
                }
                EXPECT_TRUE(banner_shows("background.png"))
                    << why << " after " << ended << ": " << picture_at(banner_x, banner_y);
                EXPECT_EQ(0, winner) << why;
            }
        }
}

TEST_F(ComputerGameTest, WithoutItsOwnPicturesAComputerGameGoesOnAsUsual)
{
    // One pass through all that a computer game draws of its own: the marks, the winner's
    // banner and its erasing, the level in the configuration menu, the question before leaving.
    auto pass = [&](std::string& log) {
        std::vector<int> counts;
        auto step = [&](const std::function<void()>& statement) {
            flips = 0;
            log += log_of(statement);
            counts.push_back(flips);
        };
        step([] { start_game({{4, 3, WHITE_MAN}, {6, 5, BLACK_MAN}}, 1); });
        step([] { play(4, 3, 5, 4); });
        step([] {
            give(Y);
            play_turn();
        });
        step([] {
            Button_feeder feeder({{START}, {UP, START}});
            config();
        });
        step([] {
            // The console's question before a changed game is left.
            desktop_build = 0;
            menu_position = 6;
            press({START, GP2X_BUTTON_A, DOWN, START});
            menu();
            desktop_build = 1;
        });
        step([] { give(L); });
        return counts;
    };
    std::string usual_log;
    std::vector<int> usual = pass(usual_log);
    EXPECT_NE(std::string::npos, usual_log.find("Conf: Switch Mode to Singleplayer 2\n"));
    EXPECT_NE(std::string::npos, usual_log.find("Menu: Stay in Game\n"));
    for (const char* name : {"mark_left.png", "mark_taken.png", "mark_step.png", "mark_capture.png",
                             "white_wins.png", "black_wins.png", "level_1.png", "level_2.png",
                             "level_3.png", "exit_confirm.png"}) {
        // A FIFO in its place would keep a game that opened it waiting for good.
        for (const char* layout : {"/img/320x240/", "/img/800x600/"}) {
            std::string path = start_directory + layout + name;
            std::filesystem::rename(path, path + ".kept");
            ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
        }
        std::string log;
        EXPECT_EQ(usual, pass(log)) << "flips of each step without " << name;
        EXPECT_EQ(usual_log, log) << "without " << name;
        for (const char* layout : {"/img/320x240/", "/img/800x600/"}) {
            std::string path = start_directory + layout + name;
            std::filesystem::remove(path);
            std::filesystem::rename(path + ".kept", path);
        }
    }
}

// Beside the board, where the winner is named at the end: whose move it is, the level and the units
// each side has left, in both layouts; the window's title names the level, then the result.
TEST_F(ComputerGameTest, TheGamesStateStandsBesideTheBoardAndItsLevelInTheWindowsTitle)
{
    auto title = [] {
        char* window = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&window, &icon);
        return std::string(window ? window : "");
    };
    for (int width : {320, 800}) {
        use_layout(start_directory, width);
        start_game({{2, 3, WHITE_MAN}, {5, 6, BLACK_MAN}, {7, 6, BLACK_MAN}}, 2);
        EXPECT_EQ("Your move\nLevel 2\nWhite: 1\nBlack: 2", std::string(game_state)) << width;
        EXPECT_GT(pixels_unlike(banner_x, banner_y, banner_w, banner_h, "background.png"), 0)
            << "the panel's words are drawn at " << width;
        show_game_state();
        EXPECT_EQ("Korvan (level 2)", title());

        // What the panel shows at each presentation, from white's end of turn to its next move.
        std::vector<std::string> shown;
        on_flip = [&] {
            if (shown.empty() || shown.back() != game_state)
                shown.push_back(game_state);
        };
        play(2, 3, 3, 4);
        give(Y);
        play_turn();
        on_flip = nullptr;
        EXPECT_EQ((std::vector<std::string>{"Your move\nLevel 2\nWhite: 1\nBlack: 2",
                                            "Computer thinking\nLevel 2\nWhite: 1\nBlack: 2",
                                            "Your move\nLevel 2\nWhite: 1\nBlack: 2"}),
                  shown)
            << width;

        // Two players inside a computer game: the sides by their colours.
        mode = 2;
        show_game_state();
        EXPECT_EQ("White to move\nTwo players\nWhite: 1\nBlack: 2", std::string(game_state));
        EXPECT_EQ("Korvan (two players)", title());
    }

    // The end: the banner takes the panel's place and the title names the result.
    start_game({{4, 3, WHITE_MAN}}, 1);
    player = 2;
    play_turn();
    EXPECT_EQ(1, winner);
    EXPECT_EQ("Korvan (level 1): White wins!", title());
    EXPECT_TRUE(shows(banner_x + banner_w / 2, banner_y + banner_h / 2, "white_wins.png"));
}

TEST_F(ComputerGameTest, WithTheSwitchOffNothingStandsBesideTheBoardAndTheTitleStaysKorvan)
{
    start_game({{2, 3, WHITE_MAN}, {5, 6, BLACK_MAN}}, 0);
    play(2, 3, 3, 4);
    give(Y);
    play_turn();
    EXPECT_EQ("", std::string(game_state));
    EXPECT_EQ(0, pixels_unlike(banner_x, banner_y, banner_w, banner_h, "background.png"));
    char* window = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&window, &icon);
    EXPECT_STREQ("Korvan", window ? window : "Korvan");
}
