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

struct StoredKey {
    std::string path; // root name, then '\' and the key path unless that is empty
    std::vector<StoredValue> values;
};

using Store = std::vector<StoredKey>;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string GetKeyPath(RegistryRoot root, const char* key) {
    std::string path = kRootNames[static_cast<int>(root)];
    if (key && *key) path.append("\\").append(key);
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
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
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
    for (StoredKey& key : store)
        if (EqualsIgnoringCase(key.path, path)) return &key;
    return nullptr;
}

StoredValue* FindValue(StoredKey& key, std::string_view name) {
    for (StoredValue& stored : key.values)
        if (EqualsIgnoringCase(stored.name, name)) return &stored;
    return nullptr;
}

// A later entry of the same key or value wins over an earlier one.
void Parse(std::string_view text, Store& store) {
    StoredKey* key = nullptr;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::optional<std::string> path = Unescape(line.substr(1, line.size() - 2));
            key = path ? FindKey(store, *path) : nullptr;
            if (path && !key) key = &store.emplace_back(StoredKey{std::move(*path), {}});
            continue;
        }
        std::optional<StoredValue> stored = key ? ParseValue(line) : std::nullopt;
        if (!stored) continue;
        if (StoredValue* existing = FindValue(*key, stored->name))
            existing->value = std::move(stored->value);
        else
            key->values.push_back(std::move(*stored));
    }
}

// A missing or empty file is an empty store. False when the file cannot be read
// or does not begin with the header.
bool Load(const std::string& path, Store& store) {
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
    for (const StoredKey& key : store) {
        text.append("[").append(Escape(key.path)).append("]\n");
        for (const StoredValue& stored : key.values) {
            text.append(Escape(stored.name)).append("=");
            text.append(std::to_string(stored.value.type)).append(":");
            text.append(Escape(stored.value.data)).append("\n");
        }
    }
    return text;
}

bool Save(const std::string& path, const Store& store) {
    std::string text = Serialise(store);
    AtomicFileWriter writer;
    return writer.OpenOsPath(path) && fchmod(fileno(writer.GetFile()), 0600) == 0 &&
           writer.Write(text.data(), text.size()) && writer.Commit();
}

// Holds the writers' lock of the store's folder for its life. When the lock
// cannot be had the write goes on without it.
class WriterLock {
public:
    explicit WriterLock(const std::string& folder)
        : m_file(open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_file < 0) return;
        while (flock(m_file, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~WriterLock() {
        if (m_file >= 0) close(m_file);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    int m_file;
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
    if (!Load(path, store)) return false;
    std::string keyPath = GetKeyPath(root, key);
    StoredKey* stored = FindKey(store, keyPath);
    if (!stored) stored = &store.emplace_back(StoredKey{std::move(keyPath), {}});
    std::string valueName = name ? name : "";
    if (StoredValue* existing = FindValue(*stored, valueName))
        existing->value = value;
    else
        stored->values.push_back({std::move(valueName), value});
    return Save(path, store);
}

} // namespace platform
