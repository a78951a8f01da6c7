#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/CopyFault.h"

// The program's one door to the file system. Every path given and answered is an
// internal path: Windows-1252 text with '\' separators ('/' is taken too); an
// absolute one starts with '\', the root of the file system. A component that does
// not exist with the exact case is looked up without regard to case, so projects
// made on Windows open; a new name is made inside the folder that exists already.
// Such lookups cost the same in folders of any size: the names of folders looked
// in are kept, and kept true by watching the folders for names made and removed.
// Null paths count as empty. Nothing here runs a command.
namespace platform {

// Edges: paths that come from or go to the command line, the environment, dialogs
// and other programs.
// The internal form of an OS path; "" when a name holds a character Windows-1252
// lacks, a '\' or malformed UTF-8, since such a path cannot be given back.
std::string ToInternalPath(const char* osPath);
// The OS path (UTF-8, '/') of an internal path, existing components in their
// on-disk case.
std::string ToOsPath(const char* path);
// The OS path of an internal path as it is written, the disk not consulted: an
// open tries it first and asks ToOsPath only when nothing has that exact name.
std::string ToOsPathAsWritten(const char* path);

// The most links one after another that the system follows, as it opens a path.
constexpr int kMostLinksFollowed = 40;

// The file that a link at the OS path names, through links to links, whether that
// file is there or not; the path itself when it is no link. "" with errno ELOOP when
// the links go round or run on past kMostLinksFollowed, or with the error of a link
// that cannot be read.
std::string FollowOsLinks(const std::string& osPath);

// The absolute form of a path, made on the text alone: a relative path is taken
// from the current folder, "." and ".." parts are resolved, separators become '\'
// and repeated ones one. A trailing separator stays. "" for an empty path.
std::string GetFullPath(const char* path);

// The absolute path of an existing file or folder with every link resolved and
// each name as it is on disk; "" when it does not exist.
std::string GetCanonicalPath(const char* path);

// Folders of the process and the user, each ending with '\'; "" when unknown or
// when Windows-1252 cannot hold them.
std::string GetCurrentFolder();
bool SetCurrentFolder(const char* path);
std::string GetHomeFolder();
std::string GetDocumentsFolder(); // XDG documents folder, else ~/Documents, else home
std::string GetDesktopFolder();   // XDG desktop folder, else ~/Desktop, else home
std::string GetTempFolder();      // $TMPDIR, else /tmp
std::string GetExecutablePath();  // the program file itself

// Attribute bits, as Windows numbers them. Hidden: the name begins with '.'.
// Read-only: the owner may not write. No file is a system file here.
constexpr int kAttributeReadOnly = 0x1;
constexpr int kAttributeHidden = 0x2;
constexpr int kAttributeSystem = 0x4;

// File times are milliseconds since 1970-01-01 00:00 UTC.
struct FileInfo {
    bool isFolder = false;         // a folder, or a link to one
    std::int64_t size = 0;         // bytes
    int attributes = 0;            // kAttribute... bits
    std::int64_t creationTime = 0; // the last-write time where the file system keeps none
    std::int64_t lastWriteTime = 0;
};

// Links are followed; nothing when the path does not exist.
std::optional<FileInfo> GetFileInfo(const char* path);
bool SetReadOnly(const char* path, bool readOnly);
bool SetLastWriteTime(const char* path, std::int64_t time);
// True when both paths name the same existing file or folder.
bool IsSameFile(const char* path, const char* otherPath);

// The file that a link in the path's place names, through links to links.
struct LinkedFile {
    std::string path;    // internal
    bool exists = false; // a link that leads nowhere names a file that is not there
};
// Nothing when the path is no link, when the links go round, or when the internal
// form cannot hold the name.
std::optional<LinkedFile> FindLinkedFile(const char* path);

// Where the links on the way to a path go round, or run on past kMostLinksFollowed.
struct LinkLoop {
    std::string link;      // internal: the link that leads back, or the first past the limit
    bool tooMany = false;  // a chain past the limit that does not go round
    bool inFolder = false; // met on the way to the path's folder, not at the path itself
};
// Nothing when the system does not give up on the path's links, or when the internal
// form cannot hold the link's name.
std::optional<LinkLoop> FindLinkLoop(const char* path);

struct FolderEntry {
    std::string name;      // Windows-1252
    bool isFolder = false; // a folder, or a link to one
    bool isHidden = false;
    bool isLink = false; // a symbolic link: a walk must not descend into it
    bool matchesMask = true;
};

// The entries that a pattern (folder part followed by a mask) matches, as Windows'
// find-first-file finds them: the mask is matched without regard to case, '*'
// matches any run of characters, '?' one character (none before a '.' or at the
// end), "*.*" everything and "*." names without a dot. "." and "..", and names
// the internal form cannot hold, are left out. Sorted by name without regard to
// case, as NTFS lists them. Empty when the folder is missing or the mask is empty.
// The pattern's own "." and ".." parts are resolved on its text first, so a named
// ".." finds the folder above.
std::vector<FolderEntry> ListFolder(const char* pattern);
// Every entry of the pattern's folder, as a mask of "*.*" lists them, each marked
// whether the pattern's own mask (with wildcards) matches it: one pass serves a walk
// that keeps the matching names and descends into every folder.
std::vector<FolderEntry> ListFolderMarked(const char* pattern);
// The entry a path names, as a listing shows it; its last part is a name, never a
// mask, and a link there is the link itself. Nothing when it does not exist.
std::optional<FolderEntry> FindEntry(const char* path);

// Changes. Each answers whether it succeeded.
enum class FolderCreation { Created, ParentMissing, Failed };
// Makes one folder; Failed also when the name exists.
FolderCreation CreateFolder(const char* path);
// Makes a new folder named the path followed by characters of its own choosing, as
// mkdir makes one (the user's mask applied), and answers its path; "" with errno
// saying why when it cannot.
std::string CreateUniqueFolder(const char* pathPrefix);
// Removes an empty folder, or a link to a folder (the link only).
bool RemoveFolder(const char* path);
// Deletes a file; fails on a folder and on a read-only file, as Windows does.
bool DeleteFile(const char* path);
// Renames a file or folder. Fails when another file or folder has the new name;
// a change of letter case alone is done.
bool RenamePath(const char* path, const char* newPath);
// Copies a file over the target through a temporary beside it; keeps the source's
// permissions and last-write time. The copy holds exactly the bytes the source had
// when it began: a source of another size or last-write time by the end fails it
// (errno EAGAIN, the system's "try again"), the target left as it was. Fails when the
// target is read-only. fault, when given, tells which side failed; errno says why.
bool CopyFile(const char* path, const char* newPath, CopyFault* fault = nullptr);
// Makes a new empty file "tmp<unique>.tmp" in the temp folder and answers its
// path, or "". The caller deletes it.
std::string CreateTempFile();
// The same file, readable and writable by the user alone, holding the bytes: for
// a secret that a child process reads. "" (and no file) when it cannot be written.
std::string CreateSecretFile(const std::string& bytes);

// Open files. mode is a C stdio mode ("rb", "w+b", "r+b", "wb", "a+b"). Fails on a
// folder, a named pipe or a socket, and for writing on a read-only file. The file is not inherited
// by child processes. Without followLinks, a link as the path's last part is not
// followed: the open fails.
std::FILE* OpenFile(const char* path, const char* mode, bool followLinks = true);
// Truncates or extends an open file to size bytes.
bool ResizeOpenFile(std::FILE* file, std::int64_t size);
// 64-bit positions of an open file; origin is SEEK_SET, SEEK_CUR or SEEK_END.
bool SeekOpenFile(std::FILE* file, std::int64_t offset, int origin);
// -1 when the position cannot be told.
std::int64_t TellOpenFile(std::FILE* file);

} // namespace platform
