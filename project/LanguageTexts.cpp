#include "project/LanguageTexts.h"

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "project/PProjectModel.h"

void ReadLanguageTexts(const PProjectModel& model, LanguageStrings& texts, const SJsonObj* object,
                       const char* key) {
    // A slot that holds no buffer keeps none: a scene's many labels fill few languages.
    for (SString& text : texts)
        if (text.GetCapacity() > 0) text = SString();
    const SJsonObj* source = object && key ? SJsonItem::AsObj(object->Get(key)) : object;
    if (!source) return;
    for (int p = 0; p < source->GetCount(); p++) {
        const LANGUAGE* language = model.FindLanguage(source->GetKeyAt(p));
        if (!language) continue;
        const SJsonValue* value = SJsonItem::AsValue(source->GetItemAt(p));
        texts[size_t(language->index)] = value ? value->GetString() : SString();
    }
}

void WriteLanguageTexts(const PProjectModel& model, const LanguageStrings& texts, SJsonObj* object,
                        const char* key) {
    if (!object) return;
    SJsonObj* target = key ? object->GetObj(key) : object;
    bool written[LanguageCount] = {};
    const SArray<LANGUAGE*>& projectLanguages = model.GetProjectLanguages();
    for (int i = 0; i < projectLanguages.GetCount(); i++) {
        const LANGUAGE* language = projectLanguages[i];
        if (language->id.IsEmpty()) continue;
        target->SetString(language->id.GetText(), texts[size_t(language->index)]);
        written[language->index] = true;
    }
    for (int slot = 0; slot < LanguageCount; slot++) {
        const LANGUAGE* language = model.GetLanguage(slot);
        const SString& text = texts[size_t(slot)];
        if (written[slot] || text.IsEmpty() || !language || language->id.IsEmpty()) continue;
        target->SetString(language->id.GetText(), text);
    }
}
