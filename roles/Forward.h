#pragma once

// Declarations of the role library's types, for headers that only name them.
class PRoleBoard;
class PRoleBox;
class PRoleBoxAction;
class PRoleBoxComment;
class PRoleBoxCondition;
class PRoleBoxConditionCall;
class PRoleBoxConditionList;
class PRoleBoxEnd;
class PRoleBoxEvent;
class PRoleBoxOR;
class PRoleBoxRandom;
class PRoleBoxRestart;
class PRoleBoxSchedule;
class PRoleBoxScript;
class PRoleBoxSkip;
class PRoleBoxStart;
class PRoleBoxTask;
class PRoleBoxUpdate;
class PRoleView;
class RoleParams;
struct ROLE_BADGE;
struct ROLE_LINE;
struct ROLE_PARAM;
struct ROLE_PARAM_TYPE;
struct ROLE_TYPE;
