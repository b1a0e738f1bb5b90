// slide_test.cpp: moves that slide: a slide run to its end or cut short by a key or a click ends
// on the board, log, save and pixels of a board that stands still, and loses no press; a dragged
// unit follows the pointer and goes back from a refused drop; slides off, nothing slides.
#include "harness.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game.h"
#include "input.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "preferences.h"
#include "presses.h"
#include "save.h"
#include "slide.h"

namespace {

using SlideTest = Headless;

int left_of(int x)
{
    return field_start_x + place_size * (x - 1);
}

int top_of(int y)
{
    return field_start_y + place_size * (y - 1);
}

Mouse_event at_square(Mouse_act act, int x, int y, int dx = 0, int dy = 0)
{
    return {act, left_of(x) + place_size / 2 + dx, top_of(y) + place_size / 2 + dy};
}

bool events_queued()
{
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// Passes of the turn loop until every press queued is taken.
void play_queued()
{
    while (events_queued() || input_held())
        play_turn();
}

// The mouse's events one at a time, each taken before the next comes.
void mouse_one_by_one(const std::vector<Mouse_event>& events)
{
    for (const Mouse_event& event : events) {
        push_mouse({event});
        play_queued();
    }
}

void keys_one_by_one(const std::vector<int>& buttons)
{
    for (int button : buttons) {
        press({button});
        play_turn();
    }
}

std::vector<Uint8> screen_pixels()
{
    std::vector<Uint8> pixels;
    const Uint8* row = static_cast<const Uint8*>(screen->pixels);
    for (int y = 0; y < screen->h; y++, row += screen->pitch)
        pixels.insert(pixels.end(), row, row + screen->w * screen->format->BytesPerPixel);
    return pixels;
}

// What a player and the files see once the play is over.
struct Outcome {
    std::string log, board, save, status;
    std::vector<std::string> messages;
    std::vector<Uint8> pixels;
    int cursor_x, cursor_y, side;
};

// A frame of a slide, once presented: the milliseconds since it began.
std::vector<int> frames;
std::function<void(int)> on_frame;

void frame_drawn(int phase, int elapsed)
{
    if (phase != 1)
        return;
    frames.push_back(elapsed);
    if (on_frame)
        on_frame(elapsed);
}

// Sets the game up, plays, then plays what the press pushed (by the first frame of a slide when
// slides are on, after the play when they are off) gives.
Outcome play_out(const std::string& start_directory, bool slides,
                 const std::function<void()>& set_up, const std::function<void()>& play,
                 const std::function<void()>& push = nullptr)
{
    // Slides are a desktop computer game's, where the configuration menu offers them.
    offer_preferences();
    set_slides_on(slides);
    frames.clear();
    slide_frame_hook = frame_drawn;
    on_frame = nullptr;
    if (push && slides)
        on_frame = [&](int) {
            if (frames.size() == 1)
                push();
        };
    set_up();
    Outcome outcome;
    Shown_messages shown;
    outcome.log = log_of([&] {
        play();
        if (push && !slides)
            push();
        if (push)
            play_queued();
        save();
    });
    on_frame = nullptr;
    slide_frame_hook = nullptr;
    outcome.messages = shown.list;
    outcome.board = board_text();
    outcome.status = status_line;
    outcome.save = file_bytes(start_directory + "/slide.sav");
    outcome.pixels = screen_pixels();
    outcome.cursor_x = cursor_x;
    outcome.cursor_y = cursor_y;
    outcome.side = player;
    return outcome;
}

void expect_same(const Outcome& still, const Outcome& sliding, const std::string& why)
{
    EXPECT_EQ(still.log, sliding.log) << why;
    // The sliding command's messages are presented with its first frame: its last is seen.
    EXPECT_EQ(still.status, sliding.status) << why;
    for (size_t i = 0, j = 0; i < sliding.messages.size(); i++, j++) {
        while (j < still.messages.size() && still.messages[j] != sliding.messages[i])
            j++;
        EXPECT_LT(j, still.messages.size()) << why << ": " << sliding.messages[i] << " out of order";
    }
    EXPECT_EQ(still.board, sliding.board) << why;
    EXPECT_EQ(still.save, sliding.save) << why;
    EXPECT_EQ(still.cursor_x, sliding.cursor_x) << why;
    EXPECT_EQ(still.cursor_y, sliding.cursor_y) << why;
    EXPECT_EQ(still.side, sliding.side) << why;
    EXPECT_TRUE(still.pixels == sliding.pixels) << why << ": the pixels differ";
}

// A two-player game on an otherwise empty board, white to move, drawn, no message.
void two_players(const Position& units)
{
    clear_game();
    set_board(text_of(units));
    player = 1;
    mode = 2;
    draw_field();
    output("");
}

const Position capture = {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {6, 7, BLACK_MAN}};

void white_may_capture()
{
    two_players(capture);
    place_cursor(2, 3);
    draw_place(2, 3);
}

// Black's one move takes the man on (4, 5): every other way is blocked.
void computer_may_capture()
{
    clear_game();
    set_board(text_of({{5, 6, BLACK_MAN}, {4, 5, WHITE_MAN}, {6, 5, WHITE_MAN}, {7, 4, WHITE_MAN}}));
    mode = 1;
    player = 2;
    computer_level = 1;
    cursor_x = 2, cursor_y = 3;
    draw_field();
    output("");
}

// Each way a unit moves, from where it slides to where.
const struct {
    const char* way;
    void (*set_up)();
    std::function<void()> play;
    int from_x, from_y, to_x, to_y, code; // from_x 0: the unit slides from where it was dropped
} moves[] = {
    {"the keys", white_may_capture,
     [] { keys_one_by_one({GP2X_BUTTON_CLICK, GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT,
                           GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_B}); },
     2, 3, 4, 5, WHITE_MAN},
    {"a click, then its target", white_may_capture,
     [] {
         mouse_one_by_one({at_square(MOUSE_PRESS, 2, 3), at_square(MOUSE_RELEASE, 2, 3)});
         push_mouse({at_square(MOUSE_PRESS, 4, 5), at_square(MOUSE_RELEASE, 4, 5)});
         play_queued();
     },
     2, 3, 4, 5, WHITE_MAN},
    {"a drag let go off the target's middle", white_may_capture,
     [] {
         mouse_one_by_one({at_square(MOUSE_PRESS, 2, 3), at_square(MOUSE_DRAG, 3, 4),
                           at_square(MOUSE_DRAG, 4, 5, -place_size / 3, 2),
                           at_square(MOUSE_RELEASE, 4, 5, -place_size / 3, 2)});
     },
     0, 0, 4, 5, WHITE_MAN},
    {"the computer", computer_may_capture, [] { play_turn(); }, 5, 6, 3, 4, BLACK_MAN},
};

const char* const unit_pictures[] = {"", "unit_1.png", "unit_2.png", "unit_3.png", "unit_4.png"};

} // namespace

// Cut short by a key or a click, each way of moving ends at once on what a board that stands
// still shows, and the press that cut it is then taken as a command.
TEST_F(SlideTest, AKeyOrAClickEndsASlideAtOnceOnTheStillBoardsPictureLogAndSave)
{
    name_save_file(start_directory + "/slide.sav");
    const struct {
        const char* press;
        std::function<void()> push;
    } presses[] = {
        {"a key", [] { press({GP2X_BUTTON_UP}); }},
        {"a click", [] { push_mouse({at_square(MOUSE_PRESS, 7, 2), at_square(MOUSE_RELEASE, 7, 2)}); }},
    };
    for (const auto& move : moves)
        for (const auto& cut : presses) {
            std::string why = std::string(move.way) + ", cut by " + cut.press;
            Outcome still = play_out(start_directory, false, move.set_up, move.play, cut.push);
            EXPECT_TRUE(frames.empty()) << why;
            Outcome sliding = play_out(start_directory, true, move.set_up, move.play, cut.push);
            EXPECT_EQ(1u, frames.size()) << why << ": frames after the press";
            expect_same(still, sliding, why);
        }
    // A click that came in the batch of the move's key is held back for the next command: the
    // slide does not start.
    auto key_then_click = [] {
        keys_one_by_one({GP2X_BUTTON_CLICK, GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_DOWN,
                         GP2X_BUTTON_DOWN});
        press({GP2X_BUTTON_B});
        push_mouse({at_square(MOUSE_PRESS, 7, 2), at_square(MOUSE_RELEASE, 7, 2)});
        play_queued();
    };
    Outcome still = play_out(start_directory, false, white_may_capture, key_then_click);
    Outcome sliding = play_out(start_directory, true, white_may_capture, key_then_click);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(7, sliding.cursor_x);
    expect_same(still, sliding, "a click in the move's batch");
}

// Run to its end, the unit is seen on its way, at most 60 frames a second, and the slide ends on
// the still board's picture.
TEST_F(SlideTest, ASlideRunToItsEndShowsTheUnitOnItsWayAndEndsOnTheStillBoard)
{
    name_save_file(start_directory + "/slide.sav");
    for (const auto& move : moves) {
        Outcome still = play_out(start_directory, false, move.set_up, move.play);
        int on_its_way = 0, off_its_way = 0;
        on_frame = nullptr;
        Outcome sliding = play_out(start_directory, true, move.set_up, [&] {
            on_frame = [&](int elapsed) {
                if (!move.from_x || elapsed >= SLIDE_TIME)
                    return;
                int x = left_of(move.from_x) + (left_of(move.to_x) - left_of(move.from_x)) * elapsed / SLIDE_TIME;
                int y = top_of(move.from_y) + (top_of(move.to_y) - top_of(move.from_y)) * elapsed / SLIDE_TIME;
                (picture_at(x + place_size / 2, y + place_size / 2) == unit_pictures[move.code]
                     ? on_its_way : off_its_way)++;
            };
            move.play();
        });
        std::string why = move.way;
        // A drop near the target glides a shorter way, in a shorter time.
        ASSERT_GE(frames.size(), move.from_x ? 2u : 1u) << why;
        for (size_t k = 0; k < frames.size(); k++)
            EXPECT_GE(frames[k], int(k) * 1000 / slide_frame_rate()) << why << ": frame " << k;
        EXPECT_LT(frames.back(), SLIDE_TIME) << why;
        EXPECT_EQ(0, off_its_way) << why;
        if (move.from_x) {
            EXPECT_EQ(int(frames.size()), on_its_way) << why;
        }
        expect_same(still, sliding, why);
    }
}

// The dragged unit is drawn where the pointer holds it, its square left empty; a drop that
// moves nothing sends it back, and the board, the log and the picture are as without slides.
TEST_F(SlideTest, ADraggedUnitFollowsThePointerAndARefusedDropPutsItBack)
{
    name_save_file(start_directory + "/slide.sav");
    const struct {
        const char* drop;
        Mouse_event release;
    } drops[] = {
        {"on a square it cannot reach", at_square(MOUSE_RELEASE, 6, 3)},
        {"on its own square", at_square(MOUSE_RELEASE, 2, 3, 4, 4)},
        {"off the picture", {MOUSE_RELEASE, -1, -1}},
    };
    for (const auto& drop : drops) {
        std::vector<Uint8> pressed[2];
        auto play = [&] {
            // Until the pointer moves, the unit chosen shows as a click leaves it.
            mouse_one_by_one({at_square(MOUSE_PRESS, 2, 3, 3, -2)});
            pressed[slides_on()] = screen_pixels();
            mouse_one_by_one({at_square(MOUSE_DRAG, 6, 3, 3, -2)});
            if (slides_on()) {
                // Held at the middle of (6, 3), where it was held at the middle of (2, 3).
                EXPECT_EQ("unit_1.png", picture_on_square(6, 3)) << drop.drop;
                EXPECT_EQ("unit_1.png", picture_at(left_of(6) + place_size - 1, top_of(3) + place_size - 1)) << drop.drop;
                EXPECT_EQ("black.png", picture_on_square(2, 3)) << drop.drop;
            }
            mouse_one_by_one({drop.release});
        };
        Outcome still = play_out(start_directory, false, white_may_capture, play);
        Outcome sliding = play_out(start_directory, true, white_may_capture, play);
        EXPECT_EQ(text_of(capture), sliding.board) << drop.drop;
        EXPECT_FALSE(frames.empty()) << drop.drop << ": the unit went back at once";
        EXPECT_TRUE(pressed[0] == pressed[1]) << drop.drop << ": the press drew otherwise";
        expect_same(still, sliding, drop.drop);
    }
}

// Slides off: no move slides and no unit follows the pointer; a drag shows what it always has,
// the cursor following the pointer, each step presented as it is drawn.
TEST_F(SlideTest, SlidesOffNothingSlidesAndTheDraggedUnitStaysOnItsSquare)
{
    name_save_file(start_directory + "/slide.sav");
    for (const auto& move : moves) {
        play_out(start_directory, false, move.set_up, move.play);
        EXPECT_TRUE(frames.empty()) << move.way;
    }
    set_slides_on(0);
    white_may_capture();
    mouse_one_by_one({at_square(MOUSE_PRESS, 2, 3)});
    flips = 0;
    mouse_one_by_one({at_square(MOUSE_DRAG, 6, 3)});
    EXPECT_EQ("cursor.png", picture_on_square(6, 3));
    EXPECT_EQ("unit_1.png", square_picture(2, 3));
    EXPECT_GT(flips, 1) << "the square left and the cursor's new square, each presented";
}
