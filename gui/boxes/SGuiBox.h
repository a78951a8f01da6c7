#pragma once
#include <cstdint>
#include <memory>

#include "core/base/ID.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "graphics/SImage.h"
#include "gui/controls/Forward.h"
#include "gui/core/SGui.h"
#include "gui/list/Forward.h"
#include "gui/text/Forward.h"

// The framework's standard modal box: a window built from one of fifteen layout
// documents chosen by the box kind (messages, questions, input and text boxes, the
// list chooser, go-to, find and replace, the section editor, the colour picker).
// It reacts to its controls by their names. Used in four steps: Setup, SetValue,
// DoModal, GetValue.
class SGuiBox : public SGui {
public:
    enum Kind {
        kMessage,
        kOkCancel,
        kYesNo,
        kYesNoCancel,
        kRetryCancel,
        kRetryIgnoreCancel,
        kColor,
        kInput,
        kTextEdit,
        kTextView,
        kList,
        kGoto,
        kFind,
        kReplace,
        kSection,
        kKindCount
    };
    // Modal results.
    static constexpr int64_t kResultOk = 0;
    static constexpr int64_t kResultYes = 1;
    static constexpr int64_t kResultNo = 2;
    static constexpr int64_t kResultRetry = 3;
    static constexpr int64_t kResultIgnore = 4;
    static constexpr int64_t kResultCancel = -1;
    // Control ids of the colour picker's user controls.
    static constexpr uint32_t kHueId = 35;
    static constexpr uint32_t kGridId = 36;
    // The colour picker's pictures.
    static constexpr int kGridSide = 256;
    static constexpr int kHueWidth = 40;

    SGuiBox();
    ~SGuiBox() override;

    // Window events, notifications and the control hook.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t controlId,
                                            SJsonObj* description) override;
    // The box command (WM_BOX_COMMAND) reaches OnCommand first.
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    // The deferred OK command; the find and replace boxes act in it.
    virtual void OnCommand();
    // Right after the box ended with Yes, Retry or Ignore.
    virtual void OnYes();
    virtual void OnRetry();
    virtual void OnIgnore();

    // Builds the window of the kind; false for a kind outside 0 to 14, a layout
    // that does not parse or a window that cannot be made.
    bool Setup(int boxKind, const char* title, SGui* parent);
    // Field 0 is TEXT, field 1 TEXT2; the list box selects, the go-to box keeps
    // the number.
    void SetValue(const char* value, int index);
    SString GetValue(int index) const;
    // The list box's rows; entries with a non-zero tag are headings.
    void SetList(const SStringArray* entries);

    // The colour picker.
    void InitColorBox();
    // Without alpha the alpha byte is cleared; keepAlpha takes the new colour's
    // low 24 bits and the current alpha.
    void SetColor(uint32_t newColor, bool updateHsv, bool keepAlpha);

    int kind = kMessage;
    SGuiBase* okControl = nullptr;
    SGuiBase* cancelControl = nullptr;
    SGuiBase* yesControl = nullptr;
    SGuiBase* noControl = nullptr;
    SGuiText* textControl = nullptr;
    SGuiText* text2Control = nullptr;
    SGuiList* listControl = nullptr;
    SGuiDiagramView* diagramControl = nullptr;
    SGuiList* propertyControl = nullptr;
    SGuiText* colorControl = nullptr;
    SGuiBase* hueControl = nullptr;
    SGuiBase* gridControl = nullptr;
    SImage hueImage;
    SImage gridImage;
    bool withoutAlpha = true;
    uint32_t color = 0;
    int hue = 0;
    int saturation = 0;
    int value = 0;
    ID redRow;
    ID greenRow;
    ID blueRow;
    ID alphaRow;
    ID hexRow;

protected:
    // Ends the run with OK and posts the box command.
    void DoOkAction();
    // Escape, Cancel: the close request, which ends the run with -1.
    void RequestClose();

private:
    class _SHue;
    class _SGrid;

    void BindControls();
    void OnEnter();
    bool HasCurrentRow() const;
    void UpdateOkFromList();
    int64_t OnColorChanged(SGuiBase* sender, WPARAM cell);
    void DrawGridImage();
    void WriteColorRows();
};

// The window's control named "TEXT", or null.
SGuiBase* FindTextControl(const SGui* window);

// The standard boxes. The out texts are written also when the user cancels.
void ShowMessageBox(const char* title, const char* text);
bool ShowInputBox(SString& out, SGui* parent, const char* title, const char* initialText,
                  bool select, int position, uint64_t extraOptions);
bool ShowTextBox(SString& out, SGui* parent, const char* initialText);
bool ShowListBox(SString& out, SGui* parent, const char* title, const SStringArray* entries,
                 const char* selected);
// True when the name, the description or the diagram changed.
bool ShowSectionBox(SString& outName, SString& outDescription, SJsonObj* outDiagram, SGui* parent,
                    const char* name, const char* description, SJsonObj* diagram,
                    const char* placementKey);
// The out colour is written only when the user confirmed.
bool ShowColorBox(SGui* parent, uint32_t& out, uint32_t initial, bool dropAlpha);
