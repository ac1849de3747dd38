// Page-number list entry.
#include "ui/rules/pagelist_entry.h"

#include <string>

#include "settings/pagelist.h"
#include "settings/restext.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

constexpr WCHAR kComma = u',';
constexpr WCHAR kDash = u'-';

// Texts of the page-list messages.
enum : uint32_t {
  kStrPagesName = 21001,
  kStrPageNumberName = 21002,
  kStrErrEmptyItem = 21003,
  kStrErrLeadingZero = 21004,
  kStrErrRange = 21005,
  kStrBeyondLimit = 21018,
  kStrEllipsis = 21580,
  kStrLimit9999 = 28501,
  kStrDuplicates1 = 28502,
  kStrDuplicates2 = 28503,
  kStrLimit28 = 28597,
  kStrBadList = 28512,
  kStrBadList2 = 28513,
  kStrDigits = 28514,
  kStrDigits4 = 28515,
  kStrLimit30 = 29001,
};

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(WCHAR c) { return c == kComma || c == kDash; }

uint8_t KindOfNext(WCHAR next) {
  if (next == kComma) return PAGELIST_EMPTY_ITEM;
  if (next == u'0') return PAGELIST_LEADING_ZERO;
  if (next == kDash) return PAGELIST_BAD_RANGE;
  return PAGELIST_OK;
}

std::u16string ErrorMessage(uint8_t kind, uint8_t fieldKind) {
  switch (kind) {
    case PAGELIST_BAD_CHAR: {
      if (fieldKind == 4) return restext::Text(kStrDigits4);
      std::u16string name = u"--";
      int digits = 0;
      if (fieldKind == 1) name = restext::Text(kStrPageNumberName), digits = 4;
      else if (fieldKind == 3 || fieldKind == 5) name = restext::Text(kStrPagesName), digits = 3;
      return restext::Format(kStrDigits, name.c_str(), digits);
    }
    case PAGELIST_EMPTY_ITEM:
    case PAGELIST_LEADING_ZERO:
    case PAGELIST_BAD_RANGE: {
      const uint32_t nameId = kind == PAGELIST_EMPTY_ITEM ? kStrErrEmptyItem
                              : kind == PAGELIST_LEADING_ZERO ? kStrErrLeadingZero
                                                              : kStrErrRange;
      return restext::Format(kStrBadList, restext::Text(nameId).c_str()) + restext::Text(kStrBadList2);
    }
    case PAGELIST_OUT_OF_RANGE: {
      if (fieldKind == 1)
        return restext::Format(kStrBeyondLimit, restext::Text(kStrPageNumberName).c_str(),
                               restext::Format(kStrLimit9999, 9999).c_str());
      if (fieldKind == 2)
        return restext::Format(kStrBeyondLimit, restext::Text(kStrPagesName).c_str(),
                               restext::Format(kStrLimit30, 30).c_str());
      if (fieldKind == 3)
        return restext::Format(kStrBeyondLimit, restext::Text(kStrPagesName).c_str(),
                               restext::Format(kStrLimit28, 28).c_str());
      return u"--";
    }
    default:
      return u"";
  }
}

}  // namespace

uint8_t ValidatePageList(const WCHAR* text, int16_t length, int16_t maxDigits) {
  if (!text || length < 1) return PAGELIST_OK;
  for (int i = 0; i < length; ++i)
    if (!IsDigit(text[i]) && !IsSeparator(text[i])) return PAGELIST_BAD_CHAR;
  if (uint8_t k = KindOfNext(text[0])) return k;
  for (int i = 0; i + 1 < length; ++i)
    if (IsSeparator(text[i]))
      if (uint8_t k = KindOfNext(text[i + 1])) return k;
  // Numbers between separators (the end of the text closes the last one).
  int start = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && !IsSeparator(text[i])) continue;
    if (i - start > maxDigits) return PAGELIST_BAD_CHAR;
    start = i + 1;
  }
  bool dashInItem = false;
  for (int i = 0; i < length; ++i) {
    if (text[i] == kComma) dashInItem = false;
    else if (text[i] == kDash) {
      if (dashInItem) return PAGELIST_BAD_RANGE;
      dashInItem = true;
    }
  }
  return PAGELIST_OK;
}

