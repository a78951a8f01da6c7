/*
 * Checks the registry wrapper SRegistry and the registration of the program for its file type. The
 * registry tests write through one side and read through the other: SRegistry on the one hand, the
 * platform's raw values on the other, so that the stored types and bytes are pinned down as well
 * as the round trip. The association tests call RegisterFileAssociation and then read the MIME
 * type, desktop entry and icon it leaves as files. Both fixtures build on UserFoldersTree, under
 * whose folders these files are looked up.
 */
#include "core/desktop/SRegistry.h"

#include "common/MemText.h"
#include "common/UserFoldersTree.h"
#include "core/io/SMem.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kKey = "Software\\Tolmar Varnok\\Varnok\\2";

// Goes past SRegistry, so a test sees the stored type and bytes and not what the wrapper makes of
// them.
std::optional<platform::RegistryValue> ReadUserValue(const char* key, const char* name) {
    return platform::ReadRegistryValue(HKEY_CURRENT_USER, key, name);
}

} // namespace

class SRegistryTree : public UserFoldersTree {
protected:
    // Lets a test show that a refused call did not even create the store.
    bool StoreExists() const { return OsExists("config/VarnokStudio/registry"); }
    SRegistry m_registry;
};

TEST_F(SRegistryTree, LayoutVersionIsZeroUntilWrittenThenThree) {
    EXPECT_EQ(m_registry.GetLayoutVersion(kKey), 0);
    ASSERT_TRUE(m_registry.SetString(HKEY_CURRENT_USER, kKey, "Recent", "x"));
    // Writing some other value to the key does not give it a layout version; only SetLayoutVersion
    // does.
    EXPECT_EQ(m_registry.GetLayoutVersion(kKey), 0);
    ASSERT_TRUE(m_registry.SetLayoutVersion(kKey));
    EXPECT_EQ(m_registry.GetLayoutVersion(kKey), 3);
    std::optional<platform::RegistryValue> value = ReadUserValue(kKey, "layout");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, platform::kRegistryNumber);
    // The number is stored in four bytes, lowest first. The length is spelled out because the text
    // would otherwise end at its first zero.
    EXPECT_EQ(value->data, std::string("\3\0\0\0", 4));
}

