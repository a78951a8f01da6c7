#pragma once
#include <ostream>
#include <string>

// The characters that no Windows name holds and a Linux folder name may, each with
// a name that can stand in a test's name.
struct RESERVED_CHARACTER {
    char character;
    const char* name;
};
inline constexpr RESERVED_CHARACTER kReservedCharacters[] = {
    {'?', "QuestionMark"}, {'*', "Star"},        {'"', "DoubleQuote"},
    {'<', "LessThan"},     {'>', "GreaterThan"},
};

// A test parameter shows as its name.
inline void PrintTo(const RESERVED_CHARACTER& reserved, std::ostream* out) {
    *out << reserved.name;
}

// A folder name that holds the character between two letters.
inline std::string FolderNamedWith(char character) {
    return std::string("Odd") + character + "Name";
}
