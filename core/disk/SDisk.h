#pragma once
#include <cstdint>

#include "core/containers/Forward.h"
#include "core/disk/COPY_FAILURE.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "core/time/Forward.h"

// The file-system object: existence tests, filtered listings, folder and file
// creation, renaming and deletion, the documents folder and temporary files. It
// holds one path: the absolute path of what the last existence test found.
class SDisk {
public:
    // Flags of ListFiles.
    static constexpr uint32_t kListDescend = 0x1; // wildcard masks only
    static constexpr uint32_t kListFolders = 0x2;
    static constexpr uint32_t kListFiles = 0x4;
    static constexpr uint32_t kListSkipHidden = 0x8;          // and do not descend into them
    static constexpr uint32_t kListSkipWithFiles = 0x10;      // folders holding a file
    static constexpr uint32_t kListSkipWithoutFiles = 0x20;   // folders holding no file
    static constexpr uint32_t kListSkipWithFolders = 0x40;    // folders holding a folder
    static constexpr uint32_t kListSkipWithoutFolders = 0x80; // folders holding no folder
    static constexpr uint32_t kListFirstOnly = 0x100;

    // The characters of a mask; outside the names of existing folders they make a
    // path a pattern.
    static constexpr const char* kWildcards = "*?";
    // The longest absolute path that an existence test finds.
    static constexpr int kMaxPath = 1024;

    virtual ~SDisk() = default;

    // Existence tests. Each leaves in GetPath the absolute path found, or "".
    bool Exists(const char* path);
    bool FileExists(const char* path);
    bool FolderExists(const char* path); // a trailing separator is allowed
    bool HasFiles(const char* folder);   // the folder path ends with a separator
    // Whether the path (a trailing separator allowed) names a symbolic link,
    // whatever it leads to.
    static bool IsLink(const char* path);
    // Finds a file or folder and keeps its absolute path; false when it is missing
    // or its absolute path is longer than kMaxPath.
    bool ResolvePath(const char* path);
    const SString& GetPath() const { return m_path; }

    // Lists what the pattern (a folder part and a mask) matches; answers the number
    // of entries listed. Folder entries end with '\'. The relative list gets each
    // entry without its first cut characters, its first tag set to its place in
    // discovery order.
    int ListFiles(SStringArray* fullList, const char* pattern, uint32_t flags,
                  int* fileCount = nullptr, int* folderCount = nullptr,
                  SStringArray* relativeList = nullptr, int cut = 0, bool sorted = false);

    // Folders.
    bool CreateFolder(const char* path); // with every missing parent
    // A folder that is a link is never emptied through: removing it removes the
    // link alone, emptying or resetting it fails.
    bool DeleteFolder(const char* path, bool deleteContents, bool removeFolder);
    bool ResetFolder(const char* path); // exists and is empty afterwards
    bool RenameFolder(const char* path, const char* newPath);

    // Files.
    int DeleteFiles(const char* pattern); // answers how many were deleted
    // A change of letter case alone is not done.
    bool RenameFile(const char* path, const char* newPath);

    // Special folders; each answers "" on failure.
    SString GetDocumentsFolder(); // ends with '\'
    SString GetDesktopFolder();   // ends with '\'
    // A new empty file that the caller deletes.
    SString MakeTempFilePath();

    // Copying. A target is replaced only once its copy is complete; a read-only
    // target is replaced too, and stays as it was when the copy fails.

    // True when the destination differs from the source in size or last-write
    // time, or exists while the source does not.
    bool NeedsCopy(const char* source, const char* destination);
    bool CopyFile(const char* source, const char* destination, bool makeFolder);
    // False, touching nothing, when no copy is needed or the source is missing.
    bool CopyFileIfNewer(const char* source, const char* destination);
    // Copies the files that the pattern lists (no descent) and that need it into
    // the folder, which ends with a separator. False when a copy failed.
    bool CopyChangedFiles(const char* pattern, const char* destinationFolder);
    // Copies every file of the tree, hidden and read-only ones included, and
    // recreates its empty folders. False when a path is no folder path, the
    // source is missing, or a file or folder could not be made.
    bool CopyFolder(const char* source, const char* destination, bool onlyChanged);
    // Copies the tree as CopyFolder does into a folder that does not exist yet: the
    // copy is made whole in a new folder beside it, which then takes the name. What
    // has the name already, a link included, is never replaced nor written through:
    // it fails the copy as a target in the way (EEXIST). A failure leaves nothing
    // behind and is noted with the destination's paths.
    bool CopyToNewFolder(const char* source, const char* destination);
    // The first failure of the last CopyFile, CopyChangedFiles or CopyFolder call, so
    // that its caller can say which file failed and why.
    const COPY_FAILURE& GetCopyFailure() const { return m_copyFailure; }
    // The times of the file (or of the first match of a pattern) in local time;
    // a time that is no valid date leaves its timer alone. Either timer may be null.
    bool GetFileTimes(STimer* creationTime, STimer* lastWriteTime, const char* path);

