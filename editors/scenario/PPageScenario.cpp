#include "editors/scenario/PPageScenario.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "editors/scenario/PDlgRenameBox.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "graph/SGraphBoard.h"
#include "graphics/SFont.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/text/SGuiText.h"
#include "platform/Cursor.h"
#include "project/NameConverters.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "roles/PBox.h"
#include "roles/PBoxPuzzle.h"
#include "roles/PScenarioBoard.h"
#include "roles/ScenarioTypes.h"
#include "script/FINDCODE.h"
#include "shell/PShell.h"

namespace {

constexpr uint32_t kScriptHeaderColor = 0x273F57;
constexpr uint32_t kHeaderTextColor = 0xE0E0E0;
constexpr uint32_t kCommentColor = 0x3C3C3C;
constexpr int kCodePage = 0;
constexpr int kBlocksPage = 1;
constexpr int kDisplayPage = 0;
constexpr int kEditorPage = 1;
constexpr int32_t kLeftClick = GUICLICK::kLeft | GUICLICK::kClick;
// The comment re-flows with both edges aligned.
constexpr int kWrapBothEdges = 3;
constexpr const char* kSuccessCall = "success ";
constexpr const char* kPuzzleFields[] = {"onSay", "onShow"};

bool IsPuzzleField(const FINDCODE_ITEM& item) {
    if (!item.textProperty) return false;
    for (const char* field : kPuzzleFields)
        if (item.label.Equals(field)) return true;
    return false;
}

} // namespace

// A script panel: its code editor and block view in a two-page stack.
struct PPageScenario::PANEL {
    uint32_t codeId;
    uint32_t visualId;
    int stackCell;
    PGuiCode* code = nullptr;
    PGuiVisual* visual = nullptr;
    SGuiCell* stack = nullptr;
    bool active = false;
};

PPageScenario::PPageScenario()
    : m_enter(std::make_unique<PANEL>(PANEL{kEnterCodeId, kEnterVisualId, kEnterStackCell})),
      m_exit(std::make_unique<PANEL>(PANEL{kExitCodeId, kExitVisualId, kExitStackCell})) {}

PPageScenario::~PPageScenario() = default;

std::unique_ptr<SGuiBase> PPageScenario::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    if (type == kTypeGraph) return std::make_unique<PGuiScenario>();
    if (type == kTypeText && (id == kEnterCodeId || id == kExitCodeId))
        return std::make_unique<PGuiCode>();
    if (type == kTypeUser && (id == kEnterVisualId || id == kExitVisualId))
        return std::make_unique<PGuiVisual>();
    return nullptr;
}

void PPageScenario::BindControls() {
    for (PANEL* panel : {m_enter.get(), m_exit.get()}) {
        panel->code = dynamic_cast<PGuiCode*>(FindControl(panel->codeId));
        panel->visual = dynamic_cast<PGuiVisual*>(FindControl(panel->visualId));
        panel->stack = window ? window->FindCell(panel->stackCell) : nullptr;
    }
    m_idLabel = dynamic_cast<SGuiText*>(FindControl(kIdLabelId));
    m_titleLabel = dynamic_cast<SGuiText*>(FindControl(kTitleLabelId));
    m_commentDisplay = dynamic_cast<SGuiText*>(FindControl(kCommentDisplayId));
    m_commentEditor = dynamic_cast<SGuiText*>(FindControl(kCommentEditId));
    m_commentStack = window ? window->FindCell(kCommentStackCell) : nullptr;
    if (SGuiBase* header = FindControl(kScriptHeaderId)) {
        header->backgroundColor = kScriptHeaderColor;
        header->textColor = kHeaderTextColor;
    }
    if (m_commentDisplay) m_commentDisplay->backgroundColor = kCommentColor;
}

void PPageScenario::Init() {
    BindControls();
    ShowBox(nullptr);
    if (m_commentEditor) m_commentEditor->Clear();
    if (auto* view = dynamic_cast<PGuiScenario*>(FindControl(kViewId))) BindView(view);
    if (m_view) m_view->SetPlacementKey(kCompanyKey, kProductKey, kGraphValue);
    if (!m_newBoxMenu.created && window) {
        m_newBoxMenu.ownerHandle = window->handle;
        m_newBoxMenu.Create(0);
        m_newBoxMenu.SetPage(this);
    }
    m_newBoxMenu.Clear();
    m_newBoxMenu.AddItem(kMenuNewPuzzle, "New puzzle box\tP", false, -1);
    m_newBoxMenu.AddItem(kMenuNewSequence, "New sequence boxes\tS", false, -1);
    m_newBoxMenu.AddItem(kMenuNewLogical, "New logical box\tO", false, -1);
    m_newBoxMenu.AddItem(kMenuNewEnd, "New end box\tE", false, -1);
}

