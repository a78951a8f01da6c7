#pragma once
#include <cstdint>

// The system's one converter between Windows-1252, UTF-8 and UTF-16.
// Every Windows-1252 byte has a character: the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081 and so on, so that
// text survives a round trip whatever it holds.

// The Unicode character of a Windows-1252 byte.
char16_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int UnicodeToCp1252(char32_t character);

// What the decoders answer for a malformed sequence or a lone surrogate.
constexpr char32_t kMalformedCharacter = 0xFFFFFFFF;
// Reads one UTF-8 character at p and moves p past it. A malformed sequence answers
// kMalformedCharacter and is consumed only as far as it could still have been valid,
// so the byte that broke it starts the next read.
char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end);

// Each converter writes to dst and answers the number of units written; dst must
// hold the worst case given. Characters the target lacks are dropped; a malformed
// UTF-8 sequence (overlong forms and encoded surrogates included) loses only its
// own bytes, never the byte after it.
int Cp1252ToUtf8(const char* src, int n, char* dst);    // dst: 3 * n bytes
int Utf8ToCp1252(const char* src, int n, char* dst);    // dst: n bytes
int Utf8ToUtf16(const char* src, int n, char16_t* dst); // dst: n units; bad bytes: U+FFFD
int Utf16ToUtf8(const char16_t* src, int n, char* dst); // dst: 3 * n bytes; lone surrogates: U+FFFD
int Utf16ToCp1252(const char16_t* src, int n, char* dst); // dst: n bytes; others: '?'

// The exact byte count Cp1252ToUtf8 writes for src.
int Cp1252Utf8Length(const char* src, int n);

// In-place use: Utf8ToCp1252 may write over its own source (dst == src), and
// Cp1252ToUtf8 may convert a source that was moved to the end of the room its
// result needs (src == dst + Cp1252Utf8Length(src, n) - n).

#include <string>
#include <string_view>

// The UTF-8 form of Windows-1252 text.
std::string Cp1252ToUtf8Text(std::string_view text);
