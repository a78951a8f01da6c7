#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "project/LANGUAGE.h"
#include "shell/PPageAsset.h"
#include "tests/app/AppTest.h"

// The application with the later pages' hooks written to a log, and the questions
// and dialogs answered as told.
class RecordingApp : public TestApp {
public:
    using PApp::OnProjectEnded;
    using PApp::RunBusyTask;

    void RefreshScenePreviews() override { log.push_back("scene previews"); }
    int FindScenarioBox(const char* text) override {
        const auto found = boxNames.find(text);
        return found == boxNames.end() ? 0 : found->second;
    }
    bool SelectScenarioBox(int id) override {
        for (int box : boxIds)
            if (box == id) {
                log.push_back("select box " + std::to_string(id));
                return true;
            }
        return false;
    }
    void ExpandScenarioScript() override { log.push_back("expand script"); }
    void ShowHelpTab(int tab) override { log.push_back("help tab " + std::to_string(tab)); }
    void PlayQuick() override { log.push_back("play quick"); }
    void RefreshPuzzleStats() override { log.push_back("puzzle stats"); }
    void ImportTextsCsv(const char* path) override { log.push_back(std::string("csv ") + path); }
    SString GetHelpText(const char* name) override { return SString("help of ") + name; }
    void FindInDialog() override { log.push_back("dialog find"); }
    void SwitchScriptViews(bool blocks) override { log.push_back(blocks ? "blocks" : "text"); }
    // Writes a line into the stream it is given; fails without one.
    bool ExportDialogsHtml(const LANGUAGE& language, SStream* stream) override {
        log.push_back(std::string("html ") + language.keyUpper.GetText() + (stream ? "" : " none"));
        return stream && stream->WriteString("<html>", 6) == 6;
    }
    void OnPreviewSwitched(bool on) override { log.push_back(on ? "preview on" : "preview off"); }
    // The HTML export and the CSV import above run as the program's own would.
    bool IsCommandAvailable(uint32_t command) const override {
        return command == kCommandExportHtml || command == kCommandImportCsv ||
               PApp::IsCommandAvailable(command);
    }
    void RunBusyTask(int task, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        log.push_back("busy " + std::to_string(task) + " " + std::to_string(int(wParam)));
        if (runBusyTasks) PApp::RunBusyTask(task, wParam, lParam, x);
    }
    bool ShowInputBox(const char* caption, SString& text, int, uint32_t) override {
        log.push_back(std::string("input ") + caption + " [" + text.GetText() + "]");
        text = typed.c_str();
        return !typed.empty();
    }
    void ShowMessage(const char* text) override { log.push_back(std::string("message ") + text); }
    SString AskFolder(const char*) override { return SString(folder.c_str()); }

    // The messages shown since the last call; the log is emptied.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> messages;
        for (const std::string& line : log)
            if (line.rfind("message ", 0) == 0) messages.push_back(line.substr(8));
        log.clear();
        return messages;
    }

    std::vector<std::string> log;
    std::map<std::string, int> boxNames;
    std::vector<int> boxIds;
    bool runBusyTasks = false;
    std::string typed;
    std::string folder;
};

// An asset page of a kind that writes what it is asked to its application's log.
class RecordingAssetPage : public PPageAsset {
public:
    RecordingAssetPage(int pageKind, std::vector<std::string>& log)
        : m_kind(pageKind), m_log(log) {}
    int GetPageKind() const override { return m_kind; }
    bool Load(SJsonObj* json) override {
        m_log.push_back("load " + std::string(openName.GetText()));
        return acceptLoad && PPageAsset::Load(json);
    }
    void Reload() override { m_log.push_back("reload " + std::string(openName.GetText())); }
    void Save() override { m_log.push_back("save " + std::string(openName.GetText())); }
    void Close() override {
        m_log.push_back("close " + std::string(openName.GetText()));
        PPageAsset::Close();
    }
    void ShowFindResult(const FINDCODE_RESULT*) override { m_log.push_back("find result"); }
    void ShowPlace(const char* place) override { m_log.push_back(std::string("place ") + place); }

    bool acceptLoad = true;

private:
    int m_kind;
    std::vector<std::string>& m_log;
};

// The application above, with a project of roles, scenes and a dialog to open.
class RecordingAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_recording = UseApp<RecordingApp>();
    }
    RecordingApp& App() { return *m_recording; }

    // Binds a recording page for each asset kind and a plain page for the others.
    void BindAssetPages();
    // Opens a project of two roles, two scenes (the first played by the first
    // role), a dialog and an object.
    void OpenProject();
    RecordingAssetPage* AssetPage(int assetKind) { return m_assetPages[assetKind]; }

    RecordingApp* m_recording = nullptr;
    RecordingAssetPage* m_assetPages[7] = {};
};
