// move_list_test.cpp: a desktop computer game's list of moves as the player sees it beside the
// board and on the small layout's screen, after moves, a take-back, a load and a PDN game opened;
// the record kept with the game and put back; Save as PDN and Open PDN through their files.
#include "harness.h"

#include <cstring>
#include <string>
#include <unistd.h>

#include "game.h"
#include "game_in_play.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "pdn_file.h"
#include "platform.h"
#include "presses.h"
#include "record.h"
#include "resume.h"
#include "save.h"

namespace {

class MoveListTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        name_save_file(start_directory + "/korvan.sav");
        desktop_build = 1;
        forget_game_in_play();
        mode = 1;
        computer_level = 1;
        EXPECT_EQ(0, chdir(start_directory.c_str()));
        install_layout(800);
        start_new_game();
        draw_field();
    }
    void TearDown() override
    {
        forget_pdn_file();
        computer_level = 0;
        Headless::TearDown();
    }

    // A command of white's, played back on the screen as the turn loop does.
    void white(char letter, int x = 0, int y = 0)
    {
        ready_for_command(1);
        Command command = command_of(letter);
        command.square_x = x;
        command.square_y = y;
        Turn_report report;
        take_command(1, command, &report);
        show_turn_report(&report);
        show_game_state();
    }
    // White's move by the keys, its turn ended, and the computer's reply.
    void turn(int from_x, int from_y, int to_x, int to_y)
    {
        white('s', from_x, from_y);
        white('c');
        white('s', to_x, to_y);
        white('m');
        white('n');
        Turn_report report;
        start_computer_turn(&report);
        show_turn_report(&report);
        play_computer_turn(&report);
        show_turn_report(&report);
        show_game_state();
    }
    // The computer's move of the record's index, as the list writes it.
    std::string move(int index)
    {
        char text[MOVE_TEXT_SIZE];
        move_text(game_record.moves[index], text);
        return text;
    }
    // Pixels of the list's line, counted from 0 under its title, that are not the panel's.
    int text_pixels(int line)
    {
        int skip = TTF_FontLineSkip(panel_font);
        return pixels_unlike_colour(list_x + 4, list_y + skip / 4 + skip * (1 + line), list_w - 8,
                                    skip);
    }
    // Pixels of the list's line in the gold of the newest turn's text, not the cream of the rest.
    int gold_pixels(int line)
    {
        int skip = TTF_FontLineSkip(panel_font);
        SDL_LockSurface(screen);
        int count = 0;
        for (int py = list_y + skip / 4 + skip * (1 + line); py < list_y + skip / 4 + skip * (2 + line); py++)
            for (int px = list_x + 4; px < list_x + list_w - 4; px++) {
                Uint8 r, g, b;
                SDL_GetRGB(((Uint16*)screen->pixels)[py * screen->pitch / 2 + px], screen->format,
                           &r, &g, &b);
                count += r > 230 && g > 190 && g < 235 && b < 150;
            }
        SDL_UnlockSurface(screen);
        return count;
    }
    int pixels_unlike_colour(int x, int y, int w, int h)
    {
        SDL_LockSurface(screen);
        Uint32 panel = SDL_MapRGB(screen->format, 24, 56, 40);
        int count = 0;
        for (int py = y; py < y + h; py++)
            for (int px = x; px < x + w; px++) {
                Uint16 pixel = ((Uint16*)screen->pixels)[py * screen->pitch / 2 + px];
                count += pixel != panel;
            }
        SDL_UnlockSurface(screen);
        return count;
    }
};

