// Draws the engine's draw list with an SDL_Renderer: the window's (GPU or software) or a
// software renderer on a surface, for frames saved as PNG. The same code draws both.
//
// Atlas pages are loaded once (all at the start, or each when first needed); texts are rendered by
// SDL2_ttf into textures that are kept while they are drawn and re-rendered only when their text,
// font or pixel size changes. Drawing a frame allocates nothing once every text it shows is cached.
// A sprite with a clip is drawn through SDL's clip rectangle (the window's scissor), in the
// viewport's pixels, so the window, the software frames and the browser all honour it.
#pragma once

#include "runtime/Camera.h"
#include "runtime/DrawList.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace rt::sdl {

// Decodes a picture file on a thread of its own (the pages a first frame shows, while the
// window's renderer is being made); null when it cannot be read.
std::future<SDL_Surface*> decodeOnThread(std::string file);

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::string fontDir);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Page files in page order; a page that fails to load logs a line and draws placeholders.
    void loadPages(const std::vector<std::string>& files);
    // The same pages, none loaded yet: each loads when first drawn or by loadNextPage(), so a
    // first frame waits only for the pages it shows.
    void setPages(const std::vector<std::string>& files);
    // The page loads only when first drawn, never by loadNextPage(), and is let go again once it
    // has not been drawn for a while: a full-screen picture is held only while a scene shows it.
    void loadPageWhenDrawn(std::size_t page);
    // The page's picture, decoded by decodeOnThread(): when the page loads, only its texture is
    // left to make.
    void takeDecoded(std::size_t page, std::future<SDL_Surface*> decoded);
    // Loads the first page not loaded yet (of those not loaded when drawn); false when none.
    bool loadNextPage();
    std::size_t loadedPages() const;
    // The pages' pixels come from outside (a browser page rasterises the pictures itself) rather
    // than from their files: each arrives in pieces at `scale` times its size in the manifest.
    // A sprite draws once its region is in (spriteReady) or its page is complete; until then
    // it draws nothing, and its first drawing tells `wanted` (once per sprite), so that the
    // pictures in view come first.
    void takePagesFromOutside(double scale, std::function<void(const Sprite&)> wanted);
    // One rectangle of a page, in the scaled page's pixels, as RGBA bytes row by row.
    void receivePiece(std::size_t page, const SDL_Rect& rect, const void* rgba);
    // Every piece of the sprite at this region of the page (the manifest's pixels) is in.
    void spriteReady(std::size_t page, const Rect& region);
    void pageComplete(std::size_t page);
    std::size_t pageCount() const { return pages_.size(); }
    void setClearColor(SDL_Color c) { clear_ = c; }
    // Counts the changes to the pictures' textures (a page in, a piece of one, a page gone): the
    // same draw list shows other pixels after one.
    std::uint64_t textureChanges() const { return textureChanges_; }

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
    struct Page {
        std::string file;
        SDL_Texture* texture = nullptr;
        bool tried = false; // loaded, or failed once and logged
        bool whenDrawn = false;
        bool waiting = false;    // from outside, not complete yet
        std::vector<Rect> ready; // while waiting: the regions of the sprites in
        std::vector<Rect> asked; // while waiting: the regions of the sprites asked for
        double scale = 1.0;      // texture pixels per manifest pixel
        std::uint64_t lastDrawn = 0;
        std::future<SDL_Surface*> decoded; // takeDecoded()'s picture, until the page loads
    };
    struct OpenFont {
        std::string name;
        int pixels;
        TTF_Font* font;
    };

    // False when the clip leaves no pixel to draw in.
    bool setClip(const DrawList& list, std::uint8_t id, const Camera& camera, const Screen& screen);
    void drawSprite(const DrawItem& item, const Camera& camera, const Screen& screen);
    void drawRect(const DrawItem& item);
    void drawText(const DrawList& list, const DrawItem& item);
    void drawSolidQuad(const SDL_FRect& dst, double angle, SDL_FPoint centre, const Color& c);
    SDL_Texture* pageTexture(const Sprite* s);
    // The sprite comes from outside and is not in yet (it is asked for).
    bool pageWaiting(const Sprite* s);
    // The sprite's rectangle in its page's texture.
    SDL_Rect source(const Sprite& s) const;
    void load(Page& page);
    void dropPages();
    CachedText* text(std::string_view content, const char* cContent, std::string_view fontName,
                     int pixels);
    TTF_Font* font(std::string_view name, int pixels);
    void evictUnusedTexts();
    void releaseUndrawnPages();

    SDL_Renderer* renderer_;
    std::string fontDir_;
    std::vector<Page> pages_;
    std::vector<CachedText> texts_;
    std::vector<OpenFont> fonts_;
    SDL_Color clear_{40, 24, 16, 255};
    std::uint64_t frame_ = 0;
    std::uint64_t textureChanges_ = 0;
    std::function<void(const Sprite&)> wanted_;
};

} // namespace rt::sdl
