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

bool CheckScripts(const SJsonObj& scenario, PScenarioView& graph, int& failedId,
                  PScenarioCheckHost& host) {
    failedId = 0;
    if (!graph.Load(scenario, nullptr)) return false;
    if (const PBox* unlinked = graph.FindUnlinkedBox()) {
        failedId = unlinked->id;
        return false;
    }
    const PInterpreter interpreter;
    SGraphBoard* board = graph.GetBoard();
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
