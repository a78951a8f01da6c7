/*
 * Compiles script text into the instruction records the runtime reads. CompileScript parses the
 * text and checks the list against the field sizes before it writes the count, then writes the
 * records, with WriteArguments turning box names into ids. A parse or size failure therefore
 * leaves the stream untouched, while an unknown box name leaves a partial script behind.
 * CompileRunScript wraps this for callers that have a builder but no scope.
 */
#include "builder/compilers/CompileScript.h"

#include <cstdint>

#include "builder/PBuilder.h"
#include "builder/compilers/PBuildLog.h"
#include "core/io/SStream.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/ScenarioTypes.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"

namespace {

// The runtime reads 16-bit instruction indexes, 0xFFFF meaning none, and 8-bit
// argument counts.
constexpr uint16_t kNoJump = 0xFFFF;
// With 65535 instructions the last index is 65534, so a real jump target never equals kNoJump.
constexpr size_t kMaxInstructions = kNoJump;
constexpr int kMaxArguments = 0xFF;
constexpr uint8_t kNoKeyword = 0xFF;

// A negative target means no jump. CompileScript limits the list length first, so an index into
// the list survives the cut to 16 bits.
uint16_t JumpOf(int target) {
    return target < 0 ? kNoJump : uint16_t(target);
}

void LogParseError(const SCRIPT_SCOPE& scope, const SString& script, int errorLine) {
    if (errorLine < 0) {
        scope.log.Log("ERROR: instruction not valid");
        return;
    }
    SStringArray lines;
    // Empty lines are kept because errorLine is an index into all lines of the script; skipping
    // them would quote the wrong line.
    script.SplitLines(&lines, /*skipEmpty=*/false);
    SString message;
    message.Format("ERROR: instruction not valid at line %d\r\n\t", errorLine);
    message += lines.GetAt(errorLine);
    scope.log.Log(message.GetText());
}

void LogMissingBox(const SCRIPT_SCOPE& scope, const SString& script, const SString& name) {
    SStringArray lines;
    script.SplitLines(&lines, /*skipEmpty=*/true);
    SString message = "ERROR: " + name + " was not found";
    for (int i = 0; i < lines.GetCount(); i++) {
        if (lines.GetAt(i).IsEmpty()) continue;
        message += "\r\n\t";
        message += lines.GetAt(i);
    }
    scope.log.Log(message.GetText());
}

// The kind of box a scenario-state test names; 0 for any.
int RequiredBoxType(const SString& function) {
    if (function.Compare("started", /*caseSensitive=*/false) == 0) return kBoxSequenceStart;
    if (function.Compare("playing", /*caseSensitive=*/false) == 0) return kBoxSequenceStart;
    if (function.Compare("ended", /*caseSensitive=*/false) == 0) return kBoxSequenceEnd;
    return 0;
}

// The count fits its byte because CompileScript has checked the whole list beforehand.
bool WriteArguments(const SCRIPT_SCOPE& scope, SStream& stream, const PInstruction& instruction,
                    const SString& script) {
    const SStringArray& arguments = instruction.arguments;
    stream.WriteU8(uint8_t(arguments.GetCount()));
    const int boxType = RequiredBoxType(instruction.functionName);
    for (int i = 0; i < arguments.GetCount(); i++) {
        const SString& argument = arguments.GetAt(i);
        if (!instruction.allowsBoxRefs) {
            // A lone "*" is sent as an empty argument.
            const bool unset = argument.Compare("*", /*caseSensitive=*/false) == 0;
            stream.WriteStringZ(unset ? "" : argument.GetText());
            continue;
        }
        // Id 0 stands for not found, so without a scenario a box name fails as an unknown one
        // does.
        const int id = scope.scenario ? scope.scenario->FindBoxId(argument.GetText(), boxType) : 0;
        if (id == 0) {
            LogMissingBox(scope, script, argument);
            return false;
        }
        // Ids travel as decimal text, so box 42 becomes "42" and arguments stay strings
        // throughout.
        SString decimal;
        decimal.Format("%d", id);
        stream.WriteStringZ(decimal.GetText());
    }
    return true;
}

} // namespace

bool CompileScript(const SCRIPT_SCOPE& scope, SStream& stream, const char* text) {
    if (!text || !*text) {
        stream.WriteU16(0);
        return true;
    }
    const SString script(text);
    PInstructionList instructions;
    int errorLine = -1;
    if (!scope.interpreter.ParseForGame(instructions, script, errorLine)) {
        LogParseError(scope, script, errorLine);
        return false;
    }
    // Longer lists would not fit the runtime's fields.
    if (instructions.size() > kMaxInstructions) {
        scope.log.Log("ERROR: instruction not valid");
        return false;
    }
    // Done for the whole list before the first write, so a late instruction with too many
    // arguments leaves no partial output.
    for (const auto& instruction : instructions)
        if (instruction->arguments.GetCount() > kMaxArguments) {
            LogParseError(scope, script, instruction->line);
            return false;
        }
    stream.WriteU16(uint16_t(instructions.size()));
    for (const auto& instruction : instructions) {
        stream.WriteU16(JumpOf(instruction->jumpTo));
        stream.WriteU16(JumpOf(instruction->elseTo));
        stream.WriteU8(instruction->keyword < 0 ? kNoKeyword : uint8_t(instruction->keyword));
        stream.WriteStringZ(instruction->returnValue.GetText());
        // Moved up by one so that index -1 becomes 0 and index 0 becomes 1.
        stream.WriteU16(uint16_t(instruction->functionIndex + 1));
        if (!WriteArguments(scope, stream, *instruction, script)) return false;
    }
    return true;
}

bool CompileRunScript(PBuilder& builder, SStream& stream, const char* text) {
    if (!Interpreter) {
        // An empty script needs no language.
        if (text && *text) return false;
        // The same count 0 that CompileScript writes for an empty text.
        stream.WriteU16(0);
        return true;
    }
    PBuildLog log(builder);
    return CompileScript(SCRIPT_SCOPE{*Interpreter, builder.GetScenarioBoard(), log}, stream, text);
}
