// first_window.cpp: starts a program and times it from the fork to its first mapped window, on
// an X screen where nothing else maps windows (no window manager).
//
//   first_window SECONDS PROGRAM [ARGUMENTS...]
//
// Prints "<milliseconds> <pid>" on standard output and leaves the program running (its standard
// output to /dev/null, its standard error ours), for the caller
// to measure and end. Exit status 1 when no window was mapped within SECONDS (the program is
// killed then), 2 on wrong use.
#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: first_window SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    double limit_ms = atof(argv[1]) * 1e3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "first_window: cannot open the display\n");
        return 2;
    }
    // Every top-level window that is mapped is reported to the root window's watchers.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    double start = now_ms();
    pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        close(ConnectionNumber(display));
        // Its output is not ours to keep: the caller reads only our line, till we end.
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        close(quiet);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                printf("%.1f %d\n", now_ms() - start, int(child));
                return 0;
            }
        }
        double left = start + limit_ms - now_ms();
        int status;
        if (left <= 0 || waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "first_window: %s mapped no window\n", argv[2]);
            kill(child, SIGKILL);
            return 1;
        }
        pollfd watch = {ConnectionNumber(display), POLLIN, 0};
        poll(&watch, 1, left < 50 ? int(left) + 1 : 50);
    }
}
