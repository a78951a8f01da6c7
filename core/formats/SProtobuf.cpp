#include "core/formats/SProtobuf.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/containers/SArray.h"
#include "core/io/SStream.h"
#include "core/text/SString.h"

namespace {

enum WireType : uint8_t { Varint = 0, Fixed64 = 1, LengthDelimited = 2, Fixed32 = 5 };

// The largest field number the wire format can carry.
constexpr uint32_t kMaxFieldNumber = (1u << 29) - 1;
// The compiler prints far fewer levels; this only keeps hostile text off the stack.
constexpr int kMaxDepth = 1000;

int VarintSize(uint64_t value) {
    int count = 1;
    while (value >>= 7)
        count++;
    return count;
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

// Reads the run of digits at p (none gives 0) and moves p past it; false for a
// number no field can have.
bool ReadFieldNumber(const char*& p, uint32_t& number) {
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + uint64_t(*p - '0');
        if (value > kMaxFieldNumber) return false;
    }
    number = uint32_t(value);
    return true;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    char lower = char(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
}

// Reads up to max digits of the base at p; answers how many were read.
int ReadDigits(const char* p, int max, int base, int& value) {
    int n = 0;
    value = 0;
    for (; n < max && DigitValue(p[n]) < base; n++)
        value = value * base + DigitValue(p[n]);
    return n;
}

// The byte a one-letter escape stands for, or 0.
char SimpleEscape(char c) {
    static constexpr char kPairs[] = "n\nr\rt\ta\ab\bf\fv\v\\\\''\"\"??";
    for (int i = 0; i + 1 < int(sizeof kPairs); i += 2)
        if (kPairs[i] == c) return kPairs[i + 1];
    return 0;
}

// Reads a double-quoted value as the compiler writes it (C escapes: octal
// bytes, \n, \", \\ ...); a doubled quote inside stands for one quote, as
// SString::Quote writes it. An unknown escape stays as written. False when the
// value is not one well-formed quoted string.
bool ReadQuoted(const char* value, int length, SString& text) {
    if (length < 2 || value[0] != '"' || value[length - 1] != '"') return false;
    const int end = length - 1;
    std::string bytes;
    for (int i = 1; i < end;) {
        char c = value[i++];
        if (c == '"') {
            if (i >= end || value[i] != '"') return false;
            bytes += '"';
            i++;
            continue;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (i >= end) return false; // the backslash escapes the closing quote
        char e = value[i];
        int code = 0;
        int digits = 0;
        if (char simple = SimpleEscape(e)) {
            bytes += simple;
            i++;
        } else if ((digits = ReadDigits(value + i, std::min(3, end - i), 8, code)) > 0) {
            bytes += char(code);
            i += digits;
        } else if (e == 'x' &&
                   (digits = ReadDigits(value + i + 1, std::min(2, end - i - 1), 16, code)) > 0) {
            bytes += char(code);
            i += 1 + digits;
        } else {
            bytes += '\\';
        }
    }
    text = SString(std::move(bytes));
    return true;
}

uint64_t ReadDecimal(const char* value) {
    // The compiler prints varints unsigned; a sign can only come from an edit.
    if (*value == '-') return uint64_t(std::strtoll(value, nullptr, 10));
    return std::strtoull(value, nullptr, 10);
}

} // namespace

// One field occurrence of a message.
struct SProtobuf::_SItem {
    uint32_t fieldNumber = 0;
    uint8_t wireType = Varint;
    uint64_t value = 0;                    // wire types 0, 1 and 5
    SString text;                          // wire type 2 without children
    std::unique_ptr<SItemArray> children; // an embedded message

    uint64_t GetKey() const { return uint64_t(fieldNumber) << 3 | wireType; }
    // The encoded size, key included.
    int64_t GetSize() const;
    // False when the value text is a broken quoted string.
    bool SetValue(const char* value, int length);
};

// An item array that owns its items.
class SProtobuf::SItemArray : public SArray<_SItem*> {
public:
    SItemArray() = default;
    SItemArray(const SItemArray&) = delete;
    SItemArray& operator=(const SItemArray&) = delete;
    ~SItemArray() override { DeleteAll(); }
};

int64_t SProtobuf::_SItem::GetSize() const {
    int64_t size = VarintSize(GetKey());
    switch (wireType) {
    case Varint:
        return size + VarintSize(value);
    case Fixed64:
        return size + 8;
    case Fixed32:
        return size + 4;
    default: {
        int64_t n = children ? GetItemsSize(*children) : text.GetLength();
        return size + VarintSize(uint64_t(n)) + n;
    }
    }
}

bool SProtobuf::_SItem::SetValue(const char* value, int length) {
    if (*value == '"') {
        wireType = LengthDelimited;
        return ReadQuoted(value, length, text);
    }
    if (value[0] == '0' && value[1] == 'x') {
        this->value = SString().SetN(value, length).HexValue();
        wireType = length == 10 ? Fixed32 : Fixed64;
    } else {
        this->value = ReadDecimal(value);
        wireType = Varint;
    }
    return true;
}

SProtobuf::SProtobuf() = default;

SProtobuf::~SProtobuf() = default;

bool SProtobuf::TextToBinary(SStream* text, SStream* output) {
    if (!text || !output) return false;
    m_root = std::make_unique<SItemArray>();
    bool parsed = ParseText(text, m_root.get(), 0);
    bool written = false;
    if (parsed) {
        int start = output->Tell();
        WriteItems(output, *m_root);
        written = output->Tell() - start == GetItemsSize(*m_root);
    }
    m_root.reset();
    return written;
}

bool SProtobuf::ParseText(SStream* text, SItemArray* items, int depth) {
    while (!text->IsEnd()) {
        SString line = text->ReadLine(/*keepSpaces=*/false, -1, nullptr);
        const char* p = line.GetText();
        const char* end = p + line.GetLength();
        if (*p == '}') return true;
        auto* item = new _SItem;
        items->Add(item);
        if (!ReadFieldNumber(p, item->fieldNumber)) return false;
        p = SkipBlanks(p);
        if (*p == ':') {
            p = SkipBlanks(p + 1);
            if (!item->SetValue(p, int(end - p))) return false;
        } else if (*p == '{') {
            if (depth >= kMaxDepth) return false;
            item->wireType = LengthDelimited;
            item->children = std::make_unique<SItemArray>();
            if (!ParseText(text, item->children.get(), depth + 1)) return false;
        } else {
            return false;
        }
    }
    return true;
}

void SProtobuf::WriteItems(SStream* output, const SItemArray& items) {
    for (int i = 0; i < items.GetCount(); i++) {
        const _SItem& item = *items[i];
        output->WriteVarint(item.GetKey());
        switch (item.wireType) {
        case Varint:
            output->WriteVarint(item.value);
            break;
        case Fixed64:
            output->WriteU64(item.value);
            break;
        case Fixed32:
            output->WriteU32(uint32_t(item.value));
            break;
        default:
            if (item.children) {
                output->WriteVarint(uint64_t(GetItemsSize(*item.children)));
                WriteItems(output, *item.children);
            } else {
                output->WriteVarint(uint64_t(item.text.GetLength()));
                output->WriteString(item.text.GetText(), item.text.GetLength());
            }
        }
    }
}

int64_t SProtobuf::GetItemsSize(const SItemArray& items) {
    int64_t size = 0;
    for (int i = 0; i < items.GetCount(); i++)
        size += items[i]->GetSize();
    return size;
}
