// The device option engine: every part of the driver asks the option tables
// (choices, papers, ranges) through OptQuery, by option id and operation code,
// and the product feature table through IsFeatureOn and its mappings.
//
// Nothing is reported: an option that no table holds, a missing handle, an
// unknown code, a missing out buffer or an index beyond the option's rows all
// give 0.
#pragma once
#include <cstdint>

#include "settings/option_tables.h"
#include "settings/strres.h"
#include "win/windef.h"

// Operation codes of OptQuery.
enum OptionQueryOp : uint16_t {
  OPTQ_COUNT = 1,                // number of rows (1 for a range option)
  OPTQ_STRINGS = 2,              // every display text, size characters apart; count x size
  OPTQ_STRING = 3,               // display text of choice index; its length
  OPTQ_DEFAULT_STRING = 4,       // display text of the default choice
  OPTQ_VALUES = 5,               // every value: u16 when size is 2, else u32; 0
  OPTQ_VALUE = 6,                // value of choice index (u32 out may be null)
  OPTQ_DEFAULT_VALUE = 7,        // the default value (u32 out may be null)
  OPTQ_MIN = 8,                  // range options only
  OPTQ_MAX = 9,
  OPTQ_STEP = 10,
  OPTQ_PAPER_SIZES = 14,         // {u32 width, u32 length} per paper; count
  OPTQ_PAPER_SIZE = 15,          // of paper index; index
  OPTQ_DEFAULT_PAPER_SIZE = 16,  // of the default paper; its index
  OPTQ_PAPER_AREAS = 17,         // {left, top, right, bottom} per paper; count
  OPTQ_PAPER_AREA = 18,
  OPTQ_DEFAULT_PAPER_AREA = 19,
};

// Which table holds an option.
enum OptTable : int {
  OPT_TABLE_NONE = 0,
  OPT_TABLE_CHOICE = 1,
  OPT_TABLE_PAPER = 2,
  OPT_TABLE_RANGE = 3,
};

// Entry points. The handle must be given for every operation, although only
// the display texts need the resource module it holds.
uint32_t OptQuery(StrDllHandle h, uint16_t optionId, uint16_t op, void* out, uint16_t index, uint16_t size);
uint32_t OptGetDefault(StrDllHandle h, uint16_t optionId);
uint32_t OptDispatch(StrDllHandle h, uint16_t optionId, uint16_t op, void* out, uint16_t index, uint16_t size);

// Finds an option: the table (OPT_TABLE_NONE when absent) and its first row.
int OptFind(uint16_t optionId, uint16_t* firstRow);
// The length of the option's run of rows; with wantDefault, the relative index
// of its default row goes to *defaultIndex (choice and paper options only; a
// range option leaves the caller's value). wantDefault without an out pointer
// gives 0.
uint32_t OptCountChoices(int table, uint16_t firstRow, uint16_t* defaultIndex, bool wantDefault);

// Workers of the operation codes. Each takes the option's table, first row and
// row count as OptFind and OptCountChoices give them.
struct OptRun {
  int table;
  uint16_t first;
  uint16_t count;
};
uint32_t OptLoadStrings(StrDllHandle h, const OptRun& run, WCHAR* out, uint16_t size);
uint32_t OptLoadString(StrDllHandle h, const OptRun& run, uint16_t index, WCHAR* out, uint16_t size);
uint32_t OptGetValues(const OptRun& run, void* out, uint16_t size);
uint32_t OptGetValue(const OptRun& run, uint16_t index, void* out, bool isDefault);
uint32_t OptGetRange(const OptRun& run, uint16_t op, void* out);
uint32_t OptGetPaperSizes(const OptRun& run, void* out);
uint32_t OptGetPaperSize(const OptRun& run, uint16_t index, void* out);
uint32_t OptGetPaperAreas(const OptRun& run, void* out);
uint32_t OptGetPaperArea(const OptRun& run, uint16_t index, void* out);

// Product features.
enum ProductFeature : uint16_t {
  FEATURE_GENERAL = 1,
  FEATURE_INSERT_LISTS = 2,   // inter-sheet and tab lists
  FEATURE_FORM_OVERLAY = 3,
  FEATURE_WATERMARK = 4,
  FEATURE_FONT_SUBST = 5,
  FEATURE_FAX_COVER = 6,
  FEATURE_USER_PAPER = 7,     // user-defined papers and installed options
};

uint32_t IsFeatureOn(uint16_t feature);           // this product's flag; 0 for an unknown id
uint32_t IsListEnabled(uint16_t listId);          // 4097..4101, 8198
uint32_t IsKeyCategoryEnabled(uint16_t category); // settings-file key category 1..8
uint32_t CheckFeature(uint16_t feature);          // the same as IsFeatureOn
// Puts a flag of this process in place of the table's flag of a feature (1 on,
// 0 off), or takes the table's again (-1). Tests use it to run the parts of a
// feature this product switches off, such as the fax cover sheet.
void OverrideFeature(uint16_t feature, int on);
