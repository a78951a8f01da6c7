#pragma once
#include <memory>

#include "script/PInterpreter.h"

// The process's interpreter, made for the tests of a suite and dropped after them.
struct ProcessInterpreter {
    static void Make() {
        made = std::make_unique<PInterpreter>();
        Interpreter = made.get();
    }
    static void Drop() {
        Interpreter = nullptr;
        made.reset();
    }

    static inline std::unique_ptr<PInterpreter> made;
};
