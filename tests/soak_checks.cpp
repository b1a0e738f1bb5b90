// soak_checks.cpp: the promises the soak checks after each command: the board and the turn
// state, the settings, the log, what a menu's closing entry does to the game, the units and the
// counters against the captures, each turn command, the computer's turn, and the screen.
#include "soak.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <unistd.h>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "menus.h"
#include "output.h"
#include "platform.h"
#include "save.h"
#include "settings.h"
#include "window.h"

namespace soak {

// The order of values is a contract that the checks below index by number: 0 player, 1
// player_white, 2 player_black, 3 moved_x, 4 moved_y, 5 moved_k, 6 beat_k. A change of order here
// breaks save_text(), check_menu_closing() and the turn checks without a compile error. The cursor
// and the chosen unit stay outside the array because the save text does not hold them.
Position take_position()
{
    Position p;
    std::memcpy(p.field, field, sizeof field);
    int values[7] = {player, player_white, player_black, moved_x, moved_y, moved_k, beat_k};
    std::memcpy(p.values, values, sizeof values);
    p.cursor_x = cursor_x, p.cursor_y = cursor_y, p.unit_x = unit_x, p.unit_y = unit_y;
    return p;
}

// Two positions are the same game when the boards and the seven values match. Cursor and chosen
// unit are left out, so a caller that cares about them has to compare them itself, as
// check_menu_closing() and check_hint() do.
bool same_game(const Position& a, const Position& b)
{
    return !std::memcmp(a.field, b.field, sizeof a.field) &&
           !std::memcmp(a.values, b.values, sizeof a.values);
}

// Builds the exact bytes the save file is compared with: eight rows of eight digits, y from the
// top of the loop and x within the row, each row ended by a newline, then the seven values run
// together with no separator and no final newline. With white to move, both counters at 8 and the
// rest 0, the last line is "1880000". Row 0 and column 0 of the array are not written.
std::string save_text(const Position& p)
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += char('0' + p.field[x][y]);
        text += '\n';
    }
    for (int value : p.values)
        text += std::to_string(value);
    return text;
}

// Used in failure messages: the save text first, then the cursor and chosen unit that the save
// text lacks.
std::string describe(const Position& p)
{
    std::ostringstream text;
    text << save_text(p) << "\n(player, white, black, moved x, y, k, beat: as above) cursor ("
         << p.cursor_x << "," << p.cursor_y << ") unit (" << p.unit_x << "," << p.unit_y << ")";
    return text.str();
}

// The screen is told apart by the picture found at pixel (1,1) alone. A picture that is none of
// the four known backgrounds gives Shown::other instead of a failure, so the caller decides
// whether that is wrong.
Shown shown()
{
    std::string name = picture_at(1, 1);
    if (name == "title.png")
        return Shown::title;
    if (name == "background.png")
        return Shown::board;
    if (name == "menu.png")
        return Shown::main_menu;
    if (name == "config.png")
        return Shown::config_menu;
    return Shown::other;
}

