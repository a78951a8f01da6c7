/*
 * Rewrites the template texts of the iOS and web packages in memory; reading and saving them is
 * left to the caller. Where several values go into one template, TemplateText keeps inserted
 * values apart from template text, so one value is never mistaken for the next placeholder.
 * Additions at the end of a document are made after Join, by searching for the closing tags. That
 * search relies on the values being escaped beforehand.
 */
#include "builder/packagers/PackageTexts.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "platform/XmlText.h"

namespace {
constexpr const char* kProjectId = "com.varnok.zel";
// The 16 characters that begin a data-folder argument, backslash and quote included.
constexpr const char* kDataFolderArgument = "--data-folder=\\\"";
constexpr const char* kTemplateTitle = "Zel Engine Application";
constexpr const char* kTemplateVersion = "123.123.123.123";
// Matched with its CR LF, so a template with plain LF line ends gets no photo-library entry.
constexpr const char* kPlistEnd = "</dict>\r\n</plist>";
// Brings its own closing tags because it replaces kPlistEnd whole.
constexpr const char* kPhotoLibraryEntry =
    "  <key>NSPhotoLibraryUsageDescription</key>\r\n"
    "    <string>Please allow the use of albums.</string>\r\n"
    "  </dict>\r\n"
    "</plist>";
constexpr const char* kMarketingIdiom = "ios-marketing";
constexpr const char* kBodyEnd = "</body>";
// U+2028 and U+2029 in UTF-8 share these two leading bytes.
constexpr char kSeparatorLead[] = "\xE2\x80";
constexpr unsigned char kLineSeparatorLast = 0xA8;
constexpr unsigned char kParagraphSeparatorLast = 0xA9;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A template being filled in: runs of the template's own text, which the
// placeholders are searched in, and runs already put in, which are never searched
// again, so a value that holds a placeholder's text stays as it was given.
class TemplateText {
public:
    explicit TemplateText(const SString& text) { m_runs.push_back({text, true}); }

    // Every occurrence of find in the template's text becomes with; a whole
    // number is not matched inside a longer run of digits.
    void Replace(const char* find, const SString& with, bool wholeNumber = false) {
        // With find 960, the run "w=960;" has its match at 2 and kept becomes 5, which gives the
        // runs "w=", the value and ";".
        const int findLength = int(std::string_view(find).size());
        std::vector<RUN> runs;
        for (RUN& run : m_runs) {
            if (!run.searched) {
                runs.push_back(std::move(run));
                continue;
            }
            int kept = 0;
            for (int at = run.text.Find(find); at >= 0; at = run.text.Find(find, at + 1)) {
                // 960 is left alone in 1960 and 9600 but replaced in 960px.
                if (wholeNumber && !StandsAlone(run.text, at, findLength)) continue;
                // The search moves on by one byte, so it can hit inside a match already taken:
                // "aa" in "aaa" is found at 0 and 1, and the second lies before kept, which is 2.
                if (at < kept) continue;
                runs.push_back({run.text.GetRange(kept, at), true});
                runs.push_back({with, false});
                kept = at + findLength;
            }
            runs.push_back({run.text.Mid(kept), true});
        }
        m_runs = std::move(runs);
    }
    SString Join() const {
        SString text;
        for (const RUN& run : m_runs)
            text += run.text;
        return text;
    }

private:
    struct RUN {
        SString text;
        bool searched;
    };
    static bool StandsAlone(const SString& text, int at, int length) {
        const char* bytes = text.GetText();
        return (at == 0 || !IsDigit(bytes[at - 1])) &&
               (at + length >= text.GetLength() || !IsDigit(bytes[at + length]));
    }
    std::vector<RUN> m_runs;
};
} // namespace

SString EscapeMarkup(const SString& text) {
    return SString(platform::EscapeXml(std::string_view(text.GetText(), text.GetLength())));
}

