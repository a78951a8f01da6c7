/*
 * Builds one synthetic bilingual project on disk, opens it, and times its CSV export and import,
 * each beside a plainer job over the same data. The four timed functions share that project, whose
 * constructor also exports the French CSV once into memory. The import and its reference both
 * reread this one stream, so each has to rewind it first. The pairs are registered before main
 * runs, but no project is built until a timed function asks for it.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "core/text/SStringParser.h"
#include "platform/FileSystem.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/PCsvExport.h"
#include "texts/PCsvImport.h"
#include "texts/PTextsHost.h"

// The texts of a project with 300 dialogs of 100 sentences and 500 objects in
// English and French: the CSV export against writing the same assets as compact
// JSON, and the import of its file (both passes) against cutting its lines.
namespace {

constexpr int kDialogs = 300;
constexpr int kSentences = 100;
constexpr int kObjects = 500;
constexpr int kSubs = 2;

// The numbers keep the texts apart from one another: Text("Thing", 0, 500) gives "Thing 0 of 500".
std::string Text(const char* stem, int a, int b) {
    return std::string(stem) + " " + std::to_string(a) + " of " + std::to_string(b);
}

// GetObj makes the object when the key is absent, so an owner that was only just added can be
// given its texts here.
void SetTexts(SJsonObj& owner, const char* key, const std::string& english,
              const std::string& french) {
    SJsonObj* texts = owner.GetObj(key);
    texts->SetString("en", english.c_str());
    texts->SetString("fr", french.c_str());
}

// The texts come to 500 object titles, 1,000 sub titles and 30,000 sentences, each in both
// languages.
std::unique_ptr<SJsonObj> MakeDocument() {
    auto document = std::make_unique<SJsonObj>();
    document->GetObj("general")->SetString("version", "15");
    SJsonObj* languages = document->GetObj("project")->GetObj("game")->GetObj("languages");
    languages->SetString("english", "1");
    languages->SetString("french", "1");
    languages->SetString("native", "English");
    // One counter numbers objects and dialogs alike, so that no sid repeats: the objects take 1 to
    // 500, the dialogs 501 to 800.
    int sid = 1;
    SJsonArray* objects = document->GetArray("objects");
    for (int i = 0; i < kObjects; i++) {
        SJsonObj* object = objects->AddObj(-1);
        object->SetString("uid", ("O_THING" + std::to_string(i)).c_str());
        object->SetInt("sid", sid++);
        SetTexts(*object->GetObj("object"), "title", Text("Thing", i, kObjects),
                 Text("Chose", i, kObjects));
        SJsonArray* subs = object->GetArray("subs");
        for (int k = 0; k < kSubs; k++) {
            SJsonObj* sub = subs->AddObj(-1);
            sub->SetString("name", ("part" + std::to_string(k)).c_str());
            SetTexts(*sub, "title", Text("Part", k, i), Text("Partie", k, i));
        }
    }
    SJsonArray* dialogs = document->GetArray("dialogs");
    for (int i = 0; i < kDialogs; i++) {
        SJsonObj* dialog = dialogs->AddObj(-1);
        dialog->SetString("uid", ("D_TALK" + std::to_string(i)).c_str());
        dialog->SetInt("sid", sid++);
        SJsonArray* sentences =
            dialog->GetObj("dialog")->GetObj("sentence")->GetArray("sentences");
        for (int k = 1; k <= kSentences; k++) {
            SJsonObj* sentence = sentences->AddObj(-1);
            sentence->SetInt("id", k);
            // Since k runs from 1 to 100, sentences 5, 10 and so on to 100 are choices, 20 in each
            // dialog.
            sentence->SetBool("choice", k % 5 == 0);
            sentence->SetString("speaker", "P_HERO");
            // Commas, quotes and line breaks are what CSV has to quote, so these texts make the
            // rows time more than plain copying.
            SetTexts(*sentence, "text",
                     Text("Well, I said hello", k, i) + "\r\nand \"then\" left.\r\n\r\nThe end.",
                     Text("Eh bien, j'ai dit bonjour", k, i) + "\r\npuis \"je\" suis parti.\r\n\r\nFin.");
        }
    }
    return document;
}

class QuietHost : public PTextsHost {
public:
    // Each message overwrites the flag, so the last one shown decides.
    void ShowMessage(const char* text) override { perfect = SString(text).Equals("Perfect."); }
    void CloseAllAssets() override {}
    void SetModified(bool) override {}
    void Invalidate() override {}
    bool perfect = false;
};

// The project open from a file of its own, removed at exit, and its French file.
struct TEXTSPROJECT {
    std::filesystem::path folder;
    PProjectModel project;
    const LANGUAGE* french = nullptr;
    SMem csv;

    TEXTSPROJECT() {
        // The process id in the name keeps two runs at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("varnok-bench-texts-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = platform::ToInternalPath((folder / "Texts.varnok").c_str());
        MakeDocument()->SaveFile(path.c_str(), 0, 0);
        // French is looked up only after the languages are loaded and the project is open. If it
        // is not found, the pointer stays null and the CSV stays empty.
        project.LoadBuiltInLanguages();
        project.OpenProject(path.c_str(), /*addToRecent=*/false);
        french = project.FindLanguageByName("French");
        if (french) PCsvExport(project, *french).ExportTextsCsv(&csv);
    }
    ~TEXTSPROJECT() {
        // The project is closed while its file still exists; only then does the folder go.
        project.CloseProject();
        std::filesystem::remove_all(folder);
    }
};

