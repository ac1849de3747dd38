// Value slots of the settings object: every choice, on/off and numeric
// setting keeps its value being edited, the value accepted by the last Apply
// (the one written into the DEVMODE), the device default and an enable word
// side by side. Choice slots also carry their choices, each with a display
// name and a state the rules set to allowed or prohibited.
//
// All words are u16. The slots live inside the settings object (UiContext)
// and never cross a module, a file or the registry.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/option_ids.h"
#include "settings/strres.h"
#include "win/windef.h"

struct UiContext;
struct DriverDevmode;

// State of one choice.
enum OptionState : uint16_t {
  OPTSTATE_ALLOWED = 1,
  OPTSTATE_PROHIBITED = 4,
};

// List index a page stores for a choice it hides.
inline constexpr uint16_t kOptionItemHidden = 65535;
inline constexpr size_t kOptionNameUnits = 64;

// One choice of an OptionList, 134 bytes.
struct OptionItem {
  uint16_t value;
  uint16_t listIndex;                // position in the list; the pages keep the combo position here
  WCHAR name[kOptionNameUnits];      // display name
  uint16_t state;                    // OptionState
};
static_assert(sizeof(OptionItem) == 134 && alignof(OptionItem) == 2);
static_assert(offsetof(OptionItem, name) == 4 && offsetof(OptionItem, state) == 132);

// One choice of a CompactOptionList: no list index, no name.
struct CompactOptionItem {
  uint16_t value;
  uint16_t state;
};
static_assert(sizeof(CompactOptionItem) == 4);

// The 12-byte header shared by both list kinds; the items follow it.
struct OptionListHeader {
  uint16_t current;        // value being edited
  uint16_t currentIndex;   // index of the current value among the items
  uint16_t committed;      // value accepted by the last Apply
  uint16_t defaultValue;   // the option's default
  uint16_t enabled;        // 1 while the control is enabled
  uint16_t count;          // number of items
};
static_assert(sizeof(OptionListHeader) == 12);

// A choice list with display names (12 + 134 n bytes).
struct OptionList : OptionListHeader {
  OptionItem* Items() { return reinterpret_cast<OptionItem*>(reinterpret_cast<uint8_t*>(this) + sizeof(OptionListHeader)); }
  const OptionItem* Items() const {
    return reinterpret_cast<const OptionItem*>(reinterpret_cast<const uint8_t*>(this) + sizeof(OptionListHeader));
  }
  static constexpr size_t SizeFor(size_t n) { return sizeof(OptionListHeader) + sizeof(OptionItem) * n; }
};

// A choice list without names (12 + 4 n bytes).
struct CompactOptionList : OptionListHeader {
  CompactOptionItem* Items() {
    return reinterpret_cast<CompactOptionItem*>(reinterpret_cast<uint8_t*>(this) + sizeof(OptionListHeader));
  }
  const CompactOptionItem* Items() const {
    return reinterpret_cast<const CompactOptionItem*>(reinterpret_cast<const uint8_t*>(this) + sizeof(OptionListHeader));
  }
  static constexpr size_t SizeFor(size_t n) { return sizeof(OptionListHeader) + sizeof(CompactOptionItem) * n; }
};
static_assert(sizeof(OptionList) == 12 && sizeof(CompactOptionList) == 12);

// An on/off setting, 8 bytes.
struct CheckSlot {
  uint16_t current;
  uint16_t committed;
  uint16_t defaultValue;
  uint16_t enabled;
};
static_assert(sizeof(CheckSlot) == 8);

// A number with its range, 12 bytes. Numbers that can be negative (Intensity,
// Density, TabTextPosition) are read as signed 16-bit values.
struct NumberSlot {
  uint16_t current;
  uint16_t committed;
  uint16_t defaultValue;
  uint16_t enabled;
  uint16_t minimum;
  uint16_t maximum;
};
static_assert(sizeof(NumberSlot) == 12);

// Fillers. Each takes the option's choices, range and default from the option
// engine. With a null list the list fillers only count the choices.
uint32_t FillOptionList(StrDllHandle h, uint16_t optionId, OptionList* list, uint16_t value);
uint32_t FillCompactOptionList(StrDllHandle h, uint16_t optionId, CompactOptionList* list, uint16_t value);
int FillCheckSlot(StrDllHandle h, uint16_t optionId, CheckSlot* slot, uint16_t value);
int FillNumberSlot(StrDllHandle h, uint16_t optionId, NumberSlot* slot, uint16_t value);

// The same list fillers bounded by the room of the slot: at most maxItems items
// are written (the count still says how many choices the option has).
uint32_t FillOptionListBounded(StrDllHandle h, uint16_t optionId, OptionList* list, uint16_t value, size_t maxItems);
uint32_t FillCompactOptionListBounded(StrDllHandle h, uint16_t optionId, CompactOptionList* list, uint16_t value,
                                      size_t maxItems);

// Fill every value slot and data slot of a new settings object from the
// DEVMODE, then the slots that need more than one field.
void InitOptionLists(StrDllHandle h, UiContext* ctx, DriverDevmode* dm);
void InitMiscSlots(StrDllHandle h, UiContext* ctx, DriverDevmode* dm);

// Steps of InitMiscSlots.
void ResetInterSheetState(UiContext* ctx);
void InitTabIndexList(StrDllHandle h, UiContext* ctx, const DriverDevmode* dm);
void InitWatermarkIndex(UiContext* ctx, const DriverDevmode* dm);

// The highest value among an option's choices (read as signed, at least 0,
// at most 255); 0 without a handle or choices.
uint32_t HighestOptionValue(StrDllHandle h, uint16_t optionId);

// String id of the name of tab index 0.
inline constexpr uint32_t kStrTabIndexNone = 28531;
