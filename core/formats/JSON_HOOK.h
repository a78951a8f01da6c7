#pragma once
#include <cstdint>

#include "core/formats/Forward.h"

// The create/destroy callback of a JSON container. A container hands its hook on
// to every container it makes for itself; the function is called with event 0
// once a new container is set up (before it is filled or inserted) and with
// event 1 when a container is destroyed, after its children.
struct JSON_HOOK {
    static constexpr int Created = 0;
    static constexpr int Destroyed = 1;

    using Function = void (*)(SJsonItem* container, int event);

    Function function = nullptr;
    uintptr_t data = 0; // carried along for the function; the JSON classes never read it

    void Call(SJsonItem* container, int event) const {
        if (function) function(container, event);
    }
};
