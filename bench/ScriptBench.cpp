#include <string>

#include "HeapKeptWhole.h"
#include "RatioReporter.h"
#include "script/BUILTIN_FUNCTION.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"

// Strict parsing of a long script against a short one of the same mix, per line:
// parsing and linking must stay linear in the number of lines.
namespace {

constexpr int kLongScript = 100000;
constexpr int kShortScript = 1000;

// A call of the function with as many arguments as it needs.
std::string MakeCall(const BUILTIN_FUNCTION& function) {
    std::string line = function.name;
    for (const BUILTIN_PARAM& param : function.GetParams())
        if (!(param.flags & kParamOptional)) line += " 1";
    return line;
}

// Lines of calls of every function, condition chains, loops and comments, about
// the given number of them.
std::string MakeScript(int lines) {
    const std::string chain = "if talking\n\tset x \"a b\" // why\nelse_if locked\n\tadd x 1\n"
                              "else_if_not mouse\nelse\n\twhile locked\n\t\tbreak\n\tend\nend\n"
                              "// a comment line\n";
    std::string text;
    int written = 0;
    for (size_t i = 0; written < lines; i++) {
        const auto functions = BuiltinFunctions();
        text += MakeCall(functions[i % functions.size()]) + "\n";
        written++;
        if (i % 8 == 7) {
            text += chain;
            written += 11;
        }
    }
    return text;
}

void ParseLines(benchmark::State& state, int lines) {
    static const PInterpreter interpreter;
    // The long script's records take tens of megabytes: trimmed after each
    // parse, they would be faulted in again on the next, which the short one's
    // never are. One parse before the timed ones grows the heap to hold them.
    HeapKeptWhole kept;
    const SString text(MakeScript(lines));
    auto parse = [&] {
        PInstructionList records;
        int errorLine = 0;
        return interpreter.Parse(records, text, errorLine, /*keepComments=*/false);
    };
    if (!parse()) state.SkipWithError("the script does not parse");
    for (auto _ : state)
        benchmark::DoNotOptimize(parse());
    SetBatch(state, lines);
}

const bool kParseRow = [] {
    RegisterPair(
        "script parse of 100,000 lines, per line vs 1,000 lines (linear is 1)", 1.3,
        [](benchmark::State& state) { ParseLines(state, kLongScript); },
        [](benchmark::State& state) { ParseLines(state, kShortScript); });
    return true;
}();

} // namespace
