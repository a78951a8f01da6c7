#pragma once
#include "core/containers/SArray.h"
#include "core/text/LanguageStrings.h"
#include "core/text/SString.h"

// Language slots: 13 built into the program, then up to four of the project.
constexpr int kBuiltInLanguageCount = 13;
constexpr int kCustomLanguageCount = LanguageCount - kBuiltInLanguageCount;

// One language of the application's language table.
struct LANGUAGE {
    int index = 0;       // its slot, 0 to 16
    SString id;          // the code that keys multi-language texts ("en")
    SString key;         // the name in its language document ("SimplifiedChinese")
    SString keyUpper;    // "SIMPLIFIEDCHINESE"
    SString keyLower;    // "simplifiedchinese", its key among the project languages
    SString displayName; // "Simplified Chinese"
    bool cjk = false;    // written in Chinese, Japanese or Korean characters
    bool leftToRight = false;
    int fast = 0;
    int slow = 0;
    SArray<char16_t> characters; // found in the language's texts by the build
};

// One interface text of the game runtime, one string per language slot.
using TERM = LanguageStrings;
