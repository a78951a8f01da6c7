#pragma once
#include <cstring>

#include "core/disk/PathTexts.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// How the build reads the settings of the document and words its log.

// The text of a string member; any other kind of member, or none, is empty.
SString ReadText(const SJsonObj* object, const char* key);
// An integer member's low 32 bits; 0 without the object, or for a member of
// another kind.
int ReadInt(const SJsonObj* object, const char* key);
// Whether the member is the boolean true.
bool ReadFlag(const SJsonObj* object, const char* key);
// The object or array member; null when absent or of another kind. Never adds one,
// so workers can read the document at once.
const SJsonObj* ReadObject(const SJsonObj* object, const char* key);
const SJsonArray* ReadArray(const SJsonObj* object, const char* key);
// The text's leading decimal integer (blanks, sign, digits); 0 when none.
int ReadDecimal(const SString& text);

// A build name that stays one folder inside BINARIES\: not empty, no separator,
// drive or "..".
bool IsSafeBuildName(const SString& name);

// The platforms' switches of the build page, members of "project"."build" in switch
// order; "1" ticks one.
inline constexpr const char* kPlatformSwitchKeys[] = {"windows", "ios", "android", "web"};
// The platforms in the same order as the author reads them.
inline constexpr const char* kPlatformNames[] = {"Windows", "iOS", "Android", "WebGL"};
// Whether the project document ticks a platform.
bool IsAnyPlatformTicked(const SJsonObj& document);

// The log line for a file the build cannot find or read: where its links go round or
// run on past the system's limit, when they do, and the line given otherwise.
SString MissingFileLine(const SString& path, const SString& otherwise);

// A log line that announces a stage: the words and the ellipsis byte.
SString StageLine(const char* words);
// The size line of an item or the total: " \x95 name (k.d KB)", at least 104 bytes.
SString SizeLine(const char* name, int size);

// Byte order of texts, for ordered maps keyed by names.
struct TextOrder {
    bool operator()(const SString& a, const SString& b) const {
        return std::strcmp(a.GetText(), b.GetText()) < 0;
    }
};
