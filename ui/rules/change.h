// What one resolution of a settings change works on: the list of changes to
// check, and the record of what the rules decided (forced changes, the
// settings that block the user's change, how it must be confirmed). The lists
// grow as needed.
#pragma once
#include <cstdint>
#include <vector>

struct ChangeEntry {
  uint16_t item;
  uint16_t oldValue;  // 0 in the entries that the solver appends
  uint16_t newValue;
};

struct ChangeList {
  std::vector<ChangeEntry> entries;
  uint16_t trigger = 0;     // control that started the change; 0 for a recall or the start
  uint16_t firstCount = 0;  // the user's own changes: the first firstCount entries
  uint32_t customSize = 0;  // 1 when a remembered user-defined size replaced the placeholder 512
};

// Which rule forced a change.
enum ForcedKind : uint16_t {
  kForcedHardCoded = 0,
  kForcedRule = 2,
  kForcedDeviceOff = 10,
  kForcedDeviceMaster = 11,
  kForcedRecallCheck = 12,
  kForcedDeviceList = 20,
  kForcedChapters = 21,
};

struct ForcedChange {
  uint16_t item;  // target item
  void* slot;     // the target's value slot in the bound settings object
  uint16_t value;
  uint16_t kind;  // ForcedKind
};

struct BlockingSetting {
  uint16_t item;
  uint16_t value;
};

enum ResolutionKind : uint16_t {
  kResolvePlain = 0,
  kResolveRefused = 2,
  kResolveRasterConflict = 3,
  kResolveGraphicsMode = 4,
  kResolveCoverTray = 5,
  kResolveUnstableChange = 0xFFFF,
  kResolveUnstableRecall = 0xFFFE,
};

struct ChangeRecord {
  std::vector<ForcedChange> forced;
  std::vector<BlockingSetting> blocking;
  int16_t insertConflicts = 0;
  uint32_t customSizeFit = 0;
  uint16_t resolution = kResolvePlain;
};
