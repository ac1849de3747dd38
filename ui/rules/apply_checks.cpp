// Apply-time checks and page activation.
#include "ui/rules/apply_checks.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "settings/option_ids.h"
#include "settings/param_ids.h"
#include "settings/restext.h"
#include "ui/ids/pages.h"
#include "ui/rules/faxcoverfile.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/storage/islistwork.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/zoom.h"
#include "ui/storage/listsetting.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

// Turns the working settings into committed ones when the user applies them, and does the checks
// that belong to that moment. CheckSettingsOnApply leads: it commits the general slots, then the
// output paper by its own rule, then runs the fax checks, which may still change values and
// therefore commit those themselves. Values derived from committed settings are taken last.
// CommitOutputPaperChoice and RestoreOutputPaperChoice are a pair that share the saved paper and
// zoom in the context. The title test at the end sets the flag by which FaxToPrint picks its text.
enum : uint32_t {
  kStrFaxToPrintTitle = 22300,
  kStrFaxToPrint = 22301,
  kStrFaxToPrintCaption = 22302,
  kStrCoverMissing1 = 22303,
  kStrCoverMissing2 = 22304,
  kStrCoverMissing3 = 22305,
  kStrCoverCaption = 22306,
  kStrMovedHead = 22307,
  kStrTitleSuffix4 = 31632,
  kStrTitleSuffix5 = 31633,
};

constexpr uint16_t kOutputFax = 1, kOutputPrint = 2;
constexpr size_t kFaxCoverPathUnits = 261;

// Parameters whose committed value stays at Apply: the installed options,
// the language, the insert-entry fields being edited, the print position and
// the words that other steps commit.
constexpr uint16_t kKeptAtApply[] = {
    // The installed options and the language (the device sheet's).
    kParamIdSourceUnit, kParamIdOutputUnit, kParamIdHardDisk, kParamIdFAXUnit, kParamIdMemory, kParamIdNetworkCard,
    kParamIdFinisher, kParamIdLargeCapacityTray, kParamIdCoverSheetTray, kParamIdTrimmer, kParamIdPunchKit,
    kParamIdPunchZFold, kParamIdFoldUnit, kParamIdEngine, kParamIdCopierHardDisk, kParamIdAutoDuplexUnit,
    kParamIdSaddleUnit, kParamIdTandem, kParamIdPDLType,
    // The fields of the insert-sheet entry being edited.
    kParamIdPrnTabIndex, kParamIdMixplexCheck, kParamIdInterSheetListPRNType, kParamIdInterSheetListBinding,
    kParamIdInterSheetListTray, kParamIdTabTextOrient, kParamIdTabTextAlign, kParamIdTabTextFontStyle,
    kParamIdTabTextFontSize, kParamIdTabPaperSize, kParamIdTabIndexNum, kParamIdPrnTabIndexNo, kParamIdTabTopMargin,
    kParamIdTabBottomMargin, kParamIdTabIndexSpace, kParamIdTabTextPosition,
    // The print position, and the words that other steps commit.
    kParamIdWidePaperPos, kParamIdOption1000Flag, kParamIdOption1001Choice, kParamIdUDTypeChoice,
    kParamIdUDWidthWork, kParamIdUDLengthWork, kParamIdRecallSizes, kParamIdRecallCustomSize,
    kParamIdRecallInsertList, kParamIdRecallWatermark, kParamIdRecallSwitch5, kParamIdRecallFormList,
    kParamIdRecallSwitch7, kParamIdOption213Flag, kParamIdOption215Flag,
};

// Adding an id to the table is enough to make CommitSlots pass it over.
bool KeepsCommitted(uint16_t param) {
  return std::find(std::begin(kKeptAtApply), std::end(kKeptAtApply), param) != std::end(kKeptAtApply);
}

