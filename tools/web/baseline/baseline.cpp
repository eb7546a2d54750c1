// The smallest SDL2 page this toolchain makes: a window, a renderer, one colour each frame. The
// game's time to its first frame is measured against this page's, in the same browser. Its
// window is the game's: the page's whole viewport at the screen's own pixels, so both draw the
// same number of pixels.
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
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
    g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
