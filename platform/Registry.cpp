#include "platform/Registry.h"

#include "platform/AtomicFileWriter.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <memory_resource>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kHeader = "VarnokStudio registry 1";
constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                      "HKEY_LOCAL_MACHINE"};

// Names compare as Windows compares them: ASCII letters without regard to case.
char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// A hash of a name without regard to case, keyed with a random key of the
// process, so that no store file can choose names that pile into one run of a
// table: SipHash-1-3 of the bytes as ToLowerAscii gives them.
class NoCaseHash {
public:
    NoCaseHash() {
        static const std::array<uint64_t, 2> kKey = MakeKey();
        for (size_t i = 0; i < m_state.size(); ++i)
            m_state[i] = kKey[i % 2] ^ kStart[i];
    }

    NoCaseHash& Add(std::string_view text) {
        for (char c : text) {
            m_word |= uint64_t(static_cast<unsigned char>(ToLowerAscii(c))) << (8 * (m_count % 8));
            if (++m_count % 8 == 0) AddWord();
        }
        return *this;
    }

    NoCaseHash& Add(uint32_t number) {
        const char bytes[] = {char(number), char(number >> 8), char(number >> 16),
                              char(number >> 24)};
        return Add(std::string_view(bytes, sizeof bytes));
    }

    uint64_t Finish() {
        m_word |= m_count << 56;
        AddWord();
        m_state[2] ^= kFinishMark;
        for (int round = 0; round < kFinishRounds; ++round)
            Round();
        return m_state[0] ^ m_state[1] ^ m_state[2] ^ m_state[3];
    }

private:
    // "somepseudorandomlygeneratedbytes", as SipHash begins.
    static constexpr uint64_t kStart[] = {0x736F6D6570736575ull, 0x646F72616E646F6Dull,
                                          0x6C7967656E657261ull, 0x7465646279746573ull};
    static constexpr uint64_t kFinishMark = 0xFF;
    static constexpr int kFinishRounds = 3;

    static std::array<uint64_t, 2> MakeKey() {
        std::array<uint64_t, 2> key{};
        std::random_device device;
        for (uint64_t& word : key)
            word = uint64_t(device()) << 32 | device();
        return key;
    }

    void AddWord() {
        m_state[3] ^= m_word;
        Round();
        m_state[0] ^= m_word;
        m_word = 0;
    }

    void Round() {
        uint64_t& v0 = m_state[0];
        uint64_t& v1 = m_state[1];
        uint64_t& v2 = m_state[2];
        uint64_t& v3 = m_state[3];
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }

    std::array<uint64_t, 4> m_state;
    uint64_t m_word = 0;
    uint64_t m_count = 0; // bytes added
};

struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
    }
};

std::string GetKeyPath(RegistryRoot root, const char* key) {
    std::string path = kRootNames[static_cast<int>(root)];
    std::string_view sub = key ? key : "";
    // As on Windows, a trailing separator names the same key.
    while (!sub.empty() && sub.back() == '\\')
        sub.remove_suffix(1);
    if (!sub.empty()) path.append("\\").append(sub);
    return path;
}

bool IsPlain(unsigned char c) {
    return c >= 0x20 && c <= 0x7E && c != '%' && c != '=' && c != '[' && c != ']';
}

void AppendEscaped(std::string& text, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    while (!bytes.empty()) {
        const auto escaped = std::find_if_not(bytes.begin(), bytes.end(), IsPlain);
        const size_t plain = size_t(escaped - bytes.begin());
        text.append(bytes.substr(0, plain));
        if (plain == bytes.size()) return;
        const auto c = static_cast<unsigned char>(*escaped);
        const char code[] = {'%', kDigits[c >> 4], kDigits[c & 15]};
        text.append(code, sizeof code);
        bytes.remove_prefix(plain + 1);
    }
}

// Hands each byte the text stands for to take; false when a '%' is not followed
// by two hexadecimal digits, or when take answers false.
template <class Take>
bool ForEachUnescaped(std::string_view text, Take take) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!take(text[i])) return false;
            continue;
        }
        const char* digits = text.data() + i + 1;
        const char* last = digits + std::min<size_t>(2, text.size() - i - 1);
        unsigned char byte = 0;
        auto [end, error] = std::from_chars(digits, last, byte, 16);
        if (error != std::errc() || end != digits + 2 || !take(char(byte))) return false;
        i += 2;
    }
    return true;
}

template <class String>
bool Unescape(std::string_view text, String& bytes) {
    bytes.reserve(text.size());
    return ForEachUnescaped(text, [&](char c) {
        bytes += c;
        return true;
    });
}

