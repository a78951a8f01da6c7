#pragma once
#include <memory>
#include <utility>

#include "editors/script/PGuiVisual.h"
#include "gui/core/SGuiCell.h"

// A block view with the interface's fonts in a cell of the size.
struct BENCH_BLOCKVIEW {
    BENCH_BLOCKVIEW(int width, int height) {
        auto made = std::make_unique<PGuiVisual>();
        view = made.get();
        cell.SetControl(std::move(made));
        view->Create(0);
        view->SetPage(nullptr);
        cell.laidOutSize = {width, height};
    }
    SGuiCell cell{nullptr, nullptr, nullptr};
    PGuiVisual* view = nullptr;
};
