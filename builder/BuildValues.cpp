/*
 * Reads settings from the project document without failing on absent members, and words lines for
 * the build log. The object readers accept null and answer null, so lookups can be chained and end
 * in a default, as IsAnyPlatformTicked does for a document without build settings.
 */
#include "builder/BuildValues.h"

#include <cstdlib>
#include <string>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {
constexpr char kEllipsis = '\x85';
constexpr const char* kBullet = "\x95";
// Sizes below this show as 0.1 KB.
constexpr int kSmallestSize = 104;
constexpr int kBytesPerKilobyte = 1024;
constexpr double kBytesPerTenth = 102.4;
} // namespace

int ReadInt(const SJsonObj* object, const char* key) {
    return object ? object->GetInt(key) : 0;
}

bool ReadFlag(const SJsonObj* object, const char* key) {
    return object && object->GetBool(key);
}

SString ReadText(const SJsonObj* object, const char* key) {
    // A number or boolean is not converted: it reads as empty text, just like a missing member.
    const SJsonValue* value = object ? SJsonItem::AsValue(object->Get(key)) : nullptr;
    if (!value || value->GetType() != SJsonValue::TypeString) return SString();
    return value->GetString();
}

const SJsonObj* ReadObject(const SJsonObj* object, const char* key) {
    return object ? SJsonItem::AsObj(object->Get(key)) : nullptr;
}

const SJsonArray* ReadArray(const SJsonObj* object, const char* key) {
    return object ? SJsonItem::AsArray(object->Get(key)) : nullptr;
}

int ReadDecimal(const SString& text) {
    const long value = std::strtol(text.GetText(), nullptr, 10);
    return int(value);
}

bool IsSafeBuildName(const SString& name) {
    // Any ".." is refused, even inside a longer name such as "a..b".
    return !name.IsEmpty() && name.FindChar('\\') < 0 && name.FindChar('/') < 0 &&
           name.FindChar(':') < 0 && name.Find("..") < 0;
}

bool IsAnyPlatformTicked(const SJsonObj& document) {
    const SJsonObj* build = ReadObject(ReadObject(&document, "project"), "build");
    for (const char* key : kPlatformSwitchKeys)
        if (ReadDecimal(ReadText(build, key)) != 0) return true;
    return false;
}

SString MissingFileLine(const SString& path, const SString& otherwise) {
    const SString loop = DescribeLinkLoop(path);
    return loop.IsEmpty() ? otherwise : "ERROR: cannot read " + loop;
}

SString StageLine(const char* words) {
    SString line(words);
    line += SString(kEllipsis);
    return line;
}

SString SizeLine(const char* name, int size) {
    if (size < kSmallestSize) size = kSmallestSize;
    SString line(" ");
    line += kBullet;
    line += " ";
    line += name;
    line += " (";
    line += SString::FromIntGrouped(size / kBytesPerKilobyte);
    line += ".";
    // The remainder is at most 1023, which gives 9, so the digit never reaches 10. Tenths are cut
    // off, not rounded: 1536 bytes show as 1.5 KB and 2047 as 1.9 KB.
    line += SString(int((size % kBytesPerKilobyte) / kBytesPerTenth));
    line += " KB)";
    return line;
}
