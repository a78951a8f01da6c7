#pragma once
#include <vector>

#include "core/text/SString.h"

// One scenario box's scripts, as find in code lists them.
struct SCENARIO_BOX_SCRIPTS {
    int id = 0;
    SString name;
    SString enter;
    SString exit;
};

// The scenario's boxes as their editor holds them, registered with the project
// model by the library that edits them. The defaults change nothing, as the
// model does while none is registered.
class PScenarioScripts {
public:
    virtual ~PScenarioScripts() = default;

    // Replaces the box reference in the boxes' enter and exit scripts; true when
    // one changed.
    virtual bool RenameBoxScriptReferences(const char*, const char*) { return false; }
    // The board's selection goes; its boxes' value, enter and exit texts and its
    // sections' descriptions take the new name for the old.
    virtual void ReplaceScenarioWords(const char*, const char*) {}
    // The boxes' ids, names and scripts in board order; none without a board.
    virtual void ListBoxScripts(std::vector<SCENARIO_BOX_SCRIPTS>&) const {}
};
