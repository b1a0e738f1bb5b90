// desktop.h: which build this is: the desktop's (keys, the mouse, an X window) or the console's.
#pragma once

// Desktop builds (the default) take keys and run in an X window; the console's turn it off.
#ifndef KORVAN_DESKTOP
#define KORVAN_DESKTOP 1
#endif
