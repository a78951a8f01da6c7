#include "core/disk/PathTexts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"

namespace {

bool EndsWithSeparator(const SString& path) {
    const char last = path.IsEmpty() ? 0 : path.GetText()[path.GetLength() - 1];
    return last == '\\' || last == '/';
}

// What the author can do about a write that failed with the error; writable names
// what may have to be made writable.
SString WhatToDoAbout(int error, const char* writable) {
    switch (error) {
    case EACCES:
    case EPERM:
        return SString("make ") + writable + " writable for you and try again";
    case EROFS:
        return "copy it to a disk that can be written and work there";
    case ENOSPC:
    case EDQUOT:
        return "free some space on the disk and try again";
    case ENOENT:
    case ENOTDIR:
        return "check that its folder exists";
    default:
        return "check that its folder exists and that you may write there";
    }
}

} // namespace

SString ShownPath(const SString& path) {
    if (path.IsEmpty()) return path;
    std::string shown = platform::ToInternalPath(platform::ToOsPath(path.GetText()).c_str());
    std::replace(shown.begin(), shown.end(), '\\', '/');
    if (EndsWithSeparator(path) && (shown.empty() || shown.back() != '/')) shown += '/';
    return SString(std::move(shown));
}

SString WithFinalSeparator(SString folder) {
    if (!folder.IsEmpty() && !EndsWithSeparator(folder)) folder += "\\";
    return folder;
}

SString DescribeUnreadable(const char* path, bool emptyIsUnreadable) {
    const SString file(path ? path : "");
    SString text = "cannot read " + ShownPath(file) + ": ";
    SDisk disk;
    SMem bytes;
    if (file.IsEmpty()) return "no file was named";
    if (disk.FolderExists(file.GetText())) return text + "it is a folder, not a file";
    if (!disk.FileExists(file.GetText())) return text + "there is no such file";
    if (!bytes.LoadFile(file.GetText())) return text + "check that you may read it";
    if (emptyIsUnreadable && bytes.GetSize() == 0) return text + "the file is empty";
    return text + "the file could not be read whole";
}

SString DescribeUnwritable(const char* path, int error) {
    const SString file(path ? path : "");
    if (file.IsEmpty()) return "no file was named";
    const SString text = "cannot write " + ShownPath(file) + ": ";
    if (SDisk().FolderExists(file.GetText()))
        return text + "a folder of that name is in the way; move it";
    if (error == 0) return text + "check that its folder exists and that you may write there";
    return text + DescribeError(error) + "; " + WhatToDoAbout(error, "the file and its folder");
}

SString DescribeUncreatable(const char* folder, int error) {
    const SString path(folder ? folder : "");
    const SString text = "cannot create " + ShownPath(path) + ": ";
    if (error == EEXIST) return text + "a file of that name is in the way; move it";
    if (error == 0) return text + "check that its folder exists and that you may write there";
    return text + DescribeError(error) + "; " + WhatToDoAbout(error, "the project's folder");
}

SString DescribeError(int error) {
    std::string words = std::strerror(error);
    if (!words.empty()) words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    return SString(std::move(words));
}

bool TellFailure(SString* failure, const SString& text) {
    if (failure) *failure = text;
    return false;
}