// Whether the escaped text stands for the name, without regard to case; false
// too when it does not parse.
bool IsEscapedName(std::string_view escaped, std::string_view name) {
    size_t at = 0;
    return ForEachUnescaped(escaped,
                            [&](char c) {
                                return at < name.size() &&
                                       ToLowerAscii(c) == ToLowerAscii(name[at++]);
                            }) &&
           at == name.size();
}

// The parts of a value line "name=type:data", still escaped.
struct VALUELINE {
    std::string_view name;
    std::string_view type;
    std::string_view data;
};

std::optional<VALUELINE> SplitValueLine(std::string_view line) {
    size_t equals = line.find('=');
    size_t colon = line.find(':', equals);
    if (equals == std::string_view::npos || colon == std::string_view::npos) return std::nullopt;
    return VALUELINE{line.substr(0, equals), line.substr(equals + 1, colon - equals - 1),
                     line.substr(colon + 1)};
}

// The value's type; false when it does not parse.
bool ParseType(std::string_view text, uint32_t& type) {
    const char* textEnd = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), textEnd, type);
    return error == std::errc() && end == textEnd;
}

// The value's type and data; false when either does not parse.
template <class String>
bool ParseTypeAndData(const VALUELINE& parts, uint32_t& type, String& data) {
    return ParseType(parts.type, type) && Unescape(parts.data, data);
}

// The key path a line names, still escaped, when it is a key line.
std::optional<std::string_view> GetKeyLine(std::string_view content) {
    if (content.size() < 2 || content.front() != '[' || content.back() != ']')
        return std::nullopt;
    return content.substr(1, content.size() - 2);
}

// Hands each line after the header to visit, as read and without a closing CR.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view content = line;
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        visit(line, content);
    }
}

// The bytes an escaped field stands for: the field itself when it escapes
// nothing, else a copy in the arena. Nothing when it does not parse.
std::optional<std::string_view> UnescapeField(std::string_view text,
                                              std::pmr::memory_resource& arena) {
    if (text.find('%') == std::string_view::npos) return text;
    char* bytes = static_cast<char*>(arena.allocate(text.size(), 1));
    size_t count = 0;
    if (!ForEachUnescaped(text, [&](char c) {
            bytes[count++] = c;
            return true;
        }))
        return std::nullopt;
    return std::string_view(bytes, count);
}

// A table of record numbers, found by open addressing. It grows as records are
// added, so that it is never more than half full and every probe ends at an
// empty slot within it.
class RecordIndex {
public:
    // Room for that many records before the table first grows.
    void Reserve(size_t records) { Resize(GetSlotsFor(records)); }

    // The record matching, or kNoRecord.
    template <class Matches>
    uint32_t Find(uint32_t hash, Matches matches) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask, probes = 0; probes < m_slots.size();
             at = (at + 1) & mask, ++probes) {
            const SLOT& slot = m_slots[at];
            if (slot.record == kNoRecord) break;
            if (slot.hash == hash && matches(slot.record)) return slot.record;
        }
        return kNoRecord;
    }

    // For a record that Find does not find.
    void Add(uint32_t hash, uint32_t record) {
        if (2 * (m_count + 1) > m_slots.size()) Resize(2 * m_slots.size());
        Place({record, hash});
        ++m_count;
    }

    static constexpr uint32_t kNoRecord = UINT32_MAX;

private:
    // The hash's low 32 bits, which choose the slot in any table that record
    // numbers of 32 bits can fill.
    struct SLOT {
        uint32_t record = kNoRecord;
        uint32_t hash = 0;
    };

    static size_t GetSlotsFor(size_t records) {
        size_t slots = kLeastSlots;
        while (slots < 2 * records)
            slots *= 2;
        return slots;
    }

    void Place(SLOT slot) {
        const size_t mask = m_slots.size() - 1;
        size_t at = slot.hash & mask;
        while (m_slots[at].record != kNoRecord)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }

    void Resize(size_t slots) {
        std::vector<SLOT> old(slots);
        old.swap(m_slots);
        for (const SLOT& slot : old)
            if (slot.record != kNoRecord) Place(slot);
    }

    static constexpr size_t kLeastSlots = 16;
    std::vector<SLOT> m_slots = std::vector<SLOT>(kLeastSlots);
    size_t m_count = 0;
};

// A line under a key: a value, or a line that does not parse, kept as it is.
// Its texts are views of the file's text, of the arena, or of the value written.
struct StoredLine {
    std::string_view name; // unescaped; the line as read when it is no value
    std::string_view data; // unescaped
    uint32_t type = 0;
    uint32_t key = 0;
    uint32_t next = RecordIndex::kNoRecord; // the key's next line
    bool isValue = false;
};

