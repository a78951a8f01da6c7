/*
 * Pins down what the JSON parser accepts, what it keeps after a failure and where it stops. Most
 * tests go through ParseExact, which hands the parser a buffer without a terminating zero, and
 * RunCases adds a second pass over the same text as a zero-terminated string. Results are judged
 * by writing the tree back with ToString or by reading the items in it. Later tests reach the
 * parser through streams, hooks, copies and damaged text. Several tests parse into one target
 * again and again, so they also rely on each parse replacing the earlier content.
 */
#include "core/formats/SJsonParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HookLog.h"
#include "JsonTrees.h"
#include "common/FileLikeStream.h"
#include "common/StringText.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {

// Parses bytes held in a buffer of exactly their size, so that the sanitizer
// catches any look past the end. Answers the result; end gets the offset where
// parsing stopped.
bool ParseExact(SJsonItem& target, const std::string& text, int* end = nullptr) {
    // The block has no room for a terminating zero, so a parser that counts on one reads outside
    // the allocation. An empty text gives a block of zero bytes, which may not be read at all.
    std::unique_ptr<char[]> bytes(new char[text.size()]);
    memcpy(bytes.get(), text.data(), text.size());
    SJsonParser parser(bytes.get(), bytes.get() + text.size());
    const char* stop = nullptr;
    bool parsed = parser.Parse(target, &stop);
    // The offset is computed after failures too, so the parser has to set stop whatever it
    // returns.
    if (end) *end = int(stop - bytes.get());
    return parsed;
}

// One row of a table for RunCases. The text is a C string, so a row cannot contain a zero byte;
// the stream tests cover that case.
struct Case {
    const char* text;
    bool parsed;
    const char* content; // the target's compact text afterwards
    int end;             // offset where parsing stopped; -1: not checked
};

// Parses every text twice into the same target: first in an exact buffer, then zero-terminated
// through the item's own Parse. The content is compared after the first pass, the result after
// both. Because the target is shared, a row that expects an empty container after a row that
// filled it also shows that old content is dropped. Rows therefore depend on that clearing, not on
// their order.
void RunCases(SJsonItem& target, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int end = -1;
        EXPECT_EQ(ParseExact(target, c.text, &end), c.parsed);
        EXPECT_EQ(Text(target.ToString(0)), c.content);
        const char* stop = nullptr;
        EXPECT_EQ(target.Parse(c.text, &stop), c.parsed) << "as a zero-terminated text";
        if (c.end >= 0) {
            EXPECT_EQ(end, c.end);
            EXPECT_EQ(stop - c.text, c.end);
        }
    }
}

TEST(SJsonParserStructure, ObjectBodies) {
    SJsonObj obj;
    // The opening brace has to be the very first byte: a leading blank stops the parse at offset
    // 0. Parsing ends right behind the closing bracket, so "{}xyz" stops at 2. A comma before the
    // end is accepted, either bracket closes the object, and a key with no value before the
    // bracket is dropped. A number runs on to its separator, so in {"a":1 "b":2} the member a is
    // lost, while in {"a":{} "b":2} the finished object stays.
    RunCases(obj, {
                      {"{}", true, "{}", 2},
                      {" {}", false, "{}", 0},
                      {"[]", false, "{}", 0},
                      {"{}xyz", true, "{}", 2},
                      {"{\"a\":1,}", true, "{\"a\":1}", 8},
                      {"{\"a\":}", true, "{}", 6},
                      {"{\"a\":1]", true, "{\"a\":1}", 7},
                      {" { \"a\" : 1 } ", false, "{}", 0},
                      {"{ \"a\" : 1 , \"b\" :\r\n\t[ ] }", true, "{\"a\":1,\"b\":[]}", -1},
                      {"{\"a\":1,\"a\":2}", false, "{\"a\":1}", -1},
                      {"{\"a\":{},\"a\":[]}", false, "{\"a\":{}}", -1},
                      {"{\"a\" \"b\"}", false, "{}", -1},
                      {"{\"a\":1 \"b\":2}", false, "{}", -1},
                      {"{\"a\":{} \"b\":2}", false, "{\"a\":{}}", -1},
                      {"{:1}", false, "{}", -1},
                      {"{,}", false, "{}", -1},
                      {"{\"a\"}", false, "{}", -1},
                      {"{\"a\":,\"b\":1}", false, "{}", -1},
                      {"{\"a\":1,,}", false, "{\"a\":1}", -1},
                      {"{a:1}", false, "{}", -1},
                      {"{\"\":1}", true, "{\"\":1}", -1},
                  });
}

