// sound.cpp: the desktop game's sounds, from a report to the audio device.
#include "sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include "desktop.h"

#include "platform.h"
#include "preferences.h"
#include "units.h"

// One set for both layouts, in img/sounds/ beside their picture directories.
const char* const sound_files[SOUND_COUNT] = {
    NULL,
    "../sounds/step.wav",
    "../sounds/capture.wav",
    "../sounds/crown.wav",
    "../sounds/computer.wav",
    "../sounds/win.wav",
    "../sounds/loss.wav",
};

static int is_man(int code)
{
    return code == WHITE_MAN || code == BLACK_MAN;
}

// The king's code that a man of this code becomes.
static int crowned(int code)
{
    return code == WHITE_MAN ? WHITE_KING : BLACK_KING;
}

int sound_of_report(const Turn_report* report)
{
    int moved = 0, crowning = 0, captured = 0, by_computer = 0, ended = 0;
    // A move starts with "Move unit!" and puts the cursor on the square of the unit it moved.
    int in_move = 0;
    for (int i = 0; i < report->count; i++) {
        const Turn_step& step = report->steps[i];
        if (step.kind == STEP_MESSAGE && step.message && strcmp(step.message, "Move unit!") == 0)
            in_move = 1;
        else if (step.kind == STEP_LOG && strstr(step.line, " beats "))
            captured = 1;
        else if (step.kind == STEP_LOG && strncmp(step.line, "Computer: ", 10) == 0)
            by_computer = 1;
        else if (step.kind == STEP_BANNER && winner)
            ended = 1;
        else if (step.kind == STEP_CURSOR && in_move && i > 0) {
            const Turn_step& before = report->steps[i - 1];
            if (before.kind == STEP_SQUARE && before.x == step.x && before.y == step.y &&
                before.code != EMPTY)
                moved = 1;
        } else if (step.kind == STEP_SQUARE && in_move &&
                   (step.code == WHITE_KING || step.code == BLACK_KING)) {
            // The man lands first and is crowned where it stands.
            for (int j = 0; j < i; j++) {
                const Turn_step& earlier = report->steps[j];
                if (earlier.kind == STEP_SQUARE && earlier.x == step.x && earlier.y == step.y &&
                    is_man(earlier.code) && crowned(earlier.code) == step.code)
                    crowning = 1;
            }
        }
    }
    if (ended)
        return winner == 1 || mode == 2 ? SOUND_WIN : SOUND_LOSS;
    if (crowning)
        return SOUND_CROWN;
    if (captured)
        return SOUND_CAPTURE;
    if (by_computer && moved)
        return SOUND_COMPUTER;
    return moved ? SOUND_STEP : SOUND_NONE;
}

#if KORVAN_DESKTOP || KORVAN_WEB

#if KORVAN_WEB
#include <emscripten.h>

// The page plays through the browser's Web Audio, whose context a browser starts only once the
// player has clicked, tapped or pressed a key in the page: 2 when a sound can play now, 1 when
// not yet (the sound is left out rather than heard late), 0 for a page that cannot play at all,
// which then stays silent. The context is made here rather than by SDL, which would log its
// failure on the game's log.
EM_JS(int, web_audio_state, (), {
    try {
        if (!SDL.audioContext) {
            var Context = window["AudioContext"] || window["webkitAudioContext"];
            if (!Context)
                return 0;
            SDL.audioContext = new Context();
        }
        var context = SDL.audioContext;
        if (context.state === "running")
            return 2;
        if (context.state === "closed")
            return 0;
        var resumed = context.resume();
        if (resumed && resumed.catch)
            resumed.catch(function() {});
        var activation = navigator["userActivation"];
        return !activation || activation.hasBeenActive ? 2 : 1;
    } catch (error) {
        return 0;
    }
})

// With the sound played out the context is suspended, so that a waiting page runs no audio
// thread; a little later than the device closes, as the browser still plays what was queued.
EM_JS(void, rest_web_audio, (), {
    var context = SDL.audioContext;
    if (!context)
        return;
    clearTimeout(SDL.korvanRest);
    SDL.korvanRest = setTimeout(function() {
        if (!SDL.audio && context.state === "running")
            context.suspend().catch(function() {});
    }, 500);
})

