#pragma once
#include "core/text/SStringArray.h"

// What the asset pipeline tells the application while it works. The defaults
// tell nothing. Workers call it from their own threads.
class PAssetHost {
public:
    virtual ~PAssetHost() = default;

    // The busy page's progress line.
    virtual void SetProgressText(const char*) {}
    // A line of the build log.
    virtual void Log(const char*) {}
    // Whether the running build was asked to stop.
    virtual bool IsBuildAborted() { return false; }
    // Renders the role's or scene's preview into folder + name + ".png"; false
    // when nothing was written.
    virtual bool MakeRoleThumbnail(const char*, const char*) { return false; }
    virtual bool MakeSceneThumbnail(const char*, const char*) { return false; }
    // The dialog page shows the object's new preview as its speaker's picture.
    virtual void UpdateSpeakerThumbnail(const char*) {}
    // The files the author picks in the open-file dialog with the filter, several
    // allowed; none when cancelled.
    virtual SStringArray AskOpenFiles(const char*) { return SStringArray(); }
    // The object import sheet with the files to turn into objects.
    virtual void ShowImportSheet(const SStringArray&) {}
};
