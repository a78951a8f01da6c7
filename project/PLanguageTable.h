#pragma once
#include <memory>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "project/LANGUAGE.h"

// The application's 17 language slots and the runtime's interface texts (the
// term table). The built-in languages are loaded once at start-up from the
// program's language document; the project's own languages, from a document
// of the same layout, live while the project is open.
class PLanguageTable {
public:
    PLanguageTable() = default;
    PLanguageTable(const PLanguageTable&) = delete;
    PLanguageTable& operator=(const PLanguageTable&) = delete;

    // Loading. The built-in slots always become 13 records from the document's
    // first 13 members (records of empty names where it has fewer); the term
    // table takes one entry per text of the first member. Custom languages come
    // from the first four members, and only when the document has at least four;
    // one whose code is empty or already held (letter case ignored) is left out,
    // the next taking its slot. Answers the names of those left out.
    void LoadBuiltIn(const SJsonObj& document);
    std::vector<SString> LoadCustom(const SJsonObj& document);
    // Deletes the custom records and their texts in the term table.
    void ClearCustom();

    // Lookups; records stay valid until the table changes.
    // Null outside 0..16 and for a custom slot without a record.
    LANGUAGE* GetLanguage(int slot) const;
    // By code, then by name, letter case ignored, slots in order; null for
    // none or an empty text.
    LANGUAGE* FindLanguage(const char* id) const;
    LANGUAGE* FindLanguageByName(const char* key) const;

    // The term table, in the order of the texts of the language document.
    const std::vector<TERM>& GetTerms() const { return m_terms; }

private:
    // A record of the slot from a member of a language document, its texts
    // entered in the term table.
    std::unique_ptr<LANGUAGE> ReadLanguage(int slot, const char* key, const SJsonObj* member);
    template <class Match> LANGUAGE* FindFirst(Match match) const;

    std::vector<std::unique_ptr<LANGUAGE>> m_builtIn;
    std::vector<std::unique_ptr<LANGUAGE>> m_custom;
    std::vector<TERM> m_terms;
};
