#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "core/text/SUniString.h"

// A small record of texts and numbers that a worker thread object carries.
class SValue {
public:
    SValue() { Clear(); }
    virtual ~SValue() = default;

    // Empty texts, the second number 1, everything else 0 or false.
    void Clear();

    SString firstText;
    SString secondText;
    int firstNumber = 0;
    int secondNumber = 1;
    bool flag = false;
    int64_t wideNumber = 0;
    int thirdNumber = 0;
    SString thirdText;
    SUniString wideText;
};
