// An entry of the working insert table from the Cover page's Add and Edit to
// the insert sheet dialog and back: the work block prepared from the
// selected row or the defaults (with the rules that move a prohibited tray,
// print type or binding and keep index paper off), the dialog's result
// committed into the table, and the paper types of the manual tray that the
// committed entry needs.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "settings/byteimage.h"
#include "settings/listgroup.h"
#include "settings/option_ids.h"
#include "settings/option_engine.h"
#include "settings/strres.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/insert_entry_rules.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"
#include "win/commctrl.h"

namespace {

constexpr DWORD kInsertCaption = 20157;
constexpr uint16_t kDocumentTray = 4096;
constexpr const char16_t* kDefaultTabFace = u"ＭＳ Ｐゴシック";

std::u16string Str(DWORD id) {
  LPCWSTR s = StrGet(id);
  return s ? s : u"";
}

// Row - 1 of the first selected row after the summary row of the insert list view;
// -1 when none is selected.
int SelectedEntryRow(HWND page) {
  HWND list = page ? GetDlgItem(page, kIdcCoverInsertList) : nullptr;
  if (!list) return -1;
  const auto row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, 0, MAKELPARAM(LVNI_SELECTED, 0)));
  return row >= 1 ? row - 1 : -1;
}

void TakeItemDefault(uint16_t item) {
  const int16_t d = GetItemDefault(item);
  if (d >= 0) SetItemValue(item, static_cast<uint16_t>(d));
}

// The entry's tab-text settings into the object, and back.
void TabTextFromEntry(UiContext* ctx, const InsertEntry& e) {
  SetListChoice(ctx->lpTabTextOrient, e.TabTextOrient);
  SetListChoice(ctx->lpTabTextAlign, e.TabTextAlign);
  std::fill(std::begin(ctx->TabTextFontName), std::end(ctx->TabTextFontName), u'\0');
  e.TabTextFontName.Get(ctx->TabTextFontName, std::size(ctx->TabTextFontName));
  SetListChoice(ctx->lpTabTextFontStyle, e.TabTextFontStyle);
  ctx->TabTextFontSize.current = e.TabTextFontSize;
}

void TabTextIntoEntry(const UiContext* ctx, InsertEntry& e) {
  e.TabTextOrient = Cur(ctx->lpTabTextOrient);
  e.TabTextAlign = Cur(ctx->lpTabTextAlign);
  WCHAR face[32] = {};
  CopyText16(face, std::size(face), ctx->TabTextFontName, std::size(ctx->TabTextFontName));
  e.TabTextFontName.Set(face);
  e.TabTextFontStyle = Cur(ctx->lpTabTextFontStyle);
  e.TabTextFontSize = ctx->TabTextFontSize.current;
}

void TabTextDefaults(UiContext* ctx) {
  for (OptionList* l : {ctx->lpTabTextOrient, ctx->lpTabTextAlign, ctx->lpTabTextFontStyle})
    if (l) SetListChoice(l, l->defaultValue);
  ctx->TabTextFontSize.current = ctx->TabTextFontSize.defaultValue;
  std::fill(std::begin(ctx->TabTextFontName), std::end(ctx->TabTextFontName), u'\0');
  CopyText16(ctx->TabTextFontName, std::size(ctx->TabTextFontName), kDefaultTabFace);
}

bool BothEnabled(uint16_t a, uint16_t b) { return IsItemEnabled(a) && IsItemEnabled(b); }

// Whether index paper must go off for the entry in the dialog's items.
bool IndexPaperRuledOut(UiContext* ctx, bool duplexPossible) {
  const uint16_t type = Cur(ctx->lpInterSheetListPRNType);
  bool staple = false;
  if (BothEnabled(kIdcSetupStapleCheck, kIdcSetupStapleList) ||
      BothEnabled(kIdcFinishingStapleCheck, kIdcFinishingStapleList)) {
    {
      ItemEnabledForTest test(ctx, kIdcSetupStapleList);
      staple = ItemValueProhibited(kIdcSetupStapleList);
    }
  }
  return (ctx->Mixplex_Check.current == 0 && duplexPossible) || type == 5 || staple ||
         (Cur(ctx->lpInterSheetListTray) == kSourceManualFeed && IsItemEnabled(kIdcCoverPaperTypeList) &&
          Cur(ctx->lpCoverMediaType) != kStockIndexPaper) ||
         BothEnabled(kIdcSetupPunchCheck, kIdcSetupPunchList) ||
         BothEnabled(kIdcFinishingPunchCheck, kIdcFinishingPunchList) ||
         BothEnabled(kIdcFinishingCombineCheck, kIdcFinishingCombineList) ||
         BothEnabled(kIdcFinishingCenterFinishCheck, kIdcFinishingCenterFinishList) || Cur(ctx->lpGraphicsMode) == 1;
}

}  // namespace

