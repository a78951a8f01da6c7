#include "jobs/SourceRenaming.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/Characters.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SMapString.h"
#include "core/text/SStringArray.h"

namespace {

// Names that the runtime's engine or its own scripts call by name.
constexpr const char* kKeptNames[] = {"Add",
                                      "Android",
                                      "Callback",
                                      "Callback_Keyboard",
                                      "Clamp",
                                      "Clear",
                                      "Close",
                                      "Compare",
                                      "CompareTo",
                                      "Contains",
                                      "Copy",
                                      "Dispatch",
                                      "End",
                                      "Examine",
                                      "FillScreen",
                                      "Get",
                                      "GetFloat",
                                      "GetInt",
                                      "GetKey",
                                      "GetString",
                                      "GetValue",
                                      "Init",
                                      "Interlude",
                                      "InterludeLock",
                                      "InterludeUnlock",
                                      "IsLoadEnabled",
                                      "IsSaveEnabled",
                                      "Jump",
                                      "Load",
                                      "Move",
                                      "Next",
                                      "OnAppInit",
                                      "OnAppQuit",
                                      "OnAppUpdate",
                                      "OnInterludeDraw",
                                      "OnUserButton",
                                      "Open",
                                      "OpenUrl",
                                      "Pause",
                                      "Play",
                                      "Popup",
                                      "Post",
                                      "Quit",
                                      "Release",
                                      "Remove",
                                      "Reset",
                                      "Rotate",
                                      "Say",
                                      "Set",
                                      "SetFloat",
                                      "SetInt",
                                      "SetString",
                                      "Shot",
                                      "Success",
                                      "Start",
                                      "Stop",
                                      "string",
                                      "Task",
                                      "ToArray",
                                      "ToList",
                                      "Update",
                                      "Vibrate",
                                      "Write"};
static_assert(std::size(kKeptNames) == 63);

// What may follow a field's name where it is renamed.
constexpr char kFieldSuffixes[] = {';', ',', '.', '[', ']', '<', '>', ')', '+', '-', '*',
                                   '/', '%', '=', '&', '|', '^', '?', ':', '!', ' ', '\t'};
constexpr int kClassColumn = 7;
constexpr std::string_view kClassWord = "class ";
constexpr const char* kFieldPrefix = "m_";
constexpr const char* kComment = "//";
constexpr const char* kLineBreak = "\r\n";
constexpr const char* kUnrenamedLines[] = {"void ", "public void "};
constexpr const char* kWhatToName = "name the folder of the runtime's Unity project";

bool IsKeptName(const SString& name) {
    return std::any_of(std::begin(kKeptNames), std::end(kKeptNames),
                       [&](const char* kept) { return name.Equals(kept); });
}

bool StartsWith(const SString& text, std::string_view word) {
    return text.GetLength() >= int(word.size()) &&
           std::string_view(text.GetText(), word.size()) == word;
}

// Drops the word when the text begins with it; answers whether it did.
bool DropWord(SString& text, std::string_view word) {
    if (!StartsWith(text, word)) return false;
    text = text.Mid(int(word.size()));
    return true;
}

// The name before the declaration's "(" (a method, after at least one space) or ";" (a
// field). A space drops what came before it; text inside angle brackets is passed over;
// any other character that cannot be in a name ends the scan without one.
SString ScanName(const SString& rest, bool method) {
    const char end = method ? '(' : ';';
    const char* text = rest.GetText();
    int depth = 0;
    int start = 0;
    for (int i = 0; i < rest.GetLength(); i++) {
        const char c = text[i];
        if (c == '<') {
            depth++;
        } else if (c == '>') {
            depth--;
        } else if (depth > 0) {
            continue;
        } else if (c == ' ') {
            start = i + 1;
        } else if (c == end && (start > 0 || !method)) {
            return rest.Mid(start, i - start);
        } else if (!IsIdentChar(c)) {
            return SString();
        }
    }
    return SString();
}

SString WithSuffix(const SString& text, char suffix) {
    const char tail[] = {suffix, 0};
    return text + tail;
}

// One source, read whole before anything is written.
struct SOURCE {
    SString path;
    bool core = false;
    std::unique_ptr<SMem> text = std::make_unique<SMem>();
};

// The renames of one pass: the names found in the core sources, and their use.
class SourceRenaming {
public:
    // Pass 1 over one core source.
    void CollectNames(SMem& source);
    // Orders the renames longest name first, for the rewriting.
    void PrepareRenames();
    // Pass 2: the source rewritten into written.
    void RewriteCore(SMem& source, SMem& written) const;
    void RewriteBehavior(SMem& source, SMem& written) const;

private:
    using RENAMES = std::vector<std::pair<SString, SString>>;

