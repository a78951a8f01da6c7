#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "common/WritesFail.h"
#include "core/text/SStringArray.h"

// A fresh folder for the files a job edits, and the job's command line.
class JobTree : public TempTree {
protected:
    void TearDown() override {
        for (const std::string& folder : m_locked)
            chmod(Os(folder).c_str(), 0755);
        TempTree::TearDown();
    }
    // The command line of a job: its switch, then the arguments.
    static SStringArray CommandLine(std::initializer_list<std::string> words) {
        SStringArray arguments;
        for (const std::string& word : words)
            arguments.Add(word.c_str());
        return arguments;
    }
    // The file's inode: a file written again through a temporary file gets a new one.
    ino_t InodeOf(const std::string& relative) const {
        struct stat status {};
        stat(Os(relative).c_str(), &status);
        return status.st_ino;
    }
    // Makes the folder read-only.
    void MakeReadOnly(const std::string& relative) {
        chmod(Os(relative).c_str(), 0555);
        m_locked.push_back(relative);
    }

private:
    std::vector<std::string> m_locked;
};