void PPageScenario::BindView(PGuiScenario* view) {
    m_view = view;
    if (!m_view) return;
    m_view->options = PScenarioView::kScenarioOptions;
    m_view->SetPage(this);
    if (!m_view->board) m_view->board = m_view->CreateBoard();
}

PScenarioBoard* PPageScenario::GetBoard() const {
    return m_view ? m_view->GetScenarioBoard() : nullptr;
}

void PPageScenario::Relayout() {
    if (!window) return;
    window->LayoutCells(nullptr, /*recompute=*/true);
    window->Invalidate();
}

void PPageScenario::ExpandScript() {
    if (window) window->ShowCell(kScriptAreaCell, /*show=*/true);
}

// The project.

bool PPageScenario::LoadScenario(const SJsonObj& scenario) {
    if (!m_view) return false;
    m_shownBox = nullptr;
    if (!m_view->Load(scenario, nullptr)) {
        // Nothing is written back from a scenario that did not load.
        m_view->Enable(false);
        return false;
    }
    m_view->Enable(true);
    ShowBox(nullptr);
    return true;
}

bool PPageScenario::SaveScenario(SJsonObj& scenario) const {
    if (!m_view || !m_view->board || !m_view->enabled) return false;
    auto board = std::make_unique<SJsonObj>();
    if (!m_view->board->Save(*board)) return false;
    if (scenario.FindKey("board") >= 0) return scenario.Replace("board", std::move(board));
    return scenario.Add("board", std::move(board));
}

void PPageScenario::Save() {
    if (!HasApp() || !GetApp().GetProject().IsProjectOpen()) return;
    SaveScenario(*GetApp().GetProject().GetProjectDocument().GetObj("scenario"));
}

void PPageScenario::ClearScenario() {
    ShowBox(nullptr);
    if (!m_view) return;
    m_view->ClearBoard();
    m_view->board = m_view->CreateBoard();
    m_view->Enable(true);
    m_view->Invalidate();
}

// The panels.

void PPageScenario::ShowScript(PANEL& panel, bool active, const SString& text) {
    panel.active = active;
    if (m_toBlocks && panel.visual) {
        panel.visual->Clear();
        if (active) panel.visual->SetCode(text.GetText(), /*clearUndo=*/true);
    } else if (!m_toBlocks && panel.code) {
        if (active) {
            panel.code->Reset();
            panel.code->SetCode(text.GetText());
        } else {
            panel.code->Clear();
        }
    }
}

void PPageScenario::ShowBox(PBox* box) {
    m_shownBox = box;
    if (m_idLabel) m_idLabel->SetText(box ? SString().Format("%d", box->id).GetText() : "");
    if (m_titleLabel) m_titleLabel->SetText(box ? box->name.GetText() : "");
    const int type = box ? box->GetType() : 0;
    const bool enter = type == kBoxPuzzle || type == kBoxEnd;
    const bool exit = box && type != kBoxEnd;
    ShowScript(*m_enter, enter, enter ? box->enterScript : SString());
    ShowScript(*m_exit, exit, exit ? box->exitScript : SString());
    ShowInfo(box ? box->comment.GetText() : nullptr, /*edit=*/false);
}

bool PPageScenario::SelectBox(int id) {
    SGraphBoard* board = m_view ? m_view->GetBoard() : nullptr;
    auto* box = id != 0 && board ? dynamic_cast<PBox*>(board->FindBoxById(id)) : nullptr;
    if (!box) return false;
    board->CenterOnBox(box);
    board->SelectBox(box, /*record=*/false);
    ShowBox(box);
    return true;
}

void PPageScenario::WrapComment(const char* text) {
    if (!m_commentDisplay) return;
    if (!text || !*text) {
        m_commentDisplay->Clear();
        return;
    }
    const SFont* font = m_commentDisplay->font;
    const int charWidth = font ? int(font->averageCharWidth) : 0;
    const int columns = charWidth > 0 ? m_commentDisplay->GetViewRect().w / charWidth : 1;
    SString wrapped(text);
    wrapped.WrapText(kWrapBothEdges, columns - 1, /*padRight=*/false);
    m_commentDisplay->SetText(wrapped.GetText());
}