    static RENAMES ListLongestFirst(const SMapString<SString>& map);
    // The source's lines without comments, indentation and empty lines.
    static std::vector<SString> ReadCodeLines(SMem& source);
    SString Rename(SString text) const;

    SMapString<SString> m_methods;
    SMapString<SString> m_fields;
    RENAMES m_methodRenames;
    RENAMES m_fieldRenames;
};

void SourceRenaming::CollectNames(SMem& source) {
    source.Seek(0);
    while (!source.IsEnd()) {
        const DECLARED_NAME declared =
            ReadDeclaredName(source.ReadLine(/*keepSpaces=*/true, -1, nullptr));
        if (declared.name.IsEmpty()) continue;
        SString number;
        if (declared.method && !IsKeptName(declared.name)) {
            const SString key = declared.name + "(";
            if (m_methods.Find(key)) continue;
            number.Format("__%d(", m_methods.GetCount());
            m_methods.Add(key, number);
        } else if (!declared.method && StartsWith(declared.name, kFieldPrefix) &&
                   !m_fields.Find(declared.name)) {
            number.Format("_%d", m_fields.GetCount());
            m_fields.Add(declared.name, number);
        }
    }
}

SourceRenaming::RENAMES SourceRenaming::ListLongestFirst(const SMapString<SString>& map) {
    RENAMES renames;
    map.ForEach([&](const SString& key, const SString& value) {
        renames.emplace_back(key, value);
        return true;
    });
    std::stable_sort(renames.begin(), renames.end(), [](const auto& a, const auto& b) {
        return a.first.GetLength() > b.first.GetLength();
    });
    return renames;
}

void SourceRenaming::PrepareRenames() {
    m_methodRenames = ListLongestFirst(m_methods);
    m_fieldRenames = ListLongestFirst(m_fields);
}

std::vector<SString> SourceRenaming::ReadCodeLines(SMem& source) {
    std::vector<SString> lines;
    source.Seek(0);
    while (!source.IsEnd()) {
        SString line = source.ReadLine(/*keepSpaces=*/true, -1, nullptr);
        const int comment = line.FindOutsideQuotes(kComment, 0, /*caseSensitive=*/true);
        if (comment >= 0) line.SetLength(comment);
        line.TrimLeft();
        line.TrimRight();
        if (!line.IsEmpty()) lines.push_back(std::move(line));
    }
    return lines;
}

// Method names where no letter or digit comes before them, then field names followed
// by one of the suffixes, wherever they are.
SString SourceRenaming::Rename(SString text) const {
    for (const auto& [key, value] : m_methodRenames)
        text.Replace(key.GetText(), value.GetText(), /*wholeWord=*/true);
    for (const auto& [key, value] : m_fieldRenames)
        for (char suffix : kFieldSuffixes)
            text.Replace(WithSuffix(key, suffix).GetText(), WithSuffix(value, suffix).GetText(),
                         /*wholeWord=*/false);
    return text;
}

void SourceRenaming::RewriteCore(SMem& source, SMem& written) const {
    const std::vector<SString> lines = ReadCodeLines(source);
    if (lines.empty()) return;
    SString joined;
    for (const SString& line : lines) {
        if (!joined.IsEmpty()) joined += kLineBreak;
        joined += line;
    }
    const SString renamed = Rename(std::move(joined)) + kLineBreak;
    written.WriteData(renamed.GetText(), renamed.GetLength());
}

void SourceRenaming::RewriteBehavior(SMem& source, SMem& written) const {
    for (const SString& line : ReadCodeLines(source)) {
        const bool kept = std::any_of(std::begin(kUnrenamedLines), std::end(kUnrenamedLines),
                                      [&](const char* start) { return StartsWith(line, start); });
        const SString text = (kept ? line : Rename(line)) + kLineBreak;
        written.WriteData(text.GetText(), text.GetLength());
    }
}

// Appends the sources of the pattern that lie inside the folder, each once, by its
// path there.
void ListSources(const SString& pattern, const SString& folder, bool core,
                 std::vector<SOURCE>& sources, std::set<std::string>& seen) {
    SDisk disk;
    SStringArray files;
    disk.ListFiles(&files, pattern.GetText(), SDisk::kListFiles | SDisk::kListDescend);
    for (int i = 0; i < files.GetCount(); i++) {
        SString path = GetPathInsideFolder(files.GetAt(i).GetText(), folder.GetText());
        if (path.IsEmpty() || !seen.insert(path.GetText()).second) continue;
        sources.push_back({std::move(path), core});
    }
}

} // namespace

