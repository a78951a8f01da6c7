/*
 * Fills the language slots with long, short and untouched strings, then checks that one clear
 * leaves them empty, each with a terminated buffer of 8 bytes.
 */
#include "core/text/LanguageStrings.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClearLanguageStrings, LeavesEverySlotEmptyWithAnEightByteBuffer) {
    LanguageStrings texts;
    for (int i = 0; i < LanguageCount; i++) {
        if (i % 3 == 0)
            texts[i] = std::string(size_t(20 * i + 1), 'x').c_str();
        else if (i % 3 == 1)
            texts[i] = "short";
    }
    // "short" and its terminator take 6 bytes, so this buffer already has the final size.
    const char* shortBuffer = texts[1].GetBuffer();
    ClearLanguageStrings(texts);
    for (int i = 0; i < LanguageCount; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].GetLength(), 0);
        EXPECT_EQ(texts[i].GetCapacity(), 8);
        ASSERT_NE(texts[i].GetBuffer(), nullptr);
        EXPECT_STREQ(texts[i].GetBuffer(), "");
    }
    EXPECT_EQ(texts[1].GetBuffer(), shortBuffer) << "an 8-byte buffer is kept";
}