TEST_F(MoveListTest, TheListBesideTheBoardShowsEachTurnANewestAndGoesWithATakeBack)
{
    // Before the first move the key to the controls stands there.
    EXPECT_STREQ("", move_list_shown);
    EXPECT_TRUE(shows(list_x + list_w / 2, list_y + list_h / 2, "background.png"))
        << picture_at(list_x + list_w / 2, list_y + list_h / 2);

    turn(6, 3, 5, 4); // 11-15
    EXPECT_EQ("1. 11-15 " + move(1) + "\n", std::string(move_list_shown));
    EXPECT_GT(text_pixels(0), 20) << "the first turn's line is drawn";
    EXPECT_EQ(0, text_pixels(1)) << "nothing below it";
    turn(2, 3, 1, 4); // 9-13
    EXPECT_EQ("1. 11-15 " + move(1) + "\n2. 9-13 " + move(3) + "\n",
              std::string(move_list_shown));
    EXPECT_GT(text_pixels(1), 20);

    // A step back shows the board after the first turn and marks its line in gold; the step
    // forward marks the newest again, and the list keeps every move meanwhile.
    EXPECT_EQ(0, gold_pixels(0));
    EXPECT_GT(gold_pixels(1), 10);
    white('<');
    EXPECT_EQ("After 2 of 4 moves", std::string(status_line));
    EXPECT_EQ(EMPTY, field[1][4]) << "9-13 is not on the board";
    EXPECT_GT(gold_pixels(0), 10);
    EXPECT_EQ(0, gold_pixels(1));
    EXPECT_EQ("1. 11-15 " + move(1) + "\n2. 9-13 " + move(3) + "\n",
              std::string(move_list_shown));
    white('>');
    EXPECT_EQ(WHITE_MAN, field[1][4]);
    // A click on the first line shows the board after that turn, as the step back did.
    int skip = TTF_FontLineSkip(panel_font);
    push_mouse({{MOUSE_PRESS, list_x + 20, list_y + skip / 4 + skip + skip / 2},
                {MOUSE_RELEASE, list_x + 20, list_y + skip / 4 + skip + skip / 2}});
    play_command(1);
    EXPECT_EQ("After 2 of 4 moves", std::string(status_line));
    EXPECT_EQ(EMPTY, field[1][4]);
    play_command(1); // the release
    white('}');
    EXPECT_EQ("The game as it stands", std::string(status_line));
    EXPECT_EQ(0, gold_pixels(0));
    EXPECT_GT(gold_pixels(1), 10);

    // A take-back goes back to the start of white's turn before: the second line goes.
    white('t');
    EXPECT_EQ("1. 11-15 " + move(1) + "\n", std::string(move_list_shown));
    EXPECT_EQ(0, text_pixels(1)) << "the line taken back is wiped";
    white('t');
    EXPECT_STREQ("", move_list_shown);
    EXPECT_TRUE(shows(list_x + list_w / 2, list_y + list_h / 2, "background.png"))
        << picture_at(list_x + list_w / 2, list_y + list_h / 2);

    // A game saved and loaded, as the main menu does: its list begins at the loaded board.
    turn(6, 3, 5, 4);
    EXPECT_NE(0, text_pixels(0));
    log_of([] { save(); });
    log_of([] { load(); });
    game_started();
    draw_field();
    EXPECT_STREQ("", move_list_shown);
    EXPECT_EQ(0, game_record.count);
    EXPECT_EQ(0, memcmp(game_record.start_board, field, sizeof field));
    turn(2, 3, 1, 4);
    EXPECT_EQ("1. 9-13 " + move(1) + "\n", std::string(move_list_shown));
    EXPECT_GT(text_pixels(0), 20);
}

// In the large layout M shows the key to the controls where the list stands, and M again the
// list; the next move brings the list back by itself, with every turn.
TEST_F(MoveListTest, MInTheLargeLayoutShowsTheKeysInTheListsPlaceUntilMAgainOrTheNextMove)
{
    auto key_m = [] {
        press_key(SDLK_m);
        play_command(1);
    };
    auto keys_shown = [this] {
        return move_list_shown[0] == '\0' &&
               shows(list_x + list_w / 2, list_y + list_h / 2, "background.png") &&
               shows(list_x + 1, list_y + 1, "background.png");
    };
    turn(6, 3, 5, 4);
    const std::string first = "1. 11-15 " + move(1) + "\n";
    ASSERT_EQ(first, std::string(move_list_shown));
    key_m();
    EXPECT_TRUE(keys_shown()) << picture_at(list_x + list_w / 2, list_y + list_h / 2);
    EXPECT_EQ(2, game_record.count) << "the record is untouched";
    key_m();
    EXPECT_EQ(first, std::string(move_list_shown));
    EXPECT_GT(text_pixels(0), 20) << "the list is drawn again";
    key_m();
    EXPECT_TRUE(keys_shown());
    // The board drawn whole keeps the keys.
    draw_field();
    EXPECT_TRUE(keys_shown());
    turn(2, 3, 1, 4);
    EXPECT_EQ(first + "2. 9-13 " + move(3) + "\n", std::string(move_list_shown));
    EXPECT_GT(text_pixels(1), 20);
}

