// Page-number list entry: the check of a page-list text as the user types it
// ("2,4,6-10"), the messages for a bad text and for pages given twice, and
// the small helpers of the numeric key filters.
#pragma once
#include <cstdint>

#include "win/windef.h"

// Error kinds of a page-list text (and of ShowPageListError).
enum PageListError : uint8_t {
  PAGELIST_OK = 0,
  PAGELIST_BAD_CHAR = 1,     // another character, or a number with too many digits
  PAGELIST_EMPTY_ITEM = 2,   // a leading ',' or a ',' after a separator
  PAGELIST_LEADING_ZERO = 3, // the text or a number after a separator begins with '0'
  PAGELIST_BAD_RANGE = 4,    // a leading '-', a '-' after a separator, or two '-' in one item
  PAGELIST_OUT_OF_RANGE = 5, // used by the callers for a value beyond a limit
};

// The error kind of the first `length` characters of the text (0: valid; a
// null text or a length below 1 is valid).
uint8_t ValidatePageList(const WCHAR* text, int16_t length, int16_t maxDigits);
// Shows the message of an error kind for a field kind over the window, the
// caption being the text of captionId. 1, or 0 when nothing could be shown.
uint32_t ShowPageListError(HWND window, uint32_t captionId, uint8_t kind, uint8_t fieldKind);
// Every page that occurs more than once, each once, in order of first
// occurrence, at most `maximum`. The number collected; 0 for a null array.
int16_t CollectDuplicatePages(const int16_t* pages, int16_t count, int16_t* duplicates, int16_t maximum);
// Appends the pages to the text ("3,5" or, from 6 pages on, the first five
// each followed by "," and the ellipsis text), each piece only while the
// text stays shorter than maxUnits. 0 for a null array or text, else 1.
uint32_t FormatPageList(const int16_t* pages, int16_t count, WCHAR* text, uint16_t maxUnits);
// Sorts the pages in place and shows them in the pages-given-twice message.
// 1 when shown; 0 for a null array.
uint32_t ShowDuplicatePagesMessage(HWND window, uint32_t captionId, int16_t* pages, int16_t count);
// The text an edit would hold after typing `ch` over the selection (start in
// the low, end in the high 16 bits), without a terminator. The number of
// characters; 0 when a pointer is null, the size is below 1, the selection
// lies outside the text or beyond the size, or the result would not fit.
int16_t ReplaceSelectionWithChar(const WCHAR* text, WCHAR* out, int16_t size, uint32_t selection, uint16_t ch);
// Gives the edit the focus, selects its text and keeps the page active after
// PSN_KILLACTIVE (DWL_MSGRESULT 1).
void RefocusInvalidEdit(HWND window, uint32_t controlId);
// 1 when the text holds a digit other than '0'; 0 otherwise and for null.
uint32_t HasNonZeroDigit(const WCHAR* text);