// A key's line. The lines before the first key, and those under a key line that
// does not parse, make blocks without a path, whose lines are all kept as read.
struct StoredKey {
    std::string_view path; // unescaped; the key line as read when it has no path
    bool hasPath = false;
    uint32_t first = RecordIndex::kNoRecord;
    uint32_t last = RecordIndex::kNoRecord;
};

// The store a write rewrites. It holds views of the file's text, which must
// outlive it, rather than copies: a store of many keys would otherwise be
// several times the size of its text, and slower the less of it the caches hold.
// Keys and values are found through indexes, so that loading stays linear.
class Store {
public:
    // Reads the lines after the header. A later entry of the same key or value
    // wins over an earlier one; lines that do not parse are kept, to be written
    // back as they are.
    explicit Store(std::string_view text) {
        const size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
        size_t keyLines = text.starts_with('[');
        for (size_t at = text.find("\n["); at != std::string_view::npos;
             at = text.find("\n[", at + 2))
            ++keyLines;
        // Only a first guess: a line that begins with '[' may be a value too.
        // The indexes grow with what the parse finds.
        m_keys.reserve(keyLines + 2);
        m_lines.reserve(lines - keyLines + 1);
        m_paths.Reserve(keyLines + 2);
        m_names.Reserve(lines - keyLines + 1);
        m_keys.emplace_back();
        uint32_t key = 0;
        ForEachLine(text, [&](std::string_view line, std::string_view content) {
            if (std::optional<std::string_view> escaped = GetKeyLine(content)) {
                std::optional<std::string_view> path = UnescapeField(*escaped, m_arena);
                key = path ? GetKey(*path) : AddKey(line, false);
                return;
            }
            if (!m_keys[key].hasPath || !AddValueLine(key, content))
                AddLine(key, line, false);
        });
    }

    // The key of that path, added last when it is missing.
    uint32_t GetKey(std::string_view path) {
        const uint32_t hash = uint32_t(NoCaseHash().Add(path).Finish());
        uint32_t key = m_paths.Find(
            hash, [&](uint32_t record) { return NoCaseEqual()(m_keys[record].path, path); });
        if (key == RecordIndex::kNoRecord) {
            key = AddKey(path, true);
            m_paths.Add(hash, key);
        }
        return key;
    }

    // A value replaces the one of its name, in that one's place, or comes last.
    void SetValue(uint32_t key, std::string_view name, uint32_t type, std::string_view data) {
        const uint32_t hash = uint32_t(NoCaseHash().Add(key).Add(name).Finish());
        uint32_t line = m_names.Find(hash, [&](uint32_t record) {
            return m_lines[record].key == key && NoCaseEqual()(m_lines[record].name, name);
        });
        if (line == RecordIndex::kNoRecord) {
            line = AddLine(key, name, true);
            m_names.Add(hash, line);
        }
        m_lines[line].type = type;
        m_lines[line].data = data;
    }

    std::string Serialise(size_t sizeHint) const {
        std::string text;
        text.reserve(kHeader.size() + sizeHint + sizeHint / 8);
        text.append(kHeader).append("\n");
        for (const StoredKey& key : m_keys) {
            if (key.hasPath) {
                text += '[';
                AppendEscaped(text, key.path);
                text += "]\n";
            } else if (&key != &m_keys.front()) {
                text.append(key.path).append("\n");
            }
            for (uint32_t at = key.first; at != RecordIndex::kNoRecord; at = m_lines[at].next) {
                const StoredLine& line = m_lines[at];
                if (!line.isValue) {
                    text.append(line.name).append("\n");
                    continue;
                }
                AppendEscaped(text, line.name);
                char type[16];
                char* end = std::to_chars(type, type + sizeof type, line.type).ptr;
                text.append("=").append(type, end).append(":");
                AppendEscaped(text, line.data);
                text += '\n';
            }
        }
        return text;
    }

private:
    uint32_t AddKey(std::string_view path, bool hasPath) {
        StoredKey& key = m_keys.emplace_back();
        key.path = path;
        key.hasPath = hasPath;
        return uint32_t(m_keys.size() - 1);
    }

    uint32_t AddLine(uint32_t keyAt, std::string_view name, bool isValue) {
        const uint32_t at = uint32_t(m_lines.size());
        StoredLine& line = m_lines.emplace_back();
        line.name = name;
        line.key = keyAt;
        line.isValue = isValue;
        StoredKey& key = m_keys[keyAt];
        (key.last == RecordIndex::kNoRecord ? key.first : m_lines[key.last].next) = at;
        key.last = at;
        return at;
    }

