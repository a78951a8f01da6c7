/*
 * Starts programs and opens files from command lines or argument lists, and does related desktop
 * jobs: recycling, unpacking resources, writing shortcuts. RunCommandLine and OpenFolder end in
 * ShellRun, which splits the parameters and passes them to the platform's shell. RunProcess and
 * RunProgramForOutput gather the child's input in memory first, then write the bytes delivered
 * back to an output stream and count them. The quoting rules live in ReadArgument, which both
 * splitting paths share.
 */
#include "core/disk/SDisk.h"

#include <memory>
#include <string>
#include <vector>

#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "platform/Process.h"
#include "platform/Shell.h"

namespace {

constexpr const char* kProductName = "VarnokStudio";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One argument as Windows programs read theirs: blanks inside double quotes stay,
// "" inside quotes is a quote, and backslashes are literal unless they precede a
// quote: 2n of them give n and the quote opens or closes, 2n + 1 give n and a
// literal quote.
const char* ReadArgument(const char* p, std::string& argument) {
    // Quotes may open and close in the middle of an argument: a"b c"d is read as ab cd. A quote
    // left open runs to the end of the text.
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
        if (*p == '\\') {
            int count = 0;
            while (p[count] == '\\')
                count++;
            // Three backslashes before a quote give count 3: one is kept and the odd one makes the
            // quote literal. With two, one is kept and the quote is left for the next round, which
            // toggles quoted. With no quote after them, as in C:\\dir, both are kept.
            bool beforeQuote = p[count] == '"';
            argument.append(size_t(beforeQuote ? count / 2 : count), '\\');
            p += count;
            if (beforeQuote && count % 2 == 1) argument += *p++;
        } else if (*p == '"') {
            if (quoted && p[1] == '"') {
                argument += '"';
                p += 2;
            } else {
                quoted = !quoted;
                p++;
            }
        } else {
            argument += *p++;
        }
    }
    return p;
}

void AppendArguments(const char* text, std::vector<std::string>& arguments) {
    const char* p = text ? text : "";
    while (true) {
        while (IsBlank(*p))
            p++;
        if (!*p) return;
        // An argument exists from its first non-blank character on, so a pair of quotes alone
        // still adds an empty one: a "" b gives three arguments.
        std::string argument;
        p = ReadArgument(p, argument);
        arguments.push_back(std::move(argument));
    }
}

// The program is read as Windows reads it: up to the closing quote when it starts
// with one (backslashes are path separators there), else up to the first blank.
// The bytes a child reads: a memory stream goes whole; any other from its position
// on, copied into copy. Null without input.
const SMem* GetWholeInput(SStream* input, std::unique_ptr<SMem>& copy) {
    // The result belongs either to input or to copy, so both must outlive its use.
    if (!input) return nullptr;
    if (const SMem* data = input->AsMem()) return data;
    copy = std::make_unique<SMem>();
    copy->CopyFrom(input, -1);
    return copy.get();
}

// The line "C:\My Tools\x.exe" "a b" c becomes C:\My Tools\x.exe, a b and c. Null or blank text
// gives an empty list, which RunProcess refuses.
std::vector<std::string> SplitCommandLine(const char* commandLine) {
    std::vector<std::string> arguments;
    const char* p = commandLine ? commandLine : "";
    while (IsBlank(*p))
        p++;
    if (!*p) return arguments;
    const char* start = p;
    if (*p == '"') {
        start = ++p;
        while (*p && *p != '"')
            p++;
        arguments.emplace_back(start, p);
        // Steps over the closing quote; when it is missing, p already stands on the final zero and
        // must not pass it.
        if (*p) p++;
    } else {
        while (*p && !IsBlank(*p))
            p++;
        arguments.emplace_back(start, p);
    }
    AppendArguments(p, arguments);
    return arguments;
}

bool IsKnownVerb(const char* verb) {
    if (!verb || !*verb) return true;
    for (const char* known : {"open", "runas", "explore"})
        if (SString(verb).Compare(known, /*caseSensitive=*/false) == 0) return true;
    return false;
}

} // namespace

bool SDisk::ShellRun(const char* file, const char* parameters, bool wait, bool startInFolder,
                     int /*showMode*/, const char* verb) {
    if (!file || !*file || !IsKnownVerb(verb)) return false;
    SString folder;
    SPath path(file);
    if (startInFolder && path.GetKind() == SPath::kLocal) folder = path.GetFolderPath();
    std::vector<std::string> arguments;
    AppendArguments(parameters, arguments);
    return platform::ShellOpen(file, arguments, folder.GetText(), wait);
}

