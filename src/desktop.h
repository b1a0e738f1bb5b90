// desktop.h: which build this is: the desktop's (keys, the mouse, an X window) or the console's.
#pragma once

// KORVAN_DESKTOP: 1 for the desktop build (the default), which takes keys and the mouse and runs
// in an X window; 0 for the console's.
#ifndef KORVAN_DESKTOP
#define KORVAN_DESKTOP 1
#endif
