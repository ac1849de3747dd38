// Rules shared by the preparation of an insert-sheet entry and its dialog.
#include "ui/rules/insert_entry_rules.h"

#include "settings/listgroup.h"
#include "settings/option_ids.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/lists.h"

namespace {

// Moves insert-sheet settings off prohibited options and decides whether the current job rules out
// index paper. The decisions rest on the marks that the item options carry and on the current
// values in the UI context. To test stapling against the insert's own paper, two scope objects
// temporarily change the output paper and the enabled state of an item, then put the old values
// back when the scope ends.
constexpr uint16_t kUserSizeBit = 0x1000;

// Walks the item's options from the last to the first; every allowed option
// becomes the value in turn and `stop` ends the walk.
template <class Stop>
bool WalkBack(uint16_t item, Stop stop) {
  // If stop never accepts a value, the allowed option with the lowest index remains set, since
  // each allowed option overwrites the one before. With every option prohibited nothing is set and
  // the result is false.
  ItemOptions o = GetItemOptions(item);
  if (!o) return false;
  const uint16_t before = o.header()->current;
  for (int i = o.count() - 1; i >= 0; --i) {
    if (o.state(i) == OPTSTATE_PROHIBITED) continue;
    SetItemValue(item, o.value(i));
    if (stop(o.value(i))) break;
  }
  return o.header()->current != before;
}

}  // namespace

// A value that is not in the list still becomes current, while currentIndex keeps its old
// position.
void SetListChoice(OptionList* list, uint16_t value) {
  if (!list) return;
  list->current = value;
  const int16_t i = FindOptionIndex(list, static_cast<int16_t>(value));
  if (i >= 0) list->currentIndex = static_cast<uint16_t>(i);
}

uint16_t InsertTabPaperSize(const UiContext* ctx) {
  if (!ctx || !ctx->lpInterSheetList || !ctx->listGroup || !ctx->listGroup->interSheet) return 0;
  const ISNamedList* lists = ctx->listGroup->interSheet->lists;
  // The list number counts from 1, so 1 reads lists[0], and 0 gives -1 and returns 0. Callers take
  // 0 as "no tab paper".
  const int i = ctx->lpInterSheetList->current - 1;
  if (!lists || i < 0 || i >= kISListCount || !lists[i].tabSetting) return 0;
  return lists[i].tabSetting->TabPaperSize;
}

InsertTestPaper::InsertTestPaper(UiContext* ctx, bool tabPaper) : ctx_(ctx) {
  if (!ctx_ || !ctx_->lpOutputPaper) return;
  saved_ = ctx_->lpOutputPaper->current;
  // The follow-document value names no paper itself, so the media size stands in with bit 0x1000
  // cleared: 0x1009 becomes 0x0009. A tab paper found below replaces this choice.
  if (saved_ == kFollowDocumentPaper && ctx_->lpMediaSize)
    ctx_->lpOutputPaper->current = ctx_->lpMediaSize->current & ~kUserSizeBit;
  if (tabPaper || ctx_->PrnTabIndex.current == 1) {
    const uint16_t tab = InsertTabPaperSize(ctx_);
    if (tab) ctx_->lpOutputPaper->current = tab;
  }
}

// The guard repeats the constructor's, so saved_ is written back only where it was taken.
InsertTestPaper::~InsertTestPaper() {
  if (ctx_ && ctx_->lpOutputPaper) ctx_->lpOutputPaper->current = saved_;
}

// The old state is read before the body enables the item. Availability is updated after each
// change of the enabled flag, here and in the destructor.
ItemEnabledForTest::ItemEnabledForTest(UiContext* ctx, uint16_t item)
    : ctx_(ctx), item_(item), saved_(IsItemEnabled(item)) {
  SetItemEnabled(item_, 1);
  UpdateItemAvailability(ctx_, item_);
}

ItemEnabledForTest::~ItemEnabledForTest() {
  SetItemEnabled(item_, saved_);
  UpdateItemAvailability(ctx_, item_);
}

// The check box and the list of the same page must both be enabled; one from each page does not
// count.
bool InsertDuplexPossible() {
  return (IsItemEnabled(kIdcSetupDuplexCheck) && IsItemEnabled(kIdcSetupDuplexList)) ||
         (IsItemEnabled(kIdcFinishingDuplexCheck) && IsItemEnabled(kIdcFinishingDuplexList));
}

