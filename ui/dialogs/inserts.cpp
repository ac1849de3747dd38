// The insert defaults dialog (2430): renames the current named insert list and
// switches per-page simplex/duplex for its inserts. The cover insertion dialog
// (2800): the tray of the inserted cover sheets and the pages they go before,
// with the two operations the Cover page uses to switch cover insertion off.
#include <algorithm>
#include <cstring>

#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/pagelist.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/lists.h"

namespace {

constexpr uint16_t kInsertListsFeature = 2;

std::u16string Str(DWORD id) {
  LPCWSTR s = StrGet(id);
  return s ? s : u"";
}

// ---- Insert defaults ---------------------------------------------------------

constexpr int kListNameChars = 16;

struct InsertDefaultsState {
  DlgHead head;
  uint16_t openingMixplex;
};

// The display name of option i of a list (empty when there is none).
std::u16string OptionName(const OptionList* list, int i) {
  if (!list || i < 0 || i >= list->count) return u"";
  const WCHAR* name = list->Items()[i].name;
  return std::u16string(name, std::find(name, name + kOptionNameUnits, u'\0'));
}

// The current named list as an index 0..9; -1 when the number names none.
int CurrentListIndex(const UiContext* ctx) {
  const int n = ctx->InterSheetListData_nCurrent;
  return n >= 1 && n <= kISListCount ? n - 1 : -1;
}

ISNamedList* CurrentNamedList(UiContext* ctx) {
  const int i = CurrentListIndex(ctx);
  if (i < 0 || !ctx->listGroup || !ctx->listGroup->interSheet || !ctx->listGroup->interSheet->lists) return nullptr;
  return &ctx->listGroup->interSheet->lists[i];
}

LRESULT CALLBACK InsertListNameEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR) {
    if (EditAtLimit(edit, kListNameChars, wp)) return RefuseKey();
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (wp == u' ' && start == 0) return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

bool ConfirmMixplexChange(HWND dlg, InsertDefaultsState* s, bool* confirmed) {
  UiContext* ctx = s->head.ctx;
  *confirmed = false;
  if (ctx->Mixplex_Check.current == s->openingMixplex || ctx->InterSheetListData_PageListNum == 0) return true;
  const std::u16string text = Str(28543) + Str(28544);
  if (MessageBoxW(dlg, text.c_str(), Str(28545).c_str(), MB_YESNO | MB_ICONINFORMATION) == IDYES) {
    *confirmed = true;
    return true;
  }
  ctx->Mixplex_Check.current = s->openingMixplex;
  InsertDefaultsMarkDirty(dlg, kIdcInsertDefaultsPerPageCheck, 0);
  return false;
}

bool CheckListName(HWND dlg, UiContext* ctx, const std::u16string& name) {
  DWORD message = 0;
  if (name.empty()) {
    message = 28547;
  } else if (ctx->lpInterSheetList) {
    const int own = CurrentListIndex(ctx);
    for (int i = 0; i < ctx->lpInterSheetList->count; ++i)
      if (i != own && OptionName(ctx->lpInterSheetList, i) == name) message = 28548;
  }
  if (!message) return true;
  MessageBoxW(dlg, Str(message).c_str(), Str(28546).c_str(), MB_ICONEXCLAMATION);
  FocusAndSelect(dlg, kIdcInsertDefaultsNameEdit);
  return false;
}

void StoreListDefaults(UiContext* ctx, const std::u16string& text) {
  if (!CheckFeature(kInsertListsFeature)) return;
  const std::u16string name = text.substr(0, kListNameChars);
  ISNamedList* row = CurrentNamedList(ctx);
  if (row) {
    std::fill(std::begin(row->name), std::end(row->name), u'\0');
    std::copy(name.begin(), name.end(), row->name);
  }
  const int i = CurrentListIndex(ctx);
  if (ctx->lpInterSheetList && i >= 0 && i < ctx->lpInterSheetList->count) {
    WCHAR* option = ctx->lpInterSheetList->Items()[i].name;
    std::fill(option, option + kOptionNameUnits, u'\0');
    std::copy(name.begin(), name.end(), option);
  }
  ctx->InterSheetListData_Mixplex = ctx->Mixplex_Check.current;
  if (row) row->Mixplex = ctx->Mixplex_Check.current;
}

void InsertDefaultsOk(HWND dlg, InsertDefaultsState* s) {
  UiContext* ctx = s->head.ctx;
  bool clearRows = false;
  if (!ConfirmMixplexChange(dlg, s, &clearRows)) return;
  const std::u16string name = DlgItemText(dlg, kIdcInsertDefaultsNameEdit, 34);
  if (!CheckListName(dlg, ctx, name)) return;
  StoreListDefaults(ctx, name);
  if (clearRows) {
    if (ctx->insertTable) std::memset(ctx->insertTable, 0, kInsertTableSize);
    ctx->InterSheetListData_PageListNum = 0;
  }
  uint32_t& cover = ctx->pageRefresh[kCoverRefreshSlot];
  if (ctx->Mixplex_Check.current == 1) {
    ctx->Front_Check.current = 0;
    ctx->Back_Check.current = 0;
    ctx->InsertCoverSheet_Check.current = 0;
    cover |= kCoverRefreshFront | kCoverRefreshBack | kCoverRefreshInsertion;
  }
  cover |= kCoverRefreshListName;
  FreeDialogState(dlg);
  EndDialog(dlg, IDOK);
}

// ---- Cover insertion ---------------------------------------------------------

constexpr int kCoverPagesSlot = 3;
constexpr int kCoverMaxPages = 28;
constexpr int kCoverPagesChars = 112;
constexpr DWORD kCoverCaption = 20167;

struct CoverInsertState {
  DlgHead head;
  uint16_t openingTray;
};

LRESULT CALLBACK CoverPagesEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && wp != 8 && wp != 22 && wp != 3 && wp != 24 && wp != 26) {
    WCHAR text[kCoverPagesChars + 1] = {};
    GetWindowTextW(edit, text, kCoverPagesChars + 1);
    const auto selection = static_cast<uint32_t>(SendMessageW(edit, EM_GETSEL, 0, 0));
    WCHAR next[kCoverPagesChars + 1] = {};
    const int16_t n = ReplaceSelectionWithChar(text, next, kCoverPagesChars, selection, static_cast<uint16_t>(wp));
    if (n <= 0 || ValidatePageList(next, n, 3) != PAGELIST_OK) return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

bool CoverPagesFail(HWND dlg) {
  RefocusInvalidEdit(dlg, kIdcInsertionPagesEdit);
  return false;
}

// The page edit into slot 3 of the page lists; false (reported, focus on the
// edit) for a bad, too long or repeating list.
bool CoverInsertParsePages(HWND dlg, UiContext* ctx) {
  const std::u16string text = DlgItemText(dlg, kIdcInsertionPagesEdit, 116);
  const auto length = static_cast<int16_t>(text.size());
  if (const uint8_t kind = ValidatePageList(text.c_str(), length, 3)) {
    MessageBeep(MB_ICONEXCLAMATION);
    ShowPageListError(dlg, kCoverCaption, kind, 5);
    return CoverPagesFail(dlg);
  }
  if (text.empty()) {
    PageBlockClear(&ctx->pagenumStr, kCoverPagesSlot);
    return true;
  }
  int16_t pages[kCoverMaxPages] = {};
  const int n = PageListFromText(text.c_str(), pages, kCoverMaxPages);
  if (n <= 0) {
    // -1: more pages than the slot holds. 0: a text the typing filter let
    // through but that names no page ("5-"); storing it would drop the list.
    MessageBeep(MB_ICONEXCLAMATION);
    ShowPageListError(dlg, kCoverCaption, n < 0 ? PAGELIST_OUT_OF_RANGE : PAGELIST_BAD_RANGE, n < 0 ? 3 : 5);
    return CoverPagesFail(dlg);
  }
  int16_t twice[14] = {};
  if (const int16_t k = CollectDuplicatePages(pages, static_cast<int16_t>(n), twice, 14)) {
    MessageBeep(MB_ICONEXCLAMATION);
    ShowDuplicatePagesMessage(dlg, kCoverCaption, twice, k);
    return CoverPagesFail(dlg);
  }
  PageBlockSet(&ctx->pagenumStr, n, kCoverPagesSlot, pages);
  return true;
}

void SetTray(OptionList* list, uint16_t value) {
  if (!list) return;
  list->current = value;
  const int16_t i = FindOptionIndex(list, static_cast<int16_t>(value));
  if (i >= 0) list->currentIndex = static_cast<uint16_t>(i);
}

// Both dialogs redisplay one control, by bit kControlBit of their refresh word.
constexpr uint32_t kControlBit = 0x01;

// Whether the dialog's control is to be redisplayed; clears its bit. ctx
// becomes the dialog's settings when it is null.
bool TakeControlBit(HWND dlg, UiContext*& ctx, FeatureRefreshWord w) {
  if (!dlg) return false;
  if (!ctx) {
    DlgHead* h = DlgStateOf(dlg);
    if (!h) return false;
    ctx = h->ctx;
  }
  uint32_t& word = RefreshWord(ctx, w);
  if (!(word & kControlBit)) return false;
  word &= ~kControlBit;
  return true;
}

// Clears the dialog's refresh word; when `control` is the one it redisplays,
// sets its bit and refreshes.
void MarkControlDirty(HWND dlg, uint16_t control, uint16_t shown, FeatureRefreshWord w,
                      void (*refresh)(HWND, UiContext*)) {
  DlgHead* h = DlgStateOf(dlg);
  if (!h) return;
  uint32_t& word = RefreshWord(h->ctx, w);
  word = 0;
  if (control != shown) return;
  word |= kControlBit;
  refresh(dlg, h->ctx);
}

}  // namespace

