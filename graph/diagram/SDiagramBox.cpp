/*
 * Reads and writes one box, sizes it and gives the points where links attach. x and y are the
 * stored position, while rect is derived from them and the text, so UpdateLayout has to follow any
 * change to x, y or value.
 */
#include "graph/diagram/SDiagramBox.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "graph/base/GraphJson.h"
#include "graph/base/GraphMeasure.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SGuiDiagram.h"

bool SDiagramBox::Load(const SJsonObj& object, const VEC2* offset) {
    id = object.GetInt("id");
    value = object.GetString("value");
    data = object.GetString("data");
    x = ReadJsonCoordinate(object, "x");
    y = ReadJsonCoordinate(object, "y");
    if (offset) {
        x = OffsetCoordinate(x, offset->x);
        y = OffsetCoordinate(y, offset->y);
    }
    if (board) board->RaiseNextId(id);
    return true;
}

bool SDiagramBox::Save(SJsonObj& object, const SArray<SDiagramBox*>&, bool) const {
    object.SetInt("type", GetType());
    object.SetInt("id", id);
    object.SetString("value", value);
    object.SetString("data", data);
    object.SetInt("x", x);
    object.SetInt("y", y);
    return true;
}

// Does nothing without a view, which supplies the text measure. A text 30 wide makes 38 with the
// margin and is raised to 50; one 120 wide gives 128.
void SDiagramBox::UpdateLayout() {
    if (!view) return;
    REC2 text = view->GetMeasure().MeasureTextBlock(value, kTextBox, kTextBox);
    rect.Set(x, y, std::max(kMinSize, text.w + kTextMargin),
             std::max(kMinSize, text.h + kTextMargin));
    if (board) board->UpdateLinkSides();
}

VEC2 SDiagramBox::GetSideMidpoint(int side) const {
    switch (side) {
    case 0:
        return VEC2{rect.x + rect.w / 2, rect.y};
    case 1:
        return VEC2{rect.x, rect.y + rect.h / 2};
    case 2:
        return VEC2{rect.x + rect.w, rect.y + rect.h / 2};
    // Any side other than 0, 1 or 2 counts as the bottom.
    default:
        return VEC2{rect.x + rect.w / 2, rect.y + rect.h};
    }
}