// What a menu shows: its picture, its arrow on the selected entry once drawn, and the values.
void Soak::check_screen_and_settings(const char* when)
{
    // The null test comes first because everything after it reads the screen.
    if (!screen || screen->w != expected_width)
        throw Failure(std::string("the screen is not ") + std::to_string(expected_width) +
                      " pixels wide " + when);
    // Until a new pass is drawn the screen still holds the arrow of the batch before, so the arrow
    // is compared with menu_position only when this is true. The number of arrows is checked
    // either way.
    bool drawn = flips != flips_at_push; // a pass was drawn since the last batch
    if (shown() == Shown::main_menu) {
        int arrows[6][2] = {{menu_arrow_1_x, menu_arrow_1_y}, {menu_arrow_2_x, menu_arrow_2_y},
                            {menu_arrow_3_x, menu_arrow_3_y}, {menu_arrow_4_x, menu_arrow_4_y},
                            {menu_arrow_5_x, menu_arrow_5_y}, {menu_arrow_6_x, menu_arrow_6_y}};
        // shown_at counts from 1 to match menu_position, and 0 means no arrow was found. The probe
        // sits one pixel inside each arrow's corner.
        int shown_at = 0, count = 0;
        for (int i = 0; i < 6; i++)
            if (shows(arrows[i][0] + 1, arrows[i][1] + 1, "arrow.png"))
                shown_at = i + 1, count++;
        // Both faults are caught here: no arrow at all, and an old arrow left standing beside the
        // new one.
        if (count != 1)
            throw Failure("the main menu shows " + std::to_string(count) + " arrows " + when);
        if (drawn && shown_at != menu_position)
            throw Failure("the main menu's arrow is on entry " + std::to_string(shown_at) +
                          ", menu_position is " + std::to_string(menu_position));
        // The main menu shows none of the settings, so the rest of the checks apply only to the
        // configuration menu.
        return;
    }
    // Whatever is not the main menu is held to the configuration menu's layout from here on, so
    // this method is meant to be called only while one of the two menus is up.
    int arrows[4][2] = {{config_arrow_x_mode, config_arrow_y_mode},
                        {config_arrow_x_resolution, config_arrow_y_resolution},
                        {config_arrow_x_fullscreen, config_arrow_y_fullscreen},
                        {config_arrow_x_exit, config_arrow_y_exit}};
    int shown_at = 0, count = 0;
    for (int i = 0; i < 4; i++)
        if (shows(arrows[i][0] + 1, arrows[i][1] + 1, "arrow.png"))
            shown_at = i + 1, count++;
    if (count != 1 || (drawn && shown_at != menu_position))
        throw Failure("the configuration menu shows its arrow on entry " +
                      std::to_string(shown_at) + " (" + std::to_string(count) +
                      " arrows), menu_position is " + std::to_string(menu_position));
    // Mode 2 wins over everything else; the level picture appears only for a single player in a
    // computer game. With expected_mode 1, computer_games set and expected_level 3 the name is
    // "level_3.png"; without computer_games it is "singleplayer.png".
    std::string mode_picture = expected_mode == 2 ? "multiplayer.png"
                               : computer_games
                                   ? "level_" + std::to_string(expected_level) + ".png"
                                   : "singleplayer.png";
    // The first three rows change with the settings chosen, the last four are fixed labels. Each
    // is probed one pixel inside its corner, like the arrows.
    struct {
        int x, y;
        std::string picture;
    } values[] = {
        {config_text_player_x, config_text_player_y, mode_picture},
        {config_text_resolution_info_x, config_text_resolution_info_y,
         expected_width == 320 ? "320x240.png" : "800x600.png"},
        {config_text_fullscreen_info_x, config_text_fullscreen_info_y,
         expected_fullscreen ? "on.png" : "off.png"},
        {config_text_mode_x, config_text_mode_y, "mode.png"},
        {config_text_resolution_x, config_text_resolution_y, "resolution.png"},
        {config_text_fullscreen_x, config_text_fullscreen_y, "fullscreen.png"},
        {config_text_exit_x, config_text_exit_y, "exit.png"},
    };
    for (const auto& v : values)
        if (!shows(v.x + 1, v.y + 1, v.picture))
            throw Failure("the configuration menu shows " + picture_at(v.x + 1, v.y + 1) +
                          " where " + v.picture + " belongs " + when);
    // Pictures alone do not prove the setting took effect, so the game's own variables are
    // compared with the expected ones as well.
    if (mode != expected_mode || screen_width != expected_width ||
        is_fullscreen() != expected_fullscreen || computer_level != expected_level)
        throw Failure("mode " + std::to_string(mode) + ", level " +
                      std::to_string(computer_level) + ", width " + std::to_string(screen_width) +
                      ", full-screen " + std::to_string(is_fullscreen()) +
                      " differ from the settings chosen");
}

// Hands out each log line once: the reader keeps its place between calls, so a second call returns
// only what was written since the first. A caller that ignores the result throws those lines away.
std::vector<std::string> Soak::new_log_lines()
{
    // The game's output may still sit in the stdout buffer; without the flush its last lines would
    // turn up one command late.
    fflush(stdout);
    std::vector<std::string> lines;
    char line[512];
    // A line longer than 511 characters comes back in pieces, each as an entry of its own.
    while (fgets(line, sizeof line, log_reader)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.push_back(text);
    }
    // Reading stopped at the end of the file and left that mark set on the stream. Clearing it
    // lets the next call read lines appended in the meantime.
    clearerr(log_reader);
    return lines;
}

// The order matters. check_log() fills the Logged result and sets taken_back, hinted and
// computer_moved, which the later checks read. The menu and turn checks then bring the expected
// marks and winner up to date, and the screen check comes last because it compares the picture
// with them.
void Soak::check_command(const Position& before, bool turn_command, bool computer_command)
{
    Position after = take_position();
    std::vector<std::string> lines = new_log_lines();
    // The lines are noted before the first check, since a check that fails throws and ends the
    // method.
    for (const std::string& line : lines)
        note("log: " + line);
    note("status line: " + std::string(status_line));

    check_board_is_sound();
    check_turn_state_is_sound();
    check_settings_kept();
    Logged logged = check_log(lines, before, turn_command, computer_command);
    check_menu_closing(logged.menu_closed, before, after);
    check_units_follow_captures(logged, before, after);
    check_turn_command(before, after, turn_command, computer_command, logged.captured);
    check_screen_shows_board();
}

