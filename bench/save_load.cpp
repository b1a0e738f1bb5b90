// save_load.cpp: the benchmark's save and load: save() and load() beside a plain write and read
// of the same bytes.
#include <cstdio>
#include <string>

#include "benchmark.h"
#include "game.h"
#include "measure.h"
#include "save.h"

// What save writes: the board row by row, then the seven values.
static std::string save_text()
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += std::to_string(field[x][y]);
        text += '\n';
    }
    for (int value : {player, player_white, player_black, moved_x, moved_y, moved_k, beat_k})
        text += std::to_string(value);
    return text;
}

void measure_save_and_load()
{
    progress("save and load");
    new_game();
    std::string game_text = save_text();
    Pair pair = measure_beside(
        settings.file_runs, [] {}, [] { save(); },
        [&] {
            FILE* file = fopen("../../plain.sav", "w");
            fputs(game_text.c_str(), file);
            fclose(file);
        });
    timing_row("save()", pair, "plain fopen, fputs, fclose (no fsync)", 0);

    pair = measure_beside(
        settings.file_runs, [] {}, [] { load(); },
        [] {
            char text[128];
            FILE* file = fopen("../../korvan.sav", "r");
            size_t length = fread(text, 1, sizeof text, file);
            fclose(file);
            (void)length;
        });
    timing_row("load()", pair, "plain fopen, fread, fclose", 0);
}