// The browser's SDL reads no WAV file: the art's own, RIFF with a "fmt " and a "data" chunk, is
// read here. 1 with the samples in *data (free them with free); 0 for a file it cannot read.
static int read_wav(const char* name, SDL_AudioSpec* spec, Uint8** data, Uint32* length)
{
    FILE* file = fopen(name, "rb");
    if (!file)
        return 0;
    enum { MOST = 1 << 22 };
    Uint8* text = static_cast<Uint8*>(malloc(MOST));
    long size = text ? long(fread(text, 1, MOST, file)) : 0;
    fclose(file);
    int format_found = 0, found = 0;
    if (size >= 12 && !memcmp(text, "RIFF", 4) && !memcmp(text + 8, "WAVE", 4)) {
        for (long at = 12; at + 8 <= size && !found;) {
            Uint32 chunk = Uint32(text[at + 4] | text[at + 5] << 8 | text[at + 6] << 16 |
                                  Uint32(text[at + 7]) << 24);
            const Uint8* body = text + at + 8;
            if (chunk > Uint32(size - at - 8))
                break;
            if (!memcmp(text + at, "fmt ", 4) && chunk >= 16) {
                int tag = body[0] | body[1] << 8, bits = body[14] | body[15] << 8;
                memset(spec, 0, sizeof *spec);
                spec->channels = Uint8(body[2] | body[3] << 8);
                spec->freq = int(body[4] | body[5] << 8 | body[6] << 16 | Uint32(body[7]) << 24);
                spec->format = tag == 1 && bits == 16 ? AUDIO_S16LSB : 0;
                format_found = 1;
            } else if (!memcmp(text + at, "data", 4) && format_found) {
                *data = static_cast<Uint8*>(malloc(chunk ? chunk : 1));
                if (*data) {
                    memcpy(*data, body, chunk);
                    *length = chunk;
                    found = 1;
                }
            }
            at += 8 + long(chunk) + long(chunk & 1);
        }
    }
    free(text);
    return found;
}

static void free_wav(Uint8* data)
{
    free(data);
}
#else
static int read_wav(const char* name, SDL_AudioSpec* spec, Uint8** data, Uint32* length)
{
    return SDL_LoadWAV(name, spec, data, length) != NULL;
}

static void free_wav(Uint8* data)
{
    SDL_FreeWAV(data);
}
#endif

// The sounds as read: the art writes 16-bit mono at 44100 Hz, and the device is opened for
// 16-bit stereo at that rate, each sample played on both channels. That is what sound cards and
// SDL 2 under sdl12-compat take as they are, so SDL converts nothing and the device's bytes are
// the sound's own samples; a file of any other format is left silent.
static int read_once;
static Uint8* samples[SOUND_COUNT];
static Uint32 lengths[SOUND_COUNT];
static int rate;

static int device_open;
static int device_failed;

// What the device's thread plays, under SDL_LockAudio: the rest of the sound, then silence
// until `tail_left` more frames have gone, so that the device has played the end before it
// closes.
static const Uint8* playing;
static Uint32 playing_left; // bytes of mono samples
static Uint32 tail_left;    // frames
static int played_out;
static Uint32 closes_at; // SDL_GetTicks when played_out is due

// A tenth of a second: several of the device's buffers.
static const int tail_milliseconds = 100;

static void fill(void*, Uint8* stream, int length)
{
    Sint16* out = reinterpret_cast<Sint16*>(stream);
    Uint32 frames = Uint32(length) / 4, frame = 0;
    for (; frame < frames && playing_left >= 2; frame++) {
        // The file's samples are little-endian, the device's the machine's own.
        Sint16 sample = Sint16(playing[0] | playing[1] << 8);
        out[2 * frame] = sample;
        out[2 * frame + 1] = sample;
        playing += 2;
        playing_left -= 2;
    }
    memset(out + 2 * frame, 0, (frames - frame) * 4);
    if (playing_left < 2) {
        Uint32 quiet = frames - frame;
        tail_left = tail_left > quiet ? tail_left - quiet : 0;
        if (tail_left == 0)
            played_out = 1;
    }
}