TEST(SJsonParserStructure, ArrayBodies) {
    SJsonArray array;
    // Blanks inside a number are skipped, so "[1 2]" gives the single value 12. After a literal or
    // a closed string, other bytes up to the separator are passed over, which is why "[true
    // false]" keeps just true, but a quote or a backslash there is refused. An empty place between
    // commas fails, and the items before it stay.
    RunCases(array, {
                        {"[]", true, "[]", 2},
                        {"[1]xyz", true, "[1]", 3},
                        {"{}", false, "[]", 0},
                        {"[1,]", true, "[1]", 4},
                        {"[1}", true, "[1]", 3},
                        {"[,1]", false, "[]", 1},
                        {"[1,,2]", false, "[1]", -1},
                        {"[\"a\" \"b\"]", false, "[]", -1},
                        {"[true false]", true, "[true]", -1},
                        {"[truex, nullabc]", true, "[true,null]", -1},
                        {"[\"a\"x, 2]", true, "[\"a\",2]", -1},
                        {"[\"a\" \\]", false, "[]", -1},
                        {"[1 2]", true, "[12]", -1},
                        {"[tru]", false, "[]", -1},
                        {"[True]", false, "[]", -1},
                        {"[{}[]]", false, "[{}]", -1},
                        {"[[1,[2]],{\"a\":[]}]", true, "[[1,[2]],{\"a\":[]}]", 18},
                        {"[x]", false, "[]", -1},
                    });
}

TEST(SJsonParserStrings, EscapesInValuesAndKeys) {
    SJsonArray array;
    RunCases(array,
             {
                 {"[\"a\\/b\"]", true, "[\"a/b\"]", -1},
                 {"[\"\\\"\\\\\\b\\f\\n\\r\\t\"]", true, "[\"\\\"\\\\\\b\\f\\n\\r\\t\"]", -1},
                 {"[\"\\u0041\"]", false, "[]", -1},
                 {"[\"\\x\"]", false, "[]", -1},
                 {"[\"a\tb\"]", false, "[]", -1},
                 {"[\"a\nb\"]", false, "[]", -1},
                 {"[\"a\\", false, "[]", -1},
                 {"[\"abc", false, "[]", -1},
                 {"[\"\"]", true, "[\"\"]", -1},
             });
    SJsonObj obj;
    // Keys follow other rules than string values: an escaped slash is refused in a key, while a
    // raw TAB is accepted and written back as \t. Sharing one decoder between keys and values
    // would break these rows.
    RunCases(obj, {
                      {"{\"a\\/b\":1}", false, "{}", -1},
                      {"{\"a\tb\":1}", true, "{\"a\\tb\":1}", -1},
                      {"{\"a\\\"b\\\\\":1}", true, "{\"a\\\"b\\\\\":1}", -1},
                      {"{\"a\\u0041\":1}", false, "{}", -1},
                      {"{\"a", false, "{}", -1},
                  });
}

// Long texts are decoded in wide steps: an escape at every place around the
// steps' edges, alone, in pairs and at either end, decodes to its byte, and
// nothing is written past the decoded text (the sanitizer build gives every
// text a block of its exact size).
TEST(SJsonParserStrings, EscapesAnywhereInLongTextsDecode) {
    // The pool has 62 letters and the longest length used is 60, so substr always returns the full
    // length asked for.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct ESCAPES {
        const char* raw;
        const char* bytes;
    };
    // Runs of one, two and three escapes. Each shrinks from two bytes to one, so the three-escape
    // run takes six raw bytes and leaves three, and the write position falls further behind the
    // read position.
    const ESCAPES escapesCases[] = {{"\\n", "\n"}, {"\\\"\\\\", "\"\\"}, {"\\t\\/\\r", "\t/\r"}};
    for (int length : {1, 15, 16, 17, 31, 32, 33, 47, 60}) {
        for (int at = 0; at <= length; at++) {
            for (const ESCAPES& escapes : escapesCases) {
                // The same offset is used in the raw and the decoded text, because only plain
                // letters stand before it. With length 16 and at 15, for example, the escape's
                // backslash is byte 15 and its second byte is byte 16.
                std::string raw = letters.substr(0, size_t(length));
                raw.insert(size_t(at), escapes.raw);
                std::string decoded = letters.substr(0, size_t(length));
                decoded.insert(size_t(at), escapes.bytes);
                SCOPED_TRACE(raw);
                SJsonArray array;
                ASSERT_TRUE(ParseExact(array, "[\"" + raw + "\"]"));
                ASSERT_EQ(array.GetCount(), 1);
                std::string_view text = SJsonItem::AsValue(array.GetItemAt(0))->PeekText();
                EXPECT_EQ(std::string(text), decoded);
                EXPECT_EQ(text.data()[text.size()], 0) << "the text ends with a zero byte";
            }
        }
    }
}

