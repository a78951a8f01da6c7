/*
 * Turns one Android job into a signed App Bundle or a signed universal APK. PackageAndroid checks
 * the runtime, the signing fields and the outside tools first, then copies the runtime into a work
 * tree below the job's output folder. Manifests, resource table, icons and the expansion archive
 * are edited or written inside that tree, which PackBundle zips and then deletes. The zipped
 * bundle is signed in place, or serves only as input for the APK and is deleted afterwards. A step
 * that gives false ends the build, and an abort is looked for between the long steps.
 */
#include <cerrno>
#include <cstdint>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/OutsideTools.h"
#include "builder/PBuilder.h"
#include "builder/packagers/AndroidSigning.h"
#include "builder/packagers/PackageFiles.h"
#include "builder/packagers/ProtobufDump.h"
#include "core/containers/SArray.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/time/Clock.h"
#include "graphics/SImage.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"

namespace {
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr const char* kAndroidAudio = "mp3";
// The placeholders are literal texts that EditAndroidFiles looks for in the runtime's manifests
// and resource table, so these constants and the runtime's files have to change together.
constexpr const char* kPackagePlaceholder =
    "com.varnok.zelXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char* kVersionCodePlaceholder = "1789";
constexpr const char* kVersionPlaceholder = "123.123.123.123";
constexpr const char* kLabelPlaceholder = "Zel Engine Application";
constexpr const char* kInternet = "android.permission.INTERNET";
constexpr const char* kVibrate = "android.permission.VIBRATE";
constexpr const char* kBaseManifest = "base\\manifest\\AndroidManifest.xml";
constexpr const char* kPackManifest = "UnityDataAssetPack\\manifest\\AndroidManifest.xml";
constexpr const char* kResources = "base\\resources.pb";
constexpr const char* kManifestNotEdited = "Cannot edit AndroidManifest.xml";
// Both places are relative to the work tree and use backslashes, because PackBundle compares them
// with the listed file names. A different spelling would match no entry, and the expansion archive
// would be deflated.
constexpr const char* kBundleObbPlace = "UnityDataAssetPack\\assets\\bin\\Data\\zel.obb";
constexpr const char* kApkObbPlace = "base\\assets\\zel.obb";
constexpr int kIconSide = 256;
// The data files first, then the media, in the archive.
constexpr int kDataEntries = 4;

// One launcher icon: its resource folder below base\res and the side of the square picture in
// pixels.
struct DENSITY {
    const char* folder;
    int side;
};
constexpr DENSITY kDensities[] = {
    {"mipmap-ldpi-v4", 36},  {"mipmap-mdpi-v4", 48},    {"mipmap-hdpi-v4", 72},
    {"mipmap-xhdpi-v4", 96}, {"mipmap-xxhdpi-v4", 144}, {"mipmap-xxxhdpi-v4", 192},
};

// The media of the expansion archive: pattern below its work folder, descent.
struct MEDIA_LISTING {
    const char* pattern;
    bool descend;
};
// The order here is the order of the media in the archive and in the checksum list of Config.dat.
// VIDEOS appears twice because a pattern covers one extension.
constexpr MEDIA_LISTING kMediaListings[] = {
    {"SONGS\\*.mp3", false},
    {"VOICES\\*.mp3", true},
    {"VIDEOS\\*.mp4", false},
    {"VIDEOS\\*.mp3", false},
};

// "versionCode" as a 32-bit decimal; 0 (also none) becomes 1.
SString VersionCodeText(const SJsonObj& job) {
    const int code = ReadDecimal(ReadText(&job, "versionCode"));
    SString text;
    text.Format("%u", code == 0 ? 1u : uint32_t(code));
    return text;
}

SString Quoted(const SString& text) {
    return "\"" + text + "\"";
}

// Edits the message file in place: an edit that fails logs failedLine, a write
// that fails names the file and why.
bool EditMessageFile(PBuilder& builder, const SString& path,
                     const std::vector<DUMP_REPLACEMENT>& replacements, const char* failedLine) {
    // The edit goes to memory, and the file is written only after it succeeds, so a failed edit
    // leaves the file as it was.
    SMem edited;
    if (!EditProtobufMessage(path, replacements, edited)) {
        builder.Log(failedLine);
        return false;
    }
    return SaveOrLog(builder, edited, path);
}

// The line of the first outside tool the job needs that cannot be found, or "".
SString FindMissingTool(const PBuilder& builder, bool bundle) {
    if (!IsToolInstalled("protoc"))
        return MissingToolLine("cannot edit AndroidManifest.xml", "protoc");
    // A bundle asks only for jarsigner, an APK for the bundletool jar and the java that runs it.
    // The editing tool above is needed by both.
    if (bundle) {
        if (builder.GetJarsignerPath().IsEmpty())
            return MissingToolLine("cannot sign AAB", "jarsigner");
        return "";
    }
    if (builder.FindBundletoolJar().IsEmpty()) return MissingBundletoolLine();
    if (builder.GetJavaPath().IsEmpty()) return MissingToolLine("cannot sign APK", "java");
    return "";
}
} // namespace

