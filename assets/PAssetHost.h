#pragma once

// What the asset pipeline tells the application while it works. The defaults
// tell nothing. Workers call it from their own threads.
class PAssetHost {
public:
    virtual ~PAssetHost() = default;

    // The busy page's progress line.
    virtual void SetProgressText(const char*) {}
};
