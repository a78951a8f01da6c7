// Any bytes as the file of each text and version tool: the text of -replace with
// fixed pairs, a JSON document of -json with fixed paths, the header and then the
// resource script of -updateVersion, a changelog of -unityVersion. None may crash;
// -replace gives what the stream's own replacing gives, a document -json rewrote
// reads back, and a second -unityVersion changes nothing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzCheck.h"
#include "FuzzOutside.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "jobs/TextTools.h"
#include "jobs/VersionTools.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
constexpr const char* kReplacePairs[] = {"a", "bb", "\r\n", "\n", "", "x", "b", ""};
constexpr const char* kJsonPaths[] = {"a", "1", "a 0 b", "x", "0", "y", "a b c d", "z"};
constexpr const char* kEditor = "\\opt\\Unity\\Hub\\Editor\\6000.0.1f1\\Editor\\Unity";
constexpr const char* kEntry = "2.0.21";

// The folder the tools work in, made once for the run.
struct FOLDER {
    FOLDER() : os(MakeFuzzFolder("tools")) {}
    ~FOLDER() { std::filesystem::remove_all(os); }
    static FOLDER& Get() {
        static FOLDER folder;
        return folder;
    }
    std::string Path(const char* name) const {
        return platform::ToInternalPath((os + "/" + name).c_str());
    }
    void Write(const char* name, const uint8_t* data, size_t size) const {
        std::ofstream(os + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string Read(const char* name) const {
        std::ifstream file(os + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    std::string os;
};

SStringArray CommandLine(const char* tool, const std::string& file, const char* const* pairs,
                         int count) {
    SStringArray arguments;
    arguments.Add(tool);
    arguments.Add(file.c_str());
    for (int i = 0; i < count; i++)
        arguments.Add(pairs[i]);
    return arguments;
}

// -replace, checked against ReplaceNext repeated from the start of the stream.
void FuzzReplace(const FOLDER& folder, const uint8_t* data, size_t size) {
    folder.Write("replace.txt", data, size);
    const int count = int(std::size(kReplacePairs));
    FuzzCheck(
        ReplaceInFile(CommandLine("-replace", folder.Path("replace.txt"), kReplacePairs, count)),
        "-replace edits a readable file");
    SMem expected;
    FillMem(expected, data, size);
    for (int i = 0; i + 1 < count; i += 2) {
        expected.Seek(0);
        while (expected.ReplaceNext(kReplacePairs[i], kReplacePairs[i + 1])) {
        }
    }
    const std::string written = folder.Read("replace.txt");
    FuzzCheck(written == std::string(reinterpret_cast<const char*>(expected.GetBuffer()),
                                     size_t(expected.GetSize())),
              "-replace gives what ReplaceNext gives");
}

void FuzzJson(const FOLDER& folder, const uint8_t* data, size_t size) {
    folder.Write("values.json", data, size);
    const std::string path = folder.Path("values.json");
    if (!SetJsonValues(CommandLine("-json", path, kJsonPaths, int(std::size(kJsonPaths))))) return;
    const std::string written = folder.Read("values.json");
    if (written == std::string(reinterpret_cast<const char*>(data), size)) return;
    SMem file;
    SJsonObj document;
    FuzzCheck(file.LoadFile(path.c_str()) && document.Read(&file, -1),
              "a document -json wrote reads back");
}

void FuzzVersion(const FOLDER& folder, const uint8_t* data, size_t size) {
    const uint8_t header[] = "#define APPVERSION\tL(\"2.0.21\")\r\n";
    const uint8_t script[] = " FILEVERSION 1,0\r\n PRODUCTVERSION 1,0\r\nFILEVERSION";
    SStringArray arguments = CommandLine("-updateVersion", folder.Path("version.h"), nullptr, 0);
    arguments.Add(folder.Path("program.rc").c_str());
    folder.Write("version.h", data, size);
    folder.Write("program.rc", script, sizeof script - 1);
    FuzzCheck(UpdateVersionFiles(arguments), "-updateVersion reads any header");
    folder.Write("version.h", header, sizeof header - 1);
    folder.Write("program.rc", data, size);
    FuzzCheck(UpdateVersionFiles(arguments), "-updateVersion edits any script");
}

void FuzzChangelog(const FOLDER& folder, const uint8_t* data, size_t size) {
    folder.Write("changelog.txt", data, size);
    const std::string path = folder.Path("changelog.txt");
    if (!WriteUnityChangelogVersion(path.c_str(), kEditor, kEntry)) {
        FuzzCheck(folder.Read("changelog.txt") ==
                      std::string(reinterpret_cast<const char*>(data), size),
                  "a refused changelog is left as it was");
        return;
    }
    const std::string once = folder.Read("changelog.txt");
    FuzzCheck(WriteUnityChangelogVersion(path.c_str(), kEditor, kEntry),
              "a stamped changelog can be stamped again");
    FuzzCheck(folder.Read("changelog.txt") == once, "stamping twice is stamping once");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > kMaxInput) return 0;
    const FOLDER& folder = FOLDER::Get();
    FuzzReplace(folder, data, size);
    FuzzJson(folder, data, size);
    FuzzVersion(folder, data, size);
    FuzzChangelog(folder, data, size);
    return 0;
}