bool PBuilder::PackageAndroid(const BUILD_PARAMS& params, const SJsonObj& job, int index) {
    const SString name = ReadText(&job, "name");
    Log(("[" + name + "]").GetText());
    Log(StageLine("Android building").GetText());
    const float start = GetTime();
    SDisk disk;
    const SString source = GetRuntimeFolder() + "ANDROID\\";
    if (!disk.HasFiles(source.GetText())) {
        Log(MissingRuntimeLine("Android", source, /*stops=*/true).GetText());
        return false;
    }
    // The calls at the end show what the fields hold: signFile is the keystore, signAlias the key
    // in it, signPass the key's password and signStore the store's password. The last two are
    // easily swapped, since both are plain texts.
    const SString signFile = ReadText(&job, "signFile");
    const SString signStore = ReadText(&job, "signStore");
    const SString signAlias = ReadText(&job, "signAlias");
    const SString signPass = ReadText(&job, "signPass");
    if (signFile.IsEmpty() || signStore.IsEmpty() || signAlias.IsEmpty() || signPass.IsEmpty()) {
        Log("ERROR: you need to fill signature fields.");
        return false;
    }
    const bool bundle = IsSwitchMember(&job, "bundle");
    // Looked up before the copy, so that a job that could not be finished stops before its output
    // folder is touched.
    if (const SString missing = FindMissingTool(*this, bundle); !missing.IsEmpty()) {
        Log(missing.GetText());
        return false;
    }
    const bool needsInternet = IsSwitchMember(&job, "forceInternet") || m_project.HasGameServer();
    const SString output = m_project.GetProjectBinariesFolder() + name + "\\";
    // The work tree lies inside the output folder while the bundle and the APK lie beside it.
    // PackBundle lists the whole tree, so a bundle written inside would become part of its own
    // input.
    const SString work = output + "AAB\\";
    const SString bundlePath = output + m_project.GetGameName() + ".aab";
    const SString apkPath = output + m_project.GetGameName() + ".apk";
    const SString obbPlace = bundle ? kBundleObbPlace : kApkObbPlace;
    // Every file is copied again, changed or not. A tree left by a stopped build may hold
    // manifests whose placeholders are already replaced, and the edit below needs the runtime's
    // own.
    if (!disk.CopyFolder(source.GetText(), work.GetText(), /*onlyChanged=*/false)) {
        LogCopyFailure(*this, disk, source);
        return false;
    }
    if (IsAbortedLogged()) return false;
    Log(StageLine("Editing files").GetText());
    // The expansion archive is written straight into the work tree, so this whole chain has to end
    // before PackBundle lists the tree.
    if (!EditAndroidFiles(work, job, needsInternet) || !SaveAndroidIcons(work) ||
        IsAbortedLogged() || !PackExpansionArchive(params, job, index, output, work + obbPlace) ||
        IsAbortedLogged())
        return false;
    Log(StageLine(bundle ? "Generating AAB file" : "Generating APK file").GetText());
    if (!PackBundle(work, obbPlace, bundlePath) || IsAbortedLogged()) return false;
    if (bundle) {
        if (!SignAndroidBundle(*this, bundlePath, signFile, signAlias, signPass, signStore)) {
            Log("ERROR: cannot sign AAB");
            return false;
        }
    } else {
        SString failure;
        if (!BuildUniversalApk(*this, bundlePath, apkPath, signFile, signAlias, signPass, signStore,
                               &failure)) {
            // The failure text is filled only when the APK set cannot be unpacked or its APK
            // copied; other causes leave it empty and get the general line.
            Log(failure.IsEmpty() ? "ERROR: cannot sign APK" : ("ERROR: " + failure).GetText());
            return false;
        }
        // For an APK job the bundle is only an intermediate. It goes after success alone, so a
        // failed conversion leaves it in the output folder.
        DeleteFileForce(bundlePath.GetText());
    }
    Log(("Android build finished in " +
         FormatDuration(int((GetTime() - start) * kMillisecondsPerSecond)) + ".")
            .GetText());
    Log("");
    return true;
}

