#include "core/text/SString.h"

#include "core/text/MacAddress.h"

// The SString members that scramble and unscramble a value with the machine key.

namespace {

constexpr int kAddressLength = 17;

// Six groups of two hexadecimal digits joined by ':', as the adapter reports it.
bool IsFullAddress(const SString& key) {
    if (key.GetLength() != kAddressLength) return false;
    for (int i = 0; i < kAddressLength; ++i) {
        char c = key.GetBuffer()[i];
        bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (i % 3 == 2 ? c != ':' : !digit) return false;
    }
    return true;
}

// The key byte of value byte i.
uint8_t KeyByte(const SString& key, int i) {
    return uint8_t(key.GetBuffer()[i % kAddressLength]);
}

} // namespace

SString& SString::ScrambleWithMachineKey() {
    if (IsEmpty()) return *this;
    SString key = GetFirstMacAddress();
    SString scrambled;
    if (IsFullAddress(key)) {
        for (int i = 0; i < m_length; ++i) {
            SString pair;
            scrambled.Append(pair.FromHex(uint8_t(uint8_t(m_text[i]) + KeyByte(key, i)), 2));
        }
    }
    return *this = std::move(scrambled);
}

SString& SString::UnscrambleWithMachineKey() {
    if (IsEmpty()) return *this;
    SString key = GetFirstMacAddress();
    SString value;
    if (IsFullAddress(key)) {
        value.Resize(m_length / 2, /*keep=*/false);
        for (int i = 0; i < value.m_length; ++i) {
            uint8_t byte = uint8_t(Mid(i * 2, 2).HexValue());
            value.m_text[i] = char(uint8_t(byte - KeyByte(key, i)));
        }
    }
    return *this = std::move(value);
}