DECLARED_NAME ReadDeclaredName(const SString& line) {
    DECLARED_NAME declared;
    if (StartsWith(line.Mid(kClassColumn), kClassWord) || line.IsEmpty()) return declared;
    const char last = line.GetText()[line.GetLength() - 1];
    if (last != ')' && last != ';') return declared;
    SString rest = line;
    rest.TrimLeft();
    rest.TrimRight();
    if (!DropWord(rest, "public ")) return declared;
    DropWord(rest, "static ");
    DropWord(rest, "const ");
    declared.method = last == ')';
    declared.name = ScanName(rest, declared.method);
    return declared;
}

bool ObfuscateUnitySources(const char* projectFolder, SString* failure) {
    const SString folder(projectFolder ? projectFolder : "");
    if (folder.IsEmpty())
        return TellFailure(failure, SString("no folder was named: ") + kWhatToName);
    SDisk disk;
    if (!disk.FolderExists(folder.GetText()))
        return TellFailure(failure,
                           ShownPath(folder) +
                               (disk.FileExists(folder.GetText()) ? " is a file, not a folder: "
                                                                  : " does not exist: ") +
                               kWhatToName);
    const SString assets = WithFinalSeparator(folder) + "Assets\\";
    std::vector<SOURCE> sources;
    std::set<std::string> seen;
    ListSources(assets + "Sources\\*.cs", assets, /*core=*/true, sources, seen);
    if (sources.empty())
        return TellFailure(failure, ShownPath(assets + "Sources\\") +
                                        " holds no C# source (.cs): " + kWhatToName);
    ListSources(assets + "Behaviors\\*.cs", assets, /*core=*/false, sources, seen);
    for (SOURCE& source : sources)
        if (!source.text->LoadFile(source.path.GetText()))
            return TellFailure(failure,
                               DescribeUnreadable(source.path.GetText()) + "; nothing was renamed");

    SourceRenaming renaming;
    for (SOURCE& source : sources)
        if (source.core) renaming.CollectNames(*source.text);
    renaming.PrepareRenames();
    for (SOURCE& source : sources) {
        SMem written;
        if (source.core)
            renaming.RewriteCore(*source.text, written);
        else
            renaming.RewriteBehavior(*source.text, written);
        // A source that cannot be written keeps its old text.
        written.SaveFile(source.path.GetText());
    }
    return true;
}
