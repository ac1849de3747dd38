// The custom-size limit test without a message.
#include "ui/rules/custom_size_fit.h"

#include "settings/custom_size.h"
#include "settings/paper.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/zoom.h"

namespace {
constexpr uint32_t kUnitMm = 1;
}

uint32_t CustomSizeToStored(uint32_t unit, uint32_t value) { return unit == kUnitMm ? value * 10000 / 254 : value; }

int16_t CustomSizePaperCode(const UiContext* ctx) {
  const uint16_t out = Cur(ctx->lpOutputPaper);
  return static_cast<int16_t>(out == kFollowDocumentPaper ? Cur(ctx->lpMediaSize) : out);
}

uint32_t CustomSizeFitsTray(HWND, UiContext* ctx) {
  if (!ctx) return 0;
  const int16_t code = CustomSizePaperCode(ctx);
  if (!IsUdPaperCode(code)) return 1;
  const uint32_t unit = CustomSizeGetUnit(ctx, GetUdPaperIndex(code) - 1);
  uint32_t width = 0, length = 0;
  if (unit == kUnitMm) PaperGetSize(code, &width, &length);
  else PaperGetSizeForDisplay(code, &width, &length);
  const CustomSizeLimitRow* row = GetCustomSizeLimits(Cur(ctx->lpMediaSource), Cur(ctx->lpSourceUnit));
  auto scale = [unit](int32_t mm) {
    return unit == kUnitMm ? static_cast<uint32_t>(mm) * 100 : CustomSizeToStored(kUnitMm, static_cast<uint32_t>(mm));
  };
  return width >= scale(row->minWidth) && width <= scale(row->maxWidth) && length >= scale(row->minLength) &&
         length <= scale(row->maxLength);
}
