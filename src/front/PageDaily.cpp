/*
 * Connects the daily board to a web page through game::context(): the day can come from the
 * address's "today" parameter, and share text goes to the clipboard.
 */
#include "PageDaily.h"

#include "daily/CalendarDate.h"
#include "runtime/Log.h"
#include "session/Context.h"

#include <emscripten.h>
#include <string>

namespace {

void copyShareText(std::string_view text, bool asked) {
    if (!asked) {
        return;
    }
    // UTF8ToString reads up to a zero byte, which a string_view need not have.
    const std::string copy(text);
    // window.orchardShared lets a test see what was handed over when the clipboard is refused.
    EM_ASM(
        {
            const text = UTF8ToString($0);
            window.orchardShared = text;
            if (navigator.clipboard)
                navigator.clipboard.writeText(text).catch(function(){});
        },
        copy.c_str());
}

} // namespace

void setUpPageDaily() {
    char text[16] = {};
    // A missing parameter gives an empty text; a long one is cut to 15 bytes and the terminator.
    EM_ASM(
        {
            const day = new URLSearchParams(location.search).get("today");
            stringToUTF8(day == null ? "" : day, $0, $1);
        },
        text, sizeof text);
    if (text[0] != '\0') {
        if (const auto day = daily::parseDay(text)) {
            game::context().todayOverride = day;
        } else {
            rt::log(std::string("?today=") + text + " is not a date YYYY-MM-DD; dealing today's");
        }
    }
    game::context().shareText = &copyShareText;
}
