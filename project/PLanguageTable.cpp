/*
 * Reads language documents into LANGUAGE records and the term table, which has one row per
 * interface text and one column per language slot. LoadBuiltIn has to run first, since it sets the
 * number of rows and ReadLanguage writes only within it. LoadCustom then appends records behind
 * the built-in slots, and ClearCustom drops them and blanks their columns. The lookups hand out
 * pointers to records that the table keeps owning.
 */
#include "project/PLanguageTable.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

const SJsonObj* MemberObj(const SJsonObj& document, int position) {
    return SJsonItem::AsObj(document.GetItemAt(position));
}

// A member's "settings" object, or null.
const SJsonObj* SettingsOf(const SJsonObj* member) {
    return member ? SJsonItem::AsObj(member->Get("settings")) : nullptr;
}

} // namespace

// Clearing the rows before the resize drops every old text, those in custom columns too. The
// resize has to come before the loop, because ReadLanguage fills no more rows than it finds.
void PLanguageTable::LoadBuiltIn(const SJsonObj& document) {
    m_builtIn.clear();
    m_terms.clear();
    const SJsonObj* first = MemberObj(document, 0);
    const SJsonArray* texts = first ? SJsonItem::AsArray(first->Get("texts")) : nullptr;
    m_terms.resize(size_t(texts ? texts->GetCount() : 0));
    for (int slot = 0; slot < kBuiltInLanguageCount; slot++)
        m_builtIn.push_back(ReadLanguage(slot, document.GetKeyAt(slot), MemberObj(document, slot)));
}

std::vector<SString> PLanguageTable::LoadCustom(const SJsonObj& document) {
    std::vector<SString> skipped;
    if (document.GetCount() < kCustomLanguageCount) return skipped;
    // The second condition counts records kept from an earlier load, so no slot beyond the last
    // custom one is handed out.
    for (int i = 0; i < kCustomLanguageCount && m_custom.size() < kCustomLanguageCount; i++) {
        const SJsonObj* member = MemberObj(document, i);
        const SJsonObj* settings = SettingsOf(member);
        // Texts are stored under the code: a second holder would take the first's texts.
        SString code = settings ? settings->GetString("id") : SString();
        // The search covers custom records added in earlier rounds too, so a code repeated within
        // the document is also caught.
        if (code.IsEmpty() || FindLanguage(code.GetText())) {
            skipped.push_back(document.GetKeyAt(i));
            continue;
        }
        // Counted from the records kept, not from i: with 13 built-in slots and member 1 skipped,
        // members 0 and 2 get slots 13 and 14. GetLanguage relies on this gapless order.
        int slot = kBuiltInLanguageCount + int(m_custom.size());
        m_custom.push_back(ReadLanguage(slot, document.GetKeyAt(i), member));
    }
    return skipped;
}

void PLanguageTable::ClearCustom() {
    m_custom.clear();
    for (TERM& term : m_terms)
        for (int slot = kBuiltInLanguageCount; slot < LanguageCount; slot++)
            term[size_t(slot)] = "";
}

std::unique_ptr<LANGUAGE> PLanguageTable::ReadLanguage(int slot, const char* key,
                                                       const SJsonObj* member) {
    auto language = std::make_unique<LANGUAGE>();
    language->index = slot;
    language->key = key;
    language->keyUpper = language->key.Upper();
    language->keyLower = language->key.Lower();
    language->displayName = language->key;
    language->displayName.SpaceBeforeCapitals();
    // Missing settings read as an empty object.
    const SJsonObj* settings = SettingsOf(member);
    SJsonObj none;
    if (!settings) settings = &none;
    language->id = settings->GetString("id");
    language->cjk = settings->GetBool("cjk");
    language->leftToRight = !settings->GetBool("rightToLeft");
    language->fast = settings->GetInt("fast");
    language->slow = settings->GetInt("slow");
    const SJsonArray* texts = member ? SJsonItem::AsArray(member->Get("texts")) : nullptr;
    // With 100 rows, a language of 120 texts loses its last 20, and one of 80 leaves the last 20
    // rows of its column as they were.
    int count = texts ? std::min(texts->GetCount(), int(m_terms.size())) : 0;
    for (int j = 0; j < count; j++)
        m_terms[size_t(j)][size_t(slot)] = texts->GetStringAt(j);
    return language;
}

template <class Match> LANGUAGE* PLanguageTable::FindFirst(Match match) const {
    for (const auto& language : m_builtIn)
        if (match(*language)) return language.get();
    for (const auto& language : m_custom)
        if (match(*language)) return language.get();
    return nullptr;
}

// Slot 14 is custom record 1. A built-in slot asked for before loading gives a negative custom
// index and so null.
LANGUAGE* PLanguageTable::GetLanguage(int slot) const {
    if (slot >= 0 && slot < int(m_builtIn.size())) return m_builtIn[size_t(slot)].get();
    int custom = slot - kBuiltInLanguageCount;
    if (custom >= 0 && custom < int(m_custom.size())) return m_custom[size_t(custom)].get();
    return nullptr;
}

LANGUAGE* PLanguageTable::FindLanguage(const char* id) const {
    // Without this test an empty code would match a record whose settings give none.
    if (!id || !*id) return nullptr;
    return FindFirst(
        [id](const LANGUAGE& language) { return language.id.Compare(id, false) == 0; });
}

LANGUAGE* PLanguageTable::FindLanguageByName(const char* key) const {
    if (!key || !*key) return nullptr;
    return FindFirst(
        [key](const LANGUAGE& language) { return language.key.Compare(key, false) == 0; });
}
