// drawing.cpp: the benchmark's drawing: full redraws in both layouts, a cursor step and the
// status line, each beside a floor of the same picture loads, text renders and flips.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <vector>

#include "benchmark.h"
#include "game.h"
#include "layout.h"
#include "measure.h"
#include "output.h"

// What a full redraw does beyond its floor: chiefly two full-screen blits onto the screen.
static void note_full_screen_blit(const char* layout)
{
    SDL_Surface* picture = IMG_Load("loading.png");
    if (!picture)
        return;
    std::vector<double> times;
    for (int i = 0; i < settings.drawing_runs; i++) {
        auto start = Clock::now();
        SDL_BlitSurface(picture, nullptr, screen, nullptr);
        times.push_back(seconds_since(start) * 1000);
    }
    notes.push_back(format("In %s one full-screen picture (%d bits a pixel) takes %s to blit onto "
                           "the %d-bit screen; draw_field blits two (the loading picture and the "
                           "composed board), its floor none.",
                           layout, picture->format->BitsPerPixel, show_ms(median(times)).c_str(),
                           screen->format->BitsPerPixel));
    SDL_FreeSurface(picture);
}

void measure_drawing()
{
    std::vector<Step> steps;

    progress("draw_field, 320 x 240");
    Pair pair = measure_beside_recorded(settings.drawing_runs, new_game, draw_field, &steps);
    timing_row("draw_field, 320 × 240", pair, describe(steps), 1.2);
    note_full_screen_blit("320 × 240");

    progress("draw_field, 800 x 600");
    enter_directory("../../");
    switch_resolution();
    steps.clear();
    pair = measure_beside_recorded(settings.drawing_runs, new_game, draw_field, &steps);
    timing_row("draw_field, 800 × 600", pair, describe(steps), 1.2);
    note_full_screen_blit("800 × 600");
    enter_directory("../../");
    switch_resolution();

    progress("cursor step and status line");
    steps.clear();
    pair = measure_beside_recorded(
        settings.small_runs, new_game,
        [] {
            draw_place(2, 3);
            draw_cursor(3, 3, 1);
        },
        &steps);
    timing_row("cursor step (draw_place, draw_cursor)", pair, describe(steps), 1.2);

    steps.clear();
    pair = measure_beside_recorded(
        settings.small_runs, [] {}, [] { output("Choosed unit!"); }, &steps);
    timing_row("output(\"Choosed unit!\")", pair, describe(steps), 1.2);
}
