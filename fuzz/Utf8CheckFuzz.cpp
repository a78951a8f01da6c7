// The UTF-8 check over any bytes: what it takes decodes and encodes back to the
// same bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/text/SUniString.h"
#include "core/text/Utf8Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 16) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The decoder stops at a zero byte, which is well-formed.
    if (!IsUtf8(bytes) || bytes.find('\0') != std::string_view::npos) return 0;
    const std::string text(bytes);
    const SString again = SUniString().SetUtf8(text.c_str()).ToUtf8();
    FuzzCheck(std::string_view(again.GetText(), size_t(again.GetLength())) == bytes,
              "well-formed UTF-8 decodes and encodes back unchanged");
    return 0;
}
