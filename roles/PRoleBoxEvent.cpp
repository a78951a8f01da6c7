/*
 * Loads, saves, sizes and draws event nodes with their filters. One walk over the filters,
 * ForEachFilter, serves loading, saving and lookup by key, so the three agree on keys and order.
 * The band at the bottom of the body is built by GetStateText, once for values and once for
 * labels, and both are drawn into the same rectangle in different colours. Measure stores the
 * band's height in textHeight, which Draw relies on, so a change of filters needs a new Measure
 * before drawing.
 */
#include "roles/PRoleBoxEvent.h"

#include <algorithm>
#include <cstring>

#include "core/formats/SJsonObj.h"
#include "graph/SGraphPlug.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "roles/ParamReference.h"

namespace {

constexpr int kWholeText = -1;
constexpr int kTextMargin = 10;
// The band is this much taller than its text; its texts keep this far from the bottom.
constexpr int kBandPadding = 8;
constexpr int kBandTextMargin = 5;

// These words are both JSON keys and band labels, so a changed word alters saved graphs as well as
// the display. Their order must match the indexes of the filter arrays.
constexpr const char* kPuzzleKeys[PRoleBoxEvent::kPuzzleStates] = {"resolved", "resolving",
                                                                   "unresolved"};
constexpr const char* kSequenceKeys[PRoleBoxEvent::kSequenceStates] = {"started", "playing",
                                                                       "ended", "unstarted"};

// Builds the band's text entry by entry.
class StateText {
public:
    // Values win when both flags are set, so one text never mixes the two. The caller's string is
    // cleared and then filled in place.
    StateText(SString& text, bool showValues, bool showLabels)
        : m_text(text), m_values(showValues), m_labels(!showValues && showLabels) {
        m_text = "";
    }
    // One entry: a label line when asked for, then the value line.
    void Add(const char* label, const SString& value, bool withLabel) {
        // The label text may lack lines at its top, as nothing is separated until it has content.
        // With player "7" and resolved "x", the values are "7", a blank line, "x", and the labels
        // "resolved" and a blank line. Read from the bottom, the label still falls on the blank
        // line above its value.
        if (!m_text.IsEmpty()) m_text.Append("\n");
        if (withLabel) {
            if (m_labels) m_text.Append(label);
            // The line break is added even when labels are off, which leaves the gap that the
            // other text fills.
            m_text.Append("\n");
        }
        if (m_values) m_text.Append(value);
    }

private:
    SString& m_text;
    bool m_values;
    bool m_labels;
};

} // namespace

// SELF may be const or not, so Load and FindFilter get filters they can write while Save gets
// read-only ones. A filter added here is loaded, saved and found by key, but GetStateText needs
// its own entry for it.
template <class SELF, class F> void PRoleBoxEvent::ForEachFilter(SELF& self, F&& function) {
    function("curPlayer", self.curPlayer);
    function("curScene", self.curScene);
    for (int i = 0; i < kPuzzleStates; i++)
        function(kPuzzleKeys[i], self.puzzleStateFilters[i]);
    for (int i = 0; i < kSequenceStates; i++)
        function(kSequenceKeys[i], self.sequenceStateFilters[i]);
    function("varName", self.varName);
    function("varCmp", self.varCmp);
    function("varValue", self.varValue);
}

PRoleBoxEvent::PRoleBoxEvent(int type) : m_type(type) {
    m_params = RoleParams(type);
    SetEventColors();
}

bool PRoleBoxEvent::Load(const SJsonObj& object, const VEC2* offset) {
    if (!PRoleBox::Load(object, offset)) return false;
    propagate = object.GetBool("propagate");
    order = ReadOrder(object);
    ForEachFilter(*this, [&](const char* key, SString& filter) { filter = object.GetString(key); });
    LoadParams(object);
    RebuildOutputPlugs();
    SetEventColors();
    return true;
}

// The pointer leads into this node, so it must not outlive it. The walk cannot stop early; found
// keeps the first match.
SString* PRoleBoxEvent::FindFilter(const char* key) {
    SString* found = nullptr;
    ForEachFilter(*this, [&](const char* name, SString& filter) {
        if (!found && std::strcmp(name, key) == 0) found = &filter;
    });
    return found;
}

bool PRoleBoxEvent::Save(SJsonObj& object, const SArray<SGraphBox*>& scope,
                         bool withSources) const {
    if (!SaveBase(object, scope, withSources)) return false;
    // Settings that are off, zero or empty are left out of the saved object.
    if (propagate) object.SetTrue("propagate");
    if (order != 0) object.SetInt("order", order);
    ForEachFilter(*this, [&](const char* key, const SString& filter) {
        if (!filter.IsEmpty()) object.SetString(key, filter);
    });
    SaveParams(object);
    return true;
}

