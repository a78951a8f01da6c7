/*
 * Ends the page's observer before its fonts go; Lock and Unlock pause it.
 */
#include "shell/PPage.h"

#include "core/desktop/FontFamilies.h"

PPage::~PPage() {
    observer.Stop();
    RemovePrivateFonts(privateFonts);
}

void PPage::Lock() {
    observer.SetPause(true);
}

void PPage::Unlock() {
    observer.SetPause(false);
}
