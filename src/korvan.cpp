// korvan.cpp: start-up, the title and the turn loop.
#include "korvan.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>
#include <cstdio>

#include "computer.h"
#include "game.h"
#include "input.h"
#include "output.h"
#include "player.h"

void start_up(int argument_count)
{
    // A wrong value of the switch ends the program before any window opens.
    read_computer_switch();
    Uint32 subsystems = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                        SDL_INIT_EVENTTHREAD;
    SDL_Init(subsystems);
    TTF_Init();
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128);

    // One argument, whatever it says, starts the large layout.
    if (argument_count == 2)
        screen_width = 320;
    locate_save_file();
    switch_resolution();

    SDL_WM_SetCaption("Korvan", "Korvan");
    SDL_RWops* icon_file = SDL_RWFromFile("img/icon.bmp", "rb");
    if (icon_file) {
        SDL_Surface* icon = SDL_LoadBMP_RW(icon_file, 1);
        if (icon)
            SDL_WM_SetIcon(icon, NULL);
        SDL_FreeSurface(icon);
    }
    SDL_ShowCursor(0);
    SDL_JoystickOpen(0);
    printf("Start Korvan 1.0.0...\n");
}

void title_and_menu()
{
    background(1);
    if (screen)
        SDL_Flip(screen);
    key_loop();
    menu_position = 1;
    mode = 1;
    new_game();
    menu();
}

void play_turn()
{
    if (player == 1)
        turn_player_1();
    else if (mode == 1)
        turn_computer();
    else if (mode == 2)
        turn_player_2();
}