// A text with escapes is decoded in one pass into a buffer that grows as it
// fills: texts far longer than its first size decode whole, and a raw line
// break after an escape still stops the string at the break.
TEST(SJsonParserStrings, EscapedTextsOfManyKilobytesDecode) {
    // One escape follows every letter whose index leaves 3 when divided by 7. For 4000 letters
    // that is 571 escapes, so 5142 raw bytes decode to 4571.
    for (int length : {4000, 4100, 70001}) {
        SCOPED_TRACE(length);
        std::string raw, decoded;
        for (int i = 0; i < length; i++) {
            char letter = char('a' + i % 26);
            raw += letter;
            decoded += letter;
            if (i % 7 == 3) {
                raw += "\\n";
                decoded += '\n';
            }
        }
        SJsonArray array;
        ASSERT_TRUE(ParseExact(array, "[\"" + raw + "\"]"));
        EXPECT_EQ(std::string(SJsonItem::AsValue(array.GetItemAt(0))->PeekText()), decoded);

        int end = -1;
        std::string broken = raw;
        // The search starts in the middle, so the break lies far into a text that is already being
        // decoded. Adding 2 steps over the found escape, so that the insertion does not split it.
        size_t at = raw.find("\\n", raw.size() / 2) + 2;
        broken.insert(at, "\\t\n");
        EXPECT_FALSE(ParseExact(array, "[\"" + broken + "\"]", &end));
        // The first 2 counts the bracket and the quote, the last 2 the inserted \t escape; the raw
        // line break comes right after them.
        EXPECT_EQ(end, 2 + int(at) + 2) << "stops at the raw line break";
    }
}

// Long texts are searched in wide steps: a raw control byte anywhere around
// the steps' edges is kept when it may stand in a string and stops the string
// when it may not (TAB, LF, CR), and bytes past 127 are kept as they are.
TEST(SJsonParserStrings, RawControlBytesAnywhereInLongTexts) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct RAW {
        char byte;
        bool allowed;
    };
    // The allowed bytes include the direct neighbours of TAB, LF and CR, which catches a range
    // check that is off by one. The byte 0x8d is CR with the high bit set, so it would be taken
    // for CR by a search that ignores that bit.
    const RAW raws[] = {{'\x01', true}, {'\b', true},   {'\t', false},  {'\n', false},
                        {'\x0b', true}, {'\f', true},   {'\r', false},  {'\x0e', true},
                        {'\x1f', true}, {'\x7f', true}, {'\x8d', true}, {'\xff', true}};
    for (int length : {1, 15, 16, 17, 31, 32, 33, 60}) {
        for (int at = 0; at <= length; at++) {
            for (const RAW& raw : raws) {
                std::string text = letters.substr(0, size_t(length));
                text.insert(size_t(at), 1, raw.byte);
                // The cast to uint8_t keeps bytes past 127 from showing as negative numbers where
                // char is signed.
                SCOPED_TRACE(testing::Message() << "byte " << int(uint8_t(raw.byte)) << " at " << at
                                                << " of " << length);
                SJsonArray array;
                int end = -1;
                ASSERT_EQ(ParseExact(array, "[\"" + text + "\"]", &end), raw.allowed);
                if (!raw.allowed) {
                    EXPECT_EQ(end, 2 + at) << "stops at the byte";
                    continue;
                }
                ASSERT_EQ(array.GetCount(), 1);
                EXPECT_EQ(std::string(SJsonItem::AsValue(array.GetItemAt(0))->PeekText()), text);
            }
        }
    }
}

// Every member of every parsed object, small or large, with a plain or a
// decoded key, is found by its address at its position.
TEST(SJsonParserStructure, EveryMemberIsFoundByItsAddress) {
    // Builds 24 members. Five keys, those of 0, 5, 10, 15 and 20, carry an escape and so have to
    // be decoded, and four values, those of 0, 7, 14 and 21, are objects with members of their
    // own. The comma after the last member is accepted by the parser.
    std::string large;
    for (int i = 0; i < 24; i++)
        large += "\"m" + std::to_string(i) + (i % 5 == 0 ? "\\n" : "") +
                 "\":" + (i % 7 == 0 ? "{\"a\":1,\"b\\t\":[{\"c\":2}]}" : "\"v\"") + ",";
    const std::string text = "{\"s\":{\"x\":1,\"y\\\\\":[],\"z\":{}},\"l\":{" + large +
                             "},\"arr\":[{\"p\":true,\"q\":null}]}";
    SJsonObj root;
    ASSERT_TRUE(ParseExact(root, text));
    int checked = 0;
    // A stack of items still to visit replaces recursion. Objects have their members checked and
    // pushed, arrays just pass their items on, and plain values drop out.
    std::vector<SJsonItem*> pending{&root};
    while (!pending.empty()) {
        SJsonItem* item = pending.back();
        pending.pop_back();
        if (SJsonObj* obj = SJsonItem::AsObj(item)) {
            for (int i = 0; i < obj->GetCount(); i++) {
                SCOPED_TRACE(obj->GetKeyAt(i));
                EXPECT_EQ(obj->FindItem(obj->GetItemAt(i)), i);
                pending.push_back(obj->GetItemAt(i));
                checked++;
            }
        } else if (SJsonArray* array = SJsonItem::AsArray(item)) {
            for (int i = 0; i < array->GetCount(); i++)
                pending.push_back(array->GetItemAt(i));
        }
    }
    // Guards against a walk that silently skips part of the tree. The terms are the root's 3
    // members, 3 in "s", 24 in "l", 3 for each of the four nested objects (a, the decoded b and
    // c), and 2 in the object inside "arr".
    EXPECT_EQ(checked, 3 + 3 + 24 + 4 * 3 + 2);
}

