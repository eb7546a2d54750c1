/*
 * Keeps the pictures, fonts and texts that a frame needs as SDL textures and turns each draw list
 * into SDL render calls. A page slot is filled by a load from its file, from a picture already
 * decoded on another thread, or piece by piece from outside, and the drawing methods ask the slot
 * for its texture. The page list has to be set before pages are marked, handed pictures or
 * switched to outside delivery, since setting it discards the old slots. The frame counter stamps
 * texts and pages as they are drawn, and a periodic sweep frees those whose stamp is too old.
 */
#include "sdl/SdlRenderer.h"

#include "runtime/Log.h"
#include "sdl/AssetFile.h"

#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <algorithm>
#include <cmath>
#include <future>

namespace rt::sdl {

namespace {

// Out-of-range values are clamped before scaling, so 1.5 gives 255 instead of wrapping round in
// eight bits; 0.5 becomes 127.5 and rounds to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Texts not drawn for this many frames give their texture back.
constexpr std::uint64_t kTextKeepFrames = 120;

// Scene data names fonts by family; the files are the weights shipped in assets/fonts.
std::string fontFile(std::string_view name) {
    if (name == "Quicksand") {
        return "Quicksand-Bold.ttf";
    }
    if (name == "Leckerli One") {
        return "LeckerliOne-Regular.ttf";
    }
    // A name not listed above is taken as the file's own name, so a new font needs a case only
    // when the two differ.
    return std::string(name) + ".ttf";
}

} // namespace

// The future owns the surface: whoever holds it must call get() once and free the result, because
// dropping the future would leak the picture.
std::future<SDL_Surface*> decodeOnThread(std::string file) {
#ifdef __EMSCRIPTEN__ // a browser's pictures come from the page, and its build has no decoders
    (void)file;
    // A future without a task has valid() false, which takeDecoded() and load() both check before
    // calling get().
    return {};
#else
    return std::async(std::launch::async, [file = std::move(file)] {
        SDL_RWops* stream = openAssetFile(file);
        // The 1 makes SDL_image close the stream, whether or not the decoding succeeds.
        SDL_Surface* picture = stream ? IMG_Load_RW(stream, 1) : nullptr;
        // A picture without alpha (a JPEG page) arrives in 24 bits; a texture is made from 32,
        // so the conversion that would be made on the renderer's thread is made here.
        if (picture && picture->format->BytesPerPixel == 3 && picture->format->Amask == 0) {
            // If the conversion fails, the 24-bit picture is kept and still returned.
            if (SDL_Surface* wide = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0)) {
                SDL_FreeSurface(picture);
                picture = wide;
            }
        }
        return picture;
    });
#endif
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {
    texts_.reserve(64);
    fonts_.reserve(16);
    // SDL_ttf may already be running, so it is started only when needed. A failure here is not
    // fatal: fonts then fail to open and text() returns null, while pictures still draw.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log(std::string("Text cannot be drawn: ") + TTF_GetError());
    }
}

// The SDL renderer belongs to the caller and must still exist here, since destroying it first
// would already have freed these textures.
SdlRenderer::~SdlRenderer() {
    for (auto& t : texts_) {
        SDL_DestroyTexture(t.texture);
    }
    // Fonts that failed to open are remembered as null entries, hence the check.
    for (auto& f : fonts_) {
        if (f.font) {
            TTF_CloseFont(f.font);
        }
    }
    dropPages();
}

void SdlRenderer::dropPages() {
    for (Page& p : pages_) {
        if (p.texture) {
            SDL_DestroyTexture(p.texture);
        }
        // A picture still held here was never turned into a texture. get() waits for its thread to
        // finish, and freeing a null surface does nothing.
        if (p.decoded.valid()) {
            SDL_FreeSurface(p.decoded.get());
        }
    }
    pages_.clear();
}

void SdlRenderer::setPages(const std::vector<std::string>& files) {
    // Every slot starts again from its defaults, so marks made by loadPageWhenDrawn(),
    // takeDecoded() or takePagesFromOutside() do not survive this call.
    dropPages();
    pages_.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        pages_[i].file = files[i];
    }
}

void SdlRenderer::takeDecoded(std::size_t page, std::future<SDL_Surface*> decoded) {
    // The picture is kept only if the page exists, has not been loaded and has no picture yet.
    // Otherwise it is freed below, which waits for the decoding thread.
    if (page < pages_.size() && !pages_[page].tried && !pages_[page].decoded.valid()) {
        pages_[page].decoded = std::move(decoded);
    } else if (decoded.valid()) {
        SDL_FreeSurface(decoded.get());
    }
}