// ---- Insert defaults ---------------------------------------------------------

void InsertDefaultsRefresh(HWND dlg, UiContext* ctx) {
  if (!TakeControlBit(dlg, ctx, kRefreshInsertDefaults)) return;
  CheckDlgButton(dlg, kIdcInsertDefaultsPerPageCheck, ctx->Mixplex_Check.current == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void InsertDefaultsMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  MarkControlDirty(dlg, control, kIdcInsertDefaultsPerPageCheck, kRefreshInsertDefaults, InsertDefaultsRefresh);
}

INT_PTR CALLBACK InsertDefaultsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lp);
    InstallFeatureDialogRoutines();
    auto* s = AllocDlgState<InsertDefaultsState>(dlg, ctx);
    if (!s) return TRUE;
    SendDlgItemMessageW(dlg, kIdcInsertDefaultsNameEdit, EM_LIMITTEXT, kListNameChars, 0);
    ctx->Mixplex_Check.current = ctx->InterSheetListData_Mixplex;
    s->openingMixplex = ctx->InterSheetListData_Mixplex;
    RefreshWord(ctx, kRefreshInsertDefaults) |= kControlBit;
    InsertDefaultsRefresh(dlg, ctx);
    const OptionList* lists = ctx->lpInterSheetList;
    SetDlgItemTextW(dlg, kIdcInsertDefaultsNameEdit, OptionName(lists, CurrentListIndex(ctx)).c_str());
    const int16_t shown = lists ? FindOptionIndex(lists, static_cast<int16_t>(lists->current)) : -1;
    SetDlgItemTextW(dlg, kIdcInsertDefaultsGroup, (Str(20158) + OptionName(lists, shown)).c_str());
    SubclassDlgEdit(dlg, kIdcInsertDefaultsNameEdit, InsertListNameEditProc);
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  auto* s = DlgState<InsertDefaultsState>(dlg);
  const int id = LOWORD(wp);
  if (s) s->head.ctx->ActiveDialogId = kDlgInsertDefaults;
  switch (id) {
    case kIdcInsertDefaultsPerPageCheck:
      if (!s) return TRUE;
      if (s->head.ctx->Mixplex_Check.current != 1) {
        const std::u16string text = Str(28540) + Str(28541);
        MessageBoxW(dlg, text.c_str(), Str(28542).c_str(), MB_ICONINFORMATION);
        s->head.ctx->Mixplex_Check.current = 1;
      } else {
        s->head.ctx->Mixplex_Check.current = 0;
      }
      InsertDefaultsMarkDirty(dlg, kIdcInsertDefaultsPerPageCheck, 0);
      return TRUE;
    case kIdcInsertDefaultsHelp:
      WinHelpW(dlg, DialogHelpFile().c_str(), HELP_CONTEXT, 3110);
      return TRUE;
    case IDOK:
      if (s) {
        InsertDefaultsOk(dlg, s);
        return TRUE;
      }
      break;
    case IDCANCEL:
      break;
    default:
      return TRUE;
  }
  FreeDialogState(dlg);
  EndDialog(dlg, id);
  return TRUE;
}

