// main.cpp: the Korvan program: start-up, then the turn loop for as long as the process lives.
#include "korvan.h"

int main(int argc, char* argv[])
{
    (void)argv;
    open_log();
    start_up(argc);
    title_and_menu();
    for (;;)
        play_turn();
}