// With 40 members, position, key lookup and address lookup all have to agree. The object at k20
// makes sure that a nested container in the middle does not disturb the order of the members
// around it.
TEST(SJsonParserStructure, LargeObjectsKeepOrderAndFindDuplicates) {
    std::string members;
    for (int i = 0; i < 40; i++)
        members += "\"k" + std::to_string(i) +
                   "\":" + (i == 20 ? "{\"x\":[1,{}]}" : std::to_string(i)) + ",";
    SJsonObj obj;
    ASSERT_TRUE(ParseExact(obj, "{" + members + "}"));
    ASSERT_EQ(obj.GetCount(), 40);
    for (int i = 0; i < 40; i++) {
        SCOPED_TRACE(i);
        std::string key = "k" + std::to_string(i);
        EXPECT_STREQ(obj.GetKeyAt(i), key.c_str());
        EXPECT_EQ(obj.FindKey(key.c_str()), i);
        EXPECT_EQ(obj.FindItem(obj.GetItemAt(i)), i);
    }
    EXPECT_STREQ(obj.GetObj("k20")->ToString(0).GetText(), "{\"x\":[1,{}]}");

    // One repeat matches an early member and one a late one, so a lookup that covers just part of
    // the members is noticed.
    for (const char* again : {"k3", "k30"}) {
        SCOPED_TRACE(again);
        EXPECT_FALSE(ParseExact(obj, "{" + members + "\"" + again + "\":0}"));
        EXPECT_EQ(obj.GetCount(), 40) << "every member before the duplicate stays";
    }
}

// Keys that share a length or a first byte, or both, are told apart by all
// their bytes; every repeat is refused wherever it comes.
TEST(SJsonParserStructure, SmallObjectsRefuseEveryRepeatedKey) {
    SJsonObj obj;
    // "text" and "time" share both length and first byte, "a" and "aa" just the first byte, and
    // the empty key has no first byte to compare. The last row repeats the first key after nine
    // members. In each refused row the earlier member keeps its value.
    RunCases(
        obj,
        {
            {"{\"ab\":1,\"ac\":2,\"ad\":3}", true, "{\"ab\":1,\"ac\":2,\"ad\":3}", -1},
            {"{\"ab\":1,\"ac\":2,\"ab\":3}", false, "{\"ab\":1,\"ac\":2}", -1},
            {"{\"a\":1,\"aa\":2,\"aaa\":3,\"aa\":4}", false, "{\"a\":1,\"aa\":2,\"aaa\":3}", -1},
            {"{\"x\":1,\"text\":2,\"time\":3}", true, "{\"x\":1,\"text\":2,\"time\":3}", -1},
            {"{\"x\":1,\"text\":2,\"time\":3,\"x\":[]}", false, "{\"x\":1,\"text\":2,\"time\":3}",
             -1},
            {"{\"\":1,\"x\":2,\"\":3}", false, "{\"\":1,\"x\":2}", -1},
            {"{\"a\\\"b\":1,\"a\\\"b\":{}}", false, "{\"a\\\"b\":1}", -1},
            {"{\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,"
             "\"k8\":8,\"k9\":9,\"k1\":0}",
             false,
             "{\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,"
             "\"k8\":8,\"k9\":9}",
             -1},
        });
}

TEST(SJsonParserStructure, AFailureDeepInsideKeepsWhatCameBefore) {
    // The text breaks off at a bad literal four containers deep. Each open container already
    // belongs to its parent by then, so the written tree shows all of them closed, with b kept and
    // c absent.
    SJsonArray array;
    EXPECT_FALSE(ParseExact(array, "[1,{\"a\":[2,3,{\"b\":true,\"c\":x"));
    EXPECT_STREQ(array.ToString(0).GetText(), "[1,{\"a\":[2,3,{\"b\":true}]}]");
}