void PPageScenario::ShowInfo(const char* text, bool edit) {
    if (edit) {
        if (m_commentStack) m_commentStack->SetPage(kEditorPage);
        if (m_commentDisplay) m_commentDisplay->Clear();
        if (m_commentEditor) {
            m_commentEditor->Reset();
            m_commentEditor->SetText(text ? text : "");
        }
    } else {
        if (m_commentStack) m_commentStack->SetPage(kDisplayPage);
        if (m_commentEditor) m_commentEditor->Clear();
        WrapComment(text);
    }
    Relayout();
}

void PPageScenario::RewrapComment() {
    PBox* current =
        m_view && m_view->board ? dynamic_cast<PBox*>(m_view->board->currentBox) : nullptr;
    // Only the text flows again: laying the window out here would come back.
    if (current && m_commentDisplay && m_commentDisplay->IsLoaded())
        WrapComment(current->comment.GetText());
}

void PPageScenario::EditComment() {
    PBox* current =
        m_view && m_view->board ? dynamic_cast<PBox*>(m_view->board->currentBox) : nullptr;
    if (!current) return;
    ShowInfo(current->comment.GetText(), /*edit=*/true);
    if (m_commentEditor) m_commentEditor->SetFocus();
    if (window) window->SetCursor(platform::LoadSystemCursor(platform::SystemCursor::IBeam));
}

void PPageScenario::SwitchPanel(PANEL& panel, bool toBlocks) {
    if (toBlocks) {
        if (panel.visual) {
            panel.visual->Clear();
            if (panel.code && panel.code->IsLoaded()) {
                SString text;
                panel.code->GetText(text);
                panel.visual->SetCode(text.GetText(), /*clearUndo=*/true);
            }
        }
    } else if (panel.code) {
        if (panel.active && panel.visual) {
            const SString text = panel.visual->GetCode(/*selectedOnly=*/false);
            panel.code->Reset();
            panel.code->SetCode(text.GetText());
        } else {
            panel.code->Clear();
        }
    }
    if (panel.stack) panel.stack->SetPage(toBlocks ? kBlocksPage : kCodePage);
}

void PPageScenario::SwitchCodeView(bool toBlocks) {
    if (toBlocks == m_toBlocks) return;
    for (PANEL* panel : {m_enter.get(), m_exit.get()})
        SwitchPanel(*panel, toBlocks);
    m_toBlocks = toBlocks;
}

void PPageScenario::UpdateKeywords() {
    for (PANEL* panel : {m_enter.get(), m_exit.get()}) {
        if (!panel->code) continue;
        panel->code->UpdateKeywords();
        panel->code->Invalidate();
    }
}

void PPageScenario::OnScriptEdited(SString PBox::*field, const SString& text, bool markModified) {
    if (!m_shownBox) return;
    SString& target = m_shownBox->*field;
    const bool marksChanged = target.IsEmpty() != text.IsEmpty();
    target = text;
    if (marksChanged && window) window->Invalidate();
    if (markModified && HasApp()) GetApp().SetModified(true);
}

int64_t PPageScenario::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                                XPARAM* x) {
    if (sender == &m_newBoxMenu && code == SGuiMenu::kNotifyChosen && m_view) {
        switch (int(wParam)) {
        case kMenuNewPuzzle:
            m_view->NewPuzzleBox(/*atCentre=*/true);
            break;
        case kMenuNewSequence:
            m_view->NewSequenceBoxes(/*atCentre=*/true);
            break;
        case kMenuNewLogical:
            m_view->NewLogicalBox(/*atCentre=*/true);
            break;
        case kMenuNewEnd:
            m_view->NewEndBox(/*atCentre=*/true);
            break;
        default:
            break;
        }
        return 1;
    }
    if (!sender) return 0;
    if (code == kNotifyMouse && sender == m_commentDisplay && wParam &&
        reinterpret_cast<const GUICLICK*>(wParam)->kind == kLeftClick) {
        EditComment();
    } else if (code == kNotifyLaidOut && sender == m_view) {
        if (m_view->IsFitMode()) m_view->SetFitMode(true);
    } else if (code == kNotifyLaidOut && sender == m_commentDisplay) {
        RewrapComment();
    } else if (code == SGuiText::kNotifyChanged && m_shownBox) {
        SString text;
        sender->GetText(text);
        if (sender == m_enter->code)
            OnScriptEdited(&PBox::enterScript, text, /*markModified=*/true);
        else if (sender == m_exit->code)
            OnScriptEdited(&PBox::exitScript, text, /*markModified=*/true);
        else if (sender == m_commentEditor)
            OnScriptEdited(&PBox::comment, text, /*markModified=*/true);
        if (sender == m_enter->code || sender == m_exit->code)
            static_cast<PGuiCode*>(sender)->CheckErrors();
    } else if (code == PGuiVisual::kNotifyBlocksChanged && m_shownBox) {
        if (sender == m_enter->visual)
            OnScriptEdited(&PBox::enterScript, m_enter->visual->GetCode(false), false);
        else if (sender == m_exit->visual)
            OnScriptEdited(&PBox::exitScript, m_exit->visual->GetCode(false), false);
    }
    return PPage::OnNotify(sender, code, wParam, lParam, x);
}

