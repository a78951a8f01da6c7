/*
 * Keeps one program-wide pointer to the boxes in use, with defaults that answer at once and open
 * no window.
 */
#include "app/PStandardBoxes.h"

#include <cstdio>

namespace {

PStandardBoxes DefaultBoxes;
PStandardBoxes* CurrentBoxes = &DefaultBoxes;

} // namespace

void PStandardBoxes::ShowMessageBox(HWND, const char* caption, const char* text) {
    SString line(text);
    line.ToUtf8();
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", line.GetText());
}

bool PStandardBoxes::ShowInputBox(SString&, HWND, const char*, int, uint32_t) {
    return false;
}

int PStandardBoxes::ShowGuiBox(int, HWND, const char*, const char*) {
    return 0;
}

PStandardBoxes& GetStandardBoxes() {
    return *CurrentBoxes;
}

PStandardBoxes* SetStandardBoxes(PStandardBoxes* boxes) {
    // Null stands for the defaults, so handing the answer back later restores them. The boxes
    // passed in stay the caller's and must outlive their use.
    PStandardBoxes* previous = CurrentBoxes == &DefaultBoxes ? nullptr : CurrentBoxes;
    CurrentBoxes = boxes ? boxes : &DefaultBoxes;
    return previous;
}
