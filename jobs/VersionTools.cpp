#include "jobs/VersionTools.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/disk/PathTexts.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "jobs/CommandArguments.h"

namespace {
constexpr int kHeaderArgument = 1;
constexpr int kScriptArgument = 2;
constexpr const char* kVersionKey = "#define APPVERSION";
// The value's quoting around the dotted version: three bytes before, two after.
constexpr int kVersionLead = 3;
constexpr int kVersionTail = 2;
constexpr const char* kVersionKeywords[] = {"FILEVERSION", "PRODUCTVERSION"};
constexpr std::string_view kLineBreak = "\r\n";
// The changelog's first line: TAB, the code page's bullet and a space before the entry.
constexpr int kEntryLead = 3;
constexpr const char* kEntryPrefix = "\t\x95 ";
constexpr int kNameFolderFromEnd = 2;
// The most characters of a changelog's first line that a failure quotes.
constexpr size_t kMostQuoted = 80;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The resource version of the header: "2,0,21,0" for a value L("2.0.21"); empty
// when no line is keyed for it.
SString ReadHeaderVersion(SMem& header) {
    while (!header.IsEnd()) {
        const SString line = header.ReadLine(/*keepSpaces=*/true, -1, nullptr);
        const int tab = line.FindChar('\t');
        if (tab < 0) continue;
        SString key = line.Left(tab);
        key.TrimLeft();
        key.TrimRight();
        if (!key.Equals(kVersionKey)) continue;
        SString value = line.Mid(tab + 1);
        value.TrimLeft();
        value.TrimRight();
        value = value.Mid(kVersionLead);
        value.SetLength(value.GetLength() > kVersionTail ? value.GetLength() - kVersionTail : 0);
        value += ".0";
        value.ReplaceChar('.', ',');
        return value;
    }
    return SString();
}

// Each keyword's text through the next CR LF becomes the keyword, a space, the
// version and CR LF; a keyword with no CR LF after it ends the keyword's pass.
void WriteVersionLines(std::string& script, const SString& version) {
    for (std::string_view keyword : kVersionKeywords) {
        const std::string line = std::string(keyword) + " " +
                                 std::string(version.GetText(), size_t(version.GetLength())) +
                                 "\r\n";
        std::string edited;
        size_t done = 0;
        for (size_t at = script.find(keyword); at != std::string::npos;
             at = script.find(keyword, done)) {
            const size_t end = script.find(kLineBreak, at + keyword.size());
            if (end == std::string::npos) break;
            edited.append(script, done, at - done).append(line);
            done = end + kLineBreak.size();
        }
        edited.append(script, done);
        script = std::move(edited);
    }
}

// A byte of a quoted line as a person can see it: a control byte as its escape
// ("\t", "\r", "\0", "\x1B"), a backslash doubled, any other as it is.
std::string ShowByte(unsigned char c) {
    switch (c) {
    case '\\':
        return "\\\\";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case 0:
        return "\\0";
    default:
        break;
    }
    if (c >= kFirstPrintable && c != kDelete) return std::string(1, char(c));
    char escape[sizeof "\\xFF"];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    return escape;
}

// The length of the file's first line, without its break (LF or CR LF).
int FindFirstLineLength(const SMem& file) {
    const uint8_t* bytes = file.GetBuffer();
    int end = 0;
    while (end < file.GetSize() && bytes[end] != '\n')
        end++;
    return end < file.GetSize() && end > 0 && bytes[end - 1] == '\r' ? end - 1 : end;
}

// The start of the first line as it is, in double quotes, at most kMostQuoted
// characters with its bytes shown; an ellipsis after the quote when it goes on.
SString QuoteFirstLine(const SMem& file, int length) {
    std::string shown;
    for (int at = 0; at < length; at++) {
        const std::string character = ShowByte(file.GetBuffer()[at]);
        if (shown.size() + character.size() > kMostQuoted)
            return "\"" + SString(std::move(shown)) + "\"\x85";
        shown += character;
    }
    return "\"" + SString(std::move(shown)) + "\"";
}

// Why a changelog is not the one to stamp: how its first line begins.
SString DescribeOtherEntry(const char* changelog, const SMem& file, const SString& expected) {
    const int length = FindFirstLineLength(file);
    const SString begins = length == 0 ? SString(" begins with no version")
                                       : " begins with " + QuoteFirstLine(file, length);
    return ShownPath(SString(changelog)) + begins + ": name the changelog that begins with " +
           expected;
}

} // namespace

bool UpdateVersionFiles(const SStringArray& arguments, SString* failure) {
    const SString headerPath = GetArgument(arguments, kHeaderArgument);
    SMem header;
    if (!header.LoadFile(headerPath.GetText()))
        return TellFailure(failure, DescribeUnreadable(headerPath.GetText()));
    const SString version = ReadHeaderVersion(header);
    if (version.IsEmpty()) return true;
    const SString path = GetArgument(arguments, kScriptArgument);
    SMem script;
    if (!script.LoadFile(path.GetText()))
        return TellFailure(failure, DescribeUnreadable(path.GetText()));
    std::string text(reinterpret_cast<const char*>(script.GetBuffer()), size_t(script.GetSize()));
    WriteVersionLines(text, version);
    SMem written;
    written.WriteData(text.data(), int(text.size()));
    return written.SaveFile(path.GetText(), /*followLinks=*/true) ||
           TellFailure(failure, DescribeUnwritable(path.GetText(), errno));
}

SString GetUnityVersionName(const char* editorPath) {
    const SString path(editorPath ? editorPath : "");
    // The folders between the root and the program file.
    SStringArray folders;
    int start = 0;
    while (start < path.GetLength() && IsSeparator(path.GetText()[start]))
        start++;
    for (int at = start; at < path.GetLength(); at++) {
        if (!IsSeparator(path.GetText()[at])) continue;
        if (at > start) folders.Add(path.Mid(start, at - start).GetText());
        start = at + 1;
    }
    const int index = folders.GetCount() - kNameFolderFromEnd;
    return index >= 0 ? folders.GetAt(index) : SString();
}

bool WriteUnityChangelogVersion(const char* changelog, const char* editorPath,
                                const char* entryVersion, SString* failure) {
    SMem old;
    if (!old.LoadFile(changelog)) return TellFailure(failure, DescribeUnreadable(changelog));
    const SString first = old.ReadLine(/*keepSpaces=*/true, -1, nullptr);
    const SString entry = first.Mid(kEntryLead).UpToChar(' ');
    const SString expected(entryVersion ? entryVersion : "");
    if (!entry.Equals(expected.GetText()))
        return TellFailure(failure, DescribeOtherEntry(changelog, old, expected));
    SString line(kEntryPrefix);
    line += entry;
    line += " (Unity ";
    line += GetUnityVersionName(editorPath);
    line += ")\r\n";
    SMem written;
    written.WriteData(line.GetText(), line.GetLength());
    written.WriteData(old.GetBuffer() + old.Tell(), old.GetSize() - old.Tell());
    return written.SaveFile(changelog, /*followLinks=*/true) ||
           TellFailure(failure, DescribeUnwritable(changelog, errno));
}
