/*
 * Keeps the script panel and the linked scene in step with the open role. A selected node's script
 * is loaded into the view that is showing, text or blocks; edits flow back into the node, and a
 * switch carries the script over from the view being left. codeHoldsScript and visualHoldsScript
 * tell whether that view has anything to carry. For the scene, the combo's rows mirror
 * sceneChoices, so a row number is enough to pick one, and m_linking holds that list still while
 * the pick is stored.
 */
#include <utility>

#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/text/SStringArray.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "graph/SGraphBoard.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"
#include "script/FINDCODE.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"
#include "shell/TextPlace.h"

namespace {

constexpr const char* kSceneLetters = "S";

} // namespace

SString PPageRole::GetCodeText() const {
    SString text;
    if (code) code->GetText(text);
    return text;
}

void PPageRole::ClearScriptPanel() {
    // Dropped before the views are cleared: should a clear report a change, OnCodeChanged and
    // OnBlocksChanged find no node and cannot empty its script.
    scriptNode = nullptr;
    if (code) code->Clear();
    if (visual) visual->Clear();
    codeHoldsScript = false;
    visualHoldsScript = false;
}

void PPageRole::ShapeScriptViews(const PRoleBox& box) {
    // A condition call holds a single expression, so it gets the condition mode, no vertical
    // scrolling and a one-line text view; other types get the normal shape.
    const bool expression = box.GetType() == kRoleConditionCall;
    if (visual) {
        visual->mode = expression ? PGuiVisual::kModeCondition : PGuiVisual::kModeNormal;
        visual->hScroll = true;
        visual->vScroll = !expression;
    }
    if (code) {
        // The single-line bit is taken out first and put back only for an expression, so the
        // view's other options survive and a former expression node leaves no trace.
        const uint64_t others = code->option & ~SGuiText::kOptionSingleLine;
        code->SetStyle(expression ? others | SGuiText::kOptionSingleLine : others);
    }
}

void PPageRole::OnBoxSelected(PRoleBox* box) {
    if (!box) {
        ClearScriptPanel();
        return;
    }
    ShapeScriptViews(*box);
    scriptNode = box;
    // Only the visible view is loaded. The hidden one may keep an earlier node's script until
    // SwitchCodeView overwrites or clears it.
    if (showsBlocks) {
        if (!visual) return;
        visual->Clear();
        visualHoldsScript = true;
        visual->SetCode(box->script.GetText(), /*clearUndo=*/true);
    } else {
        if (!code) return;
        code->Reset();
        code->SetCode(box->script.GetText());
        codeHoldsScript = true;
    }
}

void PPageRole::OnCodeChanged() {
    if (!scriptNode || !code) return;
    // Taken before the script is replaced. The main window is repainted only when the script turns
    // from empty to filled or back, not at each keystroke.
    const bool wasEmpty = scriptNode->script.IsEmpty();
    scriptNode->script = GetCodeText();
    scriptNode->UpdateLayout();
    code->CheckErrors();
    if (HasApp()) {
        if (wasEmpty != scriptNode->script.IsEmpty()) GetApp().GetMainWindow().Invalidate();
        GetApp().SetModified(true);
    }
}

void PPageRole::OnBlocksChanged() {
    if (!scriptNode || !visual) return;
    // The same comparison as in OnCodeChanged: going from one non-empty script to another asks for
    // no repaint of the main window.
    const bool wasEmpty = scriptNode->script.IsEmpty();
    scriptNode->script = visual->GetCode(/*selectedOnly=*/false);
    scriptNode->UpdateLayout();
    if (HasApp() && wasEmpty != scriptNode->script.IsEmpty()) GetApp().GetMainWindow().Invalidate();
}

