// controls.h: every control of the game, written once: the console's button, the desktop's key
// that stands for it, the command letter it gives in a turn, and the legends' names for it. The
// game, the art and the tests read it, as they read the layout table.
#pragma once

// One row a button: its number (platform.h), the desktop key (SDLK_...), the letter it gives in a
// turn, and the group the legends name it by. A button not listed gives no letter; L and R give
// theirs in a computer game only.
#define CONTROLS(CONTROL)                                                                          \
    CONTROL(GP2X_BUTTON_UP, SDLK_UP, 'u', CONTROL_STICK)                                           \
    CONTROL(GP2X_BUTTON_LEFT, SDLK_LEFT, 'l', CONTROL_STICK)                                       \
    CONTROL(GP2X_BUTTON_DOWN, SDLK_DOWN, 'd', CONTROL_STICK)                                       \
    CONTROL(GP2X_BUTTON_RIGHT, SDLK_RIGHT, 'r', CONTROL_STICK)                                     \
    CONTROL(GP2X_BUTTON_CLICK, SDLK_SPACE, 'c', CONTROL_CLICK)                                     \
    CONTROL(GP2X_BUTTON_B, SDLK_RETURN, 'm', CONTROL_B)                                            \
    CONTROL(GP2X_BUTTON_Y, SDLK_n, 'n', CONTROL_Y)                                                 \
    CONTROL(GP2X_BUTTON_START, SDLK_ESCAPE, 'e', CONTROL_START)                                    \
    CONTROL(GP2X_BUTTON_L, SDLK_BACKSPACE, 't', CONTROL_L)                                         \
    CONTROL(GP2X_BUTTON_R, SDLK_h, 'h', CONTROL_R)

// The groups the legends list, in their order: the console's name, the desktop's, and what it
// does in a game. The last two, L and R (take-back and hint), are a computer game's.
#define CONTROL_GROUPS(GROUP)                                                                      \
    GROUP(CONTROL_STICK, "Stick", "Arrows", "move the cursor")                                     \
    GROUP(CONTROL_CLICK, "Stick press", "Space", "choose a unit")                                  \
    GROUP(CONTROL_B, "B", "Return", "move it there")                                               \
    GROUP(CONTROL_Y, "Y", "N", "end the turn")                                                     \
    GROUP(CONTROL_START, "START", "Esc", "open the menu")                                          \
    GROUP(CONTROL_L, "L", "Backspace", "take back")                                                \
    GROUP(CONTROL_R, "R", "H", "a hint")

// The keys a desktop's computer game adds, which no button gives, as its legend names them: the
// key and what it does.
#define COMPUTER_KEYS(KEY)                                                                         \
    KEY("X", "change sides")                                                                       \
    KEY("F", "turn the board")                                                                     \
    KEY("Ctrl+S", "save as PDN")                                                                   \
    KEY("Ctrl+O", "open PDN")                                                                      \
    KEY("Page Up", "a turn back")                                                                  \
    KEY("Page Down", "a turn on")                                                                  \
    KEY("Home, End", "start, end")                                                                 \
    KEY("M", "moves or keys")

#define CONTROL_GROUP_NAME(name, button, key, action) name,
enum { CONTROL_GROUPS(CONTROL_GROUP_NAME) CONTROL_COUNT };
#undef CONTROL_GROUP_NAME

// The letters a computer game alone gives: take back and hint.
inline int is_computer_letter(char letter)
{
    return letter == 't' || letter == 'h';
}
