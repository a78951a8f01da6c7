/*
 * Pins the exact bytes the JSON writer puts out: layouts with line breaks and tabs or compact
 * ones, leaving out empty members, escapes, float spelling and digests. Small trees are built,
 * written to a memory stream or a file-like one, and compared with literal text. Further tests
 * cover where in a stream the bytes land, how the stream grows and what a short write returns. A
 * larger tree from a fixed seed is compared by MD5, so its building steps and their order must not
 * change.
 */
#include "core/formats/SJsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/FileLikeStream.h"
#include "common/StringText.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {

// The capacity a memory stream keeps for a size: 256 times a power of two.
int SMemCapacityFor(int size) {
    // Doubles from 256 until the size fits: 0 gives 256, 300 gives 512 and 200009 gives 262144.
    int capacity = 256;
    while (capacity < size)
        capacity *= 2;
    return capacity;
}

// Through a file-like stream, which takes the bytes as any stream does.
std::string WrittenToFile(const SJsonItem& item, int indent, uint32_t flags) {
    FileLikeStream stream;
    EXPECT_TRUE(item.Write(&stream, indent, flags));
    return std::string(reinterpret_cast<const char*>(stream.data.GetBuffer()),
                       size_t(stream.data.GetSize()));
}

std::string Written(const SJsonItem& item, int indent, uint32_t flags) {
    SMem mem;
    EXPECT_TRUE(item.Write(&mem, indent, flags));
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

// name = A\B, size = 2, list = [1.5, true], sub = {}.
std::unique_ptr<SJsonObj> MakeExample() {
    auto obj = std::make_unique<SJsonObj>();
    obj->SetString("name", "A\\B");
    obj->SetInt("size", 2);
    // GetArray and GetObj add the member when it is missing and return a pointer into the tree,
    // which obj goes on owning.
    SJsonArray* list = obj->GetArray("list");
    list->Add(std::make_unique<SJsonValue>(1.5f));
    list->Add(std::make_unique<SJsonValue>(true));
    obj->GetObj("sub");
    return obj;
}

TEST(SJsonWriterLayouts, TheExampleInEveryLayout) {
    auto obj = MakeExample();
    struct Case {
        int indent;
        uint32_t flags;
        const char* text;
    };
    // A negative indent gives the compact layout. Otherwise it is the number of tabs before the
    // outermost members; nested ones get one more and the closing bracket one fewer. At 2, members
    // have two tabs, the items of list three and the last brace one. Indent 0 stays 0 at every
    // depth. Flag 1 drops the empty sub.
    const Case cases[] = {
        {1, 0,
         "{\r\n\t\"name\": \"A\\\\B\",\r\n\t\"size\": 2,\r\n\t\"list\": "
         "[\r\n\t\t1.5,\r\n\t\ttrue\r\n"
         "\t],\r\n\t\"sub\": {}\r\n}"},
        {0, 0,
         "{\r\n\"name\": \"A\\\\B\",\r\n\"size\": 2,\r\n\"list\": [\r\n1.5,\r\ntrue\r\n],\r\n"
         "\"sub\": {}\r\n}"},
        {-1, 0, "{\"name\":\"A\\\\B\",\"size\":2,\"list\":[1.5,true],\"sub\":{}}"},
        {1, 1,
         "{\r\n\t\"name\": \"A\\\\B\",\r\n\t\"size\": 2,\r\n\t\"list\": "
         "[\r\n\t\t1.5,\r\n\t\ttrue\r\n"
         "\t]\r\n}"},
        {2, 0,
         "{\r\n\t\t\"name\": \"A\\\\B\",\r\n\t\t\"size\": 2,\r\n\t\t\"list\": [\r\n\t\t\t1.5,\r\n"
         "\t\t\ttrue\r\n\t\t],\r\n\t\t\"sub\": {}\r\n\t}"},
        {-1, 3, "{\"name\":\"A\\\\B\",\"size\":2,\"list\":[1.5,true]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "indent " << c.indent << ", flags " << c.flags);
        EXPECT_EQ(Written(*obj, c.indent, c.flags), c.text);
        // WriteCompact appends, so the text already in the string must stay in front.
        if (c.indent < 0) {
            SString text("prefix:");
            obj->WriteCompact(text, c.flags);
            EXPECT_EQ(Text(text), std::string("prefix:") + c.text);
        }
    }
    EXPECT_EQ(Text(obj->ToText(0)), cases[0].text);
    EXPECT_EQ(Text(obj->ToString(0)), cases[2].text);
}

TEST(SJsonWriterLayouts, EmptyArraysAreNeverShortInTheLineLayouts) {
    // An empty array still breaks the line, and its closing bracket gets the full indent, not one
    // tab fewer as after items: two tabs at indent 2. An empty object stays {} at the indents
    // tried.
    SJsonArray array;
    EXPECT_EQ(Written(array, -1, 0), "[]");
    EXPECT_EQ(Written(array, 0, 0), "[\r\n]");
    EXPECT_EQ(Written(array, 2, 0), "[\r\n\t\t]");
    SJsonObj obj;
    EXPECT_EQ(Written(obj, 0, 0), "{}");
    EXPECT_EQ(Written(obj, 3, 0), "{}");
}

TEST(SJsonWriterLayouts, ArraysOfContainersAtIndentZeroAndOne) {
    SJsonArray array;
    array.AddObj(-1)->SetInt("a", 1);
    array.Add(std::make_unique<SJsonArray>());
    EXPECT_EQ(Written(array, 0, 0), "[\r\n{\r\n\"a\": 1\r\n},\r\n[\r\n]\r\n]");
    EXPECT_EQ(Written(array, 1, 0), "[\r\n\t{\r\n\t\t\"a\": 1\r\n\t},\r\n\t[\r\n\t\t]\r\n]");
}

TEST(SJsonWriterLayouts, IndentsWiderThanTheBufferAreWrittenWhole) {
    // Far more tabs than one buffer fill, so a run of them must be split without losing any; the
    // closing bracket again has one fewer, hence substr(1).
    const int indent = 100000;
    SJsonArray array;
    array.AddInt(7);
    std::string tabs(indent, '\t');
    std::string expected = "[\r\n" + tabs + "7" + "\r\n" + tabs.substr(1) + "]";
    EXPECT_EQ(Written(array, indent, 0), expected);
    SJsonObj obj;
    obj.SetInt("a", 7);
    expected = "{\r\n" + tabs + "\"a\": 7\r\n" + tabs.substr(1) + "}";
    EXPECT_EQ(Written(obj, indent, 0), expected);
}

TEST(SJsonWriterEmptiness, FlagsLeaveOutEmptyMembers) {
    // Flag 1 leaves out members that are an empty text, zero, false or a container without
    // members; the braces of the outer object stay.
    SJsonObj obj;
    obj.SetString("s", "");
    obj.SetInt("n", 0);
    EXPECT_EQ(Written(obj, -1, 1), "{}");
    EXPECT_EQ(Written(obj, 0, 1), "{}");
    EXPECT_EQ(Written(obj, -1, 0), "{\"s\":\"\",\"n\":0}");

    // Flag 3 also looks inside containers: sub holds only an empty text, so it counts as empty and
    // goes.
    SJsonObj nested;
    nested.GetObj("sub")->SetString("e", "");
    EXPECT_EQ(Written(nested, -1, 1), "{\"sub\":{}}")
        << "sub has a member, so the shallow test keeps it";
    EXPECT_EQ(Written(nested, -1, 3), "{}");
    EXPECT_EQ(Written(nested, 0, 3), "{}");

    // Empty members lie in the middle and at the end here, so a comma must be written only once
    // another member really follows.
    SJsonObj middle;
    middle.SetInt("a", 1);
    middle.SetFalse("skipped");
    middle.SetInt("b", 2);
    middle.GetArray("empty");
    EXPECT_EQ(Written(middle, -1, 1), "{\"a\":1,\"b\":2}");
    EXPECT_EQ(Written(middle, 0, 1), "{\r\n\"a\": 1,\r\n\"b\": 2\r\n}");

    SJsonArray array;
    array.Add(std::make_unique<SJsonValue>(""));
    array.AddObj(-1);
    EXPECT_EQ(Written(array, -1, 3), "[\"\",{}]") << "arrays keep every item";
}

TEST(SJsonWriterEscapes, SevenBytesAreEscapedAndTheOthersPassAsTheyAre) {
    std::string all;
    // Starts at 1, since a zero byte would end the text that c_str hands to SetString.
    for (int c = 1; c < 256; c++)
        all += char(c);
    std::string expected = "\"";
    for (char c : all) {
        switch (c) {
        case '\b':
            expected += "\\b";
            break;
        case '\t':
            expected += "\\t";
            break;
        case '\n':
            expected += "\\n";
            break;
        case '\f':
            expected += "\\f";
            break;
        case '\r':
            expected += "\\r";
            break;
        case '"':
            expected += "\\\"";
            break;
        case '\\':
            expected += "\\\\";
            break;
        default:
            expected += c;
        }
    }
    expected += "\"";
    SJsonObj obj;
    obj.SetString(all.c_str(), all.c_str());
    EXPECT_EQ(Written(obj, -1, 0), "{" + expected + ":" + expected + "}");
}

TEST(SJsonWriterEscapes, ZeroBytesAreLeftOutSoTheTextStaysReadable) {
    SString text;
    // Fifteen bytes, four of them zero, so eleven letters are left. SetN takes the length, as a
    // plain C string would end after the first letter.
    text.SetN("a\0b\0\0cdefghijk\0", 15);
    SJsonObj obj;
    obj.SetString("k", text);
    EXPECT_EQ(Written(obj, -1, 0), "{\"k\":\"abcdefghijk\"}");
}

TEST(SJsonWriterEscapes, LongTextsCrossTheBuffer) {
    // Every byte escaped: twice the length, past several buffer fills.
    std::string quotes(100000, '"');
    std::string expected = "[\"";
    for (size_t i = 0; i < quotes.size(); i++)
        expected += "\\\"";
    expected += "\",\"" + std::string(70000, 'x') + "\"]";
    SJsonArray array;
    array.Add(std::make_unique<SJsonValue>(quotes.c_str()));
    array.Add(std::make_unique<SJsonValue>(std::string(70000, 'x').c_str()));
    EXPECT_EQ(Written(array, -1, 0), expected);
    EXPECT_EQ(Text(array.ToString(0)), expected);
}

TEST(SJsonWriterValues, FloatsWithSixDecimalsAtMost) {
    struct Case {
        float value;
        const char* text;
    };
    // JSON has no infinity or NaN, so these become ordinary numbers: a one followed by zeros, with
    // the sign kept, and 0.0. Negative zero keeps its sign as well.
    const Case cases[] = {
        {3.0f, "3.0"},
        {0.1234567f, "0.123457"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::infinity(), "1000000000000000000000000000000000000000.0"},
        {-std::numeric_limits<float>::infinity(), "-1000000000000000000000000000000000000000.0"},
        {std::nanf(""), "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SJsonArray array;
        array.Add(std::make_unique<SJsonValue>(c.value));
        EXPECT_EQ(Written(array, -1, 0), std::string("[") + c.text + "]");
    }
}

TEST(SJsonWriterStreams, AShortWriteIsAFailure) {
    auto obj = MakeExample();
    EXPECT_FALSE(obj->Write(nullptr, 0, 0));
    FileLikeStream full;
    full.room = 10;
    EXPECT_FALSE(obj->Write(&full, 0, 0));
    FileLikeStream roomy;
    EXPECT_TRUE(obj->Write(&roomy, 0, 0));
    EXPECT_EQ(roomy.data.GetSize(), int(Written(*obj, 0, 0).size()));
}

TEST(SJsonWriterStreams, WritesAtTheStreamPosition) {
    SMem mem;
    mem.WriteString("head:", -1);
    SJsonArray array;
    array.AddInt(1);
    EXPECT_TRUE(array.Write(&mem, -1, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize())),
              "head:[1]");
}

// A memory stream is written in place: over what lies after the position, with
// the size ending at the larger of the old size and the written end, and the
// position at that end; a file-like stream gets the same bytes.
TEST(SJsonWriterStreams, MemoryStreamsAreWrittenInPlaceAsAnyStream) {
    std::string longText(200000, 'x');
    SJsonArray array;
    array.AddInt(1);
    array.Add(std::make_unique<SJsonValue>(longText.c_str()));
    // The expected bytes come from the stream that is not written in place: 200006 of them, made
    // of 200000 letters and the six characters around them.
    const std::string written = WrittenToFile(array, -1, 0);
    const struct {
        const char* name;
        int before, position;
    } cases[] = {{"empty", 0, 0},
                 {"at the end", 10, 10},
                 {"inside, longer", 300, 3},
                 {"inside, shorter", 300000, 5}};
    // With 300 bytes and position 3, the end is 200009 and becomes the size, at a capacity of
    // 262144. With 300000 bytes and position 5, the end is 200011, the size stays 300000 and the
    // old dashes remain behind the written bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMem mem;
        if (c.before > 0) {
            std::string old(size_t(c.before), '-');
            mem.WriteString(old.c_str(), c.before);
        }
        mem.Seek(c.position);
        ASSERT_TRUE(array.Write(&mem, -1, 0));
        int end = c.position + int(written.size());
        EXPECT_EQ(mem.Tell(), end);
        EXPECT_EQ(mem.GetSize(), std::max(c.before, end));
        std::string data(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
        EXPECT_EQ(data.substr(0, size_t(c.position)), std::string(size_t(c.position), '-'));
        EXPECT_EQ(data.substr(size_t(c.position), written.size()), written);
        EXPECT_EQ(data.substr(size_t(end)), std::string(data.size() - size_t(end), '-'));
        // Writing in place must leave the same capacity that ordinary growth gives, neither the
        // exact size nor a larger guess.
        EXPECT_EQ(mem.GetCapacity(), SMemCapacityFor(mem.GetSize()));
    }
}

TEST(SJsonWriterValues, TheDigestIsThatOfTheCompactText) {
    SJsonObj obj;
    obj.SetString("k", "v");
    obj.SetString("empty", "");
    EXPECT_STREQ(obj.GetMD5().GetText(), GetMD5("{\"k\":\"v\",\"empty\":\"\"}").GetText());
    EXPECT_STREQ(SJsonObj().GetMD5().GetText(), "99914b932bd37a50b983c5e7c90ae93b"); // MD5 of {}
}

TEST(SJsonWriterValues, EscapedStringCanBeTheBodyOfAJsonString) {
    SJsonObj obj;
    obj.SetString("k", "a\"b");
    // The compact text {"k":"a\"b"} is escaped once more: each quote gains a backslash and the
    // backslash before the inner quote is doubled, which makes three before it.
    EXPECT_EQ(Text(obj.ToEscapedString(0)), "{\\\"k\\\":\\\"a\\\\\\\"b\\\"}");
}

} // namespace

namespace {

// A project-like tree from a fixed seed: nested objects and arrays, texts with
// escapes and a zero byte, integers, floats, booleans, nulls, empty members and
// values that changed their type, so that every layout writes every case.
std::unique_ptr<SJsonObj> MakeGeneratedProject() {
    // Each random draw advances the one seed, so an added, removed or reordered call changes
    // everything after it and with it the digests below.
    uint32_t seed = 2024;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        // Drops the low eight bits, as the lowest bits of such a generator repeat after a few
        // steps.
        return (seed >> 8) % range;
    };
    auto text = [&next](int length) {
        static const char Letters[] = "abcXYZ 0189_.,;()\"\\/\t\r\n{}[]:";
        std::string result;
        // sizeof counts the closing zero of Letters, hence the minus one, so no zero byte is
        // drawn.
        for (int i = 0; i < length; i++)
            result += Letters[next(sizeof(Letters) - 1)];
        return result;
    };
    auto project = std::make_unique<SJsonObj>();
    SJsonObj* game = project->GetObj("project")->GetObj("game");
    game->SetString("name", "Generated");
    game->SetString("empty", "");
    game->SetInt("zero", 0);
    game->GetObj("nothing");
    game->GetArray("none");
    SJsonArray* scenes = project->GetArray("scenes");
    for (int s = 0; s < 60; s++) {
        SJsonObj* scene = scenes->AddObj(-1);
        scene->SetString("uid", ("S_Scene" + std::to_string(s)).c_str());
        // Up to 999 shifted left by 40 bits, so any draw but zero needs more than 32 bits.
        scene->SetInt64("big", int64_t(next(1000)) << 40);
        SJsonArray* items = scene->GetArray("items");
        for (int i = 0; i < 20; i++) {
            SJsonObj* item = items->AddObj(-1);
            item->SetInt("x", int(next(4000)) - 2000);
            item->SetFloat("scale", float(next(100000)) / 64.0f); // exact in six decimals
            item->SetFloat("zero", i % 2 ? 0.0f : -0.0f);
            item->SetBool("visible", next(3) != 0);
            item->SetString("name", text(int(next(40))).c_str());
            // Begins as a text and then, by i modulo 3, becomes an integer, a float or stays a
            // text, so values with a leftover text get written.
            SJsonValue* changed = item->SetString("changed", "was text");
            if (i % 3 == 0) changed->SetInt(i);
            if (i % 3 == 1) changed->SetFloat(0.5f * float(i));
            if (i % 5 == 0) item->GetArray("path")->AddInt(int(next(100)));
            if (i % 7 == 0) item->GetObj("text")->SetString("en", "");
            if (i % 11 == 0) item->GetArray("tags")->SetStringAt(2, "tag");
        }
    }
    SString zero;
    // The length is given, so the zero byte gets in; the writer leaves it out and the copy read
    // back holds ab.
    zero.SetN("a\0b", 3);
    project->SetString("zero byte", zero);
    return project;
}

} // namespace

