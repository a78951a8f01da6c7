/*
 * Writes the small fields that several item records share. Text lists are parsed into integers and
 * narrowed to the field's width, while graphics slots also register their position, which JoinItem
 * later walks to patch them.
 */
#include "builder/ItemFields.h"

#include "builder/BuildValues.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"
#include "core/text/SStringParser.h"

namespace {
constexpr int kCommaListLength = 4;

// The values of the list's first four tokens.
void ReadCommaList(const char* text, int (&values)[kCommaListLength]) {
    SStringParser parser(text);
    parser.Split(",");
    for (int i = 0; i < kCommaListLength; i++)
        values[i] = ReadDecimal(parser.GetToken(i));
}
} // namespace

bool WriteTags(SStream& stream, const SJsonArray* tags) {
    SStringArray names;
    // The limit counts accepted names, not array entries, so skipped entries take no room. Names
    // are collected first because the count precedes them in the stream.
    for (int i = 0; tags && i < tags->GetCount() && names.GetCount() < kMaxTags; i++) {
        const SJsonValue* value = SJsonItem::AsValue(tags->GetItemAt(i));
        if (!value || value->GetType() != SJsonValue::TypeString) continue;
        const SString text = value->GetString();
        if (text.IsIdentifier()) names.Add(text.GetText());
    }
    stream.WriteU8(uint8_t(names.GetCount()));
    for (int i = 0; i < names.GetCount(); i++)
        stream.WriteStringZ(names.GetAt(i).GetText());
    return names.GetCount() > 0;
}

bool WriteCommaList16(SStream& stream, const char* text) {
    int values[kCommaListLength];
    ReadCommaList(text, values);
    // Narrowing keeps the low bits: -1 is written as 65535 here and as 255 in the byte version.
    for (int value : values)
        stream.WriteU16(uint16_t(value));
    return true;
}

bool WriteCommaList8(SStream& stream, const char* text) {
    int values[kCommaListLength];
    ReadCommaList(text, values);
    for (int value : values)
        stream.WriteU8(uint8_t(value));
    return true;
}

void WriteGraphicsSlot(SStream& stream, uint32_t position, uint16_t tag) {
    // Taken before the writes, while Tell still gives the slot's first byte; JoinItem expects the
    // u32 and u16 right there.
    stream.AddOffset(stream.Tell());
    stream.WriteU32(position);
    stream.WriteU16(tag);
}
