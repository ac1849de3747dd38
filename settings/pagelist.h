// Page-number lists: sorted lists of page numbers held in eight slots of one
// PageListBlock (chapter pages, cover-insertion pages), their text form such
// as "1,3,5-7", and the labelled text of a whole block ("/C1-3,7/P2,4") that a
// settings file keeps under "pagenumStr".
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"
#include "win/windef.h"

inline constexpr int kPageListSlots = 8;
inline constexpr int kPageListMaxPages = 30;

// Slots in use.
inline constexpr int PAGELIST_CHAPTERS = 2;
inline constexpr int PAGELIST_COVER_INSERTS = 3;

#pragma pack(push, 1)
// 488 bytes; it also sits at DEVMODE byte 1595 ("pagenumStr"), where its
// 16-bit fields are unaligned: they are read and written byte-wise.
struct PageListBlock {
  uint8_t count[kPageListSlots];                  // pages in slot 1..8, at most 30
  LeU16 pages[kPageListSlots][kPageListMaxPages]; // ascending; places beyond the count are 0
};
#pragma pack(pop)
static_assert(sizeof(PageListBlock) == 488);
static_assert(offsetof(PageListBlock, pages) == 8);
static_assert(alignof(PageListBlock) == 1);

// The labels of the block text.
struct PageListLabel {
  uint8_t slot;
  uint8_t maxPages;
  uint16_t maxChars;
  WCHAR label[4];
};
static_assert(sizeof(PageListLabel) == 12);
inline constexpr size_t kPageListLabelCount = 2;
extern const PageListLabel kPageListLabels[kPageListLabelCount + 1];

// Slot operations; a slot outside 1..8 changes and reads nothing.
// PageBlockSet sorts the pages in place and stores min(count, 30) of them; a
// negative count (a list that PageListFromText refused) empties the slot and
// gives 0, any other call 1.
int PageBlockSet(PageListBlock* block, int count, int slot, int16_t* pages, int = 0, int = 0);
// PageBlockGet copies at most maxPages of the slot's pages (and their number)
// out; pages must hold maxPages entries.
int PageBlockGet(const PageListBlock* block, int slot, uint8_t* count, int16_t* pages,
                 int maxPages = kPageListMaxPages, int = 0);
int PageBlockCount(const PageListBlock* block, int slot, int = 0);
int PageBlockClear(PageListBlock* block, int slot, int = 0, int = 0);

// Ascending insertion sort on signed 16-bit values.
void PageListSort(int16_t* pages, int count);

// Writes the list text ("1-3,5,7-8") into out, which holds cchOut units. Returns
// the characters written plus 1 for the terminator; 0 (and an empty text when
// out has room for it) for a missing array or buffer, a count below 1, or a
// text that does not fit.
int PageListToText(const int16_t* pages, int count, WCHAR* out, size_t cchOut);

// Reads a list text into at most maxPages pages (ranges expanded, a range
// written high to low taken low to high; the pages are not sorted). Returns
// the number of pages; 0 for a missing argument, an empty text or a malformed
// list; -1 when the pages do not fit. A list is malformed when it holds
// anything but numbers of 1 to 4 digits joined by "," and "-": an empty item,
// another character, a longer number, a range left open or chained ("1-2-3").
// A single "," after the last item is allowed.
int PageListFromText(const WCHAR* text, int16_t* pages, int maxPages);

// Reads a comma-separated list of numbers of 1 to 4 digits into at most
// maxNumbers numbers; empty items are skipped. Returns how many were read;
// 0 for a missing argument, a maximum of 0, any other character, a longer
// number, or more numbers than the maximum.
int ParseNumberList(const WCHAR* text, int16_t* numbers, int maxNumbers);

// Decimal digits of a number (1 for 0; the sign is not counted).
int CountDigits(int16_t number);

// Bytes of the longest labelled block text the slots can produce, terminator
// included.
size_t PageBlockTextSize();

// Writes the labelled text of a block into out (cchOut units); an empty block
// gives the empty text. Returns the text's length plus 1, or 0 (empty text)
// when out is missing or too small.
int PageBlockToText(const PageListBlock* block, WCHAR* out, size_t cchOut);

// Reads a labelled block text into the block. Lists are read from the last
// labelled part to the first; an unlabelled head counts as the chapter list
// and is read last. Slots whose label does not occur are emptied. The text is
// changed: label positions are overwritten with zeros. Returns 1 when every
// list was read, 0 when one was refused (its slot is emptied).
int PageBlockFromText(PageListBlock* block, WCHAR* text);
