// Custom paper sizes as the user-interface module shows them.
#include "settings/custom_size.h"

#include <string_view>

#include "settings/listgroup.h"
#include "settings/uicontext.h"
#include "settings/udpaper.h"

namespace {

const UdPaperEntry* UserPaper(const UiContext* ctx, int index) {
  // The tests run left to right, so each pointer is checked before it is followed.
  if (!ctx || !ctx->listGroup || !ctx->listGroup->udPaper || index < 0 || index >= kUdPaperCount)
    return nullptr;
  return &ctx->listGroup->udPaper->entry[index];
}

}  // namespace

uint32_t CustomSizeGetName(const UiContext* ctx, int index, char16_t* buffer, size_t capacity) {
  const UdPaperEntry* e = UserPaper(ctx, index);
  if (!e || !buffer || capacity == 0) return 0;
  // The + 1 counts the terminator: a paper with an empty name answers 1, which leaves 0 for a
  // failure.
  return static_cast<uint32_t>(e->name.Get(buffer, capacity) + 1);
}

uint32_t CustomSizeGetValue(const UiContext* ctx, int index, const char16_t* key, uint32_t) {
  const UdPaperEntry* e = UserPaper(ctx, index);
  if (!e || !key) return 0;
  // Compares the whole key, case included; a partial key falls through to 0.
  const std::u16string_view k(key);
  if (k == u"User Defined Width") return e->width;
  if (k == u"User Defined Length") return e->length;
  return 0;
}

uint32_t CustomSizeGetUnit(const UiContext* ctx, int index) {
  const UdPaperEntry* e = UserPaper(ctx, index);
  return e ? static_cast<uint32_t>(e->unit) : 0;
}
