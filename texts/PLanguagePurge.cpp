#include "texts/PLanguagePurge.h"

#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SStringArray.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"

namespace {

// A language is kept by a text value of "1" or "True" in any letter case.
bool IsSwitchedOn(const SJsonObj* languages, const LANGUAGE& language) {
    const SJsonValue* value = SJsonItem::AsValue(languages->Get(language.keyLower.GetText()));
    if (!value || value->GetType() != SJsonValue::TypeString) return false;
    const SString text = value->GetString();
    return text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
}

bool IsProjectLanguage(const PProjectModel& project, const LANGUAGE* language) {
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        if (languages[i] == language) return true;
    return false;
}

// Every text object of the element's member, for each object of the array.
bool PurgeEach(const SStringArray& purgeList, SJsonArray* array, const char* key) {
    bool purged = false;
    for (int i = 0; i < CountOf(array); i++)
        purged |= PLanguagePurge::PurgeTextLanguages(purgeList, ReadObj(ReadObjAt(array, i), key));
    return purged;
}

} // namespace

PLanguagePurge::PLanguagePurge(PProjectModel& project) : m_project(project) {}

bool PLanguagePurge::ListPurgedLanguages(SStringArray& purgeList) const {
    const SJsonObj* languages =
        ReadObj(ReadObj(ReadObj(&m_project.GetProjectDocument(), "project"), "game"), "languages");
    if (!languages) return false;
    for (int slot = 0; slot < LanguageCount; slot++) {
        const LANGUAGE* language = m_project.GetLanguage(slot);
        if (!language || language->id.IsEmpty()) continue;
        if (IsProjectLanguage(m_project, language) || IsSwitchedOn(languages, *language)) continue;
        purgeList.AddSorted(language->id.GetText());
    }
    return true;
}

bool PLanguagePurge::PurgeUnusedLanguages() {
    if (!m_project.IsProjectOpen()) return false;
    SStringArray purgeList(SStringArray::NoCase);
    if (!ListPurgedLanguages(purgeList) || purgeList.GetCount() == 0) return false;
    bool purged = false;
    SArray<SJsonObj*> assets;
    m_project.ListAssetsSorted(assets, "O");
    for (int i = 0; i < assets.GetCount(); i++) {
        purged |= PurgeTextLanguages(purgeList, ReadObj(ReadObj(assets[i], "object"), "title"));
        purged |= PurgeEach(purgeList, ReadArray(assets[i], "subs"), "title");
    }
    assets.RemoveAll();
    m_project.ListAssetsSorted(assets, "S");
    for (int i = 0; i < assets.GetCount(); i++) {
        SJsonArray* labels = ReadArray(assets[i], "labels");
        for (int k = 0; k < CountOf(labels); k++) {
            SJsonObj* label = ReadObjAt(labels, k);
            purged |= PurgeTextLanguages(purgeList, ReadObj(label, "title"));
            purged |= PurgeTextLanguages(purgeList, ReadObj(label, "text"));
        }
        purged |= PurgeEach(purgeList, ReadArray(assets[i], "doors"), "title");
    }
    assets.RemoveAll();
    m_project.ListAssetsSorted(assets, "D");
    for (int i = 0; i < assets.GetCount(); i++) {
        SArray<SJsonItem*> texts;
        assets[i]->CollectTexts(texts);
        for (int k = 0; k < texts.GetCount(); k++)
            purged |= PurgeTextLanguages(purgeList, SJsonItem::AsObj(texts[k]));
    }
    assets.RemoveAll();
    m_project.ListAssetsSorted(assets, "C");
    for (int i = 0; i < assets.GetCount(); i++) {
        SJsonObj* cinematic = ReadObj(assets[i], "cinematic");
        for (const char* key : {"ogg", "srt", "mp4"})
            purged |= PurgeTextLanguages(purgeList, ReadObj(cinematic, key));
    }
    return purged;
}

bool PLanguagePurge::PurgeTextLanguages(const SStringArray& purgeList, SJsonObj* texts) {
    if (!texts) return false;
    std::vector<SString> keys;
    for (int i = 0; i < texts->GetCount(); i++)
        keys.emplace_back(texts->GetKeyAt(i));
    bool removed = false;
    for (const SString& key : keys) {
        if (purgeList.FindSorted(key.GetText()) < 0) continue;
        removed |= texts->RemoveAt(texts->FindKey(key.GetText()));
    }
    return removed;
}