// Names.

SString PPageScenario::NewBoxName() const {
    PScenarioBoard* board = GetBoard();
    return board ? board->NewBoxName() : SString();
}

int PPageScenario::CountSequenceBoxes(const char* name) const {
    PScenarioBoard* board = GetBoard();
    return board ? board->CountSequenceBoxes(name) : 0;
}

int PPageScenario::FindBoxId(const char* name, int type) const {
    PScenarioBoard* board = GetBoard();
    return board ? board->FindBoxId(name, type) : 0;
}

void PPageScenario::ListBoxNames(SStringArray& names, int type) const {
    if (PScenarioBoard* board = GetBoard()) board->ListBoxNames(names, type);
}

const char* PPageScenario::RefuseBoxName(PBox* box, SString& name) const {
    PScenarioBoard* board = GetBoard();
    return board ? board->CheckBoxName(box, name) : "Box not valid";
}

PBox* PPageScenario::FindSequencePartner(PBox* box) const {
    PScenarioBoard* board = GetBoard();
    if (!board || !PBox::IsSequence(box) || box->name.IsEmpty()) return nullptr;
    const int partnerType =
        box->GetType() == kBoxSequenceStart ? kBoxSequenceEnd : kBoxSequenceStart;
    return dynamic_cast<PBox*>(board->FindBox(partnerType, box->name.GetText(), nullptr, box));
}

bool PPageScenario::CheckBoxName(PBox* box, SString name, bool propagate) {
    if (const char* refusal = RefuseBoxName(box, name)) {
        if (HasApp()) GetApp().ShowMessage(refusal);
        return false;
    }
    PBox* partner = FindSequencePartner(box);
    SetBoxName(box, name.GetText(), propagate);
    if (partner) SetBoxName(partner, name.GetText(), /*propagate=*/false);
    if (HasApp()) GetApp().SetModified(true);
    return true;
}

void PPageScenario::SetBoxName(PBox* box, const char* name, bool propagate) {
    if (!box || !name) return;
    const SString previous = box->name;
    const bool follows = propagate && HasApp() && IsBoxReference(previous.GetText()) &&
                         IsBoxReference(name) && !previous.Equals(name);
    // The rename rewrites roles in the document and closes their pages without
    // writing back: their edits go into the document first.
    if (follows) GetApp().GetProject().GetHost().FlushPages();
    box->name = name;
    box->UpdateLayout();
    if (box == m_shownBox && m_titleLabel) m_titleLabel->SetText(name);
    if (follows) GetApp().GetProject().RenameScenarioReference(previous.GetText(), name);
}

