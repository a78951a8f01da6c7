/*
 * Stores a parameter's help token twice, as written and without braces: {x} gives x.
 */
#include "script/PFunctionParamInfo.h"

void PFunctionParamInfo::SetSignatureText(const char* token) {
    signatureText = token;
    plainName = token;
    plainName.Replace("{", "", /*wholeWord=*/false);
    plainName.Replace("}", "", /*wholeWord=*/false);
}
