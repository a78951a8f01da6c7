#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/QuietShellBase.h"
#include "core/text/SString.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

// The scenario's boxes as the project's host lists them.
class BoxesHost : public PProjectHost {
public:
    void ListScenarioBoxNames(SStringArray& list, int type) const override {
        for (const auto& [boxType, name] : boxes)
            if (type == 0 || boxType == type) list.Add(name.c_str());
    }

    std::vector<std::pair<int, std::string>> boxes;
};

// The application as the script editors see it: it records the hints, help
// words, scenario boxes and assets they ask for, and does nothing else.
class RecordingShell : public QuietShellBase {
public:
    PProjectModel& GetProject() override { return project; }
    SGui& GetMainWindow() override { return window; }
    void ShowSheet(int sheet, WPARAM, LPARAM, XPARAM*) override { sheets.push_back(sheet); }
    void SelectPage(int kind) override { pages.push_back(kind); }
    void OpenAsset(const char* name) override { opened.push_back({name, ""}); }
    bool OpenAsset(const char* name, const char* place, const FINDCODE_RESULT*, bool) override {
        opened.push_back({name, place ? place : ""});
        return true;
    }
    void GoToScenarioBox(const char* text) override { boxes.push_back(text); }
    bool FindFunction(const char* name) override {
        help.push_back(name);
        return true;
    }
    void SetFunctionHint(const char* name) override { hints.push_back(name ? name : ""); }

    BoxesHost host;
    PProjectModel project{host};
    SGui window;
    std::vector<std::string> hints;
    std::vector<std::string> help;
    std::vector<std::string> boxes;
    std::vector<std::pair<std::string, std::string>> opened;
    std::vector<int> sheets;
    std::vector<int> pages;
};