// Copies current to committed directly in slot memory, so it relies on the word layout of the
// slots: a list has its committed value in word 2, a check or number in word 1.
void CommitSlots(UiContext* ctx) {
  for (uint16_t row = 0; row < ctx->paramRtCount; ++row) {
    const UiParamRt& rt = ctx->paramRt[row];
    // Rows without a parameter, rows from kFirstListItemParam upwards and the kept parameters are
    // left untouched.
    if (rt.paramId == 0 || rt.paramId >= kFirstListItemParam || KeepsCommitted(rt.paramId)) continue;
    const bool list = rt.type == UIPARAM_OPTION_LIST || rt.type == UIPARAM_COMPACT_LIST;
    if (!list && rt.type != UIPARAM_CHECK && rt.type != UIPARAM_NUMBER) continue;
    uint8_t* slot = nullptr;
    // A parameter that cannot be bound is skipped and does not stop the others.
    if (!CallParamBinder(rt.paramId, row, ctx, &slot, nullptr, nullptr) || !slot) continue;
    auto* words = reinterpret_cast<uint16_t*>(slot);
    // For example, a list slot of 5, 2, 3 becomes 5, 2, 5, and a check slot of 1, 0 becomes 1, 1.
    words[list ? 2 : 1] = words[0];
  }
}

// Accepts null, so the context's list pointers can be passed without a test.
void Commit(OptionListHeader* list) {
  if (list) list->committed = list->current;
}

void ClearText(WCHAR* text, size_t units) {
  for (size_t i = 0; i < units; ++i) text[i] = 0;
}

// A fax job without destinations becomes a print job, and the items that had
// to move to a value allowed for printing are listed.
void FaxToPrint(UiContext* ctx) {
  // Any other output, or a single destination, leaves the job as it is.
  if (Cur(ctx->lpOutput) != kOutputFax || ctx->destCount != 0) return;
  ctx->lpOutput->current = kOutputPrint;
  // CommitSlots has already run by now, so the committed value must be set here too.
  ctx->lpOutput->committed = kOutputPrint;
  std::u16string text = restext::Text(ctx->titleSuffixFlag == 1 ? kStrFaxToPrintTitle : kStrFaxToPrint);
  // The output has just changed, so the enable states must be renewed before IsItemEnabled is
  // asked below.
  EvaluateEnableRules(nullptr, ctx);
  // The array order is the order in which the items are moved; the message lists them in reverse.
  struct Moved {
    uint16_t item;
    uint32_t line;
    OptionListHeader* slot;
    bool moved;
  } items[] = {{kIdcSetupOutputTrayList, 31625, ctx->lpOutputTray, false},
               {kIdcSetupPaperTypeList, 31623, ctx->lpMediaType, false},
               {kIdcSetupPaperTrayList, 31622, ctx->lpMediaSource, false},
               {kIdcSetupOutputPaperList, 31621, ctx->lpOutputPaper, false}};
  bool any = false;
  for (Moved& m : items)
    if (IsItemEnabled(m.item) && EnsureAllowedValue(nullptr, ctx, m.item)) {
      m.moved = any = true;
      // The moved value is the one printed, so it is committed with the rest.
      Commit(m.slot);
      // Each move can alter the enable states of the items still to come, so the rules run again
      // before the next one.
      EvaluateEnableRules(nullptr, ctx);
    }
  if (any) {
    text += restext::Text(kStrMovedHead);
    for (int i = 3; i >= 0; --i)  // the output paper, tray, paper type and output tray
      if (items[i].moved) {
        // Reads the caption of the value now in force; a missing caption becomes empty text, so
        // the line still appears. If the output tray and the output paper moved, index 3 is listed
        // before index 0.
        const WCHAR* value = GetValueCaption(items[i].item, GetItemValue(items[i].item));
        text += restext::Format(items[i].line, value ? value : u"");
      }
  }
  // Appears even if no item moved, since the switch to printing is itself reported.
  MessageBoxW(GetActiveWindow(), text.c_str(), restext::Text(kStrFaxToPrintCaption).c_str(), MB_ICONINFORMATION);
  EvaluateEnableRules(nullptr, ctx);
}

