#pragma once
#include <array>
#include <span>

// One parameter of a built-in function as the table gives it: its kind, its flags
// and its placeholder as the help document's syntax line writes it.
struct BUILTIN_PARAM {
    int kind = 0; // 0 ends the parameter list
    int flags = 0;
    const char* token = nullptr;
};

// One row of the built-in function table: the function's name, its help category
// (an index into HelpCategories()), its one-line description (a second line after
// a line feed is shown by the help page only) and its parameters.
struct BUILTIN_FUNCTION {
    static constexpr int kMaxParams = 8;

    const char* name;
    int category;
    const char* description;
    std::array<BUILTIN_PARAM, kMaxParams> params;

    int GetParamCount() const;
    std::span<const BUILTIN_PARAM> GetParams() const {
        return {params.data(), size_t(GetParamCount())};
    }
};

// Every built-in function, in registration order.
std::span<const BUILTIN_FUNCTION> BuiltinFunctions();
