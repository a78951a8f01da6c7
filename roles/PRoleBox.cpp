/*
 * Gives role nodes their shared behaviour: loading and saving, output plugs, body text and badges.
 * What a node may have comes from the row of its type, with fallbacks when no row exists. On load
 * the plug count is read, clamped and then turned into named outputs. For the body, a summary is
 * built and measured first and drawn later, and text below the plugs depends on the height kept by
 * FitBelow.
 */
#include "roles/PRoleBox.h"

#include <algorithm>
#include <climits>

#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "graph/base/GraphJson.h"
#include "graph/base/GraphMeasure.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "roles/PRoleView.h"
#include "roles/RoleBadges.h"
#include "roles/RoleTypes.h"

namespace {

constexpr int kWholeText = -1;
constexpr int kOpaque = 255;
// Text laid below the plugs keeps this far from the body's bottom; its separator
// line this far above the text.
constexpr int kTextBottomMargin = 5;
constexpr int kSeparatorGap = 9;
constexpr int kTextMargin = 10;

} // namespace

bool PRoleBox::Load(const SJsonObj& object, const VEC2* offset) {
    if (!SGraphBox::Load(object, offset)) return false;
    int64_t type = ReadJsonInt64(object, "type");
    // Comment nodes keep their own name; the others take the title of their type over the stored
    // one. A type outside the int range counts as 0 instead of being cut to some other valid id.
    if (type != kRoleComment) name = GetRoleTypeTitle(type >= 0 && type <= INT_MAX ? int(type) : 0);
    script = object.GetString("script");
    return true;
}

