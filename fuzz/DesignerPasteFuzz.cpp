// Pastes a control description of arbitrary bytes into a designer's layout,
// first into an empty cell, then over the pasted control, shows its property
// rows and tree, draws the preview and writes the layout document.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "gui/RegisterToolkit.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/designer/SGuiEditor.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace {

// The framework on the offscreen display, as the test programs run it, and a
// window whose one cell holds a designer.
struct FuzzSetup {
    FuzzSetup() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        framework = std::make_unique<SFramework>(1, argv, 12.0f);
        RegisterToolkit();
        SJsonObj document;
        document.Parse(R"({"width":900,"height":400,"root":{"type":1,"ctrl":{"type":4539476}}})",
                       nullptr);
        if (!host.CreateFromJson(&document, nullptr, 0, false)) __builtin_trap();
        editor = dynamic_cast<SGuiEditor*>(host.rootCell.ownerControl.get());
        if (!editor) __builtin_trap();
    }
    char program[13] = "VarnokStudio";
    char* argv[1] = {program};
    std::unique_ptr<SFramework> framework;
    SGui host;
    SGuiEditor* editor = nullptr;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetup& setup = GetSetup();
    SGuiEditor& editor = *setup.editor;
    editor.New();
    const std::string text(reinterpret_cast<const char*>(data), size);
    editor.SelectCell(&editor.designedWindow.rootCell);
    editor.AddCell(SGuiCell::kColumns, /*inside=*/true);
    for (int pass = 0; pass < 2; pass++)
        editor.PasteControlText(SString(text.c_str()));
    editor.SelectCell(editor.GetSelectedCell());
    editor.BuildTree(nullptr, ID(31));
    setup.host.Paint();
    SMem document;
    if (!editor.WriteLayout(&document)) __builtin_trap();
    MSG msg;
    while (platform::PeekMessage(msg)) {
    }
    return 0;
}
