#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/containers/SHash32.h"
#include "core/containers/SHashID.h"
#include "core/containers/SHashString.h"
#include "core/formats/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "core/threads/CRITICAL_LOCK.h"
#include "graphics/GUID.h"
#include "graphics/SGpu.h"
#include "gui/core/DpiScale.h"
#include "gui/core/Forward.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGuiCell.h"
#include "platform/Cursor.h"
#include "platform/DropFiles.h"
#include "platform/Messages.h"

// The notification-area icon of a window with the tray style. The record is kept;
// the desktop here has no notification area, so no icon shows.
struct TRAYICON {
    static constexpr uint32_t kIconId = 10;
    static constexpr uint32_t kCallbackMessage = WM_APP + 1004;

    HWND window = nullptr;
    uint32_t iconId = 0;
    uint32_t callbackMessage = 0;
    platform::HCURSOR icon = nullptr;
    char tip[128] = {};
};

// The framework's top-level window: a window of the class "VARNOK_GUI" on a
// borderless screen window, with its own drawing context, a tree of layout cells
// holding the controls, and the look-up tables of the controls. It draws its own
// frame and caption; its content area is the window less them. Every editor
// window, dialog, popup and menu is one.
class SGui {
public:
    static constexpr const char* kClassName = "VARNOK_GUI";
    // Style bits.
    static constexpr uint64_t kStyleBorder = 0x1;
    static constexpr uint64_t kStyleCaption = 0x2;
    static constexpr uint64_t kStyleMinimize = 0x4;
    static constexpr uint64_t kStyleMaximize = 0x8;
    static constexpr uint64_t kStyleClose = 0x10;
    static constexpr uint64_t kStyleResizable = 0x20;
    static constexpr uint64_t kStyleToolWindow = 0x40;
    static constexpr uint64_t kStyleTopmost = 0x80;
    static constexpr uint64_t kStyleChild = 0x100;
    static constexpr uint64_t kStyleTray = 0x200;
    static constexpr uint64_t kStyleMenuPopup = 0x400;
    static constexpr int kBorderWidth = 4;
    static constexpr int kCaptionHeight = 22;
    static constexpr int kPreviewMargin = 2;
    // The frame an offscreen preview's design size includes.
    static constexpr int kPreviewFrameWidth = 8;
    static constexpr int kPreviewFrameHeight = 26;
    // Caption buttons, from the right edge leftwards.
    static constexpr DPISIZE kCaptionButtonStep{26};
    static constexpr DPISIZE kCaptionButtonWidth{18};
    // The size grip of a resizable window's text control.
    static constexpr int kSizeGrip = 16;
    // Hit-test code of the close button.
    static constexpr LRESULT kHitClose = 30;
    // Default paint colours.
    static constexpr uint32_t kFrameColor = 0x101010;
    static constexpr uint32_t kCaptionColor = 0x101010;
    static constexpr uint32_t kCaptionTextColor = 0xC0C0C0;
    static constexpr uint32_t kCaptionButtonColor = 0xC0C0C0;
    static constexpr uint32_t kCellColor = 0x3C3C3C;
    static constexpr uint32_t kBackgroundColor = 0x101010;
    static constexpr uint32_t kFocusMarkColor = 0xA0A0A0;

    // The window classes' registration, at framework start-up and shutdown.
    static bool RegisterWindowClass();
    static void UnregisterWindowClass();

    SGui();
    virtual ~SGui();
    SGui(const SGui&) = delete;
    SGui& operator=(const SGui&) = delete;

