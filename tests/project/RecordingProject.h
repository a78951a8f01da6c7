#pragma once
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "project/PProjectModel.h"

// A project model whose hooks into the shell and the pages record their calls,
// in order, with their arguments.
class RecordingProject : public PProjectModel {
public:
    std::vector<std::string> calls;
    // What the scenario page answers when asked to load the graph.
    bool scenarioLoads = true;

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

private:
    void Record(const char* name) { calls.emplace_back(name); }
    void Record(const char* name, const std::string& argument) {
        calls.push_back(std::string(name) + " " + argument);
    }
    void Record(const char* name, const char* text) { Record(name, std::string(text ? text : "")); }
    void Record(const char* name, bool flag) { Record(name, std::string(flag ? "1" : "0")); }
};
