#pragma once
#include <span>

// A built-in function of the script language as version 7 named it and as
// version 8 names it.
struct SCRIPT_RENAME {
    const char* oldName;
    const char* newName;
};

// Every rename, in the order the upgrade applies them.
std::span<const SCRIPT_RENAME> GetScriptRenames();