// Follows FaxToPrint, so a job just turned into a print job leaves at the first test. Otherwise a
// failed file check is reported and the cover image is switched off.
void FaxCoverFileNotice(UiContext* ctx) {
  if (Cur(ctx->lpOutput) != kOutputFax || ctx->CoverSheet.current != 1 || ctx->FaxCover_Image.current != 1) return;
  if (CheckFaxCoverFile(ctx)) return;
  WCHAR path[kFaxCoverPathUnits + 1] = {};
  // The size is passed in bytes: 261 units of 2 bytes are 522. The buffer has one unit more, and
  // the next line ends the text there in any case.
  GetFaxCoverFileName(ctx, path, kFaxCoverPathUnits * sizeof(WCHAR));
  path[kFaxCoverPathUnits] = 0;
  const std::u16string text = u"\n'" + std::u16string(path) + u"'\n" + restext::Text(kStrCoverMissing1) +
                              restext::Text(kStrCoverMissing2) + restext::Text(kStrCoverMissing3);
  MessageBoxW(GetActiveWindow(), text.c_str(), restext::Text(kStrCoverCaption).c_str(), MB_ICONINFORMATION);
  ctx->FaxCover_Image.current = 0;
  // Cleared together with the current value, because the general commit is already over.
  ctx->FaxCover_Image.committed = 0;
}

// The suffix must have exactly the given length, so an empty resource text, or one of another
// length, matches no title.
bool EndsWith(const std::u16string& title, const std::u16string& suffix, size_t units) {
  return !suffix.empty() && suffix.size() == units && title.size() >= units &&
         title.compare(title.size() - units, units, suffix) == 0;
}

}  // namespace

// The flags are synchronised first so that the values committed below agree with each other.
void CommitLayoutFlags(UiContext* ctx) {
  if (!ctx) return;
  SyncLayoutFlags(ctx);
  ctx->Layout_Check.committed = ctx->Layout_Check.current;
  Commit(ctx->lpLayout_Select);
  Commit(ctx->lpBorder);
  Commit(ctx->lpBooklet);
}

// With media 9 and choice 11, zoom 0 gives 9 and zoom 1 gives 11; with zoom 1 and
// kFollowDocumentPaper the result is 9 again.
uint16_t OutputPaperOfChoice(uint16_t zoom, uint16_t choice, uint16_t media) {
  return (zoom == 0 || choice == kFollowDocumentPaper) ? media : choice;
}

// The committed paper becomes the resolved size, which may differ from the user's choice, so the
// choice and the zoom state are saved first for RestoreOutputPaperChoice.
void CommitOutputPaperChoice(UiContext* ctx) {
  if (!ctx) return;
  ctx->ZoomCheck.committed = ctx->ZoomCheck.current;
  ctx->zoomOnSaved = static_cast<uint8_t>(ctx->ZoomCheck.current & 0xFF);
  ctx->ZTOutputPaperSize = Cur(ctx->lpOutputPaper);
  if (!ctx->lpOutputPaper) return;
  uint16_t committed = OutputPaperOfChoice(ctx->ZoomCheck.current, ctx->lpOutputPaper->current, Cur(ctx->lpMediaSize));
  // Carries over the wide flag of the committed document size, so that size has to be committed
  // before this runs.
  if (ctx->lpMediaSize && (ctx->lpMediaSize->committed & kWideFlag)) committed |= kWideFlag;
  ctx->lpOutputPaper->committed = committed;
}

// Puts the saved choice back as both current and committed value, undoing the resolution to a real
// size. It expects an earlier CommitOutputPaperChoice to have filled the saved fields.
void RestoreOutputPaperChoice(UiContext* ctx) {
  if (!ctx) return;
  if (OptionList* list = ctx->lpOutputPaper) {
    list->current = ctx->ZTOutputPaperSize;
    list->committed = ctx->ZTOutputPaperSize;
    const int16_t at = FindOptionIndex(list, static_cast<int16_t>(ctx->ZTOutputPaperSize));
    // If the saved paper is no longer in the list, the index keeps its previous value.
    if (at >= 0) list->currentIndex = static_cast<uint16_t>(at);
  }
  ctx->ZoomCheck.current = ctx->zoomOnSaved;
  ctx->ZoomCheck.committed = ctx->zoomOnSaved;
}

