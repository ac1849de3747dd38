// Records of the list settings whose bytes are stored in the registry and
// sent to the graphics module: the insert-sheet row, the tab-paper settings,
// the tab-text dialog settings, the watermark and the font-substitution pair.
// All little-endian and packed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"

#pragma pack(push, 1)

// One row of an inter-sheet list: after which pages a sheet from which tray
// is inserted and what index-tab text it carries ("ISPageListData%d").
struct InsertEntry {
  WText<129> Page;            // page text, at most 128 characters
  LeU16 Type;                 // print type (option 137)
  LeU16 Tray;                 // tray (option 139)
  LeU16 Stat;
  LeU16 Binding;              // option 138
  LeU16 PrnTabIndex;          // 1: the index-tab text is printed
  WText<65> TabText;          // at most 64 characters
  LeU16 PrnTabIndexNo;
  LeU32 TabIndexAutoNo;
  LeU16 TabTextOrient;        // option 216
  LeU16 TabTextAlign;         // option 217
  WText<32> TabTextFontName;
  LeU16 TabTextFontStyle;     // option 218
  LeU16 TabTextFontSize;
};
static_assert(sizeof(InsertEntry) == 476);
static_assert(offsetof(InsertEntry, Type) == 258);
static_assert(offsetof(InsertEntry, Tray) == 260);
static_assert(offsetof(InsertEntry, Stat) == 262);
static_assert(offsetof(InsertEntry, Binding) == 264);
static_assert(offsetof(InsertEntry, PrnTabIndex) == 266);
static_assert(offsetof(InsertEntry, TabText) == 268);
static_assert(offsetof(InsertEntry, PrnTabIndexNo) == 398);
static_assert(offsetof(InsertEntry, TabIndexAutoNo) == 400);
static_assert(offsetof(InsertEntry, TabTextOrient) == 404);
static_assert(offsetof(InsertEntry, TabTextAlign) == 406);
static_assert(offsetof(InsertEntry, TabTextFontName) == 408);
static_assert(offsetof(InsertEntry, TabTextFontStyle) == 472);
static_assert(offsetof(InsertEntry, TabTextFontSize) == 474);

// Tab-paper settings of one inter-sheet list ("TabSettingData").
struct TabSettingRec {
  LeU16 TabPaperSize;         // option 154
  uint8_t TabIndexNum;        // option 155
  uint8_t TabTopMargin;       // option 220
  uint8_t TabBottomMargin;    // option 221
  uint8_t TabIndexSpace;      // option 222
  LeI16 TabTextPosition;      // option 223, -10..10
};
static_assert(sizeof(TabSettingRec) == 8);
static_assert(offsetof(TabSettingRec, TabIndexNum) == 2);
static_assert(offsetof(TabSettingRec, TabTopMargin) == 3);
static_assert(offsetof(TabSettingRec, TabBottomMargin) == 4);
static_assert(offsetof(TabSettingRec, TabIndexSpace) == 5);
static_assert(offsetof(TabSettingRec, TabTextPosition) == 6);

// Last settings of the tab-text detail dialog ("TabTextDtlDlgLastSetting").
struct TabTextSetting {
  LeU16 TabTextOrient;
  LeU16 TabTextAlign;
  WText<32> TabTextFontName;
  LeU16 TabTextFontStyle;
  LeU16 TabTextFontSize;
};
static_assert(sizeof(TabTextSetting) == 72);
static_assert(offsetof(TabTextSetting, TabTextAlign) == 2);
static_assert(offsetof(TabTextSetting, TabTextFontName) == 4);
static_assert(offsetof(TabTextSetting, TabTextFontStyle) == 68);
static_assert(offsetof(TabTextSetting, TabTextFontSize) == 70);

// One watermark ("WMarkListData%d").
struct WmItem {
  WText<33> text;             // at most 32 characters
  WText<32> font;             // typeface, at most 31 characters
  uint8_t pad[2];             // keeps the numbers on 4-byte offsets
  LeU32 style;
  LeU32 size;
  LeI32 angle;                // tenths of a degree at print time
  LeU32 selectColor;
  LeU32 color;                // colour or thickness; drawing uses the low byte
  LeU32 centerX;
  LeU32 centerY;
};
static_assert(sizeof(WmItem) == 160);
static_assert(offsetof(WmItem, font) == 66);
static_assert(offsetof(WmItem, style) == 132);
static_assert(offsetof(WmItem, size) == 136);
static_assert(offsetof(WmItem, angle) == 140);
static_assert(offsetof(WmItem, selectColor) == 144);
static_assert(offsetof(WmItem, color) == 148);
static_assert(offsetof(WmItem, centerX) == 152);
static_assert(offsetof(WmItem, centerY) == 156);

// One font-substitution pair of the list.
struct FontSubEntry {
  WText<32> TTFaceName;       // TrueType face
  WText<32> DevFaceName;      // printer font
};
static_assert(sizeof(FontSubEntry) == 128);
static_assert(offsetof(FontSubEntry, DevFaceName) == 64);

// One row of the font-substitution table sent to the graphics module: a link
// to the next row (its index, 0 in the last row; the receiver relinks its own
// copy), then the pair.
struct FontSubPair {
  LeU32 link;
  FontSubEntry pair;
};
static_assert(sizeof(FontSubPair) == 132);
static_assert(offsetof(FontSubPair, pair) + offsetof(FontSubEntry, TTFaceName) == 4);
static_assert(offsetof(FontSubPair, pair) + offsetof(FontSubEntry, DevFaceName) == 68);

#pragma pack(pop)
