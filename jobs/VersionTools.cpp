#include "jobs/VersionTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/disk/PathTexts.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "core/text/Utf8Check.h"
#include "jobs/CommandArguments.h"
#include "platform/CodePage.h"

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
constexpr char32_t kFirstPrintable = 0x20;
// DEL, and after it the C1 controls up to kLastControl.
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastControl = 0x9F;
constexpr char32_t kLastBasicPlane = 0xFFFF;
// Characters a person cannot see in a quote, shown as the controls are.
constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kSoftHyphen = 0xAD;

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

// A character of a quoted line as a person can see it, in the code page: a quotation
// mark and a backslash escaped, a control character (C0, DEL and C1, which takes in the
// five bytes the code page leaves undefined), a no-break space and a soft hyphen as "\t",
// "\r" or "\x" and two digits, and a character the code page lacks as "\u" and four
// digits ("\U" and eight above the basic plane). Each escape has its own count of digits,
// so that no digit after it reads as part of it.
std::string ShowCharacter(char32_t c) {
    switch (c) {
    case '\\':
        return "\\\\";
    case '"':
        return "\\\"";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    default:
        break;
    }
    const int byte = UnicodeToCp1252(c);
    const bool control = c < kFirstPrintable || (c >= kDelete && c <= kLastControl) ||
                         c == kNoBreakSpace || c == kSoftHyphen;
    if (byte >= 0 && !control) return std::string(1, char(byte));
    const char* form = control ? "\\x%02X" : c > kLastBasicPlane ? "\\U%08X" : "\\u%04X";
    char escape[sizeof "\\UFFFFFFFF"];
    std::snprintf(escape, sizeof escape, form, unsigned(c));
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

// Whether the line is UTF-8 beyond plain ASCII, as text editors write it today.
bool IsUtf8Line(const SMem& file, int length) {
    const std::string_view line(reinterpret_cast<const char*>(file.GetBuffer()), size_t(length));
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return c >= 0; });
    return !ascii && IsUtf8(line);
}

// The start of the first line as it is, in double quotes, at most kMostQuoted
// characters with its characters shown, read as UTF-8 or as the code page; an
// ellipsis after the quote when it goes on.
SString QuoteFirstLine(const SMem& file, int length, bool utf8) {
    const uint8_t* at = file.GetBuffer();
    const uint8_t* end = at + length;
    std::string shown;
    while (at < end) {
        const std::string character =
            ShowCharacter(utf8 ? DecodeUtf8(at, end) : char32_t(Cp1252ToUnicode(*at++)));
        if (shown.size() + character.size() > kMostQuoted)
            return "\"" + SString(std::move(shown)) + "\"\x85";
        shown += character;
    }
    return "\"" + SString(std::move(shown)) + "\"";
}

// Why a changelog is not the one to stamp: how its first line begins, and the form
// the stamp reads (any three characters before the entry, written as TAB, bullet and
// space, whose bullet a UTF-8 file spells in three bytes).
SString DescribeOtherEntry(const char* changelog, const SMem& file, const SString& expected) {
    const int length = FindFirstLineLength(file);
    const bool utf8 = IsUtf8Line(file, length);
    SString text = ShownPath(SString(changelog));
    text += length == 0 ? SString(" begins with no version")
                        : " begins with " + QuoteFirstLine(file, length, utf8);
    if (utf8) text += " in UTF-8";
    text += ": name the changelog whose first line is a TAB, a bullet and a space, then " +
            expected + " and a space or the line's end";
    if (utf8) text += ", in code page 1252, where the bullet is one byte";
    return text;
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
