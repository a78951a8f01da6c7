/*
 * Finds text in the boxes of a dialog tree and reads box texts and typed ids. FindBoxText tries
 * the direct children first and then walks down their branches with its own stack, calling
 * FindInChildren on each box it visits. The start child and position count just for the direct
 * children; the branches below are searched in full, including those of children before the start.
 */
#include "dialog/BoxSearch.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"

namespace {

constexpr int kDecimalBase = 10;

// The first match in the texts of the box's children from the start child.
bool FindInChildren(const SJsonObj* box, const SString& search, const SJsonObj* start, int position,
                    const SString& key, TEXT_MATCH& match) {
    const SJsonArray* children = ReadBoxChildren(box);
    if (!children) return false;
    // Stays 0 when start is null or not among the children, so the search then begins at the first
    // child.
    int first = 0;
    for (int i = 0; start && i < children->GetCount(); i++)
        if (children->GetItemAt(i) == start) first = i;
    for (int i = first; i < children->GetCount(); i++) {
        SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i));
        if (!child) continue;
        // The position applies to the start child alone, with a negative one taken as 0.
        const int from = child == start ? std::max(position, 0) : 0;
        const int found = ReadBoxText(child, key).FindNoCase(search.GetText(), from);
        if (found >= 0) {
            match = TEXT_MATCH{child, found};
            return true;
        }
    }
    return false;
}

} // namespace

bool FindBoxText(SJsonObj* box, const SString& search, const SJsonObj* start, int position,
                 const SString& key, TEXT_MATCH& match) {
    match = TEXT_MATCH();
    if (!box || search.IsEmpty() || key.IsEmpty()) return false;
    if (FindInChildren(box, search, start, position, key, match)) return true;
    // Each child's branch in order, its own children's texts before their branches:
    // the boxes whose children are still to be searched, the next one last.
    std::vector<const SJsonObj*> pending;
    auto pushChildren = [&pending](const SJsonObj* parent) {
        const SJsonArray* children = ReadBoxChildren(parent);
        // Pushes from last to first so that the first child is popped first. With children A and
        // B, A comes off the stack, its own children go on top of B, and B waits until A's branch
        // is done.
        for (int i = children ? children->GetCount() - 1 : -1; i >= 0; i--)
            if (const SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i)))
                pending.push_back(child);
    };
    pushChildren(box);
    while (!pending.empty()) {
        const SJsonObj* next = pending.back();
        pending.pop_back();
        if (FindInChildren(next, search, nullptr, 0, key, match)) return true;
        pushChildren(next);
    }
    return false;
}

SString ReadBoxText(const SJsonObj* box, const SString& key) {
    const SJsonObj* texts = box ? SJsonItem::AsObj(box->Get("text")) : nullptr;
    return texts && !key.IsEmpty() ? texts->GetString(key.GetText()) : SString();
}

int ParseBoxId(const SString& text) {
    int64_t id = 0;
    for (const char* c = text.GetText(); *c >= '0' && *c <= '9'; c++) {
        id = id * kDecimalBase + (*c - '0');
        // Checking after each digit keeps the 64-bit sum far from overflow: 2147483647 is
        // accepted, 2147483648 gives -1. "12ab" gives 12, and "-5" gives 0 because the sign is no
        // digit.
        if (id > INT_MAX) return -1;
    }
    return int(id);
}