SString EscapeScriptString(const SString& text) {
    std::string escaped;
    const char* bytes = text.GetText();
    // Goes byte by byte: in UTF-8 the bytes of a longer character are all 0x80 or above, so none
    // is taken for a quote, backslash or line end.
    for (int i = 0; i < text.GetLength(); i++) {
        const char c = bytes[i];
        if (c == '\\' || c == '"') {
            escaped.push_back('\\');
            escaped.push_back(c);
        } else if (c == '<') {
            // An HTML parser ends a script at its closing tag even inside a string, so no "<" may
            // appear; the script still reads the escape as that character.
            escaped += "\\u003C";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (std::string_view(bytes + i, text.GetLength() - i).starts_with(kSeparatorLead) &&
                   i + 2 < text.GetLength() &&
                   (uint8_t(bytes[i + 2]) == kLineSeparatorLast ||
                    uint8_t(bytes[i + 2]) == kParagraphSeparatorLast)) {
            // U+2028 is E2 80 A8: all three bytes become one escape, two skipped here and one by
            // the loop. The length test above comes before the third byte is read.
            escaped += uint8_t(bytes[i + 2]) == kLineSeparatorLast ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            escaped.push_back(c);
        }
    }
    return SString(std::move(escaped));
}

bool IsValidPackageId(const SString& id) {
    if (id.IsEmpty()) return false;
    // Plain ASCII ranges, so neither the locale nor an accented letter can widen the set.
    for (const char c : std::string_view(id.GetText(), id.GetLength()))
        if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '.' &&
            c != '-')
            return false;
    return true;
}

SString EditXcodeProject(const SString& text, const SString& id) {
    SString project = text;
    project.Replace(kProjectId, id.GetText(), /*wholeWord=*/false);
    const int argumentLength = int(std::string_view(kDataFolderArgument).size());
    // Each argument goes up to and including its closing quote. In a --data-folder=\"x\" b it
    // starts at 2, the value at 18 and the quote is at 20, so 19 characters are deleted. The
    // search resumes at the same place because the text after it has moved up.
    for (int at = project.Find(kDataFolderArgument); at >= 0;
         at = project.Find(kDataFolderArgument, at)) {
        const int quote = project.FindChar('"', at + argumentLength);
        // An argument without a closing quote stays as it is and ends the search.
        if (quote < 0) break;
        project.Delete(at, quote + 1 - at);
    }
    project.Replace("ENABLE_BITCODE = YES;", "ENABLE_BITCODE = NO;", /*wholeWord=*/false);
    return project;
}

SString EditInfoPlist(const SString& text, const SString& title, const SString& version) {
    TemplateText plist(text);
    plist.Replace(kTemplateTitle, title);
    plist.Replace(kTemplateVersion, version);
    SString edited = plist.Join();
    // The title and version are escaped, so the first end found is the template's.
    const int end = edited.Find(kPlistEnd);
    // Without the expected end the title and version are still filled in, only the entry is
    // missing.
    if (end >= 0)
        edited.ReplaceRange(kPhotoLibraryEntry, end, end + int(std::string_view(kPlistEnd).size()));
    return edited;
}

bool AddMarketingIcon(SJsonObj& contents) {
    SJsonArray* images = SJsonItem::AsArray(contents.Get("images"));
    if (!images) return false;
    // Looks through the whole array before adding, so a second run over the same icon set changes
    // nothing.
    for (int i = 0; i < images->GetCount(); i++) {
        const SJsonObj* image = SJsonItem::AsObj(images->GetItemAt(i));
        if (image && image->GetString("idiom").Equals(kMarketingIdiom)) return false;
    }
    SJsonObj* entry = images->AddObj(images->GetCount());
    entry->SetString("size", "1024x1024");
    entry->SetString("idiom", kMarketingIdiom);
    entry->SetString("filename", "Icon-1024.png");
    entry->SetString("scale", "1x");
    return true;
}

SString MakeWebPage(const SString& page, const WEB_PAGE& values) {
    TemplateText text(page);
    text.Replace("Varnok", values.author);
    text.Replace("Unity Web Player | ", "");
    text.Replace(kTemplateTitle, values.title);
    text.Replace(kTemplateVersion, values.version);
    // For a width of 540 and a height of 960 the template's 960 becomes 540, and the next call
    // does not turn that back, since inserted runs are not searched.
    text.Replace("960", SString(values.width), /*wholeNumber=*/true);
    text.Replace("540", SString(values.height), /*wholeNumber=*/true);
    // Declared with var at the top level of the script, the variable is global, so LetsGo at the
    // end of the page can reach it.
    text.Replace("<script>", "<script>var zelInstance = 0;");
    text.Replace("unityInstance) => {", "unityInstance) => { zelInstance = unityInstance;");
    SString written = text.Join();
    // The values are escaped, so no "</body>" comes from them.
    const int end = written.Find(kBodyEnd);
    if (end >= 0) written.SetLength(end);
    // Added after Join, so no placeholder search touches it. The address stands in a script string
    // and not in markup, hence the other escape.
    written += "<script>function LetsGo(){zelInstance.SendMessage(\"WebForm\", \"LetsGo\", \"";
    written += EscapeScriptString(values.url);
    written += "\");}</script>\r\n  </body>\r\n</html>";
    return written;
}
