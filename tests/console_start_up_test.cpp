// console_start_up_test.cpp: the console's start-up, built as the GP2X's build is (no desktop
// keys): the libraries come up with the console's flags and audio device, and the title's wait
// drops a quit event and keys as the console does.
#include "harness.h"

#include <SDL/SDL_mixer.h>
#include <regex>
#include <vector>

#include "game_in_play.h"
#include "input.h"
#include "korvan.h"
#include "layout.h"
#include "menus.h"
#include "platform.h"
#include "preferences.h"

// The flags of every SDL_Init call since SetUp, in call order. A list rather than the last value,
// so that the test can also see that start-up makes exactly one call.
static std::vector<Uint32> init_flags;
struct Audio_request {
    int frequency;
    Uint16 format;
    int channels;
    int chunk_size;
};
static std::vector<Audio_request> audio_requests;

extern "C" int __real_SDL_Init(Uint32 flags);
// The names follow the linker's --wrap convention: a wrapped call to SDL_Init lands here, and
// __real_SDL_Init reaches the library's own. The call is recorded and then passed on with its
// result, so SDL really comes up.
extern "C" int __wrap_SDL_Init(Uint32 flags)
{
    init_flags.push_back(flags);
    return __real_SDL_Init(flags);
}

extern "C" int __real_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunk_size);
extern "C" int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunk_size)
{
    audio_requests.push_back({frequency, format, channels, chunk_size});
    return __real_Mix_OpenAudio(frequency, format, channels, chunk_size);
}

class ConsoleStartUpTest : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        // Set after the base's set-up so that the build's own value is the one in force. The lists
        // are cleared last, so they hold only what the test itself calls.
        desktop_build = KORVAN_DESKTOP;
        init_flags.clear();
        audio_requests.clear();
    }
    void TearDown() override
    {
        // Closes the device start_up opened, while the fixture's own tear-down is still to come.
        Mix_CloseAudio();
        Headless::TearDown();
    }
};

TEST_F(ConsoleStartUpTest, TheLibrariesComeUpWithTheConsolesFlagsAndAudioDevice)
{
    ASSERT_EQ(0, KORVAN_DESKTOP) << "built without the desktop keys";
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    screen_width = 0;
    EXPECT_EQ("Start Korvan 1.0.0...\n", log_of([] { start_up(1); }));
    ASSERT_EQ(1u, init_flags.size());
    EXPECT_EQ(Uint32(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                     SDL_INIT_EVENTTHREAD),
              init_flags[0]);
    ASSERT_EQ(1u, audio_requests.size());
    EXPECT_EQ(22050, audio_requests[0].frequency);
    EXPECT_EQ(AUDIO_S16LSB, audio_requests[0].format);
    EXPECT_EQ(2, audio_requests[0].channels);
    EXPECT_EQ(128, audio_requests[0].chunk_size);
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "the audio device is open";
    EXPECT_EQ(320, screen->w);
}

TEST_F(ConsoleStartUpTest, TheTitleDropsAQuitEventAndKeysAndEndsOnStart)
{
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    screen_width = 0;
    log_of([] { start_up(1); });
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    press_key(SDLK_ESCAPE);
    // START is queued last: had the quit event or Escape ended the wait, the events behind it
    // would still be queued for the poll below to find.
    press({GP2X_BUTTON_START});
    key_loop();
    SDL_Event left;
    EXPECT_EQ(0, SDL_PollEvent(&left)) << "the wait took the whole queue";
}

// The console's start-up with KORVAN_COMPUTER=2, the switch as it was afterwards.
static void start_up_at_level_two()
{
    screen_width = 0;
    const char* saved = getenv("KORVAN_COMPUTER");
    std::string saved_value = saved ? saved : "";
    setenv("KORVAN_COMPUTER", "2", 1);
    log_of([] { start_up(1); });
    if (saved)
        setenv("KORVAN_COMPUTER", saved_value.c_str(), 1);
    else
        unsetenv("KORVAN_COMPUTER");
}

// A computer game on the console keeps its configuration menu of four rows, Back the last, and
// has neither sound nor slides.
TEST_F(ConsoleStartUpTest, AComputerGamesConfigurationMenuKeepsItsFourRows)
{
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    start_up_at_level_two();
    EXPECT_EQ(2, computer_level);
    EXPECT_EQ(0, preferences_offered());
    EXPECT_EQ(0, sound_on());
    EXPECT_EQ(0, slides_on());

    std::vector<std::string> passes;
    on_flip = [&] {
        // A pass is complete once the full-screen row's value is drawn.
        if (!shows(1, 1, "config.png") ||
            shows(config_text_fullscreen_info_x + 1, config_text_fullscreen_info_y + 1,
                  "config.png"))
            return;
        std::string pass = shows(config_arrow_x_exit + 1, config_arrow_y_exit + 1, "arrow.png")
                               ? "arrow on Back"
                               : "arrow elsewhere";
        for (auto [x, y] : {std::pair{config_text_sound_x, config_text_sound_y},
                            std::pair{config_text_slides_x, config_text_slides_y},
                            std::pair{config_text_sound_info_x, config_text_sound_info_y},
                            std::pair{config_text_slides_info_x, config_text_slides_info_y}})
            if (!shows(x + 1, y + 1, "config.png"))
                pass += ", something drawn at (" + std::to_string(x) + "," + std::to_string(y) + ")";
        passes.push_back(pass);
    };
    menu_position = 5;
    {
        Button_feeder feeder({{GP2X_BUTTON_UP}, {GP2X_BUTTON_START}});
        EXPECT_EQ("Conf: Exit\n", log_of(config));
        EXPECT_TRUE(feeder.done());
    }
    on_flip = nullptr;
    EXPECT_EQ((std::vector<std::string>{"arrow elsewhere", "arrow on Back"}), passes);
    EXPECT_EQ("<missing>", file_bytes(start_directory + "/" + preferences_name));
}

// The console's game against the computer logs the computer's move as it always has, and no move
// in the notation: the console keeps no record of a game.
TEST_F(ConsoleStartUpTest, AComputerGamesLogNamesNoMoveInTheNotation)
{
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    start_up_at_level_two();
    std::string log = opening_log();
    EXPECT_TRUE(std::regex_match(log, std::regex("Computer: \\[[1-8],[1-8]\\] to \\[[1-8],[1-8]\\]\n")))
        << log;
}
