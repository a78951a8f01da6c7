#pragma once
#include "core/formats/SJsonObj.h"
#include "graph/SGraphUndo.h"

// A plug added to a box: undo removes it, redo puts it back from its saved JSON.
// Nothing in the framework records it; editors that add plugs do.
class SGraphUndo_AddPlug : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
    int GetType() const override { return kAddPlug; }
    bool Undo() override { return TakePlugOut(); }
    bool Redo() override { return PutPlugBack(); }

    int boxId = 0;
    int plugId = 0;
    int plugIndex = 0;
    SJsonObj plug;

protected:
    bool TakePlugOut() const;
    bool PutPlugBack() const;
};
