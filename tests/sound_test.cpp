// sound_test.cpp: the desktop game's sounds and its choices of sound and slides: the sound each
// command calls for, the bytes SDL's disk driver writes for it, the device that opens only to
// play and closes once it has, a machine without sound, the configuration menu's two rows and
// the file that keeps them.
#include "harness.h"

#include <SDL/SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "game.h"
#include "game_in_play.h"
#include "korvan.h"
#include "layout.h"
#include "menus.h"
#include "platform.h"
#include "preferences.h"
#include "presses.h"
#include "reader_wait.h"
#include "settings.h"
#include "slide.h"
#include "sound.h"

namespace {

class SoundTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        // The sounds the build wrote, beside the test's plain pictures.
        std::filesystem::copy(std::string(KORVAN_PICTURES) + "/sounds",
                              start_directory + "/img/sounds");
        offer_preferences();
        set_wait_task(settle_sound);
        mode = 1;
        set_computer_level(2);
    }
    void TearDown() override
    {
        forget_sound();
        set_wait_task(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        Headless::TearDown();
    }
};

// White to move against the computer on an empty board but for the units, the unit chosen.
void white_to_move(const Position& units, Square chosen, Square cursor)
{
    clear_game();
    set_board(text_of(units));
    player = 1;
    mode = 1;
    unit_x = chosen.x, unit_y = chosen.y;
    cursor_x = cursor.x, cursor_y = cursor.y;
}

std::string name_of(int sound)
{
    static const char* const names[SOUND_COUNT] = {"none",     "step", "capture", "crown",
                                                   "computer", "win",  "loss"};
    return names[sound];
}

// The device, once asked, closes within seconds of the sound's end when the wait's task runs.
bool closes_within(int seconds)
{
    for (int i = 0; i < seconds * 200 && sound_device_open(); i++) {
        settle_sound();
        SDL_Delay(5);
    }
    return !sound_device_open();
}

// The file's mono samples as the device plays them: each on both channels.
std::string played_samples(const std::string& path)
{
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length))
        return "";
    std::string bytes;
    for (Uint32 i = 0; i + 1 < length; i += 2)
        for (int channel = 0; channel < 2; channel++)
            bytes.append(reinterpret_cast<char*>(data) + i, 2);
    SDL_FreeWAV(data);
    return bytes;
}

} // namespace

// Each report is heard by the strongest thing it shows: an ended game, a crowning, a capture,
// the computer's move, a step; a report that moves nothing makes no sound.
TEST_F(SoundTest, EachCommandCallsForTheSoundOfWhatItShows)
{
    const struct {
        const char* behaviour;
        Position units;
        Square chosen, cursor;
        char letter;
        int sound;
    } white[] = {
        {"a man's step", {{2, 3, WHITE_MAN}, {7, 8, BLACK_MAN}}, {2, 3}, {3, 4}, 'm', SOUND_STEP},
        {"a king's long move", {{2, 3, WHITE_KING}, {7, 8, BLACK_MAN}}, {2, 3}, {5, 6}, 'm',
         SOUND_STEP},
        {"a capture", {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {7, 8, BLACK_MAN}}, {2, 3}, {4, 5},
         'm', SOUND_CAPTURE},
        {"a step to the far row", {{2, 7, WHITE_MAN}, {5, 8, BLACK_MAN}}, {2, 7}, {1, 8}, 'm',
         SOUND_CROWN},
        {"a capture that crowns", {{3, 6, WHITE_MAN}, {4, 7, BLACK_MAN}, {1, 6, BLACK_MAN}},
         {3, 6}, {5, 8}, 'm', SOUND_CROWN},
        {"a king moving on the far row is no crowning",
         {{1, 8, WHITE_KING}, {3, 4, BLACK_MAN}}, {1, 8}, {2, 7}, 'm', SOUND_STEP},
        {"a refused move", {{2, 3, WHITE_MAN}}, {2, 3}, {2, 5}, 'm', SOUND_NONE},
        {"a cursor move", {{2, 3, WHITE_MAN}}, {2, 3}, {2, 3}, 'r', SOUND_NONE},
        {"a choice", {{2, 3, WHITE_MAN}, {4, 3, WHITE_MAN}}, {2, 3}, {4, 3}, 'c', SOUND_NONE},
        {"a move onto a unit", {{2, 3, WHITE_MAN}, {3, 4, WHITE_MAN}}, {2, 3}, {3, 4}, 'm',
         SOUND_NONE},
    };
    for (const auto& c : white) {
        white_to_move(c.units, c.chosen, c.cursor);
        Turn_report report;
        take_command(1, command_of(c.letter), &report);
        EXPECT_EQ(name_of(c.sound), name_of(sound_of_report(&report))) << c.behaviour;
    }

    // The computer's turns, after white's.
    const struct {
        const char* behaviour;
        Position units;
        int sound;
    } computer[] = {
        {"the computer's step", {{1, 2, WHITE_MAN}, {8, 7, BLACK_MAN}}, SOUND_COMPUTER},
        {"the computer's capture", {{4, 5, WHITE_MAN}, {5, 6, BLACK_MAN}, {1, 2, WHITE_MAN}},
         SOUND_CAPTURE},
        {"the computer takes white's last unit", {{4, 5, WHITE_MAN}, {5, 6, BLACK_MAN}},
         SOUND_LOSS},
        {"black cannot move: white wins", {{1, 2, WHITE_MAN}, {1, 8, BLACK_MAN}, {2, 7, WHITE_MAN},
                                           {3, 6, WHITE_MAN}}, SOUND_WIN},
    };
    for (const auto& c : computer) {
        white_to_move(c.units, {0, 0}, {1, 1});
        moved_k = 1;
        Turn_report report;
        take_command(1, command_of('n'), &report);
        ASSERT_TRUE(computer_to_move()) << c.behaviour;
        start_computer_turn(&report);
        EXPECT_EQ("none", name_of(sound_of_report(&report))) << c.behaviour << ": the thinking";
        play_computer_turn(&report);
        EXPECT_EQ(name_of(c.sound), name_of(sound_of_report(&report)))
            << c.behaviour << "\n" << board_text();
    }
}

