// The local test ad network: what the game's advertising code talks to in place of a vendor's
// SDK. It serves plainly labelled test creatives and behaves the way such an SDK does:
//
// - A load completes `loadDelaySeconds` of game time after it was asked for, with the outcome
//   queued for its format (success when nothing is queued). A failed load reports "No fill"; a
//   hung load never completes.
// - A loaded banner is on screen until it is destroyed; a shown interstitial until it is closed
//   (closing raises its closed event). An interstitial is shown once. What they look like and the
//   presses they take are the AdOverlay's (AdOverlay.h).
// - Events are raised on the network's own worker thread. Handlers must not touch the game: they
//   hand the event to the main thread (MainThreadMailbox) and the game acts there.
//
// Threads: everything here is called on the main thread except the handlers, which the worker
// calls. In lockstep mode (the default) `update` waits while the worker delivers the events that
// fell due, so every run sees each event at the same frame and replays stay exact; with lockstep
// off the worker delivers whenever it gets to them, as a remote SDK would. A browser build
// without threads has no worker: the events are raised on the main thread, in the same frames.
#pragma once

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
    // Waits until the worker has delivered everything handed to it so far.
    void waitForDeliveries();

    // What the screen shows.
    int bannersShown() const;
    bool interstitialShown() const { return shownInterstitial_ != nullptr; }
    // How many interstitials were shown so far: the overlay tells a new one from the last.
    std::uint64_t interstitialsShown() const { return interstitialsShown_; }
    // The player closed the shown interstitial (its close control or the back key).
    void closeInterstitial();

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
    void workerLoop();
    void startWorker();   // with queueMutex_ held
    void deliverQueued(); // without a worker thread: at once, on the main thread
    static void deliver(Job& job);

    // Main thread.
    double now_ = 0.0;
    LoadOutcome defaultOutcome_ = LoadOutcome::Succeed;
    std::array<std::deque<LoadOutcome>, 3> outcomes_;
    std::vector<Job> pending_;
    std::vector<std::weak_ptr<detail::AdUnit>> banners_;
    std::shared_ptr<detail::AdUnit> shownInterstitial_;
    std::uint64_t interstitialsShown_ = 0;
    std::uint64_t handed_ = 0;
    std::unique_ptr<RewardBasedVideoAd> rewardBasedVideo_;

    // Shared with the worker.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::condition_variable deliveredChanged_;
    // A vector kept at its size, not a deque: a deque allocates a block every few events.
    std::vector<Job> queue_;
    bool stopping_ = false;
    std::atomic<std::uint64_t> delivered_{0};
    std::thread worker_;
};

} // namespace rt::ads