TEXTSPROJECT& GetTextsProject() {
    // Built on the first call, when main has already set up the framework that the core code
    // reads; later calls share it.
    static TEXTSPROJECT texts;
    return texts;
}

void OursExport(benchmark::State& state) {
    TEXTSPROJECT& texts = GetTextsProject();
    // An error set before the loop leaves it no iterations, so the null language is never
    // dereferenced.
    if (!texts.french) state.SkipWithError("no project");
    for (auto _ : state) {
        SMem out;
        PCsvExport(texts.project, *texts.french).ExportTextsCsv(&out);
        benchmark::DoNotOptimize(out.GetSize());
    }
    SetBatch(state, 1);
}

void CompactJson(benchmark::State& state) {
    TEXTSPROJECT& texts = GetTextsProject();
    SJsonObj& document = texts.project.GetProjectDocument();
    for (auto _ : state) {
        SMem out;
        // Only the two arrays that hold the texts are written, not the whole document, to match
        // what the export covers.
        document.GetArray("objects")->Write(&out, 0, 0);
        document.GetArray("dialogs")->Write(&out, 0, 0);
        benchmark::DoNotOptimize(out.GetSize());
    }
    SetBatch(state, 1);
}

void OursImport(benchmark::State& state) {
    TEXTSPROJECT& texts = GetTextsProject();
    if (!texts.french) state.SkipWithError("no project");
    QuietHost host;
    for (auto _ : state) {
        // Without the rewind, a second import would start where the first one stopped reading.
        texts.csv.Rewind();
        PCsvImport(texts.project, host).ImportCsvFile(texts.csv);
        if (!host.perfect) state.SkipWithError("the import failed");
    }
    SetBatch(state, 1);
}

void SplitLines(benchmark::State& state) {
    TEXTSPROJECT& texts = GetTextsProject();
    for (auto _ : state) {
        texts.csv.Rewind();
        // The sum goes to DoNotOptimize after the loop, so that the compiler cannot drop the
        // splitting as unused.
        int fields = 0;
        while (!texts.csv.IsEnd()) {
            SStringParser line(texts.csv.ReadLine(/*keepSpaces=*/true, -1, nullptr));
            fields += line.Split(",", SStringParser::Quotes | SStringParser::Unquote);
        }
        benchmark::DoNotOptimize(fields);
    }
    SetBatch(state, 1);
}

// The initialiser runs before main, so the pairs are known by the time main runs them; the
// constant exists only to make that happen. In each pair the measured side comes first and its
// reference second.
const bool Registered = [] {
    RegisterPair("CSV export, 300 dialogs x 100 sentences, 500 objects, two languages", 1.5,
                 OursExport, CompactJson, Cores::kOne);
    RegisterPair("CSV import of that file, both passes", 3.0, OursImport, SplitLines, Cores::kOne);
    return true;
}();

} // namespace