// RemovePlug must succeed for the loop to go on: after a failure the same plug would still be
// first, and the loop would not end.
bool PRoleBoxEvent::CheckPlugs() {
    // The base version is named outright because this class's AfterLoad calls CheckPlugs; a plain
    // call would recurse without end.
    if (!PRoleBox::AfterLoad()) return false;
    // Every leading input goes, so that loading what was saved changes nothing more.
    for (SGraphPlug* first = GetFirstPlug(); first && first->kind == SGraphPlug::kKindInput;
         first = GetFirstPlug())
        if (!RemovePlug(first)) break;
    return true;
}

void PRoleBoxEvent::GetSummaryText(SString& text, bool full) const {
    BuildParamSummary(text, full);
}

SString PRoleBoxEvent::GetPuzzleStateFilter(int i) const {
    return i >= 0 && i < kPuzzleStates ? puzzleStateFilters[i] : SString();
}

SString PRoleBoxEvent::GetSequenceStateFilter(int i) const {
    return i >= 0 && i < kSequenceStates ? sequenceStateFilters[i] : SString();
}

SString& PRoleBoxEvent::GetStateText(SString& text, bool showValues, bool showLabels) const {
    StateText state(text, showValues, showLabels);
    // Player and scene get a label line only when they hold a parameter reference; the other
    // filters have one every time.
    if (!curPlayer.IsEmpty()) state.Add("player", curPlayer, IsParamReference(curPlayer));
    if (!curScene.IsEmpty()) state.Add("scene", curScene, IsParamReference(curScene));
    for (int i = 0; i < kPuzzleStates; i++)
        if (!puzzleStateFilters[i].IsEmpty())
            state.Add(kPuzzleKeys[i], puzzleStateFilters[i], /*withLabel=*/true);
    for (int i = 0; i < kSequenceStates; i++)
        if (!sequenceStateFilters[i].IsEmpty())
            state.Add(kSequenceKeys[i], sequenceStateFilters[i], /*withLabel=*/true);
    // Without a name the comparison and value are not shown. Name "door", comparison "==" and
    // value "1" give "door == 1".
    if (!varName.IsEmpty()) {
        SString test = varName;
        test.Append(" ").Append(varCmp).Append(" ").Append(varValue);
        state.Add("variable", test, /*withLabel=*/true);
    }
    return text;
}

bool PRoleBoxEvent::Measure(VEC2& bodySize) {
    SString summary, state;
    GetSummaryText(summary, /*full=*/true);
    // Cleared first, so a node whose filters were all removed loses its band.
    textHeight = 0;
    VEC2 size = MeasureSummary(summary);
    if (!GetStateText(state, /*showValues=*/true, /*showLabels=*/false).IsEmpty()) {
        // The values text has the blank label lines too, so its height covers both texts. A text
        // 30 high makes a band of 38, which is added below the summary's height.
        VEC2 band = MeasureText(state);
        textHeight = band.y + kBandPadding;
        size.x = std::max(size.x, band.x);
        size.y += textHeight;
    }
    FitOver(bodySize, size, kTextMargin);
    return true;
}

void PRoleBoxEvent::Draw(SGpu* gpu) {
    PRoleBox::Draw(gpu);
    REC2 body = GetDrawnBody();
    SString summary, values, labels;
    GetSummaryText(summary, /*full=*/true);
    // The summary is centred in the part above the band; the height is held at zero if the band is
    // taller than the body.
    gpu->DrawText(summary.GetText(), REC2{body.x, body.y, body.w, std::max(0, body.h - textHeight)},
                  textColor, SFont::kAlignCentre | SFont::kAlignMiddle, kWholeText);
    // The fill stays one unit inside the left, right and bottom edges. A body 100 by 60 at the
    // origin with a band of 38 is filled from x 1, y 21, at a width of 98.
    if (gpu->HasDeviceResources())
        gpu->FillRect(
            REC2{body.x + 1, body.y + body.h - 1 - textHeight, std::max(body.w - 2, 0), textHeight},
            stateAreaColour);
    // Both texts use this one rectangle and bottom alignment; a different base line would part the
    // labels from their values.
    REC2 band{body.x, body.y, body.w, std::max(0, body.h - kBandTextMargin)};
    const int flags = SFont::kAlignCentre | SFont::kAlignBottom;
    gpu->DrawText(GetStateText(values, true, false).GetText(), band, textColor, flags, kWholeText);
    gpu->DrawText(GetStateText(labels, false, true).GetText(), band, stateLabelColour, flags,
                  kWholeText);
}

void PRoleBoxEvent::SetEventColors() {
    // Every event type has the family's colours, the base id too.
    const ROLE_TYPE* family = FindRoleType(kRoleEventCell);
    titleColor = family->border;
    bodyColor = family->fill;
    textColor = family->text;
    stateAreaColour = kStateAreaColour;
    stateLabelColour = kStateLabelColour;
}