// Every unit on a black square, nothing off the board, known codes only.
void Soak::check_board_is_sound()
{
    // The loops start at 0 because the array has a spare row and column there. The board is 1 to
    // 8, and anything written at index 0 is a unit that slipped over the edge.
    for (int x = 0; x <= 8; x++)
        for (int y = 0; y <= 8; y++) {
            int code = field[x][y];
            if ((x == 0 || y == 0) && code != 0)
                throw Failure("square (" + std::to_string(x) + "," + std::to_string(y) +
                              ") off the board holds " + std::to_string(code));
            if (code < 0 || code > 4)
                throw Failure("a square holds code " + std::to_string(code));
            // Squares with an even sum are white: (1,1) adds up to 2 and must stay empty, (1,2)
            // adds up to 3 and may hold a unit.
            if (code != 0 && (x + y) % 2 == 0)
                throw Failure("a unit stands on the white square (" + std::to_string(x) + "," +
                              std::to_string(y) + ")");
        }
}

// The turn state holds values the game can have: a side, the cursor and the chosen unit on the
// board, the flags 0 or 1, the main menu's entry.
void Soak::check_turn_state_is_sound()
{
    if (player != 1 && player != 2)
        throw Failure("player is " + std::to_string(player));
    if (!on_board(cursor_x, cursor_y))
        throw Failure("the cursor left the board");
    // The pair (0,0) means that no unit is chosen. One zero with a non-zero partner, such as
    // (0,3), does not count as that and has to pass on_board().
    if (!(unit_x == 0 && unit_y == 0) && !on_board(unit_x, unit_y))
        throw Failure("the chosen unit is off the board");
    if ((moved_k != 0 && moved_k != 1) || (beat_k != 0 && beat_k != 1))
        throw Failure("moved_k or beat_k is neither 0 nor 1");
    if (menu_position < 1 || menu_position > 6)
        throw Failure("menu_position is " + std::to_string(menu_position) +
                      " after the menu closed");
}

// The mode, the level, the width and full-screen stay as the configuration menu left them.
void Soak::check_settings_kept()
{
    if (mode != expected_mode || screen_width != expected_width ||
        is_fullscreen() != expected_fullscreen || computer_level != expected_level)
        throw Failure("mode, level, width or full-screen differ from the settings chosen");
}

// The log: the menu lines that the presses asked for, in order, then nothing but captures, and
// a take-back's, a hint's or the computer's line where its command was given.
Soak::Logged Soak::check_log(const std::vector<std::string>& lines, const Position& before,
                             bool turn_command, bool computer_command)
{
    Logged logged;
    // The three flags speak for this command only. hint and computer_move are not cleared, so they
    // may be read only while hinted or computer_moved is true.
    computer_moved = false;
    taken_back = hinted = false;
    for (const std::string& line : lines) {
        int ux, uy, cx, cy;
        char side[8], other[8];
        // The line is accepted only after its own command letter. Given at any other time it falls
        // through to the queue of expected lines below and fails there.
        if (turn_command && letter.letter == 't' && line == "Game: Take back") {
            if (taken_back)
                throw Failure("a second take-back line");
            taken_back = true;
            continue;
        }
        if (turn_command && letter.letter == 'h' &&
            sscanf(line.c_str(), "Hint: [%d,%d] to [%d,%d]", &ux, &uy, &cx, &cy) == 4) {
            // sscanf() already returns 4 once the last number is read and does not report a
            // missing bracket or extra text after it. Building the line again from the numbers and
            // comparing the whole catches both.
            if (hinted || line != "Hint: [" + std::to_string(ux) + "," + std::to_string(uy) +
                                      "] to [" + std::to_string(cx) + "," + std::to_string(cy) +
                                      "]")
                throw Failure("a hint's line out of form or a second one: " + line);
            hinted = true;
            hint = {ux, uy, cx, cy, false};
            continue;
        }
        // At level 0 the computer makes no move, so there a "Computer:" line is treated as one
        // that nobody asked for.
        if (computer_command && computer_level > 0 &&
            sscanf(line.c_str(), "Computer: [%d,%d] to [%d,%d]", &ux, &uy, &cx, &cy) == 4) {
            if (computer_moved || line != "Computer: [" + std::to_string(ux) + "," +
                                              std::to_string(uy) + "] to [" +
                                              std::to_string(cx) + "," + std::to_string(cy) + "]")
                throw Failure("a computer's line out of form or a second one: " + line);
            computer_moved = true;
            computer_move = {ux, uy, cx, cy, false};
            continue;
        }
        // %5s stores at most five letters and a terminator, which fits the eight-byte buffers;
        // "White" and "Black" are both five long.
        if (sscanf(line.c_str(), "Game: %5s [%d,%d] beats %5s [%d,%d]!", side, &ux, &uy, other, &cx,
                   &cy) == 6) {
            // The two names must differ: a side that beats its own unit makes both flags false and
            // fails as out of form.
            bool white = !strcmp(side, "White") && !strcmp(other, "Black");
            bool black = !strcmp(side, "Black") && !strcmp(other, "White");
            if (!(white || black) || line != std::string("Game: ") + side + " [" +
                                                 std::to_string(ux) + "," + std::to_string(uy) +
                                                 "] beats " + other + " [" + std::to_string(cx) +
                                                 "," + std::to_string(cy) + "]!")
                throw Failure("a capture line out of form: " + line);
            (white ? logged.white_captures : logged.black_captures).push_back({ux, uy});
            // The capturing square is looked up in the position before the command, because by now
            // the unit has moved away. on_board() guards the index, as the numbers come from text.
            if (on_board(ux, uy) &&
                (before.field[ux][uy] == WHITE_KING || before.field[ux][uy] == BLACK_KING))
                seen.king_captures++;
            logged.captured.push_back({cx, cy});
            // The square taken must have held a unit of the other side before (side 2 when white
            // captures, side 1 when black does) and must be empty in the live board now.
            if (!on_board(cx, cy) || !owns(white ? 2 : 1, before.field[cx][cy]) ||
                field[cx][cy] != 0)
                throw Failure(
                    "the capture line names a square that held no enemy or still holds one: " +
                    line);
            seen.captures++;
            continue;
        }
        // Every line not handled above must be the next one in the queue, so a missing, extra or
        // swapped menu line fails at the first difference.
        if (expected_lines.empty() || line != expected_lines.front())
            throw Failure(
                "the log says \"" + line + "\" where the presses asked for \"" +
                (expected_lines.empty() ? std::string("nothing") : expected_lines.front()) + "\"");
        expected_lines.pop_front();
        // rfind with position 0 is a test for a prefix. If a batch closes the menu more than once,
        // the last closing line is the one kept.
        if (line.rfind("Menu: Return", 0) == 0 || line.rfind("Menu: New", 0) == 0 ||
            line.rfind("Menu: Save", 0) == 0 || line.rfind("Menu: Load", 0) == 0)
            logged.menu_closed = line;
    }
    // Lines still queued here were promised by a press but not logged.
    if (!expected_lines.empty())
        throw Failure("the log never said \"" + expected_lines.front() + "\"");
    // For the computer, captures count only together with its logged move; in a batch without a
    // turn command they are a failure.
    if (!logged.captured.empty() && !turn_command && !(computer_command && computer_moved))
        throw Failure("a capture outside a turn command");
    return logged;
}

