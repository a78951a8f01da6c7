#pragma once
#include <span>
#include <vector>

#include "core/text/SString.h"
#include "script/Forward.h"
#include "script/PFunctionParamInfo.h"

// A built-in function of the script language: its name, its parameters in call
// order and how many of them a call must give.
class PFunctionInfo {
public:
    PFunctionInfo(const char* name, std::span<const BUILTIN_PARAM> parameters);
    virtual ~PFunctionInfo() = default;

    int GetParamCount() const { return int(parameters.size()); }
    // True when the last parameter takes any number of further arguments.
    bool IsRepeatable() const;
    // The signature in rich-text markup: the name and the parameters' signature
    // texts, coloured by kind.
    SString GetRichText() const;

    SString name;
    SString displayName;
    std::vector<PFunctionParamInfo> parameters;
    int requiredCount = 0;
};
