// desktop.h: which build this is: the desktop's (keys, the mouse, an X window) or the console's.
#pragma once

// KORVAN_DESKTOP: 1 for the desktop build (the default), which takes keys and the mouse and runs
// in an X window; 0 for the console's.
#ifndef KORVAN_DESKTOP
#define KORVAN_DESKTOP 1
#endif

// KORVAN_WEB: 1 in the browser's build (emscripten). It is the console's build underneath, with
// no X, but it plays with the desktop's keys and mouse and keeps a computer game as the desktop
// does; its files live in the browser's storage.
#ifdef __EMSCRIPTEN__
#define KORVAN_WEB 1
#else
#define KORVAN_WEB 0
#endif