void PPageScenario::RenameBoxes() {
    PScenarioBoard* board = GetBoard();
    if (!board) return;
    std::vector<PBox*> boxes;
    for (int i = 0; i < board->selection.GetCount(); i++) {
        auto* box = dynamic_cast<PBox*>(board->selection[i]);
        if (box && !box->fixedName) boxes.push_back(box);
    }
    auto before = [](const PBox* a, const PBox* b) {
        return a->name.Compare(b->name, /*caseSensitive=*/false) < 0;
    };
    auto same = [](const PBox* a, const PBox* b) {
        return a->name.Compare(b->name, /*caseSensitive=*/false) == 0;
    };
    std::stable_sort(boxes.begin(), boxes.end(), before);
    boxes.erase(std::unique(boxes.begin(), boxes.end(), same), boxes.end());
    if (boxes.empty()) return;
    SStringArray names;
    for (const PBox* box : boxes)
        names.Add(box->name.GetText());
    SStringArray newNames;
    if (!AskNewNames(names, newNames)) return;
    std::vector<std::pair<PBox*, SString>> renames;
    for (size_t i = 0; i < boxes.size() && int(i) < newNames.GetCount(); i++) {
        const SString name = newNames.GetString(int(i));
        if (name.Compare(boxes[i]->name, /*caseSensitive=*/false) != 0)
            renames.emplace_back(boxes[i], name);
    }
    if (const char* refusal = TryRenames(renames)) {
        if (HasApp()) GetApp().ShowMessage(refusal);
        return;
    }
    for (const auto& [box, name] : renames)
        CheckBoxName(box, name, /*propagate=*/true);
}

const char* PPageScenario::TryRenames(const std::vector<std::pair<PBox*, SString>>& renames) {
    // Each name is checked against the names the earlier ones leave, then every
    // box takes its own name back: nothing has changed when one is refused.
    std::vector<std::pair<PBox*, SString>> previous;
    const char* refusal = nullptr;
    for (const auto& [box, newName] : renames) {
        SString name = newName;
        refusal = RefuseBoxName(box, name);
        if (refusal) break;
        PBox* partner = FindSequencePartner(box);
        for (PBox* renamed : {box, partner}) {
            if (!renamed) continue;
            previous.emplace_back(renamed, renamed->name);
            renamed->name = name;
        }
    }
    for (auto it = previous.rbegin(); it != previous.rend(); ++it)
        it->first->name = it->second;
    return refusal;
}

bool PPageScenario::AskNewNames(const SStringArray& names, SStringArray& newNames) {
    const PScenarioBoard* board = GetBoard();
    if (!board) return false;
    PDlgRenameBox dialog(names, [board](const char* name) {
        return board->FindBox(0, name, nullptr, nullptr) != nullptr;
    });
    SGui* parent = HasApp() ? &GetApp().GetMainWindow() : nullptr;
    if (!dialog.Open(parent) || dialog.DoModal(PDlgRenameBox::kChapterId, nullptr, nullptr,
                                               /*disableAll=*/true) != PDlgRenameBox::kResultOk)
        return false;
    newNames.Assign(dialog.GetNewNames());
    return true;
}

// Puzzle statistics.

bool PPageScenario::FindBoxCalls(FINDCODE& index, const SString& name, PBoxPuzzle* box, bool show) {
    if (box) box->successCount = 0;
    index.results.clear();
    int total = FindInCode(SString(kSuccessCall) + name, index);
    if (show && total > 0 && HasApp()) {
        for (const FINDCODE_RESULT& result : index.results) {
            const FINDCODE_ITEM* item = result.item;
            if (!item || item->textProperty) continue;
            if (item->init) {
                GetApp().SelectPage(kProjectPage);
            } else if (item->scenarioBoxId != 0) {
                SelectBox(item->scenarioBoxId);
                if (m_view) m_view->SetFocus();
            } else {
                GetApp().OpenAsset(item->asset.GetText(), nullptr, &result, /*force=*/false);
            }
            show = false;
            break;
        }
    }
    index.results.clear();
    for (const auto& item : index.items) {
        if (!IsPuzzleField(*item) || item->text.Compare(name, /*caseSensitive=*/false) != 0)
            continue;
        if (show && HasApp()) {
            GetApp().OpenAsset(item->asset.GetText(),
                               SString().Format("%d", item->sentenceId).GetText(), nullptr,
                               /*force=*/false);
            show = false;
        }
        total++;
    }
    if (box) box->successCount = total;
    return total > 0;
}

void PPageScenario::FindCode() {
    if (HasApp()) FindCode(GetApp().GetProject());
}

void PPageScenario::FindCode(const PProjectModel& project) {
    PScenarioBoard* board = GetBoard();
    if (!board) return;
    FINDCODE index;
    BuildCodeIndex(project, index);
    for (int i = 0; i < board->GetBoxCount(); i++)
        if (auto* puzzle = dynamic_cast<PBoxPuzzle*>(board->GetBox(i)))
            FindBoxCalls(index, puzzle->name, puzzle, /*show=*/false);
    if (m_view) m_view->Invalidate();
}
