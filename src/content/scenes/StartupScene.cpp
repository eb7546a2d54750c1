/*
 * Registers the two scenes a run can begin with, both built on the same set of long-lived objects.
 * The normal one adds the splash, the fade and the wait on top of them; the shortcut adds a
 * component that moves straight on to the home scene.
 */
#include "scenes/StartupScene.h"

#include "ads/AdPlacement.h"
#include "ads/Ads.h"
#include "ads/LoadAds.h"
#include "navigation/Fading.h"
#include "navigation/StartupWait.h"
#include "progress/DataLoader.h"
#include "runtime/GameServices.h"
#include "runtime/Sprite.h"
#include "scenes/AssetNames.h"
#include "scenes/AudioObjects.h"
#include "scenes/Backdrop.h"
#include "scenes/ButtonDispatcher.h"
#include "scenes/HomeScene.h"
#include "scenes/RecordsScene.h"

namespace scenes {

namespace {

void buildStartup(rt::World& w) {
    addRunSurvivors(w);
    addBackdrop(w, "Splash", assets::kSplash);
    auto& fading = w.create("Screen").add<Fading>();
    fading.fadeOutTexture = rt::services::sprites().get(assets::kFadePicture);
    fading.fadeSpeed = kStartupFadeSpeed;
    w.create("loadingwait").add<StartupWait>();
}

class TitleStarter : public rt::Component {
protected:
    // Opening the scene waits for the first frame, so the builder has finished making the
    // survivors by then.
    void onFirstFrame() override { world().openScene(kHomeScene); }
};

} // namespace

void addRunSurvivors(rt::World& w) {
    w.create("DataLoader").add<DataLoader>();
    // LoadAds first: a copy of this object in a later scene removes itself before its ad script
    // could take over.
    auto& ads = w.create("Ads");
    ads.add<LoadAds>();
    ads.add<AdPlacement>();
    ads.add<Ads>();
    addAudioObjects(w);
    addButtonController(w);
    addAchievementCallout(w);
}

std::vector<std::string> startupFirstPictures() {
    // Keep these in step with the pictures buildStartup uses; one added there but not here would
    // not be decoded ahead.
    return {std::string(assets::kSplash), std::string(assets::kFadePicture)};
}

void registerStartupScene(rt::World& world) {
    world.registerScene(kStartupScene, buildStartup);
}

void registerTitleStartScene(rt::World& world) {
    world.registerScene(kTitleStartScene, [](rt::World& w) {
        addRunSurvivors(w);
        w.create("TitleStarter").add<TitleStarter>();
    });
}

} // namespace scenes
