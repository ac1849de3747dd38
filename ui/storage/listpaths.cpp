/*
 * Runs each file path in a settings object's lists through ConfineDriverPath and rewrites or
 * empties the field in place. ConfineListPaths skips lists that are absent and adds up the drops
 * from the form list and the fax cover. For the form list, the overlay table, its count, the
 * chosen index and the form mode are adjusted together, so they still agree after a drop.
 */
#include "ui/storage/listpaths.h"

#include <algorithm>
#include <cstring>

#include "settings/driverpath.h"
#include "settings/listgroup.h"
#include "settings/param_ids.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "ui/storage/lists.h"

namespace {

constexpr uint16_t kModeCreate = 2, kModePrint = 3;
constexpr uint8_t kNoOverlay = 255;

// One path field: kept in the rule's form, or emptied. True when dropped.
bool ConfineField(WCHAR* field, size_t units, DriverPathKind kind, std::u16string* dropped) {
  // The result goes to a separate buffer, so a refused field still holds its old text for the
  // report below.
  WCHAR normal[MAX_PATH] = {};
  const DriverPathVerdict verdict = ConfineDriverPath(field, units, kind, normal);
  if (verdict == DRIVERPATH_EMPTY) return false;
  if (verdict == DRIVERPATH_OK) {
    // Clearing first leaves no tail of a longer old path, and copying at most units - 1 keeps a
    // terminator.
    std::fill(field, field + units, u'\0');
    std::copy_n(normal, std::min<size_t>(std::char_traits<char16_t>::length(normal), units - 1), field);
    return false;
  }
  if (dropped) {
    size_t n = 0;
    while (n < units && field[n]) ++n;
    // Shown to the user one a line: control characters are not passed on.
    for (size_t i = 0; i < n; ++i) dropped->push_back(field[i] < 0x20 ? u'?' : field[i]);
    dropped->push_back(u'\n');
  }
  std::fill(field, field + units, u'\0');
  return true;
}

uint16_t FormMode(UiContext* ctx) {
  int16_t mode = 0;
  uint32_t size = sizeof mode;
  // A failed read gives 0, which matches neither the create nor the print mode.
  if (ParamGetValue(kParamIdOverlay, &mode, &size, FT_I16, nullptr, nullptr, nullptr, ctx, kParamCurrent) != 0) return 0;
  return static_cast<uint16_t>(mode);
}

void FormOff(UiContext* ctx) {
  const uint16_t none = 1;
  ParamSetValue(kParamIdOverlay, &none, sizeof none, FT_U16, ctx, kParamCurrent);
  ctx->bOverlayIndex = 0;
}

int ConfineFormList(UiContext* ctx, FormListTable* t, std::u16string* dropped) {
  // Read once, before FormOff can change it.
  const uint16_t mode = FormMode(ctx);
  int count = 0;
  if (ConfineField(t->CreateFileName, kFormNameUnits, DRIVERPATH_FORM, dropped)) {
    ++count;
    if (mode == kModeCreate) FormOff(ctx);
  }
  if (ConfineField(t->PrintFileName, kFormNameUnits, DRIVERPATH_FORM, dropped)) ++count;
  if (!t->names) return count;
  // The used names stand first; the first empty one ends the table.
  for (int k = 0; k < kFormNames && t->names[k][0];) {
    // k advances only past a kept name; after a drop the next name has moved into slot k and is
    // judged there.
    if (!ConfineField(t->names[k], kFormNameUnits, DRIVERPATH_FORM, dropped)) {
      ++k;
      continue;
    }
    ++count;
    std::memmove(t->names[k], t->names[k + 1], static_cast<size_t>(kFormNames - k - 1) * sizeof t->names[0]);
    // Even a full table now ends in an empty name.
    std::memset(t->names[kFormNames - 1], 0, sizeof t->names[0]);
    // The count is unsigned, so 0 must not be decremented.
    if (t->FormListNum > 0) --t->FormListNum;
    uint8_t& index = ctx->bOverlayIndex;
    if (index == k) {
      if (mode == kModePrint) FormOff(ctx);
      index = 0;
    } else if (index > k && index < kNoOverlay) {
      --index;
    }
  }
  return count;
}

}  // namespace

int ConfineListPaths(UiContext* ctx, std::u16string* dropped) {
  if (!ctx || !ctx->listGroup) return 0;
  int count = 0;
  if (FormListTable* t = ctx->listGroup->form) count += ConfineFormList(ctx, t, dropped);
  if (FaxCoverSettings* s = ctx->listGroup->faxCover)
    count += ConfineField(s->Filename, std::size(s->Filename), DRIVERPATH_FILE, dropped) ? 1 : 0;
  return count;
}
