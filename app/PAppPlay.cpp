#include "app/PApp.h"

#include "builder/PUnity.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/scenario/PPageScenario.h"
#include "graph/SGraphBoard.h"
#include "gui/boxes/SGuiBox.h"
#include "roles/PScenarioBoard.h"

SGraphBoard* PApp::GetLiveScenarioBoard() {
    PPageScenario* page = GetPageScenario();
    return page ? page->GetBoard() : nullptr;
}

SGraphBoard* PApp::GetLiveRoleBoard() {
    PPageRole* page = GetPageRole();
    return page && page->IsOpen() && page->GetView() ? page->GetView()->GetBoard() : nullptr;
}

int PApp::GetLiveRoleSid() {
    PPageRole* page = GetPageRole();
    return page && page->IsOpen() ? page->sid : 0;
}

void PApp::ReplayLiveLink() {
    if (PUnity* unity = m_builder->GetUnity()) unity->Replay();
}

SString PApp::GetOpenSceneUid() {
    const PPageScene* page = GetPageScene();
    return page && page->IsOpen() ? page->openName : SString();
}

bool PApp::ChooseScene(const SStringArray& scenes, SString& chosen) {
    return CanAsk() && ::ShowListBox(chosen, this, kProductName, &scenes, nullptr);
}