// What the menu's closing entry promises about the game: a new game, the game saved last, or the
// game as it was.
void Soak::check_menu_closing(const std::string& menu_closed, const Position& before,
                              const Position& after)
{
    // The kept turns, marks and winner belong to the game that was just replaced. They go before
    // the checks, so that the later screen check expects a clean board.
    if (menu_closed == "Menu: New Game" || menu_closed == "Menu: Load Game: OK!")
        forget_aids();
    if (menu_closed == "Menu: New Game") {
        seen.new_games++;
        // A new game keeps the last move's square and the capture flag: the save shows them.
        Position expected = before;
        starting_board(expected.field);
        // Sets player, both counters and moved_k, and leaves indexes 3, 4 and 6 as they were.
        // Values of 2,5,3,4,5,1,1 before the command become 1,8,8,4,5,0,1.
        expected.values[0] = 1, expected.values[1] = 8, expected.values[2] = 8,
        expected.values[5] = 0;
        if (!same_game(after, expected) || cursor_x != 1 || cursor_y != 1)
            throw Failure("New Game did not set up the starting position");
        if (unit_x != before.unit_x || unit_y != before.unit_y)
            throw Failure("New Game changed the chosen unit");
    } else if (menu_closed == "Menu: Load Game: OK!") {
        seen.loads++;
        // The comparison is with the position recorded at the last successful save, not with the
        // file, so it also shows whether the file still held that game.
        if (!same_game(after, last_saved))
            throw Failure("Load Game did not give back the game saved last:\n" +
                          describe(last_saved));
        // The save holds neither cursor nor chosen unit, so loading has to leave both where they
        // stood.
        if (cursor_x != before.cursor_x || cursor_y != before.cursor_y || unit_x != before.unit_x ||
            unit_y != before.unit_y)
            throw Failure("Load Game moved the cursor or the chosen unit");
    } else if (!menu_closed.empty()) {
        if (menu_closed == "Menu: Save Game: OK!") {
            seen.saves++;
            std::string bytes = file_bytes(start_directory + "/korvan.sav");
            // The file is compared with the position before the command, since saving must write
            // the game as it was when the menu was open.
            if (bytes != save_text(before))
                throw Failure("the save file holds\n" + bytes + "\ninstead of\n" +
                              save_text(before));
            // Recorded only once the file has proved right; later loads are measured against it.
            last_saved = before;
            has_saved = true;
        }
        // This covers every other way out of the menu: return, a successful save, and a save or
        // load whose line does not end in "OK!". When no menu was closed, none of these branches
        // runs.
        if (!same_game(after, before) || cursor_x != before.cursor_x ||
            cursor_y != before.cursor_y || unit_x != before.unit_x || unit_y != before.unit_y)
            throw Failure(menu_closed + " changed the game");
    }
}

