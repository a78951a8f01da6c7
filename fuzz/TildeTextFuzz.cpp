// Tilde text both ways over any bytes: a text saved, read back and saved again
// is the first save's text, whether it started as UTF-16 or as tilde text.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/io/TildeText.h"

namespace {

std::u16string Read(const SString& tilde) {
    SUniString text = TildeTextToUnicode(tilde.GetText());
    return std::u16string(text.GetBuffer() ? text.GetBuffer() : u"", size_t(text.GetLength()));
}

void CheckSavesAgainTheSame(const SString& saved) {
    SString again = UnicodeToTildeText(Read(saved).c_str());
    FuzzCheck(again.Equals(saved.GetText()) && again.GetLength() == saved.GetLength(),
              "a saved text saves again unchanged");
}

// A text that may skip the conversions reads and saves as it is.
void CheckUnchangedText(const SString& text) {
    const std::string_view bytes(text.GetText(), size_t(text.GetLength()));
    if (!IsUnchangedByTildeConversions(bytes)) return;
    const std::u16string read = Read(text);
    FuzzCheck(read == std::u16string(bytes.begin(), bytes.end()),
              "a text that skips the conversions reads as it is");
    FuzzCheck(UnicodeToTildeText(read.c_str()).Equals(text.GetText()),
              "a text that skips the conversions saves as it is");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 16) return 0;
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        if (char16_t unit = char16_t(data[i] | data[i + 1] << 8)) units += unit;
    bool supported = false;
    CheckSavesAgainTheSame(UnicodeToTildeText(units.c_str(), &supported));

    std::string bytes(reinterpret_cast<const char*>(data), size);
    SString tilde(bytes.c_str());
    CheckSavesAgainTheSame(UnicodeToTildeText(Read(tilde).c_str()));
    CheckUnchangedText(tilde);
    SString legacy;
    if (ConvertLegacyText(legacy, bytes.c_str())) CheckSavesAgainTheSame(legacy);
    return 0;
}
