// Conflict messages.
#include "ui/rules/messages.h"

#include "settings/oswrap.h"
#include "settings/restext.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/apply.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/rules_hooks.h"
#include "ui/rules/solver.h"
#include "ui/rules/zoom.h"
#include "ui/storage/islistwork.h"
#include "win/user32.h"

namespace {

enum : uint32_t {
  kStrRecallCaption = 22101,
  kStrRecallHead = 22102,
  kStrRecallCopies = 22103,
  kStrRecallTail = 22104,
  kStrRecallZoom = 22105,
  kStrRecallSizeOnly = 22106,
  kStrRecallNoteHead = 22107,
  kStrCheckSettings = 22200,
  kStrUnresolvedChange = 22201,
  kStrUnresolvedStart = 22202,
  kStrChangeCaption = 22203,
  kStrRasterBindMargin = 22204,
  kStrRasterConflict = 22205,
  kStrGraphicsHead = 22206,
  kStrCopiesLine = 22207,
  kStrGraphicsChanged = 22208,
  kStrGraphicsChecked = 22209,
  kStrCoverOff = 22210,
  kStrCoverCaption = 22211,
  kStrChangedHead = 22212,
  kStrRefusedHead = 22213,
  kStrAskTail = 22214,
  kStrCustomSizeAsk = 22215,
  kStrCustomSizeHead = 22217,
  kStrBindMarginHead = 22218,
  kStrInsertDefaultsCaption = 22219,
  kStrInsertDefaultsHead = 22220,
  kStrStartHead = 22221,
  kStrNoteLead = 22224,
  kStrInsertEntryHead = 22226,
  kStrNote = 22227,
  kStrValueLine = 22310,
  kStrCustomSizeCaption = 21008,
  kStrBindMarginCaption = 21019,
  kStrInsertEntryCaption = 20157,
};

constexpr UINT kInfo = MB_OK | MB_ICONINFORMATION;

// Which forced changes a message lists.
enum class Filter { General, GraphicsMode, Deferred, Recall };

std::u16string Caption(uint16_t item) {
  const WCHAR* c = GetItemCaption(item);
  return c ? c : u"";
}

std::u16string ValueText(uint16_t item, uint16_t value) {
  const WCHAR* c = GetValueCaption(item, value);
  return c ? c : u"";
}

bool DitherOrFont(uint16_t item) {
  return (item >= kIdcImageDitherFine && item <= kIdcImageIntensitySlider) || item == kIdcFontUsePrinterFontsCheck;
}
bool OnOptionsPage(uint16_t item) { return GetItemPage(item) == kOptionsPageId; }

bool Listed(const ForcedChange& f, Filter filter) {
  const bool enabledOrDevice = IsSettingEnabled(f.item) || OnOptionsPage(f.item);
  switch (filter) {
    case Filter::General: return f.item == kIdcSetupCopiesEdit || enabledOrDevice || ListedWhereOff(f.kind);
    case Filter::GraphicsMode: return f.item == kIdcSetupCopiesEdit || enabledOrDevice;
    case Filter::Deferred: return enabledOrDevice && !DitherOrFont(f.item);
    case Filter::Recall: return !DitherOrFont(f.item) && !DeviceDisabledList(f.item);
  }
  return false;
}

std::u16string Lines(const ChangeRecord& record, Filter filter) {
  std::u16string out;
  for (const ForcedChange& f : record.forced) {
    if (!Listed(f, filter)) continue;
    if (f.item == kIdcSetupCopiesEdit)
      out += restext::Format(filter == Filter::Recall ? kStrRecallCopies : kStrCopiesLine, Caption(f.item).c_str(),
                             static_cast<int>(static_cast<int16_t>(f.value)));
    else
      out += restext::Format(kStrValueLine, Caption(f.item).c_str(), ValueText(f.item, f.value).c_str());
  }
  return out;
}

int Show(HWND window, const std::u16string& text, const std::u16string& caption, UINT type) {
  return MessageBoxW(window, text.c_str(), caption.c_str(), type);
}

std::u16string ControlFormat(uint32_t id, uint16_t control) { return restext::Format(id, Caption(control).c_str()); }

// Head, the lines of the general filter and the inserted-sheet note.
std::u16string ChangedText(HWND window, UiContext* ctx, uint32_t head, uint16_t control, const ChangeList& list,
                           const ChangeRecord& record) {
  std::u16string text = ControlFormat(head, control) + Lines(record, Filter::General);
  AppendInsertConflictNote(window, ctx, list, record, text);
  return text;
}

}  // namespace

