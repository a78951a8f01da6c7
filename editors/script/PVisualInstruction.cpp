/*
 * Holds the editing rules of one block. The argument setters share one path: GrowTo makes the list
 * reach the index, the value is stored, and Prune drops placeholders that are not needed. Prune
 * also calls ForgetWidths, so changing an argument discards the row's measurements. The layout may
 * be null, and the box getters then read the shared empty NoLayout.
 */
#include "editors/script/PVisualInstruction.h"

#include <string_view>

#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "script/PFunctionInfo.h"
#include "script/ParamKinds.h"

namespace {

const VISUAL_LAYOUT NoLayout;

} // namespace

PVisualInstruction::PVisualInstruction() = default;

PVisualInstruction::~PVisualInstruction() = default;

void PVisualInstruction::CopyFrom(const PVisualInstruction& other) {
    keyword = other.keyword;
    function = other.function;
    params = other.params;
    selected = false;
    comment = other.comment;
    commentText = other.commentText;
    trailingComment = other.trailingComment;
    layout = other.layout ? std::make_unique<VISUAL_LAYOUT>(*other.layout) : nullptr;
    // The deep copy above brought the other block's text widths along; they are dropped together
    // with rowWidth.
    ForgetWidths();
}

void PVisualInstruction::Reset() {
    keyword = -1;
    function = nullptr;
    params.clear();
    selected = false;
    comment = false;
    commentText = "";
    trailingComment = "";
    ClearLayout();
    ForgetWidths();
}

void PVisualInstruction::ClearLayout() {
    if (!layout) return;
    // The layout object stays allocated with its boxes emptied; textWidths are left to
    // ForgetWidths.
    for (VISUAL_BOX& box : layout->boxes)
        box = {};
    layout->paramBoxes.clear();
}

void PVisualInstruction::ForgetWidths() {
    rowWidth = kUnmeasured;
    if (layout) layout->textWidths.clear();
}

const VISUAL_BOX& PVisualInstruction::GetBox(Box box) const {
    return (layout ? *layout : NoLayout).boxes[box];
}

const std::vector<VISUAL_BOX>& PVisualInstruction::GetParamBoxes() const {
    return (layout ? *layout : NoLayout).paramBoxes;
}

void PVisualInstruction::GrowTo(int index) {
    if (index >= int(params.size())) params.resize(size_t(index) + 1);
}

void PVisualInstruction::SetParamDefault(int index) {
    if (index < 0) return;
    GrowTo(index);
    params[size_t(index)] = PVisualParam{};
    Prune();
}

void PVisualInstruction::SetParamText(int index, const char* text) {
    if (index < 0) return;
    GrowTo(index);
    params[size_t(index)] = PVisualParam{text ? text : "", false};
    Prune();
}

void PVisualInstruction::Prune() {
    ForgetWidths();
    while (!params.empty() && params.back().unset)
        params.pop_back();
    if (!function || !function->IsRepeatable()) return;
    // With two parameters, the last one repeatable, repeated is 1 and "a * b" becomes "a b".
    // Erasing from the back keeps the indexes still to be visited valid.
    const size_t repeated = size_t(function->GetParamCount() - 1);
    for (size_t i = params.size(); i-- > repeated;)
        if (params[i].unset) params.erase(params.begin() + long(i));
}

SString PVisualInstruction::GetObjectUid(const PProjectModel& project, int index) const {
    // Index 2 tries argument 1, then 0. An object name the project does not have is passed over,
    // and the search goes on.
    for (int i = std::min(index, int(params.size())) - 1; i >= 0; i--) {
        const SString text(params[size_t(i)].text);
        SString name = text;
        const int dot = text.Find(".");
        if (dot >= 0) name = text.Mid(dot + 1);
        if (GetAssetKindOfName(name.GetText()) != kAssetObject) continue;
        if (const SJsonObj* object = project.FindAsset(name.GetText())) return GetAssetUid(object);
    }
    return SString();
}