// The order matters: CommitOutputPaperChoice comes after CommitSlots so that its resolved paper is
// not overwritten by the plain copy, and the fax checks come before the derived values at the end.
void CheckSettingsOnApply(UiContext* ctx) {
  if (!ctx) return;
  BindItems(ctx);
  SyncLayoutFlags(ctx);
  CommitSlots(ctx);
  CommitOutputPaperChoice(ctx);
  // While the user settings button is disabled, the password, user ID and box number are wiped
  // from the context.
  if (!IsItemEnabled(kIdcSetupUserSettingsButton)) {
    ClearText(ctx->confidentialPassword, std::size(ctx->confidentialPassword));
    ClearText(ctx->userId, std::size(ctx->userId));
    ClearText(ctx->boxNumber, std::size(ctx->boxNumber));
  }
  ctx->userNameSumCommitted = ctx->userNameSum;
  ctx->userNameLengthCommitted = ctx->userNameLength;

  FaxToPrint(ctx);
  FaxCoverFileNotice(ctx);
  StoreInsertList(nullptr, ctx);

  // Works on committed values, so it picks up a paper type or tray that FaxToPrint moved. Manual
  // feed takes the main paper type; otherwise the cover's type is used if the manual tray type is
  // enabled, else 0.
  const uint16_t source = ctx->lpMediaSource ? ctx->lpMediaSource->committed : 0;
  if (source == kSourceManualFeed && ctx->lpMediaType) ctx->manualTrayPaperType = ctx->lpMediaType->committed;
  else if (EnableManualTrayPaperType(nullptr, ctx, 0, 0) && ctx->lpCoverMediaType)
    ctx->manualTrayPaperType = ctx->lpCoverMediaType->committed;
  else ctx->manualTrayPaperType = 0;
  ctx->p235 = ctx->lpPDLType ? ctx->lpPDLType->committed : 0;
  ctx->p239 = ctx->lpCopierHardDisk ? ctx->lpCopierHardDisk->committed : 0;
}

// Having nothing to save counts as success: any mode but 2, or a missing printer name, returns
// true. False means that ListGroupRegReplace returned 0.
bool SaveListsOnApply(UiContext* ctx, uint32_t mode) {
  if (!ctx || !ctx->printerName || mode != 2) return true;
  return ListGroupRegReplace(ctx) != 0;
}

// Major version 5 covers Windows 2000, XP and Server 2003. A failed version query gives 0, like
// any other system.
int32_t IsNt5(void) {
  OSVERSIONINFOW info{};
  // GetVersionExW fails unless the structure size is set beforehand.
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 5 ? 1 : 0;
}

// Returns 0 only if the parent's title ends with one of the two suffixes; a missing parent or an
// empty title gives 1.
int32_t TestParentTitleSuffix(HWND window) {
  HWND parent = window ? GetParent(window) : nullptr;
  if (!parent) return 1;
  const int length = GetWindowTextLengthW(parent);
  if (length <= 0) return 1;
  std::u16string title(static_cast<size_t>(length) + 1, u'\0');
  // The buffer has room for the terminator, and the resize cuts it to the units really copied.
  // Without that, trailing zeros would spoil the comparison at the end of the title.
  title.resize(static_cast<size_t>(GetWindowTextW(parent, title.data(), length + 1)));
  if (title.size() < 5) return 1;
  if (EndsWith(title, restext::Text(kStrTitleSuffix4), 4) || EndsWith(title, restext::Text(kStrTitleSuffix5), 5))
    return 0;
  return 1;
}

// On systems other than version 5 it returns 0 and leaves titleSuffixFlag as it was.
int32_t CheckSheetTitle(HWND window, UiContext* ctx) {
  if (!IsNt5()) return 0;
  const int32_t flag = TestParentTitleSuffix(window);
  ctx->titleSuffixFlag = static_cast<uint32_t>(flag);
  return flag;
}