// Played through the game's turn, what SDL's disk driver writes is the sound's own samples, each
// on both channels, with silence before and after.
TEST_F(SoundTest, TheDiskDriverWritesTheSamplesOfTheSoundAskedFor)
{
    const struct {
        const char* behaviour;
        Position units;
        Square chosen, cursor;
        int sound;
    } cases[] = {
        {"a capture", {{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {7, 8, BLACK_MAN}}, {2, 3}, {4, 5},
         SOUND_CAPTURE},
        {"a crowning", {{2, 7, WHITE_MAN}, {5, 8, BLACK_MAN}}, {2, 7}, {1, 8}, SOUND_CROWN},
    };
    for (int width : {320, 800})
        for (const auto& c : cases) {
            std::string why = std::string(c.behaviour) + " at " + std::to_string(width);
            std::string disk = start_directory + "/disk_" + name_of(c.sound) + ".raw";
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", disk.c_str(), 1);
            setenv("SDL_DISKAUDIODELAY", "5", 1);
            ASSERT_EQ(0, chdir(start_directory.c_str()));
            install_layout(width);
            forget_sound();
            white_to_move(c.units, c.chosen, c.cursor);
            press({GP2X_BUTTON_B});
            log_of([] { play_command(1); });
            EXPECT_TRUE(sound_device_open()) << why;
            ASSERT_TRUE(closes_within(10)) << why;

            std::string samples = played_samples(sound_files[c.sound]);
            ASSERT_GT(samples.size(), 2000u) << why;
            std::string written = file_bytes(disk);
            size_t first_sound = samples.find_first_not_of('\0');
            size_t first_written = written.find_first_not_of('\0');
            ASSERT_NE(std::string::npos, first_written) << why << ": only silence written";
            ASSERT_GE(first_written, first_sound) << why;
            size_t start = first_written - first_sound;
            EXPECT_EQ(0u, start % 4) << why << ": a frame split";
            EXPECT_TRUE(written.compare(start, samples.size(), samples) == 0)
                << why << ": the bytes written are not the sound's";
            EXPECT_EQ(std::string::npos, written.find_first_not_of('\0', start + samples.size()))
                << why << ": silence after the sound";
        }
}

// No device opens until a sound plays, none while sound is off or in a game that offers no
// sound, and the wait for a press closes it once the sound has played, so that a waiting game
// runs no audio thread.
TEST_F(SoundTest, TheDeviceOpensOnlyToPlayAndTheWaitClosesIt)
{
    const Position step = {{2, 3, WHITE_MAN}, {7, 8, BLACK_MAN}};
    const struct {
        const char* behaviour;
        bool offered, on;
        bool opens;
    } cases[] = {
        {"sound on", true, true, true},
        {"sound off", true, false, false},
        {"a game that offers no sound", false, true, false},
    };
    for (const auto& c : cases) {
        forget_sound();
        forget_preferences();
        if (c.offered)
            offer_preferences();
        set_sound_on(c.on);
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << c.behaviour << ": before the move";
        white_to_move(step, {2, 3}, {3, 4});
        press({GP2X_BUTTON_B});
        log_of([] { play_command(1); });
        EXPECT_EQ(WHITE_MAN, field[3][4]) << c.behaviour << ": the step is made";
        EXPECT_EQ(c.opens, sound_device_open() != 0) << c.behaviour;
        EXPECT_EQ(c.opens, SDL_WasInit(SDL_INIT_AUDIO) != 0) << c.behaviour;
        // The reader's wait: a press pushed a second later, long after the step's sound.
        std::thread pusher([] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            press({GP2X_BUTTON_RIGHT});
        });
        SDL_Event event;
        EXPECT_EQ(1, wait_for_event(&event));
        pusher.join();
        EXPECT_FALSE(sound_device_open()) << c.behaviour << ": the wait closed the device";
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << c.behaviour;
    }
}

