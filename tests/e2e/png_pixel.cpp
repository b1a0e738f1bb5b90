// png_pixel.cpp: the colour of pixels of a PNG picture, as the game's 16-bit picture holds it and
// the window widens it again, for the end-to-end tests to set beside a window's pixels.
// Usage: png_pixel FILE X Y [X Y ...]   (prints "R G B" a line for each point, 0 to 255 each)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        fprintf(stderr, "usage: png_pixel FILE X Y [X Y ...]\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        fprintf(stderr, "png_pixel: %s: %s\n", argv[1], image.message);
        return 1;
    }
    // Over black, as the game lays an opaque picture: only opaque pictures are asked about.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, pixels.data(), 0, nullptr)) {
        fprintf(stderr, "png_pixel: %s: %s\n", argv[1], image.message);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        int x = atoi(argv[i]), y = atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= int(image.width) || y >= int(image.height)) {
            fprintf(stderr, "png_pixel: (%d, %d) is outside %s\n", x, y, argv[1]);
            return 1;
        }
        const unsigned char* p = &pixels[3 * (size_t(y) * image.width + x)];
        // Five bits of red and blue, six of green, each widened by its top bits.
        unsigned r = p[0] & 0xF8, g = p[1] & 0xFC, b = p[2] & 0xF8;
        printf("%u %u %u\n", r | r >> 5, g | g >> 6, b | b >> 5);
    }
    return 0;
}
