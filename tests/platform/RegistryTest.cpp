/*
 * Exercises the registry store, a text file in the user's config folder that WriteRegistryValue
 * rewrites and ReadRegistryValue searches. A test either writes values and compares the file's
 * exact text, or puts text there by hand with SetStore and sees what reads and the next write make
 * of it. Keys, names and data are plain bytes, escaped as %XX in the file where needed. Work that
 * might not end, or that needs a second writer, runs in forked children, which hand back only an
 * exit status and what they wrote to the file.
 */
#include "platform/Registry.h"

#include "common/UserFoldersTree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

constexpr const char* kKey = "Software\\Tolmar Varnok\\Varnok\\2";

// Every byte from first on; names and keys are C strings, so they start at 1.
std::string AllBytes(int first) {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = first; c < 256; ++c)
        bytes += char(c);
    return bytes;
}

// The case-free 64-bit FNV-1a hash a store's tables once used, reduced to its low
// 16 bits: every step of it works on them alone.
constexpr uint16_t kFnvBasis = 0x2325;
constexpr uint16_t kFnvPrime = 0x01B3;

// Capitals are folded before they are mixed in, so 'A' and 'a' step alike. The low 16 bits of a
// product depend only on the low 16 bits of its factors, so the cast drops nothing a later step
// needs.
uint16_t StepFnv(uint16_t hash, unsigned char c) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return uint16_t((hash ^ c) * kFnvPrime);
}

// The number that kFnvPrime times gives 1, modulo 2^16.
uint16_t GetFnvInverse() {
    uint16_t inverse = kFnvPrime; // right in its lowest 3 bits; each step doubles them
    for (int step = 0; step < 4; ++step)
        inverse = uint16_t(inverse * (2 - kFnvPrime * inverse));
    return inverse;
}

// Count key paths under the root, all of whose hashes end in the same 16 bits,
// escaped as a store writes them: "K<n>" and three bytes, the last solved for.
std::vector<std::string> MakeCollidingPaths(int count) {
    constexpr uint16_t kTarget = 0x5A5A;
    const uint16_t inverse = GetFnvInverse();
    // The last step gives (hash ^ c) * kFnvPrime, which ends in kTarget when hash ^ c is this
    // number; the byte to add is therefore hash ^ before.
    const uint16_t before = uint16_t(kTarget * inverse); // the hash before the last byte
    std::vector<std::string> paths;
    for (int n = 0; int(paths.size()) < count; ++n) {
        const std::string path = "HKEY_CURRENT_USER\\K" + std::to_string(n);
        uint16_t prefix = kFnvBasis;
        for (char c : path)
            prefix = StepFnv(prefix, c);
        // The solved number has 16 bits but must fit in one byte, which roughly one pair in 256
        // gives, so pairs are tried until one does. A capital letter is refused too, since StepFnv
        // would fold it and end elsewhere. Should no pair do, the next n is tried.
        for (int pair = 0; pair < 1 << 16; ++pair) {
            const unsigned char a = pair & 0xFF, b = pair >> 8;
            const uint16_t last = uint16_t(StepFnv(StepFnv(prefix, a), b) ^ before);
            if (last > 0xFF || (last >= 'A' && last <= 'Z')) continue;
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "%%%02X%%%02X%%%02X", a, b, last);
            paths.push_back(path + escaped);
            break;
        }
    }
    return paths;
}

