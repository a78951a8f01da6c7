#pragma once
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

// The application as a page sees it, answering nothing and showing nothing: a
// project model of its own and a window, for programs that run a page without
// the application object.
class QuietShell : public PShell {
public:
    PProjectModel& GetProject() override { return project; }
    SGui& GetMainWindow() override { return window; }
    void ShowMessage(const char*) override {}
    bool AskYesNo(const char*) override { return answerYes; }
    int AskSaveProject() override { return -1; }
    bool OfferToSave() override { return false; }
    bool ConfirmDelete(const char*, const char*) override { return false; }
    bool IsMessageShown() const override { return false; }
    void ShowSheet(int, WPARAM, LPARAM, XPARAM*) override {}
    bool OkSheet(bool) override { return false; }
    bool CancelSheet() override { return false; }
    void CloseSheet() override {}
    PSheet* GetSheet(int) const override { return nullptr; }
    void ShowSheetView() override {}
    void RunBusyTask(int, WPARAM, LPARAM, XPARAM*) override {}
    PPage* GetPageOfKind(int) const override { return nullptr; }
    void OpenAsset(const char*) override {}
    bool OpenAsset(const char*, const char*, const FINDCODE_RESULT*, bool) override {
        return false;
    }
    bool RunFixProject(int, const SStringArray*) override { return false; }
    void CloseAllAssets() override {}
    void RefreshAssetList(int, bool) override {}
    void RefreshAssetThumbnail(const char*) override {}
    bool CloseAssetEditors(bool) override { return true; }
    bool SaveProject() override { return false; }
    void SetProgressText(const char*) override {}
    void SetStatusText(const char*) override {}
    void Log(const char*) override {}
    void SetLogView(SGuiText*) override {}
    void SetFunctionHint(const char*) override {}
    void UpdateTitle() override {}
    void SetModified(bool) override {}
    bool IsModified() const override { return false; }
    bool IsPreviewOn() const override { return previewOn; }

    PProjectHost host;
    PProjectModel project{host};
    SGui window;
    bool previewOn = false;
    bool answerYes = false;
};
