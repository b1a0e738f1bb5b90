// platform.cpp: joystick presses as they come, and desktop keys turned into the same button numbers.
#include "platform.h"

#ifndef KORVAN_KEYBOARD
#define KORVAN_KEYBOARD 1
#endif

int keyboard_on = KORVAN_KEYBOARD;

const char* const launcher_directory = "/usr/gp2x";
const char* const launcher_path = "/usr/gp2x/gp2xmenu";

static int key_button(SDLKey key)
{
    switch (key) {
    case SDLK_UP: return GP2X_BUTTON_UP;
    case SDLK_LEFT: return GP2X_BUTTON_LEFT;
    case SDLK_DOWN: return GP2X_BUTTON_DOWN;
    case SDLK_RIGHT: return GP2X_BUTTON_RIGHT;
    case SDLK_ESCAPE: return GP2X_BUTTON_START;
    case SDLK_RETURN: return GP2X_BUTTON_B;
    case SDLK_n: return GP2X_BUTTON_Y;
    case SDLK_SPACE: return GP2X_BUTTON_CLICK;
    case SDLK_BACKSPACE: return GP2X_BUTTON_L;
    case SDLK_h: return GP2X_BUTTON_R;
    default: return GP2X_BUTTON_NONE;
    }
}

int pressed_button(const SDL_Event* event)
{
    if (event->type == SDL_JOYBUTTONDOWN)
        return event->jbutton.button;
    if (event->type == SDL_KEYDOWN && keyboard_on)
        return key_button(event->key.keysym.sym);
    return -1;
}

int asks_to_quit(const SDL_Event* event)
{
    return event->type == SDL_QUIT && keyboard_on;
}
