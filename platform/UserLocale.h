#pragma once
#include <string>

// The number format of the user's regional settings, as UTF-8 texts; empty
// separators where the locale sets none.
struct SUserNumberFormat {
    std::string decimalSeparator;
    std::string thousandSeparator;
    int digits = 2;
};

SUserNumberFormat ReadUserNumberFormat();
