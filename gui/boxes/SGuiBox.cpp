/*
 * Builds a modal box from its layout text and turns clicks and keys into modal results. Setup
 * parses the layout and creates the window; when the layout-loaded event arrives, the control
 * pointers are bound by name, and SetValue, SetList and GetValue work through them, skipping a
 * control the layout lacks. Yes, Retry and Ignore end the run and call their hook at once, while
 * OK posts WM_BOX_COMMAND and so reaches OnCommand later, from the message queue. The pointers do
 * not own the controls and are cleared when the window is destroyed.
 */
#include "gui/boxes/SGuiBox.h"

#include <string>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "gui/boxes/BoxLayouts.h"
#include "gui/controls/SGuiDiagramView.h"
#include "gui/core/SFramework.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "platform/Messages.h"

namespace {

// Message and question boxes: their text colour and rounded corners.
constexpr uint32_t kMessageTextColor = 0xD0D0D0;
constexpr int kMessageCorner = 15;
// The least client size of every box, whatever its layout says.
constexpr int kMinimumSide = 100;
// Notifications the box answers.
constexpr uint32_t kNotifyClicked = 4000;
constexpr uint32_t kNotifyListSelection = 4005;
constexpr uint32_t kNotifyListDoubleClick = 4006;
constexpr uint32_t kNotifyPropertyChanged = 4017;

// Gives null for a missing name and, through dynamic_cast, also for a control of another type, so
// callers have one case to test.
template <class Control> Control* FindNamed(const SGui& window, const char* name) {
    SGuiBase* found = nullptr;
    window.controlsByName.Find(name, found);
    return dynamic_cast<Control*>(found);
}

// Relies on the message and question kinds staying next to each other in the enumeration, values 0
// to 5.
bool IsMessageKind(int kind) {
    return kind >= SGuiBox::kMessage && kind <= SGuiBox::kRetryIgnoreCancel;
}

} // namespace

SGuiBase* FindTextControl(const SGui* window) {
    return window ? FindNamed<SGuiBase>(*window, "TEXT") : nullptr;
}

SGuiBox::SGuiBox() = default;

SGuiBox::~SGuiBox() = default;

bool SGuiBox::Setup(int boxKind, const char* title, SGui* parent) {
    // Stored before the window is made, because the layout-loaded event chooses the set-up by it.
    kind = boxKind;
    const std::string layout = GetBoxLayout(boxKind);
    if (layout.empty()) return false;
    SJsonObj document;
    if (!document.Parse(layout.c_str(), nullptr)) return false;
    if (!CreateFromJson(&document, parent ? parent->handle : nullptr, 0, /*design=*/false))
        return false;
    // Set after CreateFromJson, so that 100 by 100 stands whatever minimum the document carries,
    // such as 300 by 126 for the text edit box.
    minWidth = kMinimumSide;
    minHeight = kMinimumSide;
    // The title wins over the layout's caption, and null counts as empty: a go-to box set up
    // without a title loses its "Goto".
    if (!title) title = "";
    if (caption.Differs(title)) SetCaption(title);
    return true;
}

// Assigns each pointer anew, with null for names the layout lacks; a find box ends up with just
// okControl and textControl.
void SGuiBox::BindControls() {
    okControl = FindNamed<SGuiBase>(*this, "OK");
    cancelControl = FindNamed<SGuiBase>(*this, "CANCEL");
    yesControl = FindNamed<SGuiBase>(*this, "YES");
    noControl = FindNamed<SGuiBase>(*this, "NO");
    textControl = FindNamed<SGuiText>(*this, "TEXT");
    text2Control = FindNamed<SGuiText>(*this, "TEXT2");
    listControl = FindNamed<SGuiList>(*this, "LIST");
    diagramControl = FindNamed<SGuiDiagramView>(*this, "DIAGRAM");
    propertyControl = FindNamed<SGuiList>(*this, "PROPERTY");
    colorControl = FindNamed<SGuiText>(*this, "COLOR");
    hueControl = FindNamed<SGuiBase>(*this, "HUE");
    gridControl = FindNamed<SGuiBase>(*this, "GRID");
}

