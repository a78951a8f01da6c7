// Version 4 renamed members of scenes and their events; version 5 repaired the
// text encoding and took Russian texts out of their old transliteration.
#include "project/PVersioning.h"

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "core/io/TildeText.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

namespace {

// How a scene event of version 3 becomes one of version 4. A null text leaves
// that member as it is.
struct EVENT_CHANGE {
    const char* oldName;
    const char* name;
    const char* param1;
    const char* param2;
    bool param1FromParam2 = false;
};
constexpr EVENT_CHANGE kEventChanges[] = {
    {"EXIT", nullptr, "", nullptr},
    {"EXECUTE", nullptr, "", nullptr},
    {"ENTER", nullptr, "", nullptr},
    {"LOAD", "ENTER", "LOAD", nullptr},
    {"ENTER SWITCH", "ENTER", "SWITCH", nullptr},
    {"ENTER WALK", "ENTER", "WALK", nullptr},
    {"CLICK", nullptr, nullptr, "", /*param1FromParam2=*/true},
    {"DOOR SKIP", "DOOR", nullptr, "SKIP"},
};

// Bytes of an old 8-bit character assignment and what they become, in the
// order they are repaired.
struct BYTE_REPAIR {
    const char* byte;
    const char* text;
};
constexpr BYTE_REPAIR kByteRepairs[] = {
    {"\xB6", "~"},     {"\xB9", "~011E"}, {"\xB2", "~0130"}, {"\xB3", "~015E"}, {"\xBC", "~011F"},
    {"\xBD", "~0131"}, {"\xBE", "~015F"}, {"\xB4", "'"},     {"\x92", "'"},     {"\xA0", " "},
};

// Objects whose Russian member names a file or holds the credits: kept as written.
constexpr const char* kUnconvertedParents[] = {"credits", "ogg", "srt", "agv"};

void ChangeEvent(SJsonObj& event) {
    SString name = event.GetString("name");
    for (const EVENT_CHANGE& change : kEventChanges) {
        if (!name.Equals(change.oldName)) continue;
        if (change.name) event.SetString("name", change.name);
        if (change.param1FromParam2) event.SetString("param1", event.GetString("param2"));
        if (change.param1) event.SetString("param1", change.param1);
        if (change.param2) event.SetString("param2", change.param2);
        return;
    }
}

bool IsUnconvertedParent(const SString& key) {
    for (const char* parent : kUnconvertedParents)
        if (key.Equals(parent)) return true;
    return false;
}

} // namespace

bool PVersioning::UpgradeFromVersion3(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(3, projectFile, document, askFirst)) return false;
    SetVersion(*document, 4);
    SJsonArray* scenes = document->GetArray("scenes");
    for (int i = 0; i < scenes->GetCount(); i++) {
        SJsonObj* scene = scenes->GetObjAt(i);
        scene->RenameKey("sheets", "grids");
        SJsonArray* objects = scene->GetArray("objects");
        for (int j = 0; j < objects->GetCount(); j++)
            objects->GetObjAt(j)->RenameKey("sheets", "grids");
        SJsonArray* goals = scene->GetArray("goals");
        for (int j = 0; j < goals->GetCount(); j++)
            goals->GetObjAt(j)->RenameKey("states", "steps");
        SJsonArray* events = scene->GetArray("events");
        for (int j = 0; j < events->GetCount(); j++)
            ChangeEvent(*events->GetObjAt(j));
    }
    return WriteDocument(projectFile, *document);
}

bool PVersioning::UpgradeFromVersion4(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(4, projectFile, document, askFirst)) return false;
    // The file as the previous step wrote it: the repairs work on its bytes.
    SMem text;
    text.LoadFile(projectFile);
    int repairs = 0;
    for (const BYTE_REPAIR& repair : kByteRepairs)
        repairs += text.ReplaceAll(repair.byte, repair.text, 0);
    if (repairs > 0 && !document->Read(&text, -1)) return false;
    SetVersion(*document, 5);

    SArray<SJsonItem*> values;
    document->CollectValues(values, "Russian");
    for (int i = 0; i < values.GetCount(); i++) {
        SJsonValue* value = SJsonItem::AsValue(values[i]);
        if (!value || value->GetType() != SJsonValue::TypeString) continue;
        SJsonItem* container = document->FindParent(value, nullptr);
        SString parentKey =
            container && container->IsObj() ? document->GetKeyOf(container) : SString();
        if (IsUnconvertedParent(parentKey)) continue;
        SString converted;
        // Characters the game's fonts lack still convert: only the old code matters here.
        bool allSupported = true;
        if (!ConvertLegacyText(converted, value->PeekString().GetText(), &allSupported)) {
            m_model.GetHost().ShowMessage(("Character not found in\r\n\r\n" + value->PeekString()).GetText());
            return false;
        }
        value->SetString(converted);
    }
    return WriteDocument(projectFile, *document);
}
