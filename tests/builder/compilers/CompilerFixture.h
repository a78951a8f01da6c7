#pragma once
#include <string>

#include "builder/BuildFixture.h"

// A project of the given languages member, game members (each starting with a
// comma) and asset arrays, open for the compilers.
class CompilerFixture : public BuildFixture {
protected:
    bool OpenAssets(const std::string& assets,
                    const std::string& languages = R"({"english":"1","french":"1"})",
                    const std::string& game = "") {
        const std::string text = R"({"general":{"version":"15"},"project":{"game":{"name":"Tiny",)"
                                 R"("languages":)" +
                                 languages + game + "}}," + assets + "}";
        return Open(text);
    }
    // The asset of the name in the open project.
    SJsonObj& Asset(const char* name) { return *project.FindAsset(name); }
    // A file below the project folder ("DIALOG/D_TALK/VOICE/ENGLISH_1.ogg").
    void MakeProjectFile(const std::string& relative, const std::string& content) {
        const std::string path = "Game/" + relative;
        MakeFolder(path.substr(0, path.rfind('/')));
        MakeFile(path, content);
    }
};
