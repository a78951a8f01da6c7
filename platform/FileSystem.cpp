#include "platform/FileSystem.h"

#include "platform/AtomicFileWriter.h"
#include "platform/CodePage.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {
namespace {

// The bytes a copy moves at a time.
constexpr size_t kCopyPiece = 65536;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The Windows-1252 capital of a byte.
unsigned char ToUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return c;
    }
}

// Converts only when the UTF-8 text comes back unchanged and holds no '\', which
// would read as a separator.
bool ToCp1252Exactly(std::string_view utf8, std::string& text) {
    if (utf8.find('\\') != std::string_view::npos) return false;
    text.resize(utf8.size());
    text.resize(Utf8ToCp1252(utf8.data(), static_cast<int>(utf8.size()), text.data()));
    return Cp1252ToUtf8Text(text) == utf8;
}

// Separators become '/', the text UTF-8; the disk is not consulted.
std::string ToOsPathText(std::string_view path) {
    std::string os = Cp1252ToUtf8Text(path);
    std::replace(os.begin(), os.end(), '\\', '/');
    return os;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        if (i > start) parts.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

std::string JoinOsPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool Exists(const std::string& osPath) {
    struct stat status;
    return lstat(osPath.c_str(), &status) == 0;
}

// The Windows-1252 capitals of a name, the key of a lookup without regard to case.
std::string ToUpperText(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = char(ToUpper(static_cast<unsigned char>(c)));
    return upper;
}

// What listings of folders learned, for looking names up without regard to case:
// each folder listed once is watched, and the names that come and go in it are
// taken into account before the next lookup, so that a lookup costs the same in
// a folder of any size. Folders past the limit, or that cannot be watched, are
// listed at each lookup.
class FolderNames {
public:
    static FolderNames& Get() {
        static FolderNames* names = new FolderNames; // never destroyed: threads may use it at exit
        return *names;
    }

    // The on-disk name in osFolder that equals name without regard to case, or "".
    // Of several, the smallest, so that the answer does not depend on listing order.
    std::string Find(const std::string& osFolder, std::string_view name) {
        std::string upper = ToUpperText(name);
        std::lock_guard lock(m_lock);
        TakeChanges();
        FOLDER* folder = Watch(osFolder);
        if (!folder) {
            FOLDER listed;
            if (!List(osFolder, listed)) return {};
            return Lookup(listed, upper);
        }
        folder->lastUse = ++m_uses;
        return Lookup(*folder, upper);
    }

private:
    static constexpr size_t kMaxFolders = 64;

    struct FOLDER {
        int watch = -1;
        std::unordered_map<std::string, std::set<std::string>> names; // on-disk names by capitals
        uint64_t lastUse = 0;
    };

    FolderNames() : m_inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    static std::string Lookup(const FOLDER& folder, const std::string& upper) {
        auto found = folder.names.find(upper);
        return found == folder.names.end() ? std::string() : *found->second.begin();
    }

    static void AddName(FOLDER& folder, std::string_view onDisk) {
        std::string text;
        if (onDisk == "." || onDisk == ".." || !ToCp1252Exactly(onDisk, text)) return;
        folder.names[ToUpperText(text)].emplace(onDisk);
    }

    static void RemoveName(FOLDER& folder, std::string_view onDisk) {
        std::string text;
        if (!ToCp1252Exactly(onDisk, text)) return;
        auto found = folder.names.find(ToUpperText(text));
        if (found == folder.names.end()) return;
        found->second.erase(std::string(onDisk));
        if (found->second.empty()) folder.names.erase(found);
    }

    static bool List(const std::string& osFolder, FOLDER& folder) {
        DIR* listing = opendir(osFolder.empty() ? "." : osFolder.c_str());
        if (!listing) return false;
        while (const dirent* entry = readdir(listing))
            AddName(folder, entry->d_name);
        closedir(listing);
        return true;
    }

    // The folder's names, watched from before they are listed so that no change
    // is missed; null when it cannot be watched.
    FOLDER* Watch(const std::string& osFolder) {
        auto known = m_folders.find(osFolder);
        if (known != m_folders.end()) return &known->second;
        if (m_inotify < 0) return nullptr;
        if (m_folders.size() >= kMaxFolders) Forget(LeastUsed());
        constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        int watch =
            inotify_add_watch(m_inotify, osFolder.empty() ? "." : osFolder.c_str(), kNameChanges);
        if (watch < 0) return nullptr;
        // A folder reached by two paths shares one watch: the older path goes,
        // the watch stays.
        auto shared = m_watches.find(watch);
        if (shared != m_watches.end()) m_folders.erase(shared->second);
        FOLDER folder;
        folder.watch = watch;
        if (!List(osFolder, folder)) {
            inotify_rm_watch(m_inotify, watch);
            return nullptr;
        }
        m_watches[watch] = osFolder;
        return &m_folders.emplace(osFolder, std::move(folder)).first->second;
    }

    std::string LeastUsed() const {
        auto least =
            std::min_element(m_folders.begin(), m_folders.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
        return least->first;
    }

    void Forget(const std::string& osFolder) {
        auto found = m_folders.find(osFolder);
        if (found == m_folders.end()) return;
        inotify_rm_watch(m_inotify, found->second.watch);
        m_watches.erase(found->second.watch);
        m_folders.erase(found);
    }

    void ForgetAll() {
        while (!m_folders.empty())
            Forget(m_folders.begin()->first);
    }

    // Applies the names made and removed since the last lookup. The kernel queues
    // a change before the call that made it returns, so nothing done before this
    // lookup is missed.
    void TakeChanges() {
        if (m_inotify < 0) return;
        alignas(inotify_event) char buffer[65536];
        ssize_t got;
        while ((got = read(m_inotify, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                TakeChange(*event);
            }
        }
    }

    void TakeChange(const inotify_event& event) {
        // Changes were lost: nothing learned can be trusted.
        if (event.mask & IN_Q_OVERFLOW) return ForgetAll();
        auto watched = m_watches.find(event.wd);
        if (watched == m_watches.end()) return;
        std::string osFolder = watched->second;
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) return Forget(osFolder);
        FOLDER& folder = m_folders.at(osFolder);
        if (event.len == 0) return;
        if (event.mask & (IN_CREATE | IN_MOVED_TO)) AddName(folder, event.name);
        if (event.mask & (IN_DELETE | IN_MOVED_FROM)) RemoveName(folder, event.name);
    }

    std::mutex m_lock;
    int m_inotify;
    std::map<std::string, FOLDER> m_folders; // by OS path
    std::map<int, std::string> m_watches;    // folder paths by watch
    uint64_t m_uses = 0;
};

std::string FindNameIgnoringCase(const std::string& osFolder, std::string_view name) {
    return FolderNames::Get().Find(osFolder, name);
}

// The OS path of an internal path. Components that exist under another case take
// their on-disk names; from the first missing one on, they stay as given. With
// resolveLast false, the last component stays as given (a new name).
std::string ResolveOsPath(const char* path, bool resolveLast) {
    if (!path || !*path) return {};
    std::string_view text = path;
    std::string exact = ToOsPathText(text);
    if (Exists(exact)) return exact;

    std::vector<std::string_view> parts = SplitPath(text);
    std::string resolved = IsSeparator(text.front()) ? "/" : "";
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string candidate = JoinOsPath(resolved, Cp1252ToUtf8Text(parts[i]));
        bool keepAsGiven = missing || (!resolveLast && i + 1 == parts.size());
        if (!keepAsGiven && !Exists(candidate)) {
            std::string found = FindNameIgnoringCase(resolved, parts[i]);
            if (found.empty())
                missing = true;
            else
                candidate = JoinOsPath(resolved, found);
        }
        resolved = std::move(candidate);
    }
    if (IsSeparator(text.back()) && !parts.empty()) resolved += '/';
    return resolved;
}

std::string WithoutTrailingSlash(std::string osPath) {
    while (osPath.size() > 1 && osPath.back() == '/')
        osPath.pop_back();
    return osPath;
}

std::string_view LastName(std::string_view osPath) {
    while (osPath.size() > 1 && osPath.back() == '/')
        osPath.remove_suffix(1);
    size_t slash = osPath.rfind('/');
    return slash == std::string_view::npos ? osPath : osPath.substr(slash + 1);
}

bool IsHiddenName(std::string_view name) {
    return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

bool IsReadOnly(const struct stat& status) {
    return (status.st_mode & S_IWUSR) == 0;
}

std::string ToFolderText(std::string path) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

std::string FolderFromOs(const char* osPath) {
    return ToFolderText(ToInternalPath(osPath));
}

bool IsFolderOnDisk(const std::string& osPath) {
    struct stat status;
    return stat(osPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whole seconds of a time in milliseconds, rounded down also before 1970.
std::int64_t FloorSeconds(std::int64_t time) {
    return time / 1000 - (time % 1000 < 0 ? 1 : 0);
}

std::int64_t ToMilliseconds(std::int64_t seconds, std::int64_t nanoseconds) {
    return seconds * 1000 + nanoseconds / 1000000;
}

FileInfo ToFileInfo(const struct statx& status, std::string_view name) {
    FileInfo info;
    info.isFolder = S_ISDIR(status.stx_mode);
    info.size = static_cast<std::int64_t>(status.stx_size);
    if ((status.stx_mode & S_IWUSR) == 0) info.attributes |= kAttributeReadOnly;
    if (IsHiddenName(name)) info.attributes |= kAttributeHidden;
    info.lastWriteTime = ToMilliseconds(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec);
    info.creationTime = (status.stx_mask & STATX_BTIME)
                            ? ToMilliseconds(status.stx_btime.tv_sec, status.stx_btime.tv_nsec)
                            : info.lastWriteTime;
    return info;
}

// The mask as Windows' find-first-file reads it: '?' is a DOS question mark, a '*'
// before a '.' a DOS star, a '.' before a wildcard or at the end a DOS dot.
enum class MaskToken : char { Letter, Star, DosStar, DosQuestion, DosDot };

struct MaskItem {
    MaskToken token;
    unsigned char letter; // upper case
};

std::vector<MaskItem> ReadMask(std::string_view mask) {
    std::vector<MaskItem> items;
    for (size_t i = 0; i < mask.size(); ++i) {
        char next = i + 1 < mask.size() ? mask[i + 1] : '\0';
        MaskToken token = MaskToken::Letter;
        if (mask[i] == '*')
            token = next == '.' ? MaskToken::DosStar : MaskToken::Star;
        else if (mask[i] == '?')
            token = MaskToken::DosQuestion;
        else if (mask[i] == '.' && (next == '*' || next == '?' || next == '\0'))
            token = MaskToken::DosDot;
        items.push_back({token, ToUpper(static_cast<unsigned char>(mask[i]))});
    }
    return items;
}

// Matches a name against a mask, remembering each (mask item, name position) tried.
class MaskMatcher {
public:
    MaskMatcher(const std::vector<MaskItem>& mask, std::string_view name)
        : m_mask(mask), m_name(name), m_lastDot(name.rfind('.')),
          m_tried((mask.size() + 1) * (name.size() + 1), 0) {}

    bool Matches(size_t item, size_t at) {
        char& tried = m_tried[item * (m_name.size() + 1) + at];
        if (!tried) tried = MatchesUncached(item, at) ? 2 : 1;
        return tried == 2;
    }

private:
    bool MatchesUncached(size_t item, size_t at) {
        bool atEnd = at == m_name.size();
        if (item == m_mask.size()) return atEnd;
        const MaskItem& m = m_mask[item];
        switch (m.token) {
        case MaskToken::Star:
            return Matches(item + 1, at) || (!atEnd && Matches(item, at + 1));
        case MaskToken::DosStar:
            // Runs up to the name's last '.', never past it.
            return Matches(item + 1, at) || (!atEnd && at != m_lastDot && Matches(item, at + 1));
        case MaskToken::DosQuestion:
            if (atEnd || m_name[at] == '.') return Matches(SkipQuestionMarks(item), at);
            return Matches(item + 1, at + 1);
        case MaskToken::DosDot:
            if (atEnd) return Matches(item + 1, at);
            return m_name[at] == '.' && Matches(item + 1, at + 1);
        case MaskToken::Letter:
            return !atEnd && ToUpper(static_cast<unsigned char>(m_name[at])) == m.letter &&
                   Matches(item + 1, at + 1);
        }
        return false;
    }

    size_t SkipQuestionMarks(size_t item) const {
        while (item < m_mask.size() && m_mask[item].token == MaskToken::DosQuestion)
            ++item;
        return item;
    }

    const std::vector<MaskItem>& m_mask;
    std::string_view m_name;
    size_t m_lastDot;
    std::vector<char> m_tried;
};

bool MatchesMask(const std::vector<MaskItem>& mask, std::string_view name) {
    return MaskMatcher(mask, name).Matches(0, 0);
}

// NTFS order: by the capitals' Unicode values; names equal so are ordered by bytes.
// Each name's capitals are worked out once rather than in every comparison.
void SortAsListed(std::vector<FolderEntry>& entries) {
    struct KEY {
        std::u16string capitals;
        size_t index;
    };
    std::vector<KEY> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        keys[i].index = i;
        for (char c : entries[i].name)
            keys[i].capitals += Cp1252ToUnicode(ToUpper(static_cast<unsigned char>(c)));
    }
    std::sort(keys.begin(), keys.end(), [&entries](const KEY& a, const KEY& b) {
        if (a.capitals != b.capitals) return a.capitals < b.capitals;
        return entries[a.index].name < entries[b.index].name;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const KEY& key : keys)
        sorted.push_back(std::move(entries[key.index]));
    entries = std::move(sorted);
}

// Fills the entry's kind from its directory record; false when it vanished meanwhile.
bool ReadEntryKind(int folder, const dirent& found, FolderEntry& entry) {
    struct stat status;
    unsigned char type = found.d_type;
    if (type == DT_UNKNOWN) {
        if (fstatat(folder, found.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
        type = S_ISLNK(status.st_mode) ? DT_LNK : S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
    }
    entry.isLink = type == DT_LNK;
    entry.isFolder = type == DT_DIR;
    if (entry.isLink)
        entry.isFolder = fstatat(folder, found.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    return true;
}

// With keepUnmatched, every entry is kept and marked whether the mask matches it.
std::vector<FolderEntry> ListMatching(const std::string& osFolder,
                                      const std::vector<MaskItem>& mask, bool keepUnmatched) {
    std::vector<FolderEntry> entries;
    DIR* folder = opendir(osFolder.empty() ? "." : osFolder.c_str());
    if (!folder) return entries;
    while (const dirent* found = readdir(folder)) {
        std::string_view onDisk = found->d_name;
        FolderEntry entry;
        if (onDisk == "." || onDisk == ".." || !ToCp1252Exactly(onDisk, entry.name)) continue;
        entry.matchesMask = MatchesMask(mask, entry.name);
        if ((!entry.matchesMask && !keepUnmatched) || !ReadEntryKind(dirfd(folder), *found, entry))
            continue;
        entry.isHidden = IsHiddenName(onDisk);
        entries.push_back(std::move(entry));
    }
    closedir(folder);
    SortAsListed(entries);
    return entries;
}

// The entry that a path names, its "." and ".." parts already resolved.
std::optional<FolderEntry> FindNamed(const char* path) {
    std::string os = ResolveOsPath(path, /*resolveLast=*/true);
    struct stat status;
    if (lstat(os.c_str(), &status) != 0) return std::nullopt;
    FolderEntry entry;
    std::string_view onDisk = LastName(os);
    if (!ToCp1252Exactly(onDisk, entry.name)) return std::nullopt;
    entry.isLink = S_ISLNK(status.st_mode);
    entry.isFolder = entry.isLink ? IsFolderOnDisk(os) : S_ISDIR(status.st_mode);
    entry.isHidden = IsHiddenName(onDisk);
    return entry;
}

// The file a link at the OS path names, a relative one read from the link's folder;
// "" with the error when it cannot be read.
std::string ReadOsLink(const std::string& osLink) {
    char target[PATH_MAX];
    const ssize_t length = readlink(osLink.c_str(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target) {
        if (length >= 0) errno = ENAMETOOLONG;
        return {};
    }
    std::string file(target, size_t(length));
    const size_t slash = osLink.rfind('/');
    if (file.front() != '/' && slash != std::string::npos) file.insert(0, osLink, 0, slash + 1);
    return file;
}

// A file a link names, from its folder's own path: without the ".." of relative links.
std::string FromOwnFolder(const std::string& linked) {
    const size_t slash = linked.rfind('/');
    char* folder = slash == std::string::npos
                       ? nullptr
                       : realpath(linked.substr(0, slash + 1).c_str(), nullptr);
    if (!folder) return linked;
    std::string file = JoinOsPath(folder, linked.substr(slash + 1));
    std::free(folder);
    return file;
}

// The first part of the OS path that the system gives up on for its links (ELOOP),
// the path itself included; "" when there is none.
std::string FindOsLinkLoopStart(const std::string& osPath) {
    struct stat status;
    if (stat(osPath.c_str(), &status) == 0 || errno != ELOOP) return {};
    for (size_t slash = osPath.find('/', 1); slash != std::string::npos;
         slash = osPath.find('/', slash + 1)) {
        const std::string part = osPath.substr(0, slash);
        if (stat(part.c_str(), &status) != 0 && errno == ELOOP) return part;
    }
    return osPath;
}

// Writes the source's bytes into the target: exactly as many as it held at the start.
// A source cut short, grown or written meanwhile would give a copy that matches it at
// no moment.
CopyFault CopyBytes(std::FILE* source, const struct stat& start, AtomicFileWriter& target) {
    char buffer[kCopyPiece];
    off_t done = 0;
    while (done < start.st_size) {
        const size_t piece = size_t(std::min<off_t>(off_t(sizeof buffer), start.st_size - done));
        const size_t count = std::fread(buffer, 1, piece, source);
        if (count == 0) break;
        if (!target.Write(buffer, count)) return CopyFault::Target;
        done += off_t(count);
    }
    struct stat end;
    if (std::ferror(source) || fstat(fileno(source), &end) != 0) return CopyFault::Source;
    if (done < start.st_size || end.st_size != start.st_size ||
        end.st_mtim.tv_sec != start.st_mtim.tv_sec ||
        end.st_mtim.tv_nsec != start.st_mtim.tv_nsec) {
        errno = EAGAIN;
        return CopyFault::SourceChanged;
    }
    return CopyFault::None;
}

// fopen's open, refusing a link as the last part of the path.
std::FILE* OpenWithoutFollowing(const std::string& osPath, const char* mode) {
    bool update = std::strchr(mode, '+') != nullptr;
    int flags = O_CLOEXEC | O_NOFOLLOW | (update ? O_RDWR : 0);
    if (mode[0] == 'w') flags |= (update ? 0 : O_WRONLY) | O_CREAT | O_TRUNC;
    if (mode[0] == 'a') flags |= (update ? 0 : O_WRONLY) | O_CREAT | O_APPEND;
    if (std::strchr(mode, 'x')) flags |= O_EXCL;
    int file = open(osPath.c_str(), flags, 0666);
    if (file < 0) return nullptr;
    std::FILE* stream = fdopen(file, mode);
    if (!stream) close(file);
    return stream;
}

// The folder a user-dirs key names ("XDG_DOCUMENTS_DIR"), "" when unset.
std::string ReadUserFolderSetting(const std::string& osHome, std::string_view key) {
    std::ifstream settings(GetConfigHome() + "/user-dirs.dirs");
    const std::string prefix = std::string(key) + "=\"";
    for (std::string line; std::getline(settings, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) value = osHome + value.substr(5);
        return value;
    }
    return {};
}

// The user folder of the key, else home's folder of that name, else home.
std::string GetUserFolder(std::string_view key, const char* defaultName) {
    std::string home = GetOsHomeFolder();
    if (home.empty()) return {};
    for (const std::string& folder : {ReadUserFolderSetting(home, key), home + "/" + defaultName})
        if (!folder.empty() && IsFolderOnDisk(folder)) return FolderFromOs(folder.c_str());
    return FolderFromOs(home.c_str());
}

} // namespace

std::string ToInternalPath(const char* osPath) {
    std::string text;
    if (!osPath || !ToCp1252Exactly(osPath, text)) return {};
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string ToOsPath(const char* path) {
    return ResolveOsPath(path, /*resolveLast=*/true);
}

std::string ToOsPathAsWritten(const char* path) {
    return path ? ToOsPathText(path) : std::string();
}

std::string FollowOsLinks(const std::string& osPath) {
    std::string file = osPath;
    for (int step = 0;; step++) {
        struct stat status;
        if (lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file;
        if (step == kMostLinksFollowed) break;
        file = ReadOsLink(file);
        if (file.empty()) return {};
    }
    errno = ELOOP;
    return {};
}

std::string GetFullPath(const char* path) {
    if (!path || !*path) return {};
    std::string_view text = path;
    std::string base = IsSeparator(text.front()) ? "" : GetCurrentFolder();
    if (base.empty() && !IsSeparator(text.front())) return {};
    std::vector<std::string_view> parts;
    for (std::string_view source : {std::string_view(base), text}) {
        for (std::string_view part : SplitPath(source)) {
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (part != ".") {
                parts.push_back(part);
            }
        }
    }
    std::string full;
    for (std::string_view part : parts)
        full.append("\\").append(part);
    if (full.empty() || IsSeparator(text.back())) full += '\\';
    return full;
}

std::string GetCanonicalPath(const char* path) {
    std::string os = ToOsPath(path);
    if (os.empty()) return {};
    char* real = realpath(os.c_str(), nullptr);
    if (!real) return {};
    std::string text = ToInternalPath(real);
    std::free(real);
    return text;
}

std::string GetCurrentFolder() {
    char* folder = getcwd(nullptr, 0);
    if (!folder) return {};
    std::string text = FolderFromOs(folder);
    std::free(folder);
    return text;
}

bool SetCurrentFolder(const char* path) {
    std::string os = ToOsPath(path);
    return !os.empty() && chdir(os.c_str()) == 0;
}

std::string GetHomeFolder() {
    return FolderFromOs(GetOsHomeFolder().c_str());
}

std::string GetDocumentsFolder() {
    return GetUserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::string GetDesktopFolder() {
    return GetUserFolder("XDG_DESKTOP_DIR", "Desktop");
}

std::string GetTempFolder() {
    const char* temp = std::getenv("TMPDIR");
    return FolderFromOs(temp && *temp && IsFolderOnDisk(temp) ? temp : "/tmp");
}

std::string GetExecutablePath() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
    path.resize(static_cast<size_t>(length));
    return ToInternalPath(path.c_str());
}

std::optional<FileInfo> GetFileInfo(const char* path) {
    std::string os = ToOsPath(path);
    if (os.empty()) return std::nullopt;
    struct statx status;
    if (statx(AT_FDCWD, os.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    return ToFileInfo(status, LastName(os));
}

bool SetReadOnly(const char* path, bool readOnly) {
    std::string os = ToOsPath(path);
    struct stat status;
    if (os.empty() || stat(os.c_str(), &status) != 0) return false;
    mode_t mode = status.st_mode & 07777;
    mode = readOnly ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    return chmod(os.c_str(), mode) == 0;
}

bool SetLastWriteTime(const char* path, std::int64_t time) {
    std::string os = ToOsPath(path);
    if (os.empty()) return false;
    std::int64_t seconds = FloorSeconds(time);
    timespec times[2] = {{0, UTIME_OMIT}, {}};
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>((time - seconds * 1000) * 1000000);
    return utimensat(AT_FDCWD, os.c_str(), times, 0) == 0;
}

bool IsSameFile(const char* path, const char* otherPath) {
    std::string os = ToOsPath(path);
    std::string otherOs = ToOsPath(otherPath);
    struct stat status;
    struct stat otherStatus;
    return !os.empty() && !otherOs.empty() && stat(os.c_str(), &status) == 0 &&
           stat(otherOs.c_str(), &otherStatus) == 0 && status.st_dev == otherStatus.st_dev &&
           status.st_ino == otherStatus.st_ino;
}

std::optional<LinkedFile> FindLinkedFile(const char* path) {
    const std::string os = WithoutTrailingSlash(ToOsPath(path));
    std::string linked = os.empty() ? std::string() : FollowOsLinks(os);
    if (linked.empty() || linked == os) return std::nullopt;
    linked = FromOwnFolder(linked);
    LinkedFile file;
    file.path = ToInternalPath(linked.c_str());
    if (file.path.empty()) return std::nullopt;
    struct stat status;
    file.exists = lstat(linked.c_str(), &status) == 0;
    return file;
}

std::optional<LinkLoop> FindLinkLoop(const char* path) {
    const std::string os = WithoutTrailingSlash(ToOsPath(path));
    const std::string start = os.empty() ? std::string() : FindOsLinkLoopStart(os);
    if (start.empty()) return std::nullopt;
    LinkLoop loop;
    loop.inFolder = start != os;
    // Links are told apart by their own files, however a chain spells their names.
    std::set<std::pair<dev_t, ino_t>> followed;
    std::string link = start;
    std::string file = start;
    for (int step = 0; step <= kMostLinksFollowed; step++) {
        struct stat status;
        if (lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        if (!followed.insert({status.st_dev, status.st_ino}).second) break;
        link = file;
        if (step == kMostLinksFollowed) {
            loop.tooMany = true;
            break;
        }
        file = ReadOsLink(file);
        if (file.empty()) break;
    }
    loop.link = ToInternalPath(FromOwnFolder(link).c_str());
    if (loop.link.empty()) return std::nullopt;
    return loop;
}

namespace {

// With marked, the whole folder is listed and each entry marked whether the mask
// matches it; otherwise only matching entries are listed.
std::vector<FolderEntry> ListPattern(const char* pattern, bool marked) {
    // "." and ".." parts are resolved on the text first, as Windows does: a named
    // ".." is the folder above, and the root names no entry.
    std::string full = GetFullPath(pattern);
    std::string_view text = full;
    size_t split = text.find_last_of('\\') + 1;
    std::string_view mask = text.substr(split);
    if (mask.empty()) return {};
    if (!marked && mask.find_first_of("*?") == std::string_view::npos) {
        // A mask without wildcards names one entry: look it up rather than list the folder.
        std::optional<FolderEntry> named = FindNamed(full.c_str());
        return named ? std::vector<FolderEntry>{*named} : std::vector<FolderEntry>{};
    }
    std::string folder(text.substr(0, split));
    return ListMatching(ToOsPath(folder.c_str()), ReadMask(mask), marked);
}

} // namespace

std::vector<FolderEntry> ListFolder(const char* pattern) {
    return ListPattern(pattern, /*marked=*/false);
}

std::vector<FolderEntry> ListFolderMarked(const char* pattern) {
    return ListPattern(pattern, /*marked=*/true);
}

std::optional<FolderEntry> FindEntry(const char* path) {
    std::string full = GetFullPath(path);
    if (full.empty()) return std::nullopt;
    return FindNamed(full.c_str());
}

FolderCreation CreateFolder(const char* path) {
    std::string os = ToOsPath(path);
    if (os.empty()) return FolderCreation::Failed;
    if (mkdir(os.c_str(), 0777) == 0) return FolderCreation::Created;
    return errno == ENOENT ? FolderCreation::ParentMissing : FolderCreation::Failed;
}

std::string CreateUniqueFolder(const char* pathPrefix) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kLength = 6;
    constexpr int kAttempts = 100;
    const std::string prefix = ToOsPath(pathPrefix);
    if (prefix.empty()) {
        errno = ENOENT;
        return {};
    }
    std::random_device device;
    std::uniform_int_distribution<size_t> letter(0, kLetters.size() - 1);
    for (int attempt = 0; attempt < kAttempts; attempt++) {
        std::string name = prefix;
        for (int i = 0; i < kLength; i++)
            name += kLetters[letter(device)];
        if (mkdir(name.c_str(), 0777) == 0) {
            std::string path = ToInternalPath(name.c_str());
            if (path.empty()) {
                rmdir(name.c_str());
                errno = EILSEQ;
            }
            return path;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

bool RemoveFolder(const char* path) {
    std::string os = WithoutTrailingSlash(ToOsPath(path));
    struct stat status;
    if (os.empty() || lstat(os.c_str(), &status) != 0) return false;
    if (S_ISLNK(status.st_mode)) return IsFolderOnDisk(os) && unlink(os.c_str()) == 0;
    return S_ISDIR(status.st_mode) && rmdir(os.c_str()) == 0;
}

bool DeleteFile(const char* path) {
    std::string os = ToOsPath(path);
    struct stat status;
    if (os.empty() || lstat(os.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
    if (!S_ISLNK(status.st_mode) && IsReadOnly(status)) {
        errno = EACCES;
        return false;
    }
    return unlink(os.c_str()) == 0;
}

bool RenamePath(const char* path, const char* newPath) {
    std::string os = WithoutTrailingSlash(ToOsPath(path));
    std::string newOs = WithoutTrailingSlash(ResolveOsPath(newPath, /*resolveLast=*/false));
    struct stat status;
    if (os.empty() || newOs.empty() || lstat(os.c_str(), &status) != 0) return false;
    // The new name may exist only as this very entry, in another case.
    std::string taken = WithoutTrailingSlash(ToOsPath(newPath));
    struct stat takenStatus;
    if (lstat(taken.c_str(), &takenStatus) == 0 &&
        (takenStatus.st_dev != status.st_dev || takenStatus.st_ino != status.st_ino)) {
        errno = EEXIST;
        return false;
    }
    struct stat newStatus;
    if (lstat(newOs.c_str(), &newStatus) == 0) return rename(os.c_str(), newOs.c_str()) == 0;
    // A name another program takes meanwhile is still not replaced.
    if (renameat2(AT_FDCWD, os.c_str(), AT_FDCWD, newOs.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return errno == EINVAL && rename(os.c_str(), newOs.c_str()) == 0;
}

bool CopyFile(const char* path, const char* newPath, CopyFault* fault) {
    CopyFault failed = CopyFault::Source;
    std::FILE* source = OpenFile(path, "rb");
    struct stat status;
    if (source && fstat(fileno(source), &status) == 0) {
        AtomicFileWriter target;
        failed = target.Open(newPath) ? CopyBytes(source, status, target) : CopyFault::Target;
        if (failed == CopyFault::None && !target.Commit()) failed = CopyFault::Target;
    }
    const int error = errno;
    if (source) std::fclose(source);
    if (failed == CopyFault::None) {
        const std::string newOs = ToOsPath(newPath);
        timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        if (utimensat(AT_FDCWD, newOs.c_str(), times, 0) != 0 ||
            chmod(newOs.c_str(), status.st_mode & 07777) != 0)
            failed = CopyFault::Target;
    } else {
        errno = error;
    }
    if (fault) *fault = failed;
    return failed == CopyFault::None;
}

std::string CreateTempFile() {
    std::string os = ToOsPath(GetTempFolder().c_str());
    if (os.empty()) return {};
    std::string name = JoinOsPath(os, "tmpXXXXXX.tmp");
    int file = mkostemps(name.data(), 4, O_CLOEXEC);
    if (file < 0) return {};
    close(file);
    std::string path = ToInternalPath(name.c_str());
    if (path.empty()) unlink(name.c_str());
    return path;
}

std::string CreateSecretFile(const std::string& bytes) {
    std::string os = ToOsPath(GetTempFolder().c_str());
    if (os.empty()) return {};
    std::string name = JoinOsPath(os, "tmpXXXXXX.tmp");
    // Made with the user's bits alone, and written through the same descriptor.
    int file = mkostemps(name.data(), 4, O_CLOEXEC);
    if (file < 0) return {};
    bool written = fchmod(file, S_IRUSR | S_IWUSR) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        ssize_t count = write(file, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += size_t(count);
    }
    written = close(file) == 0 && written;
    std::string path = written ? ToInternalPath(name.c_str()) : std::string();
    if (path.empty()) unlink(name.c_str());
    return path;
}

std::FILE* OpenFile(const char* path, const char* mode, bool followLinks) {
    std::string os = ToOsPath(path);
    if (os.empty() || !mode || !*mode) return nullptr;
    struct stat status;
    bool writes = std::strpbrk(mode, "wa+") != nullptr;
    bool exists = stat(os.c_str(), &status) == 0;
    // Opening a named pipe waits for a writer that may never come; Windows has none.
    if (exists && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
        errno = EINVAL;
        return nullptr;
    }
    if (writes && exists && !S_ISDIR(status.st_mode) && IsReadOnly(status)) {
        errno = EACCES;
        return nullptr;
    }
    std::FILE* file = followLinks ? std::fopen(os.c_str(), (std::string(mode) + 'e').c_str())
                                  : OpenWithoutFollowing(os, mode);
    if (!file) return nullptr;
    // stdio opens a folder for reading; Windows refuses, and so do we.
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

bool ResizeOpenFile(std::FILE* file, std::int64_t size) {
    return file && size >= 0 && std::fflush(file) == 0 &&
           ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

bool SeekOpenFile(std::FILE* file, std::int64_t offset, int origin) {
    return file && fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

std::int64_t TellOpenFile(std::FILE* file) {
    return file ? std::int64_t(ftello(file)) : -1;
}

} // namespace platform
