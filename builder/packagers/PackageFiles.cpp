#include "builder/packagers/PackageFiles.h"

#include <string>

#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/time/Clock.h"

namespace {
constexpr float kMillisecondsPerSecond = 1000.0f;
} // namespace

bool CopyOrLog(PBuilder& builder, const SString& source, const SString& destination) {
    SDisk disk;
    if (disk.CopyFile(source.GetText(), destination.GetText(), /*makeFolder=*/true)) return true;
    builder.Log(("ERROR: cannot copy " + ShownPath(source)).GetText());
    return false;
}

bool CreateFolderOrLog(PBuilder& builder, const SString& folder) {
    SDisk disk;
    if (disk.CreateFolder(folder.GetText())) return true;
    builder.Log(("ERROR: cannot create " + ShownPath(folder)).GetText());
    return false;
}

bool SaveOrLog(PBuilder& builder, const SMem& data, const SString& path) {
    if (data.SaveFile(path.GetText())) return true;
    builder.Log(("ERROR: cannot create " + ShownPath(path)).GetText());
    return false;
}

bool LoadText(const SString& path, SString& text) {
    SMem file;
    if (!file.LoadFile(path.GetText())) return false;
    text = SString(std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize()));
    return true;
}

bool SaveText(const SString& path, const SString& text) {
    SMem file;
    return file.WriteString(text.GetText(), text.GetLength()) == text.GetLength() &&
           file.SaveFile(path.GetText());
}

SString MissingRuntimeLine(const char* platformName, const SString& folder, bool stops) {
    SString line = stops ? "ERROR: no " : "No ";
    line += SString(platformName) + " runtime player in " + ShownPath(folder);
    if (!stops) line += ", so the build holds the game data only";
    return line + ": the runtime players are made by the runtime bridge (Unity menu) and go "
                  "there, or in the runtime folder of the settings (runtime_folder)";
}

void LogFinished(PBuilder& builder, const char* words, float start) {
    builder.Log((SString(words) + " finished " +
                 FormatDuration(int((GetTime() - start) * kMillisecondsPerSecond)) + ".")
                    .GetText());
    builder.Log("");
}
