// png_write.cpp: a small PNG encoder on top of zlib: one IDAT chunk, no filtering.
#include "png_write.h"

#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

// Builds the whole PNG in memory, then writes it to disk in one go. write_png turns each row of
// the surface into a zero byte and its RGB or RGBA samples and compresses all the rows as one zlib
// stream. put_chunk then frames header and stream with a length and a checksum, both stored
// through put_u32. The file is opened only after compression has succeeded.
static void put_u32(std::string& out, unsigned long value)
{
    out += char((value >> 24) & 0xff);
    out += char((value >> 16) & 0xff);
    out += char((value >> 8) & 0xff);
    out += char(value & 0xff);
}

static void put_chunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below also covers the four letters of
    // the type.
    put_u32(out, data.size());
    std::string body = std::string(type, 4) + data;
    out += body;
    put_u32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
}

int write_png(const char* path, SDL_Surface* surface, int with_alpha)
{
    int width = surface->w, height = surface->h;
    int channels = with_alpha ? 4 : 3;
    std::vector<unsigned char> rows;
    // The extra 1 is the row's filter byte: 320 x 240 in RGB takes 240 * 961 = 230640 bytes.
    rows.reserve(size_t(height) * (width * channels + 1));
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    const SDL_PixelFormat* format = surface->format;
    int bytes = format->BytesPerPixel;
    for (int y = 0; y < height; y++) {
        rows.push_back(0); // no filter
        // Rows are stepped by pitch, since SDL may pad them beyond width * bytes.
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; x++) {
            Uint32 pixel = 0;
            const Uint8* at = row + x * bytes;
            switch (bytes) {
            case 1: pixel = *at; break;
            case 2: pixel = *reinterpret_cast<const Uint16*>(at); break;
            case 3: pixel = at[0] | at[1] << 8 | at[2] << 16; break;
            default: pixel = *reinterpret_cast<const Uint32*>(at); break;
            }
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, const_cast<SDL_PixelFormat*>(format), &r, &g, &b, &a);
            rows.push_back(r);
            rows.push_back(g);
            rows.push_back(b);
            if (with_alpha)
                rows.push_back(a);
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);

    // This is the worst case; compress2 replaces it with the real length, to which packed is then
    // cut.
    uLongf packed_size = compressBound(rows.size());
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size, rows.data(), rows.size(),
                  9) != Z_OK)
        return 0;
    packed.resize(packed_size);

    std::string header;
    put_u32(header, width);
    put_u32(header, height);
    header += char(8);                    // bit depth
    header += char(with_alpha ? 6 : 2);   // colour type: RGBA or RGB
    header += std::string(3, '\0');       // compression, filter, interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");

    FILE* file = fopen(path, "wb");
    if (!file)
        return 0;
    int written = fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first so that the file is closed even after a short write; it can itself fail
    // when flushing the last bytes.
    return fclose(file) == 0 && written;
}
