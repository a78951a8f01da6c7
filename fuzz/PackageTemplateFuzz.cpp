// Template files of the iOS and web packages from any bytes: the start page, the
// Xcode project, the property list and an icon set's Contents.json. A template
// never makes the given texts change, and the page always ends with its script.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "builder/packagers/PackageTexts.h"
#include "core/formats/SJsonObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 8192) return 0;
    SString text;
    text.SetN(reinterpret_cast<const char*>(data), int(size));

    WEB_PAGE values;
    values.author = EscapeMarkup("A<b>&\"Zel Engine Application\"");
    values.title = EscapeMarkup("</body> 960 <script>");
    values.version = "123.123.123.123";
    values.url = EscapeScriptString(text);
    values.width = 960;
    values.height = 540;
    const SString page = MakeWebPage(text, values);
    const std::string_view written(page.GetText(), page.GetLength());
    FuzzCheck(written.ends_with("\");}</script>\r\n  </body>\r\n</html>"), "page end");
    FuzzCheck(written.find("<script>function LetsGo(){") != std::string_view::npos, "script");

    // An argument is left only when no quote ends it.
    const SString project = EditXcodeProject(text, "com.tiny.game");
    const std::string_view edited(project.GetText(), project.GetLength());
    const size_t argument = edited.find("--data-folder=\\\"");
    FuzzCheck(argument == std::string_view::npos ||
                  edited.find('"', argument + 16) == std::string_view::npos,
              "data-folder argument left");
    EditInfoPlist(text, values.title, "1.0.0");

    SJsonObj contents;
    if (contents.Parse(text.GetText(), nullptr)) {
        const bool added = AddMarketingIcon(contents);
        FuzzCheck(!added || !AddMarketingIcon(contents), "marketing icon added twice");
    }
    return 0;
}
