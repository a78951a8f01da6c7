/*
 * Keeps one column's texts, width and diagram document, and moves them to and from JSON. Load and
 * Save copy the diagram, so the section owns its document and shares nothing with the caller's
 * object.
 */
#include "graph/SGraphSection.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "graph/SGraphBoard.h"
#include "graph/base/GraphJson.h"

SGraphSection::SGraphSection(SGraphBoard* owner)
    : view(owner ? owner->view : nullptr), board(owner), diagram(std::make_unique<SJsonObj>()) {}

SGraphSection::~SGraphSection() = default;

// Clamps first, then rounds up: with a grid of 10, a wanted 100 becomes 128 and then 130. The step
// is at least 1, so a zero grid cannot divide by zero.
int SGraphSection::FitWidth(int wanted) const {
    int step = std::max(1, board ? board->grid : 1);
    int64_t clamped = std::clamp(wanted, kMinWidth, kMaxWidth);
    return int((clamped + step - 1) / step * step);
}

bool SGraphSection::Load(const SJsonObj& object) {
    name = object.GetString("name");
    desc = object.GetString("desc");
    const SJsonValue* value = SJsonItem::AsValue(object.Get("width"));
    bool isInt = value && value->GetType() == SJsonValue::TypeInt;
    // The clamp runs in 64 bits, so a huge stored number is limited before it is narrowed to int.
    int64_t wanted =
        isInt ? std::clamp<int64_t>(value->GetInt64(), kMinWidth, kMaxWidth) : kMinWidth;
    width = FitWidth(int(wanted));
    diagram = std::make_unique<SJsonObj>();
    if (const SJsonObj* source = FindJsonObj(object, "diagram")) diagram->CopyFrom(*source);
    return true;
}

bool SGraphSection::Save(SJsonObj& object) const {
    object.SetString("name", name);
    object.SetString("desc", desc);
    object.SetInt("width", width);
    object.GetObj("diagram")->CopyFrom(*diagram);
    return true;
}

bool SGraphSection::HasDiagram() const {
    const SJsonObj* diagramBoard = FindJsonObj(*diagram, "board");
    const SJsonArray* boxes = diagramBoard ? FindJsonArray(*diagramBoard, "boxes") : nullptr;
    return boxes && boxes->GetCount() > 0;
}
