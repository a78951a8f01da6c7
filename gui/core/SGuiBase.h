#pragma once
#include <cstdint>
#include <memory>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "graphics/SFont.h"
#include "gui/core/DpiScale.h"
#include "gui/core/Forward.h"
#include "gui/core/GUIWM.h"
#include "platform/Messages.h"

// The base of every control. A control lives in one cell of one window; it draws
// itself through the window's drawing context, gets framework events through
// OnMessage and tells its owner through Notify. The base keeps what all controls
// share: identity, text, styles, colours, fonts, the scrolling model with its two
// bars, the blinking caret and the mouse capture. Coordinates start at the
// top-left corner of the control's cell.
class SGuiBase {
public:
    static constexpr uint32_t kNoColor = 0xFF000000;
    static constexpr uint32_t kBackgroundColor = 0x3C3C3C;
    static constexpr uint32_t kTextColor = 0xA0A0A0;
    static constexpr uint32_t kTrackColor = 0x282828;
    static constexpr uint32_t kAccentColor = 0x91603D;
    static constexpr uint32_t kDisabledColor = 0x505050;
    static constexpr uint32_t kCaretColor = 0xE0E0E0;
    static constexpr DPISIZE kScrollBarThickness{8};
    static constexpr int kMinThumbLength = 8;
    static constexpr int kImageModeCentred = 8;
    // Drag states of the scroll bars.
    static constexpr int kNoDrag = -1;
    static constexpr int kDragHorizontal = 0;
    static constexpr int kDragVertical = 1;
    // The window timer of the caret, and its period.
    static constexpr std::uintptr_t kCaretTimer = 1;
    static constexpr std::uint32_t kCaretPeriod = 1000;
    // A control's own timers are its serial number plus this.
    static constexpr std::uintptr_t kTimerBase = 100;
    // Option bit asking the painter for notification 3005 after drawing.
    static constexpr uint64_t kOptionNotifyDrawn = 0x100000000;
    // Shortcut mask bits: which Ctrl shortcuts reach the command operations.
    static constexpr uint32_t kShortcutUndo = 0x1;
    static constexpr uint32_t kShortcutCut = 0x2;
    static constexpr uint32_t kShortcutCopy = 0x4;
    static constexpr uint32_t kShortcutPaste = 0x8;
    static constexpr uint32_t kShortcutDelete = 0x10;
    static constexpr uint32_t kShortcutSelectAll = 0x20;
    static constexpr uint32_t kShortcutFind = 0x40;
    static constexpr uint32_t kShortcutReplace = 0x80;
    static constexpr uint32_t kShortcutGoto = 0x100;
    static constexpr uint32_t kShortcutEscape = 0x200;
    static constexpr uint32_t kShortcutNew = 0x400;
    static constexpr uint32_t kShortcutOpen = 0x800;
    static constexpr uint32_t kShortcutSave = 0x1000;
    static constexpr uint32_t kShortcutSaveAs = 0x2000;

    // Takes the next serial number.
    SGuiBase();
    virtual ~SGuiBase();
    SGuiBase(const SGuiBase&) = delete;
    SGuiBase& operator=(const SGuiBase&) = delete;

    // Identity and state; every class overrides GetType with its type name.
    virtual void GetType(SString& type) const;
    // Once only: false when created already.
    virtual bool Create(uint64_t styleWord);
    virtual void SetPage(SGuiPage* page);
    virtual void Clear();
    virtual void SetStyle(uint64_t optionWord);
    virtual void Enable(bool on);
    virtual void SetText(const char* newText);
    virtual void GetText(SString& out) const;
    virtual bool HasText() const;
    // Tab in a box: whether it can bring the focus to the control, and whether it
    // moves the focus on from the control (a one-line field) rather than reaching
    // it. The base is neither.
    virtual bool IsTabStop() const { return false; }
    virtual bool PassesTab() const { return false; }

    // Commands the window's shortcuts call (see the shortcut mask).
    virtual void Undo() {}
    virtual void Redo() {}
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void Paste() {}
    virtual void Delete() {}
    virtual void SelectAll() {}
    virtual void Find() {}
    virtual void Replace() {}
    virtual void Goto() {}
    virtual void Escape() {}
    virtual void New() {}
    virtual void Open() {}
    virtual void Save() {}
    virtual void SaveAs() {}

    // Drawing, in the control's coordinates.
    virtual void DrawCaret(SGpu* gpu);
    virtual void Draw(SGpu* gpu, const REC2& view);
    virtual void DrawScrollBars(SGpu* gpu, const REC2& area, const REC2& view);

