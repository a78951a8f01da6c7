#include "editors/scene/PGuiScene.h"

#include "graphics/SGpu.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "platform/Focus.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelItem.h"
#include "shell/PShell.h"

SCENE_DRAW_PARAMS PGuiScene::GetDrawParams() const {
    SCENE_DRAW_PARAMS params;
    params.modifiers = int32_t(GetKeyModifiers());
    params.shift = (params.modifiers & kModifierShift) != 0;
    const SGui* window = GetWindow();
    params.preview = (params.modifiers & kModifierAlt) != 0 && HasApp() && window &&
                     platform::GetFocus() == GetApp().GetMainWindow().handle;
    params.mode = editMode;
    params.showObjects = editMode != kModeStill;
    params.showStills = true;
    params.hideMarks = editMode == kModeScene || editMode == kModeStill ? params.preview : true;
    params.noEffects = !(editMode == kModeScene && HasApp() && GetApp().IsPreviewOn());
    GetCursorPos(params.pointer);
    if (AppState) params.displayScale = AppState->dpiScale;
    return params;
}

void PGuiScene::Draw(SGpu* gpu, const REC2& view) {
    if (!gpu) return;
    gpu->FillRect(view, backgroundColor);
    DrawScene(*gpu, GetDrawParams());
}