int64_t SGuiBox::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kGuiLayoutLoaded:
        BindControls();
        if (IsMessageKind(kind)) {
            if (textControl) textControl->textColor = kMessageTextColor;
            SetRoundRegion(kMessageCorner);
        } else if (kind == kColor) {
            InitColorBox();
        } else if (kind == kList) {
            UpdateOkFromList();
        }
        return 0;
    case kGuiDestroying:
        // The controls go with the window.
        okControl = cancelControl = yesControl = noControl = nullptr;
        textControl = text2Control = colorControl = nullptr;
        listControl = propertyControl = nullptr;
        diagramControl = nullptr;
        hueControl = gridControl = nullptr;
        return 0;
    case kGuiCloseRequest:
        // During a modal run a close becomes the cancel result and is answered with -1. Without a
        // run there is no result to set, and the answer is 0.
        if (!modalRunning) return 0;
        EndModal(kResultCancel);
        return -1;
    case kGuiKeyDown:
        if (wParam == VK_RETURN) OnEnter();
        if (wParam == VK_ESCAPE) {
            // The yes/no box has no Cancel button, so Escape means No there. The other kinds go
            // through the close request, which a box that is not closable ignores.
            if (kind == kYesNo)
                EndModal(kResultNo);
            else
                RequestClose();
        }
        return 0;
    default:
        return SGui::OnMessage(code, wParam, lParam, x);
    }
}

// Enter stands for the confirming button of the kind. A disabled OK blocks it in the default case,
// so a list box without a current row stays open; find and replace do not test the button.
void SGuiBox::OnEnter() {
    const bool ctrl = (GetKeyModifiers() & kModifierCtrl) != 0;
    const bool okEnabled = okControl && okControl->enabled;
    switch (kind) {
    case kYesNo:
    case kYesNoCancel:
        if (yesControl && yesControl->enabled) {
            EndModal(kResultYes);
            OnYes();
        }
        break;
    case kRetryCancel:
    case kRetryIgnoreCancel:
        EndModal(kResultRetry);
        OnRetry();
        break;
    case kTextEdit:
        // Plain Enter does not confirm here, so the key stays free for the text being edited;
        // Ctrl+Enter confirms.
        if (ctrl && okEnabled) DoOkAction();
        break;
    case kFind:
    case kReplace:
        DoOkAction();
        break;
    case kSection:
        // Enter alone confirms from the name field; from the description or the diagram it takes
        // Ctrl as well.
        if (ctrl || (textControl && textControl->HasFocus())) DoOkAction();
        break;
    default:
        if (okEnabled) DoOkAction();
        break;
    }
}

int64_t SGuiBox::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    switch (code) {
    case kNotifyClicked: {
        if (!sender) return 0;
        // Buttons are told apart by name because ids differ between layouts: 34 is Cancel in one
        // bar and No or Ignore in another.
        const SString& name = sender->name;
        if (name.Equals("OK")) {
            DoOkAction();
        } else if (name.Equals("CANCEL")) {
            RequestClose();
        } else if (name.Equals("YES")) {
            EndModal(kResultYes);
            OnYes();
        } else if (name.Equals("NO")) {
            EndModal(kResultNo);
        } else if (name.Equals("RETRY")) {
            EndModal(kResultRetry);
            OnRetry();
        } else if (name.Equals("IGNORE")) {
            EndModal(kResultIgnore);
            OnIgnore();
        }
        return 0;
    }
    case kNotifyListSelection:
        if (kind != kList) return 0;
        UpdateOkFromList();
        // The selection may have switched OK on or off, so the box is drawn again while that
        // button shows.
        if (okControl && okControl->visible) Invalidate();
        return 0;
    case kNotifyListDoubleClick:
        if (kind == kList && HasCurrentRow()) DoOkAction();
        return 0;
    case kNotifyPropertyChanged:
        return kind == kColor ? OnColorChanged(sender, wParam) : 0;
    default:
        return 0;
    }
}

