#include "roles/CheckScripts.h"

#include "graph/SGraphBoard.h"
#include "roles/PBox.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/PScenarioView.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"

bool CheckBoxScript(const PBox& box, const SString& script, const PInterpreter& interpreter,
                    PScenarioCheckHost& host) {
    PInstructionList instructions;
    int errorLine = -1;
    if (interpreter.Parse(instructions, script, errorLine, /*keepComments=*/false)) return true;
    host.Log("Aborted");
    host.ShowFailedBox(box.id);
    return false;
}

namespace {

// How the build's log names a box: its name, or its id when it has none.
SString DescribeBox(const PBox& box) {
    return box.name.IsEmpty() ? SString().Format("%d", box.id) : box.name;
}

// Logs why the script does not compile, one line; nothing when it does.
void LogScriptFinding(const PBox& box, const char* which, const SString& script,
                      const PInterpreter& interpreter, PScenarioCheckHost& host) {
    PInstructionList instructions;
    int errorLine = -1;
    if (interpreter.Parse(instructions, script, errorLine, /*keepComments=*/false)) return;
    SString line = "ERROR: box " + DescribeBox(box) + ": " + which + " script does not compile";
    if (errorLine >= 0) line += SString().Format(" at line %d", errorLine + 1);
    host.Log(line.GetText());
}

// Every finding of the check, one line each in board order, so that the author
// sees them all at once; answers the first unlinked box, or null.
const PBox* LogFindings(SGraphBoard& board, const PInterpreter& interpreter,
                        PScenarioCheckHost& host) {
    const PBox* firstUnlinked = nullptr;
    for (int i = 0; i < board.GetBoxCount(); i++) {
        const auto* box = dynamic_cast<const PBox*>(board.GetBox(i));
        if (!box) continue;
        if (box->IsUnlinked()) {
            host.Log(("ERROR: box " + DescribeBox(*box) + " is not linked").GetText());
            if (!firstUnlinked) firstUnlinked = box;
        }
        LogScriptFinding(*box, "enter", box->enterScript, interpreter, host);
        LogScriptFinding(*box, "exit", box->exitScript, interpreter, host);
    }
    return firstUnlinked;
}

} // namespace

bool CheckScripts(const SJsonObj& scenario, PScenarioView& graph, int& failedId,
                  PScenarioCheckHost& host) {
    failedId = 0;
    if (!graph.Load(scenario, nullptr)) return false;
    const PInterpreter interpreter;
    SGraphBoard* board = graph.GetBoard();
    if (const PBox* unlinked = LogFindings(*board, interpreter, host)) {
        failedId = unlinked->id;
        return false;
    }
    for (int i = 0; i < board->GetBoxCount(); i++) {
        const auto* box = dynamic_cast<const PBox*>(board->GetBox(i));
        if (!box) continue;
        if (!CheckBoxScript(*box, box->enterScript, interpreter, host) ||
            !CheckBoxScript(*box, box->exitScript, interpreter, host)) {
            failedId = box->id;
            return false;
        }
    }
    return true;
}
