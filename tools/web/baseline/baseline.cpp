// The smallest SDL2 page this toolchain makes: a window, a renderer, one colour each frame. The
// game's time to its first frame is measured against this page's, in the same browser.
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* g_renderer = nullptr;

void frame() {
    SDL_SetRenderDrawColor(g_renderer, 43, 26, 16, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderPresent(g_renderer);
    static bool first = true;
    if (first) {
        first = false;
        EM_ASM({ window.firstFrameAt = performance.now(); });
    }
}

} // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window =
        SDL_CreateWindow("baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640, 0);
    g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