LRESULT SGuiBox::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_BOX_COMMAND) OnCommand();
    return SGui::WindowProc(message, wParam, lParam);
}

// Empty here, so a plain box ignores the posted command; a derived box overrides the hooks it
// needs.
void SGuiBox::OnCommand() {}

void SGuiBox::OnYes() {}

void SGuiBox::OnRetry() {}

void SGuiBox::OnIgnore() {}

void SGuiBox::DoOkAction() {
    // The result is set before the command is posted. Posting lets the key or mouse handler that
    // got here return before OnCommand runs.
    EndModal(kResultOk);
    if (handle) platform::PostMessage(handle, WM_BOX_COMMAND, 0, 0);
}

void SGuiBox::RequestClose() {
    // Sent rather than posted, so the close has been handled when this returns.
    if (handle && closable) platform::SendMessage(handle, WM_CLOSE, 0, 0);
}

bool SGuiBox::HasCurrentRow() const {
    // The root does not count as a choice; a row must lie above it.
    return listControl && listControl->currentRow > SGuiList::kRoot;
}

void SGuiBox::UpdateOkFromList() {
    if (okControl) okControl->Enable(HasCurrentRow());
}

// Needs a window from Setup, and for a list box the rows from SetList, as the text is looked up
// among them. The colour, find and replace kinds take no value here.
void SGuiBox::SetValue(const char* text, int index) {
    if (!text) text = "";
    switch (kind) {
    case kColor:
    case kFind:
    case kReplace:
        return;
    case kList:
        if (listControl) {
            // Matches the first column of top-level rows, with case; without a match the selection
            // stays as it was.
            const ID row = listControl->FindItemByText(text, SGuiList::kFirst, SGuiList::kRoot,
                                                       /*recursive=*/false, /*matchCase=*/true);
            if (row != SGuiList::kNone)
                listControl->SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/true);
        }
        return;
    case kGoto:
        // Goes through a number and back, so "007" is shown as 7.
        if (textControl) textControl->SetText(SString().Format("%d", ParseInt(text)).GetText());
        return;
    default:
        // A non-zero index means TEXT2, and just in the section box; elsewhere nothing is written.
        // GetValue is stricter and takes 1 alone for that field.
        if (SGuiText* field = index == 0 ? textControl : kind == kSection ? text2Control : nullptr)
            field->SetText(text);
        return;
    }
}

SString SGuiBox::GetValue(int index) const {
    SString result;
    switch (kind) {
    case kInput:
    case kTextEdit:
    case kTextView:
    case kSection:
        if (SGuiText* field = index == 0 ? textControl : index == 1 ? text2Control : nullptr)
            field->GetText(result);
        break;
    case kList:
        if (HasCurrentRow())
            result = listControl->GetSubText(listControl->currentRow, SGuiList::kFirst);
        break;
    case kGoto: {
        SString typed;
        if (textControl) textControl->GetText(typed);
        // The caller gets a decimal number in any case, even when the field is left empty.
        result.Format("%d", ParseInt(typed.GetText()));
        break;
    }
    // The remaining kinds, such as the message, colour and find boxes, give an empty text.
    default:
        break;
    }
    return result;
}

void SGuiBox::SetList(const SStringArray* entries) {
    // Does nothing before Setup has made a list box. The list is not emptied first, so a second
    // call adds to the rows of the first.
    if (kind != kList || !listControl || !entries) return;
    for (int i = 0; i < entries->GetCount(); i++) {
        const SString& entry = entries->GetAt(i);
        // Tagged entries are headings between the choices.
        if (entry.GetTag(0) != 0 || entry.GetTag(1) != 0)
            listControl->AddProperty(0, "", entry.GetText(), "", "", nullptr, 0, SGuiList::kNone,
                                     /*expand=*/true);
        else
            listControl->AddTextItem(entry.GetText(), SGuiList::kRoot, SGuiList::kLast,
                                     SGuiList::kFirst);
    }
}
