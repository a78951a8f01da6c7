// Opens a project file of arbitrary bytes, builds its code index and searches
// it; the document must come out as it went in.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzProjectState.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "script/FINDCODE.h"

namespace {

struct FuzzSetup {
    FuzzProjectState state{"codeindex"};
    std::string osPath = (state.GetFolder() / "Fuzz.varnok").string();
    std::string path = platform::ToInternalPath(osPath.c_str());
};

FuzzSetup& GetSetup() {
    static FuzzSetup setup;
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetup& setup = GetSetup();
    std::ofstream(setup.osPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    PProjectModel project;
    project.LoadBuiltInLanguages();
    if (!project.OpenProject(setup.path.c_str(), false)) return 0;
    const SString before = project.GetProjectDocument().ToText(0);
    for (const char* text : {"a", "AA", "//", "\t"}) {
        FINDCODE index;
        BuildCodeIndex(project, index);
        FindInCode(SString(text), index);
    }
    const SString after = project.GetProjectDocument().ToText(0);
    FuzzCheck(after.GetLength() == before.GetLength() && after.Equals(before.GetText()),
              "the document is unchanged by the index and the search");
    project.CloseProject();
    return 0;
}
