// sounds.cpp: the desktop game's sounds, synthesised from plain waves and envelopes and written
// as WAV files: a step, a capture, a crowning, the computer's move, a win and a loss.
#include "art.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

const int rate = 44100; // 16-bit mono at this rate: the game plays each sample on both channels
const double pi = 3.14159265358979323846;

using Samples = std::vector<double>; // -1..1

// A repeatable noise, the same on every build.
struct Noise {
    uint32_t state = 0x2545f491u;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 23) - 1;
    }
};

int samples_of(double seconds)
{
    return int(std::lround(seconds * rate));
}

// A wooden knock at `start`: a short burst of filtered noise over a low sine that drops in
// pitch, dying away in `length` seconds.
void knock(Samples& out, double start, double pitch, double length, double loudness, int seed)
{
    Noise noise;
    noise.state += uint32_t(seed) * 7919u;
    int first = samples_of(start), count = samples_of(length);
    double smooth = 0, phase = 0;
    for (int i = 0; i < count && first + i < int(out.size()); i++) {
        double t = double(i) / rate;
        double attack = std::min(1.0, t / 0.002);
        double body = std::exp(-t / (length * 0.22));
        double click = std::exp(-t / 0.004);
        smooth += (noise.next() - smooth) * 0.35;
        phase += 2 * pi * pitch * (1 - 0.25 * t / length) / rate;
        out[first + i] += loudness * attack * (0.75 * body * std::sin(phase) + 0.6 * click * smooth);
    }
}

// A bell-like note at `start`: a sine with a quieter octave and twelfth, struck and ringing out.
void chime(Samples& out, double start, double pitch, double length, double loudness)
{
    int first = samples_of(start), count = samples_of(length);
    for (int i = 0; i < count && first + i < int(out.size()); i++) {
        double t = double(i) / rate;
        double attack = std::min(1.0, t / 0.004);
        double ring = std::exp(-t / (length * 0.3));
        double w = 2 * pi * pitch * t;
        out[first + i] += loudness * attack * ring *
                          (std::sin(w) + 0.35 * std::sin(2 * w) * std::exp(-t / 0.05) +
                           0.15 * std::sin(3 * w));
    }
}

// A soft square-ish tone for the endings: odd harmonics, a slow attack and a release.
void tone(Samples& out, double start, double pitch, double length, double loudness)
{
    int first = samples_of(start), count = samples_of(length);
    for (int i = 0; i < count && first + i < int(out.size()); i++) {
        double t = double(i) / rate;
        double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.06);
        double w = 2 * pi * pitch * t;
        double vibrato = 1 + 0.004 * std::sin(2 * pi * 5 * t);
        out[first + i] += loudness * envelope * std::exp(-t / (length * 0.8)) *
                          (std::sin(w * vibrato) + std::sin(3 * w) / 3 * 0.5 +
                           std::sin(5 * w) / 5 * 0.25);
    }
}

double note(int semitones_from_a4)
{
    return 440 * std::pow(2.0, semitones_from_a4 / 12.0);
}

Samples step()
{
    Samples s(samples_of(0.09));
    knock(s, 0, 520, 0.09, 0.55, 1);
    return s;
}

// Two knocks, the taken unit's lower, as one unit lands on the other.
Samples capture()
{
    Samples s(samples_of(0.24));
    knock(s, 0, 500, 0.09, 0.5, 2);
    knock(s, 0.075, 330, 0.16, 0.6, 3);
    return s;
}

// A rising three-note chime.
Samples crown()
{
    Samples s(samples_of(0.5));
    chime(s, 0, note(3 + 12), 0.3, 0.22);    // C6
    chime(s, 0.09, note(7 + 12), 0.3, 0.22); // E6
    chime(s, 0.18, note(10 + 12), 0.32, 0.24); // G6
    return s;
}

// The computer's move: a lower, softer double knock than the player's step.
Samples computer()
{
    Samples s(samples_of(0.16));
    knock(s, 0, 380, 0.08, 0.4, 4);
    knock(s, 0.06, 300, 0.1, 0.35, 5);
    return s;
}

// A major arpeggio up to the octave.
Samples win()
{
    Samples s(samples_of(0.78));
    const int notes[4] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; i++)
        tone(s, 0.12 * i, note(notes[i]), i == 3 ? 0.42 : 0.16, 0.22);
    return s;
}

// A falling minor line.
Samples loss()
{
    Samples s(samples_of(0.86));
    const int notes[3] = {-2, -6, -9}; // G4 Eb4 C4
    for (int i = 0; i < 3; i++)
        tone(s, 0.2 * i, note(notes[i]), i == 2 ? 0.46 : 0.22, 0.24);
    return s;
}

void put_16(std::string& bytes, uint32_t value)
{
    bytes += char(value & 0xff);
    bytes += char(value >> 8 & 0xff);
}

void put_32(std::string& bytes, uint32_t value)
{
    put_16(bytes, value & 0xffff);
    put_16(bytes, value >> 16);
}

// A RIFF WAVE file of 16-bit signed mono samples.
std::string wave(const Samples& samples)
{
    std::string data;
    for (double v : samples) {
        long sample = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767);
        put_16(data, uint32_t(sample) & 0xffff);
    }
    std::string bytes = "RIFF";
    put_32(bytes, uint32_t(36 + data.size()));
    bytes += "WAVEfmt ";
    put_32(bytes, 16);
    put_16(bytes, 1); // PCM
    put_16(bytes, 1); // mono
    put_32(bytes, rate);
    put_32(bytes, rate * 2);
    put_16(bytes, 2);
    put_16(bytes, 16);
    bytes += "data";
    put_32(bytes, uint32_t(data.size()));
    return bytes + data;
}

} // namespace

// The names the game reads them by (sound.cpp), in img/sounds/ beside the layouts' directories.
const std::vector<Sound> sounds = {
    {"step.wav", step}, {"capture.wav", capture}, {"crown.wav", crown},
    {"computer.wav", computer}, {"win.wav", win}, {"loss.wav", loss},
};

bool write_sound(const Sound& sound, const std::string& path)
{
    std::string bytes = wave(sound.make());
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && fclose(file) != 0)
        written = false;
    return written;
}