    // Events; the base answers 0.
    virtual int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x);
    // The events that carry a point (see GUIWM), with the same answers; the base
    // hides the tip on a press and runs the scroll bars.
    virtual int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse);
    // Notifications of code 4000 and above of the controls this one listens to;
    // the answer is not used.
    virtual int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                             XPARAM* x);

    // Tells the page of the control's cell, else its window, and for codes from
    // 4000 on also the listener (this control without one); the owner's answer.
    int64_t Notify(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x);
    // Tells only the page or window; 0 in no window.
    int64_t NotifyOwner(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x);
    void SetAlign(uint32_t flags);
    void SetFocus();
    bool HasFocus() const;
    void HideTip();
    void SetFonts(SFont* normal, SFont* bold);

    // Scrolling: sizes below 0 count as 0; the scroll position is lowered to fit.
    void SetContentSize(int width, int height);
    void SetViewSize(int width, int height);
    bool IsInView(int x, int y) const;
    // The view area: the cell's area less the visible bars.
    REC2 GetViewRect() const;
    // A bar's track and thumb; the thumb one pixel short on the track's inner side
    // with inset. Empty for a bar that does not show.
    void GetHScrollRects(REC2& track, REC2* thumb, bool inset) const;
    void GetVScrollRects(REC2& track, REC2* thumb, bool inset) const;
    bool IsHScrollVisible() const;
    bool IsVScrollVisible() const;
    // A press (or a captured move) on the bars; true when the position changed.
    bool ScrollBarMouse(VEC2 point, bool pressed);

    // The caret: the caret rectangle clipped to the view area.
    REC2 GetCaretRect() const;
    void ResetBlink();
    // Only a control with the focus starts blinking.
    void SetBlink(bool on);

    // The mouse position in the control's coordinates; nothing in no window.
    void GetCursorPos(VEC2& point) const;
    // Takes the capture onto the application window for the button held.
    void CaptureMouse();
    void Invalidate();

    // The control's picture, a surface of its window's drawing context. SetSurface
    // shows one the caller keeps; the others make one the control owns and
    // releases. Each answers the previous surface when the caller kept it, else
    // null; a picture that cannot be made leaves none.
    SSurface* SetSurface(SSurface* surface);
    SSurface* SetImage(SImage* picture);
    SSurface* SetImageCopy(SImage* picture);
    SSurface* SetImageResource(int resourceId);
    SSurface* LoadImage(SStream* stream);

    SGui* GetWindow() const;
    // The window's drawing context; null in no window.
    SGpu* GetGpu() const;

    uint32_t serial = 0;
    uint32_t id = 0;
    std::unique_ptr<SJsonObj> description;
    SString name;
    SGuiCell* cell = nullptr; // the owner cell; null in no layout
    bool created = false;
    uint32_t typeCode = 0; // "BTN" as 0x42544E; 0 for controls made in code
    uint64_t style = 0;
    uint64_t option = 0;
    uint32_t alignment = 0;
    bool visible = false;
    bool live = false;
    bool enabled = false;
    SString text;
    SString tip;
    SGuiBase* listener = nullptr;
    int expandPage = 0;
    SGuiCell* collapsibleCell = nullptr;
    uint32_t backgroundColor = 0;
    uint32_t textColor = 0;
    uint32_t trackColor = 0;
    uint32_t accentColor = 0;
    uint32_t disabledColor = 0;
    SFont* font = nullptr;
    SFont* boldFont = nullptr;
    SFont ownFont;
    SFont ownBoldFont;
    int barThickness = kScrollBarThickness;
    VEC2 scroll;
    VEC2 contentSize;
    VEC2 viewSize;
    bool hScroll = false;
    bool vScroll = false;
    int hSpacing = 0;
    int vSpacing = 0;
    int dragState = kNoDrag;
    int dragOffset = 0;
    uint32_t caretColor = kNoColor;
    bool blinking = false;
    REC2 caretRect;
    int caretPhase = 0;
    // Surfaces the owner keeps, for the parts of tabs and list cells.
    SArray<SSurface*>* imageList = nullptr;
    int imageMode = 0;
    SSurface* image = nullptr;
    bool imageOwned = false;
    uint32_t shortcutMask = 0;

private:
    void HideTipAndRedraw();
    // The cell's laid-out size.
    VEC2 GetArea() const;
    // Lowers the scroll position to what the content and view allow.
    void ClampScroll();
    // Scrolls to a fraction of the content along one axis.
    void ScrollTo(bool horizontal, float fraction);
    // Stops blinking, and the window's caret timer when this control runs it.
    void StopBlink();
    // A control going away is no longer the focus, the hovered or pressed control
    // of its window, the control its window gives the focus back to, nor the focus
    // a pages cell remembers.
    void ForgetEverywhere();
    // Shows a surface the control made (null when making failed), releasing the
    // one it owned.
    SSurface* ReplaceImage(SSurface* made);
    void ReleaseOwnedImage();
};
