#pragma once
#include <cstdint>
#include <span>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "roles/Forward.h"

// The parameter record of a role node in the game data: bare fields in a fixed
// order per type id, no tags, no counts, so the table below is part of the format.

// How one field is written.
enum class RoleFieldForm : uint8_t {
    Text,     // the string member's bytes and a zero byte; anything else is ""
    Puzzle,   // u32 id of the puzzle box the string names, 0 for ""
    Sequence, // u32 id of the sequence start box the string names, 0 for ""
    Flag,     // one byte: 0 for the value true, 1 for anything else
    Entry,    // a text: the string at position entry of the member array
};

struct ROLE_FIELD {
    const char* key;
    RoleFieldForm form = RoleFieldForm::Text;
    int entry = 0;
};

struct ROLE_RECORD {
    int type;
    std::span<const ROLE_FIELD> fields;
    // Whether the event block follows the fields.
    bool eventBlock;
};

// The record of a type id; null for one that writes nothing. An unlisted id above
// the first event's gets the event block alone.
const ROLE_RECORD* FindRoleRecord(int type);
// Every listed record, in type-id order.
std::span<const ROLE_RECORD> GetRoleRecords();
// The fields every event writes after its own.
std::span<const ROLE_FIELD> GetEventBlockFields();

// Appends the node's record for the type id. Reads the node only. False, with the
// host's log line, as soon as a puzzle or sequence name does not resolve: the
// fields before it stay written, none after it is.
bool CollectRoleBoxStrings(SStream& stream, int type, const SJsonObj& node,
                           const PScenarioBoard* scenario, PScenarioCheckHost& host);
