#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SUniString.h"
#include "dialog/BoxTexts.h"
#include "dialog/PDialogTree.h"
#include "dialog/PDialogTreeHost.h"
#include "editors/dialog/DialogFontMeasure.h"
#include "editors/dialog/Forward.h"
#include "graphics/Forward.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/SGuiMenu.h"
#include "project/Forward.h"

// The dialog page's tree view: the dialog drawn as boxes growing to the right,
// each with a speaker strip, markers and its text, and the mouse, keys and menu
// that edit it through the tree it owns and hosts. The whole tree is laid out
// again only after it changed (the tree's hooks, InvalidateLayout, another
// language or dragged box); a box's measured sizes are kept until its header or
// text changes, and only boxes that meet the painted area are drawn.
class PGuiDialog : public SGuiBase, public PDialogTreeHost {
public:
    // Layout, in pixels.
    static constexpr int kTextBoxWidth = 300;
    static constexpr int kTextBoxHeight = 500;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kMinBoxWidth = 80;
    static constexpr int kMinBoxHeight = 36;
    static constexpr int kTextPadding = 8;
    static constexpr int kBodyPadding = 28;
    static constexpr int kMarkerStep = 18;
    static constexpr int kIconSide = 32;
    static constexpr int kEmptyTextSide = 10;
    static constexpr int kChildGap = 16;
    static constexpr int kBranchGap = 6;
    static constexpr int kMargin = 2;
    static constexpr int kShareCorner = 20;
    static constexpr int kScrollStep = 50;
    // Colours, 0xAABBGGRR.
    static constexpr uint32_t kBackgroundColor = 0x303030;
    static constexpr uint32_t kLineColor = 0xE0E0E0;
    static constexpr uint32_t kHighlightColor = 0xE0E0;
    static constexpr uint32_t kChoiceColor = 0x272857;
    static constexpr uint32_t kChoiceBodyColor = 0x393A80;
    static constexpr uint32_t kSentenceColor = 0x573127;
    static constexpr uint32_t kSentenceBodyColor = 0x804939;
    static constexpr uint32_t kDefaultColor = 0x285727;
    static constexpr uint32_t kDefaultBodyColor = 0x3A8039;
    static constexpr uint32_t kMoreSelectedColor = 0x80FF;
    static constexpr uint32_t kShareHoverColor = 0xF8F8F8;
    static constexpr uint32_t kFailureColor = 0x80;
    static constexpr uint32_t kGroupLineColor = 0x80E0E0E0;
    static constexpr uint32_t kOverlayLineColor = 0x8000E0E0;
    static constexpr uint32_t kVeilDarkColor = 0x40000000;
    static constexpr uint32_t kVeilLightColor = 0x40FFFFFF;
    // Icons of the editor's set.
    static constexpr int kIconAi = 546;
    static constexpr int kIconScript = 547;
    static constexpr int kIconExit = 548;
    static constexpr int kIconGoto = 549;
    static constexpr int kIconHideBranch = 550;
    static constexpr int kIconLocked = 551;
    static constexpr int kIconShare = 552;
    static constexpr int kIconNeverHide = 553;
    static constexpr int kIconHooks = 554;
    static constexpr int kIconWarning = 569;
    // Drop modes: none, else the modifier bits (Shift the box alone, Ctrl into).
    static constexpr int kDropNone = -1;
    static constexpr int kDropBoxAlone = 0x1;
    static constexpr int kDropInto = 0x2;
    // The context menu's items.
    static constexpr int kMenuRecentSpeakers = 101;
    static constexpr int kMenuPlayers = 102;
    static constexpr int kMenuObjects = 103;
    static constexpr int kMenuVoiceOver = 104;
    static constexpr int kMenuNewChoice = 105;
    static constexpr int kMenuNewSentence = 106;
    static constexpr int kMenuNewRecentSpeaker = 107;
    static constexpr int kMenuDeleteBoxes = 108;
    static constexpr int kMenuDeleteBranches = 109;
    static constexpr int kMenuCutBox = 110;
    static constexpr int kMenuCutBranch = 111;
    static constexpr int kMenuCopyBox = 112;
    static constexpr int kMenuCopyBranch = 113;
    static constexpr int kMenuPaste = 114;
    static constexpr int kMenuPlay = 115;
    static constexpr int kFirstRecentItem = 1000;
    static constexpr int kFirstPlayerItem = 3000;
    static constexpr int kFirstObjectItem = 5000;
    static constexpr int kLastSpeakerItem = 9998;
    // The subjects of the delete questions.
    static constexpr const char* kAskBoxes = "the selected boxes";
    static constexpr const char* kAskBranches = "the selected branches";
    static constexpr const char* kAskMainBox = "the selected main box";
    static constexpr const char* kAskMainBranch = "the selected main branch";
    static constexpr const char* kSpeakerTitle = "Speaker";

