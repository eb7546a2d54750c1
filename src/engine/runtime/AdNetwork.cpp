/*
 * Runs the life of test ads, from load through show and close to destroy, and raises their events.
 * Requests on the main thread become timed jobs in pending_; update moves the due ones to queue_
 * under queueMutex_, and the worker, or the main thread in a build without one, takes them from
 * there to the unit's handlers. Each unit's own mutex orders delivery against destruction, while
 * the handed_ and delivered_ counts let the main thread wait for the worker to catch up.
 */
#include "runtime/AdNetwork.h"

#include "runtime/AdUnits.h"

#include <algorithm>

namespace rt::ads {

namespace {

constexpr const char* kNoFill = "No fill";

// A browser build without threads delivers on the main thread, in the same frames.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

} // namespace

// Room for more events than are ever waiting at once, so handing one over allocates nothing.
constexpr std::size_t kEventRoom = 32;

AdNetwork::AdNetwork() {
    pending_.reserve(kEventRoom);
    queue_.reserve(kEventRoom);
}

AdNetwork::~AdNetwork() {
    // Goes first because its destructor calls back into destroy, which needs this object's members
    // whole.
    rewardBasedVideo_.reset();
    {
        const std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    if (worker_.joinable()) {
        // The worker empties queue_ before it returns, so events already handed over are still
        // raised here.
        worker_.join();
    }
}

void AdNetwork::queueOutcome(AdFormat format, LoadOutcome outcome) {
    outcomes_[static_cast<std::size_t>(format)].push_back(outcome);
}

std::shared_ptr<detail::AdUnit> AdNetwork::createUnit(AdFormat format, std::string unitId) {
    auto unit = std::make_shared<detail::AdUnit>();
    unit->format = format;
    unit->unitId = std::move(unitId);
    if (format == AdFormat::Banner) {
        banners_.push_back(unit);
    }
    // The thread starts with the first ad, while its scene is built, not in a play's frame.
    const std::lock_guard lock(queueMutex_);
    startWorker();
    return unit;
}

// Does nothing once a worker runs, so each caller may ask again. The stopping_ test keeps a new
// thread from starting during shutdown.
void AdNetwork::startWorker() {
    if (kWorkerThread && !worker_.joinable() && !stopping_) {
        worker_ = std::thread([this] { workerLoop(); });
    }
}

// A queued outcome is used up by one load; the default one stays for later loads. Hang schedules
// no job, so the unit remains Loading.
void AdNetwork::load(const std::shared_ptr<detail::AdUnit>& unit) {
    if (!unit || unit->status.load() == AdStatus::Destroyed) {
        return;
    }
    auto& queued = outcomes_[static_cast<std::size_t>(unit->format)];
    LoadOutcome outcome = defaultOutcome_;
    if (!queued.empty()) {
        outcome = queued.front();
        queued.pop_front();
    }
    unit->status = AdStatus::Loading;
    const double due = now_ + loadDelaySeconds;
    switch (outcome) {
    case LoadOutcome::Succeed:
        schedule(unit, AdEventKind::Loaded, AdStatus::Loaded, due);
        break;
    case LoadOutcome::Fail:
        schedule(unit, AdEventKind::FailedToLoad, AdStatus::Failed, due, kNoFill);
        break;
    case LoadOutcome::Hang:
        break;
    }
}

bool AdNetwork::show(const std::shared_ptr<detail::AdUnit>& unit) {
    if (!unit || unit->format != AdFormat::Interstitial || shownInterstitial_) {
        return false;
    }
    AdStatus loaded = AdStatus::Loaded;
    // One atomic step from Loaded to Showing, since the worker writes this status too. Any other
    // status, such as Loading or Shown, makes the show fail and stays unchanged.
    if (!unit->status.compare_exchange_strong(loaded, AdStatus::Showing)) {
        return false;
    }
    shownInterstitial_ = unit;
    ++interstitialsShown_;
    schedule(unit, AdEventKind::Opening, AdStatus::Created, now_);
    return true;
}

void AdNetwork::destroy(const std::shared_ptr<detail::AdUnit>& unit) {
    if (!unit) {
        return;
    }
    {
        // Waits for an event of this unit that the worker may be raising right now.
        const std::lock_guard lock(unit->mutex);
        unit->status = AdStatus::Destroyed;
        for (auto& list : unit->handlers) {
            list.clear();
        }
    }
    // Drops only the jobs still waiting here. One already in queue_ keeps its unit alive and is
    // discarded by deliver, which sees the Destroyed status.
    std::erase_if(pending_, [&](const Job& job) { return job.unit == unit; });
    if (shownInterstitial_ == unit) {
        shownInterstitial_.reset();
    }
}

void AdNetwork::closeInterstitial() {
    if (!shownInterstitial_) {
        return;
    }
    std::shared_ptr<detail::AdUnit> unit = std::move(shownInterstitial_);
    shownInterstitial_.reset();
    // No longer Loaded, so show refuses this unit until another load completes.
    unit->status = AdStatus::Shown;
    schedule(unit, AdEventKind::Closed, AdStatus::Created, now_);
}

void AdNetwork::schedule(const std::shared_ptr<detail::AdUnit>& unit, AdEventKind event,
                         AdStatus newStatus, double due, std::string message) {
    pending_.push_back({unit, event, newStatus, due, std::move(message)});
}

// A banner that is loading again counts as not shown until the new load succeeds.
int AdNetwork::bannersShown() const {
    int n = 0;
    for (const auto& weak : banners_) {
        if (const auto banner = weak.lock(); banner && banner->status.load() == AdStatus::Loaded) {
            ++n;
        }
    }
    return n;
}

void AdNetwork::update(double now) {
    now_ = now;
    std::erase_if(banners_, [](const std::weak_ptr<detail::AdUnit>& weak) {
        const auto banner = weak.lock();
        return !banner || banner->status.load() == AdStatus::Destroyed;
    });
    if (pending_.empty()) {
        return;
    }
    // Due jobs go over in the order they were scheduled; later ones wait.
    std::size_t handedNow = 0;
    {
        const std::lock_guard lock(queueMutex_);
        auto due = [now](const Job& job) { return job.due <= now; };
        for (Job& job : pending_) {
            if (due(job)) {
                queue_.push_back(std::move(job));
                ++handedNow;
            }
        }
        if (handedNow == 0) {
            return;
        }
        // Moving a job out left its unit pointer null, which is how the handed-over ones are told
        // from those still waiting.
        std::erase_if(pending_, [](const Job& job) { return !job.unit; });
        // Counted under the same lock as the push, so waitForDeliveries can't miss a job that is
        // already in the queue.
        handed_ += handedNow;
        startWorker();
    }
    if (!kWorkerThread) {
        deliverQueued();
        return;
    }
    queueChanged_.notify_one();
    if (lockstep) {
        waitForDeliveries();
    }
}

// Must not be called from a handler: the event being raised counts as delivered only after its
// handlers return, so the wait would never end.
void AdNetwork::waitForDeliveries() {
    std::unique_lock lock(queueMutex_);
    deliveredChanged_.wait(lock, [this] { return delivered_.load() == handed_; });
}

void AdNetwork::workerLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, with nothing left to deliver
        }
        Job job = std::move(queue_.front());
        queue_.erase(queue_.begin());
        // Handlers run without the queue lock, so the main thread can go on queueing meanwhile.
        lock.unlock();
        deliver(job);
        // Lets go of the unit before the event is counted, so whoever waited finds no reference
        // left in the worker.
        job = {};
        lock.lock();
        ++delivered_;
        deliveredChanged_.notify_all();
    }
}

void AdNetwork::deliverQueued() {
    for (Job& job : queue_) {
        deliver(job);
        ++delivered_;
    }
    queue_.clear();
}

// Holds the unit's mutex from the status check to the last handler, so destroy can't slip in
// between. The new status is stored first, and a Loaded handler therefore already sees the unit as
// Loaded.
void AdNetwork::deliver(Job& job) {
    detail::AdUnit& unit = *job.unit;
    const std::lock_guard lock(unit.mutex);
    if (unit.status.load() == AdStatus::Destroyed) {
        return;
    }
    if (job.newStatus != AdStatus::Created) {
        unit.status = job.newStatus;
    }
    AdEventArgs args;
    args.Message = job.message;
    for (const AdHandler& handler : unit.handlers[static_cast<std::size_t>(job.event)]) {
        handler(args);
    }
}

} // namespace rt::ads