// ---- Cover insertion ---------------------------------------------------------

void CoverInsertRefresh(HWND dlg, UiContext* ctx) {
  if (!TakeControlBit(dlg, ctx, kRefreshCoverInsert)) return;
  FillOptionCombo(dlg, kIdcInsertionTrayList, ctx, kIdcInsertionTrayList, ctx->lpInsertPITray);
}

void CoverInsertMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  MarkControlDirty(dlg, control, kIdcInsertionTrayList, kRefreshCoverInsert, CoverInsertRefresh);
}

INT_PTR CALLBACK CoverInsertDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ctx = reinterpret_cast<UiContext*>(lp);
    auto* s = AllocDlgState<CoverInsertState>(dlg, ctx);
    if (!s) return TRUE;
    s->openingTray = Cur(ctx->lpInsertPITray);
    SendDlgItemMessageW(dlg, kIdcInsertionPagesEdit, EM_LIMITTEXT, kCoverPagesChars, 0);
    uint8_t count = 0;
    int16_t pages[kCoverMaxPages] = {};
    if (PageBlockGet(&ctx->pagenumStr, kCoverPagesSlot, &count, pages, kCoverMaxPages) && count) {
      WCHAR text[kCoverPagesChars + 1] = {};
      if (PageListToText(pages, count, text, kCoverPagesChars + 1)) SetDlgItemTextW(dlg, kIdcInsertionPagesEdit, text);
    }
    RefreshWord(ctx, kRefreshCoverInsert) = kControlBit;
    CoverInsertRefresh(dlg, ctx);
    SubclassDlgEdit(dlg, kIdcInsertionPagesEdit, CoverPagesEditProc);
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  auto* s = DlgState<CoverInsertState>(dlg);
  const int id = LOWORD(wp);
  switch (id) {
    case kIdcInsertionTrayList:
      if (s && HIWORD(wp) == CBN_SELCHANGE) {
        uint16_t value = 0;
        if (ComboChosenValue(dlg, kIdcInsertionTrayList, s->head.ctx->lpInsertPITray, &value))
          SetTray(s->head.ctx->lpInsertPITray, value);
        CoverInsertMarkDirty(dlg, kIdcInsertionTrayList, 0);
      }
      return TRUE;
    case IDOK:
      if (s && !CoverInsertParsePages(dlg, s->head.ctx)) return TRUE;
      break;
    case IDCANCEL:
      if (s) SetTray(s->head.ctx->lpInsertPITray, s->openingTray);
      break;
    default:
      return TRUE;
  }
  FreeDialogState(dlg);
  EndDialog(dlg, id);
  return TRUE;
}

void TurnOffCoverInsertWithNotice(HWND window, DWORD captionId, DWORD textId1, DWORD textId2, int single,
                                  UiContext* ctx) {
  if (!ctx) return;
  const std::u16string text = single == 1 ? Str(textId1) : Str(textId1) + Str(textId2);
  MessageBoxW(window, text.c_str(), Str(captionId).c_str(), MB_ICONINFORMATION);
  ctx->InsertCoverSheet_Check.current = 0;
  if (GetItemPage(kIdcCoverInsertionCheck) == ctx->ActiveDialogId)
    DispatchItemChange(window, kIdcCoverInsertionCheck, 0);
  EvaluateEnableRules(window, ctx);
  ApplyEnableStates(window, ctx);
  PreviewInvalidateAll(window, ctx);
}

void ClearCoverInsertPages(UiContext* ctx) {
  if (!ctx) return;
  if (ctx->lpInsertPITray) SetTray(ctx->lpInsertPITray, ctx->lpInsertPITray->defaultValue);
  PageBlockClear(&ctx->pagenumStr, kCoverPagesSlot);
}
