// The baseline of the desktop benchmarks: a bare SDL2 program that opens a window as the game
// does (the game's size on a 720 x 1280 display, made for OpenGL, an accelerated vsynced
// renderer), presents frames and exits. It uses nothing of the game.
//   bare_window [FRAMES [paced]]   prints "first-frame <monotonic ns>" after its first present;
//   paced, it presents at 60 Hz by the clock (a virtual display does not wait for vsync), as a
//   still window would on a real one
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool paced = argc > 2 && std::strcmp(argv[2], "paced") == 0;
    Uint64 next = SDL_GetTicks64();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 648, 1152,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 40, 24, 16, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (paced) {
            next += 1000 / 60;
            const Uint64 now = SDL_GetTicks64();
            if (next > now) {
                SDL_Delay(static_cast<Uint32>(next - now));
            }
        }
        if (i == 0) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("first-frame %lld\n",
                        static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
