/*
 * Turns the open layout into its JSON document and keeps the ids in the header beside it in step.
 * Save has WriteLayout build the document in memory and stores it in one go. Only when that has
 * worked does UpdateIdHeader load gui.h, swap the block and store it again.
 */
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "gui/core/SGuiBase.h"
#include "gui/designer/DesignerValues.h"
#include "gui/designer/LayoutIdHeader.h"
#include "gui/designer/SGuiEditor.h"

namespace {

constexpr const char* kHeaderName = "gui.h";
constexpr int kIndented = 1;

} // namespace

bool SGuiEditor::WriteLayout(SStream* stream) {
    if (!open || !stream) return false;
    SJsonObj layout;
    if (!designedWindow.SaveLayout(&layout, nullptr)) return false;
    // The size comes from the editor's own width and height, because the designed window is
    // resized to fit the preview panel.
    layout.SetInt("width", width);
    layout.SetInt("height", height);
    return layout.Write(stream, kIndented, 0);
}

bool SGuiEditor::UpdateIdHeader() {
    SPath path(fileName.GetText());
    const SString title = path.GetTitle();
    // The title names every line of the block, which is compiled later.
    if (!IsIdentifier(title.GetText()) || !path.SetFileName(kHeaderName)) return false;
    const SString headerPath = path.GetFullPath();
    SMem header;
    if (!header.LoadFile(headerPath.GetText())) return false;
    SArray<SGuiBase*> controls;
    designedWindow.GetControls(controls);
    // Filled side by side: the same index in names and ids belongs to the same control.
    SStringArray names;
    SArray<uint32_t> ids;
    for (int i = 0; i < controls.GetCount(); i++) {
        names.Add(controls[i]->name.GetText());
        ids.Add(controls[i]->id);
    }
    ReplaceIdBlock(header, title, MakeIdBlock(title, names, ids));
    return header.SaveFile(headerPath.GetText());
}

void SGuiEditor::Save() {
    if (!open || fileName.IsEmpty()) return;
    // The old file stays whole until the new document is complete and on disk.
    SMem document;
    if (!WriteLayout(&document) || !document.SaveFile(fileName.GetText())) return;
    UpdateIdHeader();
}
