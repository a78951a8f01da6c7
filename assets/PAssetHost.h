#pragma once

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
};
