/*
 * Composes UTF-16 text with ICU's shared NFC instance, in one pass when the result fits the
 * input's length and in two when it does not.
 */
#include "platform/UnicodeNormalizer.h"

#include <unicode/unorm2.h>

namespace platform {

std::u16string NormalizeToNfc(const char16_t* text, int length) {
    if (!text || length <= 0) return {};
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return {};
    // Composition rarely changes the length: try the input's size first.
    std::u16string result(size_t(length), u'\0');
    int32_t needed = unorm2_normalize(nfc, text, length, result.data(), length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU returns at once when handed a failing status, so the overflow is cleared before the
        // second call.
        status = U_ZERO_ERROR;
        result.resize(size_t(needed));
        needed = unorm2_normalize(nfc, text, length, result.data(), needed, &status);
    }
    if (U_FAILURE(status)) return {};
    result.resize(size_t(needed));
    return result;
}

} // namespace platform