// No side ever gains a unit; it loses exactly those that the capture lines name, and the side
// counters follow the men's captures.
void Soak::check_units_follow_captures(const Logged& logged, const Position& before,
                                       const Position& after)
{
    // Only where the game went on: no take-back, no new game or load.
    const std::string& closed = logged.menu_closed;
    // After a take-back, a new game or a load the board is replaced as a whole, so the difference
    // in units says nothing about captures.
    if (taken_back || !(closed.empty() || closed == "Menu: Return to Game" ||
                        closed.rfind("Menu: Save", 0) == 0))
        return;
    // The losses are signed on purpose: a side that gained a unit gives a negative number, which
    // no count of captures can equal. White's losses are matched with black's captures and the
    // other way round.
    int white_lost = units_of(before.field, 1) - units_of(after.field, 1);
    int black_lost = units_of(before.field, 2) - units_of(after.field, 2);
    if (white_lost != int(logged.black_captures.size()) ||
        black_lost != int(logged.white_captures.size()))
        throw Failure("white lost " + std::to_string(white_lost) + " and black " +
                      std::to_string(black_lost) + " units, the log names " +
                      std::to_string(logged.black_captures.size()) + " and " +
                      std::to_string(logged.white_captures.size()) + " captures");
    // A man's capture lowers the other side's counter; a king's leaves it.
    int white_by_men = 0, black_by_men = 0;
    // white_captures holds the squares of the capturing units, not of those taken, so this counts
    // captures that started from a man. If player_black was 8 and a white man takes one unit, 7 is
    // expected; if a white king takes it, 8 stays.
    for (auto c : logged.white_captures)
        white_by_men += before.field[c.first][c.second] == WHITE_MAN;
    for (auto c : logged.black_captures)
        black_by_men += before.field[c.first][c.second] == BLACK_MAN;
    if (player_black != before.values[2] - white_by_men ||
        player_white != before.values[1] - black_by_men)
        throw Failure("the side counters do not follow the men's captures");
    // Only a net rise is counted, for the soak's statistics: a king gained while another is lost
    // in the same command adds nothing.
    int kings_before = 0, kings_after = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            kings_before +=
                before.field[x][y] == WHITE_KING || before.field[x][y] == BLACK_KING;
            kings_after += field[x][y] == WHITE_KING || field[x][y] == BLACK_KING;
        }
    if (kings_after > kings_before)
        seen.kings += kings_after - kings_before;
}