TEST(SJsonParserNumbers, IntegersAndFloats) {
    // Just the field that matches the type is compared; the other one is filled with 0 and
    // ignored.
    struct NumberCase {
        const char* text;
        uint8_t type;
        int64_t integer;
        float real;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A dot decides the type: "1.0" is a float, and digits without a dot are an integer. Integers
    // out of range stop at the int64_t limits instead of wrapping, and floats out of range become
    // infinite or zero. Leading zeros are read as decimal, and blanks may stand between the sign,
    // the digits and the dot.
    const NumberCase cases[] = {
        {"1", SJsonValue::TypeInt, 1, 0},
        {"-0", SJsonValue::TypeInt, 0, 0},
        {"007", SJsonValue::TypeInt, 7, 0},
        {"1.0", SJsonValue::TypeFloat, 0, 1.0f},
        {"-.5", SJsonValue::TypeFloat, 0, -0.5f},
        {"- 1 . 5", SJsonValue::TypeFloat, 0, -1.5f},
        {"0.123457", SJsonValue::TypeFloat, 0, 0.123457f},
        {"99999999999999999999", SJsonValue::TypeInt, std::numeric_limits<int64_t>::max(), 0},
        {"-99999999999999999999", SJsonValue::TypeInt, std::numeric_limits<int64_t>::min(), 0},
        {"9223372036854775807", SJsonValue::TypeInt, std::numeric_limits<int64_t>::max(), 0},
        {"-9223372036854775808", SJsonValue::TypeInt, std::numeric_limits<int64_t>::min(), 0},
        {"1000000000000000000000000000000000000000.0", SJsonValue::TypeFloat, 0, inf},
        {"-1000000000000000000000000000000000000000.0", SJsonValue::TypeFloat, 0, -inf},
        {"0.00000000000000000000000000000000000000000000000000001", SJsonValue::TypeFloat, 0, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        SJsonArray array;
        ASSERT_TRUE(ParseExact(array, std::string("[") + c.text + "]"));
        const SJsonValue* value = SJsonItem::AsValue(array.GetItemAt(0));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetType(), c.type);
        if (c.type == SJsonValue::TypeInt)
            EXPECT_EQ(value->GetInt64(), c.integer);
        else
            EXPECT_EQ(value->GetFloat(), c.real);
    }
    // Exponents, a plus sign and a dot without digits after it are refused. A dot may follow a
    // minus sign directly, as "-.5" above shows, but may not open the number. "[1" fails because
    // the text ends before a separator, and its number is not kept.
    for (const char* bad : {"[1e3]", "[1E3]", "[5.]", "[+1]", "[-]", "[1-2]", "[1.2.3]", "[.5]",
                            "[1x]", "[1", "[-"}) {
        SCOPED_TRACE(bad);
        SJsonArray array;
        EXPECT_FALSE(ParseExact(array, bad));
        EXPECT_EQ(array.GetCount(), 0);
    }
}

// Decimals as the writer writes them read back as the float nearest their text,
// whatever comes after them before the separator.
TEST(SJsonParserNumbers, WrittenDecimalsReadAsTheNearestFloat) {
    // The seed is fixed and the standard defines this generator's output, so a failure repeats on
    // the next run with the same texts.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; i++) {
        // Gives 1 to 8 digits after the dot and, with the digit added before the loop, 1 to 8 in
        // front of it. That is more than a float can hold, so rounding matters in many of the
        // texts.
        int decimals = 1 + int(random() % 8);
        int whole = int(random() % 8);
        std::string text = random() % 2 ? "-" : "";
        text += std::to_string(random() % 10);
        for (int d = 0; d < whole; d++)
            text += char('0' + random() % 10);
        text += '.';
        for (int d = 0; d < decimals; d++)
            text += char('0' + random() % 10);
        // The C library's strtof serves as the reference and reads the very same text, sign
        // included.
        float expected = std::strtof(text.c_str(), nullptr);
        const char* tail = i % 3 == 0 ? "\r\n" : i % 3 == 1 ? " " : "";
        SJsonArray array;
        ASSERT_TRUE(ParseExact(array, "[" + text + tail + "]")) << text;
        const SJsonValue* value = SJsonItem::AsValue(array.GetItemAt(0));
        ASSERT_EQ(value->GetType(), SJsonValue::TypeFloat) << text;
        ASSERT_EQ(value->GetFloat(), expected) << text;
        // Compared separately because -0.0 equals 0.0, so the check above would miss a lost minus
        // sign on a text such as "-0.0".
        ASSERT_EQ(std::signbit(value->GetFloat()), std::signbit(expected)) << text;
    }
}