    virtual void SetModified(bool on);
    // Window events; non-zero for event 1001 refuses the window.
    virtual int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x);
    // Notifications of controls that sit in no page.
    virtual int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                             XPARAM* x);
    // The layout loader's factory hook: a new control, not yet created; null for none.
    virtual std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t controlId,
                                                    SJsonObj* description);
    // The page object to bind to a page of the layout; null for none.
    virtual SGuiPage* GetPage(SGuiCell* pagesCell, int pageIndex);
    // The window procedure proper.
    virtual LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam);

    // Life. Create makes the handle, its screen window (none for an offscreen
    // window) and the drawing context; false when there is a handle already, when
    // the window cannot be made, or when event 1001 refuses it.
    bool Create(uint64_t styleWord, HWND parentWindow, LPARAM parameter, bool offscreenWindow);
    void ClearControls();
    void ClearLayout(bool resetFocus);
    // Keeps a control made in code outside the layout until the layout is
    // cleared; answers it, null for none.
    SGuiBase* AddControl(std::unique_ptr<SGuiBase> made);
    // The window map (SAPPSTATE): the window is there while it has a handle.
    void Register();
    void Unregister();

    // Size and place. Sizes clamp at SGuiCell::kMaxSize.
    void SetClientSize(int width, int height);
    VEC2 GetClientSize() const;
    // Between content and screen coordinates; nothing without a handle.
    void ClientToScreen(VEC2& point) const;
    void ScreenToClient(VEC2& point) const;
    REC2 GetMonitorWorkArea() const;
    // The virtual desktop that shows the window; every window is on the one
    // desktop here: the zero GUID.
    GUID GetVirtualDesktopId() const;
    void CenterOnParent(SGui* reference);
    // Keeps the corner size; the display cannot shape a window.
    void SetRoundRegion(int cornerSize);
    // Shows or hides the window (maximized when it is maximized, else without
    // activating it).
    void Show(bool show);
    void SetCaption(const char* text);
    // Where the content starts for the frame of the style now.
    void UpdateContentOrigin();

    // Controls.
    // The first identifier from 32 up that no control uses; 0 after 0xFFFF tries.
    uint32_t GetFreeControlId() const;
    void GetControls(SArray<SGuiBase*>& out) const;
    SGuiBase* GetControlAt(int x, int y) const;
    void SetFocusControl(SGuiBase* control, bool notify);
    void OpenFileDialog(SStringArray& paths, const char* title, const SStringArray* filters,
                        uint32_t options) const;

    // Painting: Invalidate posts one deferred repaint at a time, from any thread;
    // Redraw paints at once on the window's thread and elsewhere acts as Invalidate.
    void Invalidate();
    void Redraw(bool force);
    // Draws the whole window: frame, caption, cells, controls, the focus mark and,
    // while a modal run disables the window, a veil. On the window's thread only.
    void Paint();
    // One control and, where its separators are off, its cell's background.
    void PaintControl(SGuiBase* control);
    // The frame and caption bar, in window coordinates.
    void PaintCaption();

    // Input.
    void SetCursor(platform::HCURSOR cursorHandle);
    // Disables the input for another window's modal run, dropping the hovered
    // control, the focus and the mouse capture.
    void SetDisabled(bool disable);
    // The caption's hint; a TAB becomes "=".
    void SetTip(const char* hint);

    // Layout documents. CreateFromJson makes the window from a document and
    // reads it (the document gains the members the reader expects: "root",
    // "cells", "cell", "ctrl"); the parameter reaches events 1001 to 1003. The
    // designer sets design. False for a null document, a window that cannot be
    // made, or a null cell object, which clears the layout.
    bool CreateFromJson(SJsonObj* document, HWND parentWindow, LPARAM parameter, bool design);
    // One cell object into a cell and its children; with a null cell, the window
    // members of the object and then its "root" into the root cell.
    bool LoadCells(SJsonObj* object, SGuiCell* cell, bool design);
    // The whole window, or with a cell that cell's subtree, into the emptied object.
    bool SaveLayout(SJsonObj* out, const SGuiCell* cell) const;

    // Modal runs. DoModal disables the other windows (every shown top-level
    // framework window with disableAll, else the window's ancestors), restores the
    // placement under "application key:sub-key:value name" when the key has
    // those three parts, calls init, shows the window, focuses the control of
    // focusId (0: none) and runs the messages until EndModal; then hides the
    // window, saves the placement and gives the others their input back. A quit
    // taken by the run ends it and is posted again. Answers the modal result.
    using MODALINIT = std::function<void(SGui* window, WPARAM wParam, LPARAM lParam)>;
    int64_t DoModal(uint32_t focusId, const char* placementKey, const MODALINIT& init,
                    bool disableAll);
    // False when no run is under way or event 1009 refuses with -1.
    bool EndModal(int64_t result);
    // The result of a run ended because its owner went.
    static constexpr int64_t kModalAbandoned = -1;
    // Ends the modal runs of the boxes this window owns, at any depth, which its
    // end would delete under their own loops; true when any ran.
    bool EndOwnedModalRuns();

    // Placement, as one JSON text under HKEY_CURRENT_USER\Software\<application
    // key>\<sub-key>, in the named value. Loading fits the saved rectangle into the
    // nearest work area, maximizes when it was maximized and collapses the cells
    // that were; false, changing nothing, without a handle or a readable value.
    bool SavePlacement(const char* applicationKey, const char* subKey, const char* valueName);
    bool LoadPlacement(const char* applicationKey, const char* subKey, const char* valueName);
    // The least outer size the user may give the window: the minimum client size
    // with the frame, 100 for a limit not set.
    VEC2 GetMinTrackSize() const;
    // Where the window maximizes to: the work area, or the whole display when the
    // work area is unknown.
    REC2 GetMaximizeArea() const;

    // Layout cells.
    bool LayoutCells(SGuiCell* cell, bool recompute);
    void ComputeAutoSizes();
    void CollectCells(SGuiCell* cell);
    SGuiCell* FindCell(int cellId) const;
    void ShowCell(int cellId, bool show);

    bool offscreen = false;
    uint32_t threadId = 0;
    HWND handle = nullptr;
    SGpu gpu;
    bool closed = true;
    uint64_t style = 0;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    int borderWidth = kBorderWidth;
    int captionHeight = kCaptionHeight;
    int previewMargin = kPreviewMargin;
    SFont* captionFont = nullptr;
    bool restored = true;
    bool closable = true;
    bool enabled = true;
    bool disabled = false;
    bool shown = false;
    SString caption;
    SString tip;
    platform::HCURSOR cursor = nullptr;
    bool cursorVisible = true;
    TRAYICON trayIcon;
    int roundRegion = 0;
    bool repaintPending = false;
    bool modified = false;
    VEC2 contentOrigin;
    int modalRunning = 0;
    int64_t modalResult = 0;
    uint32_t frameColor = kFrameColor;
    uint32_t captionColor = kCaptionColor;
    uint32_t captionTextColor = kCaptionTextColor;
    uint32_t captionButtonColor = kCaptionButtonColor;
    uint32_t cellColor = kCellColor;
    uint32_t backgroundColor = kBackgroundColor;
    uint32_t focusMarkColor = kFocusMarkColor;
    std::vector<std::unique_ptr<SGuiBase>> controls; // made in code, outside the layout
    SGuiCell rootCell{this, nullptr, nullptr};
    SArray<SGuiCell*> leafCells;
    SArray<SGuiCell*> containerCells;
    SArray<SGuiCell*> pagesCells;
    SArray<SGuiPage*> pages; // not owned
    SHash32<SGuiCell*> cellsById;
    SHashID<SGuiBase*> controlsBySerial;
    SHashID<SGuiBase*> controlsById;
    SHashString<SGuiBase*> controlsByName;
    SGuiBase* hoverControl = nullptr;
    // The control that had the keys when the window lost the focus: the window
    // gives them back to it when it gets the focus again.
    SGuiBase* focusBack = nullptr;
    SGuiBase* downControls[3] = {}; // at the last left, middle and right press
    SGuiBase* blinkControl = nullptr;
    CRITICAL_LOCK lock; // guards the repaint-pending flag
    bool captionButtonPressed = false;
    int designWidth = 0;
    int designHeight = 0;
    SGuiCell* selectedCell = nullptr;

