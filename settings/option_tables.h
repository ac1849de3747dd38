// The device's option tables (choice, paper and range options) and the
// product feature table. The rows are static data of the module; each module
// that asks them carries its own copy.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// End row marker of the three option tables.
inline constexpr uint16_t kOptEndId = 0xFFFF;

// A choice option's row: one value with the string id of its display text.
struct OptChoiceRow {
  uint16_t optionId;   // kOptEndId in the end row
  uint16_t stringId;   // display text in the resource module; 0 = none
  uint16_t value;      // read as a signed 16-bit number
  uint16_t reserved;
  uint32_t isDefault;  // non-zero on the default choice
};
static_assert(sizeof(OptChoiceRow) == 12);

// A paper option's row: a paper code with its size and printable area.
struct OptPaperRow {
  uint16_t optionId;
  uint16_t stringId;
  uint16_t paperCode;  // the value of the choice, zero-extended
  uint16_t reserved;
  uint32_t width;
  uint32_t length;
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  uint32_t isDefault;
};
static_assert(sizeof(OptPaperRow) == 36);
static_assert(offsetof(OptPaperRow, width) == 8 && offsetof(OptPaperRow, isDefault) == 32);

// A range option: exactly one row. Minimum and maximum are signed, step and
// default unsigned.
struct OptRangeRow {
  uint16_t optionId;
  uint16_t maximum;
  uint16_t minimum;
  uint16_t step;
  uint16_t defaultValue;
};
static_assert(sizeof(OptRangeRow) == 10);

// Row counts, not counting the end row.
inline constexpr size_t kOptChoiceRowCount = 421;
inline constexpr size_t kOptPaperRowCount = 146;
inline constexpr size_t kOptRangeRowCount = 32;

// Each table ends with a row whose option id is kOptEndId.
extern const std::array<OptChoiceRow, kOptChoiceRowCount + 1> kOptChoiceTable;
extern const std::array<OptPaperRow, kOptPaperRowCount + 1> kOptPaperTable;
extern const std::array<OptRangeRow, kOptRangeRowCount + 1> kOptRangeTable;

// Product feature table: per-model on/off flags of whole setting groups.
inline constexpr size_t kFeatureModelCount = 12;
inline constexpr size_t kFeatureThisModel = 7;  // this product reads the eighth flag

struct FeatureRow {
  uint16_t featureId;  // 0 in the closing row
  uint16_t reserved;
  uint32_t flags[kFeatureModelCount];
};
static_assert(sizeof(FeatureRow) == 52);

// Argument-to-feature maps (list ids, settings-file key categories).
struct FeatureMapRow {
  uint16_t key;      // 0 in the closing row
  uint16_t feature;
};

inline constexpr size_t kFeatureRowCount = 7;
inline constexpr size_t kListFeatureMapCount = 6;
inline constexpr size_t kKeyCategoryFeatureMapCount = 8;

extern const std::array<FeatureRow, kFeatureRowCount + 1> kFeatureTable;
extern const std::array<FeatureMapRow, kListFeatureMapCount + 1> kListFeatureMap;
extern const std::array<FeatureMapRow, kKeyCategoryFeatureMapCount + 1> kKeyCategoryFeatureMap;
