// Every picture, sound and font the game's scenes load, by name. The scenes use these names and
// nothing else; the build checks that each one was built (tools/assetcheck) and a test checks
// the built assets against this list, so a missing source fails loudly instead of drawing a
// placeholder. Sprite names are the stems of the SVG files under assets/art/; sound names are
// the clips of the recipes under assets/audio/.
#pragma once

#include <array>
#include <string_view>

namespace assets {

using Name = std::string_view;

// --- Board ---------------------------------------------------------------------------------
// Fruit kinds 0..7 and the wild fruit 8, in the order the board indexes them.
inline constexpr std::array<Name, 9> kFruit = {"fruit_apple",  "fruit_orange",     "fruit_grape",
                                               "fruit_banana", "fruit_strawberry", "fruit_lemon",
                                               "fruit_cherry", "fruit_watermelon", "fruit_wild"};
// The same kinds as drawn on the highlight of a selected fruit.
inline constexpr std::array<Name, 9> kFruitHold = {
    "fruit_apple_hold",  "fruit_orange_hold",     "fruit_grape_hold",
    "fruit_banana_hold", "fruit_strawberry_hold", "fruit_lemon_hold",
    "fruit_cherry_hold", "fruit_watermelon_hold", "fruit_wild_hold"};
inline constexpr Name kChainLine = "chain_line";
inline constexpr Name kChainLineOutline = "chain_line_outline"; // drawn under every step's band
inline constexpr Name kChainBadge = "chain_badge";            // the drawn chain's length and points
inline constexpr Name kChainBadgePower = "chain_badge_power"; // on the badge from six fruits
inline constexpr Name kBoardBackdrop = "board_backdrop";      // the tray behind the 7 x 7 cells
inline constexpr Name kPlayBackdrop = "play_backdrop";        // full screen, behind everything

// --- Effects -------------------------------------------------------------------------------
inline constexpr Name kExplosion = "fx_explosion";
inline constexpr Name kPowerBurst = "fx_power_burst";
inline constexpr Name kSpark = "fx_spark";          // the second, smaller explosion
inline constexpr Name kPowerMark = "fx_power_mark"; // a row mark; turned 90 degrees, a column mark
inline constexpr Name kPowerGlow = "fx_power_glow";
inline constexpr Name kStarStreak = "fx_star_streak";
inline constexpr std::array<Name, 10> kDigits = {"digit_0", "digit_1", "digit_2", "digit_3",
                                                 "digit_4", "digit_5", "digit_6", "digit_7",
                                                 "digit_8", "digit_9"};
// Score pop-up bases: below 10 (in play only -5), two digits with the units 0 drawn in, three.
inline constexpr std::array<Name, 3> kScoreBase = {"score_base_small", "score_base_tens",
                                                   "score_base_hundreds"};

// --- HUD -----------------------------------------------------------------------------------
inline constexpr Name kTopBar = "hud_top_bar";
inline constexpr Name kLabelLevel = "hud_label_level";
inline constexpr Name kLabelTarget = "hud_label_target";
inline constexpr Name kLabelScore = "hud_label_score";
inline constexpr Name kTimeFrame = "hud_time_frame";
inline constexpr Name kTimeFill = "hud_time_fill";
inline constexpr Name kSecondsBox = "hud_seconds"; // beside the time bar, under the seconds left
inline constexpr Name kGoalFrame = "hud_goal_frame";
inline constexpr Name kGoalFill = "hud_goal_fill";
// The goal bar's marks at the target and the two- and three-star scores, gold; dimmed until
// reached.
inline constexpr std::array<Name, 3> kGoalMarks = {"hud_goal_mark_1", "hud_goal_mark_2",
                                                   "hud_goal_mark_3"};
inline constexpr Name kWarning = "hud_warning";
inline constexpr Name kPauseButton = "hud_pause";

// --- Panels --------------------------------------------------------------------------------
inline constexpr Name kPanelPause = "panel_pause";
inline constexpr Name kPanelLose = "panel_lose";
inline constexpr Name kPanelWin = "panel_win";
inline constexpr Name kPanelTutorial = "panel_tutorial";
inline constexpr Name kButtonResume = "button_resume";
inline constexpr Name kButtonRetry = "button_retry";
inline constexpr Name kButtonMenu = "button_menu";
inline constexpr Name kButtonNext = "button_next";
inline constexpr Name kButtonClose = "button_close"; // closes the tutorial
inline constexpr Name kButtonShare = "button_share"; // a daily result's share text, again
inline constexpr Name kWinStar = "win_star";
inline constexpr Name kWinStarSlot = "win_star_slot"; // the empty place a star flies into
inline constexpr Name kCelebration = "win_celebration";
inline constexpr Name kHappyBear = "win_bear";
inline constexpr Name kTutorialHand = "tutorial_hand";

// --- Home ----------------------------------------------------------------------------------
inline constexpr Name kHomeBackdrop = "home_backdrop";
inline constexpr Name kLogo = "home_logo";
inline constexpr Name kButtonPlay = "button_play";
inline constexpr Name kButtonDaily = "button_daily";     // today's board, on the title and the map
inline constexpr Name kButtonRecords = "button_records"; // the records screen, from the title
// The switch pictures in the dispatcher's order: home sound on/off, home music on/off, then the
// same four for the pause panel.
inline constexpr std::array<Name, 8> kSwitches = {
    "home_sound_on",  "home_sound_off",  "home_music_on",  "home_music_off",
    "pause_sound_on", "pause_sound_off", "pause_music_on", "pause_music_off"};

// --- Settings ------------------------------------------------------------------------------
inline constexpr Name kButtonSettings =
    "button_settings"; // the gear on the title and the pause panel
// The settings reuse pictures the game draws anyway, so that they add next to nothing to the
// atlas: the seconds' cream pill (tinted by the choice it shows) and the goal bar as a slider.
inline constexpr Name kSettingsPill = kSecondsBox;
inline constexpr Name kSliderTrack = kGoalFrame;
inline constexpr Name kSliderFill = kGoalFill;

// --- Map -----------------------------------------------------------------------------------
inline constexpr Name kMapBackdrop = "map_backdrop";
inline constexpr Name kMapPage = "map_page";
inline constexpr std::array<Name, 2> kTileBackground = {"tile_locked", "tile_unlocked"};
inline constexpr std::array<Name, 10> kTileDigits = {
    "tile_digit_0", "tile_digit_1", "tile_digit_2", "tile_digit_3", "tile_digit_4",
    "tile_digit_5", "tile_digit_6", "tile_digit_7", "tile_digit_8", "tile_digit_9"};
inline constexpr std::array<Name, 4> kTileStars = {"tile_stars_0", "tile_stars_1", "tile_stars_2",
                                                   "tile_stars_3"};
inline constexpr Name kTileCurrent = "tile_current";    // the glow behind the level to play next
inline constexpr Name kTileEaseMark = "tile_ease_mark"; // the tile's stars were won at ease
// Tinted: bright for the page in view.
inline constexpr Name kPageDot = "page_dot";
// Behind the star count, so that it reads on any chapter's sky.
inline constexpr Name kMapPlaque = "map_plaque";
// A chapter's sun or moon, tinted.
inline constexpr Name kSkyDisc = "sky_disc";
inline constexpr Name kButtonPageNext = "button_page_next";
inline constexpr Name kButtonPagePrevious = "button_page_previous";
inline constexpr Name kButtonBack = "button_back";

// --- Start-up and advertising ----------------------------------------------------------------
inline constexpr Name kSplash = "splash";
inline constexpr Name kFadePicture = "fade_screen";
inline constexpr Name kAdBanner = "ad_test_banner";
inline constexpr Name kAdInterstitial = "ad_test_interstitial";
inline constexpr Name kAdClose = "ad_close";

// --- Sounds --------------------------------------------------------------------------------
// The sound player's clip table, index = clip number: click, select 1..9, fire, warning, win,
// lose, popstar, startgame, blast, power created, praise 1..3 (the calls for longer chains).
inline constexpr std::array<Name, 21> kSoundClips = {
    "click",    "select_1",  "select_2", "select_3",      "select_4", "select_5", "select_6",
    "select_7", "select_8",  "select_9", "fire",          "warning",  "win",      "lose",
    "popstar",  "startgame", "blast",    "power_created", "praise_1", "praise_2", "praise_3"};
inline constexpr Name kMusic = "music_orchard";

// --- Fonts ---------------------------------------------------------------------------------
inline constexpr std::array<Name, 4> kFonts = {"Quicksand-Regular", "Quicksand-Medium",
                                               "Quicksand-Bold", "LeckerliOne-Regular"};

} // namespace assets
