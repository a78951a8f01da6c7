/*
 * Keeps the parameter texts of one node and turns them into JSON and summary lines, guided by the
 * type's constant row. The constructor finds the row and makes one value per parameter, so value i
 * belongs to parameter i for the object's whole life. Reads and writes by key go through FindKey,
 * and loading and saving walk the same order. AppendLines goes through the row's lines, sending
 * those built from several keys to their own methods and the others to AppendValueLine.
 */
#include "roles/RoleParams.h"

#include <climits>
#include <cstring>

#include "core/formats/SJsonObj.h"
#include "roles/AppendDurationLine.h"
#include "roles/PRoleView.h"
#include "roles/ParamReference.h"

namespace {

// "1", "True" in any letter case, or a reference.
bool IsSet(const SString& value) {
    // So "", "0" and "yes" count as not set.
    return IsParamReference(value) || value.Compare("1") == 0 || value.Compare("True", false) == 0;
}

void StartLine(SString& text) {
    // The line feed goes before a line and only if there is text already, so the summary neither
    // starts nor ends with an empty line.
    if (!text.IsEmpty()) text.Append("\n");
}

void AppendLabelled(SString& text, const char* label, const SString& value) {
    StartLine(text);
    text.Append(label).Append(": ").Append(value);
}

void AppendValue(SString& text, const char* label, const SString& value, bool labelled) {
    if (labelled) {
        AppendLabelled(text, label, value);
        return;
    }
    StartLine(text);
    text.Append(value);
}

// The lines that show one value: as it is, labelled, as a word, or as a duration.
void AppendValueLine(SString& text, const ROLE_LINE& line, const SString& value) {
    const bool reference = IsParamReference(value);
    switch (line.kind) {
    case RoleLineKind::Ref:
    case RoleLineKind::Plain:
        // A plain line never takes its label, even for a reference.
        if (!value.IsEmpty())
            AppendValue(text, line.label, value, reference && line.kind == RoleLineKind::Ref);
        return;
    case RoleLineKind::Labelled:
        if (!value.IsEmpty()) AppendLabelled(text, line.label, value);
        return;
    case RoleLineKind::Abbreviated:
        if (!value.IsEmpty()) AppendLabelled(text, line.label, value.Abbreviate());
        return;
    case RoleLineKind::Flag:
    case RoleLineKind::Gate:
        // When set by a plain value the label alone is the line; a reference is shown as label and
        // value, since its outcome is not known here.
        if (IsSet(value))
            AppendValue(text, line.label, reference ? value : SString(line.label), reference);
        return;
    case RoleLineKind::Switch:
        // Empty means no choice was made and gives no line, while "0" gives the second word.
        if (!value.IsEmpty())
            AppendValue(text, line.label,
                        reference ? value : SString(IsSet(value) ? line.setWord : line.unsetWord),
                        reference);
        return;
    case RoleLineKind::DurationAlways:
    case RoleLineKind::DurationRef:
    case RoleLineKind::DurationNever:
        AppendDurationLine(/*full=*/true, text,
                           line.kind == RoleLineKind::DurationNever ? "" : line.label, value,
                           /*labelOnlyForVariables=*/line.kind == RoleLineKind::DurationRef);
        return;
    default:
        return;
    }
}

} // namespace

// Without a row no values are made, so GetCount is 0 and the loops over it do nothing.
RoleParams::RoleParams(int type) : m_row(FindRoleParamType(type)) {
    if (!m_row) return;
    for (const ROLE_PARAM& param : m_row->params)
        m_values.emplace_back(param.initial);
}

const char* RoleParams::GetKey(int i) const {
    return i >= 0 && i < GetCount() ? m_row->params[i].key : "";
}

int RoleParams::FindKey(const char* key) const {
    // A null key finds nothing, which lets callers pass the row's optional keys unchecked.
    for (int i = 0; key && i < GetCount(); i++)
        if (std::strcmp(m_row->params[i].key, key) == 0) return i;
    return -1;
}

SString RoleParams::Get(const char* key) const {
    const int i = FindKey(key);
    return i < 0 ? SString() : m_values[i];
}

