// Opens a project document of the input (the bytes up to the first zero) on the
// project page of an offscreen main window, and edits it with the input's tail:
// every configuration is chosen and each of its grid rows takes the tail, the
// configuration rules store it under every key; a configuration is added for
// each platform, one duplicated and one removed; a named colour and the credits
// take the tail. The document must read again, every name the page makes must
// be the only one of its letters, and the project must close and open again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzProjectPage.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "project/BuildConfigs.h"
#include "project/VOCABULARY.h"

namespace {

// The platform list answers with the text given.
class ChoosingHost : public PProjectHost {
public:
    bool ShowListBox(const char*, const SStringArray&, SString& chosen) override {
        chosen = answer;
        return true;
    }
    SString answer;
};

// The project page with every delete confirmed.
struct PROJECTPAGEFUZZ : FuzzProjectPage<ChoosingHost> {
    PROJECTPAGEFUZZ() : FuzzProjectPage("ProjectPage") { shell.confirmDeletes = true; }
};

// Whether the name is the only one of its letters, in any case, among the chooser's.
bool IsOnlyName(const PPageProject& page, const SString& name) {
    SGuiList* list = page.buildConfig->GetList();
    const SArray<ID> rows = list->GetAllItems();
    int found = 0;
    for (int i = 0; i < rows.GetCount(); i++)
        if (list->GetSubText(rows[i], SGuiList::kRoot).Compare(name, false) == 0) found++;
    return found == 1;
}

SString GetChosen(const PPageProject& page) {
    SString text;
    page.buildConfig->GetText(text);
    return text;
}

// Every value row takes the tail; true when a name row took it.
bool EditEveryRow(PPageProject& page, SGuiList* grid, const SString& tail) {
    bool renamed = false;
    const SArray<ID> rows = grid->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        SGuiListSub* cell = grid->GetValueCell(rows[i]);
        if (!cell) continue;
        cell->text = tail;
        const int64_t answer =
            page.OnNotify(grid, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr);
        if (cell->key.Equals("name") && answer == 0) renamed = true;
    }
    return renamed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PROJECTPAGEFUZZ* fuzz = new PROJECTPAGEFUZZ;
    SString tail;
    if (!fuzz->OpenInput(data, size, tail)) return 0;
    PProjectModel& project = fuzz->shell.answering;
    PPageProject& page = fuzz->page;
    FuzzCheck(page.IsOpen(), "an open project binds the page");

    const int count = page.buildConfig->GetList()->GetAllItems().GetCount();
    for (int i = 0; i < count; i++) {
        page.buildConfig->SetSelection(i);
        page.ShowBuildSettings();
        if (EditEveryRow(page, page.buildProp, tail))
            FuzzCheck(IsBuildName(GetChosen(page)) && IsOnlyName(page, GetChosen(page)),
                      "a renamed configuration's name is sound and unique");
    }
    for (const BUILDKEY& key : kBuildKeys) {
        SJsonObj build;
        ApplyBuildSetting(build, key.key, tail);
    }
    for (const char* platform : kBuildPlatforms) {
        fuzz->shell.answeringHost.answer = platform;
        page.AddBuild();
        FuzzCheck(IsOnlyName(page, GetChosen(page)), "an added name is unique");
    }
    page.DuplicateBuild();
    FuzzCheck(IsOnlyName(page, GetChosen(page)), "a duplicate's name is unique");
    page.RemoveBuild();

    if (page.palette) EditEveryRow(page, page.palette, tail);
    if (page.creditsText) {
        page.creditsText->SetText(tail.GetText());
        page.OnNotify(page.creditsText, SGuiText::kNotifyChanged, 0, 0, nullptr);
    }
    fuzz->CheckDocumentReads();

    const SString path = project.GetProjectFilePath().GetFullPath();
    fuzz->Close();
    if (project.OpenProject(path.GetText(), false)) {
        page.OnProjectOpen();
        page.OnProjectClose();
        project.CloseProject();
    }
    return 0;
}