std::u16string ProductCaption() {
  std::u16string caption = GetModelName();
  caption += u' ';
  caption += GetPdlName();
  return caption;
}

uint32_t AppendInsertConflictNote(HWND window, UiContext* ctx, const ChangeList&, const ChangeRecord& record,
                                  std::u16string& text) {
  if (!ctx->insertTable || !IsItemEnabled(kIdcCoverInsertList) || record.insertConflict <= 0) return 0;
  if (CountReportableChanges(window, ctx, record) != 0) text += restext::Text(kStrNoteLead);
  text += restext::Text(kStrNote);
  return 1;
}

void ShowUnresolvedMessage(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record) {
  const uint32_t id = record.kind == RESOLVE_UNRESOLVED_START ? kStrUnresolvedStart : kStrUnresolvedChange;
  Show(window, restext::Text(id), ProductCaption(), kInfo);
  RevertChange(window, ctx, list);
}

void ShowRasterModeMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                           const ChangeRecord& record) {
  std::u16string caption = ControlFormat(kStrChangeCaption, control);
  if (record.kind == RESOLVE_RASTER_CONFLICT) {
    if (ctx->dialogChangeId == kDlgBindMargin) {
      ApplyChangeList(window, ctx, &list, &record, 1);
      SetItemValue(kIdcBindShift, kMarginModeParallel);
      UpdateAutoZoom(window, ctx, kIdcBindShift);
      RefreshAfterApply(window, ctx, control, list, record);
      Show(window, restext::Text(kStrRasterBindMargin), restext::Text(kStrBindMarginCaption), kInfo);
      return;
    }
    RevertChange(window, ctx, list);
    Show(window, ControlFormat(kStrRasterConflict, control), caption, kInfo);
    return;
  }
  const int16_t n = CountReportableChanges(window, ctx, record);
  std::u16string text;
  if (n != 0) text = restext::Text(kStrGraphicsHead);
  text += Lines(record, Filter::GraphicsMode);
  if (n == 0) {
    text += restext::Text(kStrGraphicsChecked) + restext::Text(kStrCheckSettings);
    AppendInsertConflictNote(window, ctx, list, record, text);
  } else {
    AppendInsertConflictNote(window, ctx, list, record, text);
    text += restext::Text(kStrGraphicsChanged) + restext::Text(kStrCheckSettings);
  }
  Show(window, text, caption, kInfo);
}

void ShowCoverOffMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                         const ChangeRecord& record) {
  Show(window, ControlFormat(kStrCoverOff, control), restext::Text(kStrCoverCaption), kInfo);
  SetItemValue(control, 0);
  EvaluateEnableRules(window, ctx);
  ApplyEnableStates(window, ctx);
  RefreshInsertList(window, ctx, list, record);
  InvalidateInsertListView(window, ctx);
  RefreshPreviewsAfterChange(window, ctx);
  if (GetItemPage(control) == ctx->ActiveDialogId) DispatchItemChange(window, control, 0);
}

void ShowCoverRevertMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                            const ChangeRecord&) {
  Show(window, ControlFormat(kStrCoverOff, control), restext::Text(kStrCoverCaption), kInfo);
  RevertChange(window, ctx, list);
}

uint32_t ShowRadioChangeNotice(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                               const ChangeRecord& record) {
  Show(window, ChangedText(window, ctx, kStrChangedHead, control, list, record),
       ControlFormat(kStrChangeCaption, control), kInfo);
  return 1;
}

void ShowRefusalMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                        const ChangeRecord& record) {
  std::u16string text = ControlFormat(kStrRefusedHead, control);
  // One line "   %s : %s\n" per blocking setting, whatever the captions' length.
  for (const BlockingSetting& b : record.blocking)
    text += u"   " + Caption(b.item) + u" : " + ValueText(b.item, b.value) + u"\n";
  RevertChange(window, ctx, list);
  Show(window, text, ControlFormat(kStrChangeCaption, control), kInfo);
}

uint32_t AskForcedChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                          const ChangeRecord& record) {
  std::u16string text = ChangedText(window, ctx, kStrChangedHead, control, list, record) + restext::Text(kStrAskTail);
  if (Show(window, text, ControlFormat(kStrChangeCaption, control), MB_YESNO | MB_ICONINFORMATION) == IDYES) return 1;
  RevertChange(window, ctx, list);
  return 0;
}

