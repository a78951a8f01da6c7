#pragma once
#include <cstdint>

#include "core/disk/SDisk.h"
#include "core/text/SString.h"
#include "gui/core/SGuiPage.h"

// The base of the side sheets: a page of the main window's sheet stack, shown in
// place of the editor pages with a caption and an OK and Cancel bar below it.
class PSheet : public SGuiPage {
public:
    // The width of the Cancel button's cell while it shows.
    static constexpr int kCancelWidth = 150;

    // The caption the sheet frame shows.
    virtual SString GetTitle() { return SString(); }
    // The sheet opens; w, l and x as its opener gave them.
    virtual void OnShow(WPARAM, LPARAM, XPARAM*) {}
    // After the window was laid out for the sheet.
    virtual void AfterShow() {}
    // The sheet closes: the window's close button works again.
    virtual void OnClose();
    // OK or Cancel, with the button's id; false refuses to close.
    virtual bool OnOk(uint32_t) { return true; }
    virtual bool OnCancel(uint32_t) { return true; }
    // The last call when the sheet has closed.
    virtual void OnClosed() {}

    // Shows OK and Cancel, and keeps the window's close button off until OnClose.
    void ShowOkCancel();
    // With show, the Cancel button appears when it was hidden; without, a shown
    // Cancel button goes and OK reads "Close".
    void ShowCancel(bool show);

    // Whether Enter accepts the sheet as OK does; ShowOkCancel sets it, and a sheet
    // whose fields take Enter clears it after.
    bool HasOkButton() const { return m_hasOkButton; }
    void ClearEnterMark() { m_hasOkButton = false; }

protected:
    SDisk disk;

private:
    // The Cancel button's cell: its width now, and setting it.
    int GetCancelWidth() const;
    void SetCancelWidth(int width);

    bool m_hasOkButton = false;
};
