/*
 * Resets a value record: texts empty, flag false, numbers 0 except secondNumber, which becomes 1.
 */
#include "core/threads/SValue.h"

void SValue::Clear() {
    firstText = "";
    secondText = "";
    firstNumber = 0;
    secondNumber = 1;
    flag = false;
    wideNumber = 0;
    thirdNumber = 0;
    thirdText = "";
    wideText.Set(nullptr);
}