TEST_F(SRegistryTree, LayoutVersionReadsUpToFourBytesOfAnyType) {
    // The stored type does not matter, only the bytes, lowest first: 01 01 gives 1 + 256 = 257. No
    // bytes at all give 0, and so do five, as they do not fit the number.
    struct Case {
        std::string data;
        int version;
    } cases[] = {{std::string("\2\0\0\0", 4), 2}, {"\x01\x01", 257}, {"", 0}, {"12345", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        ASSERT_TRUE(platform::WriteRegistryValue(HKEY_CURRENT_USER, kKey, "layout",
                                                 {platform::kRegistryBinary, c.data}));
        EXPECT_EQ(m_registry.GetLayoutVersion(kKey), c.version);
    }
}

TEST_F(SRegistryTree, StringsAreStoredWithTheirTerminatingZero) {
    ASSERT_TRUE(m_registry.SetString(HKEY_CURRENT_USER, kKey, "Unity", "/opt/Unity \xE9"));
    EXPECT_EQ(ReadUserValue(kKey, "Unity")->data, std::string("/opt/Unity \xE9") + '\0');
    EXPECT_EQ(ReadUserValue(kKey, "Unity")->type, platform::kRegistryText);
    SString text = m_registry.GetString(kKey, "Unity");
    EXPECT_TRUE(text.Equals("/opt/Unity \xE9"));
    // The text has 12 characters, 13 with its zero, and is held in a buffer of 16.
    EXPECT_EQ(text.GetCapacity(), 16);
}

TEST_F(SRegistryTree, MissingOrEmptyStringsAreEmpty) {
    ASSERT_TRUE(m_registry.SetString(HKEY_CURRENT_USER, kKey, "Empty", ""));
    ASSERT_TRUE(m_registry.SetString(HKEY_CURRENT_USER, kKey, "Null", nullptr));
    ASSERT_TRUE(platform::WriteRegistryValue(HKEY_CURRENT_USER, kKey, "Zero bytes",
                                             {platform::kRegistryText, ""}));
    // An empty text, a null, a value without bytes and a missing value all read alike, so
    // GetString cannot tell a caller whether the value exists.
    for (const char* name : {"Empty", "Null", "Zero bytes", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(m_registry.GetString(kKey, name).IsEmpty());
    }
    EXPECT_TRUE(m_registry.GetString("Software\\Missing", "Empty").IsEmpty());
}

TEST_F(SRegistryTree, StringOfAnotherTypeIsItsBytesButTheLast) {
    ASSERT_TRUE(m_registry.SetLayoutVersion(kKey));
    // GetString takes the last byte for the terminating zero without looking at the type. The four
    // bytes 3 0 0 0 of the version thus become a text of length 3 that itself holds zeros, which
    // is why it is compared by length.
    SString text = m_registry.GetString(kKey, "layout");
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_EQ(std::string(text.GetBuffer(), 3), std::string("\3\0\0", 3));
}

TEST_F(SRegistryTree, EmptySubKeyWritesNothing) {
    EXPECT_FALSE(m_registry.SetString(HKEY_CURRENT_USER, "", "a", "b"));
    EXPECT_FALSE(m_registry.SetString(HKEY_CURRENT_USER, nullptr, "a", "b"));
    EXPECT_FALSE(m_registry.SetLayoutVersion(""));
    EXPECT_FALSE(StoreExists());
}

TEST_F(SRegistryTree, OtherRootsAreNotReadAsTheUsers) {
    ASSERT_TRUE(m_registry.SetString(HKEY_CLASSES_ROOT, kKey, "", "classes"));
    // GetString takes no root and looks under the current user only, so the same key and name
    // under another root stay invisible to it.
    EXPECT_TRUE(m_registry.GetString(kKey, "").IsEmpty());
    EXPECT_EQ(platform::ReadRegistryValue(HKEY_CLASSES_ROOT, kKey, "")->data,
              std::string("classes") + '\0');
}

namespace {} // namespace

TEST_F(SRegistryTree, CompressedValuesInflateAtTheOutputsPosition) {
    SMem input;
    std::string placements;
    // Repetitive lines, so that the compressed value is sure to be smaller than the input.
    for (int i = 0; i < 200; ++i)
        placements += "window " + std::to_string(i) + " at 10,20\r\n";
    input.WriteData(placements.data(), int(placements.size()));
    ASSERT_TRUE(m_registry.SetCompressed(kKey, "Placements", &input));
    std::optional<platform::RegistryValue> stored = ReadUserValue(kKey, "Placements");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, platform::kRegistryBinary);
    EXPECT_LT(stored->data.size(), placements.size());
    EXPECT_EQ(uint8_t(stored->data[0]), 0x78);

    SMem output;
    // Leaves the output's position at 4: the inflated bytes have to follow "head" and not replace
    // it.
    output.WriteData("head", 4);
    EXPECT_TRUE(m_registry.GetCompressed(kKey, "Placements", &output));
    EXPECT_EQ(BytesOf(output), "head" + placements);

    // The limit applies to the inflated size. One byte too few fails and leaves nothing behind,
    // not even a part; the exact size is enough.
    SMem limited;
    EXPECT_FALSE(
        m_registry.GetCompressed(kKey, "Placements", &limited, int(placements.size()) - 1));
    EXPECT_EQ(limited.GetSize(), 0);
    EXPECT_TRUE(m_registry.GetCompressed(kKey, "Placements", &limited, int(placements.size())));
}

TEST_F(SRegistryTree, EmptyCompressedValueLeavesTheOutputAlone) {
    SMem empty;
    ASSERT_TRUE(m_registry.SetCompressed(kKey, "Empty", &empty));
    // Empty input is stored as no bytes at all, not as the compressed form of nothing. Reading it
    // back succeeds without moving the output's position.
    EXPECT_EQ(ReadUserValue(kKey, "Empty")->data, "");
    SMem output;
    output.WriteData("kept", 4);
    EXPECT_TRUE(m_registry.GetCompressed(kKey, "Empty", &output));
    EXPECT_EQ(BytesOf(output), "kept");
    EXPECT_EQ(output.Tell(), 4);
}

TEST_F(SRegistryTree, MissingOrDamagedCompressedValuesFail) {
    SMem input;
    input.WriteData("some preferences", 16);
    ASSERT_TRUE(m_registry.SetCompressed(kKey, "Good", &input));
    std::string damaged = ReadUserValue(kKey, "Good")->data;
    // Flips some bits in the middle of the stream, so that its start still looks valid and the
    // damage only shows during inflating or in the checksum.
    damaged[damaged.size() / 2] ^= 0x55;
    ASSERT_TRUE(platform::WriteRegistryValue(HKEY_CURRENT_USER, kKey, "Damaged",
                                             {platform::kRegistryBinary, damaged}));
    ASSERT_TRUE(platform::WriteRegistryValue(HKEY_CURRENT_USER, kKey, "Plain",
                                             {platform::kRegistryBinary, "not zlib data"}));
    // One output serves all three names, so its size of 0 after each shows that a failed read
    // leaves no partial data.
    SMem output;
    for (const char* name : {"Damaged", "Plain", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_registry.GetCompressed(kKey, name, &output));
        EXPECT_EQ(output.GetSize(), 0);
    }
    EXPECT_FALSE(m_registry.GetCompressed(kKey, "Good", nullptr));
    EXPECT_FALSE(m_registry.SetCompressed(kKey, "Null", nullptr));
    EXPECT_FALSE(m_registry.SetCompressed("", "Good", &input));
}

class FileAssociationTree : public UserFoldersTree {
protected:
    // The start of a PNG picture of that width and height: its signature and header.
    static std::string PngStart(unsigned char width, unsigned char height) {
        // The lengths are given because the pieces contain zeros. The first 19 bytes are the
        // signature (8), the chunk length (4), "IHDR" (4) and the three high bytes of the width,
        // which PNG stores highest byte first. One char each for width and height limits both to
        // 255.
        return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0", 19) + char(width) +
               std::string("\0\0\0", 3) + char(height) + std::string("\x08\x06\0\0\0", 5);
    }
    bool Register(const std::string& programPath) const {
        return RegisterFileAssociation(programPath.c_str(), m_icon.data(), int(m_icon.size()));
    }
    // The menu entry, under the package's own id.
    static constexpr const char* kEntry = "data/applications/org.varnokstudio.VarnokStudio.desktop";
    const std::string m_icon = PngStart(64, 64);
    std::string DesktopEntry() const { return ReadFile(kEntry); }
    std::string MimeType() const { return ReadFile("data/mime/packages/application-x-varnok.xml"); }
    // The Exec line of the desktop entry.
    std::string ExecLine() const {
        std::string entry = DesktopEntry();
        // The line break in front makes sure that the key starts a line; start + 1 then leaves it
        // out of the result, and the length stops before the break at the end.
        size_t start = entry.find("\nExec=");
        if (start == std::string::npos) return {};
        return entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
    }
    void ExpectValidDesktopEntry() const {
        // Where the validator is not installed this check is passed over, so a run without it
        // proves less.
        if (!HasTool("desktop-file-validate")) return;
        std::string validate = "desktop-file-validate '" + Os(kEntry) + "'";
        EXPECT_EQ(std::system(validate.c_str()), 0);
    }
    static bool HasTool(const char* tool) {
        // The shell's "command -v" ends with 0 when it finds the tool; its output is thrown away.
        return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
    }
};

TEST_F(FileAssociationTree, WritesTheMimeTypeAndTheDesktopEntry) {
    MakeFolder("bin");
    MakeFile("bin/VarnokStudio", "");
    MakeFolder("data/applications");
    MakeFile("data/applications/VarnokStudio.desktop", "[Desktop Entry]\n");
    ASSERT_TRUE(Register(Path("bin\\VarnokStudio")));
    // The entry an earlier program wrote under its own name is gone: one menu entry.
    EXPECT_FALSE(OsExists("data/applications/VarnokStudio.desktop"));
    EXPECT_NE(MimeType().find("<mime-type type=\"application/x-varnok\">"), std::string::npos);
    EXPECT_NE(MimeType().find("<glob pattern=\"*.varnok\"/>"), std::string::npos);
    EXPECT_NE(DesktopEntry().find("\nMimeType=application/x-varnok;\n"), std::string::npos);
    // The launcher puts the path of the opened file in place of %f, so it stands outside the
    // quotes around the program.
    EXPECT_EQ(ExecLine(), "Exec=\"" + Os("bin/VarnokStudio") + "\" %f");
    // The menu shows the program's icon, which the user's theme now holds.
    EXPECT_NE(DesktopEntry().find("\nIcon=varnokstudio\n"), std::string::npos);
    EXPECT_EQ(ReadFile("data/icons/hicolor/64x64/apps/varnokstudio.png"), m_icon);
    ExpectValidDesktopEntry();
    // The glob list is generated by this tool, so it can only be expected where the tool is
    // installed.
    if (HasTool("update-mime-database")) {
        EXPECT_NE(ReadFile("data/mime/globs2").find("application/x-varnok:*.varnok"),
                  std::string::npos);
    }
}

TEST_F(FileAssociationTree, ProgramPathIsQuotedForTheLauncher) {
    // Two layers of escaping meet here. Inside the quotes a double quote, dollar or backtick needs
    // a backslash, and the desktop file's own text rules double that backslash, so $HOME is
    // written with two in front. A percent sign is doubled, since a single one starts a field code
    // such as %f. The @ stands for the test's folder.
    struct Case {
        const char* folder;
        const char* exec;
    } cases[] = {
        {"My Tools", "\"@/My Tools/VarnokStudio\" %f"},
        {"a\"b", "\"@/a\\\\\"b/VarnokStudio\" %f"},
        {"$HOME", "\"@/\\\\$HOME/VarnokStudio\" %f"},
        {"`id`", "\"@/\\\\`id\\\\`/VarnokStudio\" %f"},
        {"100%", "\"@/100%%/VarnokStudio\" %f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string path = Path(c.folder) + "\\VarnokStudio";
        ASSERT_TRUE(Register(path));
        std::string exec = c.exec;
        exec.replace(exec.find('@'), 1, m_os);
        EXPECT_EQ(ExecLine(), "Exec=" + exec);
        ExpectValidDesktopEntry();
    }
}

TEST_F(FileAssociationTree, NullOrUnusablePathWritesNothing) {
    EXPECT_FALSE(RegisterFileAssociation(nullptr, m_icon.data(), int(m_icon.size())));
    EXPECT_FALSE(RegisterFileAssociation("", m_icon.data(), int(m_icon.size())));
    EXPECT_FALSE(OsExists("data"));
    // A line break in the path would end the Exec line early and start a new line in the entry.
    EXPECT_FALSE(Register(Path("bin") + "\n\\VarnokStudio"));
    EXPECT_FALSE(OsExists(kEntry));
}

// Without a square PNG picture there is no icon to name: nothing is registered.
TEST_F(FileAssociationTree, IconThatIsNoSquarePngWritesNoEntry) {
    const std::string program = Path("bin\\VarnokStudio");
    // In turn: no data, a signature that is not at the start, unequal sides, sides of zero, and a
    // header cut after 20 bytes, which holds the width but not yet the height.
    for (const std::string& icon :
         {std::string(), std::string("GIF89a") + PngStart(64, 64), PngStart(64, 32), PngStart(0, 0),
          PngStart(64, 64).substr(0, 20)}) {
        SCOPED_TRACE(icon.size());
        EXPECT_FALSE(RegisterFileAssociation(program.c_str(), icon.data(), int(icon.size())));
        EXPECT_FALSE(OsExists(kEntry));
    }
    // A null picture is refused even when a length is given with it.
    EXPECT_FALSE(RegisterFileAssociation(program.c_str(), nullptr, 24));
    EXPECT_FALSE(OsExists(kEntry));
}
