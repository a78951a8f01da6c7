#pragma once
#include "common/QuietShellBase.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

// The bench program's one application, as the program has one: the first shell
// made stays the one every page finds, so rows that each made a shell of their
// own left the later rows' pages reading the first row's project. Rows keep
// their own project and window in a BENCH_APP and make them the shell's while
// they run.
class BenchShell : public QuietShellBase {
public:
    PProjectModel& GetProject() override { return *m_project; }
    SGui& GetMainWindow() override { return *m_window; }
    void Use(PProjectModel& project, SGui& window) {
        m_project = &project;
        m_window = &window;
    }

private:
    PProjectHost m_host;
    PProjectModel m_ownProject{m_host};
    SGui m_ownWindow;
    PProjectModel* m_project = &m_ownProject;
    SGui* m_window = &m_ownWindow;
};

// Made on first use and kept to the end, as the rows' own records are.
inline BenchShell& GetBenchShell() {
    static auto* shell = new BenchShell;
    return *shell;
}

// A row's project and window, the application's from its making on and again
// whenever Use is called at the start of the row's runs.
struct BENCH_APP {
    BENCH_APP() { Use(); }
    void Use() { GetBenchShell().Use(project, window); }

    PProjectHost host;
    PProjectModel project{host};
    SGui window;
};
