// The item table: every setting that a page or feature dialog shows is an
// item, named by the id of the control that shows it. The table binds each
// item to its value slot in one settings object; the accessors below read and
// write items through that binding. The static rows are shared by every
// settings object of the process, so every caller binds first (BindItems)
// with its own object.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/optslot.h"
#include "win/windef.h"

struct UiContext;

enum UiItemType : uint16_t {
  kItemList = 1,      // combo box; slot OptionList
  kItemRadio = 2,     // one radio button; the group shares one list slot
  kItemCheck = 4,     // CheckSlot
  kItemNumber = 8,    // NumberSlot
  kItemSlider = 16,   // track bar; NumberSlot
  kItemRestore = 32,  // restore-defaults button; no slot
};

// Group bits of the restore-defaults buttons.
enum UiItemGroup : uint32_t {
  kGroupButton = 4,
  kGroupSetup = 8,
  kGroupCover = 16,
  kGroupOptions = 32,
  kGroupFinishing = 64,
  kGroupImage = 128,
  kGroupFont = 512,
};

// One static row.
struct UiItem {
  uint16_t id;          // control id; 0 ends the table
  uint32_t caption;     // string id of the item's name
  uint16_t kind;        // UiItemType
  uint16_t page;        // template id of the page or feature dialog
  uint32_t engineOnly;  // 1: the table-driven availability passes leave the options alone
  uint32_t groups;      // UiItemGroup bits
  uint32_t mode;        // 2 restore-defaults button, 1 any other row
  uint16_t param;       // parameter whose slot the item is bound to; 0 none
};

struct ValueCaption {
  uint16_t item;  // 0 ends the table
  uint16_t value;
  uint32_t text;  // string id
};

struct RadioButtonValue {
  uint16_t control;  // 0 ends the table
  int16_t value;
};

inline constexpr size_t kUiItemRows = 147;
inline constexpr size_t kValueCaptionRows = 357;
inline constexpr size_t kRadioButtonValueRows = 35;

extern const UiItem kUiItems[kUiItemRows + 1];
extern const ValueCaption kValueCaptions[kValueCaptionRows + 1];
extern const RadioButtonValue kRadioButtonValues[kRadioButtonValueRows + 1];

// Process-wide row counts of the three tables, taken by CountStaticTables.
extern uint16_t g_uiItemCount;
extern uint16_t g_valueCaptionCount;
extern uint16_t g_radioButtonValueCount;

// The bound slot of a list or radio item, seen through its options whether
// the slot is an OptionList (with list index and name) or a CompactOptionList.
class ItemOptions {
 public:
  ItemOptions() = default;
  ItemOptions(OptionListHeader* header, bool compact) : h_(header), compact_(compact) {}
  explicit operator bool() const { return h_ != nullptr; }
  OptionListHeader* header() const { return h_; }
  bool compact() const { return compact_; }
  uint16_t count() const { return h_ ? h_->count : 0; }
  uint16_t value(size_t i) const {
    return compact_ ? static_cast<CompactOptionList*>(h_)->Items()[i].value : static_cast<OptionList*>(h_)->Items()[i].value;
  }
  uint16_t& state(size_t i) const {
    return compact_ ? static_cast<CompactOptionList*>(h_)->Items()[i].state : static_cast<OptionList*>(h_)->Items()[i].state;
  }
  // The list index (an OptionList only; nothing for a compact list).
  void setListIndex(size_t i, uint16_t index) const {
    if (!compact_) static_cast<OptionList*>(h_)->Items()[i].listIndex = index;
  }
  // Index of the first option with the value; -1 when none.
  int find(uint16_t v) const {
    for (uint16_t i = 0; i < count(); ++i)
      if (value(i) == v) return i;
    return -1;
  }

 private:
  OptionListHeader* h_ = nullptr;
  bool compact_ = false;
};

// Binds every row to its slot in ctx (null for buttons and unbound rows).
void BindItems(UiContext* ctx);

// Row of an item (first row with the id); -1 when the id is no item.
int FindItemRow(uint16_t id);
// The bound slot of row `row`, and the solver's saved value of the row.
void* ItemRowStorage(size_t row);
int16_t& ItemRowSaved(size_t row);
// Makes the row's current value its committed one too, as Apply does (the
// committed word of a list's slot is its third, of a check or number its second).
void CommitItemRow(size_t row);
// The bound options of a list or radio item; empty for other items.
ItemOptions GetItemOptions(uint16_t id);

uint16_t GetItemValue(uint16_t id);            // 65535 when not an item
void SetItemValue(uint16_t id, uint16_t value);
int16_t GetItemDefault(uint16_t id);           // -1 when not an item
uint16_t GetItemType(uint16_t id);             // 65535 when not an item
uint16_t GetItemPage(uint16_t id);             // 65535 when not an item
void* GetItemStorage(uint16_t id);
uint32_t GetItemFlags(uint16_t id);            // 0xFFFFFFFF when not an item
uint32_t GetItemMode(uint16_t id);             // 0xFFFFFFFF when not an item
uint32_t GetItemEngineOnly(uint16_t id);       // 0 when not an item
const WCHAR* GetItemCaption(uint16_t id);      // null when not an item
const WCHAR* GetValueCaption(uint16_t id, uint16_t value);  // null when none
int16_t GetRadioButtonValue(uint16_t control);  // -1 when not a radio button of the table

// Combo-box positions of an OptionList.
int16_t FindComboIndex(const OptionList* list, int16_t value);
int16_t FindOptionIndex(const OptionList* list, int16_t value);
// The option of a combo box's selection, read by the item data (the option's
// value) that every list filler gives its items: the allowed option of that
// value, else the first one; 65535 when nothing is selected.
uint16_t FindOptionByComboItem(HWND combo, const OptionList* list);
void SelectOptionByComboItem(HWND dialog, uint16_t comboId, OptionList* list);

// The mark-dirty routine of a page or feature dialog.
typedef void (*MarkDirtyRoutine)(HWND window, uint16_t item, uint16_t value);
// The page or dialog code installs its routine under its template id; false
// for an id that DispatchItemChange does not serve.
bool SetMarkDirtyRoutine(uint16_t pageId, MarkDirtyRoutine routine);
// Hands a changed item to the routine of the page that shows it.
void DispatchItemChange(HWND window, uint16_t item, uint16_t value);

void MarkSheetChanged(HWND page);
void FillWithNines(int16_t count, WCHAR* text);
void ScreenRectToClient(HWND window, RECT* rect);

enum OsClass : uint32_t {
  kOsWin95 = 0x10000001,
  kOsWin98 = 0x10000002,
  kOsNt4 = 0x20000001,
  kOsWin2000 = 0x21000002,
  kOsWinXp = 0x21000004,
};
uint32_t GetOsClass(void);
