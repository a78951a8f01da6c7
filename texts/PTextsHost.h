#pragma once

// What the text commands ask of the application around them. Called on the main
// thread; messages run their own modal loop and return when dismissed.
class PTextsHost {
public:
    virtual ~PTextsHost() = default;

    virtual void ShowMessage(const char* text) = 0;
    // The asset pages write back and close, so that no page holds a text the
    // import replaces.
    virtual void CloseAllAssets() = 0;
    virtual void SetModified(bool flag) = 0;
    // The main window repaints.
    virtual void Invalidate() = 0;
};