// The storage of items changed under the writer: it must write the very bytes
// it wrote before, in every layout, and a tree read back writes them again.
TEST(SJsonWriterLayout, AGeneratedProjectWritesTheBytesItAlwaysWrote) {
    std::unique_ptr<SJsonObj> project = MakeGeneratedProject();
    const struct {
        int indent;
        uint32_t flags;
        const char* md5;
    } cases[] = {
        {-1, 0, "ffec9bfcbea9ea550cbcab8cbf994415"},
        {0, 0, "9d528d6d35ef41398fac7afe7d9999d2"},
        {2, 0, "9503b050745e1eff90c92145345c6b7a"},
        {0, SJsonItem::SkipEmpty | SJsonItem::DeepEmpty, "3a93fe30f99d5536f63ab83805b4ebb7"},
        {-1, SJsonItem::SkipEmpty, "a36dc2c18e989204eecae66b0daa9472"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indent);
        SCOPED_TRACE(c.flags);
        SMem mem;
        ASSERT_TRUE(project->Write(&mem, c.indent, c.flags));
        EXPECT_STREQ(GetMD5Mem(&mem).GetText(), c.md5);
        SJsonObj copy;
        // Writing left the position at the end; reading has to start at the first byte.
        mem.Rewind();
        // Only layouts that leave nothing out are read back and written again; the flags of the
        // others drop members for good.
        if (c.flags == 0) {
            ASSERT_TRUE(copy.Read(&mem, -1));
            SMem again;
            ASSERT_TRUE(copy.Write(&again, c.indent, c.flags));
            EXPECT_STREQ(GetMD5Mem(&again).GetText(), c.md5);
        }
    }
}
