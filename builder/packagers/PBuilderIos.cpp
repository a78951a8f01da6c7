#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "builder/packagers/PackageFiles.h"
#include "builder/packagers/PackageTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/time/Clock.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

namespace {
constexpr const char* kIosAudio = "mp3";
constexpr const char* kIconSet = "Unity-iPhone\\Images.xcassets\\AppIcon.appiconset\\";

struct APP_ICON {
    const char* file;
    int side;
};
constexpr APP_ICON kAppIcons[] = {
    {"Icon-1024.png", 1024},    {"Icon-iPhone-180.png", 180}, {"Icon-iPhone-120.png", 120},
    {"Icon-iPad-167.png", 167}, {"Icon-iPad-152.png", 152},   {"Icon-iPad-76.png", 76},
};
} // namespace

bool PBuilder::PackageIos(const BUILD_PARAMS& params, const SJsonObj& job, int index) {
    const SString name = ReadText(&job, "name");
    Log(("[" + name + "]").GetText());
    Log(StageLine("iOS building").GetText());
    const float start = GetTime();
    SDisk disk;
    const SString source = GetRuntimeFolder() + "IOS\\";
    if (!disk.HasFiles(source.GetText())) {
        Log(kNoTemplateLine);
        return false;
    }
    const SString id = m_project.GetGamePackage(&job);
    if (!IsValidPackageId(id)) {
        Log(("ERROR: invalid package " + id).GetText());
        return false;
    }
    const SString output = m_project.GetProjectBinariesFolder() + name + "\\";
    const SString content = output + "Data\\Content\\";
    if (!disk.CopyFolder(source.GetText(), output.GetText(), /*onlyChanged=*/false)) {
        Log(("ERROR: cannot copy " + source).GetText());
        return false;
    }
    if (!CreateFolderOrLog(*this, content + "VIDEOS\\") ||
        !EditIosTexts(output + "Unity-iPhone.xcodeproj\\project.pbxproj", output + "Info.plist",
                      id) ||
        IsAbortedLogged() || !CopyDataFiles(params, index, content) ||
        !CopyMedia(job, content, kIosAudio) || IsAbortedLogged() ||
        !WriteAppIcons(output + kIconSet))
        return false;
    LogFinished(*this, "iOS build", start);
    return true;
}

bool PBuilder::EditIosTexts(const SString& projectFile, const SString& plistFile,
                            const SString& id) {
    SString project;
    SString plist;
    if (LoadText(projectFile, project) && SaveText(projectFile, EditXcodeProject(project, id)) &&
        LoadText(plistFile, plist) &&
        SaveText(plistFile, EditInfoPlist(plist, EscapeMarkup(m_project.GetGameTitle()),
                                          EscapeMarkup(m_project.GetGameVersion()))))
        return true;
    Log("Unknown error.");
    return false;
}

bool PBuilder::CopyDataFiles(const BUILD_PARAMS& params, int index, const SString& content) {
    return CopyOrLog(*this, params.gameDataFile, content + "Game.dat") &&
           CopyOrLog(*this, params.graphicsDataFile, content + "Graphics.dat") &&
           CopyOrLog(*this, params.soundsDataFile, content + "Sounds.dat") &&
           CopyOrLog(*this, params.configFiles.GetAt(index), content + "Config.dat");
}

bool PBuilder::WriteAppIcons(const SString& iconSet) {
    Log(StageLine("Copy iOS assets").GetText());
    const SString iconPath = GetProjectIosFolder(m_project) + "icon.png";
    SMem file;
    SImage icon;
    if (!file.LoadFile(iconPath.GetText()) ||
        !icon.LoadFromMemory(file.GetBuffer(), file.GetSize())) {
        Log("Missing icon png:");
        Log((" " + iconPath).GetText());
        return false;
    }
    for (const APP_ICON& appIcon : kAppIcons) {
        SMem png;
        const SString path = iconSet + appIcon.file;
        if (!icon.SavePngResized(&png, appIcon.side, appIcon.side)) {
            Log(("ERROR: cannot create " + path).GetText());
            return false;
        }
        if (!SaveOrLog(*this, png, path)) return false;
    }
    const SString contentsPath = iconSet + "Contents.json";
    SJsonObj contents;
    if (!contents.LoadFile(contentsPath.GetText()) || !AddMarketingIcon(contents)) return true;
    if (contents.SaveFile(contentsPath.GetText(), /*indent=*/1, /*flags=*/0)) return true;
    Log(("ERROR: cannot create " + contentsPath).GetText());
    return false;
}
