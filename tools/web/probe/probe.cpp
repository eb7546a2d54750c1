// web-probe: checks that the web libraries in build-web/deps/prefix work together in one wasm:
// SDL video and audio, PNG and JPEG through SDL_image, WAV and Ogg Opus through SDL_mixer, a
// TrueType font through SDL_ttf and FreeType, and SDL_Renderer drawing (rects, a texture, text,
// geometry). The test files are preloaded under /probe.
//
//   in a page:              draws into the page's canvas through WebGL
//   node web-probe.js --headless
//                           SDL's dummy video driver and a software renderer on a surface, whose
//                           pixels are read back; node-shim.js stands in for Web Audio
//
// Prints one line a check and "web-probe: N passed, N failed"; exits non-zero on a failure.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int passed = 0;
int failed = 0;

bool check(bool ok, const char* what, const char* error = nullptr) {
    if (ok) {
        ++passed;
        std::printf("web-probe: ok   %s\n", what);
    } else {
        ++failed;
        std::printf("web-probe: FAIL %s%s%s\n", what, error ? ": " : "", error ? error : "");
    }
    std::fflush(stdout);
    return ok;
}

std::uint32_t pixelAt(SDL_Surface* surface, int x, int y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * 4, 4);
    return value;
}

bool sameColour(SDL_Surface* surface, int x, int y, std::uint8_t r, std::uint8_t g,
                std::uint8_t b) {
    std::uint8_t pr = 0, pg = 0, pb = 0;
    SDL_GetRGB(pixelAt(surface, x, y), surface->format, &pr, &pg, &pb);
    // The software renderer's blending may be off by one.
    auto near = [](int a, int c) { return a - c <= 2 && c - a <= 2; };
    return near(pr, r) && near(pg, g) && near(pb, b);
}

} // namespace

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
    std::printf("web-probe: main reached (%s)\n", headless ? "headless" : "page");
    std::fflush(stdout);
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }

    if (!check(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0, "SDL_Init(video|audio)",
               SDL_GetError())) {
        return 1;
    }
    check(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0, "IMG_Init(png|jpg)", IMG_GetError());

    // tile.png: 16 x 16, opaque red left half, half-transparent blue right half.
    SDL_Surface* png = IMG_Load("/probe/tile.png");
    if (check(png != nullptr, "IMG_Load png", IMG_GetError())) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        std::uint8_t r = 0, g = 0, b = 0, a = 0, r2 = 0, g2 = 0, b2 = 0, a2 = 0;
        SDL_GetRGBA(pixelAt(rgba, 2, 8), rgba->format, &r, &g, &b, &a);
        SDL_GetRGBA(pixelAt(rgba, 13, 8), rgba->format, &r2, &g2, &b2, &a2);
        check(png->w == 16 && png->h == 16 && r == 255 && g == 0 && a == 255 && b2 == 255 &&
                  a2 > 100 && a2 < 160,
              "png pixels and alpha");
        SDL_FreeSurface(rgba);
    }
    // backdrop.jpg: 64 x 32 of one green.
    SDL_Surface* jpg = IMG_Load("/probe/backdrop.jpg");
    if (check(jpg != nullptr, "IMG_Load jpg", IMG_GetError())) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(jpg, SDL_PIXELFORMAT_RGBA32, 0);
        std::uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(pixelAt(rgb, 30, 15), rgb->format, &r, &g, &b);
        check(jpg->w == 64 && jpg->h == 32 && g > 150 && r < 60 && b < 60, "jpg pixels");
        SDL_FreeSurface(rgb);
    }

    if (check(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, "Mix_OpenAudio", Mix_GetError())) {
        // click.wav: 0.25 s of mono 22050 Hz, converted to the device's rate (the page's audio
        // context decides it), channels and format.
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        Mix_Chunk* wav = Mix_LoadWAV("/probe/click.wav");
        if (check(wav != nullptr, "Mix_LoadWAV", Mix_GetError())) {
            const Uint32 expected =
                static_cast<Uint32>(rate / 4 * channels * SDL_AUDIO_BITSIZE(format) / 8);
            const Uint32 slack = expected / 100 + 64; // resampling rounds at the ends
            check(wav->alen + slack >= expected && wav->alen <= expected + slack, "wav length");
            check(Mix_PlayChannel(-1, wav, 0) >= 0, "Mix_PlayChannel", Mix_GetError());
        }
        // loop.opus: 1 s of Opus, as music and as a sound decoded whole.
        Mix_Music* opus = Mix_LoadMUS("/probe/loop.opus");
        if (check(opus != nullptr, "Mix_LoadMUS opus", Mix_GetError())) {
            const double seconds = Mix_MusicDuration(opus);
            check(Mix_GetMusicType(opus) == MUS_OPUS && seconds > 0.9 && seconds < 1.1,
                  "opus type and duration");
            check(Mix_PlayMusic(opus, -1) == 0, "Mix_PlayMusic", Mix_GetError());
        }
        Mix_Chunk* opusChunk = Mix_LoadWAV("/probe/loop.opus");
        if (check(opusChunk != nullptr, "Mix_LoadWAV opus", Mix_GetError())) {
            const Uint32 expected =
                static_cast<Uint32>(rate * channels * SDL_AUDIO_BITSIZE(format) / 8);
            const Uint32 slack = expected / 100 + 64;
            check(opusChunk->alen + slack >= expected && opusChunk->alen <= expected + slack,
                  "opus sound length");
        }
    }

    check(TTF_Init() == 0, "TTF_Init", TTF_GetError());
    TTF_Font* font = TTF_OpenFont("/probe/font.ttf", 28);
    SDL_Surface* text = nullptr;
    if (check(font != nullptr, "TTF_OpenFont", TTF_GetError())) {
        text = TTF_RenderUTF8_Blended(font, "Orchard 123", SDL_Color{255, 255, 255, 255});
        check(text != nullptr && text->w > 60 && text->h >= 20, "TTF_RenderUTF8_Blended",
              TTF_GetError());
    }

    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    } else {
        window = SDL_CreateWindow("web-probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  360, 640, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    }
    if (check(renderer != nullptr, "renderer", SDL_GetError())) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        std::printf("web-probe: renderer %s\n", info.name);
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 250, 200, 0, 255);
        const SDL_Rect box{20, 20, 100, 50};
        SDL_RenderFillRect(renderer, &box);
        if (png) {
            SDL_Texture* tile = SDL_CreateTextureFromSurface(renderer, png);
            const SDL_Rect at{200, 20, 64, 64};
            SDL_RenderCopy(renderer, tile, nullptr, &at);
            SDL_DestroyTexture(tile);
        }
        if (text) {
            SDL_Texture* label = SDL_CreateTextureFromSurface(renderer, text);
            const SDL_Rect at{20, 300, text->w, text->h};
            SDL_RenderCopy(renderer, label, nullptr, &at);
            SDL_DestroyTexture(label);
        }
        const SDL_Vertex triangle[3] = {
            {{180.f, 500.f}, {0, 200, 80, 255}, {0.f, 0.f}},
            {{340.f, 620.f}, {0, 200, 80, 255}, {0.f, 0.f}},
            {{20.f, 620.f}, {0, 200, 80, 255}, {0.f, 0.f}},
        };
        check(SDL_RenderGeometry(renderer, nullptr, triangle, 3, nullptr, 0) == 0,
              "SDL_RenderGeometry", SDL_GetError());
        SDL_RenderPresent(renderer);
        if (target) {
            // Text pixels are white on the clear colour; look for any in the label's box.
            bool textDrawn = false;
            for (int y = 300; text && y < 300 + text->h && !textDrawn; ++y) {
                for (int x = 20; x < 20 + text->w && !textDrawn; ++x) {
                    textDrawn = sameColour(target, x, y, 255, 255, 255);
                }
            }
            check(sameColour(target, 5, 5, 20, 30, 40) && sameColour(target, 60, 40, 250, 200, 0) &&
                      sameColour(target, 210, 50, 255, 0, 0) &&
                      sameColour(target, 180, 600, 0, 200, 80),
                  "drawn pixels (clear, rect, texture, geometry)");
            check(textDrawn, "drawn text");
        }
    }

    std::printf("web-probe: %d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
