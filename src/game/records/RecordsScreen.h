// The records screen's script: fills in the player's records and the achievements (earned ones
// with their star, the rest dimmed) as the screen opens; the back key returns to the title.
#pragma once

#include "records/Achievements.h"
#include "runtime/Component.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class Image;
class SceneObject;
class Text;
} // namespace rt

class RecordsScreen : public rt::Component {
public:
    static constexpr std::size_t kRecordLines = 9;

    // What the records part lists, label and value, in order.
    static std::vector<std::pair<std::string, std::string>> recordLines();

    // Set in the scene.
    std::array<rt::Text*, kRecordLines> Labels{};
    std::array<rt::Text*, kRecordLines> Values{};
    rt::Text* AchievementCount = nullptr;
    std::array<rt::Text*, achievements::kCount> Titles{};
    std::array<rt::Text*, achievements::kCount> Hows{};
    std::array<rt::Image*, achievements::kCount> Stars{};

protected:
    void onFirstFrame() override;
    void onFrame() override;
};
