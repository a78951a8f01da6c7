#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/Forward.h"
#include "core/formats/SJsonObj.h"

// Reads JSON text into an object or an array: a recursive descent over 8-bit
// text that accepts what the writer produces and is lenient in a few places
// (trailing commas, either closing bracket, text after a string or literal up
// to the next separator). It never looks past the end it is given, and refuses
// containers nested deeper than MaxDepth.
class SJsonParser {
public:
    static constexpr int MaxDepth = 512;

    SJsonParser(const char* begin, const char* end) : m_begin(begin), m_end(end) {}

    // Empties the target (an object or array), then fills it from the text,
    // which must start with its opening bracket. stop, when given, receives the
    // position past the closing bracket, or where parsing failed. What was added
    // before a failure stays in the target.
    bool Parse(SJsonItem& target, const char** stop);

private:
    // A member key, or none inside an array.
    using Key = const std::string_view*;

    // An object or array being filled. Its members wait on the parser's stack
    // until it closes, and then go in at once; an object with many members
    // takes them directly, so that its key index finds duplicates.
    struct LEVEL {
        SJsonItem& container;
        SJsonObj* obj; // null for an array
        size_t mark;   // its first waiting member
        bool direct;
        // A bit for each length and first byte among its waiting keys: a key
        // whose bit is clear is no duplicate, and most keys of an object differ
        // there, so their search is skipped.
        uint64_t keyBits = 0;
    };

    // Each answers the position where its caller goes on (for the bodies: their
    // closing bracket), or null on failure.
    const char* ParseJsonObject(const char* p, SJsonObj& obj, int depth);
    const char* ParseJsonArray(const char* p, LEVEL& level, Key key, int depth);
    const char* ParseJsonString(const char* p, LEVEL& level, Key key);
    // Decodes a string body from p whose first escape is at q into m_decoded;
    // answers its closing quote and the decoded length, or null on failure.
    const char* DecodeString(const char* p, const char* q, size_t& length);
    const char* ParseJsonNumber(const char* p, LEVEL& level, Key key);
    const char* ParseJsonLiteral(const char* p, LEVEL& level, Key key);

    const char* ParseArrayBody(const char* p, SJsonArray& array, int depth);
    const char* ReadKey(const char* p, std::string_view& key);
    const char* ParseContainer(const char* p, LEVEL& level, Key key, bool isObj, int depth);
    // Past the bytes that may follow a string or literal before the separator.
    const char* SkipToSeparator(const char* p, bool refuseQuotes);
    // Inlined, as they run for every item; the rare cases go out of line.
    [[gnu::always_inline]] bool IsDuplicate(const LEVEL& level, Key key) const;
    // Adds the item, which it takes, under the key or at the end; false
    // (deleting it) for a key the object has.
    [[gnu::always_inline]] bool AddItem(LEVEL& level, Key key, SJsonItem* item);
    // The same without looking for the key.
    [[gnu::always_inline]] void Insert(LEVEL& level, Key key, SJsonItem* item);
    // An object with many members takes them directly; a decoded key is kept.
    [[gnu::noinline]] void InsertRare(LEVEL& level, std::string_view key, SJsonItem* item);
    // Hands the level's waiting members to its container.
    void Commit(LEVEL& level);
    const char* Fail(const char* p);

    const char* m_begin;
    const char* m_end;
    const char* m_failure = nullptr;
    std::string m_keyBuffer;  // a key with escapes, decoded
    std::string m_textBuffer; // a number with blanks, without them
    static constexpr size_t kDecodeAhead = 4096; // the decode buffer's first size
    std::vector<char> m_decoded; // a string with escapes, decoded
    // Members of the open levels, innermost last. Their keys lie in the text,
    // or, decoded, in the kept keys, which stay in place until the parse ends.
    std::vector<SJsonObj::MEMBER> m_waiting;
    std::deque<std::string> m_keptKeys;
};
