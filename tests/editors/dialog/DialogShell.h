#pragma once
#include <string>
#include <vector>

#include "common/QuietShellBase.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

// The project's host of the dialog view: the speaker list answers with the name
// given (none cancels) and is written to the log with what it offered.
class SpeakerListHost : public PProjectHost {
public:
    explicit SpeakerListHost(std::vector<std::string>& log) : m_log(log) {}
    bool ShowListBox(const char* title, const SStringArray& entries, SString& chosen) override {
        std::string line = std::string("list ") + title + " [" + chosen.GetText() + "]";
        for (int i = 0; i < entries.GetCount(); i++)
            line +=
                std::string(" ") + (entries.GetAt(i).IsEmpty() ? "-" : entries.GetAt(i).GetText());
        m_log.push_back(line);
        if (answer.empty()) return false;
        chosen = answer.c_str();
        return true;
    }

    std::string answer;

private:
    std::vector<std::string>& m_log;
};

// The application as the dialog view sees it: delete questions answered as told
// and logged, sounds played, code searches and opened assets logged, the
// modified mark kept.
class DialogShell : public QuietShellBase {
public:
    PProjectModel& GetProject() override { return project; }
    SGui& GetMainWindow() override { return window; }
    void ShowMessage(const char* text) override { log.push_back(std::string("message ") + text); }
    bool ConfirmDelete(const char* what, const char*) override {
        log.push_back(std::string("ask ") + what);
        return yes;
    }
    void OpenAsset(const char* name) override { log.push_back(std::string("open ") + name); }
    bool OpenAsset(const char* name, const char*, const FINDCODE_RESULT*, bool) override {
        log.push_back(std::string("open ") + name);
        return true;
    }
    void FindCode(const char* text) override { log.push_back(std::string("find ") + text); }
    void PlayProjectSound(const char* path) override {
        log.push_back(std::string("play ") + (path ? path : "none"));
    }

    std::vector<std::string> TakeLog() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
    SpeakerListHost host{log};
    PProjectModel project{host};
    SGui window;
    bool yes = true;
};
