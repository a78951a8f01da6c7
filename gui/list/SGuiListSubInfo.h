#pragma once
#include "core/base/ID.h"
#include "core/text/SString.h"

// What stays known of a removed row: its ID and the main-column cell's key, text,
// data, format and pointer (defaults when it had no such cell).
class SGuiListSubInfo {
public:
    SGuiListSubInfo() = default;
    SGuiListSubInfo(const SGuiListSubInfo&) = default;
    SGuiListSubInfo& operator=(const SGuiListSubInfo&) = default;
    virtual ~SGuiListSubInfo() = default;

    ID row;
    ID column;
    SString key;
    SString text;
    int intData = 0;
    SString format;
    void* pointerData = nullptr; // not owned
};