// The placeholders of the two manifests and the resource table.
bool PBuilder::EditAndroidFiles(const SString& work, const SJsonObj& job, bool needsInternet) {
    // The replacements land in a text dump of the message, so package, version and title are
    // escaped for that form first.
    const SString package = EscapeDumpText(m_project.GetGamePackage(&job));
    const SString code = VersionCodeText(job);
    // The version code's placeholder is a short number that could turn up inside other values, so
    // it is matched only with its surroundings. With code 42, the quoted "1789" becomes "42" and :
    // 1789 becomes : 42.
    std::vector<DUMP_REPLACEMENT> manifest = {
        {Quoted(kVersionCodePlaceholder), Quoted(code)},
        {SString(": ") + kVersionCodePlaceholder, ": " + code},
        {kPackagePlaceholder, package},
        {kVersionPlaceholder, EscapeDumpText(m_project.GetGameVersion())},
    };
    // The permission entry is not taken out of the manifest but renamed: without forceInternet and
    // without a game server, the app asks for vibration in place of internet access.
    if (!needsInternet) manifest.push_back({kInternet, kVibrate});
    return EditMessageFile(*this, work + kBaseManifest, manifest, kManifestNotEdited) &&
           EditMessageFile(*this, work + kPackManifest, {{kPackagePlaceholder, package}},
                           kManifestNotEdited) &&
           EditMessageFile(*this, work + kResources,
                           {{kPackagePlaceholder, package},
                            {kLabelPlaceholder, EscapeDumpText(m_project.GetGameTitle())}},
                           "Cannot edit resources.pb");
}

// The game's icon at the six densities of the launcher.
bool PBuilder::SaveAndroidIcons(const SString& work) {
    SMem file;
    SImage icon;
    if (!file.LoadFile((m_project.GetProjectFolder() + "PLATFORM\\ANDROID\\icon.png").GetText()) ||
        !icon.Load(&file, -1)) {
        Log("Icon not found (ANDROID/icon.png)");
        return false;
    }
    // The largest density is 192, so with this fixed size each resize below shrinks the picture
    // and none enlarges it.
    if (icon.width != kIconSide || icon.height != kIconSide) {
        Log("Icon must be in 256x256");
        return false;
    }
    for (const DENSITY& density : kDensities) {
        const SString path = work + "base\\res\\" + density.folder + "\\app_icon.png";
        SImage resized;
        SMem png;
        if (!icon.Resize(density.side, density.side, &resized, SImage::kFilterBilinear) ||
            !resized.SavePng(&png, nullptr, /*grey=*/false)) {
            Log(("ERROR: cannot create " + ShownPath(path)).GetText());
            return false;
        }
        if (!SaveOrLog(*this, png, path)) return false;
    }
    return true;
}

