#pragma once
#include "core/formats/Forward.h"
#include "gui/core/SGuiBase.h"

// What the standard boxes ask of a diagram control (layout type "DIA"); the
// diagram framework above the toolkit implements it and enters the type in the
// control factory.
class SGuiDiagramView : public SGuiBase {
public:
    // Replaces the board by the one read from the object; false when it cannot be read.
    virtual bool Load(SJsonObj* object) = 0;
    // Clears the view and starts an empty board; false leaves it without one.
    virtual bool NewBoard() = 0;
    // Writes the board into the object's "board" member; true on success.
    virtual bool SaveBoardJson(SJsonObj* object) = 0;
    // Scrolls the view so that the centre of the selection's bounds is in the middle.
    virtual void CenterView() = 0;
};
