// What the constraint solver works with: the list of changed items, the
// changes that rules force, the settings that block a refused change, and
// how the change must be confirmed. The arrays grow as needed.
#pragma once
#include <cstdint>
#include <vector>

// One changed item. Entries the solver appends carry old value 0.
struct ChangeEntry {
  uint16_t item;
  uint16_t oldValue;
  uint16_t newValue;
};

struct ChangeList {
  std::vector<ChangeEntry> entries;
  uint16_t trigger = 0;     // the control that started the change; 0 for a recall or the start
  uint16_t firstCount = 0;  // entries of the first list: the user's own changes
  uint32_t customSize = 0;  // 1 when the first entry's placeholder was replaced by the remembered user size

  uint16_t Count() const { return static_cast<uint16_t>(entries.size()); }
};

// Which rule forced a change; it decides which forced changes are reported.
enum ForcedKind : uint16_t {
  FORCED_HARD_CODED = 0,        // a hard-coded rule or a linked default
  FORCED_RULE = 2,              // a prohibition rule, the paper-type passes, the binding-margin pass
  FORCED_DEVICE_OFF = 10,       // a rule target switched off by an installed option, change from the Options page
  FORCED_DEVICE_MASTER = 11,    // the master check box of a device-dependent list
  FORCED_RECALL_DEVICE = 12,    // a recalled check box that the installed options switch off
  FORCED_DEVICE_LIST = 20,      // a device-dependent list moved to an allowed value
  FORCED_CHAPTERS_OFF = 21,     // chapter pages switched off
};

// The kinds the installed options force through their own rules and passes.
inline bool DeviceKind(uint16_t kind) {
  return kind == FORCED_DEVICE_OFF || kind == FORCED_DEVICE_MASTER || kind == FORCED_RECALL_DEVICE;
}
// The kinds a message lists even where the item is switched off: those, and a
// device-dependent list moved off the value the user stored.
inline bool ListedWhereOff(uint16_t kind) { return DeviceKind(kind) || kind == FORCED_DEVICE_LIST; }

// A change that a rule forces: the target item, its value slot in the bound
// settings object and the value to set.
struct ForcedChange {
  uint16_t item;
  void* slot;
  uint16_t value;
  uint16_t kind;
};

// A setting that blocks the user's change.
struct BlockingSetting {
  uint16_t item;
  uint16_t value;
};

// How a change must be confirmed.
enum ResolutionKind : uint16_t {
  RESOLVE_NONE = 0,
  RESOLVE_REFUSED = 2,          // blocking settings say why
  RESOLVE_RASTER_CONFLICT = 3,  // the change conflicts with raster graphics mode
  RESOLVE_GRAPHICS_MODE = 4,    // the change itself includes the graphics mode
  RESOLVE_COVER = 5,            // a cover or inserted-sheet setting cannot be kept
  RESOLVE_UNRESOLVED_START = 0xFFFE,  // no stable result after a recall or at the start
  RESOLVE_UNRESOLVED = 0xFFFF,  // no stable result after a change
};

struct ChangeRecord {
  std::vector<ForcedChange> forced;
  std::vector<BlockingSetting> blocking;
  int16_t insertConflict = 0;   // newly conflicting inserted-sheet entries
  uint32_t customSizeFit = 0;   // after a recall: 1 when the custom size fits the paper sources
  uint16_t kind = RESOLVE_NONE;

  uint16_t ForcedCount() const { return static_cast<uint16_t>(forced.size()); }
  uint16_t BlockingCount() const { return static_cast<uint16_t>(blocking.size()); }
};
