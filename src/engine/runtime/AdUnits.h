// The ad objects the game creates and drives on the main thread: the request, the banner, the
// interstitial and the shared rewarded-video object. Each belongs to one AdNetwork (the engine's)
// and raises its events on that network's worker thread (see AdNetwork.h).
//
//   auto banner = std::make_unique<BannerView>(network, id, AdSize::SmartBanner,
//                                              AdPosition::Bottom);
//   banner->subscribe(AdEventKind::Loaded, handler);
//   banner->LoadAd(AdRequest{});
//
// Subscribe before loading. A handler must not call back into its own ad object.
#pragma once

#include "runtime/AdNetwork.h"

#include <memory>
#include <string>

namespace rt::ads {

// Keywords, test devices and extras are not used: every request is the same empty one.
struct AdRequest {};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

// What the three kinds of ad object share: one unit on the network.
class AdObject {
public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    void subscribe(AdEventKind event, AdHandler handler);
    AdStatus status() const { return unit_->status.load(); }
    const std::string& unitId() const { return unit_->unitId; }

protected:
    AdObject(AdNetwork& network, AdFormat format, std::string unitId);
    ~AdObject();
    void destroyUnit();

    AdNetwork& network_;
    std::shared_ptr<detail::AdUnit> unit_;
};

class BannerView : public AdObject {
public:
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);
    ~BannerView() { Destroy(); }

    // The network shows the banner by itself once it has loaded.
    void LoadAd(const AdRequest& request);
    void Destroy() { destroyUnit(); }

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public AdObject {
public:
    InterstitialAd(AdNetwork& network, std::string unitId);
    ~InterstitialAd() { Destroy(); }

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return status() == AdStatus::Loaded; }
    // Shows it if it has loaded; otherwise does nothing.
    void Show();
    void Destroy() { destroyUnit(); }
};

// One per network, taken rather than created. The game only listens to it.
class RewardBasedVideoAd : public AdObject {
public:
    static RewardBasedVideoAd& Instance(AdNetwork& network);
    ~RewardBasedVideoAd() { destroyUnit(); }

private:
    explicit RewardBasedVideoAd(AdNetwork& network);
};

} // namespace rt::ads
