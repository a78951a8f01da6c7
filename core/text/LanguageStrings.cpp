#include "core/text/LanguageStrings.h"

void ClearLanguageStrings(LanguageStrings& texts) {
    // A resize to 0 keeps an 8-byte buffer and replaces any other.
    for (SString& text : texts)
        text.Resize(0, /*keep=*/false);
}
