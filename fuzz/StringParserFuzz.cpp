// The string parser over any text, with separators and flags taken from the
// input's first bytes.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/text/SStringParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size < 2 || size > 1 << 16) return 0;
    uint32_t flags = data[0] & 0x0F;
    size_t separatorCount = data[1] % 4;
    if (size < 2 + separatorCount) return 0;
    std::string separators(reinterpret_cast<const char*>(data + 2), separatorCount);
    std::string text(reinterpret_cast<const char*>(data + 2 + separatorCount),
                     size - 2 - separatorCount);
    SString separatorText;
    separatorText.SetN(separators.data(), int(separators.size()));
    SString body;
    body.SetN(text.data(), int(text.size()));

    SStringParser parser(body);
    int count = parser.Split(separatorText, flags);
    FuzzCheck(count == -1 || count == parser.GetCount(), "the count is that of the tokens");
    for (int i = 0; i < parser.GetCount(); i++) {
        parser.GetInt(i);
        parser.GetInt64(i);
    }
    SStringParser scanner(body);
    scanner.Split(separatorText, flags);
    scanner.Reset();
    SString token;
    for (int steps = 0; steps <= int(text.size()) + 1 && scanner.NextToken(token) == 1; steps++) {
    }
    return 0;
}
