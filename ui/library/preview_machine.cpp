// The machine picture (kIdcMachinePreview): the printing system with the job's
// features as icons: watermark and form overlay in the top row between the
// feed side and the output side, and up to four icons in the bottom row in
// the order in which they were switched on.
#include <algorithm>

#include "settings/listrecords.h"
#include "settings/option_ids.h"
#include "settings/pagelist.h"
#include "ui/library/preview.h"
#include "ui/rules/slotvalue.h"

namespace {

// Reduces the job's settings to a MachineParts record and blits masked icons from it.
// PreviewDrawMachine stores the control's rectangle in the context, has PreviewPickMachineParts
// fill the record, then draws the top row, the feed side, the output side and the bottom row. The
// rectangle has to be stored first, because the record copies it and the invalidation reads it.
// The bottom row's order lives in the context's p233 between paints, and picking the parts updates
// it, so that call changes state even when nothing is drawn afterwards.
constexpr int kBottomY = 44;

bool On(const CheckSlot& slot) { return slot.current == 1; }

// Image and mask ids of a part by its value.
struct PartIds {
  // The image comes first here, whereas PreviewBlitMasked takes the mask first.
  UINT image, mask;
};

// Bottom-row parts 1..4: special paper, image shift, chapters, centre finishing.
PartIds BottomIds(int part, const MachineParts& p) {
  // Meaningful only for a part that BottomOn accepts: special 1 gives 15521 and 15524, but special
  // 3 (none) would give 15523 as image, which is the mask of special 0.
  switch (part) {
    case 1: return {15520u + p.special, 15523u + p.special};
    case 2: return {15530, 15531};
    case 3: return {15540, 15541};
    default: return {15549u + p.centre, 15555u + p.centre};
  }
}

bool BottomOn(int part, const MachineParts& p) {
  switch (part) {
    // Special paper uses 3 for "none" because 0 is one of its real values; the other parts use 0.
    case 1: return p.special != 3;
    case 2: return p.shift != 0;
    case 3: return p.chapters != 0;
    default: return p.centre != 0;
  }
}

// A part that turns on takes the first empty slot unless it has one; a part
// that turns off leaves its slot and the parts behind it move up.
void UpdateSlots(uint8_t slots[4], int part, bool on) {
  uint8_t* end = slots + 4;
  uint8_t* at = std::find(slots, end, part);
  if (on) {
    // A part already shown keeps its place, so repeated paints do not reorder the row.
    if (at != end) return;
    uint8_t* empty = std::find(slots, end, 0);
    if (empty != end) *empty = static_cast<uint8_t>(part);
  } else if (at != end) {
    // With part 4 turned off, {2, 4, 1, 0} becomes {2, 1, 0, 0}. The zeros (empty slots) thus stay
    // at the end, and clearing the last slot also covers a part that stood there.
    std::copy(at + 1, end, at);
    slots[3] = 0;
  }
}

int SlotX(int slot, int w) {
  switch (slot) {
    // Dividing before multiplying keeps the columns on whole quarters: a width of 103 gives 3, 27,
    // 51 and 75.
    case 0: return 3;
    case 1: return w / 4 + 2;
    case 2: return (w / 4) * 2 + 1;
    default: return (w / 4) * 3;
  }
}

int Width(const RECT& r) { return r.right - r.left; }

// Whether a row of the working insert list has a print type from 2 to 5.
bool InsertListHasSheetType(const UiContext* ctx) {
  if (!ctx->insertTable) return false;
  const auto* rows = reinterpret_cast<const InsertEntry*>(ctx->insertTable);
  // The stored row count is capped at the table's size, so the loop cannot run past its rows.
  const uint16_t n = std::min<uint16_t>(ctx->InterSheetListData_PageListNum, kInsertTableRows);
  for (uint16_t i = 0; i < n; ++i) {
    const uint16_t type = rows[i].Type;
    if (type >= 2 && type <= 5) return true;
  }
  return false;
}

void DrawFeed(HDC dc, const MachineParts& p, int code) {
  // Indexed directly by code without a range check, so callers must pass 0 to 12.
  static constexpr UINT kImage[13] = {15579, 15570, 15571, 15572, 15573, 15574, 15575,
                                      15576, 15577, 15578, 15612, 15613, 15614};
  static constexpr UINT kMask[13] = {15589, 15580, 15581, 15582, 15583, 15584, 15585,
                                     15586, 15587, 15588, 15615, 15616, 15617};
  PreviewBlitMasked(dc, p.item.left + 3, p.item.top + 3, kMask[code], kImage[code]);
}

void DrawOutput(HDC dc, const MachineParts& p, int code) {
  // Codes 0 to 8 are consecutive ids (8 gives image 15598 and mask 15607); 9 and 10 have pairs of
  // their own.
  const UINT image = code <= 8 ? 15590u + code : code == 9 ? 15610u : 15620u;
  const UINT mask = code <= 8 ? 15599u + code : code == 9 ? 15611u : 15621u;
  PreviewBlitMasked(dc, p.item.left + (Width(p.item) / 4) * 3, p.item.top + 2, mask, image);
}

}  // namespace