// Digits are read a word at a time where the text allows: integers of every
// length, with or without bytes after them, read as strtoll reads them.
TEST(SJsonParserNumbers, IntegersOfEveryLengthReadExactly) {
    std::mt19937 random(11);
    for (int i = 0; i < 20000; i++) {
        // Between 1 and 19 digits. Nineteen digits can exceed 9223372036854775807, and there
        // strtoll returns the nearest limit, which is also what the parser is expected to give.
        int length = 1 + int(random() % 19);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < length; d++)
            text += char('0' + random() % 10);
        const char* tail = i % 4 == 0 ? "\r\n" : i % 4 == 1 ? " " : "";
        // The tails repeat every 4 rounds and this choice every 5, so each pairing comes up within
        // 20 rounds. A number is thus met both close to the end of the buffer and with more bytes
        // behind it.
        const char* after = i % 5 == 0 ? ",7]" : "]";
        SJsonArray array;
        ASSERT_TRUE(ParseExact(array, "[" + text + tail + after)) << text;
        const SJsonValue* value = SJsonItem::AsValue(array.GetItemAt(0));
        ASSERT_EQ(value->GetType(), SJsonValue::TypeInt) << text;
        // Base 10 is given outright, since with base 0 a leading zero would make strtoll read the
        // digits as octal.
        ASSERT_EQ(value->GetInt64(), std::strtoll(text.c_str(), nullptr, 10)) << text;
    }
}

