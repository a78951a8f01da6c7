#pragma once
#include "core/text/SString.h"

// One parameter of a built-in function: its kind and flags, and its text in the
// help signature once the help document has been read.
class PFunctionParamInfo {
public:
    PFunctionParamInfo(int kind, int flags) : kind(kind), flags(flags) {}
    virtual ~PFunctionParamInfo() = default;

    // Takes the parameter's token of a help syntax line; plainName drops the braces.
    void SetSignatureText(const char* token);

    int kind;
    int flags;
    SString signatureText;
    SString plainName;
};
