/*
 * Turns inotify events into the indexes of watched folders. Each successful Add takes the next
 * index, with a slot in m_subtree and m_changed, and AddFolder ties inotify's descriptors to those
 * indexes in m_folders. Wait hands out the marks set in m_changed and, when there are none, sleeps
 * in poll until ReadEvents sets new ones or Wake writes to the eventfd. Clear ends the watches but
 * keeps the eventfd open, so the object can be filled again.
 */
#include "platform/FolderWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace platform {
namespace {

constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

int OpenInotify() {
    return inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

// The folders right below a folder, links left out.
std::vector<std::string> ListSubFolders(const std::string& osPath) {
    std::vector<std::string> folders;
    DIR* folder = opendir(osPath.c_str());
    if (!folder) return folders;
    while (const dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = osPath + '/' + name;
        struct stat status;
        // Some file systems leave d_type unknown; lstat then decides, and since it does not follow
        // links, a link to a folder stays out here too.
        bool isFolder = entry->d_type == DT_DIR ||
                        (entry->d_type == DT_UNKNOWN && lstat(path.c_str(), &status) == 0 &&
                         S_ISDIR(status.st_mode));
        if (isFolder) folders.push_back(path);
    }
    closedir(folder);
    return folders;
}

} // namespace

FolderWatch::FolderWatch() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
    if (m_inotify >= 0) close(m_inotify);
    if (m_wakeFd >= 0) close(m_wakeFd);
}

int FolderWatch::Add(const char* path, bool subtree) {
    std::string os = ToOsPath(path);
    // "/data//" becomes "/data", while "/" alone keeps its slash.
    while (os.size() > 1 && os.back() == '/')
        os.pop_back();
    if (os.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Opened with the first folder: the system allows each user few instances,
    // and a program holds many watches that stay idle.
    if (m_inotify < 0) m_inotify = OpenInotify();
    if (m_inotify < 0) return -1;
    int index = int(m_subtree.size());
    m_subtree.push_back(subtree);
    m_changed.push_back(false);
    // A failure here means the top folder got no descriptor, so m_folders never saw the index and
    // dropping both slots undoes the call.
    if (!AddFolder(os, {index})) {
        m_subtree.pop_back();
        m_changed.pop_back();
        return -1;
    }
    return index;
}

bool FolderWatch::AddFolder(const std::string& osPath, const std::vector<int>& indexes) {
    // The watch is set before the sub-folders are listed: a folder made in between shows up in the
    // listing, as an event, or both. The other order could miss it.
    int descriptor = inotify_add_watch(m_inotify, osPath.c_str(), kChanges | IN_ONLYDIR);
    if (descriptor < 0) return false;
    // A folder watched twice keeps one descriptor for both.
    FOLDER& folder = m_folders[descriptor];
    folder.osPath = osPath;
    for (int index : indexes)
        if (std::find(folder.indexes.begin(), folder.indexes.end(), index) == folder.indexes.end())
            folder.indexes.push_back(index);

    // Only subtree indexes go deeper. The result for a sub-folder is ignored, so one that vanishes
    // meanwhile does not fail the whole Add.
    std::vector<int> deeper = GetSubtreeIndexes(indexes);
    if (!deeper.empty())
        for (const std::string& subFolder : ListSubFolders(osPath))
            AddFolder(subFolder, deeper);
    return true;
}

std::vector<int> FolderWatch::GetSubtreeIndexes(const std::vector<int>& indexes) const {
    std::vector<int> deeper;
    std::copy_if(indexes.begin(), indexes.end(), std::back_inserter(deeper),
                 [this](int index) { return m_subtree[size_t(index)]; });
    return deeper;
}

void FolderWatch::Clear() {
    std::uint64_t count;
    // The eventfd does not block, so this returns at once when no wake is pending.
    [[maybe_unused]] ssize_t got = read(m_wakeFd, &count, sizeof count);
    // Closing also drops the events already queued; the next Add opens anew.
    if (m_inotify >= 0) close(m_inotify);
    m_inotify = -1;
    m_subtree.clear();
    m_changed.clear();
    m_folders.clear();
}

int FolderWatch::Wait() {
    for (;;) {
        // The lowest marked index goes first, one per call: with marks on 1 and 2, this call
        // answers 1 and the next 2, without polling.
        auto changed = std::find(m_changed.begin(), m_changed.end(), true);
        if (changed != m_changed.end()) {
            *changed = false;
            return int(changed - m_changed.begin());
        }
        // Without an inotify instance only the eventfd is polled, and the second entry's revents
        // keeps its initial 0.
        pollfd polls[2] = {{m_wakeFd, POLLIN, 0}, {m_inotify, POLLIN, 0}};
        if (poll(polls, m_inotify >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // Changes already made win over a wake that came with them.
        if (polls[1].revents & (POLLERR | POLLNVAL)) return -1;
        if (polls[1].revents) {
            if (!ReadEvents()) return -1;
            if (std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end()) continue;
        }
        if (polls[0].revents) {
            // Reading sets the eventfd's counter back to 0, so several wakes before this point
            // count as one.
            std::uint64_t count;
            [[maybe_unused]] ssize_t got = read(m_wakeFd, &count, sizeof count);
            return -1;
        }
    }
}

void FolderWatch::Wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(m_wakeFd, &one, sizeof one);
}

bool FolderWatch::ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    ssize_t got = read(m_inotify, buffer, sizeof buffer);
    // Nothing to read, or an interrupted read, is no failure; Wait simply polls again.
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // A record is its header plus len bytes of name: 16 + 16 moves on by 32. Stepping before
        // the checks lets each continue below reach the next record.
        at += ssize_t(sizeof(inotify_event) + event->len);
        // Events were lost: every folder may have changed.
        if (event->mask & IN_Q_OVERFLOW) std::fill(m_changed.begin(), m_changed.end(), true);
        // An overflow event carries descriptor -1, which is not in the map, so it ends here.
        auto found = m_folders.find(event->wd);
        if (found == m_folders.end()) continue;
        // The kernel has dropped this watch, as after the folder's deletion, and its descriptor
        // means nothing from now on.
        if (event->mask & IN_IGNORED) {
            m_folders.erase(found);
            continue;
        }
        // A copy, because AddFolder below writes to m_folders while these indexes and the path are
        // still in use.
        FOLDER folder = found->second;
        for (int index : folder.indexes)
            m_changed[size_t(index)] = true;
        bool newFolder = (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO));
        if (newFolder && event->len > 0) {
            std::vector<int> deeper = GetSubtreeIndexes(folder.indexes);
            // A folder that was moved in may already have content, which AddFolder walks as well.
            if (!deeper.empty()) AddFolder(folder.osPath + '/' + event->name, deeper);
        }
    }
    return true;
}

} // namespace platform
