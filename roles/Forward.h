#pragma once

// Declarations of the role library's types, for headers that only name them.
class PRoleBoard;
class PRoleBox;
class PRoleBoxAction;
class PRoleBoxComment;
class PRoleBoxCondition;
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
struct ROLE_BADGE;
struct ROLE_TYPE;