// Runs work in a child process, and says whether it ended well within the time.
bool EndsInTime(const std::function<bool()>& work) {
    constexpr unsigned kSeconds = 10;
    const pid_t child = fork();
    if (child == 0) {
        // The alarm's signal kills a child still running after 10 seconds. WIFEXITED is then
        // false, so the caller gets false where it would otherwise hang in waitpid.
        alarm(kSeconds);
        // _exit skips the exit handlers and buffered output the child copied from the test
        // program. What work changed in memory is lost with the child; the files it wrote remain.
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

class RegistryStore : public UserFoldersTree {
protected:
    bool Write(const char* key, const char* name, uint32_t type, const std::string& data) {
        return WriteRegistryValue(RegistryRoot::CurrentUser, key, name, {type, data});
    }
    std::optional<RegistryValue> Read(const char* key, const char* name) {
        return ReadRegistryValue(RegistryRoot::CurrentUser, key, name);
    }
    std::string Store() const { return ReadFile("config/VarnokStudio/registry"); }
    void SetStore(const std::string& text) {
        MakeFolder("config/VarnokStudio");
        MakeFile("config/VarnokStudio/registry", text);
    }
};

TEST_F(RegistryStore, StoreFileLivesInTheConfigFolder) {
    EXPECT_EQ(GetRegistryStorePath(), Os("config/VarnokStudio/registry"));
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules, so the path falls back to .config in
    // the home folder.
    ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(GetRegistryStorePath(), Os("home/.config/VarnokStudio/registry"));
}

TEST_F(RegistryStore, ValuesOfAnyBytesSurvive) {
    struct Case {
        const char* label;
        std::string key, name, data;
    } cases[] = {
        {"every byte in the data", kKey, "blob", AllBytes(0)},
        {"every byte in the name", kKey, AllBytes(1), "x"},
        {"every byte in the key", "Software\\" + AllBytes(1), "n", "y"},
        {"default value, empty data", kKey, "", ""},
        {"line-like data", kKey, "text", "[Key]\r\nname=1:%41\n"},
        {"Windows-1252 text", kKey, "Recent0", std::string("/Caf\xE9/P.varnok") + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Write(c.key.c_str(), c.name.c_str(), kRegistryBinary, c.data));
        std::optional<RegistryValue> value = Read(c.key.c_str(), c.name.c_str());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, kRegistryBinary);
        EXPECT_EQ(value->data, c.data);
    }
    // On disk there is only printable ASCII and line feeds: a line end inside data has to be
    // escaped, or it would cut the value's line in two. The unsigned char keeps bytes from 0x80 up
    // from comparing as negative.
    for (unsigned char c : Store())
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(c);
}

TEST_F(RegistryStore, StoreFileIsReadableText) {
    ASSERT_TRUE(Write(kKey, "layout", kRegistryNumber, std::string("\3\0\0\0", 4)));
    // The length is given because the zero at the end belongs to the data: 12 characters and the
    // zero make 13.
    ASSERT_TRUE(Write(kKey, "Tool Path", kRegistryText, std::string("/usr/bin/a=b\0", 13)));
    // A value line is name=type:data, the type in decimal. The '=' inside the data comes out as
    // %3D, while spaces and slashes stay as they are.
    EXPECT_EQ(Store(), "VarnokStudio registry 1\n"
                       "[HKEY_CURRENT_USER\\Software\\Tolmar Varnok\\Varnok\\2]\n"
                       "layout=4:%03%00%00%00\n"
                       "Tool Path=1:/usr/bin/a%3Db%00\n");
}

TEST_F(RegistryStore, OnlyTheOwnerMayReadIt) {
    ASSERT_TRUE(Write(kKey, "key", kRegistryText, "secret"));
    EXPECT_EQ(ModeOf("config/VarnokStudio/registry"), 0600u);
    EXPECT_EQ(ModeOf("config/VarnokStudio"), 0700u);
    // A mode loosened by hand goes back to 0600 at the next write; merely rewriting the existing
    // file's contents would leave it at 0644.
    chmod(Os("config/VarnokStudio/registry").c_str(), 0644);
    ASSERT_TRUE(Write(kKey, "key", kRegistryText, "other"));
    EXPECT_EQ(ModeOf("config/VarnokStudio/registry"), 0600u);
}

TEST_F(RegistryStore, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(Write("Software\\Tolmar", "Layout", kRegistryText, "a"));
    ASSERT_TRUE(Write("SOFTWARE\\tolmar", "LAYOUT", kRegistryText, "b"));
    std::optional<RegistryValue> value = Read("software\\TOLMAR", "layout");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data, "b");
    // The second write found the first one's entry, so there is one key and one name, spelled as
    // first written, with the newer data.
    EXPECT_EQ(Store(),
              "VarnokStudio registry 1\n[HKEY_CURRENT_USER\\Software\\Tolmar]\nLayout=1:b\n");
}

