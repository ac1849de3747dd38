// Page-number lists and their text forms.
#include "settings/pagelist.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Keeps page numbers in the slots of a PageListBlock and turns them into text and back.
// PageBlockToText reads each slot through PageBlockGet and writes it with PageListToText;
// PageBlockFromText cuts the text at its labels, parses each part with PageListFromText and stores
// it through PageBlockSet, which sorts it. This table drives both directions and ends at the row
// with slot 0. Its order matters: row 0 also takes a list without a label. A label is recognised
// by its second character alone, so these must differ.
const PageListLabel kPageListLabels[kPageListLabelCount + 1] = {
    {PAGELIST_CHAPTERS, 30, 120, u"/C"},
    {PAGELIST_COVER_INSERTS, 28, 112, u"/P"},
    {0, 0, 0, u""},
};

namespace {

bool ValidSlot(int slot) { return slot >= 1 && slot <= kPageListSlots; }

// The count byte could hold up to 255, so it is limited to the places a slot really has before
// anyone indexes with it.
int StoredCount(const PageListBlock* block, int slot) {
  return std::min<int>(block->count[slot - 1], kPageListMaxPages);
}

size_t WLen(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Appends the decimal form of v; false when it does not fit before the
// terminator's place.
bool AppendNumber(WCHAR* out, size_t cchOut, size_t& pos, int v) {
  char digits[12];
  int n = 0;
  // Adding 1 before negating keeps the lowest int, whose positive counterpart does not fit an int,
  // from overflowing.
  unsigned mag = v < 0 ? static_cast<unsigned>(-(v + 1)) + 1u : static_cast<unsigned>(v);
  do {
    digits[n++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag);
  const size_t need = static_cast<size_t>(n) + (v < 0 ? 1 : 0);
  // Equality is refused too, because one unit must stay free for the terminator: "123" needs a
  // cchOut of at least 4.
  if (pos + need >= cchOut) return false;
  if (v < 0) out[pos++] = u'-';
  while (n) out[pos++] = static_cast<WCHAR>(digits[--n]);
  return true;
}

bool AppendChar(WCHAR* out, size_t cchOut, size_t& pos, WCHAR c) {
  if (pos + 1 >= cchOut) return false;
  out[pos++] = c;
  return true;
}

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// Longest list text of one slot: each page gives at most six characters
// ("-32768") and one separator.
constexpr size_t SlotTextUnits(int maxPages) { return static_cast<size_t>(maxPages) * 7; }

}  // namespace

// An invalid slot is ignored and still gives 1; only a missing block or a negative count gives 0.
int PageBlockSet(PageListBlock* block, int count, int slot, int16_t* pages, int, int) {
  if (!block || !ValidSlot(slot)) return block ? 1 : 0;
  const int n = (count > 0 && pages) ? std::min(count, kPageListMaxPages) : 0;
  // The caller's whole array is sorted before it is cut to 30, so of 32 pages the two highest are
  // dropped, not the last two given.
  if (count > 1 && pages) PageListSort(pages, count);
  for (int i = 0; i < kPageListMaxPages; ++i)
    block->pages[slot - 1][i] = i < n ? static_cast<uint16_t>(pages[i]) : 0;
  block->count[slot - 1] = static_cast<uint8_t>(n);
  return count < 0 ? 0 : 1;
}

int PageBlockGet(const PageListBlock* block, int slot, uint8_t* count, int16_t* pages, int maxPages, int) {
  if (!block || !ValidSlot(slot)) return block ? 1 : 0;
  // A negative maxPages is raised to 0, so nothing is copied and the count reported is 0.
  const int n = std::max(0, std::min(StoredCount(block, slot), maxPages));
  if (count) *count = static_cast<uint8_t>(n);
  if (pages)
    for (int i = 0; i < n; ++i) pages[i] = static_cast<int16_t>(static_cast<uint16_t>(block->pages[slot - 1][i]));
  return 1;
}

int PageBlockCount(const PageListBlock* block, int slot, int) {
  if (!block || !ValidSlot(slot)) return 0;
  return StoredCount(block, slot);
}

int PageBlockClear(PageListBlock* block, int slot, int, int) { return PageBlockSet(block, 0, slot, nullptr); }

void PageListSort(int16_t* pages, int count) {
  if (!pages || count < 2) return;
  for (int i = 1; i < count; ++i) {
    const int16_t v = pages[i];
    int j = i;
    for (; j > 0 && pages[j - 1] > v; --j) pages[j] = pages[j - 1];
    pages[j] = v;
  }
}

// Each pass takes the longest run of pages that rise by one. 1,2,3,5,7,8 gives "1-3,5,7-8", nine
// characters, and so returns 10. The pages should be ascending for runs to be found; a repeated
// page breaks the run and is written again.
int PageListToText(const int16_t* pages, int count, WCHAR* out, size_t cchOut) {
  if (!out || cchOut == 0) return 0;
  out[0] = 0;
  if (!pages || count < 1) return 0;
  size_t pos = 0;
  bool ok = true;
  for (int i = 0; ok && i < count;) {
    int last = i;
    while (last + 1 < count && pages[last + 1] == pages[last] + 1) ++last;
    if (i > 0) ok = AppendChar(out, cchOut, pos, u',');
    ok = ok && AppendNumber(out, cchOut, pos, pages[i]);
    if (last > i) ok = ok && AppendChar(out, cchOut, pos, u'-') && AppendNumber(out, cchOut, pos, pages[last]);
    i = last + 1;
  }
  if (!ok) {
    out[0] = 0;
    return 0;
  }
  out[pos] = 0;
  return static_cast<int>(pos) + 1;
}

int PageListFromText(const WCHAR* text, int16_t* pages, int maxPages) {
  if (!text || !pages || maxPages < 1 || !text[0]) return 0;
  int n = 0;
  bool rangeOpen = false;
  int rangeStart = 0;
  for (size_t pos = 0;;) {
    int value = 0;
    int digits = 0;
    for (; IsDigit(text[pos]); ++pos, ++digits) value = value * 10 + (text[pos] - u'0');
    const WCHAR sep = text[pos];
    if (sep != u',' && sep != u'-' && sep != 0) return 0;  // another character
    if (digits == 0) return 0;                               // empty item
    // Four digits keep the value within 9999, which fits an int16_t.
    if (digits > 4 || value == 0) return 0;                  // no such page
    if (sep == u'-') {
      if (rangeOpen) return 0;                               // "1-2-3"
      rangeOpen = true;
      rangeStart = value;
    } else if (rangeOpen) {
      int lo = std::min(rangeStart, value), hi = std::max(rangeStart, value);
      // Checked before anything is written, so a range that is too long never runs past the array:
      // "1-40" with room for 30 gives -1.
      if (hi - lo + 1 > maxPages - n) return -1;
      for (int p = lo; p <= hi; ++p) pages[n++] = static_cast<int16_t>(p);
      rangeOpen = false;
    } else {
      if (n >= maxPages) return -1;
      pages[n++] = static_cast<int16_t>(value);
    }
    if (sep == 0) break;
    ++pos;
    // Only a comma may end the text. After "3-" the loop goes on, finds no digit and refuses the
    // list.
    if (!text[pos] && sep == u',' && !rangeOpen) break;      // trailing ","
  }
  return rangeOpen ? 0 : n;
}

// Looser than PageListFromText: 0 is a valid number and empty items are passed over, so "4,,12,"
// gives 4 and 12. Too many numbers give 0 here, not -1.
int ParseNumberList(const WCHAR* text, int16_t* numbers, int maxNumbers) {
  if (!text || !numbers || maxNumbers < 1) return 0;
  int n = 0;
  for (size_t pos = 0; text[pos];) {
    if (text[pos] == u',') {
      ++pos;
      continue;
    }
    int value = 0;
    int digits = 0;
    for (; IsDigit(text[pos]); ++pos, ++digits) value = value * 10 + (text[pos] - u'0');
    if (digits == 0 || digits > 4) return 0;
    if (text[pos] != u',' && text[pos] != 0) return 0;
    if (n >= maxNumbers) return 0;
    numbers[n++] = static_cast<int16_t>(value);
  }
  return n;
}

int CountDigits(int16_t number) {
  // Widened to int before the sign is turned, since 32768 does not fit an int16_t.
  int v = number < 0 ? -static_cast<int>(number) : number;
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

// With the present table this is 1 + (2 + 210) + (2 + 196) = 411 units, or 822 bytes.
size_t PageBlockTextSize() {
  size_t units = 1;  // terminator
  for (const PageListLabel* row = kPageListLabels; row->slot; ++row) units += 2 + SlotTextUnits(row->maxPages);
  return units * sizeof(WCHAR);
}

int PageBlockToText(const PageListBlock* block, WCHAR* out, size_t cchOut) {
  if (!out || cchOut == 0) return 0;
  out[0] = 0;
  if (!block) return 0;
  size_t pos = 0;
  for (const PageListLabel* row = kPageListLabels; row->slot; ++row) {
    int16_t pages[kPageListMaxPages];
    uint8_t count = 0;
    PageBlockGet(block, row->slot, &count, pages, row->maxPages);
    if (count == 0) continue;
    WCHAR list[SlotTextUnits(kPageListMaxPages) + 1];
    if (PageListToText(pages, count, list, std::size(list)) == 0) continue;
    const size_t labelLen = WLen(row->label), listLen = WLen(list);
    // The label and its list are added together or not at all, and a part that does not fit
    // empties the whole text.
    if (pos + labelLen + listLen >= cchOut) {
      out[0] = 0;
      return 0;
    }
    std::memcpy(out + pos, row->label, labelLen * sizeof(WCHAR));
    std::memcpy(out + pos + labelLen, list, listLen * sizeof(WCHAR));
    pos += labelLen + listLen;
  }
  out[pos] = 0;
  return static_cast<int>(pos) + 1;
}

int PageBlockFromText(PageListBlock* block, WCHAR* text) {
  if (!block || !text) return 0;
  struct Part {
    const PageListLabel* row;
    const WCHAR* list;
  };
  // At most one part per "/" and the head; the text limits how many there are,
  // so they are read as they are found.
  bool found[kPageListLabelCount] = {};
  int result = 1;
  auto readPart = [&](const Part& part) {
    int16_t pages[kPageListMaxPages] = {};
    const int n = PageListFromText(part.list, pages, part.row->maxPages);
    // A label with nothing behind it is no error: its slot is emptied and the result stays 1.
    if (n < 0 || (n == 0 && part.list[0])) {
      result = 0;
      PageBlockSet(block, 0, part.row->slot, nullptr);
      return;
    }
    PageBlockSet(block, n, part.row->slot, pages);
  };

  // Going backwards, the zero written over each "/" ends the list before it, so each list is
  // terminated when its turn comes. In "5/C1-3/P2,4" slot 3 gets 2,4, slot 2 gets 1,2,3, and then
  // the head replaces slot 2 with 5.
  for (size_t i = WLen(text); i-- > 0;) {
    if (text[i] == u'/') {
      const PageListLabel* match = nullptr;
      for (const PageListLabel* row = kPageListLabels; row->slot; ++row)
        if (text[i + 1] == row->label[1]) match = row;
      if (match) {
        found[match - kPageListLabels] = true;
        text[i + 1] = 0;
        text[i] = 0;
        readPart(Part{match, text + i + 2});
      } else {
        text[i] = 0;
        // The unknown part is cut off and the remaining parts are still read.
        result = 0;  // a label this block does not know
      }
    }
    // When the text begins with "/" the first unit is zero by now, so there is no head to read.
    if (i == 0 && text[0]) {
      found[0] = true;
      readPart(Part{&kPageListLabels[0], text});
    }
  }
  for (size_t r = 0; r < kPageListLabelCount; ++r)
    if (!found[r]) PageBlockClear(block, kPageListLabels[r].slot);
  return result;
}
