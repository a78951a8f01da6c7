#pragma once
#include <cstdint>
#include <memory>

#include "core/formats/Forward.h"
#include "gui/core/Forward.h"

// The control factory of layout documents: a table from layout type code to the
// class that code makes. It knows no control: each family of controls enters its
// own types at start with RegisterControlType. A code without an entry makes no
// control, and its cell stays empty.

// A type code: three capitals packed big-endian, "BTN" as 0x42544E.
constexpr uint32_t MakeTypeCode(const char (&code)[4]) {
    return uint32_t(uint8_t(code[0])) << 16 | uint32_t(uint8_t(code[1])) << 8 | uint8_t(code[2]);
}

constexpr uint32_t kTypeButton = MakeTypeCode("BTN");
constexpr uint32_t kTypeCombo = MakeTypeCode("CBO");
constexpr uint32_t kTypeCurve = MakeTypeCode("CRV");
constexpr uint32_t kTypeDiagram = MakeTypeCode("DIA");
constexpr uint32_t kTypeEditor = MakeTypeCode("EDT");
constexpr uint32_t kTypeGraph = MakeTypeCode("GRP");
constexpr uint32_t kTypeList = MakeTypeCode("LST");
constexpr uint32_t kTypeMenu = MakeTypeCode("MNU");
constexpr uint32_t kTypeSlider = MakeTypeCode("SLD");
constexpr uint32_t kTypeTab = MakeTypeCode("TAB");
constexpr uint32_t kTypeThumbnail = MakeTypeCode("THU");
constexpr uint32_t kTypeText = MakeTypeCode("TXT");
constexpr uint32_t kTypeUser = MakeTypeCode("USR");
constexpr uint32_t kTypeVideo = MakeTypeCode("VID");

// The style bit of a button ("BTN") drawn as a check box, which the layout reads.
constexpr uint64_t kButtonStyleCheckBox = 0x2;

// How the factory makes and fills the control of one type code.
struct CONTROLTYPE {
    uint32_t type = 0;
    // A new control, not yet created; its type code set where the class does
    // not set it itself.
    std::unique_ptr<SGuiBase> (*make)() = nullptr;
    // Reads the type's own members of the ctrl object into the created control,
    // whichever class made it (a page's or window's hook may have); may be null.
    void (*readMembers)(SGuiBase* control, SJsonObj* ctrl) = nullptr;
    // The designer's sample content; may be null.
    void (*fillSample)(SGuiBase* control) = nullptr;
};

// The maker of a table entry: a new control of the class, its type code set.
template <class Control, uint32_t Type> std::unique_ptr<SGuiBase> MakeControlOf() {
    auto made = std::make_unique<Control>();
    made->typeCode = Type;
    return made;
}

// Reads the caption, alignment and image mode that buttons and text controls share.
void ReadTextMembers(SGuiBase* control, SJsonObj* ctrl);

// Enters a type, replacing the entry of the same code; false without a maker.
bool RegisterControlType(const CONTROLTYPE& type);
// Removes the entry of a code; false when there is none.
bool UnregisterControlType(uint32_t type);
// The entry of a code, or null.
const CONTROLTYPE* FindControlType(uint32_t type);

// Makes the control of a ctrl object in the cell, which owns it: the hooks of the
// cell's page and of the window are asked first, then the table. Null for a null
// object, an unknown code or a control whose Create fails; the cell is then left
// empty. sample asks for the designer's sample content.
SGuiBase* CreateControlFromJson(SJsonObj* ctrl, SGuiCell* cell, SGui* window, bool sample);
// A control in no cell, for the caller to own; no hook is asked without a window.
std::unique_ptr<SGuiBase> CreateControlFromJson(SJsonObj* ctrl, SGui* window, bool sample);
