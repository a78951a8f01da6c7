#pragma once

// The classes and records of the script library, for headers that only name them.
class PFunctionInfo;
class PFunctionParamInfo;
class PInstruction;
class PInterpreter;
struct BUILTIN_FUNCTION;
struct BUILTIN_PARAM;
struct COMPLETION_REQUEST;
struct FINDCODE;
struct FINDCODE_ITEM;
struct FINDCODE_RESULT;
struct HELP_BULLET;
struct HELP_CATEGORY;
