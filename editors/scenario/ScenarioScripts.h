#pragma once
#include <vector>

#include "editors/scenario/Forward.h"
#include "project/PScenarioScripts.h"

// The scenario's boxes as the project model reaches them: their scripts for the
// code index and for renamed references, through the page's view.
class ScenarioScripts : public PScenarioScripts {
public:
    explicit ScenarioScripts(const PPageScenario& page) : m_page(page) {}

    bool RenameBoxScriptReferences(const char* oldName, const char* newName) override;
    void ReplaceScenarioWords(const char* oldName, const char* newName) override;
    void ListBoxScripts(std::vector<SCENARIO_BOX_SCRIPTS>& boxes) const override;

private:
    const PPageScenario& m_page;
};