uint32_t ShowPageListError(HWND window, uint32_t captionId, uint8_t kind, uint8_t fieldKind) {
  const std::u16string text = ErrorMessage(kind, fieldKind);
  MessageBoxW(window, text.c_str(), restext::Text(captionId).c_str(), MB_ICONEXCLAMATION);
  return 1;
}

int16_t CollectDuplicatePages(const int16_t* pages, int16_t count, int16_t* duplicates, int16_t maximum) {
  if (!pages || !duplicates) return 0;
  int16_t found = 0;
  for (int i = 0; i < count && found < maximum; ++i) {
    bool earlier = false, later = false, collected = false;
    for (int j = 0; j < i && !earlier; ++j) earlier = pages[j] == pages[i];
    if (earlier) continue;  // counted at its first occurrence
    for (int j = i + 1; j < count && !later; ++j) later = pages[j] == pages[i];
    for (int j = 0; j < found && !collected; ++j) collected = duplicates[j] == pages[i];
    if (later && !collected) duplicates[found++] = pages[i];
  }
  return found;
}

uint32_t FormatPageList(const int16_t* pages, int16_t count, WCHAR* text, uint16_t maxUnits) {
  if (!pages || !text) return 0;
  // Pieces are appended while they fit; the first that does not ends the
  // list, so a cut list never skips a page.
  bool full = false;
  auto append = [&](const std::u16string& piece) {
    const size_t have = static_cast<size_t>(lstrlenW(text));
    if (full || have + piece.size() >= maxUnits) {
      full = true;
      return;
    }
    lstrcpynW(text + have, piece.c_str(), static_cast<int>(piece.size() + 1));
  };
  const int shown = count < 6 ? count : 5;
  for (int i = 0; i < shown; ++i) {
    WCHAR number[16] = {};
    wnsprintfW(number, 16, u"%d", pages[i]);
    std::u16string piece = number;
    if (count >= 6 || i + 1 < count) piece += kComma;
    append(piece);
  }
  if (count >= 6) append(restext::Text(kStrEllipsis));
  return 1;
}

uint32_t ShowDuplicatePagesMessage(HWND window, uint32_t captionId, int16_t* pages, int16_t count) {
  if (!pages) return 0;
  PageListSort(pages, count);
  WCHAR list[606] = {};
  FormatPageList(pages, count, list, 606);
  const std::u16string text = restext::Text(kStrDuplicates1) + restext::Text(kStrDuplicates2) + list;
  MessageBoxW(window, text.c_str(), restext::Text(captionId).c_str(), MB_ICONEXCLAMATION);
  return 1;
}

int16_t ReplaceSelectionWithChar(const WCHAR* text, WCHAR* out, int16_t size, uint32_t selection, uint16_t ch) {
  if (!text || !out || size < 1) return 0;
  const int start = selection & 0xFFFF;
  const int end = selection >> 16;
  const int length = lstrlenW(text);
  if (end > size || start > end || end > length) return 0;
  const int result = start + 1 + (length - end);
  if (result > size) return 0;
  int n = 0;
  for (int i = 0; i < start; ++i) out[n++] = text[i];
  out[n++] = static_cast<WCHAR>(ch);
  for (int i = end; i < length; ++i) out[n++] = text[i];
  return static_cast<int16_t>(n);
}

void RefocusInvalidEdit(HWND window, uint32_t controlId) {
  SetFocus(GetDlgItem(window, static_cast<int>(controlId)));
  SendDlgItemMessageW(window, static_cast<int>(controlId), EM_SETSEL, 0, 255);
  SetWindowLongPtrW(window, DWL_MSGRESULT, 1);
}

uint32_t HasNonZeroDigit(const WCHAR* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (*text >= u'1' && *text <= u'9') return 1;
  return 0;
}