bool RoleParams::Set(const char* key, const SString& value) {
    const int i = FindKey(key);
    if (i < 0) return false;
    m_values[i] = value;
    return true;
}

void RoleParams::Load(const SJsonObj& object) {
    for (int i = 0; i < GetCount(); i++) {
        const ROLE_PARAM& param = m_row->params[i];
        m_values[i] = object.GetString(param.key);
        // The fallback replaces saved empty texts too: a click event with an empty "rw" loads it
        // as "0".
        if (m_values[i].IsEmpty() && param.fallback) m_values[i] = param.fallback;
    }
}

void RoleParams::Save(SJsonObj& object) const {
    for (int i = 0; i < GetCount(); i++)
        object.SetString(m_row->params[i].key, m_values[i]);
}

void RoleParams::AppendLines(SString& text, bool full, PRoleView* view) const {
    if (!m_row || !full) return;
    for (const ROLE_LINE& line : m_row->lines) {
        AppendLine(text, line, view);
        // The gate's own line comes first; when it is not set it added nothing, and the lines
        // after it are skipped.
        if (line.kind == RoleLineKind::Gate && !IsSet(Get(line.key))) return;
    }
}

void RoleParams::AppendLine(SString& text, const ROLE_LINE& line, PRoleView* view) const {
    switch (line.kind) {
    case RoleLineKind::CameraOffset:
        AppendCameraOffset(text, line.label);
        return;
    case RoleLineKind::Screen:
        AppendScreen(text, line.label);
        return;
    case RoleLineKind::Excerpt:
        AppendExcerpt(text, Get(line.key), view);
        return;
    default:
        AppendValueLine(text, line, Get(line.key));
        return;
    }
}

void RoleParams::AppendCameraOffset(SString& text, const char* label) const {
    // A copy that can be changed, because Append below extends it in place.
    SString dx = Get("dx");
    const SString dy = Get("dy");
    // One value other than "0" is enough to show both: "3" and "0" give "3, 0".
    if (dx.Compare("0") == 0 && dy.Compare("0") == 0) return;
    AppendLabelled(text, label, dx.Append(", ").Append(dy));
}

void RoleParams::AppendScreen(SString& text, const char* label) const {
    const SString rx = Get("rx"), ry = Get("ry"), rw = Get("rw"), rh = Get("rh");
    if (rx.Compare("0") == 0 && ry.Compare("0") == 0 && rw.Compare("0") == 0 &&
        rh.Compare("0") == 0)
        return;
    SString screen = rx;
    // For example "10, 20  300, 40", with two spaces between position and size.
    screen.Append(", ").Append(ry).Append("  ").Append(rw).Append(", ").Append(rh);
    AppendValue(text, label, screen, IsParamReference(screen));
}

void RoleParams::AppendExcerpt(SString& text, const SString& sentence, PRoleView* view) const {
    // Ids past the int range saturate: they name no sentence.
    const int id = ParseInt(sentence.GetText());
    // INT_MAX is what an oversized id saturates to, so it is turned away like zero and negative
    // ids. Without a view there is nowhere to look the text up.
    if (!view || id <= 0 || id == INT_MAX) return;
    const SString excerpt = view->GetDialogSentenceText(Get("dialog"), id);
    if (!excerpt.IsEmpty()) text.Append("\n").Append(excerpt);
}

SString RoleParams::GetAssetName() const {
    if (!m_row) return SString();
    // For a switch event with an empty "player", the name comes from "player2". A type without a
    // fallback key passes null and gets an empty text.
    SString name = Get(m_row->assetKey);
    return name.IsEmpty() ? Get(m_row->assetFallbackKey) : name;
}

SString RoleParams::GetScenarioBoxName() const {
    return m_row ? Get(m_row->scenarioKey) : SString();
}

void RoleParams::SetScene(const char* name) {
    // A null name clears the scene instead of leaving the old one.
    if (m_row && m_row->sceneKey) Set(m_row->sceneKey, SString(name ? name : ""));
}
