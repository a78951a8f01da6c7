#pragma once
#include <cstdint>
#include <span>

// The role-node types: a type id is category * 256 + index. Each row of the table
// holds what a type is before any setting: its family, title, plugs and colours.
// Titles and label lists are constant texts that live as long as the program.

// Categories.
constexpr int kRoleCategoryComment = 0;
constexpr int kRoleCategoryControl = 1;
constexpr int kRoleCategoryScript = 2;
constexpr int kRoleCategoryAction = 3;
constexpr int kRoleCategoryCondition = 4;
constexpr int kRoleCategoryEvent = 5;

// Control and script nodes.
constexpr int kRoleComment = 0x100;
constexpr int kRoleStart = 0x101;
constexpr int kRoleEnd = 0x102;
constexpr int kRoleRestart = 0x103;
constexpr int kRoleOr = 0x104;
constexpr int kRoleUpdate = 0x105;
constexpr int kRoleRandom = 0x106;
constexpr int kRoleSchedule = 0x107;
constexpr int kRoleTask = 0x108;
constexpr int kRoleSkip = 0x109;
constexpr int kRoleScript = 0x201;

// Actions.
constexpr int kRoleActionAnim = 0x301;
constexpr int kRoleActionCinematic = 0x302;
constexpr int kRoleActionDelay = 0x303;
constexpr int kRoleActionExamine = 0x305;
constexpr int kRoleActionLight = 0x306;
constexpr int kRoleActionJump = 0x307;
constexpr int kRoleActionPath = 0x308;
constexpr int kRoleActionPopup = 0x309;
constexpr int kRoleActionRole = 0x30a;
constexpr int kRoleActionInterpolate = 0x30b;
constexpr int kRoleActionSuccess = 0x30c;
constexpr int kRoleActionTalk = 0x30d;
constexpr int kRoleActionTimeline = 0x30e;
constexpr int kRoleActionWalk = 0x30f;
constexpr int kRoleActionCamera = 0x310;
constexpr int kRoleActionStop = 0x311;
constexpr int kRoleActionShow = 0x312;
constexpr int kRoleActionSong = 0x313;
constexpr int kRoleActionTake = 0x314;
constexpr int kRoleActionPlayer = 0x315;
constexpr int kRoleActionSelect = 0x316;
constexpr int kRoleActionTask = 0x317;

// Conditions.
constexpr int kRoleConditionBool = 0x401;
constexpr int kRoleConditionCall = 0x402;
constexpr int kRoleConditionDialog = 0x403;
constexpr int kRoleConditionList = 0x404;
constexpr int kRoleConditionObject = 0x405;
constexpr int kRoleConditionPlayer = 0x406;
constexpr int kRoleConditionPuzzle = 0x407;
constexpr int kRoleConditionScene = 0x408;
constexpr int kRoleConditionSequence = 0x409;
constexpr int kRoleConditionPlayerItem = 0x40a;
constexpr int kRoleConditionDialogItem = 0x40b;
constexpr int kRoleConditionSceneItem = 0x40c;

// Events; the base id is never a node of its own.
constexpr int kRoleEventBase = 0x500;
constexpr int kRoleEventCell = 0x501;
constexpr int kRoleEventDetach = 0x502;
constexpr int kRoleEventDoor = 0x503;
constexpr int kRoleEventEnterScene = 0x504;
constexpr int kRoleEventLabel = 0x505;
constexpr int kRoleEventSay = 0x506;
constexpr int kRoleEventSelect = 0x507;
constexpr int kRoleEventSong = 0x508;
constexpr int kRoleEventSwitch = 0x509;
constexpr int kRoleEventUse = 0x50a;
constexpr int kRoleEventUseLabel = 0x50b;
constexpr int kRoleEventLayout = 0x50c;
constexpr int kRoleEventExitScene = 0x50d;
constexpr int kRoleEventClick = 0x50e;
constexpr int kRoleEventDrag = 0x50f;
constexpr int kRoleEventDrop = 0x510;
constexpr int kRoleEventSpot = 0x511;
constexpr int kRoleEventInput = 0x513;
constexpr int kRoleEventWalk = 0x514;
constexpr int kRoleEventShow = 0x515;
constexpr int kRoleEventRepeat = 0x516;
constexpr int kRoleEventPuzzle = 0x517;
constexpr int kRoleEventEnterDialog = 0x518;
constexpr int kRoleEventExitDialog = 0x519;

constexpr int kRoleTypeCount = 69;
// How many types name their outputs, each with a list of its own.
constexpr int kRoleLabelListCount = 16;

struct ROLE_TYPE {
    int id;
    int category;
    const char* title;
    // Whether the node takes an input plug; the comment answers yes but never gets one.
    bool inputPlug;
    // Output plugs of a new node; for the types with a label list also the fewest kept.
    int outputs;
    // The names of the outputs in order; their count is the most outputs the type keeps.
    std::span<const char* const> labels;
    uint32_t border;
    uint32_t fill;
    uint32_t text;
};

// The row of a type id; null for an id that is not a node type (0x500 included).
const ROLE_TYPE* FindRoleType(int type);
// Every row, in type-id order.
std::span<const ROLE_TYPE> GetRoleTypes();
// The title of a type id; "" for an id without a row.
const char* GetRoleTypeTitle(int type);