TEST_F(RegistryStore, RootsAreSeparate) {
    ASSERT_TRUE(WriteRegistryValue(RegistryRoot::ClassesRoot, ".varnok", "", {1, "C"}));
    ASSERT_TRUE(WriteRegistryValue(RegistryRoot::LocalMachine, ".varnok", "", {1, "M"}));
    EXPECT_FALSE(Read(".varnok", ""));
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::ClassesRoot, ".varnok", "")->data, "C");
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::LocalMachine, ".varnok", "")->data, "M");
}

TEST_F(RegistryStore, MissingKeysValuesAndStoreGiveNothing) {
    EXPECT_FALSE(Read(kKey, "layout"));
    ASSERT_TRUE(Write(kKey, "a", kRegistryText, "1"));
    EXPECT_FALSE(Read(kKey, "b"));
    EXPECT_FALSE(Read("Software", "a"));
    EXPECT_FALSE(Read(nullptr, nullptr));
}

TEST_F(RegistryStore, HandEditedLinesThatDoNotParseArePassedOver) {
    SetStore("VarnokStudio registry 1\r\n"
             "loose=1:before any key\n"
             "[HKEY_CURRENT_USER\\A]\r\n"
             "good=3:%41%42\r\n"
             "bad escape=3:%4\n"
             "no type=:x\n"
             "negative=-3:x\n"
             "no colon=3\n"
             "\n"
             "good=3:later wins\n"
             "[HKEY_CURRENT_USER\\B%ZZ]\n"
             "lost=1:x\n");
    // Both lines named good parse, so the later one counts. The key line B%ZZ does not parse, and
    // lost below it belongs to no key, not to A before it.
    EXPECT_EQ(Read("A", "good")->data, "later wins");
    for (const char* name : {"loose", "bad escape", "no type", "negative", "no colon", "lost"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Read("A", name));
    }
    // A write keeps them as they are, the values under a damaged key line too.
    ASSERT_TRUE(Write("A", "new", kRegistryText, "n"));
    // The value good keeps its first place with its later data, and new goes to the end of A's
    // lines. At the end of the file it would stand under the damaged key line and be lost to
    // reads. Carriage returns are dropped.
    EXPECT_EQ(Store(), "VarnokStudio registry 1\n"
                       "loose=1:before any key\n"
                       "[HKEY_CURRENT_USER\\A]\n"
                       "good=3:later wins\n"
                       "bad escape=3:%4\n"
                       "no type=:x\n"
                       "negative=-3:x\n"
                       "no colon=3\n"
                       "\n"
                       "new=1:n\n"
                       "[HKEY_CURRENT_USER\\B%ZZ]\n"
                       "lost=1:x\n");
    EXPECT_EQ(Read("A", "new")->data, "n");
}

