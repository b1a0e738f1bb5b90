// harness.h: headless SDL for the tests: a start directory of plain-coloured pictures, pushed
// button presses, the screen's pixels, counted flips, captured log lines and boards as text.
#pragma once

#include <SDL/SDL.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_text.h"

// The test pictures: each file is one plain colour, so a pixel tells which picture is there.
struct Colour {
    Uint8 r, g, b;
};
Colour picture_colour(const std::string& name);

// Writes a full test picture set (both layouts, font, icon) below the directory.
void write_picture_set(const std::string& start_directory);

// A fresh start directory with the picture set, entered as the working directory.
std::string make_start_directory();

// From the start directory: installs the layout of the given width (320 or 800).
void install_layout(int width);

// 1 when the screen pixel at (x, y) shows the picture's colour.
bool shows(int x, int y, const std::string& picture);
// The picture whose colour the pixel shows, or "?" with the colour.
std::string picture_at(int x, int y);
// The picture shown at the top-left corner of board square (x, y).
std::string picture_on_square(int x, int y);
// What board square (x, y) shows once drawn from the board: white.png on a white square, on a
// black one its unit's picture or black.png.
std::string square_picture(int x, int y);
// Number of pixels in the rectangle that are neither the picture's colour: text drawn over it.
int pixels_unlike(int x, int y, int w, int h, const std::string& picture);

// Flips presented since the last reset, and a hook called before each flip.
extern int flips;
extern std::function<void()> on_flip;

// A width that SDL_SetVideoMode refuses (0: none), and what the full-screen toggle answers
// (-1: ask the video driver).
extern int refused_width;
extern int toggle_answer;
// The display put in full-screen (1) or a window (0) as a toggle that the display makes, whatever
// toggle_answer says after.
void set_display_fullscreen(int on);

// The status messages in the order the screen presented them, while it lives.
struct Shown_messages {
    std::vector<std::string> list;
    Shown_messages();
    ~Shown_messages();
};

// Pushes one batch of joystick button presses onto the event queue.
void press(std::initializer_list<int> buttons);
void press_key(SDLKey key);

// Feeds batches of presses from another thread, each once the game has taken the one before.
class Button_feeder {
public:
    explicit Button_feeder(std::vector<std::vector<int>> batches);
    ~Button_feeder();
    // 1 once every batch has been pushed.
    bool done() const;

private:
    struct State;
    State* state;
};

// A new game's state on an empty board, white to move, cursor at (1, 1).
void clear_game();

// While on, the process ending (the game's exit) fails the run with status 1 instead of ending
// it quietly with the exit's status 0.
void refuse_exit(bool on);

// What the statement printed on standard output.
std::string log_of(const std::function<void()>& statement);

// A new game's opening taken by the controller, as the keys give it: white's step (2,3) to
// (3,4), its turn ended, and the computer's reply; the lines its reports log.
std::string opening_log();

// The desktop's start-up again from what it kept, as at level 2 in the small layout: the kept
// file read (what it said on standard error in *error), its layout opened and the game resumed;
// 1 when it resumed. What the start printed goes to *log.
int start_from_kept_game(std::string* error, std::string* log);

// Points the game's save file at another path.
void name_save_file(const std::string& path);

// The bytes of a file, or "<missing>".
std::string file_bytes(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// Each test runs in a fresh start directory with SDL's dummy drivers, in the 320 x 240 layout.
class Headless : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string start_directory;
};