// A step that slides is heard as the unit lands: no sound plays while its frames are drawn.
namespace {
std::vector<int> device_at_frames;
void note_device(int, int)
{
    device_at_frames.push_back(sound_device_open());
}
} // namespace

TEST_F(SoundTest, ASlidingStepIsHeardAsItLandsNotAsItSetsOff)
{
    set_sound_on(1);
    set_slides_on(1);
    device_at_frames.clear();
    slide_frame_hook = note_device;
    white_to_move({{2, 3, WHITE_MAN}, {7, 8, BLACK_MAN}}, {2, 3}, {3, 4});
    press({GP2X_BUTTON_B});
    log_of([] { play_command(1); });
    slide_frame_hook = nullptr;
    EXPECT_EQ(WHITE_MAN, field[3][4]);
    ASSERT_GE(device_at_frames.size(), 2u) << "the step slides";
    EXPECT_EQ(std::vector<int>(device_at_frames.size(), 0), device_at_frames)
        << "no sound while the unit is on its way";
    EXPECT_TRUE(sound_device_open()) << "the sound once it has landed";
}

// A machine without a sound card: the game plays on, silent, and tries no more.
TEST_F(SoundTest, WithNoSoundCardTheGamePlaysOnSilently)
{
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    white_to_move({{2, 3, WHITE_MAN}, {3, 4, BLACK_MAN}, {7, 8, BLACK_MAN}}, {2, 3}, {4, 5});
    press({GP2X_BUTTON_B});
    EXPECT_EQ("Game: White [2,3] beats Black [3,4]!\n", log_of([] { play_command(1); }));
    EXPECT_EQ(WHITE_MAN, field[4][5]);
    EXPECT_EQ(EMPTY, field[3][4]);
    EXPECT_FALSE(sound_device_open());
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
    // A driver that works later is not tried: the first failure holds for the run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    play_sound(SOUND_STEP);
    EXPECT_FALSE(sound_device_open());
}

// ---- The configuration menu's rows and their file --------------------------------------------

using PreferencesTest = Headless;

// What a complete pass of the menu with the two rows more showed: the arrow's row and both
// values; "labels missing" when a label picture is not where it belongs.
struct Config_passes {
    std::vector<std::string> passes;
    Config_passes()
    {
        on_flip = [this] {
            if (!shows(1, 1, "config_preferences.png"))
                return;
            std::string slides = picture_at(config_text_slides_info_x + 1, config_text_slides_info_y + 1);
            if (slides == "config_preferences.png")
                return; // the pass is still drawing its values
            const int arrows[6][2] = {{config_arrow_x_mode, config_arrow_y_mode},
                                      {config_arrow_x_resolution, config_arrow_y_resolution},
                                      {config_arrow_x_fullscreen, config_arrow_y_fullscreen},
                                      {config_arrow_x_sound, config_arrow_y_sound},
                                      {config_arrow_x_slides, config_arrow_y_slides},
                                      {config_arrow_x_exit, config_arrow_y_exit}};
            std::string view = "arrow";
            for (int row = 0; row < 6; row++)
                if (shows(arrows[row][0] + 1, arrows[row][1] + 1, "arrow.png"))
                    view += " " + std::to_string(row + 1);
            view += ", " + picture_at(config_text_sound_info_x + 1, config_text_sound_info_y + 1) +
                    " " + slides;
            const struct {
                const char* picture;
                int x, y;
            } labels[] = {{"mode.png", config_text_mode_x, config_text_mode_y},
                          {"resolution.png", config_text_resolution_x, config_text_resolution_y},
                          {"fullscreen.png", config_text_fullscreen_x, config_text_fullscreen_y},
                          {"sound.png", config_text_sound_x, config_text_sound_y},
                          {"slides.png", config_text_slides_x, config_text_slides_y},
                          {"exit.png", config_text_exit_x, config_text_exit_y}};
            for (auto label : labels)
                if (!shows(label.x + 1, label.y + 1, label.picture))
                    view += ", no " + std::string(label.picture);
            passes.push_back(view);
        };
    }
    ~Config_passes() { on_flip = nullptr; }
};