    explicit PGuiDialog(const PProjectModel& project);
    ~PGuiDialog() override;

    // The framework's slots.
    void GetType(SString& type) const override;
    void SetPage(SGuiPage* page) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    PDialogTree& GetTree() { return m_tree; }
    const PDialogTree& GetTree() const { return m_tree; }
    PPageDialog* GetOwnerPage() const { return m_page; }
    // Texts are measured with the view's font unless a measure is given.
    void SetMeasure(DialogMeasure* measure) {
        m_customMeasure = measure;
        ForgetMeasures();
    }

    // Layout: the content and view sizes for the scroll bars; a box's rectangle at
    // the last paint (all zero for none); the box at a point; the scroll position
    // kept in range for a new box.
    void UpdateScrollSizes();
    // Lays out the tree without drawing, as the next paint will.
    void Layout();
    // Scrolls by the amounts, kept in the scrollable range.
    void ScrollBy(int dx, int dy);
    REC2 GetBoxRect(const SJsonObj* box) const;
    SJsonObj* HitTest(int x, int y) const;
    void EnsureVisible(const SJsonObj* box);
    // The rectangle table: every box with its rectangle.
    std::vector<std::pair<const SJsonObj*, REC2>> GetRectTable() const;
    VEC2 GetContentExtent() const { return m_extent; }
    // Drops the measured sizes: the next paint measures every box again.
    void ForgetMeasures();
    // The document changed outside the tree's operations: the next paint lays out anew.
    void InvalidateLayout() { m_layoutValid = false; }

    // Texts. The keys of the languages the page's two choices show; a box's texts
    // in a language (the first language's for an empty key); the main box shown in
    // the page's editors.
    virtual void GetLanguageKey(SString& key) const;
    virtual void GetSecondLanguageKey(SString& key) const;
    void GetBoxTexts(SJsonObj* box, BOX_TEXTS& texts, const SString& key) const;
    void ShowSelectedText();
    // Validates (accept) or cancels the box's AI proposals; false for a null box.
    bool ResolveAiText(SJsonObj* box, bool accept);
    // The selected boxes with text in the key's language, in selection order.
    bool CollectSelectedTexts(std::vector<SJsonObj*>& boxes, SStringArray& texts,
                              const SString& key) const;
    // Searches the texts below the box (FindBoxText) in the first language; a match
    // becomes the main box, scrolled to, its characters selected in the page's
    // editor and recorded as the page's last hit; none clears the last hit.
    bool FindText(SJsonObj* box, const SString& search, const SJsonObj* start, int position);
    // Scrolls the box's top-left corner towards the view's, as far as the range allows.
    void ScrollToBox(const SJsonObj* box);

