// Up to version 5 each platform kept its settings in an object of its own; version 6
// keeps one build record per target in the game's "builds".
#include "project/PVersioning.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

// The settings every build record but the first carries, in order.
constexpr const char* kCommonSettings[] = {
    "storeUrl",       "rateUrl",         "defaultFontSize",       "defaultIconSize",
    "userButtonSize", "forceLowQuality", "forceLowQualityIfLess",
};
// What a web build takes from the old web object before those.
constexpr const char* kWebSettings[] = {"url",    "width",   "height",
                                        "memory", "domains", "checkDomain"};

// The old objects the build records are made from.
struct OLD_SETTINGS {
    SJsonObj* postbuild;
    SJsonObj* steamworks;
    SJsonObj* gamedistribution;
    SJsonObj* ads;
    SJsonObj* standalone;
    SJsonObj* ios;
    SJsonObj* tvos;
    SJsonObj* android;
    SJsonObj* web;
};

// Every copied value is a text: a member that is missing or not a text gives "".
void CopyText(SJsonObj& build, const char* key, const SJsonObj& source, const char* sourceKey) {
    build.SetString(key, source.GetString(sourceKey));
}

void CopyCommonSettings(SJsonObj& build, const SJsonObj& source) {
    for (const char* key : kCommonSettings)
        CopyText(build, key, source, key);
}

SJsonObj& AddBuild(SJsonArray& builds, const char* platform, const char* name) {
    SJsonObj& build = *builds.AddObj(-1);
    build.SetString("platform", platform);
    build.SetString("name", name);
    return build;
}

// A mobile or television build: its package and settings from its own object.
void AddDeviceBuild(SJsonArray& builds, const char* platform, const char* name,
                    const SJsonObj& source, bool withVersionCode, const SJsonObj& postbuild) {
    SJsonObj& build = AddBuild(builds, platform, name);
    CopyText(build, "package", source, "package");
    if (withVersionCode) CopyText(build, "versionCode", source, "versionCode");
    CopyCommonSettings(build, source);
    CopyText(build, "cmd", postbuild, name);
}

// Both web builds, each with the "distribution" that the build record and the
// Play command read.
void AddWebBuild(SJsonArray& builds, const char* name, const char* distribution,
                 const OLD_SETTINGS& old) {
    SJsonObj& build = AddBuild(builds, "WEB", name);
    build.SetString("distribution", distribution);
    for (const char* key : kWebSettings)
        CopyText(build, key, *old.web, key);
    CopyCommonSettings(build, *old.web);
    CopyText(build, "adsAuto", *old.ads, "auto");
    CopyText(build, "gamedistributionID", *old.gamedistribution, "gameId");
    CopyText(build, "cmd", *old.postbuild, "web");
}

void AddBuilds(SJsonArray& builds, const OLD_SETTINGS& old) {
    AddBuild(builds, "WINDOWS", "play_windows");

    SJsonObj& windows = AddBuild(builds, "WINDOWS", "windows");
    CopyCommonSettings(windows, *old.standalone);
    CopyText(windows, "steamworksEnabled", *old.steamworks, "enabled");
    CopyText(windows, "steamworksAppId", *old.steamworks, "steamAppId");
    CopyText(windows, "cmd", *old.postbuild, "windows");

    SJsonObj& mac = AddBuild(builds, "MAC", "mac");
    CopyText(mac, "package", *old.standalone, "macPackage");
    mac.SetString("versionCode", "1");
    CopyCommonSettings(mac, *old.standalone);
    CopyText(mac, "cmd", *old.postbuild, "mac");

    AddDeviceBuild(builds, "IOS", "ios", *old.ios, /*withVersionCode=*/false, *old.postbuild);
    AddDeviceBuild(builds, "TVOS", "tvos", *old.tvos, /*withVersionCode=*/false, *old.postbuild);
    AddDeviceBuild(builds, "ANDROID", "android", *old.android, /*withVersionCode=*/true,
                   *old.postbuild);
    AddWebBuild(builds, "web", "Public", old);
    AddWebBuild(builds, "play_web", "Local", old);
}

} // namespace

bool PVersioning::UpgradeFromVersion5(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(5, projectFile, document, askFirst)) return false;
    SetVersion(*document, 6);

    SJsonObj* project = document->GetObj("project");
    SJsonObj* postbuild = project->GetObj("postbuild");
    SJsonObj* game = project->GetObj("game");
    SJsonObj* plugin = project->GetObj("plugin");
    OLD_SETTINGS old;
    old.postbuild = postbuild;
    old.steamworks = plugin->GetObj("steamworks");
    old.gamedistribution = plugin->GetObj("gamedistribution");
    old.ads = plugin->GetObj("ads");
    old.standalone = game->GetObj("standalone");
    old.ios = game->GetObj("ios");
    old.tvos = game->GetObj("tvos");
    old.android = game->GetObj("android");
    old.web = game->GetObj("web");
    SJsonArray* builds = game->GetArray("builds");

    game->SetString("zip", postbuild->GetString("zip"));
    AddBuilds(*builds, old);

    project->Remove(postbuild);
    project->Remove(plugin);
    for (const char* key : {"standalone", "ios", "tvos", "android", "web"})
        game->Remove(game->Get(key));
    return WriteDocument(projectFile, *document);
}
