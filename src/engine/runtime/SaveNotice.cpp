/*
 * Tells the player once per run of failed saves, by a log line and a strip on the screen. failed()
 * turns the error into words and notes the time, draw() adds the strip while that time is recent,
 * and saved() arms the notice again.
 */
#include "runtime/SaveNotice.h"

#include "runtime/DrawList.h"
#include "runtime/FileIo.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cerrno>

namespace rt {

std::string SaveNotice::reason(std::error_code cause) {
    if (cause == FileError::notRegular) {
        return "a file not the game's is in the way";
    }
    // Only in these two categories is the value read as an errno number; in another the same
    // number could mean something else.
    if (cause.category() == std::generic_category() || cause.category() == std::system_category()) {
        switch (cause.value()) {
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EROFS:
        case EACCES:
        case EPERM:
            return "its folder cannot be written";
        case EFBIG:
            return "a file size limit stops it";
        case ENOENT:
        case ENOTDIR:
            return "its folder is gone";
        default:
            break;
        }
    }
    return "the disk refused it";
}

void SaveNotice::failed(std::error_code cause, std::string_view path, double now) {
    // Repeated failures neither log again nor restart the clock: failing at 10 s and again at 12 s
    // still takes the strip down at 16 s. saved() does not hide a strip already up.
    if (failing_) {
        return;
    }
    failing_ = true;
    shownAt_ = now;
    const std::string why = reason(cause);
    text_ = "Progress can't be saved: " + why;
    tell("orchard-chain: progress cannot be saved to " + std::string(path) + ": " + why + " (" +
         cause.message() + "); the game plays on, but what is won now is not kept");
}

void SaveNotice::draw(DrawList& list, int w, int h, double now) const {
    if (!shown(now)) {
        return;
    }
    // Laid out on the 720 x 1280 design screen, scaled like the game's widgets.
    const float k = std::min(static_cast<float>(w) / 720.0f, static_cast<float>(h) / 1280.0f);
    // The smaller ratio keeps the strip on the screen: at 1440x1280 k is min(2, 1) = 1, so the
    // strip is 680 wide and starts at x = 380.
    const Rect strip{0.5f * (static_cast<float>(w) - 680.0f * k), 150.0f * k, 680.0f * k,
                     64.0f * k};
    DrawItem back;
    back.kind = DrawKind::Overlay;
    back.color = {0.17f, 0.10f, 0.06f, 0.92f};
    back.rect = strip;
    list.add(back);
    DrawItem words;
    words.kind = DrawKind::Text;
    words.text = list.keep(text_);
    words.font = list.keep("Quicksand");
    words.align = TextAlign::Center;
    words.color = {1.0f, 0.96f, 0.91f, 1.0f};
    words.rect = strip;
    words.textPixels = 26.0f * k;
    list.add(words);
}

} // namespace rt
