// The sound mixer and the font library are loaded when first used, not when the program starts.
// Debian's builds of them bring about thirty more shared libraries (synthesiser, codecs, shaping,
// and what those need), and loading them at exec delayed the first frame by about 3 ms; the
// sound opens after the first frame anyway. So the window links neither: these definitions of the
// functions the game calls open the library on the first call and forward to it. A library that
// cannot be opened reads as the call failing (with SDL's error set), as a missing sound device or
// font would, and the game goes on silent or without text.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

namespace {

// One library, opened once, and its functions looked up by name.
class LateLibrary {
public:
    explicit LateLibrary(const char* soname) : soname_(soname) {}

    bool open() {
        if (!tried_) {
            tried_ = true;
            handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        }
        if (!handle_) {
            SDL_SetError("%s could not be loaded", soname_);
        }
        return handle_ != nullptr;
    }

    // Null when the library or the function is missing.
    template <class Function>
    Function* find(const char* name) {
        return open() ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
    }

private:
    const char* soname_;
    bool tried_ = false;
    void* handle_ = nullptr;
};

LateLibrary& mixer() {
    static LateLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

LateLibrary& fonts() {
    static LateLibrary library("libSDL2_ttf-2.0.so.0");
    return library;
}

// Looks the function up on its first call; Otherwise is what the call gives without it.
#define LATE_CALL(library, name, otherwise, ...)                                                   \
    static auto* const real = library().find<decltype(name)>(#name);                               \
    if (!real) {                                                                                   \
        return otherwise;                                                                          \
    }                                                                                              \
    return real(__VA_ARGS__)

// The font library's start waits for the first font: a screen without text never loads it.
bool g_fontsWanted = false;

} // namespace

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    LATE_CALL(mixer, Mix_OpenAudio, -1, frequency, format, channels, chunksize);
}
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    LATE_CALL(mixer, Mix_QuerySpec, 0, frequency, format, channels);
}
int Mix_AllocateChannels(int channels) {
    LATE_CALL(mixer, Mix_AllocateChannels, 0, channels);
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static auto* const real = mixer().find<decltype(Mix_LoadWAV_RW)>("Mix_LoadWAV_RW");
    if (!real) {
        if (freesrc && src) {
            SDL_RWclose(src);
        }
        return nullptr;
    }
    return real(src, freesrc);
}
Mix_Music* Mix_LoadMUS_RW(SDL_RWops* src, int freesrc) {
    static auto* const real = mixer().find<decltype(Mix_LoadMUS_RW)>("Mix_LoadMUS_RW");
    if (!real) {
        if (freesrc && src) {
            SDL_RWclose(src);
        }
        return nullptr;
    }
    return real(src, freesrc);
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
    LATE_CALL(mixer, Mix_FreeChunk, void(), chunk);
}
void Mix_FreeMusic(Mix_Music* music) {
    LATE_CALL(mixer, Mix_FreeMusic, void(), music);
}
void Mix_SetPostMix(void(SDLCALL* mix)(void* udata, Uint8* stream, int len), void* arg) {
    LATE_CALL(mixer, Mix_SetPostMix, void(), mix, arg);
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    LATE_CALL(mixer, Mix_PlayChannel, -1, channel, chunk, loops);
}
int Mix_PlayMusic(Mix_Music* music, int loops) {
    LATE_CALL(mixer, Mix_PlayMusic, -1, music, loops);
}
int Mix_Volume(int channel, int volume) {
    LATE_CALL(mixer, Mix_Volume, 0, channel, volume);
}
int Mix_VolumeMusic(int volume) {
    LATE_CALL(mixer, Mix_VolumeMusic, 0, volume);
}
int Mix_HaltChannel(int channel) {
    LATE_CALL(mixer, Mix_HaltChannel, 0, channel);
}
int Mix_HaltMusic(void) {
    LATE_CALL(mixer, Mix_HaltMusic, 0);
}
int Mix_Playing(int channel) {
    LATE_CALL(mixer, Mix_Playing, 0, channel);
}
int Mix_PlayingMusic(void) {
    LATE_CALL(mixer, Mix_PlayingMusic, 0);
}
void Mix_CloseAudio(void) {
    LATE_CALL(mixer, Mix_CloseAudio, void());
}

int TTF_WasInit(void) {
    return g_fontsWanted ? 1 : 0;
}
int TTF_Init(void) {
    g_fontsWanted = true;
    return 0;
}
// Starts the font library on the first font, once TTF_Init was called.
static bool fontsStarted() {
    static auto* const init = fonts().find<decltype(TTF_Init)>("TTF_Init");
    static const bool started = g_fontsWanted && init && init() == 0;
    return started;
}
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    static auto* const real = fonts().find<decltype(TTF_OpenFontRW)>("TTF_OpenFontRW");
    if (!fontsStarted() || !real) {
        if (freesrc && src) {
            SDL_RWclose(src);
        }
        return nullptr;
    }
    return real(src, freesrc, ptsize);
}
TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    static auto* const real = fonts().find<decltype(TTF_OpenFont)>("TTF_OpenFont");
    return fontsStarted() && real ? real(file, ptsize) : nullptr;
}
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    LATE_CALL(fonts, TTF_SizeUTF8, -1, font, text, w, h);
}
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color colour) {
    LATE_CALL(fonts, TTF_RenderUTF8_Blended, nullptr, font, text, colour);
}
void TTF_CloseFont(TTF_Font* font) {
    LATE_CALL(fonts, TTF_CloseFont, void(), font);
}

} // extern "C"

#endif
