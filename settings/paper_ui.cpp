// The paper table's display texts: names from the resource module and the
// user-defined rows from the settings object.
#include <cstdio>
#include <iterator>

#include "settings/byteimage.h"
#include "settings/custom_size.h"
#include "settings/paper.h"
#include "settings/strres.h"

namespace {

template <size_t N>
void PutAscii(char16_t (&dst)[N], const char* s) {
  size_t i = 0;
  for (; s[i] && i + 1 < N; ++i) dst[i] = static_cast<unsigned char>(s[i]);
  for (; i < N; ++i) dst[i] = 0;
}

// Runs f(row, user paper index 0..9) for every user-defined row of the table.
template <typename F>
void ForEachUserRow(F f) {
  PaperEntry* table = PaperTable();
  for (size_t i = 0; i < kPaperRowCount; ++i) {
    const int n = GetUdPaperIndex(table[i].code);
    if (n != 0) f(table[i], n - 1);
  }
}

}  // namespace

void PaperLoadNames() {
  PaperEntry* table = PaperTable();
  for (size_t i = 0; i < kPaperRowCount; ++i) CopyText16(table[i].name, std::size(table[i].name), StrGet(table[i].stringId));
}

void LoadUserPaperSizes(const UiContext* ctx) {
  if (!ctx) return;
  ForEachUserRow([ctx](PaperEntry& e, int i) {
    e.width = CustomSizeGetValue(ctx, i, u"User Defined Width", 0);
    e.length = CustomSizeGetValue(ctx, i, u"User Defined Length", 0);
    char16_t name[sizeof e.name / sizeof e.name[0]] = {};
    if (CustomSizeGetName(ctx, i, name, sizeof name / sizeof name[0])) CopyText16(e.name, std::size(e.name), name);
  });
}

void FormatUserPaperSizes(const UiContext* ctx) {
  if (!ctx) return;
  ForEachUserRow([ctx](PaperEntry& e, int i) {
    const uint32_t unit = CustomSizeGetUnit(ctx, i);
    const uint32_t w = CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, i, u"User Defined Width", 0));
    const uint32_t l = CustomSizeToDisplay(unit, CustomSizeGetValue(ctx, i, u"User Defined Length", 0));
    char text[64];
    if (unit == 1) {
      std::snprintf(text, sizeof text, "(%ux%umm)", w, l);
    } else {
      // Hundredths of an inch, rounded as a whole so that 8.999 shows 9.00.
      const uint32_t wh = (w + 5) / 10, lh = (l + 5) / 10;
      std::snprintf(text, sizeof text, "%u.%02ux%u.%02uinch", wh / 100, wh % 100, lh / 100, lh % 100);
    }
    PutAscii(e.sizeText, text);
  });
}
