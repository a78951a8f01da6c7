#include "editors/scenario/PDlgRenameBox.h"

#include <utility>

#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/GUIWM.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "platform/Messages.h"
#include "project/Preferences.h"
#include "shell/EditorIcons.h"

namespace {

constexpr uint32_t kNotifyClicked = 4000;

} // namespace

PDlgRenameBox::PDlgRenameBox(const SStringArray& names, std::function<bool(const char*)> isTaken)
    : isTakenName(std::move(isTaken)) {
    oldNames.Assign(names);
    newNames.Assign(names);
}

PDlgRenameBox::~PDlgRenameBox() = default;

bool PDlgRenameBox::Open(SGui* parent) {
    SMem layout("BINARY", kLayoutResource);
    SJsonObj document;
    if (layout.GetSize() <= 0 || !document.Read(&layout, -1) ||
        !CreateFromJson(&document, parent ? parent->handle : nullptr, 0, /*design=*/false) ||
        !okButton || !chapterField || !sequenceField || !previewList)
        return false;
    images.Add(GetEditorIcon(kFirstEditorIcon + kGoodIcon));
    images.Add(GetEditorIcon(kFirstEditorIcon + kBadIcon));
    previewList->imageList = &images;
    Analyse();
    return true;
}

void PDlgRenameBox::BindControls() {
    const auto find = [this](uint32_t id) {
        SGuiBase* control = nullptr;
        controlsById.Find(ID{id}, control);
        return control;
    };
    okButton = dynamic_cast<SGuiButton*>(find(kOkId));
    chapterField = dynamic_cast<SGuiText*>(find(kChapterId));
    sequenceField = dynamic_cast<SGuiText*>(find(kSequenceId));
    previewList = dynamic_cast<SGuiList*>(find(kListId));
    if (previewList) {
        previewList->RemoveAllColumns();
        nameColumn = previewList->AddCol("", kNameWidth, 0, SGuiList::kLast);
        markColumn = previewList->AddCol("", kMarkWidth, 0, SGuiList::kLast);
    }
    LoadPlacement(kPreferencesMaker, kPreferencesProduct, kPlacementValue);
}

void PDlgRenameBox::Analyse() {
    for (int i = 0; i < oldNames.GetCount(); i++)
        rows.Add(previewList->AddTextItem(oldNames.GetAt(i).GetText(), SGuiList::kRoot,
                                          SGuiList::kLast, nameColumn));
    analysed = AnalyseBoxNames(oldNames);
    if (!analysed.chapter.IsEmpty()) chapterField->SetText(analysed.chapter.GetText());
    if (!analysed.sequence.IsEmpty()) {
        sequenceField->SetText(analysed.sequence.GetText());
        sequenceField->SelectAll();
    }
    Preview();
}

void PDlgRenameBox::Preview() {
    if (!chapterField || !sequenceField || !previewList) return;
    SString chapter;
    SString sequence;
    chapterField->GetText(chapter);
    sequenceField->GetText(sequence);
    const RENAME_PREVIEW preview =
        PreviewBoxNames(oldNames, analysed, chapter, sequence, isTakenName);
    for (size_t i = 0; i < preview.rows.size(); i++) {
        const RENAME_ROW& row = preview.rows[i];
        newNames.SetAt(int(i), row.name.GetText());
        if (int(i) >= rows.GetCount()) continue;
        previewList->SetSubText(rows[int(i)], row.name.GetText(), nameColumn);
        previewList->SetSubPartImage(rows[int(i)], row.mark, markColumn, 0);
    }
    error = preview.error;
    if (okButton) okButton->Enable(!error);
    previewList->Invalidate();
}

int64_t PDlgRenameBox::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kGuiLayoutLoaded:
        BindControls();
        return 0;
    case kGuiDestroying:
        okButton = nullptr;
        chapterField = sequenceField = nullptr;
        previewList = nullptr;
        return 0;
    case kGuiCloseRequest:
        if (modalRunning) EndModal(kResultCancel);
        return -1;
    case kGuiModalEnded:
        SavePlacement(kPreferencesMaker, kPreferencesProduct, kPlacementValue);
        return 0;
    case kGuiKeyDown:
        if (wParam == VK_RETURN && !error) EndModal(kResultOk);
        if (wParam == VK_ESCAPE) EndModal(kResultCancel);
        return 0;
    default:
        return SGui::OnMessage(code, wParam, lParam, x);
    }
}

int64_t PDlgRenameBox::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (code == kNotifyClicked) {
        if (sender->id == kOkId && !error) EndModal(kResultOk);
        if (sender->id == kCancelId) EndModal(kResultCancel);
    } else if (code == SGuiText::kNotifyChanged &&
               (sender == chapterField || sender == sequenceField)) {
        Preview();
    }
    return 0;
}
