#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "project/AssetNames.h"
#include "project/PAssetProvider.h"
#include "project/PLibraryItems.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/PScenarioScripts.h"

// The tests' library item: the JSON it holds and whether its files unpack.
struct LIBRARY {
    std::string json;
    bool unpacks = true;
};

// A host of the project model that records what the model asks and tells it, in
// order, with the arguments: a moment as the steps the application takes at it.
// It also stands in for the asset pipeline, the scenario's boxes and the library.
class ProjectRecorder : public PProjectHost,
                        public PAssetProvider,
                        public PScenarioScripts,
                        public PLibraryItems {
public:
    std::vector<std::string> calls;
    // What the scenario page answers when asked to load the graph.
    bool scenarioLoads = true;
    // What the scenario page answers for its box scripts, and the object rebuild.
    bool boxScriptsChange = false;
    bool objectsUpdate = true;
    // Whether packing stills and updating objects change the asset's member, as a
    // repair that mends something does; the count of a run goes up at each change.
    bool assetsChange = false;
    int assetChanges = 0;
    // Runs as the stills of the named scene are packed, as a packer writing files would.
    std::function<void(const std::string&)> whilePacking;
    // What the boxes answer, in turn: a typed text (none: Cancel) and a button.
    // Without an answer left the name box is cancelled and the other box closed.
    std::deque<std::optional<std::string>> inputAnswers;
    std::deque<int> boxAnswers;
    // Runs as a box shows, as if the author did something meanwhile.
    std::function<void()> whileBoxShows;
    bool librariesStale = false;

    // Removes and answers the calls recorded so far.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    // The recorded calls whose name starts with the prefix.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
        return found;
    }

    void FlushPages() override { Record("FlushPages"); }
    void WritePagesIntoDocument() override { Record("WritePagesIntoDocument"); }
    void UpdateTitle() override { Record("UpdateTitle"); }
    void ShowMessage(const char* text) override { Record("ShowMessage", text); }
    void OpenWebSite(const char* address) override { Record("OpenWebSite", address); }

    // The answers of the upgrade's questions, taken in order; No once none are left.
    std::deque<bool> answers;
    bool AskYesNo(const char* text) override {
        Record("AskYesNo", text);
        if (answers.empty()) return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void OnModifiedChanged(bool modified) override { Record("OnModifiedChanged", modified); }
    void OnProjectOpened(SJsonObj& scenario) override {
        Record("OnProjectOpen");
        Record("LoadSwitches");
        Record("LoadScenario", std::to_string(scenario.GetCount()));
        if (scenarioLoads) Record("ShowNoBox");
        for (int kind = 0; kind < kAssetKindCount; kind++)
            RefreshAssetList(kind, /*refreshScripts=*/kind == kAssetEffect);
        Record("EnableProjectControls", true);
        Record("EnableProjectButtons", true);
        Record("PrepareRender", std::to_string(1.0f));
        Record("ReloadPreview");
    }
    void AddRecentProject(const char* path) override { Record("AddRecentProject", path); }
    void OnProjectShown() override {
        Record("ShowProjectToolbar");
        Record("SelectPage", std::string("1"));
    }
    void OnProjectClosing() override {
        for (const char* step : {"StopWebPreview", "CloseAllAssets", "ShowNoBox",
                                 "ClearScenarioView", "ClearBuildConsole", "OnProjectClose"})
            Record(step);
    }
    void OnProjectClosed() override {
        Record("ClearAssetLists");
        Record("ResetPages");
    }
    void OnProjectEnded() override {
        Record("EnableProjectControls", false);
        Record("EnableProjectButtons", false);
        Record("ShowStartPage");
    }
    void SetTip(const char* text) override { Record("SetTip", text); }
    void OnGameSettingsChanged() override { Record("ShowGameSettings"); }
    void OnSceneRoleChanged(const char* role) override { Record("RefreshSceneChoice", role); }

    // Asset moments: the lists refill and the editors close.
    void OnAssetAdded(int kind) override { OnAssetChanged(kind); }
    void OnAssetRenamed(int kind) override { OnAssetChanged(kind); }
    void OnAssetDeleted(int kind) override { OnAssetChanged(kind); }
    void OnAssetsAdded() override {
        for (int each = 0; each < kAssetKindCount; each++)
            RefreshAssetList(each, /*refreshScripts=*/each == kAssetKindCount - 1);
        Record("CloseAssetEditors", false);
    }
    void OnReferencesRenamed() override { Record("CloseAssetEditors", true); }

    // Scenario renaming and project repair.
    bool RenameBoxScriptReferences(const char* oldName, const char* newName) override {
        Record("RenameBoxScriptReferences", std::string(oldName) + " " + newName);
        return boxScriptsChange;
    }
    void SetProgressText(const char* text) override { Record("SetProgressText", text); }
    void SetStatusText(const char* text) override { Record("SetStatusText", text); }
    void PackStills(SJsonObj* scene, bool flag) override {
        Record("PackStills", GetAssetUid(scene).GetText() + std::string(flag ? " 1" : " 0"));
        if (assetsChange) scene->SetInt("repaired", ++assetChanges);
        if (whilePacking) whilePacking(GetAssetUid(scene).GetText());
    }
    bool UpdateObject(SJsonObj* object, bool force, bool silent) override {
        Record("UpdateObject", GetAssetUid(object).GetText() + std::string(force ? " force" : "") +
                                   (silent ? " silent" : ""));
        if (assetsChange) object->SetInt("repaired", ++assetChanges);
        return objectsUpdate;
    }
    void MakeThumbnail(const char* name, const char* folder) override {
        Record("MakeThumbnail", std::string(name) + " " + folder);
    }

    // Asset operations.
    bool ShowInputBox(const char* caption, SString& text, int selectFrom, uint32_t style) override {
        Record("ShowInputBox", std::string(caption) + " " + text.GetText() + " " +
                                   std::to_string(selectFrom) + " " + std::to_string(style));
        if (inputAnswers.empty()) return false;
        std::optional<std::string> answer = inputAnswers.front();
        inputAnswers.pop_front();
        if (answer) text = answer->c_str();
        return answer.has_value();
    }
    int ShowGuiBox(int kind, const char* caption, const char* text) override {
        Record("ShowGuiBox", std::to_string(kind) + " " + caption + " " + text);
        if (whileBoxShows) whileBoxShows();
        if (boxAnswers.empty()) return 0;
        int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    void RunBusyTask(int task, uint32_t parameter, const SStringArray* names) override {
        std::string argument = std::to_string(task) + " " + std::to_string(parameter);
        for (int i = 0; names && i < names->GetCount(); i++)
            argument += std::string(" ") + names->GetAt(i).GetText();
        Record("RunBusyTask", argument);
    }
    void ShowSheet(int sheet) override { Record("ShowSheet", std::to_string(sheet)); }
    bool AreLibrariesStale() const override { return librariesStale; }
    void OpenAsset(const char* name) override { Record("OpenAsset", name); }
    void CloseAsset(const char* name) override { Record("CloseAsset", name); }
    void Invalidate() override { Record("Invalidate"); }
    void ReplaceScenarioWords(const char* oldName, const char* newName) override {
        Record("ReplaceScenarioWords", std::string(oldName) + " " + newName);
    }
    bool LoadLibraryItemJson(const LIBRARY* item, SJsonObj& target) override {
        Record("LoadLibraryItemJson");
        SJsonObj content;
        if (!content.Parse(item->json.c_str(), nullptr)) return false;
        for (int i = 0; i < content.GetCount(); i++)
            content.CopyMemberTo(content.GetKeyAt(i), &target);
        return true;
    }
    bool ExtractLibraryItem(const LIBRARY* item, const char* folder) override {
        Record("ExtractLibraryItem", folder);
        return item->unpacks;
    }

private:
    void Record(const char* name) { calls.emplace_back(name); }
    void Record(const char* name, const std::string& argument) {
        calls.push_back(std::string(name) + " " + argument);
    }
    void Record(const char* name, const char* text) { Record(name, std::string(text ? text : "")); }
    void Record(const char* name, bool flag) { Record(name, std::string(flag ? "1" : "0")); }
    void RefreshAssetList(int kind, bool refreshScripts) {
        Record("RefreshAssetList", std::to_string(kind) + (refreshScripts ? " scripts" : ""));
    }
    void OnAssetChanged(int kind) {
        RefreshAssetList(kind, /*refreshScripts=*/true);
        Record("CloseAssetEditors", true);
    }
};

// A project model with the recorder as its host and providers.
class RecordingProject : public ProjectRecorder, public PProjectModel {
public:
    RecordingProject() : PProjectModel(static_cast<PProjectHost&>(*this)) {
        SetAssetProvider(this);
        SetScenarioScripts(this);
        SetLibraryItems(this);
    }
};