// Not virtual, so a family's own Save can call it without coming back to its override.
bool PRoleBox::SaveBase(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const {
    if (!SGraphBox::Save(object, scope, withSources)) return false;
    object.SetString("script", script);
    return true;
}

bool PRoleBox::Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const {
    return SaveBase(object, scope, withSources);
}

void PRoleBox::Draw(SGpu* gpu) {
    SGraphBox::Draw(gpu);
    PRoleView* roleView = GetRoleView();
    if (!roleView) return;
    // The board is used unchecked here, so a node shown in a role view must belong to one.
    VEC2 origin = board->GetDrawOrigin();
    for (const ROLE_BADGE& badge : GetRoleBadges(*this))
        if (SSurface* icon = roleView->GetIcon(badge.icon))
            gpu->DrawSurfaceAt(icon, badge.x + origin.x, badge.y + origin.y, nullptr, kOpaque,
                               nullptr, SGpu::kAnyTarget);
}

// Renames existing plugs in place, so their links survive, then adds or removes at the end. With
// four labels, a plug count of 2, one input and three outputs, plugs 1 and 2 are renamed and plug
// 3 is removed. A type without labels keeps its plugs as they are.
void PRoleBox::RebuildOutputPlugs() {
    std::span<const char* const> labels = GetPlugLabels();
    if (labels.empty()) return;
    // A stored node may lack its input plug: only a real one is skipped.
    const SGraphPlug* first = GetFirstPlug();
    const int inputs = first && first->kind == SGraphPlug::kKindInput ? 1 : 0;
    const int kept = std::clamp(plugCount, 0, int(labels.size()));
    for (int i = 0; i < kept; i++) {
        if (plugs.GetCount() > inputs + i)
            plugs[inputs + i]->name = labels[i];
        else if (!AddPlug(SGraphPlug::kKindOutput, labels[i]))
            break;
    }
    // The same index is removed each time, as later plugs move down into it. A refused removal
    // ends the loop, which would otherwise never finish.
    while (plugs.GetCount() > inputs + kept)
        if (!RemovePlug(plugs[inputs + kept])) break;
    UpdateLayout();
}

int PRoleBox::GetCategory() const {
    const ROLE_TYPE* row = FindRoleType(GetType());
    return row ? row->category : kRoleCategoryControl;
}

// A type without a row is taken to have an input.
bool PRoleBox::HasInputPlug() const {
    const ROLE_TYPE* row = FindRoleType(GetType());
    return !row || row->inputPlug;
}

std::span<const char* const> PRoleBox::GetPlugLabels() const {
    const ROLE_TYPE* row = FindRoleType(GetType());
    return row ? row->labels : std::span<const char* const>();
}

void PRoleBox::GetSummaryText(SString& text, bool) const {
    text = "";
}

bool PRoleBox::HasStateLine() const {
    return lock || propagate || order != 0 || !script.IsEmpty();
}

PRoleView* PRoleBox::GetRoleView() const {
    return dynamic_cast<PRoleView*>(view);
}

void PRoleBox::SetTypeColors() {
    const ROLE_TYPE* row = FindRoleType(GetType());
    if (!row) return;
    titleColor = row->border;
    bodyColor = row->fill;
    textColor = row->text;
}

void PRoleBox::ApplyPlugCount(int count) {
    const ROLE_TYPE* row = FindRoleType(GetType());
    const int fewest = row ? row->outputs : 1;
    const int most = int(GetPlugLabels().size());
    // For a type with at least 2 outputs and 8 labels, 0 becomes 2 and 12 becomes 8.
    plugCount = count < fewest ? fewest : std::min(count, most);
    RebuildOutputPlugs();
}

int PRoleBox::ReadOrder(const SJsonObj& object) {
    // Clamped while still 64 bits wide, so 250 becomes 100 and a huge value cannot wrap into the
    // range.
    return int(std::clamp<int64_t>(ReadJsonInt64(object, "order"), kMinOrder, kMaxOrder));
}

int PRoleBox::ReadPlugCount(const SJsonObj& object) {
    // Only makes the narrowing exact; ApplyPlugCount sets the real limits. Without the clamp
    // 5000000000 would wrap to 705032704.
    return int(std::clamp<int64_t>(ReadJsonInt64(object, "plugCount"), INT_MIN, INT_MAX));
}

bool PRoleBox::LoadWithPlugCount(const SJsonObj& object, const VEC2* offset) {
    // The qualified call runs the base load and not the family's override, which may itself be the
    // caller. It comes first so that the stored plugs exist before they are counted.
    if (!PRoleBox::Load(object, offset)) return false;
    ApplyPlugCount(ReadPlugCount(object));
    return true;
}

bool PRoleBox::SaveWithPlugCount(SJsonObj& object, const SArray<SGraphBox*>& scope,
                                 bool withSources) const {
    if (!SaveBase(object, scope, withSources)) return false;
    object.SetInt("plugCount", plugCount);
    return true;
}

bool PRoleBox::MeasureSummaryOver(VEC2& bodySize, int widthMargin) {
    SString summary;
    GetSummaryText(summary, /*full=*/true);
    if (summary.IsEmpty()) return false;
    FitOver(bodySize, MeasureText(summary), widthMargin);
    return true;
}

void PRoleBox::DrawSummaryCentred(SGpu* gpu) const {
    SString summary;
    GetSummaryText(summary, /*full=*/true);
    DrawTextCentred(gpu, summary);
}

VEC2 PRoleBox::MeasureSummary(const SString& summary) const {
    VEC2 size = MeasureText(summary);
    // A node with a state line but no parameter lines has just "\n" as its summary, which measures
    // as two lines: a height of 32 becomes 16.
    if (summary.Compare("\n") == 0) size.y /= 2;
    return size;
}

// Text over the body shares its space, so each side grows only when too small: an 80 by 40 body
// with 100 by 30 text and a margin of 20 becomes 120 by 40.
void PRoleBox::FitOver(VEC2& bodySize, VEC2 text, int widthMargin) {
    bodySize.x = std::max(bodySize.x, text.x + widthMargin);
    bodySize.y = std::max(bodySize.y, text.y + kTextMargin);
}

// Text below the plugs needs height of its own, so it is added: the same body and text give 110 by
// 80. Call it once per measurement, since each call adds again.
void PRoleBox::FitBelow(VEC2& bodySize, VEC2 text) {
    textHeight = text.y;
    bodySize.x = std::max(bodySize.x, text.x + kTextMargin);
    bodySize.y += text.y + kTextMargin;
}

void PRoleBox::BuildParamSummary(SString& text, bool full) const {
    text = "";
    AppendParamLines(text, full);
    AppendStateLine(text);
}

void PRoleBox::AppendParamLines(SString& text, bool full) const {
    m_params.AppendLines(text, full, GetRoleView());
}

void PRoleBox::AppendStateLine(SString& text) const {
    if (HasStateLine()) text.Append("\n");
}

VEC2 PRoleBox::MeasureText(const SString& text) const {
    return view ? view->GetMeasure().MeasureText(text) : VEC2{};
}

REC2 PRoleBox::GetDrawnBody() const {
    VEC2 origin = board ? board->GetDrawOrigin() : VEC2{};
    return REC2{bodyRect.x + origin.x, bodyRect.y + origin.y, bodyRect.w, bodyRect.h};
}

// Relies on textHeight from the last FitBelow to place the line. For a body 80 high at y 0 with
// text 30 high, the text ends at 75 and the line lies at 41. When DrawText reports nothing drawn,
// the line is left out too.
void PRoleBox::DrawTextBelowPlugs(SGpu* gpu, const SString& text) const {
    REC2 body = GetDrawnBody();
    REC2 area{body.x, body.y, body.w, std::max(0, body.h - kTextBottomMargin)};
    if (!gpu->DrawText(text.GetText(), area, textColor, SFont::kAlignCentre | SFont::kAlignBottom,
                       kWholeText))
        return;
    int lineY = body.y + body.h - textHeight - kSeparatorGap;
    gpu->DrawLine(body.x + 1, lineY, body.x + body.w - 2, lineY, titleColor, 1.0f);
}

void PRoleBox::DrawTextCentred(SGpu* gpu, const SString& text) const {
    gpu->DrawText(text.GetText(), GetDrawnBody(), textColor,
                  SFont::kAlignCentre | SFont::kAlignMiddle, kWholeText);
}
