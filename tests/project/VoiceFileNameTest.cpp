/*
 * Checks that a voice file name is the language's display name in upper case, an underscore and
 * the id; bytes outside ASCII are upper-cased as well, and an empty name leaves "_7" for id 7.
 */
#include <gtest/gtest.h>

#include "project/LANGUAGE.h"
#include "project/VoiceFileName.h"

TEST(VoiceFileName, DisplayNameUpperCasedWithTheNodeId) {
    struct CASE {
        const char* displayName;
        int id;
        const char* name;
    };
    const CASE cases[] = {
        {"English", 12, "ENGLISH_12"},
        {"Simplified Chinese", 3, "SIMPLIFIED CHINESE_3"},
        {"Fran\xE7"
         "ais",
         0,
         "FRAN\xC7"
         "AIS_0"},
        {"", 7, "_7"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LANGUAGE language;
        language.id = "xx";
        language.displayName = c.displayName;
        EXPECT_STREQ(GetVoiceFileName(language, c.id).GetText(), c.name);
    }
}
