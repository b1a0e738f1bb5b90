// main.cpp: the Korvan program: start-up, then the turn loop for as long as the process lives.
#include "korvan.h"
#include "pdn_file.h"

int main(int argc, char* argv[])
{
    open_log();
    // A PDN file on the command line is the one Ctrl+S writes and Ctrl+O opens.
    if (argc == 2 && is_pdn_argument(argv[1]))
        name_pdn_file(argv[1]);
    start_up(argc);
    title_and_menu();
    for (;;)
        play_turn();
}
