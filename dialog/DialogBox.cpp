#include "dialog/DialogBox.h"

#include <algorithm>
#include <string_view>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"

namespace {
constexpr int kTagCount = 4;
// Measuring stops past this many containers: deeper than any box may go.
constexpr int kDepthLimit = 2 * kMaxBoxLevel + 2;

// A branch nested this many containers deep fills this many levels.
int LevelsOfDepth(int depth) {
    return (depth + 1) / 2;
}
} // namespace

bool IsChoiceBox(const SJsonObj* box) {
    return ReadBool(box, "choice");
}

int GetBoxId(const SJsonObj* box) {
    return ReadInt(box, "id");
}

const SJsonArray* ReadBoxChildren(const SJsonObj* box) {
    return ReadArray(box, "sentences");
}

SJsonArray* ReadBoxChildren(SJsonObj* box) {
    return ReadArray(box, "sentences");
}

int GetBranchLevels(const SJsonObj& box, bool withChildren) {
    if (withChildren) return LevelsOfDepth(box.GetDepth(kDepthLimit));
    int depth = 1;
    for (int p = 0; p < box.GetCount(); p++)
        if (std::string_view(box.GetKeyAt(p)) != "sentences")
            depth = std::max(depth, 1 + box.GetItemAt(p)->GetDepth(kDepthLimit));
    return LevelsOfDepth(depth);
}

bool SetBoxTag(SJsonObj& box, int slot, const SString& text) {
    if (slot < 0 || slot >= kTagCount) return false;
    SString tags[kTagCount];
    box.GetTags(tags[0], tags[1], tags[2], tags[3]);
    tags[slot] = text;
    box.SetTags(tags[0], tags[1], tags[2], tags[3]);
    return true;
}

bool IsSpeakerName(const SString& name) {
    return name.IsEmpty() || name.Compare(kVoiceOver, /*caseSensitive=*/false) == 0 ||
           GetAssetKindOfName(name.GetText()) != -1;
}
