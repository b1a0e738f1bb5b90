// layout_table.h: every position and size of both screen layouts: the game, art and tests read it.
#pragma once

// One row per value: its name, its value in the 320 x 240 layout and in the 800 x 600 layout.
// The game keeps the layout in force in globals of these names (layout.h); the art draws each
// picture to the size of its place.
#define LAYOUT_VALUES(VALUE)                                                                       \
    /* The video mode and the status line's font. */                                               \
    VALUE(screen_width, 320, 800)                                                                  \
    VALUE(screen_height, 240, 600)                                                                 \
    VALUE(screen_depth, 16, 16)                                                                    \
    VALUE(font_size, 16, 16)                                                                       \
    /* The board: the top-left corner of its top-left square, and a square's side. */              \
    VALUE(field_start_x, 110, 200)                                                                 \
    VALUE(field_start_y, 10, 100)                                                                  \
    VALUE(place_size, 25, 50)                                                                      \
    /* The loading bar: its top-left corner, its growth per step, its height. */                   \
    VALUE(loading_x, 61, 152)                                                                      \
    VALUE(loading_y, 190, 475)                                                                     \
    VALUE(loading_w, 3, 7)                                                                         \
    VALUE(loading_h, 32, 80)                                                                       \
    /* The status line along the bottom edge. */                                                   \
    VALUE(info_text_x, 0, 0)                                                                       \
    VALUE(info_text_y, 220, 575)                                                                   \
    VALUE(info_text_w, 320, 800)                                                                   \
    VALUE(info_text_h, 20, 20)                                                                     \
    /* The main menu's arrow at each of its six entries. */                                        \
    VALUE(menu_arrow_1_x, 70, 240)                                                                 \
    VALUE(menu_arrow_1_y, 122, 325)                                                                \
    VALUE(menu_arrow_2_x, 70, 240)                                                                 \
    VALUE(menu_arrow_2_y, 138, 358)                                                                \
    VALUE(menu_arrow_3_x, 70, 240)                                                                 \
    VALUE(menu_arrow_3_y, 154, 385)                                                                \
    VALUE(menu_arrow_4_x, 70, 240)                                                                 \
    VALUE(menu_arrow_4_y, 169, 410)                                                                \
    VALUE(menu_arrow_5_x, 70, 240)                                                                 \
    VALUE(menu_arrow_5_y, 186, 440)                                                                \
    VALUE(menu_arrow_6_x, 70, 240)                                                                 \
    VALUE(menu_arrow_6_y, 202, 495)                                                                \
    /* The configuration menu's arrow at each of its four rows. */                                 \
    VALUE(config_arrow_x_mode, 50, 125)                                                            \
    VALUE(config_arrow_y_mode, 50, 130)                                                            \
    VALUE(config_arrow_x_resolution, 50, 125)                                                      \
    VALUE(config_arrow_y_resolution, 70, 160)                                                      \
    VALUE(config_arrow_x_fullscreen, 50, 125)                                                      \
    VALUE(config_arrow_y_fullscreen, 90, 190)                                                      \
    VALUE(config_arrow_x_exit, 50, 125)                                                            \
    VALUE(config_arrow_y_exit, 190, 500)                                                           \
    /* The rows' label pictures, then the pictures of the first three rows' values. */             \
    /* The layouts are no scaled copies: at 800 x 600 two values stand 5 pixels above */           \
    /* their labels. */                                                                            \
    VALUE(config_text_mode_x, 90, 160)                                                             \
    VALUE(config_text_mode_y, 61, 135)                                                             \
    VALUE(config_text_resolution_x, 90, 160)                                                       \
    VALUE(config_text_resolution_y, 81, 165)                                                       \
    VALUE(config_text_fullscreen_x, 90, 160)                                                       \
    VALUE(config_text_fullscreen_y, 101, 195)                                                      \
    VALUE(config_text_exit_x, 90, 160)                                                             \
    VALUE(config_text_exit_y, 200, 505)                                                            \
    VALUE(config_text_player_x, 150, 480)                                                          \
    VALUE(config_text_player_y, 61, 135)                                                           \
    VALUE(config_text_resolution_info_x, 180, 480)                                                 \
    VALUE(config_text_resolution_info_y, 81, 160)                                                  \
    VALUE(config_text_fullscreen_info_x, 180, 480)                                                 \
    VALUE(config_text_fullscreen_info_y, 101, 190)                                                 \
    /* A desktop computer game's two rows more, sound and slides, between full-screen and */       \
    /* the way back: each one's arrow, label and value, spaced as the rows above. */               \
    VALUE(config_arrow_x_sound, 50, 125)                                                           \
    VALUE(config_arrow_y_sound, 110, 220)                                                          \
    VALUE(config_arrow_x_slides, 50, 125)                                                          \
    VALUE(config_arrow_y_slides, 130, 250)                                                         \
    VALUE(config_text_sound_x, 90, 160)                                                            \
    VALUE(config_text_sound_y, 121, 225)                                                           \
    VALUE(config_text_slides_x, 90, 160)                                                           \
    VALUE(config_text_slides_y, 141, 255)                                                          \
    VALUE(config_text_sound_info_x, 180, 480)                                                      \
    VALUE(config_text_sound_info_y, 121, 220)                                                      \
    VALUE(config_text_slides_info_x, 180, 480)                                                     \
    VALUE(config_text_slides_info_y, 141, 250)                                                     \
    /* The end of a computer's game: left of the board, below the legend, clear of */              \
    /* every square. */                                                                            \
    VALUE(banner_x, 4, 12)                                                                         \
    VALUE(banner_y, 158, 380)                                                                      \
    VALUE(banner_w, 96, 170)                                                                       \
    VALUE(banner_h, 52, 110)                                                                       \
    /* A computer game's state in the banner's place while it goes on: its font's size. */        \
    VALUE(panel_font_size, 9, 16)                                                                  \
    /* A computer game's buttons for the mouse, take-back, hint and menu, left to right in one */  \
    /* row between the key to the sides and the banner: the first one's corner, each one's */     \
    /* size, and the gap between two. */                                                           \
    VALUE(button_x, 4, 12)                                                                         \
    VALUE(button_y, 139, 494)                                                                      \
    VALUE(button_w, 30, 54)                                                                        \
    VALUE(button_h, 19, 40)                                                                        \
    VALUE(button_gap, 3, 4)                                                                        \
    /* A desktop computer game's list of moves: at 800 x 600 beside the board, over the key */     \
    /* to the controls once the game has a move; at 320 x 240 a screen of its own. */             \
    VALUE(list_x, 4, 620)                                                                          \
    VALUE(list_y, 4, 100)                                                                          \
    VALUE(list_w, 312, 172)                                                                        \
    VALUE(list_h, 212, 430)

// One layout's values, by the names of the rows.
struct Layout_values {
#define LAYOUT_FIELD(name, small, large) int name;
    LAYOUT_VALUES(LAYOUT_FIELD)
#undef LAYOUT_FIELD
};

extern const Layout_values small_layout_values; // 320 x 240, the console's own screen
extern const Layout_values large_layout_values; // 800 x 600

// The loading bar at its fullest is this many times loading_w long: a step for each square,
// and two more once the cursor is on the board.
const int loading_bar_steps = 66;
