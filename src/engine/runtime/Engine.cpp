/*
 * Runs the game one frame at a time: raw input becomes pointer edges and game time, then the
 * world's hooks, pointer dispatch, sequences and animations run, and what is visible is collected
 * into the draw list. A press is remembered twice, as a reference to a collider's object and to a
 * button's object, until the release settles both. Scratch vectors are refilled for each walk to
 * reuse their storage. A global pointer and one shared sequence clock stand behind the engine, so
 * only one may exist at a time.
 */
#include "runtime/Engine.h"

#include "runtime/Log.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace rt {

namespace {
Engine* g_engine = nullptr;
} // namespace

SequenceClock& sequenceClock() {
    static SequenceClock clock;
    return clock;
}

Engine::Engine(EngineConfig config)
    : random_(config.seed), prefs_(std::make_unique<PreferenceStore>(config.prefsFile.string())) {
    assert(g_engine == nullptr && "one Engine at a time");
    g_engine = this;
    screen_.setSize(config.screenWidth, config.screenHeight);
    prefs_->setMergeRule(std::move(config.prefsMerge));
    watchSaves();
    // The clock is a static that outlives an engine, so it is reset before the new world can start
    // any sequence.
    sequenceClock() = {};
    world_ = std::make_unique<World>();
    animationScratch_.reserve(256);
    canvasScratch_.reserve(8);
}

Engine::~Engine() {
    // Objects go first: their destroy hooks may still use every facility.
    world_.reset();
    // Cleared only after the world is gone, so current() still answers inside destroy hooks.
    g_engine = nullptr;
}

Engine& Engine::current() {
    assert(g_engine && "no Engine");
    return *g_engine;
}

bool Engine::exists() {
    return g_engine != nullptr;
}

void Engine::frame(const FrameInput& raw) {
    // A press and its release in one frame reach every reader one frame apart.
    const FrameInput in = pointerEdges_.next(raw);
    const int fixedSteps = time_.advance(in.seconds);
    if (adOverlay_.takeInput(in, screen_.width(), screen_.height(), screen_.pixelsPerPoint())) {
        // The ad covers the game: nothing under it is pressed, held or released.
        input_.set({.seconds = in.seconds, .pointerPosition = in.pointerPosition});
        // A press begun before the ad appeared is forgotten, so a later release cannot reach its
        // collider or click its button.
        pressedCollider_ = ObjectRef();
        pressedButton_ = ObjectRef();
    } else {
        input_.set(in);
    }
    ads_.update(time_.time());
    // Set before any hook runs, so a sequence started in this frame sees this frame's count and
    // time.
    sequenceClock() = {time_.frameCount(), time_.time()};
    overlay_.beginFrame();

    world_->runFirstFrames();
    for (int i = 0; i < fixedSteps; ++i) {
        world_->runFixedStep();
    }
    // Comes before the frame hooks, so they already see what a press, release or click changed.
    dispatchPointer();
    world_->runFrame();
    world_->runSequences();
    advanceAnimations();
    world_->runOverlay();
    if (buildsDrawList_) {
        buildDrawList();
    } else {
        drawList_.clear();
    }
    // Must follow buildDrawList(), which still reads the live objects of the scene.
    world_->endFrame();
}

Collider2D* Engine::colliderAtScreen(Vec3 screenPosition) {
    if (widgetTakesPressAt(screenPosition)) {
        return nullptr;
    }
    return physics_.overlapPoint(camera_.screenToWorld(screenPosition).xy());
}

bool Engine::widgetTakesPressAt(Vec3 screenPosition) {
    // Screen points count y from the bottom, widget rectangles from the top: on a 1280 pixel
    // screen, y 1000 becomes 280.
    const Vec2 topLeft{screenPosition.x, static_cast<float>(screen_.height()) - screenPosition.y};
    // Widgets are all in front of the world, so their order does not matter here.
    auto covers = [&](auto& self, SceneObject& o) -> bool {
        if (!o.activeInHierarchy()) {
            return false;
        }
        if (const auto* r = o.get<WidgetRect>();
            r && r->takesPresses && r->isActiveAndEnabled() && r->pixelRect().contains(topLeft)) {
            return true;
        }
        // Children are tested even when the parent misses the point, since a child's rectangle may
        // reach outside it.
        for (int i = 0; i < o.childCount(); ++i) {
            if (self(self, *o.child(i))) {
                return true;
            }
        }
        return false;
    };
    for (Canvas* c : canvases_.items()) {
        if (c->isActiveAndEnabled() && covers(covers, c->object())) {
            return true;
        }
    }
    return false;
}

