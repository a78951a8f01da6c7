// Version 12 gave scenes their back opacity, version 14 (there is no 13) made the
// dialog references of role graphs texts, and version 15 turned the old scenario
// box of type 261 into an "or" box and the role node 772 into 513.
#include "project/PVersioning.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

constexpr int kFullOpacity = 100;
// Role-graph members that refer to dialog sentences and choices.
constexpr const char* kDialogReferenceKeys[] = {"sentence", "sentence2", "choice", "said"};
constexpr int64_t kOldOrBoxType = 261;
constexpr int64_t kOldRoleNodeType = 772;
constexpr int64_t kRoleNodeType = 513;
// The two plugs an "or" box gains: an input at position 1 and an output at 3.
constexpr int kInputPlugPosition = 1;
constexpr int kOutputPlugPosition = 3;
constexpr int kInputPlugType = 2;
constexpr int kOutputPlugType = 3;

const SJsonValue* AsInteger(const SJsonItem* item) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    return value && value->GetType() == SJsonValue::TypeInt ? value : nullptr;
}

// One past the number, without running past the largest one.
int64_t NextAfter(int64_t id) {
    return id < std::numeric_limits<int64_t>::max() ? id + 1 : id;
}

// Boxes and plugs share the board's identifiers: new plugs start past the largest
// identifier in use, whatever "nextid" says.
int64_t GetFirstFreeId(const SJsonObj& board, const SJsonArray& boxes) {
    const SJsonValue* stored = AsInteger(board.Get("nextid"));
    int64_t next = stored ? stored->GetInt64() : 0;
    for (int i = 0; i < boxes.GetCount(); i++) {
        const SJsonObj* box = SJsonItem::AsObj(boxes.GetItemAt(i));
        if (!box) continue;
        if (const SJsonValue* id = AsInteger(box->Get("id")))
            next = std::max(next, NextAfter(id->GetInt64()));
        const SJsonArray* plugs = SJsonItem::AsArray(box->Get("plugs"));
        for (int j = 0; plugs && j < plugs->GetCount(); j++) {
            const SJsonObj* plug = SJsonItem::AsObj(plugs->GetItemAt(j));
            if (const SJsonValue* id = plug ? AsInteger(plug->Get("id")) : nullptr)
                next = std::max(next, NextAfter(id->GetInt64()));
        }
    }
    return next;
}

void SetPlug(SJsonObj& plug, int64_t id, int type) {
    plug.SetInt64("id", id);
    plug.SetInt("type", type);
}

// Makes a box of the old type an "or" box with an input and an output plug more.
void ChangeOrBox(SJsonObj& box, int64_t& nextId) {
    box.SetString("name", "or");
    SJsonArray* plugs = box.GetArray("plugs");
    plugs->AddObj(std::min(plugs->GetCount(), kInputPlugPosition));
    SetPlug(*plugs->GetObjAt(kInputPlugPosition), nextId, kInputPlugType);
    plugs->AddObj(-1);
    SetPlug(*plugs->GetObjAt(kOutputPlugPosition), NextAfter(nextId), kOutputPlugType);
    nextId = NextAfter(NextAfter(nextId));
}

} // namespace

bool PVersioning::UpgradeFromVersion11(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(11, projectFile, document, askFirst)) return false;
    SetVersion(*document, 12);
    SJsonArray* scenes = document->GetArray("scenes");
    for (int i = 0; i < scenes->GetCount(); i++) {
        SJsonObj* settings = scenes->GetObjAt(i)->GetObj("scene");
        settings->SetInt("backOpacityMin", kFullOpacity);
        settings->SetInt("backOpacityMax", kFullOpacity);
        settings->SetInt("backOpacitySpeed", kFullOpacity);
    }
    return WriteDocument(projectFile, *document);
}

bool PVersioning::UpgradeFromVersion12(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(12, projectFile, document, askFirst)) return false;
    SetVersion(*document, 14);
    SJsonArray* roles = document->GetArray("roles");
    for (int i = 0; i < roles->GetCount(); i++) {
        SJsonObj* board = roles->GetObjAt(i)->GetObj("graph")->GetObj("board");
        SArray<SJsonItem*> references;
        for (const char* key : kDialogReferenceKeys)
            board->CollectValues(references, key);
        for (int j = 0; j < references.GetCount(); j++) {
            SJsonValue* value = SJsonItem::AsValue(references[j]);
            if (value && value->GetType() == SJsonValue::TypeInt)
                value->SetString(SString(std::to_string(value->GetInt64())));
        }
    }
    return WriteDocument(projectFile, *document);
}

bool PVersioning::UpgradeFromVersion14(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(14, projectFile, document, askFirst)) return false;
    SetVersion(*document, 15);
    SJsonObj* board = document->GetObj("scenario")->GetObj("board");
    SJsonArray* boxes = board->GetArray("boxes");
    int64_t nextId = GetFirstFreeId(*board, *boxes);
    for (int i = 0; i < boxes->GetCount(); i++) {
        SJsonObj* box = boxes->GetObjAt(i);
        const SJsonValue* type = AsInteger(box->Get("type"));
        if (type && type->GetInt64() == kOldOrBoxType) ChangeOrBox(*box, nextId);
    }
    board->SetInt64("nextid", nextId);

    SJsonArray* roles = document->GetArray("roles");
    for (int i = 0; i < roles->GetCount(); i++) {
        SJsonObj* graphBoxes = roles->GetObjAt(i)->GetObj("graph")->GetObj("board");
        SArray<SJsonItem*> types;
        graphBoxes->GetArray("boxes")->CollectValues(types, "type");
        for (int j = 0; j < types.GetCount(); j++) {
            SJsonValue* type = SJsonItem::AsValue(types[j]);
            if (type && type->GetType() == SJsonValue::TypeInt &&
                type->GetInt64() == kOldRoleNodeType)
                type->SetInt(kRoleNodeType);
        }
    }
    return WriteDocument(projectFile, *document);
}
