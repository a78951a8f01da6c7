#pragma once
#include "common/QuietShellBase.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

// A quiet shell with a project model of its own and a window, for programs that
// run a page without the application object.
class QuietShell : public QuietShellBase {
public:
    PProjectModel& GetProject() override { return project; }
    SGui& GetMainWindow() override { return window; }
    bool AskYesNo(const char*) override { return answerYes; }
    bool IsPreviewOn() const override { return previewOn; }

    PProjectHost host;
    PProjectModel project{host};
    SGui window;
    bool previewOn = false;
    bool answerYes = false;
};
