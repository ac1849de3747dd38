// The registry schema tables of the five registry list settings.
#include "settings/regschema.h"

namespace {

// A row with its name at one level (0: no name).
constexpr RegSchemaDef Row(uint16_t item, uint8_t kind, int level, const char16_t* name, uint16_t first,
                           uint16_t last, uint16_t countItem, uint16_t list) {
  // The zeroed start supplies the terminator of the name and leaves the other two name levels
  // empty.
  RegSchemaDef r{};
  r.itemId = item;
  r.kind = kind;
  // Level 0, or any level outside 1 to 3, gives no destination, and the row stays nameless even if
  // a name is passed.
  WCHAR* dst = level == 1 ? r.level1 : level == 2 ? r.level2 : level == 3 ? r.level3 : nullptr;
  // At most 63 characters are copied; a longer name is cut without an error.
  if (dst && name)
    for (int i = 0; i < 63 && name[i]; ++i) dst[i] = name[i];
  // The bounds of the number put in place of %d in the name. A row without %d keeps 1 and 1.
  r.first = first;
  r.last = last;
  // The id of the item whose value holds the count, or 0 when the row is not counted.
  // SchemaRowsCreate looks it up among the rows of the same table, so the count item must stand in
  // that table.
  r.countItem = countItem;
  r.listId = list;
  return r;
}

// Short forms that keep each table row on one line.
constexpr uint8_t K = kSchemaKeyRow;
constexpr uint8_t V = kSchemaValueRow;

// The defaults describe a single, uncounted entry, so only repeated rows spell out a range, and
// only counted ones a count item.
constexpr RegSchemaDef IS(uint16_t item, uint8_t kind, int level, const char16_t* name, uint16_t first = 1,
                          uint16_t last = 1, uint16_t count = 0) {
  return Row(item, kind, level, name, first, last, count, LIST_INTERSHEET);
}
constexpr RegSchemaDef FL(uint16_t item, uint8_t kind, int level, const char16_t* name, uint16_t first = 1,
                          uint16_t last = 1, uint16_t count = 0) {
  return Row(item, kind, level, name, first, last, count, LIST_FORM);
}
constexpr RegSchemaDef WM(uint16_t item, uint8_t kind, int level, const char16_t* name, uint16_t first = 1,
                          uint16_t last = 1, uint16_t count = 0) {
  return Row(item, kind, level, name, first, last, count, LIST_WATERMARK);
}
constexpr RegSchemaDef FS(uint16_t item, uint8_t kind, int level, const char16_t* name, uint16_t first = 1,
                          uint16_t last = 1, uint16_t count = 0) {
  return Row(item, kind, level, name, first, last, count, LIST_FONTSUB);
}
// Takes no range or count item: all fax cover rows are single entries.
constexpr RegSchemaDef FC(uint16_t item, uint8_t kind, int level, const char16_t* name) {
  return Row(item, kind, level, name, 1, 1, 0, LIST_FAXCOVER);
}
// A nameless row: a field inside a block value.
constexpr RegSchemaDef ISField(uint16_t item) { return IS(item, V, 0, nullptr); }

}  // namespace

// Items 37 to 69 make the 33 rows. Item ids must differ across all the lists, not just within one,
// because LinkRuntimeTables searches the joined rows by id and takes the first match.
// ISPageListData%d runs from 0 to 127 and names item 40 as its count, so the row of ISPageListNum
// gets the count-parent flag. A row added here needs kISListSchemaRows raised, or the initializer
// has too many elements to compile.
const RegSchemaDef kISListSchema[kISListSchemaRows + 1] = {
    IS(37, K, 1, u"InterSheet"),
    IS(38, K, 2, u"InterSheetList%d", 1, 10),
    IS(39, V, 3, u"InterSheetListName"),
    IS(40, V, 3, u"ISPageListNum"),
    IS(41, V, 3, u"Mixplex"),
    IS(42, V, 3, u"ISPageListData%d", 0, 127, 40),
    // Fields of InsertEntry.
    ISField(43), ISField(44), ISField(45), ISField(46), ISField(47), ISField(48), ISField(49),
    ISField(50), ISField(51), ISField(52), ISField(53), ISField(54), ISField(55), ISField(56),
    IS(57, V, 3, u"TabTextDtlDlgLastSetting"),
    // Fields of TabTextSetting.
    ISField(58), ISField(59), ISField(60), ISField(61), ISField(62),
    IS(63, V, 3, u"TabSettingData"),
    // Fields of TabSettingRec.
    ISField(64), ISField(65), ISField(66), ISField(67), ISField(68), ISField(69),
    RegSchemaDef{},
};