// What the command letter that the presses make does to the turn, and the computer's turn.
void Soak::check_turn_command(const Position& before, const Position& after, bool turn_command,
                              bool computer_command,
                              const std::vector<std::pair<int, int>>& captured)
{
    // Three cases: the computer plays at a level above 0, the computer is called at level 0, or a
    // player gave a command letter. The letter 'e' gets no check here.
    if (computer_command && computer_level > 0) {
        check_computer_turn(before, after, captured);
    } else if (computer_command) {
        // At level 0 the only change allowed is player going to 1; board, counters and flags must
        // match the position before.
        Position expected = before;
        expected.values[0] = 1;
        if (player != 1 || std::string(status_line) != "Computer Player not supported!" ||
            !same_game(after, expected))
            throw Failure("the computer's turn did more than give the turn back to white");
    } else if (turn_command && letter.letter != 'e') {
        // The side that was to move before the command. player cannot be used for this, because
        // 'n' may already have handed the turn over.
        int side = before.values[0];
        char l = letter.letter;
        if (!letter.pending)
            throw Failure("the turn handler returned on a batch that ended without a command");
        bool board_changed = std::memcmp(before.field, after.field, sizeof field) != 0;
        if (std::strchr("udlr", l)) {
            // The cursor wraps round at the edges: 'r' from x = 8 goes to 1, 'l' from x = 1 goes
            // to 8, and y does the same for 'd' and 'u'.
            int x = before.cursor_x, y = before.cursor_y;
            if (l == 'l')
                x = x > 1 ? x - 1 : 8;
            if (l == 'r')
                x = x > 7 ? 1 : x + 1;
            if (l == 'u')
                y = y > 1 ? y - 1 : 8;
            if (l == 'd')
                y = y > 7 ? 1 : y + 1;
            if (cursor_x != x || cursor_y != y || !same_game(after, before))
                throw Failure(std::string("the cursor command '") + l +
                              "' did not move the cursor one square");
        } else if (l == 'c') {
            // The code on the cursor's square decides all three outcomes: an own unit becomes the
            // chosen one, while an empty square or an enemy unit leaves the earlier choice in
            // place and only changes the message.
            int code = before.field[before.cursor_x][before.cursor_y];
            bool chose = owns(side, code);
            if (!same_game(after, before) ||
                (chose && (unit_x != cursor_x || unit_y != cursor_y)) ||
                (!chose && (unit_x != before.unit_x || unit_y != before.unit_y)))
                throw Failure("the choose command chose the wrong unit");
            const char* message = chose       ? "Choosed unit!"
                                  : code == 0 ? "On this place is no unit!"
                                              : "This unit belongs to your enemy!";
            if (std::string(status_line) != message)
                throw Failure(std::string("the choose command shows \"") + status_line + "\"");
            // White's choice in a computer game marks the unit's targets, none once it has moved.
            if (chose && side == 1 && computer_games) {
                // A reachable square of (0,0) means no targets are marked.
                // check_screen_shows_board() works out the marks from this square.
                bool marked = before.values[5] == 0;
                reachable_x = marked ? cursor_x : 0;
                reachable_y = marked ? cursor_y : 0;
            }
        } else if (l == 'n') {
            // A turn can end only after a move, which moved_k at 1 before the command shows.
            // Otherwise the same side stays on and is told to move first.
            bool ends = before.values[5] == 1;
            if (ends &&
                (player == side || moved_k != 0 || unit_x != 0 || unit_y != 0 || beat_k != 0))
                throw Failure("the end of the turn did not hand over and clear the turn");
            if (!ends && (player != side || std::string(status_line) != "First move a unit!"))
                throw Failure("a turn ended without a move");
            if (board_changed)
                throw Failure("the end of the turn changed the board");
            if (ends && side == 1)
                reachable_x = reachable_y = 0, turn_kept = false;
        } else if (l == 'm') {
            // A changed board is the sign that the move was accepted; a refused one must leave the
            // game and the chosen unit exactly as they were.
            if (board_changed) {
                // An accepted move needs moved_k at 0 before it, so the board can change by 'm'
                // only once a turn. Afterwards the cursor, the chosen unit and the last move's
                // square all name the target, the old square is empty, and the turn has not passed
                // on yet.
                if (before.values[5] != 0 || moved_k != 1 || unit_x != cursor_x ||
                    unit_y != cursor_y || moved_x != cursor_x || moved_y != cursor_y ||
                    !owns(side, field[cursor_x][cursor_y]) ||
                    after.field[before.unit_x][before.unit_y] != 0 || player != side)
                    throw Failure("a move left the turn state wrong");
            } else if (!same_game(after, before) || unit_x != before.unit_x ||
                       unit_y != before.unit_y) {
                throw Failure("a refused move changed the turn state");
            }
            // White's move takes every mark away.
            if (board_changed && side == 1) {
                reachable_x = reachable_y = 0;
                std::memset(computer_marks, 0, sizeof computer_marks);
            }
        } else if (l == 't' || l == 'h') {
            // In these cases both commands must do nothing; the log may not claim otherwise.
            if (side != 1 || !computer_games) {
                if (!same_game(after, before) || taken_back || hinted)
                    throw Failure("take-back or hint outside white's turn in a computer game");
            } else if (l == 't') {
                check_take_back(before, after);
            } else {
                check_hint(before, after);
            }
        }
    }
    if ((taken_back && letter.letter != 't') || (hinted && letter.letter != 'h'))
        throw Failure("a take-back or hint line without its command");
}

// A take-back goes to the start of this turn when white has moved in it, otherwise to the
// start of white's turn before, as the soak kept them; with neither it changes nothing.
void Soak::check_take_back(const Position& before, const Position& after)
{
    // Stays null when there is nothing to go back to.
    const Position* target = nullptr;
    if (!white_turns.empty()) {
        // With the starts A and B kept, a move made since B leads back to B and both stay in the
        // list. Without one, B is dropped and A is the target. With only A kept and no move made,
        // there is no target. The comparison with the last start matters when that start itself
        // already had moved_k at 1: going back to it would change nothing, so the turn before is
        // used.
        if (before.values[5] == 1 && !same_game(before, white_turns.back())) {
            target = &white_turns.back();
        } else if (white_turns.size() >= 2) {
            // The pop comes before the address is taken, so target points at an element that is
            // still in the list.
            white_turns.pop_back();
            target = &white_turns.back();
        }
    }
    std::string status = status_line;
    if (!target) {
        if (taken_back || status != "Nothing to take back!" || !same_game(after, before) ||
            unit_x != before.unit_x || unit_y != before.unit_y)
            throw Failure("a take-back with nothing to go back to did something, or said \"" +
                          status + "\"");
        return;
    }
    if (!taken_back || status != "Taken back!")
        throw Failure("a take-back logged nothing or said \"" + status + "\"");
    // The target holds a cursor and a chosen unit too, but same_game() ignores them; the next
    // check asks for no chosen unit and an unmoved cursor.
    if (!same_game(after, *target))
        throw Failure("the take-back did not go back to the start of the turn:\n" +
                      describe(*target));
    if (unit_x != 0 || unit_y != 0 || cursor_x != before.cursor_x || cursor_y != before.cursor_y)
        throw Failure("the take-back left a unit chosen or moved the cursor");
    seen.take_backs++;
    // The expected marks and winner are cleared with the take-back, so the screen check that
    // follows wants plain squares and no winner's banner, even if the game had just ended.
    reachable_x = reachable_y = 0;
    std::memset(computer_marks, 0, sizeof computer_marks);
    expected_winner = 0;
    new_game_offered = false;
    plan_stage = 3;
}

