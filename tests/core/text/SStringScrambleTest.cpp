/*
 * Checks the reversible scrambling of a string with a key taken from the machine's network adapter
 * address. The fixture builds a sysfs tree with one physical adapter, so the key is known and the
 * expected digits can be written out. Tests then add or replace adapters to see what a changed or
 * absent key does.
 */
#include "core/text/SString.h"

#include "common/StringText.h"
#include "common/SysfsTree.h"

#include <filesystem>
#include <string>

namespace {

// The string is changed in place and returned by reference, so the helper returns a copy before
// its local goes away.
SString Scrambled(const char* value) {
    SString text(value);
    return text.ScrambleWithMachineKey();
}

SString Unscrambled(const char* value) {
    SString text(value);
    return text.UnscrambleWithMachineKey();
}

} // namespace

class SStringScramble : public SysfsTree {
protected:
    void SetUp() override {
        SysfsTree::SetUp();
        AddInterface("eth0", "00:1a:2b:3c:4d:5e", Kind::Physical);
    }
};

// "A" is 0x41 and the first key byte "0" is 0x30, which gives 0x71. Sums wrap at 256: 0xFF + 0x30
// is 0x12F and is written as "2f".
TEST_F(SStringScramble, EachByteIsAddedToTheKeyByteAndWrittenAsTwoDigits) {
    // The key is the text "00:1A:2B:3C:4D:5E"; its byte 17 wraps to the first.
    struct Case {
        std::string value, scrambled;
    } cases[] = {
        {"A", "71"},
        {"\xFF\xD0", "2f00"},
        {"sk-", "a39b67"},
        {"aaaaaaaaaaaaaaaaaa", "91919b92a29b93a39b94a49b95a59b96a6"
                               "91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SString text(c.value.c_str());
        SString& result = text.ScrambleWithMachineKey();
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(Text(text), c.scrambled);
        EXPECT_EQ(Text(text.UnscrambleWithMachineKey()), c.value);
    }
}

TEST_F(SStringScramble, EveryByteRoundTripsThroughDoubleLengthDigits) {
    std::string value;
    // Starts at 1 because a zero byte would end the C string.
    for (int c = 1; c < 256; ++c)
        value += char(c);
    SString text(value.c_str());
    text.ScrambleWithMachineKey();
    EXPECT_EQ(text.GetLength(), 2 * 255);
    EXPECT_EQ(Text(text).find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Text(text.UnscrambleWithMachineKey()), value);
}

TEST_F(SStringScramble, OddLastDigitIsIgnored) {
    EXPECT_EQ(Text(Unscrambled("717")), "A");
    EXPECT_EQ(Text(Unscrambled("7")), "");
}

TEST_F(SStringScramble, EmptyValueStaysEmpty) {
    EXPECT_EQ(Text(Scrambled("")), "");
    EXPECT_EQ(Text(Unscrambled("")), "");
}

// The two addresses differ in their second character only, which is enough to change the text. The
// length stays 10, as two digits make one byte under any key.
TEST_F(SStringScramble, AnotherMachineReadsOtherBytes) {
    SString stored = Scrambled("secret key");
    AddInterface("eno0", "02:1a:2b:3c:4d:5e", Kind::Physical);
    SString text = stored;
    EXPECT_NE(Text(text.UnscrambleWithMachineKey()), "secret key");
    EXPECT_EQ(text.GetLength(), 10);
}

// This address does not count as one, so there is no key, and both directions give the empty text
// instead of the input.
TEST_F(SStringScramble, NoAdapterAddressGivesTheEmptyText) {
    std::filesystem::remove_all(Os("sys/class/net/eth0"));
    AddInterface("eth0", "44:45:53:54:00:00", Kind::Physical);
    EXPECT_EQ(Text(Scrambled("secret")), "");
    EXPECT_EQ(Text(Unscrambled("7172")), "");
}
