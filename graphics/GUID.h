#pragma once
#include <cstdint>
#include <string>

// A 128-bit class identifier, laid out as its text form reads:
// {data1-data2-data3-data4[0..1]-data4[2..7]}.
struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const GUID&) const = default;
};

// Reads the registry's text form "{01234567-89AB-CDEF-0123-456789ABCDEF}", digits of
// either case. A null text is the zero GUID. False, the GUID zero, for any other text.
bool ParseGuid(const char* text, GUID& guid);
// The registry's text form, upper-case digits, as ParseGuid reads it.
std::string FormatGuid(const GUID& guid);

// The class id of an effect: {72F56C3C-C442-4837-B4DE-81C7B2D369nn}, nn the
// effect number (0xFF the chain-only container).
inline GUID MakeShaderClassId(int number) {
    return {
        0x72F56C3C, 0xC442, 0x4837, {0xB4, 0xDE, 0x81, 0xC7, 0xB2, 0xD3, 0x69, uint8_t(number)}};
}

// The effect number of an effect's class id; -1 for any other identifier.
inline int GetShaderNumber(const GUID& id) {
    GUID family = MakeShaderClassId(id.data4[7]);
    return id == family ? id.data4[7] : -1;
}