int PrepareInsertEntryDialog(HWND page, UiContext* ctx, int mode) {
  InsertWorkBlock* w = InsertWork(ctx);
  if (!w || !ctx->insertTable || (mode != kInsertAdd && mode != kInsertEdit)) return 0;
  BindItems(ctx);
  EvaluateEnableRules(page, ctx);
  const int count = std::min<int>(ctx->InterSheetListData_PageListNum, kISPageRows);
  if (mode == kInsertAdd && count >= kISPageRows) {
    MessageBoxW(page, Str(28585).c_str(), Str(kInsertCaption).c_str(), MB_ICONINFORMATION);
    return 0;
  }
  const bool duplex = InsertDuplexPossible();
  const int index = mode == kInsertEdit ? SelectedEntryRow(page) : count;
  if (index < 0 || (mode == kInsertEdit && index >= count)) return 0;

  std::memset(w, 0, sizeof *w);
  w->mode = static_cast<uint8_t>(mode);
  w->entryIndex = static_cast<int16_t>(index);
  w->conflictsBefore = CheckInsertEntries(page, ctx, 1);
  ctx->Mixplex_Check.current = ctx->InterSheetListData_Mixplex;
  if (mode == kInsertEdit) {
    const InsertEntry& e = InsertRows(ctx)[index];
    SetListChoice(ctx->lpInterSheetListPRNType, e.Type);
    SetListChoice(ctx->lpInterSheetListTray, e.Tray);
    SetListChoice(ctx->lpInterSheetListBinding, e.Binding);
    ctx->PrnTabIndex.current = e.PrnTabIndex == 1 ? 1 : 0;
    SetListChoice(ctx->lpPrnTabIndexNo, e.TabIndexAutoNo == 1 ? 0 : e.PrnTabIndexNo);
    TabTextFromEntry(ctx, e);
  } else {
    for (uint16_t item : {kIdcSheetPrintTypeList, kIdcSheetTrayList, kIdcSheetBindingList, kIdcSheetIndexPaperCheck,
                          kIdcSheetTabPositionList})
      TakeItemDefault(item);
    if (count == 0)
      TabTextDefaults(ctx);
    else
      LoadTabTextSetting(page, ctx);
  }

  constexpr uint16_t kItems[] = {kIdcSheetPrintTypeList, kIdcSheetTrayList, kIdcSheetBindingList,
                                 kIdcSheetIndexPaperCheck};
  uint32_t enabled[4];
  for (int i = 0; i < 4; ++i) enabled[i] = IsItemEnabled(kItems[i]);
  {
    InsertTestPaper paper(ctx);
    SetItemEnabled(kIdcSheetTrayList, 1);
    UpdateItemAvailability(ctx, kIdcSheetTrayList);
    if (MoveInsertTrayToAllowed()) w->forced[kForcedTray] = 1;
    SetItemEnabled(kIdcSheetPrintTypeList, 1);
    UpdateItemAvailability(ctx, kIdcSheetPrintTypeList);
    if (MoveInsertTypeToAllowed(duplex)) w->forced[kForcedType] = 1;
    SetItemEnabled(kIdcSheetBindingList, 1);
    UpdateItemAvailability(ctx, kIdcSheetBindingList);
    if (MoveInsertBindingToAllowed(ctx)) w->forced[kForcedBinding] = 1;
    SetItemEnabled(kIdcSheetIndexPaperCheck, 1);
    if (ctx->PrnTabIndex.current == 1) {
      if (ctx->Mixplex_Check.current == 1 && Cur(ctx->lpInterSheetListPRNType) == 3) {
        // Per-page two-sided: the two-sided print type becomes one-sided and
        // the tab is kept.
        SetItemValue(kIdcSheetPrintTypeList, 2);
        w->forced[kForcedType] = 1;
        w->forced[kForcedBinding] = 0;
      } else if (IndexPaperRuledOut(ctx, duplex)) {
        ctx->PrnTabIndex.current = 0;
        w->forced[kForcedIndexOff] = 1;
      }
    }
  }
  for (int i = 0; i < 4; ++i) SetItemEnabled(kItems[i], enabled[i]);
  for (uint16_t item : {kIdcSheetPrintTypeList, kIdcSheetTrayList, kIdcSheetBindingList})
    UpdateItemAvailability(ctx, item);
  UpdateItemAvailability(ctx, kIdcSetupStapleList);
  return 1;
}

