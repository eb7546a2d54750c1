// The C library's double conversions, which replays use where the standard library has no
// floating-point char conversions: every double comes back exactly, and bad text is refused.
#include "runtime/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(NumberText, TheCConversionsRoundTripEveryDoubleAndRefuseBadText) {
    const double values[] = {0.0,
                             1.0 / 60.0,
                             1.0 / 3.0,
                             0.1,
                             -2.5e-300,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             123456789.123456789};
    for (const double v : values) {
        char text[64];
        const auto written = rt::doubleToCText(text, text + sizeof text, v);
        ASSERT_EQ(written.ec, std::errc()) << v;
        double back = -1.0;
        const auto read = rt::doubleFromCText(text, written.ptr, back);
        ASSERT_EQ(read.ec, std::errc()) << text;
        EXPECT_EQ(read.ptr, written.ptr);
        EXPECT_EQ(back, v) << text;
    }
    for (const std::string bad : {"", " 1", "+1", "x", "1e999"}) {
        double out = 7.0;
        const auto r = rt::doubleFromCText(bad.data(), bad.data() + bad.size(), out);
        EXPECT_NE(r.ec, std::errc()) << '"' << bad << '"';
        EXPECT_EQ(out, 7.0);
    }
    // "12x": the number ends before the x, which the replay reader then refuses.
    double out = 0.0;
    const std::string partial = "12x";
    EXPECT_EQ(rt::doubleFromCText(partial.data(), partial.data() + 3, out).ptr, partial.data() + 2);
}
