/*
 * Opens files, programs and addresses, moves items to the trash and writes desktop entries that
 * serve as shortcuts. Paths come in as the program writes them and pass through ToOsPath before
 * the system calls see them. ShellOpen either runs the target itself or hands it to the opener
 * program, a process-wide setting kept under a lock. MoveToTrash resolves the item's folder, lets
 * FindTrash pick a trash folder on the same file system, then MoveIntoTrash records the item and
 * renames it. WriteShortcut builds the entry as text, writes it in one step and then marks it
 * executable.
 */
#include "platform/Shell.h"

#include "platform/AtomicFileWriter.h"
#include "platform/CodePage.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/XdgFolders.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Guards OpenerProgram, which is read and set only through GetOpenerProgram and SetOpenerProgram.
std::mutex OpenerLock;
std::string OpenerProgram = "xdg-open";

// Folders carry execute bits too, so the regular file test keeps them from being run as programs.
// stat follows links, so a link to a program counts.
bool IsExecutableFile(const std::string& osPath) {
    struct stat status;
    return stat(osPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(osPath.c_str(), X_OK) == 0;
}

// "scheme:..." with a scheme of two characters at least, so that "C:" is none.
bool IsAddress(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha((unsigned char)text[0]))
        return false;
    // A character that no scheme may hold rules the text out: "notes/a:b" has its colon at 7 but
    // fails at the slash.
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = text[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool HasSeparator(std::string_view text) {
    return text.find_first_of("\\/") != std::string_view::npos;
}

bool RunOpener(const std::string& osTarget, bool wait) {
    // Only the opener's name is converted; the target is already in the system's form and is added
    // afterwards so that it isn't converted twice.
    std::vector<std::string> arguments = ToOsArguments({GetOpenerProgram()});
    arguments.push_back(osTarget);
    return RunOsProgram(arguments, nullptr, wait);
}

// Every byte but letters, digits and "-_.~/" as %XX: a path in a URI.
std::string EncodePath(std::string_view osPath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The bytes must be unsigned: a negative char would break isalnum and the index into kHex. A
    // space, 0x20, becomes "%20".
    for (unsigned char c : osPath) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

// "/a/b" gives "/a"; "/a" and a name without a slash both give "/", which ends the climbs in
// MakeFolders and FindTopFolder.
std::string ParentOf(const std::string& osPath) {
    size_t slash = osPath.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : osPath.substr(0, slash);
}

// The folder must not be empty, since back() needs a character. "/" gets no second slash.
std::string Join(const std::string& folder, std::string_view name) {
    return folder.back() == '/' ? folder + std::string(name) : folder + '/' + std::string(name);
}

// Makes the folder and its missing parents; true when it is a folder then.
bool MakeFolders(const std::string& osPath, mode_t mode) {
    struct stat status;
    if (stat(osPath.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    if (osPath != "/" && !MakeFolders(ParentOf(osPath), 0700)) return false;
    // EEXIST means someone made the name after the stat above; that is success as long as it is a
    // folder.
    return mkdir(osPath.c_str(), mode) == 0 ||
           (errno == EEXIST && stat(osPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

// A trash folder with its "files" and "info" folders, on the given file system. It
// must be the user's own folder, not a link that someone else laid there.
bool PrepareTrash(const std::string& trash, dev_t device) {
    struct stat status;
    // MakeFolders follows links, so lstat looks at the trash itself afterwards. The device must
    // match because rename cannot move an item between file systems.
    return MakeFolders(trash, 0700) && MakeFolders(trash + "/files", 0700) &&
           MakeFolders(trash + "/info", 0700) && lstat(trash.c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == getuid() && status.st_dev == device;
}

struct TRASH {
    std::string folder;
    std::string top; // what a relative Path starts from; "" for absolute ones
};

// The highest folder above osPath on the same file system.
std::string FindTopFolder(const std::string& osPath, dev_t device) {
    std::string folder = ParentOf(osPath);
    struct stat status;
    // With a file system mounted at /mnt/disk, "/mnt/disk/a/b" starts at "/mnt/disk/a", climbs to
    // "/mnt/disk" and stops there, as "/mnt" is on another device.
    while (folder != "/") {
        std::string parent = ParentOf(folder);
        if (stat(parent.c_str(), &status) != 0 || status.st_dev != device) break;
        folder = parent;
    }
    return folder;
}

// The home trash when it is on the item's file system; else $top/.Trash/$uid when
// $top/.Trash is a sticky folder, not a link; else $top/.Trash-$uid.
bool FindTrash(const std::string& osPath, dev_t device, TRASH& trash) {
    std::string dataHome = GetDataHome();
    if (!dataHome.empty() && PrepareTrash(dataHome + "/Trash", device)) {
        trash = {dataHome + "/Trash", ""};
        return true;
    }
    std::string top = FindTopFolder(osPath, device);
    std::string uid = std::to_string(getuid());
    struct stat status;
    std::string shared = Join(top, ".Trash");
    if (lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
        (status.st_mode & S_ISVTX) && PrepareTrash(shared + "/" + uid, device)) {
        trash = {shared + "/" + uid, top};
        return true;
    }
    std::string own = Join(top, ".Trash-" + uid);
    if (!PrepareTrash(own, device)) return false;
    trash = {own, top};
    return true;
}

std::string MakeTrashInfo(const std::string& osPath, const TRASH& trash) {
    std::string path = osPath;
    // The closing slash keeps "/mnt/disk" from matching "/mnt/disk2/a". Under that top,
    // "/mnt/disk/a b" is recorded as "a%20b"; with an empty top the path stays absolute.
    std::string under = trash.top == "/" ? "/" : trash.top + "/";
    if (!trash.top.empty() && path.compare(0, under.size(), under) == 0)
        path = path.substr(under.size());
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char date[32];
    strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + EncodePath(path) + "\nDeletionDate=" + date + "\n";
}

bool WriteWhole(int file, const std::string& text) {
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from done. A result of zero counts
    // as failure, or the loop might never end.
    while (done < text.size()) {
        ssize_t written = write(file, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

// Claims a free name with its info file, then moves the item under that name.
bool MoveIntoTrash(const std::string& osPath, const TRASH& trash) {
    std::string base(osPath.substr(osPath.rfind('/') + 1));
    std::string info = MakeTrashInfo(osPath, trash);
    // The names tried are "a.txt", "a.txt.2", "a.txt.3" and so on up to "a.txt.9999".
    for (int n = 1; n < 10000; ++n) {
        std::string name = n == 1 ? base : base + "." + std::to_string(n);
        std::string infoPath = trash.folder + "/info/" + name + ".trashinfo";
        std::string filePath = trash.folder + "/files/" + name;
        // O_EXCL makes the claim atomic: of two processes after the same name, one gets EEXIST and
        // tries the next.
        int file = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        struct stat status;
        // rename would silently replace a file left there without an info file, so such a name is
        // given up and the next one tried.
        bool taken = lstat(filePath.c_str(), &status) == 0;
        bool written = !taken && WriteWhole(file, info);
        bool closed = close(file) == 0;
        if (!taken && written && closed && rename(osPath.c_str(), filePath.c_str()) == 0)
            return true;
        // The item hasn't moved, so its record must not stay behind. Any failure other than a
        // taken name ends the search.
        unlink(infoPath.c_str());
        if (!taken) return false;
    }
    return false;
}

// The shortcut's file name without the launcher extension, as UTF-8.
std::string GetShortcutName(std::string_view path) {
    // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
    std::string_view name = path.substr(path.find_last_of("\\/") + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        std::string_view suffix = name.substr(dot + 1);
        std::string_view wanted = kShortcutExtension;
        bool same = suffix.size() == wanted.size();
        // Only the suffix is lowered, so kShortcutExtension has to be lower case, and without its
        // dot.
        for (size_t i = 0; same && i < suffix.size(); ++i)
            same = std::tolower((unsigned char)suffix[i]) == wanted[i];
        if (same) name = name.substr(0, dot);
    }
    return Cp1252ToUtf8Text(name);
}

std::string WithoutTrailingSlash(std::string osPath) {
    while (osPath.size() > 1 && osPath.back() == '/')
        osPath.pop_back();
    return osPath;
}

} // namespace

// Null or an empty string brings back the default.
void SetOpenerProgram(const char* program) {
    std::lock_guard<std::mutex> lock(OpenerLock);
    OpenerProgram = program && *program ? program : "xdg-open";
}

std::string GetOpenerProgram() {
    std::lock_guard<std::mutex> lock(OpenerLock);
    return OpenerProgram;
}

bool ShellOpen(const char* target, const std::vector<std::string>& arguments, const char* folder,
               bool wait) {
    if (!target || !*target) return false;
    std::string full = GetFullPath(target);
    std::string os = ToOsPath(full.c_str());
    // An existing file wins over an address of the same spelling.
    bool exists = !os.empty() && access(os.c_str(), F_OK) == 0;
    if (exists && IsExecutableFile(os)) {
        std::vector<std::string> program = {full};
        program.insert(program.end(), arguments.begin(), arguments.end());
        // The arguments reach only a program; the opener gets nothing but the target.
        return RunProgram(program, folder, wait);
    }
    if (exists) return RunOpener(os, wait);
    if (IsAddress(target)) return RunOpener(Cp1252ToUtf8Text(target), wait);
    // A path that leads to no file fails here; a bare name is left to RunProgram.
    if (HasSeparator(target)) return false;
    std::vector<std::string> program = {target};
    program.insert(program.end(), arguments.begin(), arguments.end());
    return RunProgram(program, folder, wait);
}

bool MoveToTrash(const char* path) {
    // A trailing slash would leave an empty name after the last one, and would make lstat follow a
    // link.
    std::string os = WithoutTrailingSlash(ToOsPath(path));
    struct stat status;
    // Refuses an empty path, "/" and relative paths. lstat describes a link itself, so the link is
    // what goes to the trash, even when its target is gone.
    if (os.size() < 2 || os[0] != '/' || lstat(os.c_str(), &status) != 0) return false;
    // The folders above as they really are: a link on the way would put the top of
    // the file system, and so the trash and the path it records, in the wrong place.
    char* parent = realpath(ParentOf(os).c_str(), nullptr);
    if (!parent) return false;
    // Only the parent is resolved; resolving the last name as well would move a link's target
    // instead.
    os = Join(parent, os.substr(os.rfind('/') + 1));
    std::free(parent);
    TRASH trash;
    return FindTrash(os, status.st_dev, trash) && MoveIntoTrash(os, trash);
}

bool WriteShortcut(const char* shortcutPath, const char* targetPath, const char* workingFolder,
                   const char* description) {
    if (!shortcutPath || !*shortcutPath) return false;
    std::string target = ToOsPath(targetPath);
    if (target.empty()) return false;
    std::string entry = "[Desktop Entry]\nVersion=1.0\n";
    bool program = IsExecutableFile(target);
    entry += program ? "Type=Application\n" : "Type=Link\n";
    entry += "Name=" + EscapeDesktopValue(GetShortcutName(shortcutPath)) + "\n";
    if (description && *description)
        entry += "Comment=" + EscapeDesktopValue(Cp1252ToUtf8Text(description)) + "\n";
    if (program) {
        // Two layers, in this order: quoting for the Exec command line, then escaping for the
        // entry's value.
        entry += "Exec=" + EscapeDesktopValue(QuoteExecArgument(target)) + "\n";
        std::string folder = WithoutTrailingSlash(ToOsPath(workingFolder));
        if (!folder.empty()) entry += "Path=" + EscapeDesktopValue(folder) + "\n";
        entry += "Terminal=false\n";
    } else {
        entry += "URL=file://" + EncodePath(target) + "\n";
    }
    if (!WriteFileAtomic(shortcutPath, entry.data(), entry.size())) return false;
    std::string os = ToOsPath(shortcutPath);
    struct stat status;
    // Each read bit is copied to the execute bit of the same class: 0644 becomes 0755 and 0600
    // becomes 0700. If this step fails the result is false, though the shortcut is already
    // written.
    return stat(os.c_str(), &status) == 0 &&
           chmod(os.c_str(), (status.st_mode & 07777) | ((status.st_mode & 0444) >> 2)) == 0;
}

} // namespace platform