private:
    // The caption's buttons, from the right edge leftwards, and their hit codes.
    struct CAPTIONBUTTON {
        uint64_t styleBits;
        LRESULT hit;
    };
    static constexpr CAPTIONBUTTON kCaptionButtons[] = {
        {kStyleBorder | kStyleCaption | kStyleClose, kHitClose},
        {kStyleBorder | kStyleCaption | kStyleMaximize, HTMAXBUTTON},
        {kStyleBorder | kStyleCaption | kStyleMinimize, HTMINBUTTON},
        {kStyleTray, HTMINBUTTON}};

    // The window procedure of the class: finds the window of the handle.
    static LRESULT SGuiWndProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // The frame's width now: the border, or 0 maximized or without a border.
    int GetFrameWidth() const;
    // The left edge, in window coordinates, of a caption button (an index of
    // kCaptionButtons); -1 when the window does not show it.
    int GetCaptionButtonLeft(int index) const;

    // The window procedure's parts; each answers whether it answered the message,
    // and the answer.
    bool OnFocusMessage(uint32_t message, WPARAM wParam, LRESULT& answer);
    // The window got the focus: the keys go back to the control that had them when
    // it lost it, unless a control of the window has them already. A control since
    // hidden by a page or disabled gives way to the shown page's own remembered one.
    void GiveFocusBack();
    // Shown on the window's current pages and enabled: a control a person can type in.
    bool IsReachable(const SGuiBase* control) const;
    // The remembered control of the page shown over the hidden control's, if reachable.
    SGuiBase* FindShownPageFocus(const SGuiBase* hidden) const;
    bool OnKeyMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
    void ApplyShortcut(SGuiBase* focused, int virtualKey);
    // A box: a window owned by another that is neither a child nor a tool window
    // (a popup), or one running modally.
    bool IsBox() const;
    // Whether Tab, or Shift+Tab, in the focused control is the box's to move the
    // focus to the next, or the previous, tab stop; MoveTabFocus moves it, in the
    // order of the box's controls, from the last back to the first.
    bool IsTabMove(const SGuiBase* focused) const;
    void MoveTabFocus(SGuiBase* focused, bool back);
    bool OnMouseMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
    // Moves the hovered control to the one at the content point; answers it.
    SGuiBase* UpdateHover(VEC2 point, int button);
    // A press, release or double click of a button over the control, at a point in
    // its coordinates and in the window's.
    void OnButton(SGuiBase* control, int button, int phase, VEC2 point, VEC2 clientPoint);
    void ToggleExpander(SGuiBase* control);
    bool OnCapturedMouse(uint32_t message, LPARAM lParam);
    bool OnFrameMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    void OnMinMaxInfo(MINMAXINFO* info) const;
    void OnTimer(WPARAM id);
    void OnDropFiles(HDROP drop);
    LRESULT OnApplicationRequest(WPARAM wParam, LPARAM lParam);
    void ShowAndRaise();
    // A window another program destroyed on the display gets a new one, so a
    // drop-down or box reused after that shows again.
    void RestoreScreenWindow();
    bool HasCaption() const {
        return (style & (kStyleBorder | kStyleCaption)) == (kStyleBorder | kStyleCaption);
    }
    // A cell's fill: its colour, or the window's cell background.
    uint32_t GetCellColor(const SGuiCell& cell) const;
    void PaintLeaf(const SGuiCell& cell);
    void PaintPreviewOutlines();
    void PaintTitle(const REC2& band);
    // The hint's rounded box, its right edge at right.
    void PaintHint(int right, int top, int height);
    // In the designer's preview: a control whose id is reserved or taken by another
    // takes the first free one, in its description too.
    void RepairPreviewId(SGuiBase* control);
    LRESULT HitTest(LPARAM screenPoint) const;
    // Paints on the window's thread, or posts the deferred repaint; under the lock.
    void PaintOrPost();
    // The layout pass of one cell's subtree.
    bool LayoutCell(SGuiCell& cell, bool recompute);
    void LayoutLine(SGuiCell& cell);
    // Tells the page of the control's cell, else the window, without the listener.
    void NotifyOwner(SGuiBase* control, uint32_t code, XPARAM* x);
};

// The control with the keyboard focus in the process, or null.
SGuiBase* GetFocusControl();
// Runs the messages until one of WM_USER is dispatched, and answers its wParam; a
// quit ends the run (answering 0) and is posted again.
int64_t PumpMessagesUntilUser();
// A saved window rectangle (left, top, right, bottom) fitted into a work area: moved
// inside it, and shrunk to it when larger. An inside-out rectangle takes the
// minimum size; an empty work area is unknown and the rectangle stays as saved.
REC2 FitSavedRect(int64_t left, int64_t top, int64_t right, int64_t bottom, const REC2& workArea,
                  VEC2 minimumSize);
// Where a window maximizes to: the work area, or the display's bounds when the
// work area is empty (unknown).
REC2 PickMaximizeArea(const REC2& workArea, const REC2& displayBounds);
// Empties the saved placement; true when written.
bool ResetWindowPlacement(const char* applicationKey, const char* subKey, const char* valueName);

// The framework window of a handle, or null.
SGui* FindGuiWindow(HWND window);
// Fills the empty list with the windows to disable for the window's modal run and
// disables them: every other shown, enabled top-level framework window with all,
// else the window's ancestors.
void BuildModalDisableList(SArray<SGui*>& list, SGui* window, bool all);
