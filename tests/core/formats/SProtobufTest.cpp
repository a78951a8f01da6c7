/*
 * Tests the transcoder that turns the printed text of protocol-buffer messages, one field to a
 * line with braces for embedded messages, back into wire-format bytes. Message encodes expected
 * bytes on its own, and Transcode runs text through memory streams and reports result and output.
 * Fixed cases cover values, escapes, nesting and lines that must fail with nothing written. The
 * fixture sends encoded messages through protoc and back, and damaged text is fed in last.
 */
#include "core/formats/SProtobuf.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "common/Mutations.h"
#include "common/TempTree.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"

extern char** environ;

namespace {

// Encodes messages the way any protocol-buffer library does.
class Message {
public:
    // Wire types are 0 for varints, 1 for eight bytes, 2 for a length and its bytes and 5 for four
    // bytes. Each call appends and returns the message, so calls can be chained.
    Message& Varint(uint32_t field, uint64_t value) {
        Key(field, 0);
        return Raw(value);
    }
    Message& Fixed32(uint32_t field, uint32_t value) {
        Key(field, 5);
        // Lowest byte first: 0xDEADBEEF becomes EF BE AD DE.
        for (int i = 0; i < 4; i++)
            m_bytes += char(value >> (8 * i));
        return *this;
    }
    Message& Fixed64(uint32_t field, uint64_t value) {
        Key(field, 1);
        for (int i = 0; i < 8; i++)
            m_bytes += char(value >> (8 * i));
        return *this;
    }
    Message& Bytes(uint32_t field, const std::string& bytes) {
        Key(field, 2);
        Raw(bytes.size());
        m_bytes += bytes;
        return *this;
    }
    Message& Embedded(uint32_t field, const Message& message) {
        return Bytes(field, message.m_bytes);
    }
    const std::string& GetBytes() const { return m_bytes; }

private:
    // The number sits above three bits of wire type: field 16 as a varint gives 128, written as 80
    // 01.
    void Key(uint32_t field, int wireType) { Raw(uint64_t(field) << 3 | uint64_t(wireType)); }
    // Seven bits at a time, lowest first, with the top bit set while more follow: 150 gives 96 01.
    // The loop tests at its end so that 0 still writes one byte.
    Message& Raw(uint64_t value) {
        do {
            m_bytes += char((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
            value >>= 7;
        } while (value);
        return *this;
    }

    std::string m_bytes;
};

std::string Hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    // Unsigned, so bytes from 0x80 up print as two digits; digits has room for a space, these two
    // and the closing zero.
    for (unsigned char byte : bytes) {
        snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}

// Transcodes the text after a two-byte prefix of the output; answers the
// result and leaves in bytes what was written after the prefix.
bool Transcode(const std::string& text, std::string& bytes) {
    SMem input;
    input.Write(text.data(), int(text.size()));
    // Without this the transcoder would start at the end of the input and see no text.
    input.Rewind();
    SMem output;
    output.Write("<>", 2);
    bool result = SProtobuf().TextToBinary(&input, &output);
    std::string all(reinterpret_cast<const char*>(output.GetBuffer()), size_t(output.GetSize()));
    EXPECT_EQ(all.substr(0, 2), "<>");
    bytes = all.substr(2);
    return result;
}

TEST(SProtobuf, LinesBecomeWireFormat) {
    // After 0x the count of characters picks the type, not the value: eight give a fixed 32-bit
    // field, while 0x1 and sixteen digits give a 64-bit one. A number past 64 bits becomes all
    // ones, as -1 does, and one without digits becomes 0. Lengths are those of the inner bytes:
    // the nested case has 4 inside 8.
    struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"", ""},
        {"1: 150\n", "08 96 01"},
        {"1: 150", "08 96 01"},
        {"  1 :   150  \n", "08 96 01"},
        {"3 {\n  1: 150\n}\n", "1A 03 08 96 01"},
        {"3 {\r\n1: 1\r\n}\r\n", "1A 02 08 01"},
        {"1 {\n 2 {\n  3: \"xy\"\n }\n 4: 5\n}\n", "0A 08 12 04 1A 02 78 79 20 05"},
        {"3 {\n}\n", "1A 00"},
        {"2: \"\"\n", "12 00"},
        {"5: 0x00000001\n", "2D 01 00 00 00"},
        {"5: 0xdeadBEEF\n", "2D EF BE AD DE"},
        {"6: 0x0000000000000001\n", "31 01 00 00 00 00 00 00 00"},
        {"6: 0x1\n", "31 01 00 00 00 00 00 00 00"},
        {"6: 0xg0000000\n", "35 00 00 00 00"},
        {"1: 0\n", "08 00"},
        {"1: -1\n", "08 FF FF FF FF FF FF FF FF FF 01"},
        // The compiler prints varints unsigned.
        {"1: 18446744073709551615\n", "08 FF FF FF FF FF FF FF FF FF 01"},
        {"1: 9223372036854775808\n", "08 80 80 80 80 80 80 80 80 80 01"},
        {"1: 99999999999999999999\n", "08 FF FF FF FF FF FF FF FF FF 01"},
        {"1: abc\n", "08 00"},
        {": 7\n", "00 07"},
        {"16: 1\n", "80 01 01"},
        {"2048 {\n}\n", "82 80 01 00"},
        {"536870911: 1\n", "F8 FF FF FF 0F 01"},
        // An embedded message whose '}' is missing ends with the text.
        {"3 {\n1: 1\n", "1A 02 08 01"},
        // A '}' at the top ends the message; nothing after it is read.
        {"1: 1\n}\n2: 2\n", "08 01"},
        {"1: 1\n}\nrubbish\n", "08 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string bytes;
        EXPECT_TRUE(Transcode(c.text, bytes));
        EXPECT_EQ(Hex(bytes), c.bytes);
    }
}

TEST(SProtobuf, StringsLoseTheCompilersEscapes) {
    struct {
        const char* value;
        std::string text;
    } cases[] = {
        {R"("a\nb")", "a\nb"},
        {R"("\"\\\'\r\t\?")", "\"\\'\r\t?"},
        {R"("\a\b\f\v")", "\a\b\f\v"},
        {R"("\001\377\303\251\0")", std::string("\001\377\303\251\0", 5)},
        {R"("\1234")", "S4"}, // three octal digits at most
        {R"("\x41\x7g")", "A\x07g"},
        {R"("a""b")", "a\"b"}, // a doubled quote, as SString::Quote writes it
        {R"("""")", "\""},
        {R"("\q\x")", "\\q\\x"}, // unknown escapes stay as written
        {R"("a b  c")", "a b  c"},
        {R"(" { } : ")", " { } : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string bytes;
        EXPECT_TRUE(Transcode(std::string("2: ") + c.value + "\n", bytes));
        EXPECT_EQ(Hex(bytes), Hex(Message().Bytes(2, c.text).GetBytes()));
    }
}

TEST(SProtobuf, LongValuesGetLongLengths) {
    // The text of 300 bytes needs the length AC 02, and the message around it, three bytes longer,
    // AF 02.
    std::string letters(300, 'g');
    Message inner;
    inner.Bytes(1, letters);
    Message outer;
    outer.Embedded(7, inner).Varint(2, 1);
    std::string bytes;
    EXPECT_TRUE(Transcode("7 {\n1: \"" + letters + "\"\n}\n2: 1\n", bytes));
    EXPECT_EQ(Hex(bytes), Hex(outer.GetBytes()));
}

TEST(SProtobuf, BadLinesFailAndWriteNothing) {
    // Some of these begin with valid lines, which must not reach the output either. 536870912 is 2
    // to the power 29, one past the highest field number.
    const char* cases[] = {
        "word\n",
        "1: 1\n\n2: 2\n",
        "1 2: 3\n",
        "1 = 5\n",
        "1: 1\n3 {\n2: 2\n bad\n}\n",
        "1: \"abc\\\"\n", // the backslash escapes the closing quote
        "1: \"a\"b\"\n",
        "1: \"unterminated\n",
        "1: \"\n",
        "1: \"abc\" 5\n",
        "536870912: 1\n",
        "99999999999: 1\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string bytes;
        EXPECT_FALSE(Transcode(text, bytes));
        EXPECT_EQ(bytes, "");
    }
}

TEST(SProtobuf, NullStreamsFail) {
    SMem stream;
    SProtobuf transcoder;
    EXPECT_FALSE(transcoder.TextToBinary(nullptr, &stream));
    EXPECT_FALSE(transcoder.TextToBinary(&stream, nullptr));
}

TEST(SProtobuf, DeepNesting) {
    std::string text;
    Message message;
    message.Varint(1, 1);
    // The text opens from the outside in while the message is wrapped from the inside out; both
    // end up with 500 levels. No brace is closed, since the end of the text closes them all.
    for (int level = 0; level < 500; level++) {
        text += "1 {\n";
        Message outer;
        message = outer.Embedded(1, message);
    }
    text += "1: 1\n";
    std::string bytes;
    EXPECT_TRUE(Transcode(text, bytes));
    EXPECT_EQ(bytes, message.GetBytes());

    std::string hostile;
    for (int level = 0; level < 100000; level++)
        hostile += "1 {\n";
    EXPECT_FALSE(Transcode(hostile, bytes));
    EXPECT_EQ(bytes, "");
}

// Transcodes what the protocol-buffer compiler prints for messages encoded here.
class SProtobufCompiler : public TempTree {
protected:
    // The compiler's raw decoding of bytes; false when it cannot be run.
    bool DecodeRaw(const std::string& bytes, std::string& text) {
        MakeFile("message.bin", bytes);
        std::string input = Os("message.bin");
        std::string output = Os("message.txt");
        // The child reads the message as its standard input and writes its standard output to a
        // file, so no pipe can fill up and block.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        char program[] = "protoc";
        char mode[] = "--decode_raw";
        char* argv[] = {program, mode, nullptr};
        pid_t pid = 0;
        int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawnp returns the error itself. A missing program may show up here or as exit
        // status 127 from the child, so both count as not runnable.
        if (error != 0) return false;
        int status = 0;
        // A signal can interrupt the wait, which is then repeated so that the child is reaped and
        // status is set.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return false;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the compiler could not decode the message";
        text = ReadFile("message.txt");
        return true;
    }

    void ExpectRoundTrip(const Message& message) {
        std::string text;
        // Skipping returns from this helper alone, so the call must stay the last step of a test.
        if (!DecodeRaw(message.GetBytes(), text)) GTEST_SKIP() << "protoc is not installed";
        SCOPED_TRACE(text);
        // Through a file stream, as the packager hands the edited text over.
        MakeFile("edited.txt", text);
        SFile input(Path("edited.txt").c_str(), /*write=*/false, /*read=*/true);
        ASSERT_TRUE(input.IsOpen());
        SMem output;
        EXPECT_TRUE(SProtobuf().TextToBinary(&input, &output));
        std::string bytes(reinterpret_cast<const char*>(output.GetBuffer()),
                          size_t(output.GetSize()));
        EXPECT_EQ(Hex(bytes), Hex(message.GetBytes()));
    }
};

// Strings here start with 'g', whose byte is no valid key, so that the compiler
// never mistakes them for embedded messages.
TEST_F(SProtobufCompiler, NumbersAndFieldNumbers) {
    Message message;
    // Varints grow by a byte at 128 and 16384, and keys at the fields 16, 2048 and 262144, so both
    // sides of these steps are covered.
    const uint64_t values[] = {0,     1,          127,        128,        150,  16383,
                               16384, 1ull << 32, ~0ull >> 1, 1ull << 63, ~0ull};
    for (uint64_t value : values)
        message.Varint(1, value);
    const uint32_t fields[] = {2, 15, 16, 2047, 2048, 262143, 262144, 536870911};
    for (uint32_t field : fields)
        message.Varint(field, field);
    message.Fixed32(3, 0).Fixed32(3, 0xDEADBEEF).Fixed32(3, 0xFFFFFFFF);
    message.Fixed64(4, 0).Fixed64(4, 0x0123456789ABCDEF).Fixed64(4, ~0ull);
    ExpectRoundTrip(message);
}

TEST_F(SProtobufCompiler, EveryByteOfAString) {
    // The byte g is 0x67; its low three bits are 7, a wire type that does not exist.
    std::string all = "g";
    for (int byte = 0; byte < 256; byte++)
        all += char(byte);
    Message message;
    message.Bytes(1, all)
        .Bytes(2, "g\"quoted\" 'single' back\\slash\\\\ \\n \\\" \\001")
        .Bytes(3, "g\n\r\t\a\b\f\v\?\x7F")
        .Bytes(4, "")
        .Bytes(5, "g\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")
        .Bytes(536870911, "g  spaced  { } : 1");
    ExpectRoundTrip(message);
}

TEST_F(SProtobufCompiler, EmbeddedMessages) {
    Message leaf;
    leaf.Varint(1, 300).Bytes(2, "gleaf");
    Message big;
    // Forty leaves of ten bytes, each with a key and a length, make 480 bytes, so the length of
    // big takes two bytes.
    for (int i = 0; i < 40; i++)
        big.Embedded(3, leaf);
    Message middle;
    middle.Embedded(1, leaf).Embedded(2, big).Fixed32(5, 7);
    Message message;
    message.Embedded(1, middle).Varint(2, 1).Embedded(100000, middle).Embedded(3, leaf);
    ExpectRoundTrip(message);
}

TEST(SProtobuf, RandomlyDamagedTextIsReadSafely) {
    Mutations damaged("1: 150\n2: \"a\\001\\x7f\\n\\\"b\"\n3 {\n  4: 0x0000002a\n  5 {\n"
                      "    6: 0x000000000000002a\n  }\n}\n7: -1\n");
    std::string bytes;
    // The result does not matter here; each round must come back with the prefix of the output
    // intact, which Transcode checks.
    for (int round = 0; round < 3000; round++)
        Transcode(damaged.Next(), bytes);
}

} // namespace