// A read finds a value without loading the store, so it must answer what the
// store a write loads holds: the same value before and after the write rewrites
// the file in its own spelling.
TEST_F(RegistryStore, AReadAnswersWhatAWriteLoads) {
    struct CASE {
        const char* name;
        const char* lines;
        const char* expected; // nullptr when there is no value
    };
    // Reads ask for V under A, in capitals, while most rows spell the name v. %41 is A and %76 is
    // v, so escaped spellings match too. A repeated key or value counts by its last line that
    // parses: v=1:ok outlives v=x:no and v=1:%4. A value line splits at its first bare '=', so
    // v=1:=yes holds "=yes", while v%3D is another name, "v=".
    const CASE cases[] = {
        {"key met twice", "[HKEY_CURRENT_USER\\A]\nv=1:1\n[HKEY_CURRENT_USER\\B]\n"
                          "[HKEY_CURRENT_USER\\a]\nv=1:2\n", "2"},
        {"escaped letters", "[HKEY_CURRENT_USER\\%41]\n%76=1:e\n", "e"},
        {"lower-case escape", "[HKEY_CURRENT_USER\\%4a]\n[HKEY_CURRENT_USER\\A]\nv=1:%4a\n",
         "J"},
        {"later line that does not parse", "[HKEY_CURRENT_USER\\A]\nv=1:ok\nv=x:no\nv=1:%4\n",
         "ok"},
        {"name with an equals sign", "[HKEY_CURRENT_USER\\A]\nv%3D=1:no\nv=1:=yes\n", "=yes"},
        {"under a damaged key", "[HKEY_CURRENT_USER\\A]\nv=1:1\n[HKEY_CURRENT_USER\\A%G]\nv=1:2\n",
         "1"},
        {"a longer key", "[HKEY_CURRENT_USER\\AB]\nv=1:1\n", nullptr},
        {"a shorter name", "[HKEY_CURRENT_USER\\A]\nvv=1:1\n", nullptr},
        {"before any key", "v=1:1\n[HKEY_CURRENT_USER\\A]\n", nullptr},
        {"CR line ends", "[HKEY_CURRENT_USER\\A]\r\nv=1:cr\r\n", "cr"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SetStore(std::string("VarnokStudio registry 1\n") + c.lines);
        std::optional<RegistryValue> before = Read("A", "V");
        ASSERT_TRUE(Write("Other", "w", kRegistryText, "o"));
        std::optional<RegistryValue> after = Read("A", "V");
        ASSERT_EQ(before.has_value(), c.expected != nullptr);
        ASSERT_EQ(after.has_value(), c.expected != nullptr);
        if (!c.expected) continue;
        EXPECT_EQ(before->data, c.expected);
        EXPECT_EQ(after->data, c.expected);
        EXPECT_EQ(after->type, kRegistryText);
    }
}

// A write keeps what it loaded as views of the file and of the bytes its escapes
// stand for, and writes each back in the one spelling a write gives.
TEST_F(RegistryStore, AWriteSpellsEscapesAndMergedKeysItsOwnWay) {
    SetStore("VarnokStudio registry 1\n"
             "[HKEY_CURRENT_USER\\%4a%5b]\n"
             "%76=1:%4a%3d\n"
             "[HKEY_CURRENT_USER\\b]\n"
             "x=1:%7e\n"
             "[HKEY_CURRENT_USER\\j[]\n"
             "V=3:%ff\n"
             "w=1:raw\r\n"
             "[HKEY_CURRENT_USER\\B]\r\n"
             "X=1:later\n");
    ASSERT_TRUE(Write("b", "new", kRegistryText, std::string("=\0", 2)));
    // %4a%5b stands for J[, and j[ is the same key in another case, so the two merge at the first
    // one's place. There V=3:%ff replaces the data and type of v=1:J= but not the name's spelling.
    // Escapes come out in capitals, and a bracket in a key is escaped though it was also read
    // bare.
    EXPECT_EQ(Store(), "VarnokStudio registry 1\n"
                       "[HKEY_CURRENT_USER\\J%5B]\n"
                       "v=3:%FF\n"
                       "w=1:raw\n"
                       "[HKEY_CURRENT_USER\\b]\n"
                       "x=1:later\n"
                       "new=1:%3D%00\n");
    EXPECT_EQ(Read("J[", "V")->data, "\xff");
}

TEST_F(RegistryStore, AWriteThatCannotTakeTheLockFails) {
    ASSERT_TRUE(Write(kKey, "a", kRegistryText, "1"));
    const std::string before = Store();
    std::filesystem::remove(Os("config/VarnokStudio/registry.lock"));
    // A folder in the lock file's place cannot be opened for writing, so the write gets no lock
    // and must leave the store as it was. A read still answers.
    MakeFolder("config/VarnokStudio/registry.lock");
    EXPECT_FALSE(Write(kKey, "a", kRegistryText, "2"));
    EXPECT_EQ(Store(), before);
    EXPECT_EQ(Read(kKey, "a")->data, "1");
}

// Every read scans and every write loads the whole store; bench/run shows that the time grows
// in proportion to its size, not to its square.
TEST_F(RegistryStore, LargeStoresKeepTheirLastEntries) {
    // The text has two halves that load different work: 40000 separate keys, then 40000 key lines
    // that all name S and have to merge into one.
    constexpr int kKeys = 40000;
    std::string text = "VarnokStudio registry 1\n";
    for (int i = 0; i < kKeys; ++i)
        text += "[HKEY_CURRENT_USER\\K" + std::to_string(i) + "]\nv=1:" + std::to_string(i) + "\n";
    for (int i = 0; i < kKeys; ++i)
        text += "[HKEY_CURRENT_USER\\S]\nn" + std::to_string(i) + "=1:x\n";
    SetStore(text);
    EXPECT_EQ(Read(("K" + std::to_string(kKeys - 1)).c_str(), "v")->data,
              std::to_string(kKeys - 1));
    EXPECT_EQ(Read("S", ("n" + std::to_string(kKeys - 1)).c_str())->data, "x");
    ASSERT_TRUE(Write("K0", "w", kRegistryText, "y"));
    EXPECT_EQ(Read("K0", "w")->data, "y");
}

TEST_F(RegistryStore, EmptyStoreFileIsAnEmptyStore) {
    // A file of no bytes lacks the header line too, yet counts as an empty store; a file with
    // another header is refused.
    SetStore("");
    EXPECT_FALSE(Read(kKey, "a"));
    EXPECT_TRUE(Write(kKey, "a", kRegistryText, "1"));
    EXPECT_EQ(Read(kKey, "a")->data, "1");
}

TEST_F(RegistryStore, ForeignFileIsNeitherReadNorReplaced) {
    const std::string foreign = "VarnokStudio registry 2\n[HKEY_CURRENT_USER\\A]\nx=1:y\n";
    SetStore(foreign);
    EXPECT_FALSE(Read("A", "x"));
    EXPECT_FALSE(Write("A", "x", kRegistryText, "z"));
    EXPECT_EQ(Store(), foreign);
}

TEST_F(RegistryStore, ReadOnlyStoreIsNotWritten) {
    ASSERT_TRUE(Write(kKey, "a", kRegistryText, "1"));
    // The folder is still writable, so a new file could be renamed over this one; the write has to
    // refuse because of the file's own mode.
    chmod(Os("config/VarnokStudio/registry").c_str(), 0400);
    EXPECT_FALSE(Write(kKey, "a", kRegistryText, "2"));
    EXPECT_EQ(Read(kKey, "a")->data, "1");
}

TEST_F(RegistryStore, WritersOfTwoProcessesLoseNoValue) {
    constexpr int kValues = 40;
    // A write loads the whole store and puts it back, so two that overlapped without a lock could
    // each drop the other's value.
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            bool written = true;
            for (int i = 0; i < kValues; ++i) {
                std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
                // Write stands first in the expression, so that one failure does not skip the
                // writes after it.
                written = Write(kKey, name.c_str(), kRegistryText, name) && written;
            }
            // Without _exit the child would return into the test runner and carry on with the
            // tests as a second process.
            _exit(written ? 0 : 1);
        }
    }
    // Both children must have ended before the 2 x 40 values are read. Each value's data is its
    // own name, such as p1v39, so a mix-up between values shows.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kValues; ++i) {
            std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
            std::optional<RegistryValue> value = Read(kKey, name.c_str());
            ASSERT_TRUE(value) << name;
            EXPECT_EQ(value->data, name);
        }
}

