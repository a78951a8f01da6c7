// Opens a project file of arbitrary bytes, builds its code index and searches
// it; the document must come out as it went in.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzProjectFile.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "project/PProjectModel.h"
#include "script/FINDCODE.h"

namespace {

const FuzzProjectFile& GetProjectFile() {
    static FuzzProjectFile file("codeindex");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PProjectModel project;
    if (!GetProjectFile().Open(project, data, size)) return 0;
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
