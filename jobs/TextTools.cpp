#include "jobs/TextTools.h"

#include <cerrno>

#include "core/disk/PathTexts.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "jobs/CommandArguments.h"
#include "jobs/ReplaceEvery.h"

namespace {
constexpr int kFileArgument = 1;
// The JSON writer's form with one TAB per level.
constexpr int kJsonIndent = 1;

} // namespace

bool ReplaceInFile(const SStringArray& arguments, SString* failure) {
    const auto pairs = ReadArgumentPairs(arguments);
    if (pairs.empty()) return true;
    const SString path = GetArgument(arguments, kFileArgument);
    SMem text;
    if (!text.LoadFile(path.GetText()))
        return TellFailure(failure, DescribeUnreadable(path.GetText()));
    for (const auto& [find, replacement] : pairs)
        ReplaceEvery(text, {find.GetText(), size_t(find.GetLength())},
                     {replacement.GetText(), size_t(replacement.GetLength())});
    return text.SaveFile(path.GetText(), /*followLinks=*/true) ||
           TellFailure(failure, DescribeUnwritable(path.GetText(), errno));
}

bool SetJsonValues(const SStringArray& arguments, SString* failure) {
    const auto pairs = ReadArgumentPairs(arguments);
    if (pairs.empty()) return true;
    const SString path = GetArgument(arguments, kFileArgument);
    SMem file;
    SJsonObj document;
    if (!file.LoadFile(path.GetText()))
        return TellFailure(failure, DescribeUnreadable(path.GetText()));
    if (!document.Read(&file, -1))
        return TellFailure(failure, "cannot read " + ShownPath(path) +
                                        ": it holds no JSON object; mend it or name another file");
    bool changed = false;
    for (const auto& [valuePath, text] : pairs) {
        if (SJsonValue* value = document.FindValueByPath(valuePath.GetText())) {
            value->SetString(text);
            changed = true;
        }
    }
    if (!changed) return true;
    SMem written;
    return (document.Write(&written, kJsonIndent, 0) &&
            written.SaveFile(path.GetText(), /*followLinks=*/true)) ||
           TellFailure(failure, DescribeUnwritable(path.GetText(), errno));
}
