#include "project/AssetNames.h"

#include "core/base/Characters.h"
#include "core/formats/SJsonObj.h"

namespace {

constexpr char kKindLetters[] = "RSDOPCE";
constexpr const char* kPluralNames[kAssetKindCount] = {
    "Roles", "Scenes", "Dialogs", "Objects", "Players", "Cinematics", "Effects"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int GetAssetKindOfLetter(char letter) {
    char upper = letter >= 'a' && letter <= 'z' ? char(letter - 32) : letter;
    for (int kind = 0; kind < kAssetKindCount; kind++)
        if (kKindLetters[kind] == upper) return kind;
    return -1;
}

int GetAssetKindOfName(const char* name) {
    if (!IsIdentifier(name, 0)) return -1;
    return GetAssetKindOfLetter(name[0]);
}

bool IsAssetName(const char* name) {
    return GetAssetKindOfName(name) != -1;
}

SString GetAssetKindName(int kind, bool upper, bool plural) {
    if (kind < 0 || kind >= kAssetKindCount) return SString();
    SString name(kPluralNames[kind]);
    if (upper) name.MakeUpper();
    if (!plural) name.SetLength(name.GetLength() - 1);
    return name;
}

bool ParseAssetName(const char* name, SString& letter, SString& number, SString& suffix,
                    SString& title) {
    int kind = GetAssetKindOfName(name);
    if (kind == -1) return false;
    SString text(name);
    int underscore = text.FindChar('_');
    if (underscore == -1) return false;
    letter = SString(kKindLetters[kind]);
    number = "";
    suffix = "";
    SString middle = text.GetRange(1, underscore);
    int digits = 0;
    while (digits < middle.GetLength() && IsDigit(middle.GetBuffer()[digits]))
        digits++;
    if (digits == middle.GetLength()) {
        number = middle;
    } else if (digits == 0) {
        suffix = middle;
    } else {
        number = middle.Left(digits);
        suffix = middle.Mid(digits);
        if (suffix.GetLength() != 1) return false;
    }
    title = text.Mid(underscore + 1);
    title.MakeUpper();
    return true;
}

SString GetAssetUid(const SJsonObj* asset) {
    return asset ? asset->GetString("uid") : SString();
}

int GetAssetKind(const SJsonObj* asset) {
    return asset ? GetAssetKindOfName(asset->GetString("uid").GetText()) : -1;
}
