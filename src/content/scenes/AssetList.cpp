/*
 * Gathers the asset name constants into lists by kind. pictureGroups() is the one place where
 * pictures are listed, and pictureNames() flattens it, so a picture added to a group reaches both.
 * Sounds and fonts come straight from their arrays. The lists are built anew on each call and hold
 * views of string literals, so a name stays valid after its list is gone.
 */
#include "scenes/AssetList.h"

namespace assets {

namespace {

// N is deduced from the argument, so arrays of different lengths go through the same call.
template <std::size_t N>
void append(std::vector<Name>& to, const std::array<Name, N>& names) {
    for (Name n : names) {
        to.push_back(n);
    }
}

} // namespace

std::vector<PictureGroup> pictureGroups() {
    std::vector<PictureGroup> groups;

    PictureGroup board{"Board", "board", {}};
    append(board.names, kFruit);
    append(board.names, kFruitHold);
    // With the 9 fruits and 9 held fruits before them, these 6 bring the group to 24 names, so in
    // pictureNames() the effects start at index 24.
    board.names.insert(board.names.end(), {kChainLine, kChainLineOutline, kChainBadge,
                                           kChainBadgePower, kBoardBackdrop, kPlayBackdrop});
    groups.push_back(std::move(board));

    PictureGroup effects{"Effects",
                         "effects",
                         {kExplosion, kPowerBurst, kSpark, kPowerMark, kPowerGlow, kStarStreak}};
    append(effects.names, kDigits);
    append(effects.names, kScoreBase);
    groups.push_back(std::move(effects));

    groups.push_back({"HUD",
                      "hud",
                      {kTopBar, kLabelLevel, kLabelTarget, kLabelScore, kTimeFrame, kTimeFill,
                       kSecondsBox, kGoalFrame, kGoalFill, kGoalMarks[0], kGoalMarks[1],
                       kGoalMarks[2], kWarning, kPauseButton}});

    groups.push_back({"Panels",
                      "panels",
                      {kPanelPause, kPanelLose, kPanelWin, kPanelTutorial, kButtonResume,
                       kButtonRetry, kButtonMenu, kButtonNext, kButtonClose, kButtonShare, kWinStar,
                       kWinStarSlot, kCelebration, kHappyBear, kTutorialHand}});

    PictureGroup home{
        "Home", "home", {kHomeBackdrop, kLogo, kButtonPlay, kButtonDaily, kButtonRecords}};
    append(home.names, kSwitches);
    groups.push_back(std::move(home));

    // Only the gear is listed: the settings pill and slider names are aliases of HUD pictures, and
    // adding them would repeat names already in the HUD group.
    groups.push_back({"Settings", "settings", {kButtonSettings}});

    PictureGroup map{"Map", "map", {kMapBackdrop, kMapPage}};
    append(map.names, kTileBackground);
    append(map.names, kTileDigits);
    append(map.names, kTileStars);
    map.names.insert(map.names.end(), {kTileCurrent, kTileEaseMark, kPageDot, kMapPlaque, kSkyDisc,
                                       kButtonPageNext, kButtonPagePrevious, kButtonBack});
    groups.push_back(std::move(map));

    groups.push_back({"Start-up", "startup", {kSplash, kFadePicture}});
    groups.push_back({"Advertising", "ads", {kAdBanner, kAdInterstitial, kAdClose}});
    return groups;
}

std::vector<Name> pictureNames() {
    std::vector<Name> names;
    for (const PictureGroup& g : pictureGroups()) {
        names.insert(names.end(), g.names.begin(), g.names.end());
    }
    return names;
}

std::vector<Name> soundNames() {
    std::vector<Name> names;
    append(names, kSoundClips);
    // The music follows the 21 clips, at index 21, so each clip keeps its clip number as its index
    // here.
    names.push_back(kMusic);
    return names;
}

std::vector<Name> fontNames() {
    return {kFonts.begin(), kFonts.end()};
}

bool isFullScreen(Name picture) {
    // Compares the text of the name, not its address. Every other name gives false, including the
    // splash and the fade picture.
    return picture == kPlayBackdrop || picture == kHomeBackdrop || picture == kMapBackdrop;
}

} // namespace assets
