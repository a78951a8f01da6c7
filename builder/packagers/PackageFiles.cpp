/*
 * Wraps the disk, zip and save calls of the packagers so that a failure is logged as one line and
 * returned as false, letting a caller simply return in its turn. Copy failures are described from
 * the record the SDisk object keeps, while failed saves and folder creations are described from
 * errno. Both must therefore be read before another disk call can change them.
 */
#include "builder/packagers/PackageFiles.h"

#include <cerrno>
#include <string>

#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/time/Clock.h"

namespace {
constexpr float kMillisecondsPerSecond = 1000.0f;

// A write that failed: the line that names the file, why and what to do.
bool LogUnwritable(PBuilder& builder, const SString& path) {
    // errno still belongs to the save that just failed, so nothing may run between the two. The
    // false returned lets the callers write save || LogUnwritable.
    builder.Log(("ERROR: " + DescribeUnwritable(path.GetText(), errno)).GetText());
    return false;
}
} // namespace

// Takes the very object that made the copy, since the failure is kept in it; a new SDisk would
// have nothing to tell.
void LogCopyFailure(PBuilder& builder, const SDisk& disk, const SString& source) {
    builder.Log(
        ("ERROR: " + DescribeCopyFailure(disk.GetCopyFailure(), source.GetText())).GetText());
}

bool CopyOrLog(PBuilder& builder, const SString& source, const SString& destination) {
    SDisk disk;
    if (disk.CopyFile(source.GetText(), destination.GetText(), /*makeFolder=*/true)) return true;
    LogCopyFailure(builder, disk, source);
    return false;
}

bool ZipOrLog(PBuilder& builder, const SString& archive, const SStringArray& paths,
              const SStringArray& names, const SArray<bool>* compress) {
    COPY_FAILURE failure;
    // CreateZipFile reports success with a value other than 0, the reverse of an error code.
    if (CreateZipFile(archive.GetText(), &paths, &names, nullptr, compress, &failure) != 0)
        return true;
    // A source fault names the file that could not be read; any other fault is put down to the
    // archive.
    const SString why = failure.fault == platform::CopyFault::Source
                            ? DescribeCopyFailure(failure, failure.source.GetText())
                            : DescribeUnwritable(archive.GetText(), failure.error);
    builder.Log(("ERROR: " + why).GetText());
    return false;
}

bool CreateFolderOrLog(PBuilder& builder, const SString& folder) {
    SDisk disk;
    if (disk.CreateFolder(folder.GetText())) return true;
    builder.Log(("ERROR: " + DescribeUncreatable(folder.GetText(), errno)).GetText());
    return false;
}

bool SaveOrLog(PBuilder& builder, const SMem& data, const SString& path) {
    return data.SaveFile(path.GetText()) || LogUnwritable(builder, path);
}

bool SaveJsonOrLog(PBuilder& builder, const SJsonObj& document, const SString& path) {
    return document.SaveFile(path.GetText(), /*indent=*/1, /*flags=*/0) ||
           LogUnwritable(builder, path);
}

bool SaveTextOrLog(PBuilder& builder, const SString& path, const SString& text) {
    SMem file;
    file.WriteString(text.GetText(), text.GetLength());
    return SaveOrLog(builder, file, path);
}

// On failure text keeps what it held before.
bool LoadText(const SString& path, SString& text) {
    SMem file;
    if (!file.LoadFile(path.GetText())) return false;
    // The size is given because the buffer need not end in a zero and a zero byte inside the file
    // must not cut the text short.
    text = SString(std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize()));
    return true;
}

SString MissingRuntimeLine(const char* platformName, const SString& folder, bool stops) {
    SString line = stops ? "ERROR: no " : "No ";
    line += SString(platformName) + " runtime player in " + ShownPath(folder);
    if (!stops) line += ", so the build holds the game data only";
    return line + ": the runtime players are made by the runtime bridge (Unity menu) and go "
                  "there, or in the runtime folder of the settings (runtime_folder)";
}

void LogFinished(PBuilder& builder, const char* words, float start) {
    // GetTime counts in seconds: a difference of 2.5 becomes 2500 milliseconds, and the cast drops
    // any fraction.
    builder.Log((SString(words) + " finished " +
                 FormatDuration(int((GetTime() - start) * kMillisecondsPerSecond)) + ".")
                    .GetText());
    builder.Log("");
}
