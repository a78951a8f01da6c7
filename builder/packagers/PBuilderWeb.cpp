/*
 * Fills a copy of the web player runtime with one job's game and, unless the job is for local use,
 * zips the result. PackageWeb copies the runtime first, then overwrites the manifest and page with
 * filled-in versions and adds the server settings, media and data files. The zip comes last
 * because it takes whatever the output folder holds at that moment. The first failure or abort
 * ends the build.
 */
#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "builder/packagers/PackageFiles.h"
#include "builder/packagers/PackageTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "core/time/Clock.h"
#include "project/PProjectModel.h"

namespace {
constexpr const char* kWebAudio = "mp3";
constexpr const char* kManifest = "manifest.webmanifest";
constexpr const char* kPage = "index.html";
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 540;
// The server settings for the player's compressed files.
constexpr const char* kHtaccess = "<IfModule mod_mime.c>\r\n"
                                  "RemoveType .gz\r\n"
                                  "AddEncoding gzip .gz\r\n"
                                  "AddType application/octet-stream .data.gz\r\n"
                                  "AddType application/wasm .wasm.gz\r\n"
                                  "AddType application/javascript .js.gz\r\n"
                                  "AddType application/wasm .wasm\r\n"
                                  "</IfModule>\r\n";

// The member's leading number when above 0, else the default.
int ReadSide(const SJsonObj& job, const char* key, int fallback) {
    // With a fallback of 960, "640" gives 640, while 0 or a negative number gives 960.
    const int side = ReadDecimal(ReadText(&job, key));
    return side > 0 ? side : fallback;
}
} // namespace

bool PBuilder::PackageWeb(const BUILD_PARAMS& params, const SJsonObj& job, int index) {
    const SString name = ReadText(&job, "name");
    Log(("[" + name + "]").GetText());
    Log(StageLine("WebGL building").GetText());
    const float start = GetTime();
    SDisk disk;
    const SString source = GetRuntimeFolder() + "WEB\\";
    if (!disk.HasFiles(source.GetText())) {
        Log(MissingRuntimeLine("WebGL", source, /*stops=*/true).GetText());
        return false;
    }
    // Case does not matter, and any other value, also a missing one, counts as not local. A local
    // build gets no address in its page and no zip file.
    const bool local = ReadText(&job, "distribution").Lower().Equals("local");
    const SString output = m_project.GetProjectBinariesFolder() + name + "\\";
    const SString content = output + "Content\\";
    if (!disk.CopyFolder(source.GetText(), output.GetText(), /*onlyChanged=*/false)) {
        LogCopyFailure(*this, disk, source);
        return false;
    }
    // Both read their template from the runtime folder and write to the output folder. They must
    // follow the copy, which would otherwise put the unfilled templates back over their results.
    if (!WriteWebManifest(source, output) || !WriteWebPage(source, output, job, local))
        return false;
    SMem htaccess;
    htaccess.WriteString(kHtaccess, -1);
    // Apache applies such a file to its own folder and those below it, so the settings go into
    // Build and leave the rest of the site alone.
    if (!SaveOrLog(*this, htaccess, output + "Build\\.htaccess") || IsAbortedLogged() ||
        !CreateFolderOrLog(*this, content) || !CopyMedia(job, content, kWebAudio) ||
        IsAbortedLogged())
        return false;
    Log(StageLine("Copy files").GetText());
    if (!CopyDataFiles(params, index, content) || IsAbortedLogged() ||
        (!local && !ZipWebFolder(output)))
        return false;
    LogFinished(*this, "WebGL build", start);
    return true;
}

bool PBuilder::WriteWebManifest(const SString& source, const SString& output) {
    // The runtime's manifest is loaded whole and only three members are set, so icons, colours or
    // whatever else it holds pass through unchanged. The description carries the game's version.
    SJsonObj manifest;
    if (!manifest.LoadFile((source + kManifest).GetText())) {
        Log("ERROR: cannot read manifest.webmanifest");
        return false;
    }
    manifest.SetString("name", m_project.GetGameTitle());
    manifest.SetString("short_name", m_project.GetGameNameRaw().GetUtf8());
    manifest.SetString("description", m_project.GetGameVersion());
    return SaveJsonOrLog(*this, manifest, output + kManifest);
}

bool PBuilder::WriteWebPage(const SString& source, const SString& output, const SJsonObj& job,
                            bool local) {
    SString page;
    if (!LoadText(source + kPage, page)) {
        Log("ERROR: cannot load index.html");
        return false;
    }
    // Author, title and version are free text from the project and are escaped before they go into
    // the page's markup, so that a title such as A & B cannot break it.
    WEB_PAGE values;
    values.author = EscapeMarkup(m_project.GetGameAuthor().GetUtf8());
    values.title = EscapeMarkup(m_project.GetGameTitle());
    values.version = EscapeMarkup(m_project.GetGameVersion());
    if (!local) values.url = ReadText(&job, "url");
    values.width = ReadSide(job, "width", kDefaultWidth);
    values.height = ReadSide(job, "height", kDefaultHeight);
    return SaveTextOrLog(*this, output + kPage, MakeWebPage(page, values));
}

// The output path must end with a separator: its length is cut from the listed names, which makes
// the entries relative, such as Content\Game.dat, and it is put back in front to form the paths.
bool PBuilder::ZipWebFolder(const SString& output) {
    Log(StageLine("Creating zip file").GetText());
    SDisk disk;
    SStringArray paths;
    SStringArray names;
    // Listed before the archive exists, so it never holds itself.
    disk.ListFiles(nullptr, (output + "*.*").GetText(), SDisk::kListDescend | SDisk::kListFiles,
                   nullptr, nullptr, &names, output.GetLength(), /*sorted=*/true);
    // Sorting orders the names alone; the paths follow them.
    for (int i = 0; i < names.GetCount(); i++)
        paths.Add((output + names.GetAt(i)).GetText());
    return ZipOrLog(*this, output + m_project.GetGameName() + ".zip", paths, names);
}
