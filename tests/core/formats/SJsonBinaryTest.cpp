/*
 * Pins down the binary form of JSON trees byte by byte, then checks that trees read back unchanged
 * and that damaged input is refused. Encode writes an item to a memory stream and hands out the
 * bytes; Decode puts bytes in a fresh stream and lets the target read them. In the layout, a
 * container is a count followed by its items, and each item starts with a tag: the kind in the low
 * three bits, the key length above them. Later cases use random trees from JsonTrees, with fixed
 * seeds so that a failure repeats.
 */
#include "core/formats/SJsonBinary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "HookLog.h"
#include "JsonTrees.h"
#include "common/FileLikeStream.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const SJsonItem& item) {
    SMem mem;
    // EXPECT is used because ASSERT would need a function returning void, so a failed write is
    // reported and the bytes so far are still returned.
    EXPECT_TRUE(item.WriteBinary(&mem));
    // An item without a payload writes nothing and may leave the stream without a buffer.
    if (!mem.GetBuffer()) return {};
    return Bytes(mem.GetBuffer(), mem.GetBuffer() + mem.GetSize());
}

void Fill(SMem& mem, const Bytes& bytes) {
    mem.Alloc(0);
    if (!bytes.empty()) mem.WriteData(bytes.data(), int(bytes.size()));
    // Writing leaves the position behind the data, and the reader starts at the current position.
    mem.Rewind();
}

template <class T> bool Decode(T& target, const Bytes& bytes) {
    SMem mem;
    Fill(mem, bytes);
    return target.ReadBinary(&mem);
}

TEST(SJsonBinaryLayout, MembersAndElements) {
    SJsonObj one;
    one.SetInt("a", 1);
    // One member, then the tag 0x0B, which is key length 1 times 8 plus kind 3 for an integer,
    // then "a" and the value 1.
    EXPECT_EQ(Encode(one), (Bytes{0x01, 0x0B, 0x61, 0x01}));

    SJsonObj text;
    text.SetString("ab", "xy");
    EXPECT_EQ(Encode(text), (Bytes{0x01, 0x12, 0x61, 0x62, 0x02, 0x78, 0x79}));

    SJsonArray array;
    ASSERT_TRUE(array.Parse("[true,null,2.5]", nullptr));
    // Elements have no key, so their tags are the bare kinds. True and null are complete with the
    // tag alone, while the float adds its four bytes, lowest first.
    EXPECT_EQ(Encode(array), (Bytes{0x03, 0x05, 0x07, 0x04, 0x00, 0x00, 0x20, 0x40}));

    SJsonObj longKeys;
    longKeys.GetObj("0123456789abcdef");
    longKeys.SetInt("fedcba9876543210", 0);
    Bytes bytes = Encode(longKeys);
    ASSERT_EQ(bytes.size(), 1 + 2 + 16 + 1 + 2 + 16 + 1u);
    // A key of 16 bytes gives the tag 16 * 8 = 128, which no longer fits seven bits and is written
    // low part first as 80 01. The integer's tag, 128 + 3, becomes 83 01. The byte between, at
    // index 19, is the zero count of the empty object.
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(bytes[20], 0x83);
    EXPECT_EQ(bytes[21], 0x01);
    EXPECT_EQ(longKeys.GetItemAt(0)->GetBinaryTag(16), 128);
}

