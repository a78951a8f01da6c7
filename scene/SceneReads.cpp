/*
 * Reads texts, factors, bridges, depth keys and path speeds of scene objects, giving neutral
 * values for missing or unsuitable members instead of errors. Bridge lists take one of two routes:
 * ReadBridgeTokens walks plain lists in place and hands lists with quotes or zero bytes to the
 * text split. Both routes have to agree on empty parts and missing flags, so a change to one
 * belongs in the other. Nothing is kept between calls.
 */
#include "scene/SceneReads.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/Numbers.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SStringParser.h"

namespace {
constexpr int kMaxFactor = 65535;
constexpr uint32_t kHalfMask = 0xFFFF;
constexpr int kHalfBits = 16;
constexpr int kSplineBase = 2;
constexpr int kDecimalBase = 10;

// UnpackBridgeKey of a token that ends at its view's end.
bool UnpackBridgeToken(std::string_view token, int& col, int& row) {
    if (token.empty()) return false;
    uint64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * kDecimalBase + uint64_t(c - '0');
        // Tested after each digit, so the 64-bit value cannot wrap however long the token is.
        // 4294967295 passes and 4294967296 fails, leaving col and row untouched.
        if (value > UINT32_MAX) return false;
    }
    // The cast to 16 bits restores the sign: 131071 is 0x1FFFF, which gives column -1 and row 1.
    col = int16_t(value & kHalfMask);
    row = int16_t(value >> kHalfBits);
    return true;
}
} // namespace

void ReadSceneText(const SJsonObj* object, const char* key, SString& out) {
    ReadSceneText(object ? object->Get(key) : nullptr, out);
}

void ReadSceneText(const SJsonItem* member, SString& out) {
    const std::string_view text = PeekSceneText(member);
    if (!text.empty())
        out.SetN(text.data(), int(text.size()));
    else if (out.GetBuffer())
        out.FreeBuffer();
}

std::string_view PeekSceneText(const SJsonItem* member) {
    const SJsonValue* value = SJsonItem::AsValue(member);
    return value && value->GetType() == SJsonValue::TypeString ? value->PeekText()
                                                               : std::string_view();
}

namespace {

// Whether the key is the wanted one; the first byte is tried before the rest.
bool IsKey(std::string_view wanted, std::string_view key) {
    // The test for an empty key guards the reads of the first bytes; equal sizes extend it to the
    // wanted key.
    return wanted.size() == key.size() && !key.empty() && wanted[0] == key[0] &&
           std::memcmp(wanted.data(), key.data(), key.size()) == 0;
}

} // namespace

void FindSceneMembers(const SJsonObj* object, std::span<const std::string_view> keys,
                      std::span<const SJsonItem*> items) {
    std::fill(items.begin(), items.end(), nullptr);
    const size_t count = std::min(keys.size(), items.size());
    size_t next = 0;
    for (int p = 0; object && p < object->GetCount(); p++) {
        const std::string_view key(object->GetKeyAt(p), size_t(object->GetKeyLength(p)));
        // The search runs from next to the end, then wraps round to the keys before next. With
        // keys x, y, z and members x, q, y, the unknown q is compared with all three and leaves
        // next at y, so y matches at once.
        size_t k = next;
        while (k < count && !IsKey(keys[k], key))
            k++;
        if (k == count) {
            k = 0;
            while (k < next && !IsKey(keys[k], key))
                k++;
            if (k == next) continue;
        }
        // A member whose key comes again replaces the one found earlier.
        items[k] = object->GetItemAt(p);
        next = k + 1;
    }
}

int ReadFactor(const SJsonObj* cell, const char* key) {
    return ReadFactor(cell ? cell->Get(key) : nullptr);
}

int ReadFactor(const SJsonItem* member) {
    const int factor = SJsonObj::ToInt(member);
    // A value out of range is replaced, not clamped: 70000 gives 100 rather than 65535.
    return factor < 1 || factor > kMaxFactor ? kNeutralFactor : factor;
}

int GetStoredFactor(int factor) {
    // The stored 0 comes back as 100 through ReadFactor, so the neutral factor survives a round
    // trip.
    return factor == kNeutralFactor || factor < 1 ? 0 : factor;
}

uint32_t PackBridgeKey(int col, int row) {
    // Masking the column keeps the sign bits of a negative one out of the row's half: column -1
    // and row 2 pack to 2 * 65536 + 65535 = 196607.
    return (uint32_t(row) & kHalfMask) << kHalfBits | (uint32_t(col) & kHalfMask);
}

bool UnpackBridgeKey(const SString& token, int& col, int& row) {
    // The view ends at the first zero byte of the token.
    return UnpackBridgeToken(std::string_view(token.GetText()), col, row);
}

