// picture_test.cpp: a picture larger than its layout's screen: found out from its header once,
// never decoded nor read again in that layout, and not drawn, as a broken picture is not.
#include "harness.h"

#include <map>
#include <png.h>
#include <unistd.h>

#include "game.h"
#include "layout.h"
#include "output.h"

// Every file the game opens through SDL is counted by name, and so are the bytes read of it.
static std::map<std::string, int> opened;
static std::map<std::string, long> bytes_read;
static std::map<SDL_RWops*, std::string> names;
static int (*real_read)(SDL_RWops* file, void* bytes, int size, int count);

static int counted_read(SDL_RWops* file, void* bytes, int size, int count)
{
    int read = real_read(file, bytes, size, count);
    if (read > 0)
        bytes_read[names[file]] += long(read) * size;
    return read;
}

extern "C" SDL_RWops* __real_SDL_RWFromFile(const char* name, const char* mode);
extern "C" SDL_RWops* __wrap_SDL_RWFromFile(const char* name, const char* mode)
{
    SDL_RWops* file = __real_SDL_RWFromFile(name, mode);
    if (file) {
        opened[name]++;
        names[file] = name;
        real_read = file->read;
        file->read = counted_read;
    }
    return file;
}

// A picture of one colour (the test picture's own) in the working directory.
static void write_picture(const std::string& name, int w, int h)
{
    Colour colour = picture_colour(name);
    std::vector<png_byte> pixels(size_t(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, name.c_str(), 0, pixels.data(), 0, nullptr))
        << image.message;
}

using PictureTest = Headless;

TEST_F(PictureTest, APictureLargerThanTheScreenIsReadOnceFromItsHeaderAndNeverDrawn)
{
    // Each a pixel too wide or too high for the small layout; the control, the screen's size.
    const struct {
        const char* what;
        int w, h;
        bool drawn;
    } sizes[] = {
        {"a pixel too wide", 321, 25, false},
        {"a pixel too high", 25, 241, false},
        {"the screen's own size", 320, 240, true},
    };
    for (const auto& size : sizes) {
        ASSERT_EQ(0, chdir(start_directory.c_str()));
        install_layout(320);
        write_picture("cursor.png", size.w, size.h);
        new_game();
        background(2);
        opened.clear();
        bytes_read.clear();
        for (int step = 0; step < 10; step++) {
            draw_place(4, 3);
            draw_cursor(4, 3, 1);
        }
        EXPECT_EQ(size.drawn ? "cursor.png" : "unit_1.png", picture_on_square(4, 3)) << size.what;
        EXPECT_EQ(size.drawn ? 10 : 1, opened["cursor.png"]) << size.what;
        if (!size.drawn) {
            EXPECT_GE(33, bytes_read["cursor.png"]) << size.what << ": its header alone";
        }
        EXPECT_EQ(10, opened["unit_1.png"]) << "every other picture is read as it is drawn";
    }
}

// The next layout has its own pictures, and this one's are looked at afresh when it comes back.
TEST_F(PictureTest, ALayoutSwitchForgetsThePicturesFoundTooLarge)
{
    write_picture("cursor.png", 800, 600);
    new_game();
    opened.clear();
    draw_cursor(3, 3, 1);
    draw_cursor(3, 3, 1);
    EXPECT_EQ(1, opened["cursor.png"]);

    ASSERT_EQ(0, chdir(start_directory.c_str()));
    install_layout(800);
    draw_cursor(3, 3, 1);
    EXPECT_EQ("cursor.png", picture_on_square(3, 3)) << "the large layout's own cursor";
    EXPECT_EQ(2, opened["cursor.png"]);

    ASSERT_EQ(0, chdir(start_directory.c_str()));
    install_layout(320);
    write_picture("cursor.png", 25, 25);
    draw_cursor(3, 3, 1);
    EXPECT_EQ("cursor.png", picture_on_square(3, 3)) << "mended while the other layout was shown";
    EXPECT_EQ(3, opened["cursor.png"]);
}
