#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/SHashString.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "script/Forward.h"
#include "script/PInstruction.h"

// An open block while linking: the instruction that opened it and its keyword.
struct BLOCK_ENTRY {
    int index;
    int keyword;
};

// A jump that waits for the end of the block at its level.
struct PENDING_JUMP {
    int level;
    int index;
};

// The script language: its keywords, the sorted table of built-in functions and
// their help lines, and the parser that turns script text into instructions. The
// tables are complete when the constructor returns; afterwards only the help
// texts change, so any thread may parse without a lock.
class PInterpreter {
public:
    // Blocks nest at most this deep; a deeper opener is a linking error.
    static constexpr int kMaxNesting = 256;

    // Construction: the keywords, then every built-in function.
    PInterpreter();
    virtual ~PInterpreter();
    PInterpreter(const PInterpreter&) = delete;
    PInterpreter& operator=(const PInterpreter&) = delete;

    // The function table. AddFunction answers the new function's index; the
    // index of every function after it moves up by one.
    int AddFunction(const char* name, std::span<const BUILTIN_PARAM> parameters);
    int GetFunctionCount() const { return int(m_functions.size()); }
    const PFunctionInfo& GetFunction(int index) const { return *m_functions[size_t(index)]; }
    PFunctionInfo& GetFunction(int index) { return *m_functions[size_t(index)]; }
    const SStringArray& GetFunctionNames() const { return m_functionNames; }
    // The index of the function named exactly so, or -1.
    int FindFunction(std::string_view name) const;

    // Keywords: the code of the keyword written exactly so, or -1.
    int FindKeyword(std::string_view text) const;
    const SStringArray& GetKeywords() const { return m_keywords; }
    const SStringArray& GetDisplayForms() const { return m_displayForms; }
    // True for the scenario-state tests, whose arguments may be '#' box references.
    bool IsScenarioStateTest(const char* name) const;

    // Help lines by exact name; a name keeps the first line it was given.
    SString GetHelp(const char* name) const;
    void SetHelp(const char* name, const char* text);

    // Parsing. Appends one record per instruction (the caller owns them, also
    // after a failure). Strict mode stops at the first invalid line and links the
    // blocks; keep-comments mode keeps every line and never fails. errorLine is
    // -1, or the line of the first error.
    bool Parse(PInstructionList& instructions, const SString& text, int& errorLine,
               bool keepComments) const;
    // Strict parsing for the game's records: a comment line is a record too (no
    // keyword, function or arguments), and a block left open at the end blames no
    // line (-1), as the runtime's lists and the build's messages need.
    bool ParseForGame(PInstructionList& instructions, const SString& text, int& errorLine) const;
    // Keep-comments mode a record at a time: each is handed over and dropped, so
    // that a long script is never held as records all at once.
    void ParseKept(const SString& text, const std::function<void(const PInstruction&)>& take) const;
    // Resolves the jump targets from position on, inserting a branch end before
    // each else_if and else_if_not; false with the error index on a misplaced
    // keyword, an unclosed block or nesting deeper than kMaxNesting.
    bool LinkBlocks(PInstructionList& instructions, int& position, std::vector<BLOCK_ENTRY>& blocks,
                    std::vector<PENDING_JUMP>& pending, int& errorIndex) const;

private:
    enum class ParseMode { Strict, KeepComments, Game };

    bool ParseText(PInstructionList& instructions, const SString& text, int& errorLine,
                   ParseMode mode) const;
    bool ParseOneLine(PInstructionList& instructions, std::string_view text, int line,
                      ParseMode mode) const;
    bool LinkBlock(PInstructionList& instructions, int& position, int opener,
                   std::vector<BLOCK_ENTRY>& blocks, std::vector<PENDING_JUMP>& pending,
                   int& errorIndex) const;
    static int FindIn(const SStringArray& list, std::string_view text, int longest);

    SStringArray m_keywords;
    SStringArray m_displayForms;
    std::vector<std::unique_ptr<PFunctionInfo>> m_functions;
    SStringArray m_functionNames;
    SHashString<SString> m_helpTexts;
    SStringArray m_scenarioStates;
    int m_longestName = 0;
};

// The one interpreter of the process, made at start-up before the application
// object and destroyed after it.
extern PInterpreter* Interpreter;