int16_t CommitInsertEntry(HWND page, UiContext* ctx) {
  InsertWorkBlock* w = InsertWork(ctx);
  if (!w || !ctx->insertTable) return 0;
  const int index = w->entryIndex;
  const int count = std::min<int>(ctx->InterSheetListData_PageListNum, kISPageRows);
  // A row past the used ones, or a new row anywhere but at the end, would
  // leave a gap that the list and the job would read as the end of the table.
  if (index < 0 || index >= kISPageRows || (w->mode == kInsertAdd ? index != count : index >= count)) return 0;
  InsertEntry& e = InsertRows(ctx)[index];
  WCHAR text[129] = {};
  w->page.Get(text, std::size(text));
  e.Page.Set(text);
  e.Tray = Cur(ctx->lpInterSheetListTray);
  e.Type = Cur(ctx->lpInterSheetListPRNType);
  e.Binding = Cur(ctx->lpInterSheetListBinding);
  e.PrnTabIndex = ctx->PrnTabIndex.current;
  WCHAR tab[65] = {};
  w->tabText.Get(tab, std::size(tab));
  e.TabText.Set(tab);
  const uint16_t number = Cur(ctx->lpPrnTabIndexNo);
  e.PrnTabIndexNo = number;
  e.TabIndexAutoNo = number == 0 ? 1 : 0;
  TabTextIntoEntry(ctx, e);
  if (w->mode == kInsertAdd) ctx->InterSheetListData_PageListNum = static_cast<uint16_t>(count + 1);
  return AdjustPaperTypesForInsert(page, ctx);
}

int16_t AdjustPaperTypesForInsert(HWND page, UiContext* ctx) {
  InsertWorkBlock* w = InsertWork(ctx);
  if (!w || !ctx->insertTable || w->entryIndex < 0 || w->entryIndex >= kISPageRows) return 0;
  const InsertEntry& e = InsertRows(ctx)[w->entryIndex];
  const uint16_t oldType = Cur(ctx->lpMediaType), oldCover = Cur(ctx->lpCoverMediaType);
  BindItems(ctx);
  EvaluateEnableRules(page, ctx);
  const uint16_t source = Cur(ctx->lpMediaSource);
  bool manualProhibited = false;
  if (e.Tray == kSourceManualFeed) {
    {
      ItemEnabledForTest test(ctx, kIdcSheetTrayList);
      ItemOptions o = GetItemOptions(kIdcSheetTrayList);
      const int i = o.find(kSourceManualFeed);
      manualProhibited = i >= 0 && o.state(i) == OPTSTATE_PROHIBITED;
    }
    if (manualProhibited) {
      SetListChoice(ctx->lpCoverMediaType, 1);
      if (source == kSourceManualFeed) SetListChoice(ctx->lpMediaType, 1);
    }
  }
  if (e.Tray == kDocumentTray && source == kSourceManualFeed) {
    if (Cur(ctx->lpCoverMediaType) != Cur(ctx->lpMediaType)) SetListChoice(ctx->lpCoverMediaType, Cur(ctx->lpMediaType));
  } else if (e.Tray == kSourceManualFeed && source == kSourceManualFeed && Cur(ctx->lpCoverMediaType) != Cur(ctx->lpMediaType)) {
    SetListChoice(ctx->lpMediaType, Cur(ctx->lpCoverMediaType));
  }
  if ((e.Tray == kSourceManualFeed || (e.Tray == kDocumentTray && source == kSourceManualFeed)) && e.PrnTabIndex == 1) {
    SetListChoice(ctx->lpCoverMediaType, kStockIndexPaper);
    if (source == kSourceManualFeed) SetListChoice(ctx->lpMediaType, kStockIndexPaper);
  }
  const int16_t after = CheckInsertEntries(page, ctx, 1);
  const int growth = after - w->conflictsBefore;
  const bool typeChanged = Cur(ctx->lpMediaType) != oldType, coverChanged = Cur(ctx->lpCoverMediaType) != oldCover;
  if (!manualProhibited && !typeChanged && !coverChanged) return after;
  std::u16string text = Str(28582);
  auto line = [&](uint16_t item, uint16_t value) {
    const WCHAR* caption = GetItemCaption(item);
    const WCHAR* valueCaption = GetValueCaption(item, value);
    text += FormatStr(22310, caption ? caption : u"", valueCaption ? valueCaption : u"");
  };
  if (typeChanged) line(kIdcSetupPaperTypeList, Cur(ctx->lpMediaType));
  if (coverChanged) line(kIdcCoverPaperTypeList, Cur(ctx->lpCoverMediaType));
  if (growth > 0) {
    if (typeChanged || coverChanged) text += Str(28583);
    text += Str(28584);
  }
  MessageBoxW(page, text.c_str(), Str(kInsertCaption).c_str(), MB_ICONINFORMATION);
  return after;
}
