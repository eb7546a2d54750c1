/*
 * Wraps one network unit per ad object and passes the game's calls on to the network. The
 * constructor registers the unit, and the derived classes' destructors destroy it through
 * destroyUnit, which may run twice without harm. The network must outlive every ad object.
 */
#include "runtime/AdUnits.h"

namespace rt::ads {

AdObject::AdObject(AdNetwork& network, AdFormat format, std::string unitId)
    : network_(network), unit_(network.createUnit(format, std::move(unitId))) {}

AdObject::~AdObject() = default;

void AdObject::subscribe(AdEventKind event, AdHandler handler) {
    // The worker walks these lists under the same mutex, so adding a handler can't disturb an
    // event being raised.
    const std::lock_guard lock(unit_->mutex);
    if (unit_->status.load() != AdStatus::Destroyed) {
        unit_->handlers[static_cast<std::size_t>(event)].push_back(std::move(handler));
    }
}

void AdObject::destroyUnit() {
    if (unit_->status.load() != AdStatus::Destroyed) {
        network_.destroy(unit_);
    }
}

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : AdObject(network, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
    network_.load(unit_);
}

InterstitialAd::InterstitialAd(AdNetwork& network, std::string unitId)
    : AdObject(network, AdFormat::Interstitial, std::move(unitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    network_.load(unit_);
}

void InterstitialAd::Show() {
    network_.show(unit_);
}

RewardBasedVideoAd::RewardBasedVideoAd(AdNetwork& network)
    : AdObject(network, AdFormat::RewardedVideo, "") {}

// Created on first use and owned by the network, so the reference lasts only as long as the
// network does.
RewardBasedVideoAd& RewardBasedVideoAd::Instance(AdNetwork& network) {
    if (!network.rewardBasedVideo_) {
        network.rewardBasedVideo_.reset(new RewardBasedVideoAd(network));
    }
    return *network.rewardBasedVideo_;
}

} // namespace rt::ads
