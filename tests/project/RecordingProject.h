#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "project/PProjectModel.h"

// The tests' library item: the JSON it holds and whether its files unpack.
struct LIBRARY {
    std::string json;
    bool unpacks = true;
};

// A project model whose hooks into the shell and the pages record their calls,
// in order, with their arguments.
class RecordingProject : public PProjectModel {
public:
    std::vector<std::string> calls;
    // What the scenario page answers when asked to load the graph.
    bool scenarioLoads = true;
    // What the scenario page answers for its box scripts, and the object rebuild.
    bool boxScriptsChange = false;
    bool objectsUpdate = true;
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

protected:
    void OnModifiedChanged(bool modified) override { Record("OnModifiedChanged", modified); }
    void OnProjectOpen() override { Record("OnProjectOpen"); }
    void LoadSwitches() override { Record("LoadSwitches"); }
    bool LoadScenario(SJsonObj& scenario) override {
        Record("LoadScenario", std::to_string(scenario.GetCount()));
        return scenarioLoads;
    }
    void ShowNoBox() override { Record("ShowNoBox"); }
    void RefreshAssetList(int kind, bool refreshScripts) override {
        Record("RefreshAssetList", std::to_string(kind) + (refreshScripts ? " scripts" : ""));
    }
    void EnableProjectControls(bool enable) override { Record("EnableProjectControls", enable); }
    void EnableProjectButtons(bool enable) override { Record("EnableProjectButtons", enable); }
    void PrepareRender(float scale) override { Record("PrepareRender", std::to_string(scale)); }
    void ReloadPreview() override { Record("ReloadPreview"); }
    void AddRecentProject(const char* path) override { Record("AddRecentProject", path); }
    void ShowProjectToolbar() override { Record("ShowProjectToolbar"); }
    void SelectPage(int page) override { Record("SelectPage", std::to_string(page)); }
    void StopWebPreview() override { Record("StopWebPreview"); }
    void CloseAllAssets() override { Record("CloseAllAssets"); }
    void ClearScenarioView() override { Record("ClearScenarioView"); }
    void ClearBuildConsole() override { Record("ClearBuildConsole"); }
    void OnProjectClose() override { Record("OnProjectClose"); }
    void ClearAssetLists() override { Record("ClearAssetLists"); }
    void ResetPages() override { Record("ResetPages"); }
    void SetTip(const char* text) override { Record("SetTip", text); }
    void ShowStartPage() override { Record("ShowStartPage"); }
    void ShowGameSettings() override { Record("ShowGameSettings"); }
    void RefreshSceneChoice(const char* role) override { Record("RefreshSceneChoice", role); }

    // Scenario renaming and project repair.
    bool RenameBoxScriptReferences(const char* oldName, const char* newName) override {
        Record("RenameBoxScriptReferences", std::string(oldName) + " " + newName);
        return boxScriptsChange;
    }
    void CloseAssetEditors(bool discard) override { Record("CloseAssetEditors", discard); }
    void SetProgressText(const char* text) override { Record("SetProgressText", text); }
    void SetStatusText(const char* text) override { Record("SetStatusText", text); }
    void PackStills(SJsonObj* scene, bool flag) override {
        Record("PackStills", GetAssetUid(scene).GetText() + std::string(flag ? " 1" : " 0"));
    }
    bool UpdateObject(SJsonObj* object, bool force, bool silent) override {
        Record("UpdateObject", GetAssetUid(object).GetText() + std::string(force ? " force" : "") +
                                   (silent ? " silent" : ""));
        return objectsUpdate;
    }
    void MakeThumbnail(const char* name, const char* folder) override {
        Record("MakeThumbnail", std::string(name) + " " + folder);
    }
    void RefreshAssetPreviews() override { Record("RefreshAssetPreviews"); }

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
};
