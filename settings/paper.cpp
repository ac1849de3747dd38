// Lookups in the paper table, the rotated pairs and the custom-size limits.
#include <algorithm>

#include "settings/custom_size.h"
#include "settings/option_ids.h"
#include "settings/paper.h"

// Answers questions about paper codes by plain linear scans of small tables. Row lookups go
// through PaperFind into the one writable table declared here, so a name or size written through
// PaperTable shows up in the next call. The three size getters share GetSize and differ only in
// the conversions and the zero substitute they pass in. Fax rectangles are computed in 0.01 mm
// first and then turned into pixels.
extern std::array<PaperEntry, kPaperRowCount> g_paperTable;

PaperEntry* PaperTable() { return g_paperTable.data(); }

// Overwrites the array in place, so row pointers handed out earlier stay valid but show the static
// contents; names and user sizes have to be loaded again afterwards.
void PaperTableReset() { g_paperTable = kPaperTableStatic; }

const PaperEntry* PaperFind(int16_t code) {
  for (const PaperEntry& e : g_paperTable)
    if (e.code == code) return &e;
  return nullptr;
}

// The two sides can come from different rows: the static data gives 29700 (A3 width) by 43180
// (TABLOID length).
void PaperGetLargestSize(uint32_t* width, uint32_t* length) {
  uint32_t w = 0, l = 0;
  for (const PaperEntry& e : g_paperTable) {
    w = std::max(w, e.width);
    l = std::max(l, e.length);
  }
  if (width) *width = w;
  if (length) *length = l;
}

namespace {

// Shared body of the size lookups: `user` converts a stored user-paper side,
// `fixed` a fixed paper's side; a side that comes out 0 becomes `zero`.
template <typename User, typename Fixed>
void GetSize(int16_t code, uint32_t* width, uint32_t* length, User user, Fixed fixed,
             uint32_t zero) {
  const PaperEntry* e = PaperFind(code);
  if (!e) return;
  // Rows 257 and 512 also hold 0 x 0 in the static data but are not user codes, so they take the
  // fixed path and end up as `zero`.
  const bool ud = IsUdPaperCode(code);
  uint32_t w = ud ? user(e->width) : fixed(e->width);
  uint32_t l = ud ? user(e->length) : fixed(e->length);
  if (width) *width = w ? w : zero;
  if (length) *length = l ? l : zero;
}

uint32_t Same(uint32_t v) { return v; }

}  // namespace

void PaperGetSize(int16_t code, uint32_t* width, uint32_t* length) {
  GetSize(code, width, length, [](uint32_t v) { return CustomSizeToDisplay(1, v) * 100u; }, Same,
          10000);
}

void PaperGetSizeExact(int16_t code, uint32_t* width, uint32_t* length) {
  GetSize(code, width, length, [](uint32_t v) { return ScaleSizeByUnit(1, v); }, Same, 10000);
}

// The division drops the fraction: the LETTER width 21590 gives 215.
void PaperGetSizeForDisplay(int16_t code, uint32_t* width, uint32_t* length) {
  GetSize(code, width, length, Same, [](uint32_t v) { return v / 100u; }, 100);
}

const char16_t* PaperGetName(int16_t code) {
  const PaperEntry* e = PaperFind(code);
  return e ? e->name : nullptr;
}

const char16_t* PaperGetSizeText(int16_t code) {
  const PaperEntry* e = PaperFind(code);
  return e ? e->sizeText : nullptr;
}

// The pair lookups scan every row, the zero rows at the end included.
bool PaperIsRotated(int16_t code) {
  return std::any_of(kRotatedPaperPairs.begin(), kRotatedPaperPairs.end(),
                     [code](const RotatedPaperPair& p) { return p.rotated == code; });
}

bool PaperHasRotated(int16_t code) {
  return std::any_of(kRotatedPaperPairs.begin(), kRotatedPaperPairs.end(),
                     [code](const RotatedPaperPair& p) { return p.unrotated == code; });
}

// Code 0 matches the zero rows and so gives 0, not -1.
int16_t PaperGetUnrotated(int16_t code) {
  for (const RotatedPaperPair& p : kRotatedPaperPairs)
    if (p.rotated == code) return p.unrotated;
  return -1;
}

int16_t PaperGetRotated(int16_t code) {
  for (const RotatedPaperPair& p : kRotatedPaperPairs)
    if (p.unrotated == code) return p.rotated;
  return -1;
}

