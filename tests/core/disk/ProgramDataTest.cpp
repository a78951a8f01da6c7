#include "core/disk/ProgramData.h"

#include "common/TempTree.h"

#include <string>

class ProgramDataTree : public TempTree {};

// An installed program finds its data below the prefix's share/, wherever the prefix
// was moved; a program in a build tree, or one whose share/ holds no such folder,
// finds it beside itself.
TEST_F(ProgramDataTree, InstalledDataIsBelowSharedElseBesideTheProgram) {
    struct Case {
        const char* name;
        const char* program;  // the program's folder, made
        const char* made;     // a folder made besides, or ""
        const char* madeFile; // a file made besides, or ""
        const char* expected; // the data folder
    } cases[] = {
        {"installed", "usr/lib/varnokstudio", "usr/share/varnokstudio/Demo", "",
         "usr\\share\\varnokstudio\\"},
        {"moved elsewhere", "moved/varnok/lib/varnokstudio", "moved/varnok/share/varnokstudio", "",
         "moved\\varnok\\share\\varnokstudio\\"},
        {"build tree", "clone/out/release", "clone/out/release/Demo", "", "clone\\out\\release\\"},
        {"no such folder but a file", "file/lib/varnokstudio", "file/share",
         "file/share/varnokstudio", "file\\lib\\varnokstudio\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder(c.program);
        if (*c.made) MakeFolder(c.made);
        if (*c.madeFile) MakeFile(c.madeFile, "");
        std::string program = c.program;
        for (char& ch : program)
            if (ch == '/') ch = '\\';
        EXPECT_EQ(GetProgramDataFolder(SString(Path(program + "\\").c_str())).GetText(),
                  Path(c.expected));
    }
    EXPECT_EQ(GetProgramDataFolder(SString()).GetText(), std::string());
}