void PreviewSetMachineRect(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (item && ctx) ctx->preview.machine = item->rcItem;
}

void InvalidateMachinePreview(HWND window, int control, UiContext* ctx) {
  if (!window || !ctx) return;
  const RECT& r = ctx->preview.machine;
  if (r.right <= r.left || r.bottom <= r.top) return;  // not painted yet
  InvalidateRect(GetDlgItem(window, control), &r, FALSE);
}

MachineParts* PreviewPickMachineParts(MachineParts* out, UiContext* ctx) {
  if (!out || !ctx) return out;
  MachineParts& p = *out;
  p = MachineParts{};
  // 0 is no watermark; 1 and 2 tell the two orders apart. The value is added straight to the icon
  // ids.
  p.watermark = !On(ctx->Watermark_Use) ? 0 : Cur(ctx->lpWatermarkOrder) == 1 ? 1 : 2;
  switch (Cur(ctx->lpOverlay)) {
    case 2: p.overlay = 2; break;
    case 3: p.overlay = On(ctx->OverlayOrder_Check) ? 4 : 3; break;
    default: p.overlay = 1; break;
  }
  // Stays 3 unless the source is 4 and the type matches: type 2 gives 0, and type 127 with
  // interleave value 0 or 1 gives 1 or 2.
  p.special = 3;
  if (Cur(ctx->lpMediaSource) == 4) {
    const uint16_t type = Cur(ctx->lpMediaType);
    if (type == 2) p.special = 0;
    if (type == 127 && Cur(ctx->lpOhpIntlvType) <= 1) p.special = static_cast<uint8_t>(1 + Cur(ctx->lpOhpIntlvType));
  }
  const bool pod = On(ctx->POD_Check);
  p.shift = pod && On(ctx->ImageShift_Check);
  p.chapters = pod && On(ctx->Chapter_Check) && (On(ctx->POD_Duplex_Check) || On(ctx->POD_Booklet_Check));
  if ((On(ctx->Layout_Check2) && On(ctx->Set_CenterFinish_Check)) || (pod && On(ctx->CenterFinish_Check))) {
    const uint16_t v = Cur(ctx->lpCenterFinish);
    // Values 5 and 6 share picture 5, and 7 becomes 6; 0 or anything above 7 shows no icon.
    p.centre = v >= 1 && v <= 4 ? static_cast<uint8_t>(v) : v == 5 || v == 6 ? 5 : v == 7 ? 6 : 0;
  }
  // Runs after the parts are decided. Parts switched on since the last call enter in ascending
  // number, so an empty row with 1 and 3 on becomes {1, 3, 0, 0}.
  for (int part = 1; part <= 4; ++part) UpdateSlots(ctx->p233, part, BottomOn(part, p));
  std::copy(ctx->p233, ctx->p233 + 4, p.slots);
  p.item = ctx->preview.machine;
  return out;
}