uint32_t AskCustomSizeChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                              const ChangeRecord& record) {
  const bool forced = CountReportableChanges(window, ctx, record) != 0;
  if (!forced && !list.entries.empty() && list.entries[0].oldValue == list.entries[0].newValue) return 1;
  std::u16string text = forced ? ChangedText(window, ctx, kStrCustomSizeHead, control, list, record)
                               : ControlFormat(kStrCustomSizeAsk, control);
  if (Show(window, text, restext::Text(kStrCustomSizeCaption), MB_YESNO | MB_ICONINFORMATION) == IDYES) return 1;
  RevertChange(window, ctx, list);
  return 0;
}

uint32_t ShowBindMarginDialogChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                                     const ChangeRecord& record) {
  if (CountReportableChanges(window, ctx, record) != 0)
    Show(window, ChangedText(window, ctx, kStrBindMarginHead, control, list, record),
         restext::Text(kStrBindMarginCaption), kInfo);
  return 1;
}

uint32_t ShowInsertDefaultsDialogChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                                         const ChangeRecord& record) {
  if (CountReportableChanges(window, ctx, record) != 0)
    Show(window, ChangedText(window, ctx, kStrInsertDefaultsHead, control, list, record),
         restext::Text(kStrInsertDefaultsCaption), kInfo);
  return 1;
}

void ShowConflictMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                         const ChangeRecord& record) {
  std::u16string note;
  if (!AppendInsertConflictNote(window, ctx, list, record, note)) return;
  Show(window, note, control == 0 ? ProductCaption() : Caption(control), kInfo);
}

void ShowDeferredChangeMessage(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record) {
  ctx->SolverMode = kSolverStart;
  const int16_t n = CountReportableChanges(window, ctx, record);
  if (record.kind == RESOLVE_UNRESOLVED_START) {
    ShowUnresolvedMessage(window, ctx, list, record);
  } else if (n == 0) {
    ShowConflictMessage(window, ctx, 0, list, record);
  } else {
    std::u16string text = restext::Text(kStrStartHead) + Lines(record, Filter::Deferred);
    AppendInsertConflictNote(window, ctx, list, record, text);
    Show(window, text, ProductCaption(), kInfo);
  }
  ctx->SolverMode = kSolverAtRest;
}

void ShowRecallMessage(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record) {
  const bool fits = record.customSizeFit != 0;
  const std::u16string caption = restext::Text(kStrRecallCaption);
  if (CountReportableChanges(window, ctx, record) == 0) {
    std::u16string text = fits ? u"" : restext::Text(kStrRecallSizeOnly);
    std::u16string note;
    const bool noted = AppendInsertConflictNote(window, ctx, list, record, note) != 0;
    if (noted) text += (fits ? u"" : restext::Text(kStrRecallNoteHead)) + note + u"\n";
    if (!fits || noted) Show(window, text, caption, kInfo);
    return;
  }
  std::u16string text = restext::Text(kStrRecallHead) + Lines(record, Filter::Recall) + restext::Text(kStrRecallTail);
  if (!fits) text += restext::Text(kStrRecallZoom);
  AppendInsertConflictNote(window, ctx, list, record, text);
  text += u"\n";
  Show(window, text, caption, kInfo);
}

void ShowBindingMarginNotice(HWND window, UiContext* ctx) {
  if (!ctx->pendingNotice) return;
  ctx->pendingNotice = 0;
  WCHAR text[3072] = {};
  const RulesHooks& hooks = GetRulesHooks();
  if (hooks.bindMarginAdjustText && hooks.bindMarginAdjustText(window, ctx, text, 3072)) Show(window, text, restext::Text(kStrBindMarginCaption), kInfo);
}

void ShowInsertEntryNotice(HWND window, UiContext* ctx) {
  if (!ctx->pendingNotice) return;
  ctx->pendingNotice = 0;
  uint16_t mode = 0;
  uint32_t flags[4] = {};
  if (!ctx->insertTable || !GetInsertWorkNotice(ctx, &mode, flags) || mode != 2) return;
  if (!(flags[0] || flags[1] || flags[2] || flags[3])) return;
  std::u16string text = restext::Text(kStrInsertEntryHead);
  auto line = [&](uint16_t item) {
    text += restext::Format(kStrValueLine, Caption(item).c_str(), ValueText(item, GetItemValue(item)).c_str());
  };
  if (flags[0]) line(kIdcSheetPrintTypeList);
  if (flags[1]) line(kIdcSheetTrayList);
  if (flags[2] && GetItemValue(kIdcSheetPrintTypeList) == 3) line(kIdcSheetBindingList);
  if (flags[3]) line(kIdcSheetIndexPaperCheck);
  Show(window, text, restext::Text(kStrInsertEntryCaption), kInfo);
}
