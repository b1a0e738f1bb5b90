// start_up_test.cpp: what the desktop game's start-up asks of SDL: the video and the joystick
// alone, with no timer, no event thread and no audio device, since it plays no sound.
#include "harness.h"

#include <regex>
#include <vector>

#include "korvan.h"
#include "layout.h"

static bool recording;
static std::vector<Uint32> init_flags;

extern "C" int __real_SDL_Init(Uint32 flags);
extern "C" int __wrap_SDL_Init(Uint32 flags)
{
    if (recording)
        init_flags.push_back(flags);
    return __real_SDL_Init(flags);
}

using StartUpTest = Headless;

TEST_F(StartUpTest, TheDesktopStartsVideoAndJoystickAloneAndOpensNoAudioDevice)
{
    ASSERT_EQ(0, chdir(start_directory.c_str()));
    screen_width = 0;
    init_flags.clear();
    recording = true;
    std::string log = log_of([] { start_up(1); });
    recording = false;
    EXPECT_EQ("Start Korvan 1.0.0...\n", log);
    ASSERT_EQ(1u, init_flags.size());
    EXPECT_EQ(Uint32(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), init_flags[0]);
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "no audio device is opened";
    EXPECT_EQ(SDL_AUDIO_STOPPED, SDL_GetAudioStatus());
    EXPECT_EQ(320, screen->w);
}

// On sdl12-compat the desktop asks SDL 2 for its software path, the lean one for a game that draws
// every pixel itself; what the player has set of either hint stands.
TEST_F(StartUpTest, TheDesktopAsksForSoftwareDrawingUnlessThePlayerChoseOtherwise)
{
    for (const char* chosen : {(const char*)nullptr, "opengl"}) {
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        screen_width = 0;
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        if (chosen)
            setenv("SDL_RENDER_DRIVER", chosen, 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        log_of([] { start_up(1); });
        EXPECT_STREQ(chosen ? chosen : "software", getenv("SDL_RENDER_DRIVER"));
        EXPECT_STREQ("0", getenv("SDL_FRAMEBUFFER_ACCELERATION"));
    }
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// The desktop's game against the computer logs every move of both sides in the notation as it is
// made, beside the computer's own line; without the computer, nothing of either.
TEST_F(StartUpTest, AComputerGamesLogNamesEveryMoveInTheNotation)
{
    const char* saved = getenv("KORVAN_COMPUTER");
    std::string saved_value = saved ? saved : "";
    for (const char* level : {"2", "0"}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        screen_width = 0;
        setenv("KORVAN_COMPUTER", level, 1);
        log_of([] { start_up(1); });
        std::string log = opening_log();
        if (level[0] == '0')
            EXPECT_EQ("", log);
        else
            EXPECT_TRUE(std::regex_match(
                log, std::regex("Game: 1\\. 9-14\nComputer: \\[[1-8],[1-8]\\] to \\[[1-8],[1-8]\\]\n"
                                "Game: 1\\.\\.\\. [0-9]+-[0-9]+\n")))
                << log;
    }
    if (saved)
        setenv("KORVAN_COMPUTER", saved_value.c_str(), 1);
    else
        unsetenv("KORVAN_COMPUTER");
}