    // The tree's operations, as the page and the input reach them.
    void Reset();
    SJsonObj* NewBox(SJsonObj* parent, bool choice) { return m_tree.NewBox(parent, choice); }
    void NewRecentSpeakerBox() { m_tree.NewRecentSpeakerBox(); }
    bool DeleteBox(SJsonObj* box, bool refresh) { return m_tree.DeleteBox(box, refresh); }
    bool DeleteBoxes(const std::vector<SJsonObj*>& boxes) { return m_tree.DeleteBoxes(boxes); }
    bool DeleteBranch(SJsonObj* box, bool refresh) { return m_tree.DeleteBranch(box, refresh); }
    bool DeleteBranches(const std::vector<SJsonObj*>& boxes) {
        return m_tree.DeleteBranches(boxes);
    }
    bool MoveBox(SJsonObj* box, SJsonObj* target, bool into) {
        return m_tree.MoveBox(box, target, into);
    }
    bool MoveBranch(SJsonObj* box, SJsonObj* target, bool into) {
        return m_tree.MoveBranch(box, target, into);
    }
    bool SetSpeaker(SJsonObj* box, const SString& name, bool refresh) {
        return m_tree.SetSpeaker(box, name, refresh);
    }
    bool ToggleMutualShow(SJsonObj* box) { return m_tree.ToggleMutualShow(box); }
    void ClearSelection() { m_tree.ClearSelection(); }
    void ToggleSelect(SJsonObj* box) { m_tree.ToggleSelect(box); }
    void SelectRange(SJsonObj* box) { m_tree.SelectRange(box); }
    void SelectAll() override { m_tree.SelectAll(); }
    bool IsSelected(const SJsonObj* box) const { return m_tree.IsSelected(box); }
    SJsonObj* GetMainBox() const { return m_tree.GetMainBox(); }
    SJsonObj* GetRoot() const { return m_tree.GetRoot(); }
    // The clipboard's record appended to the target's children (the root's for null).
    using SGuiBase::Paste;
    void Paste(SJsonObj* target);
    // Plays the box's voice file in the first language; without a box it stops.
    bool PlaySentence(const SJsonObj* box);

    // Input. The left button's press; the speaker submenus filled again (the
    // recent speakers pruned first).
    void OnLeftDown(VEC2 point);
    void RefreshSpeakerMenus();
    SGuiMenu& GetContextMenu() { return m_menu; }
    SGuiMenu& GetRecentMenu() { return m_recentMenu; }
    SGuiMenu& GetPlayersMenu() { return m_playersMenu; }
    SGuiMenu& GetObjectsMenu() { return m_objectsMenu; }
    // The drag and hover state.
    const SJsonObj* GetHoveredBox() const { return m_hovered; }
    const SJsonObj* GetDragSource() const { return m_dragSource; }
    const SJsonObj* GetDropTarget() const { return m_dropTarget; }
    int GetDropMode() const { return m_dropMode; }
    bool IsPanning() const { return m_panning; }
    // Whether the drop shown now would be taken: a target and a source, a mode, the
    // target outside the dragged branch unless the box moves alone, both in the tree.
    bool IsDropValid() const;

    // The tree's hooks.
    void OnModified() override;
    void OnShowTexts(SJsonObj* box) override;
    void OnAddSpeaker(const SString& name) override;
    void OnRefreshSheet() override;
    void OnRepaint() override;
    void OnBoxAdded(SJsonObj* box) override;
    void OnBoxesRemoved(const std::vector<const SJsonObj*>& boxes) override;
    void OnTreeReset() override;

private:
    // What a box showed when it was last measured, and its sizes then.
    struct _MEASURED {
        bool ready = false;
        SString header;
        std::string source;
        bool choice = false;
        bool icon = false;
        int headerWidth = 0;
        VEC2 text;
        SUniString shown;
        bool error = false;
    };
    // A box as one paint laid it out, with what drawing it needs.
    struct _LAID {
        SJsonObj* box = nullptr;
        REC2 rect;
        const _MEASURED* measured = nullptr;
        int childIndex = 0;
        bool belowRoot = true;
        REC2 previousSibling;
        bool choice = false;
        bool laterChoice = false;
        bool inDraggedBranch = false;
        bool defaultIfEmpty = false;
        bool hidden = false;
        bool shared = false;
        uint32_t markers = 0;
        SString icon;
        bool proposal = false;
        bool failed = false;
    };
    class _LayoutPass;

