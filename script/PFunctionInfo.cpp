/*
 * Builds the description of one built-in function from its parameter table and renders its
 * signature as coloured markup. The constructor sets only kind and flags on the parameters, so
 * GetRichText has parameter texts to show only after SetSignatureText was called on them.
 */
#include "script/PFunctionInfo.h"

#include "script/BUILTIN_FUNCTION.h"
#include "script/ParamKinds.h"

namespace {

// These open a colour run; the closing '>' goes after the coloured text, so it must be added
// exactly when one of these was.
constexpr const char* kNameColor = "<#E75437";
constexpr const char* kFirstAccent = "<#F09D28";
constexpr const char* kSecondAccent = "<#57A64A";

// The colour run a parameter of the kind is wrapped in, or null for plain text.
const char* GetKindColor(int kind) {
    switch (GetKindAccent(kind)) {
    case kAccentAsset:
        return kFirstAccent;
    case kAccentBox:
        return kSecondAccent;
    default:
        return nullptr;
    }
}

} // namespace

PFunctionInfo::PFunctionInfo(const char* name, std::span<const BUILTIN_PARAM> params)
    : name(name), displayName(name) {
    displayName.ReplaceChar('_', ' ');
    parameters.reserve(params.size());
    for (const BUILTIN_PARAM& param : params) {
        parameters.emplace_back(param.kind, param.flags);
        if (!(param.flags & kParamOptional)) requiredCount++;
    }
}

bool PFunctionInfo::IsRepeatable() const {
    // The empty check must come first, as back() on an empty vector is undefined.
    return !parameters.empty() && (parameters.back().flags & kParamRepeatable);
}

SString PFunctionInfo::GetRichText() const {
    SString text(kNameColor);
    text += name;
    text += ">";
    for (const PFunctionParamInfo& param : parameters) {
        text += " ";
        const char* color = GetKindColor(param.kind);
        if (color) text += color;
        text += param.signatureText;
        if (color) text += ">";
    }
    return text;
}