TEST_F(MoveListTest, ALongGameKeepsItsNewestTurnInSightAndTheResultClosesIt)
{
    // A PDN game of many turns of kings walking, opened: the newest lines fit, the oldest go.
    std::string file = "[GameType \"42,W,8,8,N1,0\"]\n[SetUp \"1\"]\n[FEN \"W:WK1:BK32\"]\n";
    for (int i = 0; i < 20; i++)
        file += std::to_string(i + 1) + ". 1-5 32-28 " + std::to_string(i + 1) + "... 5-1 28-32 ";
    // 40 turns of it
    file += "1/2-1/2\n";
    write_file(start_directory + "/walk.pdn", file);
    name_pdn_file((start_directory + "/walk.pdn").c_str());
    std::string log = log_of([] { EXPECT_EQ(1, open_pdn_file()); });
    EXPECT_EQ("PDN: Open " + start_directory + "/walk.pdn: OK!\n", log);
    EXPECT_EQ(80, game_record.count);
    EXPECT_EQ(RESULT_DRAW, game_record.result);
    std::string shown = move_list_shown;
    EXPECT_EQ(std::string::npos, shown.find("1. 1-5 32-28\n2.")) << "the oldest turns go";
    EXPECT_NE(std::string::npos, shown.find("40. 5-1 28-32\n1/2-1/2\n")) << shown;
    EXPECT_EQ("Opened walk.pdn", std::string(status_line));
    EXPECT_EQ(WHITE_KING, field[2][1]);
    EXPECT_EQ(BLACK_KING, field[7][8]);

    // The small layout's screen of its own shows the same list's end.
    EXPECT_EQ(0, chdir(start_directory.c_str()));
    install_layout(320);
    show_move_list_screen();
    EXPECT_NE(std::string::npos, std::string(move_list_shown).find("40. 5-1 28-32\n1/2-1/2\n"));
    EXPECT_GT(pixels_unlike_colour(list_x + 4, list_y + 4, list_w - 8, list_h - 8), 100);

    // M opens it from the board and M closes it, back to the board drawn whole.
    draw_field();
    int list_flips = 0;
    on_flip = [&] {
        SDL_LockSurface(screen);
        Uint16 corner = ((Uint16*)screen->pixels)[list_y * screen->pitch / 2 + list_x];
        SDL_UnlockSurface(screen);
        // Once the list is shown, M again.
        if (corner == SDL_MapRGB(screen->format, 200, 160, 70) && !list_flips++)
            press_key(SDLK_m);
    };
    press_key(SDLK_m);
    play_command(1);
    on_flip = nullptr;
    EXPECT_GT(list_flips, 0) << "the list's screen was shown";
    EXPECT_EQ("background.png", picture_at(list_x, list_y)) << "and the board is back";
    EXPECT_EQ("unit_2.png", picture_on_square(2, 1));
}

