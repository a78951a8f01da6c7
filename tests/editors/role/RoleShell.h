#pragma once
#include <string>
#include <vector>

#include "editors/script/RecordingShell.h"

// The application as the role page sees it: it records the delete questions,
// the assets asked for, the modified flag and the thumbnails, and answers as set.
class RoleShell : public RecordingShell {
public:
    bool ConfirmDelete(const char* what, const char*) override {
        questions.push_back(what);
        return deleteAnswer;
    }
    bool OpenAsset(const char* name, const char* place, const FINDCODE_RESULT*, bool) override {
        opened.push_back({name, place ? place : ""});
        return assetOpens;
    }
    void OpenAsset(const char* name) override { opened.push_back({name, ""}); }
    bool MakeRoleThumbnail(const char* name, const char* folder) override {
        thumbnails.push_back(std::string(folder) + name);
        return true;
    }
    void RefreshAssetThumbnail(const char* name) override { refreshed.push_back(name); }

    bool deleteAnswer = false;
    bool assetOpens = false;
    std::vector<std::string> questions;
    std::vector<std::string> thumbnails;
    std::vector<std::string> refreshed;
};