void Engine::sortCanvases() {
    // Sorts a copy, so the registry keeps its own order.
    canvasScratch_.assign(canvases_.items().begin(), canvases_.items().end());
    std::sort(canvasScratch_.begin(), canvasScratch_.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) {
            return a->sortOrder < b->sortOrder;
        }
        // std::sort is not stable; the sequence number gives canvases of equal sort order a fixed
        // order.
        return a->object().sequenceNumber() < b->object().sequenceNumber();
    });
}

Button* Engine::frontButtonAt(Vec2 topLeft) {
    // Canvases and hierarchy are walked in drawing order: what comes later is in front.
    Button* front = nullptr;
    sortCanvases();
    auto visit = [&](auto& self, SceneObject& o) -> void {
        if (!o.activeInHierarchy()) {
            return;
        }
        if (const auto* r = o.get<WidgetRect>();
            r && r->takesPresses && r->isActiveAndEnabled() && r->pixelRect().contains(topLeft)) {
            // A rectangle that takes presses hides every button found so far. The button check
            // comes after it, so a button on this same object, or on a later one, can still win.
            front = nullptr;
        }
        if (auto* b = o.get<Button>();
            b && b->isActiveAndEnabled() && b->interactable() && b->hit(topLeft)) {
            front = b;
        }
        for (int i = 0; i < o.childCount(); ++i) {
            self(self, *o.child(i));
        }
    };
    for (Canvas* c : canvasScratch_) {
        visit(visit, c->object());
    }
    return front;
}

void Engine::dispatchPointer() {
    if (input_.pointerWentDown()) {
        Collider2D* hit = colliderAtScreen(input_.pointerPosition3());
        // Kept as a reference, not a pointer: the object may be freed before the release, and
        // get() then answers null.
        pressedCollider_ = hit ? hit->object().ref() : ObjectRef();
        if (hit) {
            world_->sendPress(&hit->object());
        }
        const Vec2 p = input_.pointerPosition();
        // Looked up after the press hook has run, so it sees any panel that hook opened or closed.
        Button* front = frontButtonAt({p.x, static_cast<float>(screen_.height()) - p.y});
        pressedButton_ = front ? front->object().ref() : ObjectRef();
    }
    if (input_.pointerWentUp()) {
        SceneObject* pressed = pressedCollider_.get();
        // Cleared before the hook runs, so one press gives at most one release.
        pressedCollider_ = ObjectRef();
        if (pressed) {
            world_->sendRelease(pressed);
        }
        SceneObject* buttonObject = pressedButton_.get();
        pressedButton_ = ObjectRef();
        if (buttonObject && buttonObject->activeInHierarchy()) {
            const Vec2 p = input_.pointerPosition();
            // A panel shown over the button since the press takes its release.
            Button* b = frontButtonAt({p.x, static_cast<float>(screen_.height()) - p.y});
            // A click needs press and release on the same button; sliding off before letting go
            // drops it.
            if (b && &b->object() == buttonObject && b->onClick) {
                b->onClick();
            }
        }
    }
}

void Engine::advanceAnimations() {
    // Events may enable or disable animations: walk a copy.
    animationScratch_.assign(animations_.items().begin(), animations_.items().end());
    const float dt = time_.deltaTime();
    for (Animation* a : animationScratch_) {
        // Tested at each step, because an earlier animation's event may have disabled this one.
        // One registered during the walk is not in the copy and first advances next frame.
        if (a->registryIndex_ != Registry<Animation>::kNone && a->isActiveAndEnabled()) {
            a->advance(dt);
        }
    }
}

