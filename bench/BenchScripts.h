#pragma once
#include <functional>
#include <memory>
#include <string>

#include "script/PInterpreter.h"

// The process's interpreter, made at the first call and kept for every run.
inline void EnsureInterpreter() {
    static std::unique_ptr<PInterpreter> made = [] {
        auto interpreter = std::make_unique<PInterpreter>();
        Interpreter = interpreter.get();
        return interpreter;
    }();
}

// A script of ten-line "if" blocks, each body line given by its number; lines
// end with CR LF.
inline std::string BlockScript(int lines, const std::function<std::string(int)>& body) {
    constexpr int kBlockLines = 10;
    std::string text;
    for (int n = 0; n < lines; n++) {
        const int inBlock = n % kBlockLines;
        text += inBlock == 0 ? "if talking" : inBlock == kBlockLines - 1 ? "end" : body(n);
        text += "\r\n";
    }
    return text;
}
