#pragma once
#include <memory>
#include <vector>

#include "assets/Forward.h"
#include "core/formats/Forward.h"
#include "core/media/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// The asset pipeline over the open project: object frames become animation
// entries and texture atlases, scene stills become pages. It touches files only
// while a project is open and for assets of the kind it works on; the host hears
// the progress.
class PAssetPipeline {
public:
    PAssetPipeline(PProjectModel& project, PAssetHost& host, PSwitches& switches);
    ~PAssetPipeline();
    PAssetPipeline(const PAssetPipeline&) = delete;
    PAssetPipeline& operator=(const PAssetPipeline&) = delete;

    // Packs the object's frames into the pages of its PACK folder and rebuilds
    // its "packset". scalePercent 1 to 99 shrinks the frames. False, leaving the
    // pages and "packset" as they were, when a group has no frames, the object
    // has more than kMaxFrames or a page cannot be written.
    bool PackTextures(SJsonObj* asset, int scalePercent, bool quiet);
    // Brings the object's entries in line with its frame files, then packs,
    // caches and previews it when something changed or force is set; true then.
    bool UpdateObject(SJsonObj* asset, bool force, bool quiet);
    // Packs the scene's stills into the pages of its PACK folder, then deletes
    // the still pictures no still uses. True without stills.
    bool PackStills(SJsonObj* scene);

    // Solidifies the project's PNG files on every worker and rewrites them,
    // skipping each whose digest the cache file holds. No names: the pictures,
    // the font pages and the digit-named frames of every asset; otherwise the
    // digit-named frames of the named assets. The build's abort stops it.
    void ConvertPngFiles(const SStringArray& names);
    SString GetSolidifyCacheFile() const;

    // The asset's preview picture, folder + name + ".png", by its kind; roles
    // and scenes are rendered by the host, dialogs have none.
    // False when nothing was written; an empty picture removes the old file.
    bool MakeThumbnail(const char* name, const char* folder);
    // Its icon frame cropped to the frame's trim, or its first icon cropped to
    // its visible pixels, 300 wide at most; the host refreshes the speaker.
    bool MakeObjectThumbnail(const char* name, const char* folder);
    // Its first icon, 300 wide at most.
    bool MakePlayerThumbnail(const char* name, const char* folder);
    // Frame 24 of the video named after the native language, else of the
    // first video of its media folder, 300 wide at most.
    bool MakeCinematicThumbnail(const char* name, const char* folder);
    // The built-in sample picture through the effect's items; gives the asset
    // an empty "effect"."items" when it has none.
    bool MakeEffectThumbnail(const char* name, const char* folder);

    // Hands the PNG files, or those the author picks, to the object import
    // sheet; nothing when the pick is cancelled.
    void ImportImages(const SStringArray* paths);
    // A scene S_<FOLDER>_nnnn per PNG file of the folder (ending with its
    // separator) and its sub-folders, in byte order of their paths, each with
    // its file as background. False for an empty path, a folder without PNG
    // files and at the first scene that cannot be made; those before stay.
    bool ImportScenesFromFolder(const char* folder);
    // Plays a sound file below the project folder on the player; asking again
    // for the one that plays stops it, null stops whatever plays. A path that
    // is absolute or climbs out with ".." plays nothing.
    void PlayProjectSound(SAudio& audio, const char* path);

    PProjectModel& GetProject() const { return m_project; }
    PCompute& GetCompute() const { return *m_compute; }

    static constexpr int kMaxFrames = 100000;

private:
    class _PPackGroup;
    class _PAtlasLayout;
    class _PObjectUpdate;

    // The asset's name when a project is open and it names an asset of that kind
    // in it; empty otherwise, and then no file is touched.
    SString GetWorkingUid(const SJsonObj* asset, int kind) const;
    void SetProgress(bool quiet, const char* text) const;
    // Runs the workers over the pages; true when each was written.
    bool WritePages(const std::vector<RECT_PACK*>& pages, const SString& folder, int maxPage,
                    bool quiet) const;

    PProjectModel& m_project;
    PAssetHost& m_host;
    PSwitches& m_switches;
    std::unique_ptr<PCompute> m_compute;
};