// A hint before white has moved chooses a unit that can move and puts the cursor on a target
// the rules allow; without a move to give it says so and changes nothing.
void Soak::check_hint(const Position& before, const Position& after)
{
    std::string status = status_line;
    if (!same_game(after, before))
        throw Failure("the hint changed the game");
    // No hint is due when white has already moved in this turn or has no move at all; then unit
    // and cursor must stay put too.
    if (before.values[5] == 1 || !has_move(before.field, 1)) {
        if (hinted || status != "No hint!" || unit_x != before.unit_x ||
            unit_y != before.unit_y || cursor_x != before.cursor_x || cursor_y != before.cursor_y)
            throw Failure("a hint with no move to give did something, or said \"" + status + "\"");
        return;
    }
    if (!hinted)
        throw Failure("white can move, but the hint logged nothing and said \"" + status + "\"");
    // targets_of() is keyed by target square, so the count is 0 when the hinted unit cannot go
    // there.
    if (!targets_of(before.field, hint.unit_x, hint.unit_y)
             .count({hint.target_x, hint.target_y}))
        throw Failure("the hint names a move white's unit does not have");
    if (status != "Choosed unit!" || unit_x != hint.unit_x || unit_y != hint.unit_y ||
        cursor_x != hint.target_x || cursor_y != hint.target_y)
        throw Failure("the hint did not choose its unit and put the cursor on its target");
    seen.hints++;
    // The hint chooses a unit just as 'c' does, so its targets are expected to be marked on the
    // screen.
    reachable_x = hint.unit_x, reachable_y = hint.unit_y;
    // The player follows the hint: B plays it.
    plan = hint;
    plan_stage = 1;
}

// A new game or a load: no turns to take back, no marks, no winner.
void Soak::forget_aids()
{
    // With the list empty, check_take_back() finds no target and expects "Nothing to take back!"
    // until a turn's start is kept again.
    white_turns.clear();
    turn_kept = false;
    reachable_x = reachable_y = 0;
    std::memset(computer_marks, 0, sizeof computer_marks);
    expected_winner = 0;
    new_game_offered = false;
}

// The computer's turn: black's move, one the rules allow, and the turn back to white; or the end
// of the game on the status line.
void Soak::check_computer_turn(const Position& before, const Position& after,
                               const std::vector<std::pair<int, int>>& captured)
{
    std::string status = status_line;
    // Its move stays marked: the square it left and each it took. The game's end names the
    // winner beside the board, and the next START offers a new game.
    std::memset(computer_marks, 0, sizeof computer_marks);
    if (computer_moved) {
        if (on_board(computer_move.unit_x, computer_move.unit_y))
            computer_marks[computer_move.unit_x][computer_move.unit_y] = 1;
        // check_log() has already refused captured squares off the board, so these indexes are
        // within range.
        for (auto square : captured)
            computer_marks[square.first][square.second] = 2;
    }
    if (status == "White wins!" || status == "Black wins!") {
        expected_winner = status == "White wins!" ? 1 : 2;
        new_game_offered = true;
    }
    if (player != 1 || moved_k != 0 || beat_k != 0 || unit_x != 0 || unit_y != 0)
        throw Failure("the computer's turn did not hand over to white and clear the turn");
    bool board_changed = std::memcmp(before.field, after.field, sizeof field) != 0;
    // moved_k was already 1 when the computer's turn began.
    if (before.values[5] == 1) {
        // Black had moved in the loaded game: the computer only ends its turn.
        if (computer_moved || board_changed || (status != "Player 1..." && status != "Black wins!"))
            throw Failure("the computer moved again after black's move of a loaded game");
        return;
    }
    // Without a logged move the computer has given up, which is right only if black is stuck. Only
    // men's tries can prove a move existed, so black kings that still have tries listed do not
    // fail the check.
    if (!computer_moved) {
        // Men's tries are exactly the men's moves; a king's may be refused for units side by side.
        if (board_changed || status != "White wins!" ||
            has_man_try(tries_on(before.field, 2), before.field))
            throw Failure("the computer gave up with a move to make, or changed the board");
        if (cursor_x != before.cursor_x || cursor_y != before.cursor_y)
            throw Failure("the computer gave up and moved the cursor");
        seen.computer_losses++;
        return;
    }
    seen.computer_moves++;
    const Try& m = computer_move;
    bool listed = false;
    // Only the four coordinates are compared; the remaining field of a Try plays no part.
    for (const Try& t : tries_on(before.field, 2))
        listed |= t.unit_x == m.unit_x && t.unit_y == m.unit_y && t.target_x == m.target_x &&
                  t.target_y == m.target_y;
    if (!listed)
        throw Failure("the computer played a move black's units do not have");
    // This comes after the list check, so the coordinates used as indexes are known to belong to a
    // real try.
    if (!owns(2, after.field[m.target_x][m.target_y]) || after.field[m.unit_x][m.unit_y] != 0 ||
        cursor_x != m.target_x || cursor_y != m.target_y || moved_x != m.target_x ||
        moved_y != m.target_y)
        throw Failure("the board or the cursor does not show the move the computer logged");
    // Three cases for white's reply: no tries at all demands "Black wins!", a man's try demands
    // "Player 1...", and tries by kings alone allow either, because such a try may still be
    // refused.
    std::vector<Try> white_tries = tries_on(after.field, 1);
    if (white_tries.empty() && status != "Black wins!")
        throw Failure("white has no move left but the status line says \"" + status + "\"");
    if (has_man_try(white_tries, after.field) && status != "Player 1...")
        throw Failure("white has a move but the status line says \"" + status + "\"");
    if (status != "Player 1..." && status != "Black wins!")
        throw Failure("the computer's turn ends with \"" + status + "\"");
    seen.computer_wins += status == "Black wins!";
}

