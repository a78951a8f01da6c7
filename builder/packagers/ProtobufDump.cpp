/*
 * Changes values inside a binary protocol-buffer message without its schema: protoc turns the
 * message into text, placeholders are replaced in that text, and SProtobuf encodes the result.
 * Replacement texts go in as they are, so a value meant for a quoted field should pass through
 * EscapeDumpText first.
 */
#include "builder/packagers/ProtobufDump.h"

#include <cstdint>
#include <string>

#include "core/disk/SDisk.h"
#include "core/formats/SProtobuf.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"

namespace {
// The dump of a manifest or resource table is some kilobytes; this bounds a broken decoder.
constexpr int64_t kMaxDumpBytes = int64_t(256) << 20;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr int kOctalDigits = 3;
constexpr int kOctalBits = 3;
constexpr int kOctalMask = 7;
} // namespace

SString EscapeDumpText(const SString& text) {
    std::string escaped;
    // Stops at the first zero byte, whatever the length of the text.
    for (const char* p = text.GetText(); *p; p++) {
        const auto byte = static_cast<unsigned char>(*p);
        switch (byte) {
        case '\\':
            escaped += "\\\\";
            break;
        case '"':
            escaped += "\\\"";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            if (byte >= kFirstPrintable && byte < kDelete) {
                escaped += char(byte);
                break;
            }
            escaped += '\\';
            // Writes three digits, highest first: 0xE9 is 351 in octal and gives \351. The fixed
            // width keeps a digit that follows in the text from being read as part of the escape.
            for (int digit = kOctalDigits - 1; digit >= 0; digit--)
                escaped += char('0' + ((byte >> (digit * kOctalBits)) & kOctalMask));
        }
    }
    return SString(std::move(escaped));
}

bool EditProtobufDump(SMem& dump, const std::vector<DUMP_REPLACEMENT>& replacements, SMem& output) {
    // Edits work on the dump itself, so a later placeholder also matches text an earlier
    // replacement put in, and a failure leaves the earlier edits in dump.
    for (const DUMP_REPLACEMENT& edit : replacements)
        if (edit.placeholder.IsEmpty() ||
            dump.ReplaceAll(edit.placeholder.GetText(), edit.replacement.GetText(), -1) <= 0)
            return false;
    // Back to the start, so that the encoder reads the whole text.
    dump.Seek(0);
    SProtobuf encoder;
    return encoder.TextToBinary(&dump, &output);
}

bool EditProtobufMessage(const SString& path, const std::vector<DUMP_REPLACEMENT>& replacements,
                         SMem& edited) {
    SMem message;
    if (!message.LoadFile(path.GetText())) return false;
    SStringArray decoder;
    decoder.Add("protoc");
    decoder.Add("--decode_raw");
    SMem dump;
    // The edits run only once decoding has succeeded; until then edited is not touched.
    return SDisk::RunProgramForOutput(decoder, &message, &dump, nullptr, kMaxDumpBytes) &&
           EditProtobufDump(dump, replacements, edited);
}