bool IsUdPaperCode(int16_t code) { return code == kUserPaper10 || (code >= 513 && code <= 521); }

int GetUdPaperIndex(int16_t code) {
  if (code == kUserPaper10) return 10;
  // 515 gives 3. Code 512 is excluded; it would give 0, which means "no user paper".
  if (code >= 513 && code <= 521) return code - 512;
  return 0;
}

int16_t GetUdPaperCode(int index) {
  if (index == 10) return kUserPaper10;
  if (index >= 1 && index <= 9) return static_cast<int16_t>(512 + index);
  return 513;
}

// Source 259 with variant 3 passes over row 4 and takes row 5; with variant 1 it ends at row 0.
// The result is never null, so callers use it unchecked.
const CustomSizeLimitRow* GetCustomSizeLimits(int source, int variant) {
  for (const CustomSizeLimitRow& r : kCustomSizeLimits)
    if (r.source == source && (r.variant == 0 || r.variant == variant)) return &r;
  return &kCustomSizeLimits[0];
}

RECT GetCustomSizeMargins(int source, int variant) {
  const CustomSizeLimitRow* r = GetCustomSizeLimits(source, variant);
  return RECT{r->marginLeft, r->marginTop, r->marginRight, r->marginBottom};
}

void CalcCenteringMargins(int source, int variant, LONG width, LONG length, LONG* left, LONG* top,
                          LONG* right, LONG* bottom) {
  const CustomSizeLimitRow* r = GetCustomSizeLimits(source, variant);
  LONG l = 0, t = 0, rt = 0, b = 0;
  // The part of the sheet beyond the printable area is split over both sides,
  // the odd unit going to the left (top).
  if (r->printableWidth * 100 < width) {
    LONG excess = width - r->printableWidth * 100;
    // A width of 31001 against 30300 printable leaves 701: 351 left, 350 right.
    l = (excess + 1) / 2;
    rt = excess - l;
  }
  if (r->printableLength * 100 < length) {
    LONG excess = length - r->printableLength * 100;
    t = (excess + 1) / 2;
    b = excess - t;
  }
  // The row's margins are a lower bound, also when the sheet fits and the computed share is 0.
  if (left) *left = std::max<LONG>(l, r->marginLeft);
  if (top) *top = std::max<LONG>(t, r->marginTop);
  if (right) *right = std::max<LONG>(rt, r->marginRight);
  if (bottom) *bottom = std::max<LONG>(b, r->marginBottom);
}

int PaperMargins(int16_t code, RECT* rect, int row) {
  // The code only decides whether there is an answer; the size comes from `row`, so the caller
  // must pass a row that belongs to the code.
  switch (code) {
    case 1: case 8: case 9: case 11: case 12: case 13: case 70: case 88:
      break;
    default:
      return 0;
  }
  // The table has rows 0..4 only; any other row has no rectangle.
  if (!rect || row < 0 || row >= static_cast<int>(kFaxPaperRowCount)) return 0;
  const FaxPaperRow& r = kFaxPaperRows[row];
  // 254 is 0.1 inch on each side; row 0 gives right = 2100 * 10 - 254 = 20746.
  rect->left = 254;
  rect->top = 254;
  rect->right = r.width * 10 - 254;
  rect->bottom = r.length * 10 - 254;
  return 1;
}

int PaperMarginsDevice(int resolution, int16_t code, RECT* rect, int row) {
  if (resolution != 200 && resolution != 400 && resolution != 600) return 0;
  // A local rectangle keeps the caller's untouched when PaperMargins returns 0.
  RECT mm;
  if (!rect || !PaperMargins(code, &mm, row)) return 0;
  auto toDevice = [resolution](LONG v) -> LONG {
    // Rounding to a whole 300 dpi dot comes first, so 600 dpi results are even: 20746 gives 2450,
    // then 1633, 3267 or 4900 at 200, 400 or 600 dpi.
    LONG p = (v * 30 + 127) / 254;  // 300 dpi
    switch (resolution) {
      case 200: return (p * 4 + 3) / 6;
      case 400: return (p * 8 + 3) / 6;
      default: return p * 2;
    }
  };
  rect->left = toDevice(mm.left);
  rect->top = toDevice(mm.top);
  rect->right = toDevice(mm.right);
  rect->bottom = toDevice(mm.bottom);
  return 1;
}