// The screen shows the board as it stands, but for the cursor and the chosen unit's mark, with
// the marks and the banner of a computer game; the working directory stays the layout's picture
// directory, whatever was switched.
void Soak::check_screen_shows_board()
{
    if (shown() != Shown::board)
        throw Failure("after a command the screen shows " + picture_at(1, 1) + ", not the board");
    if (screen->w != expected_width)
        throw Failure("the screen has the wrong width");
    std::map<std::pair<int, int>, bool> targets;
    // Targets come from the live board and the marked unit's square; with reachable_x at 0 the map
    // stays empty and no square is expected to show one.
    if (reachable_x)
        targets = targets_of(field, reachable_x, reachable_y);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            // The cursor and the chosen unit are drawn over their squares, so those two are
            // skipped.
            if ((x == cursor_x && y == cursor_y) || (x == unit_x && y == unit_y))
                continue;
            std::string picture = square_picture(x, y);
            // A target mark hides a computer's mark on the same square, and either replaces the
            // plain picture of the square. The map's value tells a capture from a plain step.
            auto target = targets.find({x, y});
            if (target != targets.end())
                picture = target->second ? "mark_capture.png" : "mark_step.png";
            else if (computer_marks[x][y])
                picture = computer_marks[x][y] == 1 ? "mark_left.png" : "mark_taken.png";
            if (picture_on_square(x, y) != picture)
                throw Failure("square (" + std::to_string(x) + "," + std::to_string(y) +
                              ") shows " + picture_on_square(x, y) + " instead of " + picture);
        }

    std::string banner = expected_winner == 0   ? "background.png"
                         : expected_winner == 1 ? "white_wins.png"
                                                : "black_wins.png";
    // Two opposite corners are probed, each one pixel inside, so a banner only partly drawn or
    // partly wiped is noticed. With banner_x 100 and banner_w 50 the last column is 149 and the
    // probes are at 101 and 148.
    if (!shows(banner_x + 1, banner_y + 1, banner) ||
        !shows(banner_x + banner_w - 2, banner_y + banner_h - 2, banner))
        throw Failure("beside the board the screen shows " + picture_at(banner_x + 1, banner_y + 1) +
                      " instead of " + banner);

    char directory[4096];
    // The folder follows the game's own screen_width: 800 gives the large pictures, any other
    // width the small ones.
    std::string expected =
        start_directory + (screen_width == 800 ? "/img/800x600" : "/img/320x240");
    if (!getcwd(directory, sizeof directory) || expected != directory)
        throw Failure(std::string("the working directory is ") + directory + ", not " + expected);
}

// Saving then loading gives back the same game, and the file holds it.
void Soak::check_save_round_trip()
{
    // Works on the live game and calls save() and load() directly, without the menu. When it
    // succeeds the game stands as it did before.
    Position before = take_position();
    if (!save())
        throw Failure("saving failed");
    std::string bytes = file_bytes(start_directory + "/korvan.sav");
    if (bytes != save_text(before))
        throw Failure("the save file holds\n" + bytes + "\ninstead of\n" + save_text(before));
    // The board and all seven saved values are wiped first; otherwise a load that did nothing
    // would pass. Cursor and chosen unit are left alone, since the file could not restore them.
    fill_array(EMPTY);
    player = player_white = player_black = moved_x = moved_y = moved_k = beat_k = 0;
    if (!load())
        throw Failure("loading what was just saved failed");
    Position after = take_position();
    if (!same_game(after, before))
        throw Failure("save and load gave back\n" + describe(after));
    // The file now holds this position, so a later Load Game from the menu has to be measured
    // against it.
    last_saved = before;
    has_saved = true;
    // Reading the lines discards them. Left in the log, they would reach the next check_log() as
    // lines that no press asked for and make it fail.
    new_log_lines(); // the two "OK!" lines
}

} // namespace soak
