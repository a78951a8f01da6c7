#pragma once
#include <string>
#include <vector>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// The string's bytes, zeros inside it included.
inline std::string Text(const SString& text) {
    return std::string(text.GetText(), size_t(text.GetLength()));
}

// The array's strings in order, each with the zeros inside it.
inline std::vector<std::string> TextsOf(const SStringArray& array) {
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetCount(); i++)
        texts.push_back(Text(array.GetAt(i)));
    return texts;
}
