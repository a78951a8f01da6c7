/*
 * Fills a copy of the iOS runtime, an Xcode project, with one job's game; the result is a project
 * still to be built, not an app. PackageIos checks the runtime and the package id, copies the
 * runtime over the output folder, then edits the project and plist texts and adds data files,
 * media and icons. The steps form one chain that stops at the first failure or abort. The store
 * icon takes its own path through FlattenIcon, because it must not have an alpha channel.
 */
#include <cstdint>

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
// The store refuses a marketing icon with an alpha channel.
constexpr int kStoreIconSide = 1024;
constexpr uint8_t kOpaque = 255;
// Three bytes only, without alpha: whoever uses the result of BackgroundColour may read no more
// than red, green and blue.
constexpr uint8_t kWhite[3] = {255, 255, 255};

constexpr APP_ICON kAppIcons[] = {
    {"Icon-1024.png", 1024},    {"Icon-iPhone-180.png", 180}, {"Icon-iPhone-120.png", 120},
    {"Icon-iPad-167.png", 167}, {"Icon-iPad-152.png", 152},   {"Icon-iPad-76.png", 76},
};
// The icon's own background: the colour of its first opaque corner (top left, top
// right, bottom left, bottom right); white when every corner lets light through.
const uint8_t* BackgroundColour(const SImage& icon) {
    // Pixel indices, row by row: for a 256 x 256 icon they are 0, 255, 65280 and 65535.
    const int corners[] = {0, icon.width - 1, (icon.height - 1) * icon.width,
                           icon.height * icon.width - 1};
    for (int corner : corners) {
        const uint8_t* pixel = icon.pixels.get() + 4 * size_t(corner);
        // Points into the icon's own pixels, so the result holds only while the icon lives and
        // keeps its picture.
        if (pixel[3] == kOpaque) return pixel;
    }
    return kWhite;
}

// An opaque copy of the icon at the side, blended over its background.
bool FlattenIcon(SImage& icon, int side, SImage& flat) {
    SImage resized;
    if (!icon.Resize(side, side, &resized, SImage::kFilterBilinear) ||
        !flat.Create(side, side, SImage::kKindOpaque))
        return false;
    // Taken from the icon before resizing, where the corners still have the alpha they were drawn
    // with.
    const uint8_t* back = BackgroundColour(icon);
    for (int i = 0; i < flat.pixelCount; i++) {
        const uint8_t* from = resized.pixels.get() + 4 * size_t(i);
        uint8_t* to = flat.pixels.get() + 4 * size_t(i);
        // A weighted mean of icon and background, where adding half of 255 rounds to the nearest
        // value. Colour 200 with alpha 128 over 255 gives (25600 + 32385 + 127) / 255 = 227. The
        // sum is computed as int, so it cannot overflow a byte before the division.
        for (int c = 0; c < 3; c++)
            to[c] = uint8_t((from[c] * from[3] + back[c] * (kOpaque - from[3]) + kOpaque / 2) /
                            kOpaque);
        to[3] = kOpaque;
    }
    return true;
}

// The PNG of one app icon; the store icon without alpha, the others keep theirs.
bool SaveAppIcon(SImage& icon, int side, SMem& png) {
    if (side != kStoreIconSide) return icon.SavePngResized(&png, side, side);
    SImage flat;
    return FlattenIcon(icon, side, flat) && flat.SavePng(&png, nullptr, /*grey=*/false);
}
} // namespace

bool PBuilder::PackageIos(const BUILD_PARAMS& params, const SJsonObj& job, int index) {
    const SString name = ReadText(&job, "name");
    Log(("[" + name + "]").GetText());
    Log(StageLine("iOS building").GetText());
    const float start = GetTime();
    SDisk disk;
    const SString source = GetRuntimeFolder() + "IOS\\";
    if (!disk.HasFiles(source.GetText())) {
        Log(MissingRuntimeLine("iOS", source, /*stops=*/true).GetText());
        return false;
    }
    // The id is handed to the project edit without escaping, unlike the title and version, so this
    // check has to stay ahead of EditIosTexts.
    const SString id = m_project.GetGamePackage(&job);
    if (!IsValidPackageId(id)) {
        Log(("ERROR: invalid package " + id).GetText());
        return false;
    }
    const SString output = m_project.GetProjectBinariesFolder() + name + "\\";
    const SString content = output + "Data\\Content\\";
    // Copying everything also brings back the runtime's own project and plist over those edited by
    // an earlier build, so the edits start from the original texts.
    if (!disk.CopyFolder(source.GetText(), output.GetText(), /*onlyChanged=*/false)) {
        LogCopyFailure(*this, disk, source);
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
    // Both texts are read before either is saved, so a plist that cannot be read leaves the
    // project file untouched.
    SString project;
    SString plist;
    if (!LoadText(projectFile, project) || !LoadText(plistFile, plist)) {
        Log("Unknown error.");
        return false;
    }
    return SaveTextOrLog(*this, projectFile, EditXcodeProject(project, id)) &&
           SaveTextOrLog(*this, plistFile,
                         EditInfoPlist(plist, EscapeMarkup(m_project.GetGameTitle()),
                                       EscapeMarkup(m_project.GetGameVersion())));
}

// Gives the four data files the fixed names they have in the game's content folder. Three are
// shared by the jobs, while index picks the job's own Config.dat. The content path must end with a
// separator, since the names are appended directly. PackageWeb uses this too.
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
        Log((" " + ShownPath(iconPath)).GetText());
        return false;
    }
    for (const APP_ICON& appIcon : kAppIcons) {
        SMem png;
        const SString path = iconSet + appIcon.file;
        if (!SaveAppIcon(icon, appIcon.side, png)) {
            Log(("ERROR: cannot create " + ShownPath(path)).GetText());
            return false;
        }
        if (!SaveOrLog(*this, png, path)) return false;
    }
    const SString contentsPath = iconSet + "Contents.json";
    SJsonObj contents;
    // A catalogue that cannot be loaded, or to which AddMarketingIcon adds nothing, is no failure:
    // the file stays as it is and the build goes on.
    if (!contents.LoadFile(contentsPath.GetText()) || !AddMarketingIcon(contents)) return true;
    return SaveJsonOrLog(*this, contents, contentsPath);
}
