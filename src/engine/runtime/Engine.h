// The engine: one game's runtime. It owns the world and every platform facility the game scripts
// use, and runs one frame at a time for a backend (headless, desktop or web):
//
//   rt::Engine engine({.prefsFile = path});
//   engine.world().registerScene("HomeScene", buildHome);
//   engine.world().openSceneNow("HomeScene");
//   while (!engine.quitRequested()) {
//       engine.frame(backend.poll());            // input and the frame's duration
//       backend.draw(engine.drawList());
//       backend.play(engine.audio().commands());  engine.audio().clear();
//   }
//
// Game scripts see it only through GameServices.h (rt::services); backends, drivers and tests
// reach it through rt::engine(). One engine exists at a time; main thread only.
#pragma once

#include "runtime/AdNetwork.h"
#include "runtime/AdOverlay.h"
#include "runtime/Animation.h"
#include "runtime/Audio.h"
#include "runtime/Camera.h"
#include "runtime/Collider.h"
#include "runtime/DrawList.h"
#include "runtime/Input.h"
#include "runtime/Device.h"
#include "runtime/Overlay.h"
#include "runtime/PointerEdges.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Random.h"
#include "runtime/Registry.h"
#include "runtime/Renderers.h"
#include "runtime/SaveNotice.h"
#include "runtime/Sprite.h"
#include "runtime/SpriteClip.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace rt {

// What a game keeps for as long as its engine runs (the state its scenes share, the services that
// outlive a scene): one object of the game's own type, which the engine owns and destroys after
// its world. The runtime knows nothing of it but that it can be destroyed.
class GameSlot {
public:
    virtual ~GameSlot() = default;
};

struct EngineConfig {
    std::filesystem::path prefsFile = "prefs.json";
    std::uint64_t seed = 0x5eedULL;
    int screenWidth = Screen::kDesignWidth;
    int screenHeight = Screen::kDesignHeight;
    // How the store merges what another game saved on the same file (PreferenceStore.h).
    PreferenceStore::MergeRule prefsMerge = nullptr;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    World& world() { return *world_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Camera& camera() { return camera_; }
    Random& random() { return random_; }
    PreferenceStore& prefs() { return *prefs_; }
    // Reads the store's file again, for a backend whose files arrive after the engine was made
    // (the browser's storage). Only before the first scene: references to the old store die.
    void reloadPrefs();
    Physics2D& physics() { return physics_; }
    SpriteLibrary& sprites() { return sprites_; }
    SortingLayers& sortingLayers() { return sortingLayers_; }
    AudioLibrary& audioClips() { return audioClips_; }
    AudioOut& audio() { return audio_; }
    Overlay& overlay() { return overlay_; }
    Device& device() { return device_; }
    // The game's own state: null until the game sets it (on its first use), then the engine's.
    GameSlot* game() { return game_.get(); }
    void setGame(std::unique_ptr<GameSlot> game) { game_ = std::move(game); }
    const SaveNotice& saveNotice() const { return saveNotice_; }
    ads::AdNetwork& ads() { return ads_; }
    const DrawList& drawList() const { return drawList_; }
    // Off where no frame will ever be drawn (headless without a screenshot): the draw list then
    // stays empty, which saves most of a frame's cost; nothing the game does reads it.
    void setBuildsDrawList(bool builds) { buildsDrawList_ = builds; }
    bool buildsDrawList() const { return buildsDrawList_; }

    Registry<SpriteRenderer>& spriteRenderers() { return spriteRenderers_; }
    Registry<SpriteClip>& spriteClips() { return spriteClips_; }
    Registry<Animation>& animations() { return animations_; }
    Registry<Canvas>& canvases() { return canvases_; }
    int nextAudioSourceId() { return ++audioSourceIds_; }

    // One whole frame: time, the ad network (which may take the frame's input and delivers the
    // events now due), first frames, fixed steps, input, frame hooks, sequences, animation,
    // overlay, the draw list (ads in front), then deletions and a requested scene change.
    void frame(const FrameInput& input);
    // The front-most 2D collider under a screen point (pixels from the bottom-left), through the
    // main camera; null when there is none or a widget that takes presses covers the point.
    Collider2D* colliderAtScreen(Vec3 screenPosition);
    // The front-most button a press at this point (screen pixels, y down) would click, or null.
    Button* frontButtonAt(Vec2 topLeft);
    // A shown widget that takes presses (a panel) covers the screen point.
    bool widgetTakesPressAt(Vec3 screenPosition);
    SceneObject* objectAtScreen(Vec3 screenPosition) {
        Collider2D* hit = colliderAtScreen(screenPosition);
        return hit != nullptr ? &hit->object() : nullptr;
    }

    // Focus lost, minimised or page hidden: the store is saved and scripts are told.
    void goToBackground();
    // Saves the store; the backend ends its loop when it sees the request.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // For a backend that cannot quit: a web page leaves instead, its game kept for a return.
    void cancelQuit() { quitRequested_ = false; }

private:
    void dispatchPointer();
    // The button a press at this point (pixels from the top-left) goes to, front-most first;
    // null when none, or when a widget that takes presses is in front of every one there.
    void sortCanvases();
    // The store tells the notice how each save went.
    void watchSaves();
    void advanceAnimations();
    void buildDrawList();
    std::uint8_t clipOf(const SpriteRenderer& renderer) const;
    void addWidgets(SceneObject& object);

    // Declared first: destroyed after everything else, the world included (~Engine frees the
    // world first; its scripts' destroy hooks may still reach the game's state).
    std::unique_ptr<GameSlot> game_;
    Screen screen_;
    Camera camera_{screen_};
    Time time_;
    Input input_;
    PointerEdges pointerEdges_;
    Random random_;
    std::unique_ptr<PreferenceStore> prefs_;
    SpriteLibrary sprites_;
    SortingLayers sortingLayers_;
    AudioLibrary audioClips_;
    AudioOut audio_;
    Overlay overlay_;
    Device device_;
    SaveNotice saveNotice_;
    ads::AdNetwork ads_; // after the world is gone: its scripts destroy their ads
    ads::AdOverlay adOverlay_{ads_};
    Physics2D physics_;
    DrawList drawList_;
    bool buildsDrawList_ = true;
    Registry<SpriteRenderer> spriteRenderers_;
    Registry<SpriteClip> spriteClips_;
    // This frame's clip holders and their numbers in the draw list.
    std::array<const Transform*, DrawList::kMaxClips> clipHolders_{};
    std::size_t clipHolderCount_ = 0;
    Registry<Animation> animations_;
    Registry<Canvas> canvases_;
    std::vector<Animation*> animationScratch_;
    std::vector<Canvas*> canvasScratch_;
    ObjectRef pressedCollider_;
    ObjectRef pressedButton_;
    int audioSourceIds_ = 0;
    bool quitRequested_ = false;
    std::unique_ptr<World> world_;
};

inline Engine& engine() {
    return Engine::current();
}

} // namespace rt
