#pragma once
#include "platform/Cursor.h"

// One of the editor's 21 mouse cursors, by type: system shapes (0 to 13, with the
// help and up-arrow shapes drawn here) and the editor's own monochrome pictures
// (14 to 20). Any other type gives the arrow.
class SCursor {
public:
    static constexpr int kTypeCount = 21;

    SCursor() = default;
    virtual ~SCursor();
    SCursor(const SCursor&) = delete;
    SCursor& operator=(const SCursor&) = delete;

    // Drops the cursor held and makes the one of the type; always true.
    bool Create(int type);

    bool shared = false; // the handle is a system cursor, never destroyed here
    platform::HCURSOR handle = nullptr;

private:
    void Drop();
};