// Lists without quotes, as the editor writes them, split without the parser.
void SplitBridgeList(const SString& text, SStringArray& parts) {
    if (text.IsEmpty()) return;
    if (text.FindChar('"') >= 0) {
        // A quote left open gives no part at all.
        SStringParser parser(text);
        parser.Split(",", SStringParser::Quotes | SStringParser::Unquote);
        for (int i = 0; i < parser.GetCount(); i++)
            parts.Add(parser.GetToken(i));
        return;
    }
    const char* bytes = text.GetText();
    int start = 0;
    // Runs one step past the last byte so that the part after the final comma is added as well:
    // "5,,7" gives "5", an empty part and "7", and "5," ends with an empty part.
    for (int i = 0; i <= text.GetLength(); i++) {
        if (i < text.GetLength() && bytes[i] != ',') continue;
        SString part;
        part.SetN(bytes + start, i - start);
        parts.Add(std::move(part));
        start = i + 1;
    }
}

namespace {

// Lists with quotes or zero bytes, through the split of texts.
void ReadQuotedBridgeTokens(std::string_view keys, std::string_view directions,
                            std::vector<BRIDGE_TOKEN>& tokens) {
    SString text;
    text.SetN(keys.data(), int(keys.size()));
    SStringArray parts;
    SplitBridgeList(text, parts);
    text.SetN(directions.data(), int(directions.size()));
    SStringArray flags;
    SplitBridgeList(text, flags);
    for (int i = 0; i < parts.GetCount(); i++) {
        BRIDGE_TOKEN token;
        token.valid = UnpackBridgeKey(parts.GetAt(i), token.col, token.row);
        // The keys decide how many tokens there are. A key without a flag is two-way, and surplus
        // flags are ignored.
        token.oneWay = i < flags.GetCount() && ParseInt(flags.GetAt(i).GetText()) != 0;
        tokens.push_back(token);
    }
}

bool IsPlainList(std::string_view list) {
    // The explicit length of 2 keeps the zero byte in the search set; without it the view would
    // end at that byte and look for quotes alone.
    return list.find_first_of(std::string_view("\"\0", 2)) == std::string_view::npos;
}

// The part of a plain list up to the next comma; list moves past it.
std::string_view TakePart(std::string_view& list) {
    // Without a comma the npos passed to substr takes the whole rest, and the list becomes empty.
    const size_t comma = list.find(',');
    const std::string_view part = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    return part;
}

} // namespace

void ReadBridgeTokens(std::string_view keys, std::string_view directions,
                      std::vector<BRIDGE_TOKEN>& tokens) {
    if (keys.empty()) return;
    if (!IsPlainList(keys) || !IsPlainList(directions)) {
        ReadQuotedBridgeTokens(keys, directions, tokens);
        return;
    }
    // A list that is empty has no part, as SplitBridgeList reads it.
    bool flagsLeft = !directions.empty();
    tokens.reserve(size_t(std::count(keys.begin(), keys.end(), ',')) + 1);
    while (true) {
        // Asked before TakePart cuts the list, because an empty rest is ambiguous afterwards: "5,"
        // leaves nothing behind but still owes one empty part.
        const bool last = keys.find(',') == std::string_view::npos;
        BRIDGE_TOKEN token;
        token.valid = UnpackBridgeToken(TakePart(keys), token.col, token.row);
        if (flagsLeft) {
            // Also asked before the cut. Once the flags run out, later tokens keep their default
            // oneWay.
            flagsLeft = directions.find(',') != std::string_view::npos;
            token.oneWay = ParseInt(std::string(TakePart(directions)).c_str()) != 0;
        }
        tokens.push_back(token);
        if (last) return;
    }
}

void ReadDepthKeys(const SJsonArray* depths, std::vector<DEPTH_KEY>& keys) {
    const int count = depths ? depths->GetCount() : 0;
    for (int i = 0; i < count; i++) {
        const SJsonObj* point = SJsonItem::AsObj(depths->GetItemAt(i));
        DEPTH_KEY key;
        if (point) {
            key.y = point->GetInt("y");
            key.a = std::clamp(point->GetInt("a"), kDepthAMinimum, kDepthMaximum);
            key.b = std::clamp(point->GetInt("b"), kDepthBMinimum, kDepthMaximum);
            key.aDefined = !point->GetBool("na");
            key.bDefined = !point->GetBool("nb");
        } else {
            // The same b that clamping a zero gives. The element still takes its place in the
            // list, so key indices match array indices.
            key.b = kDepthBMinimum;
        }
        keys.push_back(key);
    }
}

bool DefinesDepthValue(int index, int count, bool defined) {
    // A lone key is both first and last, so it defines both values.
    return index == 0 || index == count - 1 || defined;
}

int GetPathOrder(int spline) {
    // Added in 64 bits so that a spline near the int limit saturates instead of overflowing.
    return SaturateToInt(int64_t(spline) + kSplineBase);
}

void CarryPathSpeeds(int pathSpeed, std::span<int> speeds) {
    int speed = std::max(pathSpeed, 0);
    for (int& own : speeds) {
        // The speed in force carries on to later spots: a path speed of 5 with spots 0, 8, -1
        // gives 5, 8, 8.
        if (own > 0) speed = own;
        own = speed;
    }
}
