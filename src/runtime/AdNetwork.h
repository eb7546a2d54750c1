// The local test ad network: what the game's advertising code talks to in place of a vendor's
// SDK. It serves plainly labelled test creatives and behaves the way such an SDK does:
//
// - A load completes `loadDelaySeconds` of game time after it was asked for, with the outcome
//   queued for its format (success when nothing is queued). A failed load reports "No fill"; a
//   hung load never completes.
// - A loaded banner is shown by the network itself, across the bottom of the screen: the full
//   width, `kBannerHeight` canvas units of the 720 x 1280 layout tall (the band the scenes keep
//   clear), in front of everything. A press that begins on it belongs to the banner.
// - A shown interstitial covers the whole screen; its creative is the 720 x 1280 layout fitted
//   and centred, with the close control inside the creative's top-right corner, whatever the
//   screen's shape, and never smaller than a finger (44 points). It takes every press and the
//   back key until it is closed; closing raises its closed event. An interstitial is shown once.
// - Events are raised on the network's own worker thread. Handlers must not touch the game: they
//   hand the event to the main thread (MainThreadMailbox) and the game acts there.
//
// Threads: everything here is called on the main thread except the handlers, which the worker
// calls. In lockstep mode (the default) `update` waits while the worker delivers the events that
// fell due, so every run sees each event at the same frame and replays stay exact; with lockstep
// off the worker delivers whenever it gets to them, as a remote SDK would. A browser build
// without threads has no worker: the events are raised on the main thread, in the same frames.
#pragma once

#include "runtime/Input.h"
#include "runtime/Math.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt::ads {

class RewardBasedVideoAd;

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class LoadOutcome { Succeed, Fail, Hang };

enum class AdEventKind {
    Loaded,
    FailedToLoad,
    Opening,
    Started,
    Rewarded,
    Closed,
    LeavingApplication,
};
inline constexpr std::size_t kAdEventKinds = 7;

struct AdEventArgs {
    std::string Message; // why a load failed
    std::string Type;    // a reward's type
    double Amount = 0.0; // a reward's amount
};

// Called on the network's worker thread.
using AdHandler = std::function<void(const AdEventArgs&)>;

enum class AdStatus : std::uint8_t { Created, Loading, Loaded, Failed, Showing, Shown, Destroyed };

namespace detail {

// One ad unit's state, shared by its SDK object (main thread) and the worker.
struct AdUnit {
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    std::atomic<AdStatus> status{AdStatus::Created};
    // Guards the handlers, and keeps a unit from being destroyed while the worker raises one of
    // its events: once Destroy returns, no handler of the unit runs again.
    std::mutex mutex;
    std::array<std::vector<AdHandler>, kAdEventKinds> handlers;
};

} // namespace detail

class AdNetwork {
public:
    // The band a banner covers, in canvas units of the 720 x 1280 layout.
    static constexpr float kBannerHeight = 100.0f;
    static constexpr float kCloseSize = 80.0f;
    static constexpr float kCloseMargin = 24.0f;
    // The smallest control a finger hits, in points (CSS pixels in a browser).
    static constexpr float kCloseMinPoints = 44.0f;

    AdNetwork();
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Settings and test hooks.
    double loadDelaySeconds = 0.5;
    bool lockstep = true;
    void queueOutcome(AdFormat format, LoadOutcome outcome);
    void setDefaultOutcome(LoadOutcome outcome) { defaultOutcome_ = outcome; }

    // Once per frame, with the game time: hands the events now due to the worker.
    void update(double now);
    // Once per frame, before update: true when this frame's pointer and back key belong to an ad
    // (a shown interstitial, or a press that began on the banner); the game must not see them.
    bool takeInput(const FrameInput& input, int screenWidth, int screenHeight,
                   float pixelsPerPoint = 1.0f);
    // Waits until the worker has delivered everything handed to it so far.
    void waitForDeliveries();

    // What the screen shows.
    int bannersShown() const;
    bool interstitialShown() const { return shownInterstitial_ != nullptr; }
    // In screen pixels, origin top-left.
    static Rect bannerRect(int screenWidth, int screenHeight);
    // Where the interstitial's creative is drawn, and its close control inside it.
    static Rect creativeRect(int screenWidth, int screenHeight);
    static Rect closeRect(int screenWidth, int screenHeight, float pixelsPerPoint = 1.0f);

    // For the SDK objects.
    std::shared_ptr<detail::AdUnit> createUnit(AdFormat format, std::string unitId);
    void load(const std::shared_ptr<detail::AdUnit>& unit);
    bool show(const std::shared_ptr<detail::AdUnit>& unit);
    void destroy(const std::shared_ptr<detail::AdUnit>& unit);
    std::uint64_t deliveredEvents() const { return delivered_.load(); }

private:
    friend class RewardBasedVideoAd;

    struct Job {
        std::shared_ptr<detail::AdUnit> unit;
        AdEventKind event = AdEventKind::Loaded;
        AdStatus newStatus = AdStatus::Created; // Created: leave the status as it is
        double due = 0.0;
        std::string message;
    };

    void schedule(const std::shared_ptr<detail::AdUnit>& unit, AdEventKind event,
                  AdStatus newStatus, double due, std::string message = {});
    void closeInterstitial();
    void workerLoop();
    void deliverQueued(); // without a worker thread: at once, on the main thread
    static void deliver(Job& job);

    // Main thread.
    double now_ = 0.0;
    LoadOutcome defaultOutcome_ = LoadOutcome::Succeed;
    std::array<std::deque<LoadOutcome>, 3> outcomes_;
    std::vector<Job> pending_;
    std::vector<std::weak_ptr<detail::AdUnit>> banners_;
    std::shared_ptr<detail::AdUnit> shownInterstitial_;
    bool pressOnBanner_ = false;
    bool pressOnClose_ = false;
    std::uint64_t handed_ = 0;
    std::unique_ptr<RewardBasedVideoAd> rewardBasedVideo_;

    // Shared with the worker.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::condition_variable deliveredChanged_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::atomic<std::uint64_t> delivered_{0};
    std::thread worker_;
};

} // namespace rt::ads