// A desktop computer game's menu: Sound and Slides between full-screen and Back, each switched
// by its row, logged, shown by its own value picture and kept in the file beside the save.
TEST_F(PreferencesTest, SoundAndSlidesRowsSwitchLogShowAndKeepTheirValuesInBothLayouts)
{
    const int D = GP2X_BUTTON_DOWN, U = GP2X_BUTTON_UP, S = GP2X_BUTTON_START;
    for (int width : {320, 800}) {
        forget_preferences();
        offer_preferences();
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        install_layout(width);
        menu_position = 5;
        std::filesystem::remove(start_directory + "/" + preferences_name);
        Button_feeder feeder({{D, D, D, S}, {D, S}, {U, S}, {D, D, S}});
        Config_passes shown;
        EXPECT_EQ("Conf: Switch Sound Off\nConf: Switch Slides Off\nConf: Switch Sound On\n"
                  "Conf: Exit\n",
                  log_of(config))
            << width;
        EXPECT_EQ((std::vector<std::string>{
                      "arrow 1, sound_on.png slides_on.png",
                      "arrow 4, sound_off.png slides_on.png",
                      "arrow 5, sound_off.png slides_off.png",
                      "arrow 4, sound_on.png slides_off.png",
                  }),
                  shown.passes)
            << width;
        EXPECT_TRUE(feeder.done());
        EXPECT_EQ(1, sound_on());
        EXPECT_EQ(0, slides_on());
        EXPECT_EQ("sound on\nslides off\n", file_bytes(start_directory + "/" + preferences_name));
        EXPECT_EQ(5, menu_position) << "the main menu gets its selection back";
        EXPECT_TRUE(shows(1, 1, "menu.png"));
    }
}

// Up from the first row and a right click both step back out by Back, the last of six rows.
TEST_F(PreferencesTest, BackIsTheLastOfTheSixRows)
{
    offer_preferences();
    Button_feeder feeder({{GP2X_BUTTON_UP}, {GP2X_BUTTON_START}});
    Config_passes shown;
    EXPECT_EQ("Conf: Exit\n", log_of(config));
    EXPECT_EQ((std::vector<std::string>{"arrow 1, sound_on.png slides_on.png",
                                        "arrow 6, sound_on.png slides_on.png"}),
              shown.passes);
    EXPECT_EQ("<missing>", file_bytes(start_directory + "/" + preferences_name))
        << "nothing chosen, nothing written";
}

// With the mouse: a click on a row's words switches it, and a right click steps back out.
TEST_F(PreferencesTest, AClickSwitchesEachRowAndARightClickStepsBackInBothLayouts)
{
    for (int width : {320, 800}) {
        forget_preferences();
        offer_preferences();
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        install_layout(width);
        auto click = [](int arrow_x, int arrow_y) {
            int y = arrow_y + 4; // the middle of the test's arrow picture, 8 pixels high
            return std::vector<Mouse_event>{{MOUSE_PRESS, arrow_x + 40, y},
                                            {MOUSE_RELEASE, arrow_x + 40, y}};
        };
        std::vector<std::vector<Mouse_event>> clicks = {
            click(config_arrow_x_slides, config_arrow_y_slides),
            click(config_arrow_x_sound, config_arrow_y_sound),
            {{MOUSE_RIGHT, 2, 2}},
        };
        size_t next = 0;
        on_reader_wait = [&] {
            if (next < clicks.size())
                push_mouse(clicks[next++]);
        };
        EXPECT_EQ("Conf: Switch Slides Off\nConf: Switch Sound Off\nConf: Exit\n", log_of(config))
            << width;
        on_reader_wait = nullptr;
        EXPECT_EQ(0, sound_on());
        EXPECT_EQ(0, slides_on());
    }
}

