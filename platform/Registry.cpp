#include "platform/Registry.h"

#include "platform/AtomicFileWriter.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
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

struct StoredValue {
    std::string name;
    RegistryValue value;
};

// A line under a key: a value, or a line that does not parse, kept as it is.
struct StoredLine {
    std::optional<StoredValue> value;
    std::string text; // the line as read, when it did not parse
};

// A key's line and the lines under it. The lines before the first key, and those
// under a key line that does not parse, make blocks without a path, whose lines
// are all kept as they were read.
struct StoredKey {
    std::optional<std::string> path; // root name, then '\' and the key path unless that is empty
    std::string header;              // the key line as read, when it did not parse
    std::vector<StoredLine> lines;
    std::unordered_map<std::string, size_t> values; // lines by value name, in lower case
};

// Keys and values are found through indexes, so that loading stays linear in
// the store's size. The first block holds the lines before any key.
struct Store {
    std::vector<StoredKey> keys;
    std::unordered_map<std::string, size_t> paths; // keys by path, in lower case
};

// Names compare as Windows compares them: ASCII letters without regard to case.
std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return lower;
}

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

std::string Escape(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (IsPlain(c)) {
            text += char(c);
            continue;
        }
        text += '%';
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

// Nothing when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> Unescape(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            size_t plain = std::min(text.find('%', i), text.size());
            bytes.append(text.substr(i, plain - i));
            i = plain - 1;
            continue;
        }
        const char* digits = text.data() + i + 1;
        const char* last = digits + std::min<size_t>(2, text.size() - i - 1);
        unsigned char byte = 0;
        auto [end, error] = std::from_chars(digits, last, byte, 16);
        if (error != std::errc() || end != digits + 2) return std::nullopt;
        bytes += char(byte);
        i += 2;
    }
    return bytes;
}

// "name=type:data"; nothing when the line does not parse.
std::optional<StoredValue> ParseValue(std::string_view line) {
    size_t equals = line.find('=');
    size_t colon = line.find(':', equals);
    if (equals == std::string_view::npos || colon == std::string_view::npos) return std::nullopt;
    StoredValue stored;
    const char* typeEnd = line.data() + colon;
    auto [end, error] = std::from_chars(line.data() + equals + 1, typeEnd, stored.value.type);
    if (error != std::errc() || end != typeEnd) return std::nullopt;
    std::optional<std::string> name = Unescape(line.substr(0, equals));
    std::optional<std::string> data = Unescape(line.substr(colon + 1));
    if (!name || !data) return std::nullopt;
    stored.name = std::move(*name);
    stored.value.data = std::move(*data);
    return stored;
}

StoredKey* FindKey(Store& store, std::string_view path) {
    auto found = store.paths.find(ToLowerAscii(path));
    return found == store.paths.end() ? nullptr : &store.keys[found->second];
}

StoredKey& AddKey(Store& store, std::optional<std::string> path, std::string header = {}) {
    if (path) store.paths.emplace(ToLowerAscii(*path), store.keys.size());
    return store.keys.emplace_back(StoredKey{std::move(path), std::move(header), {}, {}});
}

StoredValue* FindValue(StoredKey& key, std::string_view name) {
    auto found = key.values.find(ToLowerAscii(name));
    return found == key.values.end() ? nullptr : &*key.lines[found->second].value;
}

// A value replaces the one of its name, in that one's place, or comes last.
void SetValue(StoredKey& key, StoredValue stored) {
    if (StoredValue* existing = FindValue(key, stored.name)) {
        existing->value = std::move(stored.value);
        return;
    }
    key.values.emplace(ToLowerAscii(stored.name), key.lines.size());
    key.lines.push_back({std::move(stored), {}});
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
    StoredKey* key = &store.keys.front();
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view content = line;
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
            std::optional<std::string> path = Unescape(content.substr(1, content.size() - 2));
            key = path ? FindKey(store, *path) : nullptr;
            if (!key) key = &AddKey(store, path, path ? std::string() : std::string(line));
            continue;
        }
        std::optional<StoredValue> stored = key->path ? ParseValue(content) : std::nullopt;
        if (stored)
            SetValue(*key, std::move(*stored));
        else
            key->lines.push_back({std::nullopt, std::string(line)});
    }
}

// A missing or empty file is an empty store. False when the file cannot be read
// or does not begin with the header.
bool Load(const std::string& path, Store& store) {
    AddKey(store, std::nullopt);
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) return errno == ENOENT;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) return false;
    if (text.empty()) return true;
    std::string_view view = text;
    size_t end = view.find('\n');
    std::string_view first = view.substr(0, end);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != kHeader) return false;
    Parse(view.substr(end == std::string_view::npos ? view.size() : end + 1), store);
    return true;
}

std::string Serialise(const Store& store) {
    std::string text(kHeader);
    text += '\n';
    for (const StoredKey& key : store.keys) {
        if (key.path)
            text.append("[").append(Escape(*key.path)).append("]\n");
        else if (&key != &store.keys.front())
            text.append(key.header).append("\n");
        for (const StoredLine& line : key.lines) {
            if (!line.value) {
                text.append(line.text).append("\n");
                continue;
            }
            text.append(Escape(line.value->name)).append("=");
            text.append(std::to_string(line.value->value.type)).append(":");
            text.append(Escape(line.value->value.data)).append("\n");
        }
    }
    return text;
}

bool Save(const std::string& path, const Store& store) {
    std::string text = Serialise(store);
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
    Store store;
    if (!Load(GetRegistryStorePath(), store)) return std::nullopt;
    StoredKey* stored = FindKey(store, GetKeyPath(root, key));
    StoredValue* value = stored ? FindValue(*stored, name ? name : "") : nullptr;
    if (!value) return std::nullopt;
    return value->value;
}

bool WriteRegistryValue(RegistryRoot root, const char* key, const char* name,
                        const RegistryValue& value) {
    std::string path = GetRegistryStorePath();
    std::string folder = path.substr(0, path.find_last_of('/'));
    if (path.empty() || !MakePrivateFolders(folder)) return false;
    WriterLock lock(folder);
    Store store;
    if (!lock.IsHeld() || !Load(path, store)) return false;
    std::string keyPath = GetKeyPath(root, key);
    StoredKey* stored = FindKey(store, keyPath);
    if (!stored) stored = &AddKey(store, std::move(keyPath));
    SetValue(*stored, {name ? name : "", value});
    return Save(path, store);
}

} // namespace platform
