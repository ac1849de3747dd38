// Binding-margin range under automatic reduction.
#include "ui/rules/bindmargin_range.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "settings/option_engine.h"
#include "settings/strres.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/zoom.h"
#include "win/kernel32.h"

namespace {

constexpr uint16_t kBindDialogEntry = 10;  // the binding-position option that opens the binding margin dialog

// The settings hold these numbers as unsigned 16-bit values; they are compared here as signed
// ones.
int16_t S(uint16_t v) { return static_cast<int16_t>(v); }

// The value comes in as 32 bits so that it is bounded before it is narrowed. The lower bound is
// applied last and wins if the two ever cross.
int16_t Clamp(int32_t v, int16_t lo, int16_t hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return static_cast<int16_t>(v);
}

}  // namespace

uint32_t ComputeBindMarginRange(UiContext* ctx, int16_t* frontMax, int16_t* frontMin, int16_t* backMax,
                                int16_t* backMin, int16_t* frontValue, int16_t* backValue) {
  int16_t fMax = S(ctx->fMargin.maximum), fMin = S(ctx->fMargin.minimum);
  int16_t bMax = S(ctx->bMargin.maximum), bMin = S(ctx->bMargin.minimum);
  int16_t fVal = S(ctx->fMargin.current), bVal = S(ctx->bMargin.current);
  uint32_t flags = 0;

  if (MarginLayoutInForce(ctx)) {
    int16_t m = 0, z = 100;
    int32_t w0 = 0, l0 = 0, w1 = 0, l1 = 0;
    CalcLayoutZoom(ctx, &m, &z, &w0, &l0, &w1, &l1);
    // The margin is in millimetres and the lengths in hundredths of one, hence the factor 100. It
    // is added back to the side it takes room from: the width for positions 1 and 2, the length
    // for 3 and 4.
    switch (Cur(ctx->lpBindMargin)) {
      case 1:
      case 2: w1 += m * 100; break;
      case 3:
      case 4: l1 += m * 100; break;
      default: break;
    }
    uint32_t zoomFlags = 0;
    if (z < S(ctx->Zoom.minimum)) zoomFlags = BINDRANGE_ZOOM_BELOW_MIN;
    else if (z > S(ctx->Zoom.maximum)) zoomFlags = BINDRANGE_ZOOM_ABOVE_MAX;
    const int32_t zmin = S(ctx->Zoom.minimum);
    // The room is what the sheet leaves beside the page at the smallest zoom, in whole
    // millimetres. For w1 21000, w0 29700 and a minimum zoom of 50, the page needs 14850, which
    // leaves 6150, or 61 mm. The smaller of the two directions is the limit.
    const int32_t roomW = (w1 - zmin * w0 / 100) / 100;
    const int32_t roomL = (l1 - zmin * l0 / 100) / 100;
    const int32_t limit = std::min(roomW, roomL);
    // A limit above the configured maximum changes nothing, and one below the minimum, even a
    // negative one, ends at the minimum, which the no-room flags then report.
    fMax = Clamp(limit, S(ctx->fMargin.minimum), S(ctx->fMargin.maximum));
    bMax = Clamp(limit, S(ctx->bMargin.minimum), S(ctx->bMargin.maximum));
    if (fMax != S(ctx->fMargin.maximum)) flags |= BINDRANGE_FRONT_NARROWED;
    if (bMax != S(ctx->bMargin.maximum)) flags |= BINDRANGE_BACK_NARROWED;
    if (fMax == fMin) flags |= BINDRANGE_FRONT_NO_ROOM;
    if (bMax == bMin) flags |= BINDRANGE_BACK_NO_ROOM;
    // A value is moved only if its range was narrowed; with the full range it is passed on as it
    // is.
    if (flags & BINDRANGE_FRONT_NARROWED) {
      const int16_t v = Clamp(fVal, fMin, fMax);
      if (v != fVal) flags |= BINDRANGE_FRONT_ADJUSTED;
      fVal = v;
    }
    if (flags & BINDRANGE_BACK_NARROWED) {
      const int16_t v = Clamp(bVal, bMin, bMax);
      if (v != bVal) flags |= BINDRANGE_BACK_ADJUSTED;
      bVal = v;
    }
    // Comes after the front value was fitted, so that the back takes the fitted value and not the
    // one the user entered.
    if (ctx->MarginEqual_Check.current == 1 && fVal != bVal) {
      bVal = fVal;
      flags |= BINDRANGE_BACK_EQUALISED;
    }
    flags |= zoomFlags;
  }
  if (frontMax) *frontMax = fMax;
  if (frontMin) *frontMin = fMin;
  if (backMax) *backMax = bMax;
  if (backMin) *backMin = bMin;
  if (frontValue) *frontValue = fVal;
  if (backValue) *backValue = bVal;
  return flags;
}

// Captions of the binding positions: the option's own name, and in mode 1
// the margins in force after it.
void UpdateBindPositionCaptions(HWND, UiContext* ctx, uint16_t mode) {
  OptionList* list = ctx ? ctx->lpBindMargin : nullptr;
  if (!list) return;
  StrDllHandle h = StrDllOpen();
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i) {
    // The entry that opens the dialog is a command rather than a position, so its caption is left
    // untouched.
    if (items[i].value == kBindDialogEntry) continue;
    WCHAR name[kOptionNameUnits + 1] = {};
    if (h) OptQuery(h, 135, OPTQ_STRING, name, i, kOptionNameUnits);
    name[kOptionNameUnits - 1] = u'\0';
    std::u16string caption = name;
    if (mode == 1) {
      WCHAR tail[40];
      // With the same-value box on, one number is shown, such as (10 mm); otherwise front and
      // back, such as (10, 5 mm).
      if (Cur(ctx->MarginEqual_Check) == 1) wsprintfW(tail, u"(%d mm)", ctx->fMargin.current);
      else wsprintfW(tail, u"(%d, %d mm)", ctx->fMargin.current, ctx->bMargin.current);
      caption += tail;
    }
    // The whole field is cleared first so that nothing of a longer old caption remains; the copy
    // is limited to kOptionNameUnits - 1 units, which cuts a caption that is too long.
    std::memset(items[i].name, 0, sizeof items[i].name);
    std::memcpy(items[i].name, caption.data(), std::min(caption.size(), kOptionNameUnits - 1) * sizeof(WCHAR));
  }
  if (h) StrDllClose(h);
}
