/*
 * Keeps the list of languages switched on in the project and picks the native and the default one
 * from it. LoadProjectLanguages fills the list from the game's "languages" member and the other
 * methods read it, so it must run again after that member's switches change.
 */
#include "project/PProjectModel.h"

namespace {

// A language is switched on when its member reads as a non-zero number.
bool IsSwitchedOn(const SJsonObj* languages, const LANGUAGE& language) {
    return languages && ParseInt(languages->GetString(language.keyLower.GetText()).GetText()) != 0;
}

} // namespace

// The list follows the slot order, which decides the language GetChosenLanguage falls back to.
void PProjectModel::LoadProjectLanguages() {
    m_projectLanguages.RemoveAll();
    const SJsonObj* languages = FindGameMember("languages");
    for (int slot = 0; slot < LanguageCount; slot++) {
        LANGUAGE* language = GetLanguage(slot);
        if (language && IsSwitchedOn(languages, *language)) m_projectLanguages.Add(language);
    }
}

// A stored name that is unknown or belongs to a language switched off gives the first language of
// the list instead. The result is null when no project is open or the list is empty, so callers
// must test it.
LANGUAGE* PProjectModel::GetChosenLanguage(const char* member) const {
    if (!IsProjectOpen() || m_projectLanguages.GetCount() == 0) return nullptr;
    const SJsonObj* languages = FindGameMember("languages");
    SString name = languages ? languages->GetString(member) : SString();
    LANGUAGE* language = FindLanguageByName(name.GetText());
    return language && IsSwitchedOn(languages, *language) ? language : m_projectLanguages[0];
}

LANGUAGE* PProjectModel::GetNativeLanguage() const {
    return GetChosenLanguage("native");
}

LANGUAGE* PProjectModel::GetDefaultLanguage() const {
    return GetChosenLanguage("default");
}

SString PProjectModel::GetNativeLanguageName() const {
    const LANGUAGE* language = GetNativeLanguage();
    return language ? language->key : SString();
}

SString PProjectModel::GetDefaultLanguageName() const {
    const LANGUAGE* language = GetDefaultLanguage();
    return language ? language->key : SString();
}

SString PProjectModel::GetNativeLanguageKey() const {
    const LANGUAGE* language = GetNativeLanguage();
    return language ? language->id : SString();
}

SStringArray PProjectModel::ListProjectLanguages(bool upper) const {
    SStringArray names;
    for (int i = 0; i < m_projectLanguages.GetCount(); i++) {
        const LANGUAGE* language = m_projectLanguages[i];
        // Sorting breaks the link to m_projectLanguages: an index into the result is no index into
        // that list.
        names.AddSorted((upper ? language->keyUpper : language->key).GetText());
    }
    return names;
}
