// preferences.cpp: the desktop player's choices of sound and slides.
#include "preferences.h"

#include "platform.h"

static int sound = -1;
static int slides = -1;

// Until a choice is made the build decides: a desktop plays sounds and slides, the console never.
static int chosen(int value)
{
    return value < 0 ? desktop_build : value;
}

int sound_on()
{
    return chosen(sound);
}

void set_sound_on(int on)
{
    sound = on ? 1 : 0;
}

int slides_on()
{
    return chosen(slides);
}

void set_slides_on(int on)
{
    slides = on ? 1 : 0;
}

void forget_preferences()
{
    sound = -1;
    slides = -1;
}