bool SDisk::RunCommandLine(const char* commandLine) {
    if (!commandLine || !*commandLine) return false;
    SString text(commandLine);
    text.TrimLeft();
    text.TrimRight();
    SString program;
    SString parameters;
    if (text.GetFirstChar() == '"') {
        // For "C:\a b\x.exe" /q the closing quote is at 13, so Mid takes 12 characters from 1 and
        // the parameters start at 14. Unlike in SplitCommandLine, a missing closing quote fails
        // the call.
        int close = text.FindChar('"', 1);
        if (close < 0) return false;
        program = text.Mid(1, close - 1);
        parameters = text.Mid(close + 1);
    } else {
        int space = text.FindChar(' ');
        program = space < 0 ? text : text.Left(space);
        if (space >= 0) parameters = text.Mid(space + 1);
    }
    parameters.TrimLeft();
    parameters.TrimRight();
    return ShellRun(program.GetText(), parameters.GetText(), /*wait=*/true,
                    /*startInFolder=*/false, kShowNormal, "open");
}

bool SDisk::RunProcess(const char* commandLine, SStream* input, SStream* output, int* byteCount) {
    // Cleared before the checks so that a refused call reports 0, and because deliver adds to it.
    if (byteCount) *byteCount = 0;
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (!output || arguments.empty()) return false;
    std::unique_ptr<SMem> copy;
    const SMem* data = GetWholeInput(input, copy);
    auto deliver = [output, byteCount](const void* bytes, int count) {
        output->WriteData(bytes, count);
        if (byteCount) *byteCount += count;
    };
    return platform::RunPiped(arguments, data ? data->GetBuffer() : nullptr,
                              data ? data->GetSize() : 0, deliver);
}

bool SDisk::RunProgramForOutput(const SStringArray& arguments, SStream* input, SStream* output,
                                int* byteCount, int64_t maxOutput) {
    if (byteCount) *byteCount = 0;
    if (!output || arguments.GetCount() == 0) return false;
    std::vector<std::string> list;
    // The arguments come already split, so blanks and quotes in them are copied as they are.
    for (int i = 0; i < arguments.GetCount(); i++)
        list.emplace_back(arguments.GetAt(i).GetText());
    std::unique_ptr<SMem> copy;
    const SMem* data = GetWholeInput(input, copy);
    const platform::OutputSink deliver = [output, byteCount](const void* bytes, int count) {
        output->WriteData(bytes, count);
        if (byteCount) *byteCount += count;
    };
    return platform::RunOsForOutput(platform::ToOsArguments(list),
                                    data ? data->GetBuffer() : nullptr, data ? data->GetSize() : 0,
                                    &deliver, maxOutput);
}

bool SDisk::MoveToRecycleBin(const char* path) {
    if (!path || !*path) return false;
    SPath item(path);
    if (item.GetKind() != SPath::kLocal) return false;
    SString full = item.GetFullPath();
    while (full.GetLength() > 1 && full.GetText()[full.GetLength() - 1] == '\\')
        full.SetLength(full.GetLength() - 1);
    return platform::MoveToTrash(full.GetText());
}

bool SDisk::OpenFolder(const char* path) {
    // ShellRun would pass on a file or program just as readily, so the folder test comes first.
    if (!FolderExists(path)) return false;
    return ShellRun(path, nullptr, /*wait=*/false, /*startInFolder=*/false, kShowNormal, "open");
}

bool SDisk::ExtractResource(const char* path, bool overwrite, bool makeFolder, int id,
                            const char* type) {
    if (!path || !*path) return false;
    SMem resource;
    // Loaded first, so that a missing resource leaves no new folder behind.
    if (!resource.LoadResource(type ? type : "BINARY", id, SResourceModule::GetProgram()))
        return false;
    SDisk disk;
    if (makeFolder) disk.CreateFolder(SPath(path).GetFolderPath().GetText());
    if (!overwrite && disk.FileExists(path)) return false;
    return resource.SaveFile(path);
}

bool CreateDesktopShortcut(const char* shortcutPath, const char* targetPath) {
    SPath shortcut;
    SPath target;
    if (!shortcutPath || shortcut.Set(shortcutPath) != SPath::kLocal) return false;
    if (!targetPath || target.Set(targetPath) != SPath::kLocal) return false;
    // Compare gives nonzero for a difference. The extension is added, not swapped: Tool.v2 keeps
    // its .v2 in front of it. The path is then set again, so that its kind is checked on the text
    // that will be used.
    if (shortcut.GetExtension().Compare(platform::kShortcutExtension, /*caseSensitive=*/false)) {
        SString withExtension = SString(shortcutPath) + "." + platform::kShortcutExtension;
        if (shortcut.Set(withExtension.GetText()) != SPath::kLocal) return false;
    }
    return platform::WriteShortcut(shortcut.GetFullPath().GetText(), target.GetFullPath().GetText(),
                                   target.GetFolderPath().GetText(), kProductName);
}
