// The device picture: the machine model's name and emulation above the
// machine with its installed feed, output, cover-sheet, punch and trimmer
// units, and (on the pages and library dialogs) the chosen paper source and
// output tray.
#include <cstring>

#include "ui/library/preview.h"
#include "ui/rules/slotvalue.h"
#include "win/kernel32.h"

namespace {

// Keeps the device rectangle and its centre for this paint.
void KeepDeviceRect(const DRAWITEMSTRUCT* item, UiContext* ctx) {
  // The 2 pixels taken off each side leave out the two frame rings of PreviewDrawBackground, so
  // the names and later invalidations stay inside the frame.
  const RECT& r = item->rcItem;
  RECT d{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  ctx->preview.device = d;
  // The centre drops 14 pixels when the bottom lies beyond 120, which leaves room for the names on
  // top. An item of (0, 0, 200, 170) gives the rectangle (2, 2, 198, 168) and the centre (100,
  // 99).
  ctx->preview.deviceCentre = POINT{d.left + (d.right - d.left) / 2,
                                    d.top + (d.bottom - d.top) / 2 + (r.bottom > 120 ? 14 : 0)};
}

// The display name of a choice list's current value; null when the value has
// no choice.
const WCHAR* CurrentName(const OptionList* list) {
  if (!list) return nullptr;
  for (uint16_t i = 0; i < list->count; ++i)
    if (list->Items()[i].value == list->current) return list->Items()[i].name;
  return nullptr;
}

// Stops at kOptionNameUnits as well as at a null, so a name that fills its whole array needs no
// terminator.
size_t NameLength(const WCHAR* name) {
  size_t n = 0;
  while (n < kOptionNameUnits && name[n]) ++n;
  return n;
}

// Runs draw(memDc) with a memory DC for the centred blits.
template <typename Fn>
void WithMemoryDc(HDC dc, Fn draw) {
  HDC mem = CreateCompatibleDC(dc);
  // Without a memory DC the unit pictures are left out, but what was drawn before, such as the
  // names, stays.
  if (!mem) return;
  draw(mem);
  DeleteDC(mem);
}

}  // namespace

void InvalidateLayoutPreview(HWND window, int control, UiContext* ctx) {
  if (!window || !ctx) return;
  const RECT& r = ctx->preview.device;
  if (r.right <= r.left || r.bottom <= r.top) return;  // not painted yet
  // No erasing is needed: the next paint fills the whole item white first, and erasing before that
  // would flicker.
  InvalidateRect(GetDlgItem(window, control), &r, FALSE);
}

void PreviewDrawDevice(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item) return;
  PreviewDrawBackground(item);
  if (!ctx) return;
  HDC dc = item->hDC;
  KeepDeviceRect(item, ctx);
  const RECT d = ctx->preview.device;
  const POINT centre = ctx->preview.deviceCentre;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  if (const WCHAR* engine = CurrentName(ctx->lpEngine))
    ExtTextOutW(dc, d.left + 3, d.top + 2, 0, nullptr, engine, static_cast<UINT>(NameLength(engine)), nullptr);
  // Zero draws no emulation name; any nonzero value other than 1 is shown as PCL XL.
  if (const uint16_t pdl = Cur(ctx->lpPDLType)) {
    const WCHAR* name = pdl == 1 ? u"PCL 5e" : u"PCL XL";
    const int len = lstrlenW(name);
    // Right-aligned by assuming 7 pixels a character instead of measuring: the six characters of
    // "PCL 5e" start 42 pixels left of the right edge.
    ExtTextOutW(dc, d.left + (d.right - d.left) - 7 * len, d.top + 2, ETO_CLIPPED, &d, name, static_cast<UINT>(len),
                nullptr);
  }
  WithMemoryDc(dc, [&](HDC mem) {
    // The unit bitmaps share this one centre and are combined with SRCAND, so their white areas
    // leave the machine and the other units visible.
    PreviewBlitCentered(dc, mem, centre, 19000, TRUE);
    const uint16_t source = Cur(ctx->lpSourceUnit);
    if (source == 2 || source == 3) PreviewBlitCentered(dc, mem, centre, 19000u + source, TRUE);
    const uint16_t output = Cur(ctx->lpOutputUnit);
    if (output == 1) PreviewBlitCentered(dc, mem, centre, 19001, TRUE);
    if (output == 2 || output == 3) {
      // Fold values 2 and 3 switch the unit pictures below to their second variant. Output 3 with
      // fold 2, cover tray 2 and trimmer 2 draws 19005, 19009 and 19011.
      const uint16_t fold = Cur(ctx->lpPunchZFold);
      const bool punch = fold == 2 || fold == 3;
      const bool coverTray = Cur(ctx->lpCoverSheetTray) == 2;
      const bool trimmer = Cur(ctx->lpTrimmer) == 2;
      PreviewBlitCentered(dc, mem, centre, punch ? 19005 : 19004, TRUE);
      if (coverTray) PreviewBlitCentered(dc, mem, centre, punch ? 19009 : 19008, TRUE);
      if (output == 3)
        PreviewBlitCentered(dc, mem, centre, punch ? (trimmer ? 19011 : 19007) : (trimmer ? 19010 : 19006), TRUE);
    }
  });
  SetBkMode(dc, oldMode);
}

// Draws no background, so it has to run after PreviewDrawDevice. It computes the same centre
// again, which makes the marks land on the units.
void PreviewDrawDeviceParts(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item || !ctx) return;
  HDC dc = item->hDC;
  KeepDeviceRect(item, ctx);
  const POINT centre = ctx->preview.deviceCentre;
  WithMemoryDc(dc, [&](HDC mem) {
    switch (Cur(ctx->lpMediaSource)) {
      case 1: PreviewBlitCentered(dc, mem, centre, 19021, TRUE); break;
      case 2: PreviewBlitCentered(dc, mem, centre, 19022, TRUE); break;
      case 4: PreviewBlitCentered(dc, mem, centre, 19020, TRUE); break;
      case 258: PreviewBlitCentered(dc, mem, centre, 19023, TRUE); break;
      case 259: PreviewBlitCentered(dc, mem, centre, 19024, TRUE); break;
      default: break;
    }
    const uint16_t unit = Cur(ctx->lpOutputUnit), tray = Cur(ctx->lpOutputTray);
    if (unit == 1 && tray != 1) PreviewBlitCentered(dc, mem, centre, 19027, TRUE);
    if (unit == 2 || unit == 3) {
      const uint16_t fold = Cur(ctx->lpPunchZFold);
      const bool p = fold == 2 || fold == 3;
      const bool trimmer = Cur(ctx->lpTrimmer) == 2;
      // Stays 0 for a tray without a mark, and nothing is drawn then. The trimmer matters for tray
      // 4 alone: with no fold and trimmer 2 the picture is 19034.
      UINT id = 0;
      if (tray == 2) id = p ? 19031 : 19030;
      if (tray == 3) id = p ? 19029 : 19028;
      if (tray == 4) id = p ? (trimmer ? 19035 : 19033) : (trimmer ? 19034 : 19032);
      if (id) PreviewBlitCentered(dc, mem, centre, id, TRUE);
    }
  });
}
