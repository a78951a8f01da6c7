#include "shell/PShell.h"

namespace {

// The application object of the process, while it lives.
PShell* current = nullptr;

} // namespace

PShell::PShell() {
    if (!current) current = this;
}

PShell::~PShell() {
    if (current == this) current = nullptr;
}

bool HasApp() {
    return current != nullptr;
}

PShell& GetApp() {
    return *current;
}
