#pragma once
#include <memory>

#include "FuzzCoreRecords.h"
#include "editors/script/PGuiVisual.h"
#include "gui/core/SGuiCell.h"
#include "script/PInterpreter.h"

// A block view in a cell of 640 x 480 with its own interpreter as the process's,
// made at the first call and kept to the end.
struct FUZZ_BLOCKVIEW {
    FUZZ_BLOCKVIEW() {
        SetUpCoreRecords();
        Interpreter = &interpreter;
        auto made = std::make_unique<PGuiVisual>();
        view = made.get();
        cell.SetControl(std::move(made));
        view->Create(0);
        cell.laidOutSize = {640, 480};
    }
    PInterpreter interpreter;
    SGuiCell cell{nullptr, nullptr, nullptr};
    PGuiVisual* view = nullptr;
};

inline FUZZ_BLOCKVIEW& GetFuzzBlockView() {
    static FUZZ_BLOCKVIEW* made = new FUZZ_BLOCKVIEW;
    return *made;
}
