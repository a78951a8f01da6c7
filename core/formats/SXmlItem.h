#pragma once
#include "core/containers/SArray.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// One element of an XML document: its name (namespace prefix included),
// attributes in document order, text, and the child elements it owns.
class SXmlItem {
public:
    // Construction.
    SXmlItem(SXmlItem* parent, const char* name);
    ~SXmlItem();
    SXmlItem(const SXmlItem&) = delete;
    SXmlItem& operator=(const SXmlItem&) = delete;

    // Editing.
    // Empties the attributes and the text and deletes every child; the name stays.
    void Clear();
    // The new child, or null when the name is not valid.
    SXmlItem* AddChild(const char* name);
    // The index of the new attribute, or -1 when the name is not valid or taken.
    int AddAttribute(const char* name, const char* value);
    void SetName(const char* name) { m_name = name; }
    void SetText(SString text) { m_text = std::move(text); }

    // Reading.
    const SString& GetName() const { return m_name; }
    const SString& GetText() const { return m_text; }
    SXmlItem* GetParent() const { return m_parent; }
    int GetChildCount() const { return m_children.GetCount(); }
    SXmlItem* GetChild(int index) const { return m_children[index]; }
    const SStringArray& GetAttributeNames() const { return m_attributeNames; }
    const SStringArray& GetAttributeValues() const { return m_attributeValues; }

    // Search; names compare without regard to the case of ASCII letters.
    SXmlItem* FindChild(const char* name) const;
    // The next element of the same name among the parent's children, or null.
    SXmlItem* GetNextSibling() const;
    // The value of the attribute "url", or an empty text.
    SString GetUrl() const;

private:
    SString m_name;
    SStringArray m_attributeNames; // no name twice
    SStringArray m_attributeValues;
    SString m_text;
    SArray<SXmlItem*> m_children; // owned
    SXmlItem* m_parent;
};

// Letters, digits and '_', or two such runs joined by one ':'.
bool IsXmlName(const char* text);
