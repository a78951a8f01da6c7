/*
 * Checks the readers of the desktop's DPI, one for a bare value and one for resource text:
 * unusable input gives 96, and usable numbers are held between 48 and 480.
 */
#include "platform/DesktopScale.h"

#include <gtest/gtest.h>

namespace {

struct DPIVALUECASE {
    const char* text;
    float dpi;
};

TEST(DesktopScale, ValueIsANumberHeldWithinSaneBounds) {
    // Zero and negative numbers count as no value and give 96, while a small positive one, such as
    // 10, is raised to 48.
    const DPIVALUECASE cases[] = {
        {"144", 144},      {"96", 96},
        {"120.5", 120.5f}, {" 192\t", 192},
        {"144\n", 144},    {"0", 96},
        {"-144", 96},      {"", 96},
        {"   ", 96},       {"abc", 96},
        {"144dpi", 96},    {"1.5x", 96},
        {"120,5", 96},     {"nan", 96},
        {"inf", 96},       {"1e3", 96},
        {"10", 48},        {"0.001", 48},
        {"100000", 480},   {"480", 480},
        {"1e40", 96},      {"99999999999999999999999999999999999999999999999", 96},
    };
    for (const DPIVALUECASE& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_FLOAT_EQ(platform::ParseDpiValue(each.text), each.dpi);
    }
    EXPECT_FLOAT_EQ(platform::ParseDpiValue(nullptr), 96);
}

TEST(DesktopScale, ResourceTextNamesTheDpiAsDesktopsWriteIt) {
    // A bad value after the right name falls back to 96 just as a missing name does; 2000 is a
    // number, so it is held to 480.
    const DPIVALUECASE cases[] = {
        {"Xft.dpi:\t144\n", 144},   {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        {"Xft.Dpi: 120\n", 120},    {"*dpi: 144\n", 144},
        {"Xcursor.size: 48\n", 96}, {"Xft.dpi:\n", 96},
        {"Xft.dpi: garbage\n", 96}, {"Xft.dpi: 0\n", 96},
        {"Xft.dpi: 2000\n", 480},   {"", 96},
        {"\x01\xff:::\n!", 96},
    };
    for (const DPIVALUECASE& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_FLOAT_EQ(platform::ReadResourceDpi(each.text), each.dpi);
    }
    EXPECT_FLOAT_EQ(platform::ReadResourceDpi(nullptr), 96);
}

} // namespace