TEST_F(RegistryStore, TrailingSeparatorNamesTheSameKey) {
    ASSERT_TRUE(Write("Software\\Tolmar Varnok\\Varnok\\2\\", "recent", kRegistryText, "a"));
    ASSERT_TRUE(Write(kKey, "gui", kRegistryText, "b"));
    // Both values turn up under all three spellings, so the separators at the end made no second
    // key.
    for (const char* key :
         {kKey, "Software\\Tolmar Varnok\\Varnok\\2\\", "Software\\Tolmar Varnok\\Varnok\\2\\\\"}) {
        SCOPED_TRACE(key);
        auto recent = Read(key, "recent");
        auto gui = Read(key, "gui");
        ASSERT_TRUE(recent && gui);
        EXPECT_EQ(recent->data, "a");
        EXPECT_EQ(gui->data, "b");
    }
}

// A line that begins with '[' may be a value: the tables hold every value a store
// has, however its lines begin.
TEST_F(RegistryStore, ValuesThatLookLikeKeysDoNotFillTheTables) {
    struct CASE {
        const char* name;
        int keys;
        int values; // under each key, named "[<n>"
        const char* end;
    };
    const CASE cases[] = {
        {"16 under one key", 1, 16, "\n"},
        {"16 under one key, CR line ends", 1, 16, "\r\n"},
        {"31 under one key", 1, 31, "\n"},
        {"16 under each of 3 keys", 3, 16, "\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "VarnokStudio registry 1\n";
        for (int k = 0; k < c.keys; ++k) {
            text += "[HKEY_CURRENT_USER\\K" + std::to_string(k) + "]" + c.end;
            // A line such as [15=1: opens like a key line but has no closing bracket; it is a
            // value named [15 with empty data.
            for (int v = 0; v < c.values; ++v)
                text += "[" + std::to_string(v) + "=1:" + c.end;
        }
        SetStore(text);
        // In a child, a write that never ends fails its row after 10 seconds, and the other rows
        // still run.
        EXPECT_TRUE(EndsInTime([&] { return Write("K0", "new", kRegistryText, "n"); }));
        const std::optional<RegistryValue> written = Read("K0", "new");
        ASSERT_TRUE(written);
        EXPECT_EQ(written->data, "n");
        EXPECT_TRUE(Read("K0", ("[" + std::to_string(c.values - 1)).c_str()));
    }
}

// Key paths chosen so that an unkeyed hash puts them all in one run of the table
// cost a write no more than as many others: under a second, or ten times the others'
// time on a machine slow enough to need more.
TEST_F(RegistryStore, KeysAFileChoosesDoNotSlowAWrite) {
    constexpr int kKeys = 20000;
    constexpr auto kBound = std::chrono::seconds(1);
    constexpr int kMostSlower = 10;
    const auto timeWrite = [&](const std::vector<std::string>& paths) {
        std::string text = "VarnokStudio registry 1\n";
        for (const std::string& path : paths)
            text += "[" + path + "]\nv=1:x\n";
        SetStore(text);
        // The clock starts once the file is there and takes in the fork, the write and one read.
        // K0 is none of the listed keys, which have three more bytes each, so the write has to add
        // a key to them.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(EndsInTime([&] { return Write("K0", "w", kRegistryText, "y"); }));
        const std::optional<RegistryValue> written = Read("K0", "w");
        EXPECT_TRUE(written && written->data == "y");
        return std::chrono::steady_clock::now() - start;
    };
    std::vector<std::string> others;
    // These are as many keys of the same shape, with three escaped bytes each, so that the two
    // timings differ mainly by where the hash puts the keys.
    for (int n = 0; n < kKeys; ++n)
        others.push_back("HKEY_CURRENT_USER\\K" + std::to_string(n) + "%01%02%03");
    const auto usual = timeWrite(others);
    const auto chosen = timeWrite(MakeCollidingPaths(kKeys));
    // If the usual write takes 50 ms, ten times that is 500 ms and the bound stays at 1 s; at 300
    // ms the bound is 3 s.
    EXPECT_LT(chosen, std::max<std::chrono::steady_clock::duration>(kBound, kMostSlower * usual));
}