void Engine::buildDrawList() {
    drawList_.clear();
    clipHolderCount_ = 0;
    // Holder and rectangle are added together to emptied tables, so holder i always has clip
    // number i + 1. Active clips beyond the first eight get no entry.
    for (const SpriteClip* c : spriteClips_.items()) {
        if (c->isActiveAndEnabled() && clipHolderCount_ < DrawList::kMaxClips) {
            drawList_.addClip(c->worldArea());
            clipHolders_[clipHolderCount_++] = &c->transform();
        }
    }
    auto& items = drawList_.items();
    for (SpriteRenderer* r : spriteRenderers_.items()) {
        if (!r->sprite() || !r->isActiveAndEnabled()) {
            continue;
        }
        const Transform& t = r->transform();
        const Vec3 s = t.lossyScale();
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.sprite = r->sprite();
        item.color = r->color();
        item.position = t.position();
        item.rotation = t.eulerAngles().z;
        item.scale = {s.x, s.y};
        item.flipX = r->flipX();
        item.key = r->sortKey();
        item.clip = clipOf(*r);
        items.push_back(item);
    }
    // Only world sprites are in the list so far. Widgets are appended after this sort and keep
    // their hierarchy order.
    std::sort(items.begin(), items.end(),
              [](const DrawItem& a, const DrawItem& b) { return SortKey::behind(a.key, b.key); });

    canvasScratch_.assign(canvases_.items().begin(), canvases_.items().end());
    std::sort(canvasScratch_.begin(), canvasScratch_.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) {
            return a->sortOrder < b->sortOrder;
        }
        return a->object().sequenceNumber() < b->object().sequenceNumber();
    });
    for (Canvas* c : canvasScratch_) {
        if (c->isActiveAndEnabled()) {
            addWidgets(c->object());
        }
    }

    // Marks where the overlay begins, so the sort below leaves sprites and widgets in place.
    const std::size_t overlayStart = items.size();
    for (const Overlay::Item& o : overlay_.items()) {
        DrawItem item;
        item.kind = DrawKind::Overlay;
        item.sprite = o.texture;
        item.color = o.color;
        item.rect = o.rect;
        // The key is borrowed here: its order holds the overlay depth and its sequence the drawing
        // order. Depths 0 and -5 sort as 0, then -5, which puts -5 on top.
        item.key = {0, o.depth, 0.0f, o.order};
        items.push_back(item);
    }
    // A lower depth is drawn over a higher one; equal depths keep their drawing order.
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(overlayStart), items.end(),
              [](const DrawItem& a, const DrawItem& b) {
                  if (a.key.order != b.key.order) {
                      return a.key.order > b.key.order;
                  }
                  return a.key.sequence < b.key.sequence;
              });
    // Added after all sorting, so the ad lies over the whole game and the save notice over the ad.
    adOverlay_.draw(drawList_, sprites_, screen_.width(), screen_.height(),
                    screen_.pixelsPerPoint());
    saveNotice_.draw(drawList_, screen_.width(), screen_.height(), time_.time());
}

std::uint8_t Engine::clipOf(const SpriteRenderer& renderer) const {
    if (clipHolderCount_ == 0) {
        return 0;
    }
    // The nearest holder up the hierarchy: a few pointer steps, no lookups.
    for (const Transform* t = &renderer.transform(); t != nullptr; t = t->parent()) {
        for (std::size_t i = 0; i < clipHolderCount_; ++i) {
            if (clipHolders_[i] == t) {
                return static_cast<std::uint8_t>(i + 1);
            }
        }
    }
    return 0;
}

void Engine::addWidgets(SceneObject& o) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (const auto* rect = o.get<WidgetRect>()) {
        const Canvas* canvas = rect->canvas();
        const float k = canvas ? canvas->scale() : 1.0f;
        // Components are drawn in their order on the object, and children after their parent, so
        // children appear in front. A disabled component is skipped without hiding the children.
        for (const auto& c : o.components()) {
            if (!c->enabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                DrawItem item;
                item.kind = DrawKind::Image;
                item.sprite = image->sprite();
                item.color = image->color();
                item.rect = rect->pixelRect();
                item.fill = image->fillAmount();
                item.fillMethod = image->fillMethod;
                drawList_.add(item);
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                DrawItem item;
                item.kind = DrawKind::Text;
                item.text = drawList_.keep(text->text());
                item.font = drawList_.keep(text->font);
                item.align = text->align;
                item.color = text->color();
                item.rect = rect->pixelRect();
                // A font size of 40 on a canvas scaled by 1.5, with a local y scale of 2, gives
                // 120 pixels.
                item.textPixels = text->fontSize * k * o.transform().localScale().y;
                drawList_.add(item);
            }
        }
    }
    for (int i = 0; i < o.childCount(); ++i) {
        addWidgets(*o.child(i));
    }
}

// The hook belongs to one store, so each new PreferenceStore needs this call again. A nonzero
// error code raises the notice with the file's path and the current game time.
void Engine::watchSaves() {
    prefs_->setOutcomeHook([this](std::error_code cause) {
        if (cause) {
            saveNotice_.failed(cause, prefs_->path(), time_.time());
        } else {
            saveNotice_.saved();
        }
    });
}

void Engine::reloadPrefs() {
    // Path and merge rule are taken out before the old store is destroyed, and it is destroyed
    // before the new one opens the same path, so two stores never share the file.
    const std::string path = prefs_->path();
    PreferenceStore::MergeRule merge = prefs_->mergeRule();
    prefs_.reset();
    prefs_ = std::make_unique<PreferenceStore>(path);
    prefs_->setMergeRule(std::move(merge));
    watchSaves();
}

void Engine::goToBackground() {
    // The hooks run first, so preferences they change are part of the save.
    world_->sendBackground();
    prefs_->save();
}

void Engine::quit() {
    // Repeated requests log once but save each time.
    if (!quitRequested_) {
        log("Application quit requested");
    }
    quitRequested_ = true;
    prefs_->save();
}

} // namespace rt
