/*
 * Ties the dialog tree it owns to the page, the clipboard, the sound player and the drawn layout.
 * Edits go into m_tree, which reports back through the hooks at the end; these invalidate the
 * layout and pass the news to the page or the application. Rectangles and measured sizes are
 * stored by box pointer in content coordinates, so they must be dropped when a box goes, and they
 * are shifted by the last paint's scroll position when handed out.
 */
#include "editors/dialog/PGuiDialog.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "dialog/BoxSearch.h"
#include "dialog/BoxWalk.h"
#include "editors/dialog/PPageDialog.h"
#include "graphics/SClipboard.h"
#include "graphics/SGpu.h"
#include "gui/core/SGui.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

PGuiDialog::PGuiDialog(const PProjectModel& project) : m_tree(project), m_project(project) {
    // Set before the reset, so that hooks called during it reach this view.
    m_tree.SetHost(this);
    Reset();
}

// The tree member is destroyed after this body has run, so it is detached here and cannot call
// hooks on a view that is already being torn down.
PGuiDialog::~PGuiDialog() {
    // The drawing context owns the icons' surfaces: it may be gone already.
    m_tree.SetHost(nullptr);
}

void PGuiDialog::GetType(SString& type) const {
    type = "PGuiDialog";
}

void PGuiDialog::SetPage(SGuiPage* page) {
    SGuiBase::SetPage(page);
    // Null for a page of another kind; the view then works without one, with empty language keys
    // and no text editors.
    m_page = dynamic_cast<PPageDialog*>(page);
    backgroundColor = kBackgroundColor;
    hSpacing = kScrollStep;
    vSpacing = kScrollStep;
    PrepareMenus();
}

DialogMeasure& PGuiDialog::GetMeasure() {
    if (m_customMeasure) return *m_customMeasure;
    // Set on each call, so a changed view font is picked up; sizes measured with the old font stay
    // until ForgetMeasures.
    m_fontMeasure.SetFont(font ? font : &ownFont);
    return m_fontMeasure;
}

void PGuiDialog::Reset() {
    m_tree.Reset();
}

void PGuiDialog::ForgetMeasures() {
    m_measured.clear();
    InvalidateLayout();
}

// Layout results.

void PGuiDialog::UpdateScrollSizes() {
    SetContentSize(m_extent.x, m_extent.y);
    const REC2 view = GetViewRect();
    SetViewSize(view.w, view.h);
}

void PGuiDialog::Layout() {
    Draw(nullptr, REC2());
    // Follows Draw because the layout is what determines m_extent.
    UpdateScrollSizes();
}

REC2 PGuiDialog::GetBoxRect(const SJsonObj* box) const {
    const auto found = box ? m_rects.find(box) : m_rects.end();
    return found == m_rects.end() ? REC2() : ToView(found->second);
}

// Uses the scroll position of the last paint, not the current one, so the answer matches what is
// on screen: content x 500 painted at scroll 120 gives 380.
REC2 PGuiDialog::ToView(REC2 rect) const {
    rect.x -= m_paintScroll.x;
    rect.y -= m_paintScroll.y;
    return rect;
}

SJsonObj* PGuiDialog::HitTest(int x, int y) const {
    // Summed in 64 bits so that a large scroll position cannot overflow. The far edges are
    // outside: a box at x 10 with width 80 is hit from 10 to 89.
    const int64_t contentX = int64_t(x) + m_paintScroll.x, contentY = int64_t(y) + m_paintScroll.y;
    for (const auto& [box, rect] : m_rects)
        if (contentX >= rect.x && contentY >= rect.y && contentX - rect.x < rect.w &&
            contentY - rect.y < rect.h)
            return const_cast<SJsonObj*>(box);
    return nullptr;
}

void PGuiDialog::EnsureVisible(const SJsonObj*) {
    // Content 1000 wide in a view of 400 allows 0 to 600, so 700 becomes 600; content smaller than
    // the view allows only 0.
    scroll.x = std::clamp(scroll.x, 0, std::max(contentSize.x - viewSize.x, 0));
    scroll.y = std::clamp(scroll.y, 0, std::max(contentSize.y - viewSize.y, 0));
}

std::vector<std::pair<const SJsonObj*, REC2>> PGuiDialog::GetRectTable() const {
    std::vector<std::pair<const SJsonObj*, REC2>> table;
    table.reserve(m_rects.size());
    for (const auto& [box, rect] : m_rects)
        table.emplace_back(box, ToView(rect));
    return table;
}

// Texts.

void PGuiDialog::GetLanguageKey(SString& key) const {
    key = m_page ? m_page->GetLanguageKey() : SString();
}

void PGuiDialog::GetSecondLanguageKey(SString& key) const {
    key = m_page ? m_page->GetSecondLanguageKey() : SString();
}

void PGuiDialog::GetBoxTexts(SJsonObj* box, BOX_TEXTS& texts, const SString& key) const {
    SString used = key;
    if (used.IsEmpty()) GetLanguageKey(used);
    ::GetBoxTexts(box, used, texts);
}

void PGuiDialog::ShowSelectedText() {
    if (m_page) m_page->ShowTexts(m_tree.GetMainBox());
}

