#pragma once
#include "common/TempTree.h"

#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"

using Texts = std::vector<std::string>;

inline Texts TextsOf(const SStringArray& array) {
    Texts texts;
    for (int i = 0; i < array.GetCount(); i++)
        texts.push_back(array.GetAt(i).GetText());
    return texts;
}

// A small project in p/: folders with and without files or folders, names in both
// cases, hidden entries (leading '.') and a read-only file. Listed in this order:
//   .cache\  .cache\old.png
//   ASSET\  ASSET\ROLE\  ASSET\ROLE\.thumb.png  ASSET\ROLE\Hero.png  ASSET\ROLE\walk.PNG
//   ASSET\SCENE\  ASSET\SCENE\Room\  ASSET\SCENE\Room\back.png  ASSET\SCENE\Room\notes.txt
//   EMPTY\  Game.varnok  readme.txt (read-only)  SONG\  SONG\Intro\  TEXT\  TEXT\.keep
class SDiskTree : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        for (const char* folder : {"p/.cache", "p/ASSET/ROLE", "p/ASSET/SCENE/Room", "p/EMPTY",
                                   "p/SONG/Intro", "p/TEXT"})
            MakeFolder(folder);
        for (const char* file :
             {"p/.cache/old.png", "p/ASSET/ROLE/.thumb.png", "p/ASSET/ROLE/Hero.png",
              "p/ASSET/ROLE/walk.PNG", "p/ASSET/SCENE/Room/back.png",
              "p/ASSET/SCENE/Room/notes.txt", "p/Game.varnok", "p/readme.txt", "p/TEXT/.keep"})
            MakeFile(file, file);
        SetReadOnly("p/readme.txt");
    }

    // Internal path in the project.
    std::string P(const std::string& relative) const { return Path("p\\" + relative); }
    // The texts without the project's path in front.
    Texts BelowProject(const SStringArray& array) const {
        Texts texts = TextsOf(array);
        for (std::string& text : texts)
            if (text.rfind(P(""), 0) == 0) text.erase(0, P("").size());
        return texts;
    }
    void SetReadOnly(const std::string& relative) const {
        ASSERT_EQ(chmod(Os(relative).c_str(), 0444), 0);
    }

    SDisk m_disk;
};
