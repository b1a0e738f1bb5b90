// ending_tables.cpp: the endings' tables beside the saved game: opened when there, solved by a
// process of their own when not.
#include "ending_tables.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "endings.h"
#include "save.h"

#if KORVAN_DESKTOP
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

const char* const ending_tables_name = "korvan.endings";

#if KORVAN_DESKTOP
static pid_t solver;
static int solver_started;

// The child: solves every ending of up to five units, and gives them their name once whole.
static void solve_tables(const char* path)
{
    setpriority(PRIO_PROCESS, 0, 19);
    char part[4096];
    snprintf(part, sizeof part, "%s.%d.part", path, (int)getpid());
    if (endings_build(ENDINGS_MOST_UNITS) && endings_save(part))
        rename(part, path);
    else
        remove(part);
    _exit(0);
}
#endif

void ready_ending_tables(int level)
{
#if KORVAN_DESKTOP
    if (level < 4 || endings_units())
        return;
    if (solver > 0 && waitpid(solver, 0, WNOHANG) == solver)
        solver = 0;
    char* path = path_beside_save(ending_tables_name);
    if (!path || strlen(path) > 4000) {
        free(path);
        return;
    }
    if (endings_open(path)) {
        printf("Computer: endings of up to %d units read\n", endings_units());
    } else if (!solver_started) {
        solver_started = 1;
        fflush(stdout);
        solver = fork();
        if (solver == 0)
            solve_tables(path);
        if (solver > 0)
            printf("Computer: solving the endings of up to %d units\n", ENDINGS_MOST_UNITS);
    }
    free(path);
#else
    (void)level;
#endif
}
