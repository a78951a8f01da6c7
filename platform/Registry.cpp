#include "platform/Registry.h"

#include "platform/AtomicFileWriter.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <memory_resource>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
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

struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const {
        constexpr size_t kBasis = 14695981039346656037ull;
        constexpr size_t kPrime = 1099511628211ull;
        size_t hash = kBasis;
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(ToLowerAscii(c))) * kPrime;
        return hash;
    }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
    }
};

// Indexes by name, without regard to case.
using NameIndex = std::pmr::unordered_map<std::pmr::string, size_t, NoCaseHash, NoCaseEqual>;

struct StoredValue {
    std::pmr::string name;
    uint32_t type = 0;
    std::pmr::string data;
};

// A line under a key: a value, or a line that does not parse, kept as it is.
struct StoredLine {
    std::optional<StoredValue> value;
    std::pmr::string text; // the line as read, when it did not parse
};

// A key's line and the lines under it. The lines before the first key, and those
// under a key line that does not parse, make blocks without a path, whose lines
// are all kept as they were read.
struct StoredKey {
    std::optional<std::pmr::string> path; // root name, then '\' and the key path unless empty
    std::pmr::string header;              // the key line as read, when it did not parse
    std::pmr::vector<StoredLine> lines;
    NameIndex values; // lines by value name
};

// Keys and values are found through indexes, so that loading stays linear in
// the store's size. The first block holds the lines before any key. Everything
// a store holds lives in its arena: a store of many keys would otherwise be
// hundreds of thousands of small blocks, each allocated and freed on its own.
struct Store {
    explicit Store(size_t textSize)
        : arena(std::max(textSize * kArenaPerTextByte, kLeastArena)) {}

    static constexpr size_t kArenaPerTextByte = 8;
    static constexpr size_t kLeastArena = 4096;
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::vector<StoredKey> keys{&arena};
    NameIndex paths{&arena}; // keys by path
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
    for (unsigned char c : bytes) {
        if (IsPlain(c)) {
            text += char(c);
            continue;
        }
        text += '%';
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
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

// The value's type and data; false when either does not parse.
template <class String>
bool ParseTypeAndData(const VALUELINE& parts, uint32_t& type, String& data) {
    const char* typeEnd = parts.type.data() + parts.type.size();
    auto [end, error] = std::from_chars(parts.type.data(), typeEnd, type);
    return error == std::errc() && end == typeEnd && Unescape(parts.data, data);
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

StoredKey* FindKey(Store& store, std::string_view path) {
    auto found = store.paths.find(path);
    return found == store.paths.end() ? nullptr : &store.keys[found->second];
}

StoredKey& AddKey(Store& store, const std::pmr::string* path, std::string_view header = {}) {
    std::pmr::memory_resource* arena = &store.arena;
    StoredKey& key = store.keys.emplace_back(StoredKey{
        std::nullopt, std::pmr::string(header, arena), std::pmr::vector<StoredLine>(arena),
        NameIndex(arena)});
    if (path) {
        key.path.emplace(*path, arena);
        store.paths.emplace(std::pmr::string(*path, arena), store.keys.size() - 1);
    }
    return key;
}

StoredValue* FindValue(StoredKey& key, std::string_view name) {
    auto found = key.values.find(name);
    return found == key.values.end() ? nullptr : &*key.lines[found->second].value;
}

// A value replaces the one of its name, in that one's place, or comes last.
void SetValue(StoredKey& key, StoredValue stored) {
    if (StoredValue* existing = FindValue(key, stored.name)) {
        existing->type = stored.type;
        existing->data = std::move(stored.data);
        return;
    }
    key.values.emplace(stored.name, key.lines.size());
    key.lines.push_back({std::move(stored), std::pmr::string(key.lines.get_allocator())});
}

std::optional<StoredValue> ParseValue(std::string_view content, std::pmr::memory_resource* arena) {
    std::optional<VALUELINE> parts = SplitValueLine(content);
    if (!parts) return std::nullopt;
    StoredValue stored{std::pmr::string(arena), 0, std::pmr::string(arena)};
    if (!Unescape(parts->name, stored.name) || !ParseTypeAndData(*parts, stored.type, stored.data))
        return std::nullopt;
    return stored;
}

// Reads the lines after the header into a store that holds only its first
// block. A later entry of the same key or value wins over an earlier one; lines
// that do not parse are kept, to be written back as they are.
void Parse(std::string_view text, Store& store) {
    // Sized once for the keys the text holds: growing a store of many keys
    // moves them all, and its index, time and again.
    size_t keyLines = text.starts_with('[');
    for (size_t at = text.find("\n["); at != std::string_view::npos; at = text.find("\n[", at + 2))
        ++keyLines;
    store.keys.reserve(store.keys.size() + keyLines);
    store.paths.reserve(keyLines);
    std::pmr::memory_resource* arena = &store.arena;
    StoredKey* key = &store.keys.front();
    std::pmr::string path(arena);
    ForEachLine(text, [&](std::string_view line, std::string_view content) {
        if (std::optional<std::string_view> escaped = GetKeyLine(content)) {
            path.clear();
            const bool parsed = Unescape(*escaped, path);
            key = parsed ? FindKey(store, path) : nullptr;
            if (!key) key = &AddKey(store, parsed ? &path : nullptr, parsed ? "" : line);
            return;
        }
        std::optional<StoredValue> stored =
            key->path ? ParseValue(content, arena) : std::nullopt;
        if (stored)
            SetValue(*key, std::move(*stored));
        else
            key->lines.push_back({std::nullopt, std::pmr::string(line, arena)});
    });
}

// The lines after the header: empty for a missing or empty file. Nothing when
// the file cannot be read or does not begin with the header.
std::optional<std::string> ReadStoreText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string text;
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && status.st_size > 0)
        text.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) return std::nullopt;
    if (text.empty()) return text;
    size_t end = text.find('\n');
    std::string_view first = std::string_view(text).substr(0, end);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != kHeader) return std::nullopt;
    text.erase(0, end == std::string::npos ? text.size() : end + 1);
    return text;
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