void SdlRenderer::loadPages(const std::vector<std::string>& files) {
    setPages(files);
    // This ends even when files are missing, because load() marks a page as tried before it does
    // anything else.
    while (loadNextPage()) {
    }
}

void SdlRenderer::loadPageWhenDrawn(std::size_t page) {
    if (page < pages_.size()) {
        pages_[page].whenDrawn = true;
    }
}

// Goes in page order and loads at most one page per call, so a caller can spread the work over
// frames. True means a page was tried, not that it succeeded.
bool SdlRenderer::loadNextPage() {
    for (Page& p : pages_) {
        if (!p.tried && !p.whenDrawn) {
            load(p);
            return true;
        }
    }
    return false;
}

std::size_t SdlRenderer::loadedPages() const {
    // Failed pages count as well, so the number reaches the page count even when some show
    // placeholders.
    return static_cast<std::size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.tried; }));
}

void SdlRenderer::load(Page& page) {
    page.tried = true;
#ifdef __EMSCRIPTEN__
    // A browser page rasterises the pictures itself (takePagesFromOutside): the web build links
    // no image decoders.
    log("Atlas page " + page.file + " has no decoder in a browser; drawing placeholders");
#else
    if (page.decoded.valid()) {
        // Decoded on its own thread; only the texture is made here, on the renderer's thread. A
        // page that failed there is tried again below, so that its error is the one logged.
        if (SDL_Surface* surface = page.decoded.get()) {
            page.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    if (!page.texture) {
        if (SDL_RWops* stream = openAssetFile(page.file)) {
            page.texture = IMG_LoadTexture_RW(renderer_, stream, 1);
        }
    }
    if (!page.texture) {
        // The page stays marked as tried, so the failure is logged once and not repeated on each
        // drawing.
        log("Atlas page " + page.file + " did not load (" + IMG_GetError() +
            "); drawing placeholders");
        return;
    }
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    // Reached only when a texture was made; a failed load changes no pixels and is not counted.
    ++textureChanges_;
#endif
}

// Applies to the pages present now, so setPages() must come first.
void SdlRenderer::takePagesFromOutside(double scale, std::function<void(const Sprite&)> wanted) {
    wanted_ = std::move(wanted);
    for (Page& p : pages_) {
        p.tried = true; // never from its file
        p.waiting = true;
        p.scale = scale;
    }
}

void SdlRenderer::receivePiece(std::size_t page, const SDL_Rect& rect, const void* rgba) {
    // Pieces that arrive after pageComplete(), or for a page that was never handed over, are
    // ignored.
    if (page >= pages_.size() || !pages_[page].waiting) {
        return;
    }
    Page& p = pages_[page];
    if (!p.texture) {
        // The manifest does not hold the page's size: the texture is made as large as the
        // pieces reach, which the page's script sends the far corner of first.
        p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                      rect.x + rect.w, rect.y + rect.h);
        if (!p.texture) {
            log("Atlas page " + p.file + " has no texture (" + SDL_GetError() + ")");
            return;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    }
    // The last argument is the length of a source row in bytes: four per pixel, with no padding
    // between rows.
    SDL_UpdateTexture(p.texture, &rect, rgba, rect.w * 4);
    ++textureChanges_;
}

void SdlRenderer::spriteReady(std::size_t page, const Rect& region) {
    if (page < pages_.size() && pages_[page].waiting) {
        pages_[page].ready.push_back(region);
        // No pixel changes here, but a sprite that was being skipped will now draw, so the same
        // list gives another frame.
        ++textureChanges_;
    }
}

void SdlRenderer::pageComplete(std::size_t page) {
    if (page < pages_.size()) {
        Page& p = pages_[page];
        // From here pageWaiting() answers false for the whole page, so the two region lists are no
        // longer consulted and can be emptied.
        p.waiting = false;
        ++textureChanges_;
        p.ready = {};
        p.asked = {};
    }
}

// Has a side effect: the first call for a missing sprite reports it through the callback. A null
// sprite or an unknown page is not waiting, so the caller goes on to its placeholder.
bool SdlRenderer::pageWaiting(const Sprite* s) {
    if (!s || s->page < 0 || static_cast<std::size_t>(s->page) >= pages_.size()) {
        return false;
    }
    Page& page = pages_[static_cast<std::size_t>(s->page)];
    if (!page.waiting) {
        return false;
    }
    const auto holds = [s](const std::vector<Rect>& regions) {
        // Regions are matched by their corner alone, in manifest pixels, so sprites that share a
        // corner on a page count as one.
        return std::any_of(regions.begin(), regions.end(),
                           [s](const Rect& r) { return r.x == s->region.x && r.y == s->region.y; });
    };
    if (holds(page.ready)) {
        return false;
    }
    if (!holds(page.asked)) {
        page.asked.push_back(s->region);
        if (wanted_) {
            wanted_(*s);
        }
    }
    return true;
}

SDL_Rect SdlRenderer::source(const Sprite& s) const {
    // A page from outside is scaled; the page's script rounds the same way.
    const bool ours = s.page >= 0 && static_cast<std::size_t>(s.page) < pages_.size();
    const double k = ours ? pages_[static_cast<std::size_t>(s.page)].scale : 1.0;
    // Position and size are rounded separately: at scale 0.5, an x of 101 becomes 50.5 and then
    // 51.
    const auto at = [k](float v) { return static_cast<int>(std::lround(v * k)); };
    return {at(s.region.x), at(s.region.y), at(s.region.w), at(s.region.h)};
}

SDL_Texture* SdlRenderer::pageTexture(const Sprite* s) {
    if (!s || s->page < 0 || static_cast<std::size_t>(s->page) >= pages_.size()) {
        return nullptr;
    }
    Page& page = pages_[static_cast<std::size_t>(s->page)];
    if (!page.tried) {
        load(page); // not streamed in yet, but needed now
    }
    // This stamp is what keeps a page loaded on demand from being released, so drawing code must
    // fetch the texture through here.
    page.lastDrawn = frame_;
    return page.texture;
}

void SdlRenderer::draw(const DrawList& list, const Camera& camera, const Screen& screen) {
    // Advanced before anything is drawn, so that all stamps made during this frame carry its
    // number.
    ++frame_;
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    std::uint8_t clip = 0;
    bool clipShowsNothing = false;
    for (const DrawItem& item : list.items()) {
        // Clips apply to sprites only; any other kind asks for clip 0, which lifts the rectangle.
        // SDL is told only when the wanted clip changes.
        const std::uint8_t wanted = item.kind == DrawKind::Sprite ? item.clip : 0;
        if (wanted != clip) {
            clip = wanted;
            // When nothing of a clip shows, SDL keeps its previous rectangle. That does no harm,
            // because sprites are skipped until the next change of clip sets it again.
            clipShowsNothing = !setClip(list, clip, camera, screen);
        }
        switch (item.kind) {
        case DrawKind::Sprite:
            if (!clipShowsNothing) {
                drawSprite(item, camera, screen);
            }
            break;
        case DrawKind::Image:
        case DrawKind::Overlay:
            drawRect(item);
            break;
        case DrawKind::Text:
            drawText(list, item);
            break;
        }
    }
    // The next frame starts by assuming that no clip is set, so a leftover rectangle would cut its
    // first items.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Sweeping every 60 frames means an entry kept for 120 frames goes 121 to 180 frames after its
    // last use. It runs after the drawing, when this frame's stamps are in place.
    if (frame_ % 60 == 0) {
        evictUnusedTexts();
        releaseUndrawnPages();
    }
}

void SdlRenderer::releaseUndrawnPages() {
    // Two seconds: a fade between scenes or a panel over the backdrop keeps it.
    constexpr std::uint64_t kPageKeepFrames = 120;
    for (Page& p : pages_) {
        if (p.whenDrawn && p.texture && frame_ - p.lastDrawn > kPageKeepFrames) {
            SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
            // Clearing the mark lets pageTexture() load the page again when it is next drawn. A
            // failed page has no texture, so it never gets here and is not retried.
            p.tried = false;
        }
    }
}

bool SdlRenderer::setClip(const DrawList& list, std::uint8_t id, const Camera& camera,
                          const Screen& screen) {
    if (id == 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    const Rect world = list.clip(id);
    const Vec3 low = camera.worldToScreen({world.x, world.y, 0.0f});
    const Vec3 high = camera.worldToScreen({world.x + world.w, world.y + world.h, 0.0f});
    // Pixels are y-down; the edges round to the nearest pixel line, so that nothing of a clipped
    // sprite shows past the area's edge.
    const float height = static_cast<float>(screen.height());
    const int left = static_cast<int>(std::lround(low.x));
    const int right = static_cast<int>(std::lround(high.x));
    // The upper world edge becomes the smaller pixel row: with a height of 600, low.y 100 and
    // high.y 300 give top 300 and bottom 500.
    const int top = static_cast<int>(std::lround(height - high.y));
    const int bottom = static_cast<int>(std::lround(height - low.y));
    if (right <= left || bottom <= top) {
        // Nothing of the group shows: its sprites are not sent at all.
        return false;
    }
    const SDL_Rect pixels{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &pixels);
    return true;
}

// Stands in for a missing picture, turned about the same centre and in the same direction as
// SDL_RenderCopyExF would turn it.
void SdlRenderer::drawSolidQuad(const SDL_FRect& dst, double angle, SDL_FPoint centre,
                                const Color& c) {
    const SDL_Color colour{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    const float r = static_cast<float>(angle * M_PI / 180.0);
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    const float ox = dst.x + centre.x;
    const float oy = dst.y + centre.y;
    const SDL_FPoint corners[4] = {{dst.x, dst.y},
                                   {dst.x + dst.w, dst.y},
                                   {dst.x + dst.w, dst.y + dst.h},
                                   {dst.x, dst.y + dst.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = corners[i].x - ox;
        const float dy = corners[i].y - oy;
        // With y pointing down, a positive angle turns clockwise: at 90 degrees a corner 10 to the
        // right of the centre moves to 10 below it.
        v[i].position = {ox + dx * cs - dy * sn, oy + dx * sn + dy * cs};
        v[i].color = colour;
        v[i].tex_coord = {0.0f, 0.0f};
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void SdlRenderer::drawSprite(const DrawItem& item, const Camera& camera, const Screen& screen) {
    const Sprite* s = item.sprite;
    const float ppu = camera.pixelsPerUnit();
    const Vec3 p = camera.worldToScreen(item.position);
    // The sign of the scale is dropped here and returns as a flip below: size 2 at scale -0.5 and
    // 100 pixels per unit is 100 pixels wide.
    const float w = s->size.x * std::abs(item.scale.x) * ppu;
    const float h = s->size.y * std::abs(item.scale.y) * ppu;
    // Leaving this early means a sprite scaled to nothing neither loads its page nor asks for its
    // picture.
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    // World and screen points are y-up; SDL's pixels are y-down, and its angles turn clockwise.
    const float top = static_cast<float>(screen.height()) - p.y;
    // The pivot lands on the projected point. With pivot (0.5, 0), a point at x 200 and top 500,
    // and a size of 80 by 80, the rectangle starts at (160, 420) and its bottom edge lies at 500.
    const SDL_FRect dst{p.x - s->pivot.x * w, top - (1.0f - s->pivot.y) * h, w, h};
    const SDL_FPoint centre{s->pivot.x * w, (1.0f - s->pivot.y) * h};
    const double angle = -static_cast<double>(item.rotation);
    // Must come before the texture is fetched: a page still arriving may have a texture without
    // this sprite's pixels, or none, which would show a placeholder.
    if (pageWaiting(s)) {
        return;
    }
    SDL_Texture* page = pageTexture(s);
    if (!page) {
        drawSolidQuad(dst, angle, centre, item.color);
        return;
    }
    int flip = SDL_FLIP_NONE;
    // A negative scale and flipX cancel each other, so the picture is mirrored only when exactly
    // one of them is set.
    if ((item.scale.x < 0.0f) != item.flipX) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (item.scale.y < 0.0f) {
        flip |= SDL_FLIP_VERTICAL;
    }
    const SDL_Rect src = source(*s);
    // The tint stays on the texture, which all sprites of the page share, so it is set again
    // before each copy.
    SDL_SetTextureColorMod(page, channel(item.color.r), channel(item.color.g),
                           channel(item.color.b));
    SDL_SetTextureAlphaMod(page, channel(item.color.a));
    SDL_RenderCopyExF(renderer_, page, &src, &dst, angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::drawRect(const DrawItem& item) {
    // The rectangle is already in y-down pixels, so no camera is involved.
    SDL_FRect dst{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    const Sprite* s = item.sprite;
    if (pageWaiting(s)) {
        return;
    }
    SDL_Rect src{};
    // Without a sprite the source stays empty and pageTexture() returns null, so the item ends up
    // as a plain coloured rectangle.
    if (s) {
        src = source(*s);
    }
    if (item.kind == DrawKind::Image && item.fillMethod != FillMethod::None) {
        const float f = item.fill;
        if (f <= 0.0f) {
            return;
        }
        if (item.fillMethod == FillMethod::Horizontal) {
            // Target and source shrink together, so the picture is cut from the right rather than
            // squeezed: at fill 0.25, 200 pixels on screen become 50 and 100 in the page become
            // 25.
            dst.w *= f;
            src.w = static_cast<int>(std::lround(static_cast<float>(src.w) * f));
        } else {
            const float cut = 1.0f - f;
            // Keeps the bottom part. At fill 0.25, a rectangle at y 10 with height 200 moves to y
            // 160 with height 50. The shift needs the full height, so it comes before the height
            // is reduced.
            dst.y += dst.h * cut;
            dst.h *= f;
            const int srcCut = static_cast<int>(std::lround(static_cast<float>(src.h) * cut));
            src.y += srcCut;
            src.h -= srcCut;
        }
    }
    SDL_Texture* page = pageTexture(s);
    // A tiny fill can round the source to zero pixels; then nothing is drawn, and the solid quad
    // is left for a missing page.
    if (!page || src.w <= 0 || src.h <= 0) {
        if (!page) {
            drawSolidQuad(dst, 0.0, {0.0f, 0.0f}, item.color);
        }
        return;
    }
    SDL_SetTextureColorMod(page, channel(item.color.r), channel(item.color.g),
                           channel(item.color.b));
    SDL_SetTextureAlphaMod(page, channel(item.color.a));
    SDL_RenderCopyF(renderer_, page, &src, &dst);
}

TTF_Font* SdlRenderer::font(std::string_view name, int pixels) {
    for (auto& f : fonts_) {
        // Each pixel size is its own open font, kept until the renderer object is destroyed.
        if (f.pixels == pixels && f.name == name) {
            return f.font;
        }
    }
    const std::string path = fontDir_ + "/" + fontFile(name);
    SDL_RWops* stream = openAssetFile(path);
    TTF_Font* opened = stream ? TTF_OpenFontRW(stream, 1, pixels) : nullptr;
    if (!opened) {
        log("Font " + path + " did not open (" + TTF_GetError() + "); its texts are not drawn");
    }
    fonts_.push_back(
        {std::string(name), pixels, opened}); // a failure is remembered too: logged once
    return opened;
}

// Both content arguments must hold the same text: the view is compared with the cache, and the C
// string goes to SDL_ttf. The returned pointer holds only until the cache next grows or is swept.
SdlRenderer::CachedText* SdlRenderer::text(std::string_view content, const char* cContent,
                                           std::string_view fontName, int pixels) {
    for (auto& c : texts_) {
        if (c.pixels == pixels && c.content == content && c.font == fontName) {
            c.lastUsed = frame_;
            return &c;
        }
    }
    TTF_Font* f = font(fontName, pixels);
    if (!f || content.empty()) {
        return nullptr;
    }
    // Rendered in white so that the colour modulation in drawText() can give any tint; colour is
    // therefore not part of the cache key.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, cContent, SDL_Color{255, 255, 255, 255});
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    CachedText entry{std::string(content),
                     std::string(fontName),
                     pixels,
                     texture,
                     surface->w,
                     surface->h,
                     frame_};
    SDL_FreeSurface(surface);
    // A failed texture is not cached, so the text is tried again the next time it is drawn.
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    texts_.push_back(std::move(entry));
    return &texts_.back();
}

void SdlRenderer::drawText(const DrawList& list, const DrawItem& item) {
    // Sizes that round to zero or below are raised to one pixel.
    const int pixels = std::max(1, static_cast<int>(std::lround(item.textPixels)));
    CachedText* c =
        text(list.view(item.text), list.cString(item.text), list.view(item.font), pixels);
    if (!c) {
        return;
    }
    const float w = static_cast<float>(c->width);
    const float h = static_cast<float>(c->height);
    float x = item.rect.x;
    switch (item.align) {
    case TextAlign::Left:
        break;
    case TextAlign::Center:
        // A text wider than its box spills over evenly: 140 pixels in a box of 100 starts 20 to
        // the left of it.
        x += 0.5f * (item.rect.w - w);
        break;
    case TextAlign::Right:
        x += item.rect.w - w;
        break;
    }
    const SDL_FRect dst{x, item.rect.y + 0.5f * (item.rect.h - h), w, h};
    SDL_SetTextureColorMod(c->texture, channel(item.color.r), channel(item.color.g),
                           channel(item.color.b));
    SDL_SetTextureAlphaMod(c->texture, channel(item.color.a));
    SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
}

void SdlRenderer::evictUnusedTexts() {
    std::erase_if(texts_, [this](CachedText& c) {
        if (frame_ - c.lastUsed > kTextKeepFrames) {
            // Entries do not free their texture themselves, so it has to go before the entry is
            // erased.
            SDL_DestroyTexture(c.texture);
            return true;
        }
        return false;
    });
}

} // namespace rt::sdl
