#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/BUILD_PARAMS.h"

// A build fixture that builds in a child process whose namespaces are its own, where a
// folder of the tree is a file system of its own with room for a given number of pages:
// a disk that fills where a test says.
template <class FIXTURE> class SmallDisk : public FIXTURE {
protected:
    struct SMALL_DISK_BUILD {
        bool built = false;
        std::vector<std::string> lines;
    };
    // Nothing when the system allows no such namespace.
    std::optional<SMALL_DISK_BUILD> BuildOnSmallDisk(const std::string& folder, uintmax_t pages,
                                                     int flags = BUILD_PARAMS::kDebug) {
        int channel[2];
        if (pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            _exit(BuildInChild(folder, pages, flags, channel[1]));
        }
        close(channel[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(count));
        close(channel[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) == kNoSmallDisk)
            return std::nullopt;
        SMALL_DISK_BUILD run;
        run.built = WEXITSTATUS(status) == 0;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1)
            run.lines.push_back(text.substr(start, end - start));
        return run;
    }
    static uintmax_t PageSize() { return uintmax_t(sysconf(_SC_PAGESIZE)); }

    // Builds on disks of more and more room, from none, until one has room for the whole
    // build: every build before fails at a write, with the line that names the file below
    // the folder and says the disk is full. A build fails at the same write on every disk
    // with room for fewer pages than the next write needs, so the room that moves the
    // failure on is searched for, doubling and then halving. named gets the files named,
    // in turn; the test is skipped when the system allows no such disk. A stand-in tool
    // that meets the full disk itself ends the build with toolLine, which named gets as
    // it is.
    void FillAtEachWrite(const std::string& folder, int flags, uintmax_t mostPages,
                         std::vector<std::string>& named, const std::string& toolLine = "") {
        const std::string lead = "ERROR: cannot write " + this->Os(folder) + "/";
        const std::string reason =
            ": no space left on device; free some space on the disk and try again";
        bool noDisk = false;
        std::map<uintmax_t, std::string> ends;
        // The last line of a build with that room; "" when it built.
        const auto endOf = [&](uintmax_t pages) {
            if (const auto known = ends.find(pages); known != ends.end()) return known->second;
            const auto result = BuildOnSmallDisk(folder, pages, flags);
            noDisk = noDisk || !result;
            std::string last = !result || result->lines.empty() ? "" : result->lines.back();
            if (result && result->built) {
                EXPECT_EQ(last, "ALRIGHT!") << "with room for " << pages << " pages";
                last.clear();
            } else if (result && (toolLine.empty() || last != toolLine)) {
                EXPECT_TRUE(last.rfind(lead, 0) == 0 && last.size() > lead.size() + reason.size() &&
                            last.compare(last.size() - reason.size(), reason.size(), reason) == 0)
                    << last << " with room for " << pages << " pages";
            }
            ends[pages] = last;
            return last;
        };
        uintmax_t pages = 0;
        for (std::string end = endOf(pages); !end.empty() && !noDisk && !this->HasFailure();
             end = endOf(pages)) {
            named.push_back(end == toolLine ? end
                                            : end.substr(lead.size(),
                                                         end.size() - lead.size() - reason.size()));
            uintmax_t same = pages;
            uintmax_t step = 1;
            for (; pages + step <= mostPages && endOf(pages + step) == end; step *= 2)
                same = pages + step;
            uintmax_t other = pages + step;
            if (other > mostPages) {
                ADD_FAILURE() << "no build had room in " << mostPages << " pages";
                return;
            }
            while (other - same > 1) {
                const uintmax_t middle = same + (other - same) / 2;
                (endOf(middle) == end ? same : other) = middle;
            }
            pages = other;
        }
        if (noDisk) GTEST_SKIP() << "no user namespace with a file system of its own here";
    }

private:
    static constexpr int kNoSmallDisk = 77;

    static bool WriteWhole(const char* path, const std::string& text) {
        const int file = open(path, O_WRONLY | O_CLOEXEC);
        const bool written =
            file >= 0 && write(file, text.data(), text.size()) == ssize_t(text.size());
        if (file >= 0) close(file);
        return written;
    }
    // The child's part: a size of 0 is no limit to tmpfs, so the disk is a page
    // larger and a filler takes that page.
    int BuildInChild(const std::string& folder, uintmax_t pages, int flags, int channel) {
        const std::string uid = "0 " + std::to_string(getuid()) + " 1";
        const std::string gid = "0 " + std::to_string(getgid()) + " 1";
        const std::string size = "size=" + std::to_string((pages + 1) * PageSize());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteWhole("/proc/self/setgroups", "deny") || !WriteWhole("/proc/self/uid_map", uid) ||
            !WriteWhole("/proc/self/gid_map", gid) ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", this->Os(folder).c_str(), "tmpfs", 0, size.c_str()) != 0)
            return kNoSmallDisk;
        this->MakeFile(folder + "/.filler", std::string(PageSize(), '\0'));
        this->host.lines.clear();
        const bool built = this->Build(flags);
        for (const std::string& line : this->host.lines)
            if (write(channel, (line + "\n").data(), line.size() + 1) != ssize_t(line.size() + 1))
                return kNoSmallDisk;
        return built ? 0 : 1;
    }
};
