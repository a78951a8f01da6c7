/*
 * Builds the language tables in the constructor and answers lookups in them. Function names live
 * in a sorted list and their PFunctionInfo objects in a second list of the same order, so an index
 * found by name in one is used directly in the other. Function and keyword lookups share FindIn,
 * which accepts text without a terminator. An index may shift with each function added, so it is
 * settled only after the last one.
 */
#include "script/PInterpreter.h"

#include <algorithm>
#include <cstring>

#include "project/VOCABULARY.h"
#include "script/BUILTIN_FUNCTION.h"
#include "script/PFunctionInfo.h"

PInterpreter* Interpreter = nullptr;

namespace {

// Must stay sorted for FindSorted and in step with the kKeyword constants, as the position found
// is the keyword's code: "if" is 6. kDisplayForms follows the same order.
constexpr const char* kKeywords[] = {"break", "continue", "else",   "else_if", "else_if_not", "end",
                                     "if",    "if_not",   "return", "while",   "while_not"};
constexpr const char* kDisplayForms[] = {"break",       "continue", "else",     "else if",
                                         "else if not", "end",      "if",       "if not",
                                         "return",      "while",    "while not"};
// The length of "else_if_not"; a longer keyword would need a larger value, or FindIn would turn it
// away.
constexpr int kLongestKeyword = 11;
// Names up to this length are looked up without an allocation.
constexpr size_t kNameBuffer = 64;

} // namespace

PInterpreter::PInterpreter() {
    for (const char* keyword : kKeywords)
        m_keywords.Add(keyword);
    for (const char* form : kDisplayForms)
        m_displayForms.Add(form);
    VOCABULARY vocabulary;
    FillVocabulary(vocabulary);
    m_scenarioStates = vocabulary.scenarioStates;
    for (const BUILTIN_FUNCTION& function : BuiltinFunctions())
        AddFunction(function.name, function.GetParams());
}

PInterpreter::~PInterpreter() = default;

int PInterpreter::AddFunction(const char* name, std::span<const BUILTIN_PARAM> parameters) {
    int index = m_functionNames.AddSorted(name);
    auto function = std::make_unique<PFunctionInfo>(name, parameters);
    // With three functions present, index 3 appends and index 1 inserts before the second, just as
    // the name list did.
    if (index < 0 || index >= int(m_functions.size())) {
        m_functions.push_back(std::move(function));
        index = int(m_functions.size()) - 1;
    } else {
        m_functions.insert(m_functions.begin() + index, std::move(function));
    }
    // FindIn refuses text longer than this, so without the update a new longest name could not be
    // found.
    m_longestName = std::max(m_longestName, int(std::strlen(name)));
    return index;
}

int PInterpreter::FindIn(const SStringArray& list, std::string_view text, int longest) {
    // Longer than any entry, or holding a zero byte, it names nothing.
    if (text.empty() || int(text.size()) > longest || text.find('\0') != std::string_view::npos)
        return -1;
    char name[kNameBuffer];
    // 63 characters and the terminator just fill the buffer; 64 or more take the SString path.
    if (text.size() >= sizeof(name)) {
        SString key;
        key.SetN(text.data(), int(text.size()));
        return list.FindSorted(key.GetText());
    }
    std::memcpy(name, text.data(), text.size());
    name[text.size()] = 0;
    return list.FindSorted(name);
}

int PInterpreter::FindFunction(std::string_view name) const {
    return FindIn(m_functionNames, name, m_longestName);
}

int PInterpreter::FindKeyword(std::string_view text) const {
    return FindIn(m_keywords, text, kLongestKeyword);
}

bool PInterpreter::IsScenarioStateTest(const char* name) const {
    return m_scenarioStates.Find(name) >= 0;
}

SString PInterpreter::GetHelp(const char* name) const {
    SString text;
    m_helpTexts.Find(name ? name : "", text);
    return text;
}

void PInterpreter::SetHelp(const char* name, const char* text) {
    m_helpTexts.Add(name ? name : "", SString(text));
}