void PreviewPickFeedSide(HDC dc, MachineParts* parts, UiContext* ctx) {
  if (!parts || !ctx) return;
  const MachineParts& p = *parts;
  int code = 0;
  // The feed pictures share one position, so the order of the calls is the stacking order and
  // later ones lie on top. The code also carries over from step to step.
  if (On(ctx->BackCoverSheet_Check)) DrawFeed(dc, p, code = 9);
  if (On(ctx->Back_Check)) {
    const uint16_t back = Cur(ctx->lpBackCover);
    if (back == 2) code = 7;
    if (back == 3) code = 8;
    DrawFeed(dc, p, code);
  }
  const bool coverPages = PageBlockCount(&ctx->pagenumStr, 3) > 0 && On(ctx->InsertCoverSheet_Check);
  if (!On(ctx->InterSheet_Check)) {
    code = coverPages ? 12 : 4;
  } else {
    const bool sheets = InsertListHasSheetType(ctx);
    // With insert sheets on, 10 and 11 are the pictures with cover pages, 5 and 6 those without;
    // the higher of each pair means the list has a matching sheet type.
    code = coverPages ? (sheets ? 11 : 10) : (sheets ? 6 : 5);
  }
  DrawFeed(dc, p, code);
  if (On(ctx->Front_Check)) {
    const uint16_t front = Cur(ctx->lpFrontCover);
    // Any other front cover value keeps the code chosen just above and draws that picture again.
    if (front == 2 || front == 3) code = front;
    DrawFeed(dc, p, code);
  }
  if (On(ctx->FrontCoverSheet_Check)) DrawFeed(dc, p, 1);
  // With every feed option off, the plain picture 0 goes over the picture 4 drawn above.
  if (!On(ctx->BackCoverSheet_Check) && !On(ctx->Back_Check) && !On(ctx->InterSheet_Check) &&
      !On(ctx->InsertCoverSheet_Check) && !On(ctx->Front_Check) && !On(ctx->FrontCoverSheet_Check))
    DrawFeed(dc, p, 0);
}

void PreviewPickOutputSide(HDC dc, MachineParts* parts, UiContext* ctx) {
  if (!parts || !ctx) return;
  const MachineParts& p = *parts;
  // Creating an overlay replaces the whole output side with one picture, whatever the other
  // options say.
  if (Cur(ctx->lpOverlay) == kOverlayCreate) {
    DrawOutput(dc, p, 8);
    return;
  }
  const bool pod = On(ctx->POD_Check);
  if (pod && On(ctx->TandemMode_Check)) DrawOutput(dc, p, 10);
  DrawOutput(dc, p, pod && On(ctx->JobComb_Check) && Cur(ctx->lpJobMode) == 1 ? 2 : 7);
  if (pod && On(ctx->JobComb_Check)) DrawOutput(dc, p, 6);
  if (pod && On(ctx->WaitMode_Check)) DrawOutput(dc, p, 5);
  if (On(ctx->Password_Check)) DrawOutput(dc, p, 4);
  if (!On(ctx->JobComb_Check) && !On(ctx->WaitMode_Check) && !On(ctx->Password_Check)) DrawOutput(dc, p, 7);
}

void PreviewDrawMachine(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item) return;
  PreviewDrawBackground(item);
  if (!ctx) return;
  PreviewSetMachineRect(window, item, ctx);
  MachineParts p;
  PreviewPickMachineParts(&p, ctx);
  HDC dc = item->hDC;
  const int w = Width(p.item), x0 = p.item.left, y0 = p.item.top;
  PreviewBlitMasked(dc, x0 + (w / 4) * 2 + 1, y0 + 2, 15503u + p.watermark, 15500u + p.watermark);
  // Entry 0 only fills the table, since the picked overlay value runs from 1 to 4.
  static constexpr UINT kOverlayImage[5] = {0, 15510, 15511, 15512, 15839};
  static constexpr UINT kOverlayMask[5] = {0, 15513, 15514, 15515, 15840};
  PreviewBlitMasked(dc, x0 + w / 4 + 2, y0 + 2, kOverlayMask[p.overlay], kOverlayImage[p.overlay]);
  PreviewPickFeedSide(dc, &p, ctx);
  PreviewPickOutputSide(dc, &p, ctx);
  for (int slot = 0; slot < 4; ++slot) {
    const int part = p.slots[slot];
    // Empty slots hold 0 and are skipped here, before BottomIds would treat them as centre
    // finishing.
    if (part < 1 || part > 4 || !BottomOn(part, p)) continue;
    const PartIds ids = BottomIds(part, p);
    PreviewBlitMasked(dc, x0 + SlotX(slot, w), y0 + kBottomY, ids.mask, ids.image);
  }
}
