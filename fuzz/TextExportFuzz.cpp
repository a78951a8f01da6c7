// Exports the texts of a project document of arbitrary bytes: each language's CSV
// file reads back without a format error, and no mark-up of a text reaches its
// HTML page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzProjectFile.h"
#include "core/io/SMem.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/PCsvExport.h"
#include "texts/PCsvImport.h"
#include "texts/PDialogsHtml.h"
#include "texts/PTextsHost.h"

namespace {

// The page's own mark-up; whatever '<' is left after taking it out came from a text.
constexpr const char* kMarkup[] = {
    "<html>",
    "</html>",
    "<head>",
    "</head>",
    "<meta charset=\"utf-8\">",
    "<style type=\"text/css\">",
    "</style>",
    "<body face=\"Verdana\">",
    "</body>",
    "<font style=\"font-size: 10pt\">",
    "<font style=\"font-size: 16pt\">",
    "<font style=\"font-size: 20pt\">",
    "<font color=\"gray\">",
    "</font>",
    "<center>",
    "</center>",
    "<strong>",
    "</strong>",
    "<br>",
    "<hr>",
    "<table border=\"0\" cellspacing=\"4\" cellpadding=\"4\">",
    "</table>",
    "<tr>",
    "</tr>",
    "<td valign=\"top\">",
    "</td>",
    "<em>",
    "</em>",
};
// Messages of a file the reader cannot follow.
constexpr const char* kFormatErrors[] = {
    "Invalid CSV UTF8 file", "Error #1 at",  "Error #2 at",
    "Error #3 at",           "Error #13 at", "Error #14 at",
};

class LastMessage : public PTextsHost {
public:
    void ShowMessage(const char* text) override { message = text; }
    void CloseAllAssets() override {}
    void SetModified(bool) override {}
    void Invalidate() override {}
    std::string message;
};

const FuzzProjectFile& GetProjectFile() {
    static FuzzProjectFile file("text-export");
    return file;
}

std::string Bytes(const SMem& mem) {
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

void CheckCsv(PProjectModel& project, const LANGUAGE& language) {
    SMem csv;
    if (!PCsvExport(project, language).ExportTextsCsv(&csv)) abort();
    csv.Rewind();
    LastMessage host;
    PCsvImport(project, host).ImportCsvFile(csv);
    for (const char* error : kFormatErrors)
        if (host.message.rfind(error, 0) == 0) abort();
}

void CheckHtml(PProjectModel& project, const LANGUAGE& language) {
    SMem html;
    if (!PDialogsHtml(project, language).ExportDialogsHtml(&html)) abort();
    std::string page = Bytes(html);
    for (const char* markup : kMarkup) {
        const std::string tag(markup);
        for (size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at))
            page.erase(at, tag.size());
    }
    if (page.find('<') != std::string::npos) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PProjectModel project;
    if (!GetProjectFile().Open(project, data, size)) return 0;
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++) {
        CheckHtml(project, *languages[i]);
        CheckCsv(project, *languages[i]);
    }
    return 0;
}