TEST_F(MoveListTest, SaveAsPdnAndOpenPdnGoThroughTheirFilesAndABrokenOneChangesNothing)
{
    turn(6, 3, 5, 4);
    turn(2, 3, 1, 4);
    std::string named = start_directory + "/mine.pdn";
    name_pdn_file(named.c_str());
    std::string log = log_of([] { EXPECT_EQ(1, save_pdn_file()); });
    EXPECT_EQ("PDN: Save " + named + ": OK!\n", log);
    EXPECT_EQ("Saved as PDN: mine.pdn", std::string(status_line));
    std::string bytes = file_bytes(named);
    EXPECT_NE(std::string::npos, bytes.find("[Black \"Korvan, level 1\"]\n")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("\n1. 11-15 " + move(1) + " 2. 9-13 " + move(3) +
                                            " *\n")) << bytes;
    Game_record saved = game_record;

    // A broken file: one line says where, the game in play and the list stay.
    write_file(named, "[GameType \"42,W,8,8,N1,0\"]\n1. 11-15\n2. 15-11 *\n");
    log = log_of([] { EXPECT_EQ(0, open_pdn_file()); });
    EXPECT_EQ("mine.pdn line 3: 15-11 is no move black may make here",
              std::string(status_line));
    EXPECT_EQ("PDN: Open " + named + ": Failed! line 3: 15-11 is no move black may make here\n",
              log);
    EXPECT_EQ(0, memcmp(&saved, &game_record, sizeof saved));

    // A missing file says so.
    std::string missing = start_directory + "/none.pdn";
    name_pdn_file(missing.c_str());
    log_of([] { EXPECT_EQ(0, open_pdn_file()); });
    EXPECT_EQ("none.pdn cannot be read: missing, unreadable or over a megabyte",
              std::string(status_line));
    EXPECT_EQ(0, memcmp(&saved, &game_record, sizeof saved));
    name_pdn_file(named.c_str());

    // Its own file opened again: the same game at its end, and the file's second game counted.
    write_file(named, bytes + "\n[GameType \"42,W,8,8,N1,0\"]\n1. 12-16 *\n");
    int board[9][9];
    memcpy(board, field, sizeof board);
    start_new_game();
    EXPECT_EQ(1, open_pdn_file());
    EXPECT_EQ("Opened mine.pdn: the first of its 2 games", std::string(status_line));
    EXPECT_EQ(saved.count, game_record.count);
    EXPECT_EQ(0, memcmp(board, field, sizeof board));
    EXPECT_EQ(1, player);

    // Without a named file: a dated file beside the save, which Ctrl+O then opens.
    forget_pdn_file();
    log = log_of([] { EXPECT_EQ(1, save_pdn_file()); });
    EXPECT_EQ(0u, log.find("PDN: Save " + start_directory + "/korvan-")) << log;
    start_new_game();
    log = log_of([] { EXPECT_EQ(1, open_pdn_file()); });
    EXPECT_EQ(saved.count, game_record.count);
}

TEST_F(MoveListTest, TheKeptGameBringsItsRecordBackAndAnOlderFileStartsItsListAtTheBoard)
{
    turn(6, 3, 5, 4);
    turn(2, 3, 1, 4);
    Game_record played = game_record;
    int board[9][9];
    memcpy(board, field, sizeof board);
    // As the game is left and started again.
    resume_kept_game();
    ASSERT_EQ(1, keep_for_next_start());
    std::string kept = file_bytes(start_directory + "/korvan.resume");
    EXPECT_NE(std::string::npos,
              kept.find("\nrecord 1 0 11111111111100000000333333333333 11-15 " + move(1) +
                        " 9-13 " + move(3) + "\n")) << kept;
    forget_game_in_play();
    forget_kept_game();
    computer_level = 1;
    read_kept_game();
    start_new_game();
    ASSERT_EQ(1, resume_kept_game());
    EXPECT_EQ(0, memcmp(&played, &game_record, sizeof played));
    EXPECT_EQ(0, memcmp(board, field, sizeof board));

    // A file kept before games had records: the list begins at its board, empty.
    std::string older = kept.substr(0, kept.find("record "));
    write_file(start_directory + "/korvan.resume", older);
    forget_game_in_play();
    forget_kept_game();
    computer_level = 1;
    read_kept_game();
    start_new_game();
    ASSERT_EQ(1, resume_kept_game());
    EXPECT_EQ(0, game_record.count);
    EXPECT_EQ(0, memcmp(game_record.start_board, field, sizeof board));
    EXPECT_EQ(0, memcmp(board, field, sizeof board));
    // A record that does not lead to the kept board is none either.
    write_file(start_directory + "/korvan.resume",
               older + "record 1 0 11111111111100000000333333333333 12-16\n");
    forget_game_in_play();
    forget_kept_game();
    computer_level = 1;
    read_kept_game();
    start_new_game();
    ASSERT_EQ(1, resume_kept_game());
    EXPECT_EQ(0, game_record.count);
}

}
