/*
 * Builds and searches a tree of XML elements. AddChild and AddAttribute put names through
 * IsXmlName first, so a refused name leaves the element unchanged, while the constructor and
 * SetName take theirs unchecked. A child points back to its parent, which lets GetNextSibling
 * search the list it stands in.
 */
#include "core/formats/SXmlItem.h"

namespace {

bool SameName(const SString& a, const char* b) {
    return a.Compare(b, /*caseSensitive=*/false) == 0;
}

} // namespace

SXmlItem::SXmlItem(SXmlItem* parent, const char* name) : m_name(name), m_parent(parent) {}

SXmlItem::~SXmlItem() {
    Clear();
}

void SXmlItem::Clear() {
    m_attributeNames.DeleteAll();
    m_attributeValues.DeleteAll();
    m_text = "";
    m_children.DeleteAll();
}

SXmlItem* SXmlItem::AddChild(const char* name) {
    if (!IsXmlName(name)) return nullptr;
    auto* child = new SXmlItem(this, name);
    m_children.Add(child);
    return child;
}

int SXmlItem::AddAttribute(const char* name, const char* value) {
    if (!IsXmlName(name) || m_attributeNames.Find(name) >= 0) return -1;
    // An attribute's name and value share one index in two parallel lists, so both must grow
    // together.
    m_attributeValues.Add(value);
    return m_attributeNames.Add(name);
}

SXmlItem* SXmlItem::FindChild(const char* name) const {
    if (!name || !*name) return nullptr;
    for (int i = 0; i < m_children.GetCount(); i++)
        if (SameName(m_children[i]->m_name, name)) return m_children[i];
    return nullptr;
}

SXmlItem* SXmlItem::GetNextSibling() const {
    if (!m_parent) return nullptr;
    const SArray<SXmlItem*>& siblings = m_parent->m_children;
    int index = siblings.Find(const_cast<SXmlItem*>(this));
    if (index < 0) return nullptr;
    for (int i = index + 1; i < siblings.GetCount(); i++)
        if (SameName(siblings[i]->m_name, m_name.GetText())) return siblings[i];
    return nullptr;
}

SString SXmlItem::GetUrl() const {
    return m_attributeValues.GetString(m_attributeNames.Find("url"));
}

bool IsXmlName(const char* text) {
    if (!text) return false;
    int runs = 0;
    int runLength = 0;
    for (const char* p = text;; p++) {
        char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_') {
            runLength++;
            continue;
        }
        // A run ends at ':' or the terminator and must not be empty: "a:b" passes, while "", ":b",
        // "a:" and "a:b:c" fail, the last at its second ':'.
        if (runLength == 0 || (c != ':' && c != 0)) return false;
        runs++;
        if (c == 0) return true;
        if (runs == 2) return false;
        runLength = 0;
    }
}