std::string Serialise(const Store& store, size_t sizeHint) {
    std::string text;
    text.reserve(kHeader.size() + sizeHint + sizeHint / 8);
    text.append(kHeader).append("\n");
    for (const StoredKey& key : store.keys) {
        if (key.path) {
            text += '[';
            AppendEscaped(text, *key.path);
            text += "]\n";
        } else if (&key != &store.keys.front()) {
            text.append(key.header).append("\n");
        }
        for (const StoredLine& line : key.lines) {
            if (!line.value) {
                text.append(line.text).append("\n");
                continue;
            }
            AppendEscaped(text, line.value->name);
            char type[16];
            char* end = std::to_chars(type, type + sizeof type, line.value->type).ptr;
            text.append("=").append(type, end).append(":");
            AppendEscaped(text, line.value->data);
            text += '\n';
        }
    }
    return text;
}

bool Save(const std::string& path, const Store& store, size_t sizeHint) {
    std::string text = Serialise(store, sizeHint);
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
    std::optional<std::string> text = ReadStoreText(GetRegistryStorePath());
    if (!text) return std::nullopt;
    return FindStoredValue(*text, GetKeyPath(root, key), name ? name : "");
}

bool WriteRegistryValue(RegistryRoot root, const char* key, const char* name,
                        const RegistryValue& value) {
    std::string path = GetRegistryStorePath();
    std::string folder = path.substr(0, path.find_last_of('/'));
    if (path.empty() || !MakePrivateFolders(folder)) return false;
    WriterLock lock(folder);
    if (!lock.IsHeld()) return false;
    std::optional<std::string> text = ReadStoreText(path);
    if (!text) return false;
    Store store(text->size());
    AddKey(store, nullptr);
    Parse(*text, store);
    std::pmr::memory_resource* arena = &store.arena;
    const std::pmr::string keyPath(GetKeyPath(root, key), arena);
    StoredKey* stored = FindKey(store, keyPath);
    if (!stored) stored = &AddKey(store, &keyPath);
    SetValue(*stored, {std::pmr::string(name ? name : "", arena), value.type,
                       std::pmr::string(value.data, arena)});
    return Save(path, store, text->size());
}

} // namespace platform
