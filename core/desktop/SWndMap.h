#pragma once
#include "core/desktop/Forward.h"
#include "core/desktop/SWindowMap.h"

// Every hidden message window of the process. The framework owns the one instance; it is
// current from its construction to its destruction. Its lock comes before the thread map's.
class SWndMap : public SWindowMap<SWnd> {
public:
    SWndMap();
    ~SWndMap();
    SWndMap(const SWndMap&) = delete;
    SWndMap& operator=(const SWndMap&) = delete;
};

// The current message-window map; null before the framework starts.
extern SWndMap* WndMap;