bool InsertDuplexOn(const UiContext* ctx) {
  return (ctx->Layout_Check2.current == 1 && ctx->Duplex_Check.current == 1) ||
         (ctx->POD_Check.current == 1 && ctx->POD_Duplex_Check.current == 1);
}

bool ItemValueProhibited(uint16_t item) {
  ItemOptions o = GetItemOptions(item);
  if (!o) return false;
  // A current value that is missing from the options gives a negative index and counts as not
  // prohibited.
  const int i = o.find(o.header()->current);
  return i >= 0 && o.state(i) == OPTSTATE_PROHIBITED;
}

bool MoveInsertTrayToAllowed() {
  ItemOptions o = GetItemOptions(kIdcSheetTrayList);
  if (!o || !ItemValueProhibited(kIdcSheetTrayList)) return false;
  // Takes the first allowed option from the top. When all are prohibited the value is left alone
  // and the result is false.
  for (uint16_t i = 0; i < o.count(); ++i)
    if (o.state(i) != OPTSTATE_PROHIBITED) {
      SetItemValue(kIdcSheetTrayList, o.value(i));
      return true;
    }
  return false;
}

bool MoveInsertTypeToAllowed(bool duplexPossible) {
  if (!ItemValueProhibited(kIdcSheetPrintTypeList)) return false;
  // The walk stops at type 3 only if duplex is possible. With allowed options 1, 2, 3 in that
  // order it ends at 3 with duplex, and otherwise passes 3 and ends at 2.
  return WalkBack(kIdcSheetPrintTypeList, [&](uint16_t v) { return v == 2 || (v == 3 && duplexPossible); });
}

bool MoveInsertBindingToAllowed(UiContext* ctx) {
  if (!ItemValueProhibited(kIdcSheetBindingList)) return false;
  const uint16_t duplex = Cur(ctx->lpDuplex);
  // Binding 2 is accepted for duplex value 2 and binding 3 for duplex value 3. For any other
  // duplex value nothing stops the walk, so it ends on the first allowed option in the list.
  return WalkBack(kIdcSheetBindingList, [&](uint16_t v) { return (v == 2 && duplex == 2) || (v == 3 && duplex == 3); });
}

bool InsertStapleConflict(UiContext* ctx) {
  const bool stapling = (ctx->Layout_Check2.current == 1 && ctx->Staple_Check.current == 1) ||
                        (ctx->POD_Check.current == 1 && ctx->POD_Staple_Check.current == 1);
  if (!stapling) return false;
  bool prohibited = false;
  {
    // The test paper is put in place before the staple list is enabled and updated. The answer is
    // copied to a variable outside the braces because the destructors undo both changes there.
    InsertTestPaper paper(ctx, true);
    ItemEnabledForTest staple(ctx, kIdcSetupStapleList);
    prohibited = ItemValueProhibited(kIdcSetupStapleList);
  }
  return prohibited;
}

bool InsertIndexPaperBarred(UiContext* ctx) {
  const uint16_t type = Cur(ctx->lpInterSheetListPRNType), tray = Cur(ctx->lpInterSheetListTray);
  const bool coverFromManual =
      (ctx->Front_Check.current == 1 && Cur(ctx->lpFrontCoverTray) == kSourceManualFeed) ||
      (ctx->Back_Check.current == 1 && Cur(ctx->lpBackCoverTray) == kSourceManualFeed);
  const bool pod = ctx->POD_Check.current == 1;
  // One true condition is enough. Manual feed matters when the insert shares it with the document
  // or a cover: both then draw on the same tray, so the other stock must be index paper too. For
  // example, insert and document both on manual feed with another media type bars it. The context
  // must not be null, as it is read without a test.
  return type == 3 || type == 5 || InsertStapleConflict(ctx) ||
         (tray == kSourceManualFeed && Cur(ctx->lpMediaSource) == kSourceManualFeed &&
          Cur(ctx->lpMediaType) != kStockIndexPaper) ||
         (tray == kSourceManualFeed && coverFromManual && Cur(ctx->lpCoverMediaType) != kStockIndexPaper) ||
         (ctx->Layout_Check2.current == 1 && ctx->Punch_Check.current == 1) ||
         (pod && (ctx->POD_OnePerSheet_Check.current == 1 || ctx->CenterFinish_Check.current == 1 ||
                  ctx->POD_Punch_Check.current == 1)) ||
         (InsertDuplexOn(ctx) && ctx->Mixplex_Check.current == 0) || Cur(ctx->lpGraphicsMode) == 1;
}