TEST(SJsonParserNumbers, HugeNumberTextsSaturate) {
    // About a million digits. The count of digits must not overflow or cost precision in the
    // limits: the three numbers end at the largest integer, the smallest integer and infinity.
    std::string digits(1 << 20, '7');
    SJsonArray array;
    ASSERT_TRUE(ParseExact(array, "[" + digits + ",-" + digits + "," + digits + ".5]"));
    EXPECT_EQ(SJsonItem::AsValue(array.GetItemAt(0))->GetInt64(),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SJsonItem::AsValue(array.GetItemAt(1))->GetInt64(),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(SJsonItem::AsValue(array.GetItemAt(2))->GetFloat(),
              std::numeric_limits<float>::infinity());
}

TEST(SJsonParserValues, LiteralsAndNull) {
    SJsonObj obj;
    ASSERT_TRUE(ParseExact(obj, "{\"t\":true,\"f\":false,\"n\":null}"));
    EXPECT_TRUE(obj.Get("t")->IsTrue());
    EXPECT_TRUE(obj.Get("f")->IsFalse());
    EXPECT_TRUE(obj.Get("n")->IsNull());
    EXPECT_STREQ(obj.Get("n")->GetText().GetText(), "null");

    SJsonObj onlyNull;
    ASSERT_TRUE(ParseExact(onlyNull, "{\"n\":null}"));
    EXPECT_FALSE(onlyNull.IsEmpty(true)) << "a null value is never empty";
}

TEST(SJsonParserLimits, TruncatedDocumentsFailCleanly) {
    // Holds an escape, a negative number, a float, literals and nested containers, so the cuts
    // below fall inside each of these at some point.
    const std::string text =
        "{\"name\": \"A\\\\B\", \"n\": -12, \"f\": 1.5, \"list\": [true, null, {\"k\": \"v\"}], "
        "\"sub\": {}}";
    SJsonObj whole;
    ASSERT_TRUE(ParseExact(whole, text));
    // Starts with the empty text and ends one byte short of the whole, where just the last closing
    // brace is missing. That brace is what makes the document complete, so every shorter prefix
    // has to fail.
    for (size_t n = 0; n < text.size(); n++) {
        SCOPED_TRACE(n);
        SJsonObj obj;
        int end = -1;
        EXPECT_FALSE(ParseExact(obj, text.substr(0, n), &end));
        EXPECT_LE(end, int(n));
    }
}

TEST(SJsonParserLimits, NestingIsBoundedWithoutExhaustingTheStack) {
    // Opens and then closes the given number of arrays: nested(3) is "[[[]]]". The outermost array
    // counts towards the depth.
    auto nested = [](int depth) {
        return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    };
    SJsonArray array;
    EXPECT_TRUE(ParseExact(array, nested(SJsonParser::MaxDepth)));
    EXPECT_FALSE(ParseExact(array, nested(SJsonParser::MaxDepth + 1)));
    // Far deeper than the limit and never closed. The parse has to give up at the limit rather
    // than recurse once for each bracket, and the same holds for objects below.
    EXPECT_FALSE(ParseExact(array, std::string(1000000, '[')));
    std::string objects;
    for (int i = 0; i < 100000; i++)
        objects += "{\"a\":";
    SJsonObj obj;
    EXPECT_FALSE(ParseExact(obj, objects));
}

TEST(SJsonParserLimits, DamagedDocumentsStayInsideTheirBytes) {
    // Random damage to a document: the parse stays within the bytes it is given,
    // ends, and what it kept writes a text that reads back into the same text.
    JsonTrees::Generator generator(3);
    SJsonObj tree;
    generator.Fill(tree, 3);
    SJsonObj* wide = tree.GetObj("wide");
    // Twenty keys with values that need escaping give the damage many quotes and backslashes to
    // hit.
    for (int i = 0; i < 20; i++)
        wide->SetString(("k" + std::to_string(i)).c_str(), "a\"b\\c");
    generator.Fill(*tree.GetObj("more"), 2);
    tree.GetArray("numbers")->Parse("[-0.0,1.5,-9223372036854775808,9223372036854775807,true]",
                                    nullptr);
    const std::string text = Text(tree.ToString(0));
    const char pieces[] = "{}[]\",:\\ -.0123456789tfnuE\t";
    std::mt19937 random(12345);
    for (int round = 0; round < 1000; round++) {
        std::string damaged = text;
        // One to three edits. An edit can empty the text, and the loop then ends, because the next
        // one would divide by a size of zero.
        for (int edits = 1 + int(random() % 3); edits > 0 && !damaged.empty(); edits--) {
            size_t at = random() % damaged.size();
            switch (random() % 4) {
            case 0:
                // The size of the array includes its terminating zero, so one is taken off to keep
                // that byte out of the text.
                damaged[at] = pieces[random() % (sizeof pieces - 1)];
                break;
            case 1:
                damaged.erase(at, 1 + random() % 8);
                break;
            case 2:
                damaged.insert(at, damaged.substr(random() % damaged.size(), random() % 16));
                break;
            default:
                damaged.resize(at);
            }
        }
        SJsonObj obj;
        SJsonArray array;
        int end = -1;
        // The result is ignored, since some damage leaves a valid document. What counts is that
        // parsing ends inside the buffer and leaves a tree that can be written.
        ParseExact(obj, damaged, &end);
        ASSERT_LE(end, int(damaged.size())) << damaged;
        ParseExact(array, damaged);
        for (const SJsonItem* kept :
             {static_cast<const SJsonItem*>(&obj), static_cast<const SJsonItem*>(&array)}) {
            SString written = kept->ToString(0);
            std::unique_ptr<SJsonItem> again;
            if (kept->IsObj())
                again = std::make_unique<SJsonObj>();
            else
                again = std::make_unique<SJsonArray>();
            // Whatever a failed parse kept must itself be a complete document when written, so
            // reading it again has to succeed.
            ASSERT_TRUE(again->Parse(written.GetText(), nullptr)) << damaged;
            // Floats aside (six decimals), the same tree: the same text.
            ASSERT_EQ(Text(again->ToString(0)), Text(written)) << damaged;
        }
    }
}

TEST(SJsonParserHooks, NestedContainersTakeTheReceiversHook) {
    HookLog log;
    SJsonObj obj;
    obj.SetHook(HookLog::Hook());
    ASSERT_TRUE(obj.Parse("{\"a\":{\"b\":[{}]},\"c\":1}", nullptr));
    // Three containers are created: the object a, the array b and the object inside it. The number
    // c and the receiver itself are not counted. The first call names a, so an outer container is
    // reported before those it holds.
    ASSERT_EQ(log.Count(JSON_HOOK::Created), 3);
    SJsonObj* a = SJsonItem::AsObj(obj.Get("a"));
    EXPECT_EQ(log.GetCalls()[0].first, a);
    EXPECT_EQ(a->GetArray("b")->GetHook().data, HookLog::HookData);
}

TEST(SJsonParserStreams, AMemoryStreamIsParsedInPlace) {
    SMem mem;
    mem.WriteString("xx{\"a\":1} tail", -1);
    mem.Seek(2);
    SJsonObj obj;
    // The text takes 7 bytes from offset 2, and the stream is left at 9, right behind the closing
    // brace. The count of 3 does not cut the text short on a memory stream.
    EXPECT_TRUE(obj.Read(&mem, 3));
    EXPECT_EQ(obj.GetInt("a"), 1);
    EXPECT_EQ(mem.Tell(), 9);

    mem.Seek(0);
    // The text now starts with x, so parsing fails on its first byte and the position does not
    // move.
    EXPECT_FALSE(obj.Read(&mem, -1));
    EXPECT_EQ(mem.Tell(), 0);

    SMem broken;
    broken.WriteString("[1,{\"a\":", -1);
    broken.Rewind();
    SJsonArray array;
    EXPECT_FALSE(array.Read(&broken, -1));
    // A text that breaks off leaves the stream at its end. The unfinished object stays in the
    // array, without the key that never got a value.
    EXPECT_EQ(broken.Tell(), broken.GetSize());
    EXPECT_EQ(Text(array.ToString(0)), "[1,{}]");

    SMem nothing;
    EXPECT_FALSE(obj.Read(&nothing, -1));
    EXPECT_FALSE(obj.Read(nullptr, -1));
}

TEST(SJsonParserStreams, AZeroByteEndsTheText) {
    SMem mem;
    // The length is passed because a C string would end at the embedded zero. The parse stops
    // there too, inside the string, and fails although the closing quote and bracket follow.
    mem.WriteData("[\"a\0b\"]", 7);
    mem.Rewind();
    SJsonArray array;
    EXPECT_FALSE(array.Read(&mem, -1));
}

TEST(SJsonParserStreams, OtherStreamsAreReadFirst) {
    FileLikeStream file;
    file.data.WriteString("{\"a\":[1,2]}{\"b\":2}", -1);
    file.Seek(0);
    SJsonObj obj;
    // The first object is exactly 11 bytes long. Here the count does limit what is taken, so the
    // second read starts at the next object and replaces the content, leaving no "a".
    EXPECT_TRUE(obj.Read(&file, 11));
    EXPECT_EQ(obj.GetArray("a")->GetCount(), 2);
    EXPECT_TRUE(obj.Read(&file, -1));
    EXPECT_EQ(obj.GetInt("b"), 2);
    EXPECT_EQ(obj.Get("a"), nullptr);
}

TEST(SJsonParserValues, ValuesRefuseToParse) {
    SJsonValue value("x");
    SMem mem;
    mem.WriteString("{}", -1);
    mem.Rewind();
    EXPECT_FALSE(value.Parse("{}", nullptr));
    EXPECT_FALSE(value.Read(&mem, -1));
}

// The parameter is the layout value passed to Write. Each of the values has to yield text that
// reads back into the same tree.
class SJsonTextRoundTrip : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Layouts, SJsonTextRoundTrip, testing::Values(-1, 0, 1, 2));

