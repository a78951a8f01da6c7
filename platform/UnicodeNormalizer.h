#pragma once
#include <string>

namespace platform {

// The text in Unicode normalisation form C (composed characters); empty when
// the text is empty or the normaliser fails.
std::u16string NormalizeToNfc(const char16_t* text, int length);

} // namespace platform
