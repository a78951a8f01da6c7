// Imports a dialog text CSV file of arbitrary bytes into a fixture project: unless
// the import answers "Perfect.", the document is byte for byte as it was; with it,
// the document still reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzProjectFile.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "project/PProjectModel.h"
#include "texts/PCsvImport.h"
#include "texts/PTextsHost.h"

namespace {

constexpr const char* kProject = R"({"general": {"version": "15"},
 "project": {"game": {"name": "Fuzz", "languages": {"english": "1", "french": "1", "native": "English"}}},
 "objects": [{"uid": "O_LAMP", "sid": 1, "object": {"title": {"en": "Lamp", "fr": "Lampe"}},
   "subs": [{"name": "lid", "title": {"en": "Lid"}}, {"name": "a,\"b\"", "title": {"en": "x|y"}}]}],
 "scenes": [{"uid": "S_HALL", "sid": 2, "doors": [{"id": 3, "name": "front", "title": {"en": "Door"}}],
   "labels": [{"id": 5, "name": "sign", "title": {"en": "Hi"}, "text": {"en": "a|b"}}],
   "timelines": [{"id": 2, "name": "t", "titles": [{"time": 10, "text": {"en": "Start"}}]}]}],
 "dialogs": [{"uid": "D_TALK", "sid": 3, "dialog": {"sentence": {"sentences": [
   {"id": 1, "speaker": "O_LAMP", "text": {"en": "One\r\n\r\nTwo"}, "sentences": [
     {"id": 2, "choice": true, "text": {"en": "Yes"}}]}]}}}]})";

class LastMessage : public PTextsHost {
public:
    void ShowMessage(const char* text) override { message = text; }
    void CloseAllAssets() override {}
    void SetModified(bool) override {}
    void Invalidate() override {}
    std::string message;
};

const FuzzProjectFile& GetProjectFile() {
    static FuzzProjectFile file("csv-import");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PProjectModel project;
    const std::string text(kProject);
    if (!GetProjectFile().Open(project, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        abort();
    const SString before = project.GetProjectDocument().GetMD5();
    SMem csv;
    csv.Write(data, int(size));
    csv.Rewind();
    LastMessage host;
    const bool imported = PCsvImport(project, host).ImportCsvFile(csv);
    if (imported != (host.message == "Perfect.")) abort();
    if (!imported) {
        if (project.GetProjectDocument().GetMD5().Differs(before.GetText())) abort();
        return 0;
    }
    SMem written;
    project.GetProjectDocument().Write(&written, 0, 0);
    written.Rewind();
    SJsonObj reread;
    if (!reread.Read(&written, -1)) abort();
    return 0;
}