// Captions are numbered 2 and 3 while messages and styles run from 1 to 3. The row named just "%d"
// stands for the values "0" to "99", counted by FormListNum (item 9).
const RegSchemaDef kFormListSchema[kFormListSchemaRows + 1] = {
    FL(1, K, 1, u"Form"),
    FL(2, K, 2, u"Overlays"),
    FL(3, V, 3, u"CreateFileName"),
    FL(4, V, 3, u"PrintFileName"),
    FL(5, V, 3, u"Caption%d", 2, 3),
    FL(6, V, 3, u"Message%d", 1, 3),
    FL(7, V, 3, u"Style%d", 1, 3),
    FL(8, K, 2, u"Overlay File"),
    FL(9, V, 3, u"FormListNum"),
    FL(10, V, 3, u"%d", 0, 99, 9),
    RegSchemaDef{},
};

// Here the counted row is a key, not a value: WMarkListData%d covers 0 to 50, and its count, item
// 12, lies one level above the values of each entry. Item 99 among the twenties shows that ids
// need not ascend; the lookup goes by id and not by position.
const RegSchemaDef kWmListSchema[kWmListSchemaRows + 1] = {
    WM(11, K, 1, u"WaterMark"),
    WM(12, V, 2, u"WMarkListNum"),
    WM(13, K, 2, u"WMarkListData%d", 0, 50, 12),
    WM(15, V, 3, u"Watermark String"),
    WM(17, V, 3, u"Watermark Font"),
    WM(19, V, 3, u"Watermark Style"),
    WM(21, V, 3, u"Watermark Size"),
    WM(23, V, 3, u"Watermark Angle"),
    WM(99, V, 3, u"Watermark SelectColor"),
    WM(25, V, 3, u"Watermark Color(Thickness)"),
    WM(27, V, 3, u"Watermark Center(X)"),
    WM(29, V, 3, u"Watermark Center(Y)"),
    RegSchemaDef{},
};

// Item 31 is the count item of both font lists, so TTFaceName%d and DevFaceName%d share one count,
// each with numbers from 0 to 499.
const RegSchemaDef kFontSubSchema[kFontSubSchemaRows + 1] = {
    FS(30, K, 1, u"FontSubTbl"),
    FS(31, V, 2, u"FontSubTblNum"),
    FS(32, V, 2, u"Index"),
    FS(33, K, 2, u"TTFont List"),
    FS(34, V, 3, u"TTFaceName%d", 0, 499, 31),
    FS(35, K, 2, u"DevFont List"),
    FS(36, V, 3, u"DevFaceName%d", 0, 499, 31),
    RegSchemaDef{},
};

// "Sender Telnum" (81) stands before "Sender Faxnum" (80).
const RegSchemaDef kFaxCoverSchema[kFaxCoverSchemaRows + 1] = {
    FC(70, K, 1, u"Fax Cover Sheet"),
    FC(71, V, 2, u"Subject"),
    FC(72, V, 2, u"Fixedform"),
    FC(73, V, 2, u"Receipt Company1"),
    FC(74, V, 2, u"Receipt Company2"),
    FC(75, V, 2, u"Receipt Name"),
    FC(76, V, 2, u"Receipt Faxnum"),
    FC(77, V, 2, u"Sender Company1"),
    FC(78, V, 2, u"Sender Company2"),
    FC(79, V, 2, u"Sender Name"),
    FC(81, V, 2, u"Sender Telnum"),
    FC(80, V, 2, u"Sender Faxnum"),
    FC(82, V, 2, u"Sender Email"),
    FC(83, V, 2, u"Pagenum"),
    FC(84, V, 2, u"Style"),
    FC(85, V, 2, u"FCSPaper"),
    FC(86, V, 2, u"Filename"),
    FC(87, V, 2, u"Zoom"),
    FC(88, V, 2, u"X position"),
    FC(89, V, 2, u"Y position"),
    FC(90, K, 2, u"Comment"),
    FC(91, V, 3, u"LineNum"),
    FC(92, V, 3, u"Text"),
    RegSchemaDef{},
};
