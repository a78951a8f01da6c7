/*
 * Puts failures of reading, writing, creating and copying files into sentences that name the path
 * and say what to do. The Describe functions test causes from the most particular to the most
 * general and answer with the first that fits: loops of links, then links to nothing, folders in
 * the way and finally the system's error. They look at the disk at the time of the call, so they
 * belong right after the failure. DescribeCopyFailure chooses among the others by what the copy
 * recorded.
 */
#include "core/disk/PathTexts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "core/disk/SDisk.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"

namespace {

bool EndsWithSeparator(const SString& path) {
    // An empty path has no last character and counts as having no separator.
    const char last = path.IsEmpty() ? 0 : path.GetText()[path.GetLength() - 1];
    return last == '\\' || last == '/';
}

// What the author can do about a write that failed with the error; writable names
// what may have to be made writable.
SString WhatToDoAbout(int error, const char* writable) {
    // Each answer ends a sentence that has already named the path and mostly the error, hence the
    // small first letter and no full stop.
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

// The path as shown, and for a link ", a link to " and the file it names through
// links to links; missing tells whether that file is not there.
SString ShowWithLinkTarget(const SString& path, bool& missing) {
    const std::optional<platform::LinkedFile> linked = platform::FindLinkedFile(path.GetText());
    // A path that is no link is never reported as missing here; the callers check that themselves.
    missing = linked && !linked->exists;
    if (!linked) return ShownPath(path);
    return ShownPath(path) + ", a link to " + ShownPath(SString(linked->path.c_str()));
}

// Why a link that leads nowhere cannot be used, after the file it names.
constexpr const char* kDanglingLink = "there is no such file; put it back or mend the link";

} // namespace

SString ShownPath(const SString& path) {
    if (path.IsEmpty()) return path;
    std::string shown = platform::ToInternalPath(platform::ToOsPath(path.GetText()).c_str());
    std::replace(shown.begin(), shown.end(), '\\', '/');
    // The conversion there and back may lose a final separator; it is put back so that a folder
    // given as one is still shown as one.
    if (EndsWithSeparator(path) && (shown.empty() || shown.back() != '/')) shown += '/';
    return SString(std::move(shown));
}

SString DescribeLinkLoop(const SString& path) {
    const std::optional<platform::LinkLoop> loop = platform::FindLinkLoop(path.GetText());
    // The empty text means that no loop was found; callers test for it before they look any
    // further.
    if (!loop) return SString();
    SString text = ShownPath(path) + (loop->inFolder ? ", below the link " : ", a link to ") +
                   ShownPath(SString(loop->link.c_str())) + ": ";
    if (!loop->tooMany) return text + "the links lead round in a loop; mend the link";
    SString tooMany;
    tooMany.Format("the links run on past the %d that the system follows; link to the file itself",
                   platform::kMostLinksFollowed);
    return text + tooMany;
}

SString WithFinalSeparator(SString folder) {
    // A final '/' is accepted as it is: "a/" stays, "a" becomes "a\".
    if (!folder.IsEmpty() && !EndsWithSeparator(folder)) folder += "\\";
    return folder;
}

SString DescribeUnreadable(const char* path, bool emptyIsUnreadable) {
    const SString file(path ? path : "");
    if (file.IsEmpty()) return "no file was named";
    // Comes first because a path caught in a loop leads to no file that the later checks could
    // look at.
    if (const SString loop = DescribeLinkLoop(file); !loop.IsEmpty()) return "cannot read " + loop;
    bool missing = false;
    SString text = "cannot read " + ShowWithLinkTarget(file, missing) + ": ";
    SDisk disk;
    SMem bytes;
    // Must come before the check for existence, which would report a link to nothing as a missing
    // file and not mention mending the link.
    if (missing) return text + kDanglingLink;
    if (disk.FolderExists(file.GetText())) return text + "it is a folder, not a file";
    if (!disk.FileExists(file.GetText())) return text + "there is no such file";
    // Loads the file for real, since a file can exist and still not be readable; the bytes also
    // show whether it is empty.
    if (!bytes.LoadFile(file.GetText())) return text + "check that you may read it";
    if (emptyIsUnreadable && bytes.GetSize() == 0) return text + "the file is empty";
    return text + "the file could not be read whole";
}

SString DescribeUnwritable(const char* path, int error) {
    const SString file(path ? path : "");
    if (file.IsEmpty()) return "no file was named";
    if (const SString loop = DescribeLinkLoop(file); !loop.IsEmpty()) return "cannot write " + loop;
    bool missing = false;
    const SString text = "cannot write " + ShowWithLinkTarget(file, missing) + ": ";
    // A write that replaces the link fails for reasons of its own.
    if (missing && (error == ENOENT || error == 0)) return text + kDanglingLink;
    // Tested before the error is put into words, so that the folder is named whatever number the
    // system gave.
    if (SDisk().FolderExists(file.GetText()))
        return text + "a folder of that name is in the way; move it";
    // Without an error number there are no words of the system to quote, so only general advice is
    // given.
    if (error == 0) return text + "check that its folder exists and that you may write there";
    // For EACCES this reads "permission denied; make the file and its folder writable for you and
    // try again".
    return text + DescribeError(error) + "; " + WhatToDoAbout(error, "the file and its folder");
}

SString DescribeUncreatable(const char* folder, int error) {
    const SString path(folder ? folder : "");
    if (const SString loop = DescribeLinkLoop(path); !loop.IsEmpty())
        return "cannot create " + loop;
    const SString text = "cannot create " + ShownPath(path) + ": ";
    // Here the number alone decides, without a look at the disk.
    if (error == EEXIST) return text + "a file of that name is in the way; move it";
    if (error == 0) return text + "check that its folder exists and that you may write there";
    return text + DescribeError(error) + "; " + WhatToDoAbout(error, "the project's folder");
}

// A copy reads its source before it writes: a source it cannot open is why it failed,
// whatever the target.
SString DescribeCopyFailure(const COPY_FAILURE& failure, const char* source) {
    // An empty target means that the copy recorded no failure, so only the caller's source can be
    // named.
    if (failure.target.IsEmpty()) return "cannot copy " + ShownPath(SString(source ? source : ""));
    if (failure.source.IsEmpty())
        return DescribeUncreatable(failure.target.GetText(), failure.error);
    // Decided before the source is opened, which may well succeed again by now and would put the
    // blame on the target.
    if (failure.fault == platform::CopyFault::SourceChanged)
        return "cannot copy " + ShownPath(failure.source) +
               ": it changed while it was copied; try again";
    // A trial opening, for reading only and without truncating, so the source is left as it is. If
    // it succeeds, the recorded fault tells a read that broke off from a failure of the target.
    SFile file;
    if (!file.Open(failure.source.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                   /*shared=*/true))
        return DescribeUnreadable(failure.source.GetText());
    if (failure.fault == platform::CopyFault::Source)
        return "cannot read " + ShownPath(failure.source) + ": " + DescribeError(failure.error) +
               "; check the disk that holds it and try again";
    return DescribeUnwritable(failure.target.GetText(), failure.error);
}

SString DescribeError(int error) {
    // Copied at once, because strerror may reuse its buffer in a later call.
    std::string words = std::strerror(error);
    // The words follow a colon in the sentences above, hence the small letter. The cast matters:
    // tolower is undefined for a negative char.
    if (!words.empty()) words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    return SString(std::move(words));
}

bool TellFailure(SString* failure, const SString& text) {
    // The answer is false in every case, so a failing function can store its reason and return in
    // one statement; a null pointer means that the caller wants no reason.
    if (failure) *failure = text;
    return false;
}