bool PGuiDialog::ResolveAiText(SJsonObj* box, bool accept) {
    SStringArray keys;
    const SArray<LANGUAGE*>& languages = m_project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        keys.Add(languages[i]->id.GetText());
    if (!::ResolveAiText(box, accept, keys)) return false;
    // The page shows the main box only, so its editors need new texts just for that one.
    if (box == m_tree.GetMainBox() && m_page) m_page->ShowTexts(box);
    InvalidateLayout();
    OnModified();
    return true;
}

bool PGuiDialog::CollectSelectedTexts(std::vector<SJsonObj*>& boxes, SStringArray& texts,
                                      const SString& key) const {
    return CollectBoxTexts(m_tree.GetSelection(), key, boxes, texts);
}

bool PGuiDialog::FindText(SJsonObj* box, const SString& search, const SJsonObj* start,
                          int position) {
    if (!box) return false;
    SString key;
    GetLanguageKey(key);
    TEXT_MATCH match;
    if (!FindBoxText(box, search, start, position, key, match)) {
        // Only a search that ran and found nothing clears the last hit; a null box leaves it.
        if (m_page) m_page->SetLastHit(nullptr, 0);
        return false;
    }
    // Selected before the characters are marked, because a new main box first has to bring its
    // texts into the page's editor.
    if (match.box != m_tree.GetMainBox()) m_tree.SelectBox(match.box);
    ScrollToBox(match.box);
    if (m_page) {
        m_page->SelectInSentence(match.index, search.GetLength());
        // Records the end of the match: a hit at 12 for a search of 5 characters gives 17, where a
        // following search can go on.
        m_page->SetLastHit(match.box, match.index + search.GetLength());
    }
    return true;
}

void PGuiDialog::ScrollToBox(const SJsonObj* box) {
    // Selecting a box invalidates the layout, so it is renewed before the rectangle is read.
    Layout();
    const REC2 rect = GetBoxRect(box);
    if (rect == REC2()) return;
    // The rectangle is relative to the view, so its corner is the distance to scroll: a box at x
    // 300 needs 300 more.
    ScrollBy(rect.x, rect.y);
    Repaint();
}

// The tree's operations that reach outside it.

void PGuiDialog::Paste(SJsonObj* target) {
    SClipboard clipboard;
    const SString text = clipboard.GetText();
    m_tree.Paste(target, text.GetText());
}

bool PGuiDialog::PlaySentence(const SJsonObj* box) {
    SString path;
    const bool found = m_tree.PlaySentence(box, m_page ? m_page->GetLanguage() : nullptr, path);
    if (HasApp()) GetApp().PlayProjectSound(found ? path.GetText() : nullptr);
    return found;
}

void CopyBoxToClipboard(const SJsonObj* box, bool branch) {
    if (!box) return;
    SClipboard clipboard;
    clipboard.SetText(PDialogTree::MakeClipboardRecord(box, branch).GetText());
}

// The tree's hooks.

void PGuiDialog::OnModified() {
    InvalidateLayout();
    if (HasApp()) GetApp().SetModified(true);
}

// Ignores its argument and shows the tree's main box, so the tree has to set m_mainBox before it
// calls this hook.
void PGuiDialog::OnShowTexts(SJsonObj*) {
    InvalidateLayout();
    ShowSelectedText();
}

void PGuiDialog::OnAddSpeaker(const SString& name) {
    if (m_page) m_page->AddRecentSpeaker(name);
}

void PGuiDialog::OnRefreshSheet() {
    if (m_page) m_page->FillBoxProperties();
}

void PGuiDialog::OnRepaint() {
    InvalidateLayout();
    Repaint();
}

void PGuiDialog::OnBoxAdded(SJsonObj* box) {
    InvalidateLayout();
    Repaint();
    EnsureVisible(box);
}

// The pointers serve only as keys and are not read. Entries left behind could be taken for those
// of a new box created at the same address.
void PGuiDialog::OnBoxesRemoved(const std::vector<const SJsonObj*>& boxes) {
    for (const SJsonObj* box : boxes) {
        m_rects.erase(box);
        m_measured.erase(box);
        if (m_hovered == box) m_hovered = nullptr;
        if (m_dragSource == box) m_dragSource = nullptr;
        if (m_dropTarget == box) m_dropTarget = nullptr;
    }
    // The last paint's boxes may be gone: the next paint lays out anew.
    m_laid.clear();
    InvalidateLayout();
}

void PGuiDialog::OnTreeReset() {
    m_rects.clear();
    m_measured.clear();
    m_laid.clear();
    m_listed.clear();
    m_extent = VEC2{0, 0};
    InvalidateLayout();
    m_hovered = m_dragSource = m_dropTarget = nullptr;
    m_hoverCount = 0;
    m_dropMode = kDropNone;
    m_panning = false;
    // Names that failed to load are forgotten too, so they are tried again after a reset.
    ReleaseIcons(/*forgetFailures=*/true);
}

// Surfaces go back to the context that made them, so this must run while that context still
// exists.
void PGuiDialog::ReleaseIcons(bool forgetFailures) {
    for (const auto& [name, surface] : m_icons)
        if (m_iconGpu && surface) m_iconGpu->ReleaseSurface(surface);
    m_icons.clear();
    if (forgetFailures) m_failedIcons.clear();
    m_iconGpu = nullptr;
}

void PGuiDialog::Repaint() {
    if (visible) Invalidate();
}
