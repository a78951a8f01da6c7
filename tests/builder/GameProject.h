#pragma once
#include <string>

// Where a build of the game "Tiny" puts its content.
constexpr const char* kTinyContent = "Game/BINARIES/Tiny/Content";

// A scenario that passes the build's check: start, the puzzle "#door" (box 5) whose
// enter script is the text given, end.
inline std::string Scenario(const std::string& puzzleEnter = "", bool linkedEnd = true) {
    return std::string(R"({"board":{"nextid":8,"boxes":[)") +
           R"({"type":257,"id":1,"name":"start","plugs":[{"id":2,"type":3,"trgs":[6]}]},)" +
           R"({"type":256,"id":5,"name":"#door","enter":")" + puzzleEnter + "\"," +
           R"("plugs":[{"id":6,"type":2},{"id":7,"type":3)" + (linkedEnd ? R"(,"trgs":[4])" : "") +
           "}]}," + R"({"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]}]}})";
}

// The project document of the build tests: the game "Tiny" with one Windows build
// "Tiny", the scenario above and one asset of each kind but three roles, whose start
// orders make the role table differ from the name order. game and builds add members.
inline std::string
GameProject(const std::string& game = "",
            const std::string& builds = R"({"name":"Tiny","platform":"WINDOWS"})",
            const std::string& assets = "", const std::string& scenario = Scenario()) {
    std::string text = R"({"general":{"version":"15"},"project":{"game":{"name":"Tiny",)"
                       R"("author":"Ann )"
                       "\xE9"
                       R"(","title":"Tiny Quest","version":"1.2.3",)"
                       R"("package":"com.tiny.game","copyright":"(c) Ann","font":"Standard",)"
                       R"("earlyAccessDate":"24/12/2026","savegame":{"version":"77"},)"
                       R"("languages":{"english":"1"},"builds":[)" +
                       builds + "]" + game + "}},\"scenario\":" + scenario;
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
