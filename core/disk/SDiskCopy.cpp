// The copy operations of SDisk and the file times they decide by.
#include "core/disk/SDisk.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "core/time/Clock.h"
#include "core/time/STimer.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"

namespace {

// Copies over the destination. A read-only destination is made writable for the
// copy and made read-only again when the copy fails; a file copied onto itself is
// left as it is. A failure leaves errno saying why, and fault which side failed.
bool CopyOver(const char* source, const char* destination, platform::CopyFault& fault) {
    if (!source || !*source || !destination || !*destination) {
        fault = platform::CopyFault::Source;
        errno = ENOENT;
        return false;
    }
    if (platform::IsSameFile(source, destination)) return true;
    std::optional<platform::FileInfo> target = platform::GetFileInfo(destination);
    bool unlocked = target && !target->isFolder &&
                    (target->attributes & platform::kAttributeReadOnly) &&
                    platform::SetReadOnly(destination, false);
    if (platform::CopyFile(source, destination, &fault)) return true;
    const int error = errno;
    if (unlocked) platform::SetReadOnly(destination, true);
    errno = error;
    return false;
}

// The file or folder that a path names, or the first match of a pattern.
std::optional<platform::FileInfo> FindFirst(const char* path) {
    if (!path || !*path) return std::nullopt;
    if (HoldsOnlyInFolders(path, SDisk::kWildcards)) return platform::GetFileInfo(path);
    std::vector<platform::FolderEntry> entries = platform::ListFolder(path);
    if (entries.empty()) return std::nullopt;
    const char* mask = path;
    for (const char* c = path; *c; c++)
        if (*c == '\\' || *c == '/') mask = c + 1;
    SString found;
    found.SetN(path, int(mask - path));
    found += entries.front().name.c_str();
    return platform::GetFileInfo(found.GetText());
}

bool IsValidDateTime(const platform::LocalDateTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= GetDaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 &&
           t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60 &&
           t.milliseconds >= 0 && t.milliseconds < 1000;
}

void StoreLocalTime(STimer* timer, int64_t time) {
    if (!timer) return;
    platform::LocalDateTime local = platform::ToLocalDateTime(time);
    if (!IsValidDateTime(local)) return;
    timer->milliseconds = local.milliseconds;
    timer->second = local.second;
    timer->minute = local.minute;
    timer->hour = local.hour;
    timer->day = local.day;
    timer->month = local.month;
    timer->year = local.year;
}

} // namespace

bool SDisk::GetFileTimes(STimer* creationTime, STimer* lastWriteTime, const char* path) {
    std::optional<platform::FileInfo> info = FindFirst(path);
    if (!info) return false;
    StoreLocalTime(creationTime, info->creationTime);
    StoreLocalTime(lastWriteTime, info->lastWriteTime);
    return true;
}

// Creation times are left out: a copy cannot be given its source's creation time
// here. Times are compared as moments, so an hour that the clock repeats in autumn
// does not hide a change.
bool SDisk::NeedsCopy(const char* source, const char* destination) {
    bool sourceFound = ResolvePath(source);
    bool destinationFound = ResolvePath(destination);
    if (!sourceFound) return destinationFound;
    if (!destinationFound) return true;
    std::optional<platform::FileInfo> from = platform::GetFileInfo(source);
    std::optional<platform::FileInfo> to = platform::GetFileInfo(destination);
    if (!from || !to) return false;
    return from->size != to->size || from->lastWriteTime != to->lastWriteTime;
}

void SDisk::NoteCopyFailure(const char* source, const char* target, int error,
                            platform::CopyFault fault) {
    if (!m_copyFailure.target.IsEmpty()) return;
    m_copyFailure.source = source ? source : "";
    m_copyFailure.target = target ? target : "";
    m_copyFailure.error = error;
    m_copyFailure.fault = fault;
}

bool SDisk::MakeCopyFolder(const SString& folder) {
    if (CreateFolder(folder.GetText())) return true;
    NoteCopyFailure(nullptr, folder.GetText(), errno, platform::CopyFault::Target);
    return false;
}

// A folder that could not be made for the file is the failure to tell, not the copy
// that then failed in it.
bool SDisk::CopyInto(const char* source, const char* destination, bool makeFolder) {
    const SString folder =
        makeFolder && destination && *destination ? SPath(destination).GetFolderPath() : SString();
    const bool folderMade = folder.IsEmpty() || CreateFolder(folder.GetText());
    const int folderError = errno;
    platform::CopyFault fault = platform::CopyFault::None;
    if (CopyOver(source, destination, fault)) return true;
    if (folderMade)
        NoteCopyFailure(source, destination, errno, fault);
    else
        NoteCopyFailure(nullptr, folder.GetText(), folderError, platform::CopyFault::Target);
    return false;
}

