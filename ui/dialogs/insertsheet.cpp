// The insert sheet dialog (2400): one entry of the working insert table of
// the Cover page. Its pages (checked and written in sorted form into the
// work block on OK), print type, tray and binding; index (tab) paper with its
// tab text and tab position, and the reasons that keep index paper off.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "settings/pagelist.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/insert_entry_rules.h"
#include "ui/rules/items.h"
#include "ui/rules/messages.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"

namespace {

constexpr DWORD kCaption = 20157;
constexpr int kPageChars = 128;
constexpr int kTabChars = 64;
constexpr int kMaxPages = 9999;
constexpr uint16_t kDocumentTray = 4096;

struct InsertSheetState {
  DlgHead head;
};

InsertSheetState* StateOf(HWND dlg) { return dlg ? DlgState<InsertSheetState>(dlg) : nullptr; }

std::u16string Str(DWORD id) {
  LPCWSTR s = StrGet(id);
  return s ? s : u"";
}

uint16_t TabCount(const UiContext* ctx) { return Cur(ctx->lpTabIndexNum); }

// Refills a combo of the entry: every option judged against the paper of the
// entry (the tab position also against the number of tabs), the allowed ones
// listed. A value that is no longer allowed falls back to the default; the
// tray falls back to the first allowed tray instead.
void FillEntryCombo(HWND dlg, UiContext* ctx, uint16_t item, OptionList* list) {
  if (!list) return;
  const bool tabPosition = item == kIdcSheetTabPositionList;
  // The tab position is judged by the number of tabs alone.
  std::optional<InsertTestPaper> paper;
  if (!tabPosition) paper.emplace(ctx, false);
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i) {
    items[i].listIndex = i;
    items[i].state = OPTSTATE_ALLOWED;
    UpdateOptionAvailability(ctx, item, i);
    if (tabPosition && items[i].value > TabCount(ctx)) items[i].state = OPTSTATE_PROHIBITED;
    if (items[i].state == OPTSTATE_PROHIBITED) items[i].listIndex = kOptionItemHidden;
  }
  SendDlgItemMessageW(dlg, item, CB_RESETCONTENT, 0, 0);
  int firstAllowed = -1;
  for (uint16_t i = 0; i < list->count; ++i) {
    if (items[i].state != OPTSTATE_ALLOWED) continue;
    if (firstAllowed < 0) firstAllowed = i;
    WCHAR name[kOptionNameUnits + 1] = {};
    std::memcpy(name, items[i].name, sizeof items[i].name);
    const LRESULT at = SendDlgItemMessageW(dlg, item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessageW(dlg, item, CB_SETITEMDATA, static_cast<WPARAM>(at), items[i].value);
  }
  int16_t pos = FindComboIndex(list, static_cast<int16_t>(list->current));
  if (pos < 0) {
    if (item == kIdcSheetTrayList && firstAllowed >= 0) {
      SetListChoice(list, items[firstAllowed].value);
      pos = 0;
    } else {
      SetListChoice(list, list->defaultValue);
      pos = item == kIdcSheetTrayList ? -1 : FindComboIndex(list, static_cast<int16_t>(list->current));
    }
  }
  SendDlgItemMessageW(dlg, item, CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
}

// The tab-position captions: "automatic", then "i/n" for n tabs.
void WriteTabPositionCaptions(UiContext* ctx) {
  OptionList* list = ctx->lpPrnTabIndexNo;
  if (!list) return;
  OptionItem* items = list->Items();
  for (uint16_t i = 0; i < list->count; ++i) {
    std::u16string caption;
    if (i == 0) {
      caption = Str(28531);
    } else {
      WCHAR text[32] = {};
      wsprintfW(text, u"%d/%d", i, TabCount(ctx));
      caption = text;
    }
    std::memset(items[i].name, 0, sizeof items[i].name);
    std::copy_n(caption.data(), std::min<size_t>(caption.size(), kOptionNameUnits - 1), items[i].name);
    if (items[i].value > TabCount(ctx)) items[i].state = OPTSTATE_PROHIBITED;
  }
}

bool PagesHaveSeparators(HWND dlg) {
  const std::u16string text = DlgItemText(dlg, kIdcSheetPagesEdit, kPageChars + 1);
  return text.find_first_of(u",-") != std::u16string::npos;
}

std::u16string ValueLine(uint16_t item, uint16_t value) {
  const WCHAR* caption = GetItemCaption(item);
  const WCHAR* valueCaption = GetValueCaption(item, value);
  return FormatStr(22310, caption ? caption : u"", valueCaption ? valueCaption : u"");
}

// Tells why index paper cannot be turned on; true when it told anything.
bool InsertSheetConflictText(HWND dlg, UiContext* ctx) {
  BindItems(ctx);
  const bool layout = ctx->Layout_Check2.current == 1, pod = ctx->POD_Check.current == 1;
  const uint16_t type = Cur(ctx->lpInterSheetListPRNType), tray = Cur(ctx->lpInterSheetListTray);
  std::u16string lines;
  if (tray == kDocumentTray) lines += ValueLine(kIdcSheetTrayList, tray);
  if (type == 3 || type == 5) lines += ValueLine(kIdcSheetPrintTypeList, type);
  const bool stapleConflict = InsertStapleConflict(ctx);
  if (layout && ctx->Staple_Check.current == 1 && stapleConflict)
    lines += ValueLine(kIdcSetupStapleList, Cur(ctx->lpStaple));
  if (pod && ctx->POD_Staple_Check.current == 1 && stapleConflict)
    lines += ValueLine(kIdcFinishingStapleList, Cur(ctx->lpStaple));
  if (layout && ctx->Punch_Check.current == 1) lines += ValueLine(kIdcSetupPunchCheck, ctx->Punch_Check.current);
  if (pod && ctx->POD_Punch_Check.current == 1)
    lines += ValueLine(kIdcFinishingPunchCheck, ctx->POD_Punch_Check.current);
  if (pod && ctx->POD_OnePerSheet_Check.current == 1)
    lines += ValueLine(kIdcFinishingCombineCheck, ctx->POD_OnePerSheet_Check.current);
  if (pod && ctx->CenterFinish_Check.current == 1)
    lines += ValueLine(kIdcFinishingCenterFinishCheck, ctx->CenterFinish_Check.current);
  if (InsertDuplexOn(ctx) && ctx->Mixplex_Check.current == 0) {
    if (!layout)
      lines += ValueLine(kIdcFinishingDuplexCheck, ctx->POD_Duplex_Check.current);
    else if (ctx->Duplex_Check.current == 1)
      lines += ValueLine(kIdcSetupDuplexCheck, ctx->Duplex_Check.current);
    else
      lines += ValueLine(kIdcFinishingDuplexCheck, ctx->POD_Duplex_Check.current);
  }
  if (Cur(ctx->lpGraphicsMode) == 1) lines += ValueLine(kIdcImageRasterMode, Cur(ctx->lpGraphicsMode));
  std::u16string text;
  if (!lines.empty()) text = Str(28532) + lines;
  if (PagesHaveSeparators(dlg)) {
    if (!lines.empty()) text += Str(28533);
    text += Str(28515);
  }
  if (text.empty()) return false;
  MessageBoxW(dlg, text.c_str(), Str(kCaption).c_str(), MB_ICONINFORMATION);
  return true;
}

// Index paper off: the tray, print type and binding that index paper kept
// allowed move to allowed values when they are prohibited now; the user is
// told what moved.
void InsertSheetReleaseIndexPaper(HWND dlg, UiContext* ctx) {
  BindItems(ctx);
  EvaluateEnableRules(dlg, ctx);
  const bool duplex = InsertDuplexPossible();
  ctx->Mixplex_Check.current = ctx->InterSheetListData_Mixplex;
  bool moved[3] = {};
  {
    InsertTestPaper paper(ctx, false);
    {
      ItemEnabledForTest t(ctx, kIdcSheetTrayList);
      moved[0] = MoveInsertTrayToAllowed();
    }
    {
      ItemEnabledForTest t(ctx, kIdcSheetPrintTypeList);
      moved[1] = MoveInsertTypeToAllowed(duplex);
    }
    {
      ItemEnabledForTest t(ctx, kIdcSheetBindingList);
      moved[2] = MoveInsertBindingToAllowed(ctx);
    }
  }
  for (uint16_t item : {kIdcSheetPrintTypeList, kIdcSheetTrayList, kIdcSheetBindingList})
    UpdateItemAvailability(ctx, item);
  const uint16_t type = Cur(ctx->lpInterSheetListPRNType);
  if (!moved[0] && !moved[1] && !(moved[2] && type == 3)) return;
  std::u16string text = Str(28535);
  if (moved[0]) text += ValueLine(kIdcSheetTrayList, Cur(ctx->lpInterSheetListTray));
  if (moved[1]) text += ValueLine(kIdcSheetPrintTypeList, type);
  if (moved[2] && type == 3) text += ValueLine(kIdcSheetBindingList, Cur(ctx->lpInterSheetListBinding));
  MessageBoxW(dlg, text.c_str(), Str(kCaption).c_str(), MB_ICONINFORMATION);
}

// The print-type group of a row: 0, 6, 1 and 5 each their own, the rest together.
int TypeGroup(uint16_t type) { return type == 0 || type == 6 || type == 1 || type == 5 ? type : -1; }

bool PagesFail(HWND dlg, uint8_t kind, uint8_t field) {
  MessageBeep(MB_ICONEXCLAMATION);
  if (kind) ShowPageListError(dlg, kCaption, kind, field);
  RefocusInvalidEdit(dlg, kIdcSheetPagesEdit);
  return false;
}

// Checks the page edit and writes its sorted form into the work block. On
// OK (validating) an empty list and pages that another entry of the same
// print-type group already has are refused too.
bool InsertSheetParsePages(HWND dlg, UiContext* ctx, bool validating) {
  InsertWorkBlock* w = InsertWork(ctx);
  if (!w || !ctx->insertTable) return false;
  const std::u16string text = DlgItemText(dlg, kIdcSheetPagesEdit, kPageChars + 1);
  if (text.empty() && validating) return PagesFail(dlg, PAGELIST_BAD_CHAR, 1);
  if (const uint8_t kind = ValidatePageList(text.c_str(), static_cast<int16_t>(text.size()), 4))
    return PagesFail(dlg, kind, 1);
  if (ctx->PrnTabIndex.current == 1 && text.find_first_of(u",-") != std::u16string::npos)
    return PagesFail(dlg, PAGELIST_BAD_CHAR, 4);
  std::vector<int16_t> own(kMaxPages);
  const int n = text.empty() ? 0 : PageListFromText(text.c_str(), own.data(), kMaxPages);
  if (n < 0) return PagesFail(dlg, PAGELIST_OUT_OF_RANGE, 1);
  // A text that names no page ("5-") would be stored as an empty list.
  if (n == 0 && !text.empty()) return PagesFail(dlg, PAGELIST_BAD_RANGE, 1);
  own.resize(static_cast<size_t>(n));

  std::vector<int16_t> all;
  std::vector<int16_t> row(kMaxPages);
  const int group = TypeGroup(Cur(ctx->lpInterSheetListPRNType));
  const auto* rows = InsertRows(ctx);
  const int count = std::min<int>(ctx->InterSheetListData_PageListNum, kInsertTableRows);
  for (int i = 0; i < count; ++i) {
    if (w->mode != kInsertAdd && i == w->entryIndex) continue;
    if (TypeGroup(rows[i].Type) != group) continue;
    WCHAR page[130] = {};
    rows[i].Page.Get(page, std::size(page));
    const int k = PageListFromText(page, row.data(), kMaxPages);
    if (k <= 0) continue;
    if (all.size() + static_cast<size_t>(k) > kMaxPages) return PagesFail(dlg, PAGELIST_OUT_OF_RANGE, 1);
    all.insert(all.end(), row.begin(), row.begin() + k);
  }
  if (all.size() + own.size() > kMaxPages) return PagesFail(dlg, PAGELIST_OUT_OF_RANGE, 1);
  all.insert(all.end(), own.begin(), own.end());
  if (validating) {
    int16_t twice[6] = {};
    if (const int16_t k = CollectDuplicatePages(all.data(), static_cast<int16_t>(all.size()), twice, 6)) {
      MessageBeep(MB_ICONEXCLAMATION);
      ShowDuplicatePagesMessage(dlg, kCaption, twice, k);
      RefocusInvalidEdit(dlg, kIdcSheetPagesEdit);
      return false;
    }
  }
  PageListSort(own.data(), n);
  WCHAR sorted[130] = {};
  if (n > 0 && !PageListToText(own.data(), n, sorted, 130)) return PagesFail(dlg, PAGELIST_OUT_OF_RANGE, 1);
  w->page.Set(sorted);
  return true;
}

LRESULT CALLBACK InsertPagesEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dlg = GetParent(edit);
  InsertSheetState* s = StateOf(dlg);
  if (s && msg == WM_KILLFOCUS && LeaveCheckApplies(edit, wp) && !InsertSheetParsePages(dlg, s->head.ctx, false))
    return 0;
  if (s && msg == WM_CHAR && !IsPassingControlChar(wp)) {
    if (s->head.ctx->PrnTabIndex.current == 1 && (wp == u',' || wp == u'-')) return RefuseKey();
    WCHAR text[kPageChars + 2] = {};
    GetWindowTextW(edit, text, kPageChars + 1);
    const auto selection = static_cast<uint32_t>(SendMessageW(edit, EM_GETSEL, 0, 0));
    WCHAR next[kPageChars + 2] = {};
    const int16_t n = ReplaceSelectionWithChar(text, next, kPageChars + 1, selection, static_cast<uint16_t>(wp));
    if (n <= 0 || ValidatePageList(next, n, 4) != PAGELIST_OK) return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

LRESULT CALLBACK TabTextEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  return CallSavedEditProc(edit, msg, wp, lp);
}

void SetLiveTabText(UiContext* ctx, const std::u16string& text) {
  InsertWorkBlock* w = InsertWork(ctx);
  if (w) w->liveTabText.Set(text.substr(0, kTabChars).c_str());
}

std::u16string LiveTabText(UiContext* ctx) {
  InsertWorkBlock* w = InsertWork(ctx);
  if (!w) return u"";
  WCHAR text[kTabChars + 1] = {};
  w->liveTabText.Get(text, std::size(text));
  return text;
}

void InvalidatePreviews(HWND dlg, UiContext* ctx) {
  InvalidateInsertPreview(dlg, kIdcSheetPreview, ctx);
  InvalidateTabPreview(dlg, kIdcSheetTabPreview, ctx);
}

void InsertSheetInitDialog(HWND dlg, UiContext* ctx) {
  InstallFeatureDialogRoutines();
  InsertSheetState* s = AllocDlgState<InsertSheetState>(dlg, ctx);
  InsertWorkBlock* w = InsertWork(ctx);
  if (!s || !w || !ctx->insertTable) return;
  BindItems(ctx);
  SendDlgItemMessageW(dlg, kIdcSheetPagesEdit, EM_LIMITTEXT, kPageChars, 0);
  SendDlgItemMessageW(dlg, kIdcSheetTabTextEdit, EM_LIMITTEXT, kTabChars, 0);
  if (w->mode == kInsertEdit && w->entryIndex >= 0 && w->entryIndex < static_cast<int>(kInsertTableRows)) {
    const InsertEntry& e = InsertRows(ctx)[w->entryIndex];
    SetDlgItemTextW(dlg, kIdcSheetPagesEdit, e.Page.Str().c_str());
    const std::u16string tab = e.TabText.Str();
    SetDlgItemTextW(dlg, kIdcSheetTabTextEdit, tab.c_str());
    SetLiveTabText(ctx, tab);
  } else {
    SetLiveTabText(ctx, u"");
  }
  WriteTabPositionCaptions(ctx);
  RefreshWord(ctx, kRefreshInsertSheet) = 0x3E;
  InsertSheetEnableControls(dlg, ctx);
  CheckDlgButton(dlg, kIdcSheetIndexPaperCheck, ctx->PrnTabIndex.current == 1 ? BST_CHECKED : BST_UNCHECKED);
  std::u16string group = Str(20158);
  if (const OptionList* lists = ctx->lpInterSheetList) {
    const int16_t i = FindOptionIndex(lists, static_cast<int16_t>(lists->current));
    if (i >= 0) {
      const WCHAR* name = lists->Items()[i].name;
      group.append(name, std::find(name, name + kOptionNameUnits, u'\0'));
    }
  }
  SetDlgItemTextW(dlg, kIdcSheetGroup, group.c_str());
  SubclassDlgEdit(dlg, kIdcSheetPagesEdit, InsertPagesEditProc);
  SubclassDlgEdit(dlg, kIdcSheetTabTextEdit, TabTextEditProc);
  ctx->pendingNotice = 1;
  s->head.busy = 0;
}

void EndInsertSheet(HWND dlg, UiContext* ctx, int id) {
  if (ctx) SetLiveTabText(ctx, u"");
  FreeDialogState(dlg);
  EndDialog(dlg, id);
}

// The binding that goes with a newly chosen print type.
void TakeBindingForType(UiContext* ctx, uint16_t type) {
  uint16_t binding = 1;
  if (type == 3) binding = InsertDuplexOn(ctx) ? (Cur(ctx->lpDuplex) == 2 ? 2 : 3) : 2;
  SetListChoice(ctx->lpInterSheetListBinding, binding);
}

void MarkDirtyAll(HWND dlg, std::initializer_list<uint16_t> items) {
  for (uint16_t item : items) InsertSheetMarkDirty(dlg, item, 0);
}

void InsertSheetOnCommand(HWND dlg, InsertSheetState* s, int id, int code) {
  UiContext* ctx = s->head.ctx;
  ctx->ActiveDialogId = kDlgInsertSheet;
  switch (id) {
    case kIdcSheetPrintTypeList:
    case kIdcSheetTrayList:
    case kIdcSheetBindingList:
    case kIdcSheetTabPositionList: {
      if (code != CBN_SELCHANGE) return;
      OptionList* list = id == kIdcSheetPrintTypeList   ? ctx->lpInterSheetListPRNType
                         : id == kIdcSheetTrayList ? ctx->lpInterSheetListTray
                         : id == kIdcSheetBindingList ? ctx->lpInterSheetListBinding
                                      : ctx->lpPrnTabIndexNo;
      uint16_t value = 0;
      if (!ComboChosenValue(dlg, id, list, &value)) return;
      SetListChoice(list, value);
      if (id == kIdcSheetPrintTypeList) {
        TakeBindingForType(ctx, value);
        if (value == 5) SetListChoice(ctx->lpInterSheetListTray, kDocumentTray);
        MarkDirtyAll(dlg, {kIdcSheetPrintTypeList, kIdcSheetTrayList, kIdcSheetBindingList, kIdcSheetIndexPaperCheck});
        InvalidatePreviews(dlg, ctx);
      } else if (id == kIdcSheetTrayList) {
        MarkDirtyAll(dlg, {kIdcSheetTrayList, kIdcSheetPrintTypeList, kIdcSheetBindingList, kIdcSheetIndexPaperCheck});
      } else if (id == kIdcSheetBindingList) {
        InsertSheetMarkDirty(dlg, kIdcSheetBindingList, 0);
        InvalidateInsertPreview(dlg, kIdcSheetPreview, ctx);
      } else {
        InsertSheetMarkDirty(dlg, kIdcSheetTabPositionList, 0);
      }
      return;
    }
    case kIdcSheetIndexPaperCheck:
      if (ctx->PrnTabIndex.current == 1) {
        ctx->PrnTabIndex.current = 0;
        InsertSheetReleaseIndexPaper(dlg, ctx);
      } else if (!InsertSheetConflictText(dlg, ctx)) {
        ctx->PrnTabIndex.current = 1;
      }
      MarkDirtyAll(dlg, {kIdcSheetIndexPaperCheck, kIdcSheetTrayList, kIdcSheetPrintTypeList, kIdcSheetBindingList});
      InvalidateTabPreview(dlg, kIdcSheetTabPreview, ctx);
      return;
    case kIdcSheetTabTextEdit:
      if (code != EN_CHANGE) return;
      SetLiveTabText(ctx, DlgItemText(dlg, kIdcSheetTabTextEdit, kTabChars + 1));
      EnableWindow(GetDlgItem(dlg, kIdcSheetTabTextButton), ctx->PrnTabIndex.current == 1 && !LiveTabText(ctx).empty());
      InvalidateTabPreview(dlg, kIdcSheetTabPreview, ctx);
      return;
    case kIdcSheetTabTextButton:
      OpenFeatureDialog(dlg, kDlgTabText, reinterpret_cast<LPARAM>(ctx));
      ctx->ActiveDialogId = kDlgInsertSheet;
      InvalidateTabPreview(dlg, kIdcSheetTabPreview, ctx);
      MarkSheetChanged(dlg);
      return;
    case kIdcSheetHelp:
      WinHelpW(dlg, DialogHelpFile().c_str(), HELP_CONTEXT, 3108);
      return;
    case IDOK: {
      s->head.busy = 2;
      const bool ok = InsertSheetParsePages(dlg, ctx, true);
      s->head.busy = 0;
      if (!ok) return;
      InsertWorkBlock* w = InsertWork(ctx);
      w->tabText.Set(DlgItemText(dlg, kIdcSheetTabTextEdit, kTabChars + 1).substr(0, kTabChars).c_str());
      EndInsertSheet(dlg, ctx, IDOK);
      return;
    }
    case IDCANCEL:
      EndInsertSheet(dlg, ctx, IDCANCEL);
      return;
    default:
      return;
  }
}

}  // namespace

void InsertSheetEnableControls(HWND dlg, UiContext* ctx) {
  if (!ctx) {
    InsertSheetState* s = StateOf(dlg);
    if (!s) return;
    ctx = s->head.ctx;
  }
  if (!dlg) return;
  uint32_t& word = RefreshWord(ctx, kRefreshInsertSheet);
  auto enable = [&](int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE); };
  if (word & 0x02) {
    word &= ~0x02u;
    FillEntryCombo(dlg, ctx, kIdcSheetPrintTypeList, ctx->lpInterSheetListPRNType);
    const bool twoSided = Cur(ctx->lpInterSheetListPRNType) == 3;
    enable(kIdcSheetBindingLabel, twoSided);
    enable(kIdcSheetBindingList, twoSided);
  }
  if (word & 0x04) {
    word &= ~0x04u;
    FillEntryCombo(dlg, ctx, kIdcSheetTrayList, ctx->lpInterSheetListTray);
    enable(kIdcSheetTrayLabel, Cur(ctx->lpInterSheetListPRNType) != 5);
    enable(kIdcSheetTrayList, Cur(ctx->lpInterSheetListPRNType) != 5);
  }
  if (word & 0x08) {
    word &= ~0x08u;
    FillEntryCombo(dlg, ctx, kIdcSheetBindingList, ctx->lpInterSheetListBinding);
  }
  if (word & 0x10) {
    word &= ~0x10u;
    const bool index = ctx->PrnTabIndex.current == 1;
    ShowWindow(GetDlgItem(dlg, kIdcSheetTabPreview), index ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dlg, kIdcSheetPreview), index ? SW_HIDE : SW_SHOW);
    for (int id : {kIdcSheetTabTextLabel, kIdcSheetTabTextEdit, kIdcSheetTabPositionLabel, kIdcSheetTabPositionList})
      enable(id, index);
    enable(kIdcSheetTabTextButton, index && !LiveTabText(ctx).empty());
    CheckDlgButton(dlg, kIdcSheetIndexPaperCheck, index ? BST_CHECKED : BST_UNCHECKED);
  }
  if (word & 0x20) {
    word &= ~0x20u;
    FillEntryCombo(dlg, ctx, kIdcSheetTabPositionList, ctx->lpPrnTabIndexNo);
  }
  enable(kIdcSheetIndexPaperCheck, !InsertIndexPaperBarred(ctx));
}

void InsertSheetMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  InsertSheetState* s = StateOf(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshInsertSheet);
  word = 0;
  switch (control) {
    case kIdcSheetPrintTypeList: word |= 0x02; break;
    case kIdcSheetTrayList: word |= 0x04; break;
    case kIdcSheetBindingList: word |= 0x08; break;
    case kIdcSheetIndexPaperCheck: word |= 0x10; break;
    case kIdcSheetTabPositionList: word |= 0x20; break;
    default: break;
  }
  InsertSheetEnableControls(dlg, s->head.ctx);
}

INT_PTR CALLBACK InsertSheetDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    InsertSheetInitDialog(dlg, reinterpret_cast<UiContext*>(lp));
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  InsertSheetState* s = StateOf(dlg);
  switch (msg) {
    case WM_DRAWITEM: {
      if (!s) return FALSE;
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (wp == kIdcSheetPreview) DrawInsertPreview(dlg, item, s->head.ctx);
      else if (wp == kIdcSheetTabPreview) DrawTabPreview(dlg, item, s->head.ctx, kIdcSheetTabPreview);
      else if (wp == kIdcSheetMessageTrigger) ShowInsertEntryNotice(dlg, s->head.ctx);
      else return FALSE;
      return TRUE;
    }
    case WM_COMMAND:
      if (!s) {
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndInsertSheet(dlg, nullptr, LOWORD(wp));
        return TRUE;
      }
      InsertSheetOnCommand(dlg, s, LOWORD(wp), HIWORD(wp));
      return TRUE;
    default:
      return FALSE;
  }
}
