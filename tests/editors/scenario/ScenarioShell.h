#pragma once
#include <string>
#include <vector>

#include "common/QuietShellBase.h"
#include "core/text/SString.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

// The project's host as the scenario page reaches it: it writes each flush and
// each closing of the editors after a rename into the shared log.
class LoggingHost : public PProjectHost {
public:
    explicit LoggingHost(std::vector<std::string>& log) : m_log(log) {}
    void FlushPages() override { m_log.push_back("flush"); }
    void OnReferencesRenamed() override { m_log.push_back("references renamed"); }

private:
    std::vector<std::string>& m_log;
};

// The application as the scenario page sees it: it logs messages, modified
// marks, pages, code searches and opened assets, and does nothing else.
class ScenarioShell : public QuietShellBase {
public:
    PProjectModel& GetProject() override { return project; }
    SGui& GetMainWindow() override { return window; }
    void ShowMessage(const char* text) override { log.push_back(std::string("message ") + text); }
    void SelectPage(int kind) override { log.push_back("page " + std::to_string(kind)); }
    void OpenAsset(const char* name) override { log.push_back(std::string("open ") + name); }
    bool OpenAsset(const char* name, const char* place, const FINDCODE_RESULT*, bool) override {
        log.push_back(std::string("open ") + name + " " + (place ? place : "hit"));
        return true;
    }
    void FindCode(const char* text) override { log.push_back(std::string("find ") + text); }

    // The entries of the log that begin with the prefix.
    std::vector<std::string> Logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& entry : log)
            if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
        return found;
    }

    std::vector<std::string> log;
    LoggingHost host{log};
    PProjectModel project{host};
    SGui window;
};
