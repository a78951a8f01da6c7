#pragma once
#include <string>

// The project document of the build tests: the game "Tiny" with one Windows build
// "Tiny" and one asset of each kind but three roles, whose start orders make the
// role table differ from the name order. game and builds add members.
inline std::string
GameProject(const std::string& game = "",
            const std::string& builds = R"({"name":"Tiny","platform":"WINDOWS"})",
            const std::string& assets = "") {
    std::string text = R"({"general":{"version":"15"},"project":{"game":{"name":"Tiny",)"
                       R"("author":"Ann )"
                       "\xE9"
                       R"(","title":"Tiny Quest","version":"1.2.3",)"
                       R"("package":"com.tiny.game","copyright":"(c) Ann",)"
                       R"("earlyAccessDate":"24/12/2026","savegame":{"version":"77"},)"
                       R"("languages":{"english":"1"},"builds":[)" +
                       builds + "]" + game + "}}";
    if (!assets.empty()) return text + "," + assets + "}";
    return text + R"(,"effects":[{"uid":"E_FX","sid":1,"body":"fx"}],)"
                  R"("cinematics":[{"uid":"C_INTRO","sid":2}],)"
                  R"("objects":[{"uid":"O_KEY","sid":3}],)"
                  R"("dialogs":[{"uid":"D_TALK","sid":4}],)"
                  R"("players":[{"uid":"P_HERO","sid":5}],)"
                  R"("roles":[{"uid":"R_B","sid":6,"order":5},{"uid":"R_A","sid":7,"order":9},)"
                  R"({"uid":"R_C","sid":8,"order":-1}],)"
                  R"("scenes":[{"uid":"S_HOME","sid":9,"body":"home"}]})";
}
