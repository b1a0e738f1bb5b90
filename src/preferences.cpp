// preferences.cpp: the desktop player's choices of sound and slides, and their file.
#include "preferences.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "save.h"

// The choices are kept in a file of their own beside the save rather than in the kept game: they
// hold for every game the player starts, saved, kept or new, and the kept game's file is
// removed whenever there is no game to keep.
const char* const preferences_name = "korvan.prefs";

static int sound = -1;
static int slides = -1;
static int offered;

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

int preferences_offered()
{
    return offered;
}

void offer_preferences()
{
    offered = 1;
}

// The value of "name on" or "name off" at the start of the line, or -1.
static int line_value(const char* line, size_t length, const char* name)
{
    size_t n = strlen(name);
    if (length == n + 3 && strncmp(line, name, n) == 0 && strncmp(line + n, " on", 3) == 0)
        return 1;
    if (length == n + 4 && strncmp(line, name, n) == 0 && strncmp(line + n, " off", 4) == 0)
        return 0;
    return -1;
}

void read_preferences()
{
    char* path = path_beside_save(preferences_name);
    char text[64];
    long length = path ? read_plain_file(path, text, sizeof text) : -1;
    free(path);
    for (long start = 0; start < length;) {
        const char* end = static_cast<const char*>(memchr(text + start, '\n', length - start));
        long line_end = end ? end - text : length;
        int value = line_value(text + start, line_end - start, "sound");
        if (value >= 0)
            set_sound_on(value);
        value = line_value(text + start, line_end - start, "slides");
        if (value >= 0)
            set_slides_on(value);
        start = line_end + 1;
    }
}

int keep_preferences()
{
    char text[32];
    int length = snprintf(text, sizeof text, "sound %s\nslides %s\n", sound_on() ? "on" : "off",
                          slides_on() ? "on" : "off");
    char* path = path_beside_save(preferences_name);
    int written = path && write_file_safely(path, text, size_t(length));
    if (!written)
        fprintf(stderr, "Korvan: cannot write %s: the sound and slides chosen hold until the "
                        "game is left\n",
                path ? path : preferences_name);
    free(path);
    return written;
}

void forget_preferences()
{
    sound = -1;
    slides = -1;
    offered = 0;
}