TEST(SJsonBinaryLayout, SignedIntegersAreSignAndMagnitude) {
    struct Case {
        int64_t value;
        Bytes bytes;
    };
    // Bytes with the top bit set carry seven bits, lowest first, and more follow. The last byte
    // keeps 0x40 for the sign and has six bits left. So 63 fits one byte, while 64 needs C0 for
    // its low seven bits and a last byte that holds only the sign: 00 for 64, 40 for -64.
    const Case cases[] = {
        {0, {0x00}},         {5, {0x05}},          {-5, {0x45}},
        {63, {0x3F}},        {64, {0xC0, 0x00}},   {-64, {0xC0, 0x40}},
        {100, {0xE4, 0x00}}, {8191, {0xFF, 0x3F}}, {8192, {0x80, 0xC0, 0x00}},
        {-1, {0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Encode(SJsonValue(c.value)), c.bytes);
    }
    SJsonArray extremes;
    for (int64_t n : {int64_t(64), int64_t(-64), int64_t(8192), std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()})
        extremes.Add(std::make_unique<SJsonValue>(n));
    // The magnitude is 2^63, one more than the largest positive value. Nine bytes carry 63 bits
    // and the tenth holds the last bit and the sign.
    EXPECT_EQ(Encode(SJsonValue(std::numeric_limits<int64_t>::min())).size(), 10u);
    SJsonArray copy;
    ASSERT_TRUE(Decode(copy, Encode(extremes)));
    EXPECT_TRUE(JsonTrees::Same(extremes, copy));
}

TEST(SJsonBinaryRoots, EmptyContainers) {
    EXPECT_EQ(Encode(SJsonObj()), (Bytes{0x00}));
    SJsonObj obj;
    obj.SetInt("stale", 1);
    // An empty root object reads as false although its bytes are whole, while an empty root array
    // reads as true. In both cases the old content is gone.
    EXPECT_FALSE(Decode(obj, {0x00}));
    EXPECT_EQ(obj.GetCount(), 0);
    SJsonArray array;
    array.AddInt(1);
    EXPECT_TRUE(Decode(array, {0x00}));
    EXPECT_EQ(array.GetCount(), 0);

    SJsonObj nested;
    nested.GetObj("empty");
    nested.GetArray("none");
    SJsonObj copy;
    EXPECT_TRUE(Decode(copy, Encode(nested))) << "an empty object inside reads back whole";
    EXPECT_TRUE(JsonTrees::Same(nested, copy));
}

// The root's kind isn't written, so the caller has to know it. The array [5] is 01 03 05, which an
// object reads as one integer member with a key of length zero.
TEST(SJsonBinaryRoots, TheReaderCalledDecidesWhatTheRootIs) {
    SJsonArray array;
    array.AddInt(5);
    SJsonObj obj;
    // The tag 03 reads as a member with the empty key.
    EXPECT_TRUE(Decode(obj, Encode(array)));
    EXPECT_EQ(obj.GetInt(""), 5);
    SJsonObj source;
    source.SetInt("a", 1);
    SJsonArray asArray;
    EXPECT_TRUE(Decode(asArray, Encode(source)));
    EXPECT_EQ(asArray.GetCount(), 1);
}

TEST(SJsonBinaryRoots, ValuesWriteTheirPayloadAndReadNothing) {
    EXPECT_EQ(Encode(SJsonValue("xy")), (Bytes{0x02, 0x78, 0x79}));
    // True lives entirely in the tag, and a value written on its own has no tag.
    EXPECT_EQ(Encode(SJsonValue(true)), Bytes{});
    SJsonValue value;
    SMem mem;
    Fill(mem, {0x01, 0x0B, 0x61, 0x01});
    EXPECT_FALSE(value.ReadBinary(&mem));
    EXPECT_EQ(mem.Tell(), 0);
    EXPECT_FALSE(value.WriteBinary(nullptr));
    SJsonObj obj;
    EXPECT_FALSE(obj.ReadBinary(nullptr));
}

// The text form accepts the empty key, so the binary form must keep it, and
// every member after it.
TEST(SJsonBinaryTrees, TheEmptyKeyReadsBack) {
    SJsonObj emptyKey;
    emptyKey.SetInt("", 7);
    EXPECT_EQ(Encode(emptyKey), (Bytes{0x01, 0x03, 0x07}));
    SJsonObj copy;
    EXPECT_TRUE(Decode(copy, Encode(emptyKey)));
    EXPECT_TRUE(JsonTrees::Same(emptyKey, copy));

    SJsonObj parsed;
    ASSERT_TRUE(parsed.Parse(R"({"a":1,"":{"":[true,{"":"x"}],"b":2},"c":3})", nullptr));
    SJsonObj read;
    EXPECT_TRUE(Decode(read, Encode(parsed)));
    EXPECT_TRUE(JsonTrees::Same(parsed, read));

    SJsonObj twice;
    // The empty key obeys the rule for duplicates as well: the second one is refused and the first
    // stays.
    EXPECT_FALSE(Decode(twice, {0x02, 0x03, 0x01, 0x03, 0x02}));
    EXPECT_EQ(twice.GetCount(), 1);
}

TEST(SJsonBinaryDamage, RefusedMembersEndTheReadWithFalse) {
    SJsonObj duplicate;
    EXPECT_FALSE(Decode(duplicate, {0x02, 0x0B, 0x61, 0x01, 0x0B, 0x61, 0x02}));
    EXPECT_EQ(duplicate.GetCount(), 1);
    // The first value is kept, and members read before the failure stay in the object.
    EXPECT_EQ(duplicate.GetInt("a"), 1);

    // A nested failure is the whole read's failure: the bytes after it would
    // otherwise be taken for members.
    SJsonObj read;
    // The object x claims two members and fails on its second "a". The last three bytes would make
    // a valid member y of the root, so a root that read on would end up with two members.
    EXPECT_FALSE(Decode(
        read, {0x02, 0x08, 0x78, 0x02, 0x0B, 0x61, 0x01, 0x0B, 0x61, 0x02, 0x0B, 0x79, 0x02}));
    EXPECT_EQ(read.GetObj("x")->GetCount(), 1);
    EXPECT_EQ(read.GetCount(), 1);

    SJsonObj zeroInKey;
    // The tag 0x13 announces a key of two bytes, 61 00, and the zero byte makes it invalid.
    EXPECT_FALSE(Decode(zeroInKey, {0x01, 0x13, 0x61, 0x00, 0x01}));
}

TEST(SJsonBinaryDamage, CountsAndLengthsAreBoundedByTheBytesLeft) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The long runs decode to huge numbers: FF FF FF FF 07 is 2^31 - 1, and with 0F at the end it
    // is -1 as a signed 32-bit length. Believing them would mean huge allocations or loops, so
    // they must be checked against what is left in the stream.
    const Case cases[] = {
        {"object count", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x0B, 0x61, 0x01}},
        {"key length", {0x01, 0xF8, 0xFF, 0xFF, 0xFF, 0x07, 0x61}},
        {"string length", {0x01, 0x0A, 0x61, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x78}},
        {"negative string length", {0x01, 0x0A, 0x61, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"array count", {0x01, 0x09, 0x61, 0xFF, 0xFF, 0xFF, 0x7F, 0x05}},
        {"cut integer", {0x01, 0x0B, 0x61, 0x80}},
        {"cut float", {0x01, 0x0C, 0x61, 0x00, 0x00}},
        {"endless integer",
         {0x01, 0x0B, 0x61, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SJsonObj obj;
        EXPECT_FALSE(Decode(obj, c.bytes));
    }
}

TEST(SJsonBinaryDamage, EveryTruncationFails) {
    JsonTrees::Generator generator(7);
    SJsonObj tree;
    generator.Fill(tree, 4);
    tree.GetObj("last")->SetString("text", "end");
    Bytes bytes = Encode(tree);
    // Counts and lengths come before the data they announce, so a shorter input always lacks
    // something promised. Length 0 lacks even the root's count.
    for (size_t n = 0; n < bytes.size(); n++) {
        SCOPED_TRACE(n);
        SJsonObj obj;
        EXPECT_FALSE(Decode(obj, Bytes(bytes.begin(), bytes.begin() + long(n))));
    }
}

TEST(SJsonBinaryDamage, DamagedBytesReadOnlyWhatIsThere) {
    // Random damage to an encoded tree: the readers end, and what they kept
    // encodes to bytes that read back into the same bytes.
    JsonTrees::Generator generator(11);
    SJsonObj tree;
    generator.Fill(tree, 3);
    SJsonObj* wide = tree.GetObj("wide");
    for (int i = 0; i < 20; i++)
        wide->SetInt64(("k" + std::to_string(i)).c_str(), std::numeric_limits<int64_t>::min() + i);
    tree.GetArray("floats")->Add(std::make_unique<SJsonValue>(-0.0f));
    const Bytes bytes = Encode(tree);
    std::mt19937 random(12345);
    for (int round = 0; round < 1000; round++) {
        Bytes damaged = bytes;
        // An edit can empty the buffer, and the modulo below needs a size above zero.
        for (int edits = 1 + int(random() % 3); edits > 0 && !damaged.empty(); edits--) {
            size_t at = random() % damaged.size();
            switch (random() % 4) {
            case 0:
                damaged[at] = uint8_t(random());
                break;
            case 1:
                damaged.erase(damaged.begin() + long(at),
                              damaged.begin() + long(std::min(damaged.size(), at + 4)));
                break;
            case 2:
                // The inserted byte has its top bit set, so inside a number it asks for more bytes
                // and shifts the meaning of what follows.
                damaged.insert(damaged.begin() + long(at), uint8_t(0x80 | random()));
                break;
            default:
                damaged.resize(at);
            }
        }
        SJsonObj obj;
        Decode(obj, damaged);
        SJsonArray array;
        Decode(array, damaged);
        SJsonObj objAgain;
        // The result is ignored because an object left empty by the damage encodes to 00, which
        // reads as false. An empty array reads as true, so the array below can be asserted.
        Decode(objAgain, Encode(obj));
        // Bytes are compared rather than trees, because damage can produce a NaN, which
        // JsonTrees::Same would never call equal.
        ASSERT_EQ(Encode(objAgain), Encode(obj)) << round;
        SJsonArray arrayAgain;
        ASSERT_TRUE(Decode(arrayAgain, Encode(array))) << round;
        ASSERT_EQ(Encode(arrayAgain), Encode(array)) << round;
    }
}

TEST(SJsonBinaryDamage, NestingIsBounded) {
    Bytes arrays;
    // Each pair 01 01 is an array with one element that is itself an array. Without a depth limit,
    // 100000 levels could exhaust the stack of a recursive reader.
    for (int i = 0; i < 100000; i++) {
        arrays.push_back(0x01);
        arrays.push_back(0x01);
    }
    arrays.push_back(0x00);
    SJsonArray array;
    EXPECT_FALSE(Decode(array, arrays));

    // The depth counts the root: 1 gives {"a":1} and 2 gives {"a":{"a":1}}. MaxDepth is thus the
    // deepest nesting still accepted.
    auto nestedObjects = [](int depth) {
        Bytes bytes;
        for (int i = 1; i < depth; i++)
            bytes.insert(bytes.end(), {0x01, 0x08, 0x61});
        bytes.insert(bytes.end(), {0x01, 0x0B, 0x61, 0x01});
        return bytes;
    };
    SJsonObj obj;
    EXPECT_TRUE(Decode(obj, nestedObjects(SJsonBinary::MaxDepth)));
    EXPECT_FALSE(Decode(obj, nestedObjects(SJsonBinary::MaxDepth + 1)));
}

TEST(SJsonBinaryTrees, AnyTreeReadsBackExactly) {
    std::string all;
    for (int c = 1; c < 256; c++)
        all += char(c);
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        JsonTrees::Generator generator(seed);
        SJsonObj tree;
        // The keys are added out of alphabetical order, so a reader or writer that sorted them
        // would fail the comparison.
        tree.SetInt("b", 1);
        tree.SetInt("a", 2);
        tree.SetInt("c", 3);
        generator.Fill(tree, 5);
        tree.SetString(all.c_str(), all.c_str());
        tree.SetFloat("exact", 0.1234567f);
        SMem mem;
        ASSERT_TRUE(tree.WriteBinary(&mem));
        mem.Rewind();
        SJsonObj copy;
        ASSERT_TRUE(copy.ReadBinary(&mem));
        // The reader must stop exactly where the writer did; bytes left over would mean the two
        // disagree on the layout.
        EXPECT_TRUE(mem.IsEnd());
        EXPECT_TRUE(JsonTrees::Same(tree, copy));
    }
}

TEST(SJsonBinaryTrees, NestedContainersTakeTheReadersHook) {
    SJsonObj source;
    source.GetObj("a")->GetArray("b")->AddObj(-1);
    HookLog log;
    SJsonObj target;
    target.SetHook(HookLog::Hook());
    ASSERT_TRUE(Decode(target, Encode(source)));
    // The containers a, b and the object in b are made by the read. The target existed before its
    // hook was set and isn't counted.
    EXPECT_EQ(log.Count(JSON_HOOK::Created), 3);
    EXPECT_EQ(target.GetObj("a")->GetArray("b")->GetObjAt(0)->GetHook().data, HookLog::HookData);
}

TEST(SJsonBinaryTrees, AShortWriteIsAFailure) {
    SJsonObj tree;
    tree.SetString("text", "a longer text than the room left");
    FileLikeStream file;
    // The tree needs 39 bytes: count, tag, four for the key, the length and 32 of text. Only the
    // stream with enough room may report success.
    file.room = 8;
    EXPECT_FALSE(tree.WriteBinary(&file));
    FileLikeStream roomy;
    EXPECT_TRUE(tree.WriteBinary(&roomy));
    roomy.Seek(0);
    SJsonObj copy;
    EXPECT_TRUE(copy.ReadBinary(&roomy));
    EXPECT_TRUE(JsonTrees::Same(tree, copy));
}

} // namespace