// The stored archive of the data files and media, with the media's checksums
// appended to the job's Config.dat first.
bool PBuilder::PackExpansionArchive(const BUILD_PARAMS& params, const SJsonObj& job, int index,
                                    const SString& output, const SString& archive) {
    // The media are gathered outside the work tree; inside it they would be packed into the bundle
    // a second time as loose files.
    const SString obb = output + "OBB\\";
    const SString& config = params.configFiles.GetAt(index);
    // The two arrays run in parallel: entry i is read from paths[i] and stored as names[i]. The
    // data files fill the first kDataEntries places, so a file added to these lists needs that
    // constant raised too.
    SStringArray paths;
    SStringArray names;
    for (const SString& data :
         {params.gameDataFile, params.graphicsDataFile, params.soundsDataFile, config})
        paths.Add(data.GetText());
    for (const char* entry : {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat"})
        names.Add(entry);
    if (!CopyMedia(job, obb, kAndroidAudio)) return false;
    SDisk disk;
    for (const MEDIA_LISTING& listing : kMediaListings) {
        SStringArray found;
        // The length of the folder is cut from each result, which leaves names such as SONGS\a.mp3
        // that serve both as archive names and, behind obb, as paths.
        disk.ListFiles(nullptr, (obb + listing.pattern).GetText(),
                       SDisk::kListFiles | (listing.descend ? SDisk::kListDescend : 0), nullptr,
                       nullptr, &found, obb.GetLength(), /*sorted=*/true);
        for (int i = 0; i < found.GetCount(); i++) {
            paths.Add((obb + found.GetAt(i)).GetText());
            names.Add(found.GetAt(i).GetText());
        }
    }
    Log(StageLine("Generating MD5").GetText());
    SFile file;
    // The file is extended, not rewritten. It must be fresh for each build, since a second pass
    // over the same file would append a second list.
    if (!file.OpenReadWrite(config.GetText())) {
        Log(("ERROR: " + DescribeUnwritable(config.GetText(), errno)).GetText());
        return false;
    }
    file.SeekEnd();
    // The appended block is the number of media, then for each one its name and its MD5 as
    // zero-terminated texts. With three songs and one video, names holds 8 entries and 8 - 4 = 4
    // is written.
    file.WriteU32(uint32_t(names.GetCount() - kDataEntries));
    for (int i = kDataEntries; i < names.GetCount(); i++) {
        SString entry = names.GetAt(i);
        // Only this copy gets forward slashes, so Config.dat says SONGS/a.mp3 while the names
        // given to the zip step stay as listed.
        entry.ReplaceChar('\\', '/');
        SFile media;
        if (!media.Open(paths.GetAt(i).GetText(), /*write=*/false, /*truncate=*/false,
                        /*read=*/true, /*shared=*/true)) {
            Log(("ERROR: " + DescribeUnreadable(paths.GetAt(i).GetText())).GetText());
            return false;
        }
        file.WriteStringZ(entry.GetText());
        file.WriteStringZ(GetMD5Stream(&media).GetText());
    }
    // Config.dat is itself an entry of the archive, so it must be closed, with its last writes
    // checked, before ZipOrLog reads it.
    if (!file.CloseWritten()) {
        Log(("ERROR: " + DescribeUnwritable(config.GetText(), errno)).GetText());
        return false;
    }
    Log(StageLine("Generating OBB file").GetText());
    // The flags tell whether an entry is deflated, as in PackBundle; false for each one gives an
    // archive that is stored throughout.
    SArray<bool> stored;
    for (int i = 0; i < names.GetCount(); i++)
        stored.Add(false);
    if (!ZipOrLog(*this, archive, paths, names, &stored)) return false;
    disk.DeleteFolder(obb.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    return true;
}

// The archive of the work tree, every entry deflated but the expansion archive.
bool PBuilder::PackBundle(const SString& work, const SString& obbPlace, const SString& bundle) {
    SDisk disk;
    SStringArray names;
    disk.ListFiles(nullptr, (work + "*.*").GetText(), SDisk::kListDescend | SDisk::kListFiles,
                   nullptr, nullptr, &names, work.GetLength(), /*sorted=*/true);
    SStringArray paths;
    SArray<bool> compress;
    for (int i = 0; i < names.GetCount(); i++) {
        paths.Add((work + names.GetAt(i)).GetText());
        // Compare gives 0 only for the expansion archive's own place, so that entry alone gets
        // false and is stored.
        compress.Add(names.GetAt(i).Compare(obbPlace) != 0);
    }
    if (!ZipOrLog(*this, bundle, paths, names, &compress)) return false;
    // Deleted only once the bundle is written; after a failed zip the tree stays.
    disk.DeleteFolder(work.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    return true;
}