TEST_P(SJsonTextRoundTrip, AnyTreeReadsBackEqual) {
    std::string all;
    // Starts at 1 because a zero byte would end the C string. The other 255 byte values are then
    // used both as a key and as a value, which covers raw control bytes, quotes and bytes past
    // 127.
    for (int c = 1; c < 256; c++)
        all += char(c);
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        JsonTrees::Generator generator(seed);
        SJsonObj tree;
        generator.Fill(tree, 5);
        tree.SetString(all.c_str(), all.c_str());
        tree.GetArray("list")->Add(generator.Item(4));
        SMem mem;
        ASSERT_TRUE(tree.Write(&mem, GetParam(), 0));
        mem.Rewind();
        SJsonObj copy;
        ASSERT_TRUE(copy.Read(&mem, -1));
        // Reading has to use up exactly what Write produced, with no bytes left behind the last
        // bracket.
        EXPECT_TRUE(mem.IsEnd());
        EXPECT_TRUE(JsonTrees::Same(tree, copy));
    }
}

TEST(SJsonTextCopies, CopyFromGoesThroughTheText) {
    HookLog log;
    SJsonObj source;
    source.SetFloat("f", 0.1234567f);
    // GetObj creates the member when it is absent, so the new object can be filled straight away.
    source.GetObj("sub")->SetInt("n", 1);
    SJsonObj target;
    target.SetHook(HookLog::Hook());
    target.SetInt("old", 1);
    EXPECT_EQ(target.CopyFrom(source), &target);
    // The text holds six decimals, so 0.1234567 arrives as 0.123457. The copy also drops the
    // target's old members, and its nested containers take the target's hook.
    EXPECT_EQ(target.GetFloat("f"), 0.123457f);
    EXPECT_EQ(target.Get("old"), nullptr);
    EXPECT_EQ(target.GetObj("sub")->GetInt("n"), 1);
    EXPECT_EQ(target.GetObj("sub")->GetHook().data, HookLog::HookData);

    // The copy constructor rounds in the same way, but the new object has no hook to pass on.
    // Building a container from the other kind leaves it empty.
    SJsonObj copied(source);
    EXPECT_EQ(copied.GetFloat("f"), 0.123457f);
    EXPECT_EQ(copied.GetObj("sub")->GetHook().function, nullptr);

    SJsonArray array;
    array.AddInt(1);
    SJsonObj fromArray(array);
    EXPECT_EQ(fromArray.GetCount(), 0);
    SJsonArray arrayFromObj(source);
    EXPECT_EQ(arrayFromObj.GetCount(), 0);
    SJsonArray arrayCopy(array);
    EXPECT_EQ(Text(arrayCopy.ToString(0)), "[1]");
}

} // namespace
