#pragma once
#include <map>
#include <string>
#include <vector>

// Watches folders for changes: files and folders made, deleted or renamed, files
// written, and times or permissions changed. One thread waits on it; only Wake
// may be called from another.
namespace platform {

class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches a folder, with every folder below it when subtree is set (folders
    // made later included; links are not followed). Answers the folder's index,
    // counting from 0 in the order of the calls that succeeded, or -1 when the
    // path is no folder that can be watched, with errno saying why.
    int Add(const char* path, bool subtree);
    // Forgets every folder, every change not reported yet and a wake not taken.
    void Clear();

    // Waits for a change and answers the index of a folder that changed. Changes
    // to one folder between two calls count as one. -1 when woken and no change
    // is pending, or when the watch fails.
    int Wait();
    // Makes the current or the next Wait answer -1.
    void Wake();

private:
    struct FOLDER {
        std::vector<int> indexes; // the watched folders this one stands for
        std::string osPath;
    };

    // Watches one folder for the given indexes, and its sub-folders when one of
    // those indexes watches a subtree.
    bool AddFolder(const std::string& osPath, const std::vector<int>& indexes);
    // Those of the indexes that watch a subtree.
    std::vector<int> GetSubtreeIndexes(const std::vector<int>& indexes) const;
    // Reads the pending events and marks the folders they concern.
    bool ReadEvents();

    int m_inotify = -1;
    int m_wakeFd = -1;
    std::vector<bool> m_subtree;     // per index
    std::vector<bool> m_changed;     // per index
    std::map<int, FOLDER> m_folders; // by watch descriptor
};

} // namespace platform
