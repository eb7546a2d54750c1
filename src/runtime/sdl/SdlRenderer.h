// Draws the engine's draw list with an SDL_Renderer: the window's (GPU or software) or a
// software renderer on a surface, for frames saved as PNG. The same code draws both.
//
// Atlas pages are loaded once; texts are rendered by SDL2_ttf into textures that are kept while
// they are drawn and re-rendered only when their text, font or pixel size changes. Drawing a
// frame allocates nothing once every text it shows is cached.
#pragma once

#include "runtime/Camera.h"
#include "runtime/DrawList.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::sdl {

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::string fontDir);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Page files in page order; a page that fails to load logs a line and draws placeholders.
    void loadPages(const std::vector<std::string>& files);
    void setClearColor(SDL_Color c) { clear_ = c; }

    // Clears and draws the whole list; the caller presents.
    void draw(const DrawList& list, const Camera& camera, const Screen& screen);

    std::size_t cachedTexts() const { return texts_.size(); }

private:
    struct CachedText {
        std::string content;
        std::string font;
        int pixels = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct OpenFont {
        std::string name;
        int pixels;
        TTF_Font* font;
    };

    void drawSprite(const DrawItem& item, const Camera& camera, const Screen& screen);
    void drawRect(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawSolidQuad(const SDL_FRect& dst, double angle, SDL_FPoint centre, const Color& c);
    SDL_Texture* pageTexture(const Sprite* s) const;
    CachedText* text(const Text& t, int pixels);
    TTF_Font* font(const std::string& name, int pixels);
    void evictUnusedTexts();

    SDL_Renderer* renderer_;
    std::string fontDir_;
    std::vector<SDL_Texture*> pages_;
    std::vector<CachedText> texts_;
    std::vector<OpenFont> fonts_;
    SDL_Color clear_{40, 24, 16, 255};
    std::uint64_t frame_ = 0;
};

} // namespace rt::sdl
