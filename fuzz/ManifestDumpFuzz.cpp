// The Android packager's edit of a protocol-buffer dump: any text as the decoder's
// output with the manifest placeholders replaced, and any title escaped into a
// quoted value that must encode back to its exact bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "builder/packagers/ProtobufDump.h"
#include "core/formats/SProtobuf.h"
#include "core/io/SMem.h"

namespace {
void CheckEdit(const uint8_t* data, size_t size) {
    SMem dump;
    FillMem(dump, data, size);
    const std::vector<DUMP_REPLACEMENT> edits = {
        {"\"1789\"", "\"7\""},
        {": 1789", ": 7"},
        {"com.varnok.zel", EscapeDumpText("a\"b\\c\n\xE9")},
    };
    SMem encoded;
    if (!EditProtobufDump(dump, edits, encoded))
        FuzzCheck(encoded.GetSize() == 0, "a refused dump writes nothing");
}

void CheckEscape(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    const std::string line =
        "1: \"" + std::string(EscapeDumpText(SString(text)).GetText()) + "\"\n";
    SMem dump;
    dump.WriteString(line.c_str(), int(line.size()));
    dump.Rewind();
    SMem encoded;
    SProtobuf encoder;
    FuzzCheck(encoder.TextToBinary(&dump, &encoded), "an escaped value encodes");
    std::string expected(1, '\x0A');
    for (uint64_t length = text.size();; length >>= 7) {
        expected += char(length < 0x80 ? length : (length & 0x7F) | 0x80);
        if (length < 0x80) break;
    }
    expected += text;
    FuzzCheck(std::string(reinterpret_cast<const char*>(encoded.GetBuffer()),
                          size_t(encoded.GetSize())) == expected,
              "an escaped value encodes back to its bytes");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    CheckEdit(data, size);
    CheckEscape(data, size);
    return 0;
}
