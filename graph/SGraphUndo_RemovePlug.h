#pragma once
#include "graph/SGraphUndo_AddPlug.h"

// A plug removed from a box: the reverse of adding it.
class SGraphUndo_RemovePlug : public SGraphUndo_AddPlug {
public:
    using SGraphUndo_AddPlug::SGraphUndo_AddPlug;
    int GetType() const override { return kRemovePlug; }
    bool Undo() override { return PutPlugBack(); }
    bool Redo() override { return TakePlugOut(); }
};