    // Shell operations and child processes; none uses the path buffer. A program
    // gets an argument vector, never a shell: parameters are split as Windows
    // programs split their command line, and reach it unchanged.
    // Show modes. Other programs' windows are their own here: the mode is taken
    // and not applied.
    static constexpr int kShowHide = 0;
    static constexpr int kShowNormal = 1;
    // Runs an executable file or a program name found in PATH with the parameters;
    // a document, folder or address opens with the user's application. Verbs:
    // "open" (also null or ""), "runas" (run as "open": nothing here needs a
    // higher right) and "explore"; others are refused. With wait, true only when
    // the program ended with status 0.
    static bool ShellRun(const char* file, const char* parameters, bool wait, bool startInFolder,
                         int showMode, const char* verb);
    // The program (quoted when it holds spaces) and its parameters, run through
    // ShellRun with "open", waiting.
    static bool RunCommandLine(const char* commandLine);
    // Runs the command line's program with input (may be null) on its standard
    // input while its standard output and error go to output; byteCount counts
    // them. True when the program ran and ended with status 0.
    static bool RunProcess(const char* commandLine, SStream* input, SStream* output,
                           int* byteCount);
    // Runs the program of the argument vector (arguments[0]; never through a shell)
    // with input (may be null) on its standard input; only its standard output goes
    // to output, counted into byteCount, its standard error is dropped. True when it
    // ran, ended with status 0 and wrote at most maxOutput bytes.
    static bool RunProgramForOutput(const SStringArray& arguments, SStream* input, SStream* output,
                                    int* byteCount, int64_t maxOutput);
    // Moves a file or folder (a trailing separator is allowed) to the trash.
    static bool MoveToRecycleBin(const char* path);
    // Shows a folder in the file manager; false, without asking it, when the path
    // names no folder, and when the opener could not be started. The opener is not
    // waited for. This one uses the path buffer.
    bool OpenFolder(const char* path);
    // Writes the program's resource of that number and type ("BINARY" when null)
    // to a file; false when there is no such resource or it could not be written.
    static bool ExtractResource(const char* path, bool overwrite, bool makeFolder, int id,
                                const char* type);

private:
    // Sets a local folder path; the others mean nothing to this file system.
    static bool SetLocalFolder(SPath& folder, const char* path);
    // Deletes every file of the tree, then its folders, deepest first.
    bool DeleteContents(const SString& folder);
    // The steps of the copying calls; each notes the call's first failure.
    bool CopyInto(const char* source, const char* destination, bool makeFolder);
    bool MakeCopyFolder(const SString& folder);
    bool CopyIntoFresh(const SString& source, const SString& fresh, const SString& folder);
    void NoteCopyFailure(const char* source, const char* target, int error,
                         platform::CopyFault fault);

    SString m_path;
    COPY_FAILURE m_copyFailure;
};

// The folder of the running program, ending with a separator; empty when unknown.
SString GetExeFolder();
// The read-only (1), hidden (2) and system (4) attribute bits, or -1 when the
// path cannot be read.
int GetPathAttributes(const char* path);
// Deletes a file, clearing its read-only attribute when that is what stands in
// the way.
bool DeleteFileForce(const char* path);
// The canonical path (links resolved, names as on disk) of an existing file or
// folder that lies strictly inside the folder, itself resolved the same way;
// empty otherwise. No "..", link or absolute path leads out of the folder.
SString GetPathInsideFolder(const char* path, const char* folder);
// Saves a launcher for the target at shortcutPath, adding the launcher extension
// when the path has another one.
bool CreateDesktopShortcut(const char* shortcutPath, const char* targetPath);
// Writes a zip archive of the files or memory streams (as WriteZip takes
// them) to path; answers the archive's size, 0 on failure, when no file is left.
// compress holds one flag per entry (deflated when set, stored otherwise); none:
// every entry deflated. failure, when given, tells what failed: the file of an entry
// that could not be read (fault Source), else the archive (fault Target), and why.
int CreateZipFile(const char* path, const SStringArray* paths, const SStringArray* names,
                  const SArray<SMem*>* sources, const SArray<bool>* compress = nullptr,
                  COPY_FAILURE* failure = nullptr);
// Unpacks every entry of the archive under the folder, as SStream::UnzipToFolder
// does; what was unpacked before a failure stays. failure, when given, tells what
// failed: the archive that could not be read (fault Source) or the file that could not
// be written (fault Target), and why; its target stays empty for a damaged archive.
bool UnzipFile(const char* path, const char* folder, COPY_FAILURE* failure = nullptr);