bool SDisk::CopyFile(const char* source, const char* destination, bool makeFolder) {
    m_copyFailure = COPY_FAILURE();
    return CopyInto(source, destination, makeFolder);
}

bool SDisk::CopyFileIfNewer(const char* source, const char* destination) {
    if (!ResolvePath(source) || !NeedsCopy(source, destination)) return false;
    platform::CopyFault fault = platform::CopyFault::None;
    return CopyOver(source, destination, fault);
}

bool SDisk::CopyChangedFiles(const char* pattern, const char* destinationFolder) {
    m_copyFailure = COPY_FAILURE();
    SStringArray files;
    ListFiles(&files, pattern, kListFiles);
    bool copied = true;
    for (int i = 0; i < files.GetCount(); i++) {
        const char* file = files[i]->GetText();
        SString target = SString(destinationFolder) + SPath(file).GetFileName();
        if (NeedsCopy(file, target.GetText()))
            copied = CopyInto(file, target.GetText(), /*makeFolder=*/false) && copied;
    }
    return copied;
}

bool SDisk::CopyFolder(const char* source, const char* destination, bool onlyChanged) {
    m_copyFailure = COPY_FAILURE();
    SPath sourceFolder;
    SPath destinationFolder;
    if (!SetLocalFolder(sourceFolder, source) || !SetLocalFolder(destinationFolder, destination))
        return false;
    SString from = sourceFolder.GetFullPath();
    SString to = destinationFolder.GetFullPath();
    if (!FolderExists(from.GetText())) return false;

    // Every file of the tree and the folders that hold nothing, each also as its
    // path below the source.
    SStringArray entries;
    SStringArray relatives;
    constexpr uint32_t kTreeFlags =
        kListDescend | kListFolders | kListFiles | kListSkipWithFiles | kListSkipWithFolders;
    ListFiles(&entries, (from + "*.*").GetText(), kTreeFlags, nullptr, nullptr, &relatives,
              from.GetLength());

    bool copied = MakeCopyFolder(to);
    for (int i = 0; i < entries.GetCount(); i++) {
        const SString& entry = *entries[i];
        SString target = to + *relatives[i];
        if (entry.GetText()[entry.GetLength() - 1] == '\\')
            copied = MakeCopyFolder(target) && copied;
        else if (!onlyChanged || NeedsCopy(entry.GetText(), target.GetText()))
            copied = CopyInto(entry.GetText(), target.GetText(), /*makeFolder=*/true) && copied;
    }
    return copied;
}

bool SDisk::CopyToNewFolder(const char* source, const char* destination) {
    m_copyFailure = COPY_FAILURE();
    SString folder(destination ? destination : "");
    int nameAt = folder.ReverseFindChars(-1, {'\\'}) + 1;
    while (nameAt > 0 && nameAt == folder.GetLength()) {
        folder.SetLength(nameAt - 1);
        nameAt = folder.ReverseFindChars(-1, {'\\'}) + 1;
    }
    if (nameAt == folder.GetLength()) {
        NoteCopyFailure(nullptr, destination, ENOENT, platform::CopyFault::Target);
        return false;
    }
    const SString parent = folder.Left(nameAt);
    if (platform::FindEntry(folder.GetText()) || !MakeCopyFolder(parent)) {
        if (m_copyFailure.target.IsEmpty())
            NoteCopyFailure(nullptr, (folder + "\\").GetText(), EEXIST,
                            platform::CopyFault::Target);
        return false;
    }
    // A name no listing shows, so that nothing takes the unfinished copy for the folder.
    const std::string fresh =
        platform::CreateUniqueFolder((parent + "." + folder.Mid(nameAt) + "-").GetText());
    if (fresh.empty()) {
        NoteCopyFailure(nullptr, parent.GetText(), errno, platform::CopyFault::Target);
        return false;
    }
    return CopyIntoFresh(SString(source ? source : ""), SString(fresh.c_str()), folder);
}

// Copies into the fresh folder and gives it the folder's name; a failure removes it
// and names the file or folder as it would have been in the folder.
bool SDisk::CopyIntoFresh(const SString& source, const SString& fresh, const SString& folder) {
    const bool copied =
        CopyFolder(source.GetText(), (fresh + "\\").GetText(), /*onlyChanged=*/false);
    if (copied && platform::RenamePath(fresh.GetText(), folder.GetText())) return true;
    if (copied)
        NoteCopyFailure(nullptr, (folder + "\\").GetText(), errno, platform::CopyFault::Target);
    DeleteFolder(fresh.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    if (m_copyFailure.target.Left(fresh.GetLength()).Equals(fresh.GetText()))
        m_copyFailure.target = folder + m_copyFailure.target.Mid(fresh.GetLength());
    return false;
}
