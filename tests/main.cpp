// main.cpp: runs the tests with SDL's dummy video and audio drivers: no display, no sound card.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The computer's moves as the tests expect them: no variety unless a test asks for a seed.
    setenv("KORVAN_SEED", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    TTF_Init();
    return RUN_ALL_TESTS();
}