void PPageRole::SwitchCodeView(bool toBlocks) {
    showsBlocks = toBlocks;
    if (toBlocks && visual) {
        // The flag of the view being left decides. When it holds no script, the other view is
        // cleared, so an old script cannot reappear there.
        if (codeHoldsScript) {
            visual->SetCode(GetCodeText().GetText(), /*clearUndo=*/true);
            visualHoldsScript = true;
        } else {
            visual->Clear();
            visualHoldsScript = false;
        }
    } else if (!toBlocks && code) {
        // No null check on visual is needed: this file raises visualHoldsScript only where visual
        // exists.
        if (visualHoldsScript) {
            code->SetCode(visual->GetCode(/*selectedOnly=*/false).GetText());
            codeHoldsScript = true;
        } else {
            code->Clear();
            codeHoldsScript = false;
        }
    }
    SGuiCell* pages = window ? window->FindCell(kScriptPagesCell) : nullptr;
    // Page 0 is the text and page 1 the blocks. A cell of another kind is left alone.
    if (pages && pages->kind == SGuiCell::kPages) pages->SetPage(toBlocks ? 1 : 0);
}

void PPageRole::ShowLinkedScene() {
    if (!HasApp()) return;
    PProjectModel& project = GetApp().GetProject();
    // While LinkScene is storing a pick, sceneChoices and the combo stay as they are; the linked
    // scene and its preview are still updated below.
    if (!m_linking) {
        sceneChoices = SStringArray();
        project.ListAssets(sceneChoices, kSceneLetters, /*unique=*/true);
        // Inserted at the front after the listing, so row 0 means no scene and the first listed
        // scene is row 1. LinkScene relies on the combo having the same order.
        sceneChoices.Add("", 0);
        if (sceneCombo) {
            sceneCombo->Clear();
            sceneCombo->AddItems(&sceneChoices);
        }
    }
    linkedScene = project.GetRoleScene(openName.GetText());
    if (linkedScene.IsEmpty()) {
        if (scenePreview) scenePreview->SetSurface(GetEditorIcon(kFirstEditorIcon + kNoSceneIcon));
        if (sceneCombo && !m_linking) sceneCombo->SetSelection(0);
        return;
    }
    const SString path = GetScenePreviewPath();
    SFile file;
    // The old picture goes first, so a scene whose thumbnail is absent shows an empty preview and
    // not the previous scene's.
    if (scenePreview) scenePreview->SetSurface(nullptr);
    if (scenePreview && !path.IsEmpty() &&
        file.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                  /*shared=*/true))
        scenePreview->LoadImage(&file);
    if (sceneCombo && !m_linking) sceneCombo->SelectText(linkedScene.GetText());
}

SString PPageRole::GetScenePreviewPath() const {
    // Only a scene's own name is joined to the folder: a name from the document
    // never walks out of it.
    if (!HasApp() || GetAssetKindOfName(linkedScene.GetText()) != kAssetScene) return SString();
    // Folder, name and ".png" are joined as they stand, with no separator added between them.
    SString path = GetApp().GetProject().GetProjectTempFolder();
    path += linkedScene;
    path += ".png";
    return path;
}

void PPageRole::LinkScene(int row) {
    // Copied out of the list before the project is told, so the name stays valid whatever happens
    // to sceneChoices afterwards. Row 0 gives the empty name.
    const SString scene = sceneChoices.GetString(row);
    linkedScene = scene;
    if (!HasApp()) return;
    // Raised only around SetSceneRole, so that a ShowLinkedScene called from within it skips the
    // rebuild and the selection of the combo.
    m_linking = true;
    GetApp().GetProject().SetSceneRole(openName.GetText(), scene.GetText());
    m_linking = false;
}

void PPageRole::ShowFindResult(const FINDCODE_RESULT* result) {
    if (!result || !result->item || !view || !view->GetBoard()) return;
    SGraphBoard* board = view->GetBoard();
    // The node comes before the text: if selecting it reloads the code view, a text selection made
    // earlier would be lost.
    if (SGraphBox* node = board->FindBoxById(result->item->roleBoxId)) {
        board->SelectBox(node, /*record=*/true);
        board->CenterOnBox(node);
    }
    // A negative position marks a hit without a place in the text; the node is still selected and
    // centred.
    if (code && result->position >= 0) {
        const LINECOLUMN place = GetTextPlace(result->item->text.GetText(), result->position);
        // The end is passed first and the start second, both on one line: column 4 with length 3
        // selects from 7 back to 4.
        code->Select(place.line, place.column + result->length, place.line, place.column,
                     /*mode=*/1);
        code->SetFocus();
    }
    view->Invalidate();
}
