// ending_tables.cpp: the endings' tables in the start directory: opened when there, solved by a
// process of their own when not.
#include "ending_tables.h"

#include <stdio.h>

#include "endings.h"

#if KORVAN_KEYBOARD
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

const char* const ending_tables_name = "korvan.endings";

#if KORVAN_KEYBOARD
static pid_t solver;
static int solver_started;

// The child: solves every ending of up to five units, and keeps them under their name once whole.
static void solve_tables()
{
    setpriority(PRIO_PROCESS, 0, 19);
    char part[64];
    snprintf(part, sizeof part, "%s.%d.part", ending_tables_name, (int)getpid());
    if (endings_build(ENDINGS_MOST_UNITS) && endings_save(part))
        rename(part, ending_tables_name);
    else
        remove(part);
    _exit(0);
}
#endif

void ready_ending_tables(int level)
{
#if KORVAN_KEYBOARD
    if (level < 4 || endings_units() == ENDINGS_MOST_UNITS)
        return;
    if (solver > 0 && waitpid(solver, 0, WNOHANG) == solver)
        solver = 0;
    if (endings_open(ending_tables_name)) {
        printf("Computer: endings of up to %d units read\n", endings_units());
        return;
    }
    if (solver_started)
        return;
    solver_started = 1;
    fflush(stdout);
    solver = fork();
    if (solver == 0)
        solve_tables();
    if (solver > 0)
        printf("Computer: solving the endings of up to %d units\n", ENDINGS_MOST_UNITS);
#else
    (void)level;
#endif
}
