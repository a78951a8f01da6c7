#include "core/formats/SJsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/FileLikeStream.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {

std::string Text(const SString& text) {
    return std::string(text.GetText(), size_t(text.GetLength()));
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
    SJsonObj obj;
    obj.SetString("s", "");
    obj.SetInt("n", 0);
    EXPECT_EQ(Written(obj, -1, 1), "{}");
    EXPECT_EQ(Written(obj, 0, 1), "{}");
    EXPECT_EQ(Written(obj, -1, 0), "{\"s\":\"\",\"n\":0}");

    SJsonObj nested;
    nested.GetObj("sub")->SetString("e", "");
    EXPECT_EQ(Written(nested, -1, 1), "{\"sub\":{}}")
        << "sub has a member, so the shallow test keeps it";
    EXPECT_EQ(Written(nested, -1, 3), "{}");
    EXPECT_EQ(Written(nested, 0, 3), "{}");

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
    EXPECT_EQ(Text(obj.ToEscapedString(0)), "{\\\"k\\\":\\\"a\\\\\\\"b\\\"}");
}

} // namespace