    // False when the line is no value line.
    bool AddValueLine(uint32_t key, std::string_view content) {
        std::optional<VALUELINE> parts = SplitValueLine(content);
        if (!parts) return false;
        std::optional<std::string_view> name = UnescapeField(parts->name, m_arena);
        uint32_t type = 0;
        if (!name || !ParseType(parts->type, type)) return false;
        std::optional<std::string_view> data = UnescapeField(parts->data, m_arena);
        if (!data) return false;
        SetValue(key, *name, type, *data);
        return true;
    }

    std::pmr::monotonic_buffer_resource m_arena; // the escaped fields' bytes
    std::vector<StoredKey> m_keys;
    std::vector<StoredLine> m_lines;
    RecordIndex m_paths; // keys by path
    RecordIndex m_names; // value lines by key and name
};

// A store file's text, of which the lines after the header are the store's.
struct STORETEXT {
    std::string text;
    size_t body = 0; // where the lines after the header begin

    std::string_view GetBody() const { return std::string_view(text).substr(body); }
};

// Empty for a missing or empty file. Nothing when the file cannot be read or
// does not begin with the header.
std::optional<STORETEXT> ReadStoreText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) return errno == ENOENT ? std::optional<STORETEXT>(STORETEXT()) : std::nullopt;
    STORETEXT store;
    std::string& text = store.text;
    struct stat status;
    const size_t measured = fstat(fileno(file), &status) == 0 && status.st_size > 0
                                ? static_cast<size_t>(status.st_size)
                                : 0;
    text.resize(measured);
    text.resize(std::fread(text.data(), 1, measured, file));
    // The file may have grown since it was measured, or could not be.
    char buffer[65536];
    size_t n;
    const bool whole = text.size() == measured;
    while (whole && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) return std::nullopt;
    if (text.empty()) return store;
    size_t end = text.find('\n');
    std::string_view first = std::string_view(text).substr(0, end);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != kHeader) return std::nullopt;
    store.body = end == std::string::npos ? text.size() : end + 1;
    return store;
}

// The value as a full load would hold it, found without building the store.
std::optional<RegistryValue> FindStoredValue(std::string_view text, std::string_view keyPath,
                                             std::string_view name) {
    std::optional<RegistryValue> found;
    bool inKey = false;
    ForEachLine(text, [&](std::string_view, std::string_view content) {
        if (std::optional<std::string_view> escaped = GetKeyLine(content)) {
            inKey = IsEscapedName(*escaped, keyPath);
            return;
        }
        std::optional<VALUELINE> parts = inKey ? SplitValueLine(content) : std::nullopt;
        if (!parts || !IsEscapedName(parts->name, name)) return;
        RegistryValue value;
        if (ParseTypeAndData(*parts, value.type, value.data)) found = std::move(value);
    });
    return found;
}

bool Save(const std::string& path, const std::string& text) {
    AtomicFileWriter writer;
    return writer.OpenOsPath(path, /*followLinks=*/true) &&
           fchmod(fileno(writer.GetFile()), 0600) == 0 && writer.Write(text.data(), text.size()) &&
           writer.Commit();
}

// Holds the writers' lock of the store's folder for its life. A write that
// cannot have it is not made, or another writer's change could be lost.
class WriterLock {
public:
    explicit WriterLock(const std::string& folder)
        : m_file(open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_file < 0) return;
        int result;
        while ((result = flock(m_file, LOCK_EX)) != 0 && errno == EINTR) {
        }
        m_held = result == 0;
    }
    ~WriterLock() {
        if (m_file >= 0) close(m_file);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool IsHeld() const { return m_held; }

private:
    int m_file;
    bool m_held = false;
};

} // namespace

std::string GetRegistryStorePath() {
    std::string config = GetConfigHome();
    return config.empty() ? config : config + "/VarnokStudio/registry";
}

std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, const char* key,
                                               const char* name) {
    std::optional<STORETEXT> text = ReadStoreText(GetRegistryStorePath());
    if (!text) return std::nullopt;
    return FindStoredValue(text->GetBody(), GetKeyPath(root, key), name ? name : "");
}

bool WriteRegistryValue(RegistryRoot root, const char* key, const char* name,
                        const RegistryValue& value) {
    std::string path = GetRegistryStorePath();
    std::string folder = path.substr(0, path.find_last_of('/'));
    if (path.empty() || !MakePrivateFolders(folder)) return false;
    WriterLock lock(folder);
    if (!lock.IsHeld()) return false;
    std::optional<STORETEXT> text = ReadStoreText(path);
    if (!text) return false;
    const std::string keyPath = GetKeyPath(root, key);
    std::string serialised;
    {
        Store store(text->GetBody());
        store.SetValue(store.GetKey(keyPath), name ? name : "", value.type, value.data);
        serialised = store.Serialise(text->text.size());
    }
    return Save(path, serialised);
}

} // namespace platform