static void read_sounds()
{
    read_once = 1;
    for (int i = 1; i < SOUND_COUNT; i++) {
        SDL_AudioSpec spec;
        Uint8* data = NULL;
        Uint32 length = 0;
        if (!read_wav(sound_files[i], &spec, &data, &length))
            continue;
        if (!rate)
            rate = spec.freq;
        if (spec.freq != rate || spec.format != AUDIO_S16LSB || spec.channels != 1) {
            free_wav(data);
            continue;
        }
        samples[i] = data;
        lengths[i] = length;
    }
}

// On a machine without a sound card the sound libraries below SDL say so on standard error, a
// line for each device they try. The game plays on silently, so while the device opens their
// words go to /dev/null. Returns the descriptor that keeps standard error, or -1.
static int quiet_standard_error()
{
#if KORVAN_WEB
    // The page has no sound libraries of its own to speak.
    return -1;
#else
    fflush(stderr);
    int kept = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (kept >= 0 && null >= 0)
        dup2(null, 2);
    if (null >= 0)
        close(null);
    return kept;
#endif
}

static void restore_standard_error(int kept)
{
    fflush(stderr);
    if (kept < 0)
        return;
    dup2(kept, 2);
    close(kept);
}

static int open_device()
{
#if KORVAN_WEB
    int state = web_audio_state();
    device_failed = state == 0;
    if (state != 2)
        return 0;
#endif
    int kept = quiet_standard_error();
    int opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened) {
        SDL_AudioSpec wanted;
        memset(&wanted, 0, sizeof wanted);
        wanted.freq = rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = fill;
        wanted.userdata = NULL;
        // With no spec to obtain, SDL converts from this format where the device takes another.
        opened = SDL_OpenAudio(&wanted, NULL) == 0;
        if (!opened)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    restore_standard_error(kept);
    device_open = opened;
    device_failed = !opened;
    return opened;
}

static Uint32 milliseconds_of(Uint32 mono_bytes)
{
    // In hundredths of a second, so that no product overflows.
    Uint32 per_centisecond = Uint32(rate) * 2 / 100;
    return per_centisecond ? mono_bytes * 10 / per_centisecond : 0;
}

void play_sound(int sound)
{
    if (sound <= SOUND_NONE || sound >= SOUND_COUNT || !sound_on() || !preferences_offered() ||
        device_failed)
        return;
    if (!read_once)
        read_sounds();
    if (!samples[sound])
        return;
    int opened = !device_open;
    if (opened && !open_device())
        return;
    if (!opened)
        SDL_LockAudio();
    playing = samples[sound];
    playing_left = lengths[sound];
    tail_left = Uint32(rate) * tail_milliseconds / 1000;
    played_out = 0;
    if (!opened)
        SDL_UnlockAudio();
    closes_at = SDL_GetTicks() + milliseconds_of(lengths[sound]) + tail_milliseconds;
    if (opened)
        SDL_PauseAudio(0);
}

static void close_device()
{
    SDL_CloseAudio();
    // SDL 1.2 closes the subsystem with the device; SDL 2 under sdl12-compat keeps it. The
    // browser's SDL ignores it, and says so on the log.
    if (!KORVAN_WEB)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
#if KORVAN_WEB
    rest_web_audio();
#endif
    device_open = 0;
}

long settle_sound()
{
    if (!device_open)
        return -1;
    SDL_LockAudio();
    int done = played_out;
    SDL_UnlockAudio();
    if (done) {
        close_device();
        return -1;
    }
    Sint32 left = Sint32(closes_at - SDL_GetTicks());
    // The device's own clock runs a little behind the game's: it is asked again soon.
    return left > 10 ? left : 10;
}

int sound_device_open()
{
    return device_open;
}

void forget_sound()
{
    if (device_open)
        close_device();
    for (int i = 0; i < SOUND_COUNT; i++) {
        if (samples[i])
            free_wav(samples[i]);
        samples[i] = NULL;
        lengths[i] = 0;
    }
    read_once = 0;
    rate = 0;
    device_failed = 0;
    playing = NULL;
    playing_left = 0;
}

#else

// The console opens its device at start-up and plays nothing on it.
void play_sound(int) {}
long settle_sound()
{
    return -1;
}
int sound_device_open()
{
    return 0;
}
void forget_sound() {}

#endif