    DialogMeasure& GetMeasure();
    // Lays out the whole tree in content coordinates unless the last layout still holds.
    void LayOutTree();
    // A content rectangle where the last paint put it.
    REC2 ToView(REC2 rect) const;
    // Lays out the branch of the box at x, y; answers the height the branch takes.
    int LayoutBranch(_LayoutPass& pass, SJsonObj* box, int x, int y, int index, bool belowRoot,
                     const REC2& previousSibling, bool laterChoice, bool inDraggedBranch);
    const _MEASURED& MeasureBox(SJsonObj* box, const SString& header, std::string_view source,
                                bool choice, bool icon);
    void DrawBox(SGpu* gpu, const _LAID& laid, bool dropValid, const SJsonObj* hoverChoice);
    void DrawMarkers(SGpu* gpu, const _LAID& laid);
    void DrawOverlays(SGpu* gpu, bool dropValid);
    void DrawIcon(SGpu* gpu, const SString& name, const REC2& body);
    SSurface* GetChoiceIcon(SGpu* gpu, const SString& name);
    // The icons' surfaces released; with forget, the names that failed too.
    void ReleaseIcons(bool forgetFailures);
    // Whether some box other than this one lists it in its group.
    bool IsListedByOther(const SJsonObj* box) const;
    bool IsInBranch(const SJsonObj* top, const SJsonObj* box) const;

    // Input.
    void OnKeyDown(int key);
    void OnMouseMove(VEC2 point);
    void OnLeftClick();
    void OnDoubleClick(VEC2 point);
    void OnRightDown(VEC2 point, VEC2 screen);
    void OnMenuItem(int item);
    void StartPanning(VEC2 point);
    void PanTo(VEC2 point);
    void StopPanning();
    void ChooseSpeaker();
    void CutMain(bool branch);
    void AskAndDelete(bool branches);
    void CopyMain(bool branch);
    void PrepareMenus();
    void Repaint();

    PDialogTree m_tree;
    const PProjectModel& m_project;
    PPageDialog* m_page = nullptr;            // not owned
    DialogMeasure* m_customMeasure = nullptr; // not owned
    DialogFontMeasure m_fontMeasure{nullptr};
    // The last layout, in content coordinates; rectangles are handed out as they
    // were painted, at that paint's scroll position.
    bool m_layoutValid = false;
    SString m_laidKey;
    const SJsonObj* m_laidSource = nullptr;
    VEC2 m_paintScroll;
    std::unordered_map<const SJsonObj*, REC2> m_rects;
    std::unordered_map<const SJsonObj*, _MEASURED> m_measured;
    std::vector<_LAID> m_laid;
    // Each id that some group lists, with up to two of the boxes that list it.
    std::unordered_map<int, std::pair<const SJsonObj*, const SJsonObj*>> m_listed;
    VEC2 m_extent;
    // Choice icons by name, surfaces of the context that made them; names that did
    // not load are not read again until the next reset.
    std::unordered_map<std::string, SSurface*> m_icons;
    std::unordered_set<std::string> m_failedIcons;
    SGpu* m_iconGpu = nullptr; // not owned
    VEC2 m_mouse{-1, -1};
    SJsonObj* m_hovered = nullptr;
    SJsonObj* m_dragSource = nullptr;
    SJsonObj* m_dropTarget = nullptr;
    int m_hoverCount = 0;
    int m_dropMode = kDropNone;
    bool m_panning = false;
    VEC2 m_lastPan;
    bool m_menusMade = false;
    SGuiMenu m_menu;
    SGuiMenu m_recentMenu;
    SGuiMenu m_playersMenu;
    SGuiMenu m_objectsMenu;
};

// The box alone or with its branch as the clipboard's dialog record.
void CopyBoxToClipboard(const SJsonObj* box, bool branch);