// Start-up offers the rows and their sounds to a desktop game with the computer's switch on, and
// reads the choices kept beside the save; a damaged line leaves that choice as the build's own.
TEST_F(PreferencesTest, StartUpOffersTheRowsWithTheSwitchOnAndReadsTheKeptChoices)
{
    const struct {
        const char* behaviour;
        const char* level;
        const char* file;
        int offered, sound, slides;
    } cases[] = {
        {"no switch, no file", nullptr, nullptr, 0, 1, 1},
        {"the switch on, no file", "2", nullptr, 1, 1, 1},
        {"the switch at 0", "0", nullptr, 0, 1, 1},
        {"both off kept", "2", "sound off\nslides off\n", 1, 0, 0},
        {"kept without the switch too", nullptr, "sound off\nslides on\n", 0, 0, 1},
        {"no line feed at the end", "3", "slides off\nsound off", 1, 0, 0},
        {"damaged lines", "2", "sound of\nslides  off\nsound on\n", 1, 1, 1},
        {"anything else", "2", "garbage", 1, 1, 1},
    };
    const char* saved = getenv("KORVAN_COMPUTER");
    std::string saved_value = saved ? saved : "";
    for (const auto& c : cases) {
        forget_everything();
        desktop_build = 1;
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        std::filesystem::remove(preferences_name);
        if (c.file)
            write_file(preferences_name, c.file);
        if (c.level)
            setenv("KORVAN_COMPUTER", c.level, 1);
        else
            unsetenv("KORVAN_COMPUTER");
        screen_width = 0;
        log_of([] { start_up(1); });
        EXPECT_EQ(c.offered, preferences_offered()) << c.behaviour;
        EXPECT_EQ(c.sound, sound_on()) << c.behaviour;
        EXPECT_EQ(c.slides, slides_on()) << c.behaviour;
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << c.behaviour << ": no device at start-up";
    }
    if (saved)
        setenv("KORVAN_COMPUTER", saved_value.c_str(), 1);
    else
        unsetenv("KORVAN_COMPUTER");
}

// The drawn art: the menu's picture with the two rows more covers the screen, each row's values
// cover each other; the sounds, one set for both layouts, are short, distinct and heard.
TEST(SoundArtTest, TheRowsPicturesFitAndTheSoundsAreShortDistinctAndHeard)
{
    for (auto [dir, values] : {std::pair{"320x240", &small_layout_values},
                               std::pair{"800x600", &large_layout_values}}) {
        auto size = [&](const char* name) {
            std::string path = std::string(KORVAN_PICTURES) + "/" + dir + "/" + name;
            SDL_Surface* picture = IMG_Load(path.c_str());
            EXPECT_TRUE(picture) << path;
            std::pair<int, int> wh = picture ? std::pair{picture->w, picture->h} : std::pair{0, 0};
            SDL_FreeSurface(picture);
            return wh;
        };
        EXPECT_EQ(std::pair(values->screen_width, values->screen_height),
                  size("config_preferences.png"))
            << dir;
        EXPECT_EQ(size("sound_on.png"), size("sound_off.png")) << dir;
        EXPECT_EQ(size("slides_on.png"), size("slides_off.png")) << dir;
        EXPECT_EQ(size("sound_on.png"), size("slides_on.png")) << dir;
        auto [w, h] = size("slides_on.png");
        EXPECT_LE(values->config_text_slides_info_x + w, values->screen_width) << dir;
        EXPECT_LE(values->config_text_slides_y + h, values->config_text_exit_y) << dir;
    }

    std::vector<std::string> heard;
    for (int sound = 1; sound < SOUND_COUNT; sound++) {
        // The one set for both layouts, as a layout's directory reaches it.
        std::string path = std::string(KORVAN_PICTURES) + "/320x240/" + sound_files[sound];
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &data, &length)) << path;
        EXPECT_EQ(44100, spec.freq) << path;
        EXPECT_EQ(AUDIO_S16LSB, spec.format) << path;
        EXPECT_EQ(1, spec.channels) << path;
        std::string bytes(reinterpret_cast<char*>(data), length);
        SDL_FreeWAV(data);
        EXPECT_LT(length, 44100u * 2) << path << ": under a second";
        int loudest = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            loudest = std::max(loudest,
                               std::abs(int(Sint16(Uint8(bytes[i]) | Uint8(bytes[i + 1]) << 8))));
        EXPECT_GT(loudest, 32767 / 8) << path << ": heard";
        EXPECT_LT(loudest, 32767) << path << ": not clipped";
        for (const std::string& other : heard)
            EXPECT_NE(other, bytes) << path;
        heard.push_back(bytes);
    }
}
