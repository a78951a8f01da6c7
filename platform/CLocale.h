#pragma once
#include <cstddef>

// Number text in the "C" locale, whatever locale the program or a library has
// set: the decimal point is always '.'.

// snprintf in the "C" locale.
int FormatInCLocale(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// strtod in the "C" locale.
double ParseDoubleInCLocale(const char* text, char** end);
