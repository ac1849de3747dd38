// The identity dialogs: user settings and confidential output (1800, 2000),
// box save (2001), job ID and password (2010, 2820) and the numeric code
// (2830). They write nothing before OK except the code dialog's job mode; the
// password is kept scrambled in the settings object and is never revealed
// once it was typed masked.
#include <algorithm>

#include "settings/destlist.h"
#include "settings/strres.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/feature_words.h"
#include "ui/dialogs/tplkit.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"

using namespace tpl;

namespace {

const PLAT_DLGITEM kUserItems[] = {
    Label(1805, u"ﾕｰｻﾞｰID(&U)", 10, 12, 60), Edit(1806, 75, 10, 80), Label(1801, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 32, 60),
    Edit(1802, 75, 30, 80, ES_PASSWORD), Edit(1808, 75, 30, 80), Check(1807, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 48, 100),
    Ok(50, 70), Cancel(110, 70),
};
const PLAT_DLGITEM kConfidentialItems[] = {
    Label(1805, u"ﾕｰｻﾞｰID(&U)", 10, 12, 60), Edit(1806, 75, 10, 80), Label(1809, u"", 77, 12, 78),
    Label(1801, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 32, 60), Edit(1802, 75, 30, 80, ES_PASSWORD), Edit(1808, 75, 30, 80),
    Check(1807, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 48, 100), Ok(50, 70), Cancel(110, 70),
};
const PLAT_DLGITEM kBoxItems[] = {
    Label(1805, u"ﾕｰｻﾞｰID(&U)", 10, 12, 60), Edit(1806, 75, 10, 80), Label(1809, u"", 77, 12, 78),
    Label(2002, u"ﾎﾞｯｸｽ番号(&B)", 10, 32, 60), Edit(2003, 75, 30, 80), Label(1801, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 52, 60),
    Edit(1802, 75, 50, 80, ES_PASSWORD), Edit(1808, 75, 50, 80), Check(1807, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 68, 100),
    Ok(50, 88), Cancel(110, 88),
};
const PLAT_DLGITEM kJobItems[] = {
    Label(2015, u"ｼﾞｮﾌﾞID(&J)", 10, 12, 60), Edit(2016, 75, 10, 80), Label(2011, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 32, 60),
    Edit(2012, 75, 30, 80, ES_PASSWORD), Edit(2018, 75, 30, 80), Check(2017, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 48, 100),
    Ok(50, 70), Cancel(110, 70),
};
const PLAT_DLGITEM kCodeItems[] = {
    Radio(2831, u"ｼﾞｮﾌﾞﾓｰﾄﾞ 1(&1)", 10, 10, 100, true), Radio(2832, u"ｼﾞｮﾌﾞﾓｰﾄﾞ 2(&2)", 10, 24, 100),
    Label(2833, u"ｺｰﾄﾞ(&N)", 10, 44, 40), Edit(2834, 55, 42, 80), Ok(30, 66), Cancel(90, 66),
};

// Which controls make up one password pair and its hide box.
struct PasswordControls {
  int masked, plain, hide;
};
constexpr PasswordControls kUserPassword{1802, 1808, 1807};
constexpr PasswordControls kJobPassword{2012, 2018, 2017};

constexpr size_t kIdUnits = 11;       // user ID, job ID and password fields (with the terminator)
constexpr size_t kBoxUnits = 10;      // box number
constexpr int kReadUnits = 20;        // what the checks read of a field

struct IdDlgState {
  DlgHead head;
  uint16_t hide;             // 1: the masked edit is shown
  uint16_t savedJobMode;     // code dialog
  uint32_t passwordCleared;  // 1 once the user-ID edit emptied the password fields
};

IdDlgState* IdState(HWND dlg) { return DlgState<IdDlgState>(dlg); }

// Copies text into a fixed field, cut so that the terminator fits.
template <size_t N>
void StoreText(WCHAR (&field)[N], const std::u16string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + N, u'\0');
}

// The stored password in clear (empty when none).
std::u16string StoredPassword(const UiContext* ctx) {
  WCHAR clear[kIdUnits + 1] = {};
  if (ctx->confidentialPassword[0]) ScramblePassword(ctx->confidentialPassword, clear);
  clear[kIdUnits - 1] = u'\0';
  return clear;
}
void StorePassword(UiContext* ctx, const std::u16string& clear) {
  WCHAR text[kIdUnits] = {};
  StoreText(text, clear);
  std::fill(std::begin(ctx->confidentialPassword), std::end(ctx->confidentialPassword), u'\0');
  ScramblePassword(text, ctx->confidentialPassword);
}

bool AllOf(const std::u16string& s, bool (*ok)(WCHAR)) { return std::all_of(s.begin(), s.end(), ok); }

bool HasUsableUserName(const UiContext* ctx) { return ctx->userNameLength > 0 && ctx->userNameLength < 33; }

void ShowPasswordEdit(HWND dlg, const PasswordControls& c, uint16_t hide) {
  ShowWindow(GetDlgItem(dlg, c.masked), hide == 1 ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dlg, c.plain), hide == 1 ? SW_HIDE : SW_SHOW);
}

// The hide box of a password pair: a password typed masked is never revealed.
void OnHideBox(HWND dlg, const PasswordControls& c) {
  IdDlgState* s = IdState(dlg);
  if (!s) return;
  const uint16_t checked = IsDlgButtonChecked(dlg, c.hide) == BST_CHECKED ? 1 : 0;
  if (checked == s->hide) return;
  s->hide = checked;
  ShowPasswordEdit(dlg, c, checked);
  if (checked == 0) {
    SetDlgItemTextW(dlg, c.masked, u"");
    SetDlgItemTextW(dlg, c.plain, u"");
    CheckDlgButton(dlg, c.hide, BST_UNCHECKED);
  } else {
    SetDlgItemTextW(dlg, c.masked, DlgItemText(dlg, c.plain, kReadUnits).c_str());
    CheckDlgButton(dlg, c.hide, BST_CHECKED);
  }
}

std::u16string ReadPassword(HWND dlg, const PasswordControls& c) {
  IdDlgState* s = IdState(dlg);
  return DlgItemText(dlg, s && s->hide == 1 ? c.masked : c.plain, kReadUnits);
}

// The show/enable steps shared by the user-settings and box-save dialogs.
void SetUpUserPassword(HWND dlg, UiContext* ctx, IdDlgState* s) {
  s->hide = Cur(ctx->UnDisplayPassword_Check);
  const bool locked = Cur(ctx->lpOutput) == 1 || Cur(ctx->lpHardDisk) == 1;
  ShowPasswordEdit(dlg, kUserPassword, s->hide);
  if (locked) {
    for (int id : {1801, 1802, 1808, 1807}) EnableWindow(GetDlgItem(dlg, id), FALSE);
  } else {
    EnableWindow(GetDlgItem(dlg, 1807), TRUE);
  }
  if (!HasUsableUserName(ctx)) {
    s->hide = 1;
    ShowPasswordEdit(dlg, kUserPassword, 1);
    EnableWindow(GetDlgItem(dlg, 1807), FALSE);
  }
  CheckDlgButton(dlg, 1807, s->hide);
}

void ShowUserIdOrStatic(HWND dlg, UiContext* ctx) {
  SetDlgItemTextW(dlg, 1809, ctx->userId[0] ? ctx->userId : StrGet(21006));
  const bool confidential = GetConfidentialMode(ctx) == 1;
  ShowWindow(GetDlgItem(dlg, 1809), confidential ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dlg, 1806), confidential ? SW_HIDE : SW_SHOW);
}

// ---- Edit filters ---------------------------------------------------------

// Empties the password fields once, the first time the user ID really changes.
void ClearPasswordOnce(HWND dlg) {
  IdDlgState* s = IdState(dlg);
  if (!s || s->passwordCleared) return;
  for (int id : {1802, 1808, 1804}) SetDlgItemTextW(dlg, id, u"");
  s->passwordCleared = 1;
}

bool HasSomethingBeforeCaret(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return GetWindowTextLengthW(edit) > 0 && !(start == end && start == 0);
}
bool HasSomethingAfterCaret(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end || static_cast<int>(end) < GetWindowTextLengthW(edit);
}

// Digits only, at most `limit`; `clears` empties the password on the first change.
LRESULT DigitFilter(HWND edit, UINT msg, WPARAM wp, LPARAM lp, int limit, bool clears) {
  HWND dlg = GetParent(edit);
  if (msg == WM_CHAR) {
    if (wp == 8) {
      if (clears && HasSomethingBeforeCaret(edit)) ClearPasswordOnce(dlg);
    } else if (!IsPassingControlChar(wp)) {
      if (!IsDigitUnit(static_cast<WCHAR>(wp)) || EditAtLimit(edit, limit, wp)) return RefuseKey();
      if (clears) ClearPasswordOnce(dlg);
    }
  } else if (clears && msg == WM_KEYDOWN && wp == VK_DELETE && HasSomethingAfterCaret(edit)) {
    ClearPasswordOnce(dlg);
  } else if (clears && msg == WM_PASTE) {
    ClearPasswordOnce(dlg);
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

// Letters and digits only, at most 8.
LRESULT AlnumFilter(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && !IsPassingControlChar(wp) &&
      (!IsAlnumUnit(static_cast<WCHAR>(wp)) || EditAtLimit(edit, 8, wp)))
    return RefuseKey();
  return CallSavedEditProc(edit, msg, wp, lp);
}

LRESULT CALLBACK NumericEditSubclassProc(HWND e, UINT m, WPARAM w, LPARAM l) { return DigitFilter(e, m, w, l, 8, true); }
LRESULT CALLBACK BoxUserIdEditProc(HWND e, UINT m, WPARAM w, LPARAM l) { return DigitFilter(e, m, w, l, 8, false); }
LRESULT CALLBACK BoxNumberEditProc(HWND e, UINT m, WPARAM w, LPARAM l) { return DigitFilter(e, m, w, l, 9, false); }
LRESULT CALLBACK PasswordEditSubclassProc(HWND e, UINT m, WPARAM w, LPARAM l) { return AlnumFilter(e, m, w, l); }

LRESULT CALLBACK JobIdEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && wp != 3 && wp != 22 && wp != 24 && wp != 26) {
    if (wp == 8 && !HasSomethingBeforeCaret(edit)) return CallSavedEditProc(edit, msg, wp, lp);
    if (EditAtLimit(edit, 8, wp)) return RefuseKey();
    if (wp != 8 && !IsAlnumUnit(static_cast<WCHAR>(wp))) return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

// ---- User settings and confidential output (1800, 2000) ---------------------

bool UserSettingsValidate(HWND dlg, UiContext* ctx) {
  const std::u16string password = ReadPassword(dlg, kUserPassword);
  const std::u16string id = DlgItemText(dlg, 1806, kReadUnits);
  if (!AllOf(id, IsDigitUnit)) {
    ShowUserIdCharError(dlg, 1806);
    return false;
  }
  if (!AllOf(password, IsAlnumUnit)) {
    ShowPasswordCharError(dlg);
    return false;
  }
  StoreText(ctx->userId, id);
  StorePassword(ctx, password);
  return true;
}

void UserSettingsInitDialog(HWND dlg, UiContext* ctx) {
  IdDlgState* s = AllocDlgState<IdDlgState>(dlg, ctx);
  if (!s) return;
  const std::u16string password = StoredPassword(ctx);
  for (int id : {1802, 1808, 1806}) SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, 1802, password.c_str());
  SetDlgItemTextW(dlg, 1808, password.c_str());
  SetDlgItemTextW(dlg, 1806, ctx->userId);
  SubclassDlgEdit(dlg, 1802, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, 1808, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, 1806, NumericEditSubclassProc);
  SetUpUserPassword(dlg, ctx, s);
  ShowUserIdOrStatic(dlg, ctx);
  s->passwordCleared = 0;
}

void EndIdDialog(HWND dlg, INT_PTR result) {
  FreeDialogState(dlg);
  EndDialog(dlg, result);
}

// ---- Box save (2001) ---------------------------------------------------------

void ShowBoxNumberError(HWND dlg) {
  ShowCharErrorBox(dlg, 25301, 21011, true);
  SetDlgItemTextW(dlg, 2003, u"");
  FocusAndSelect(dlg, 2003);
}

bool BoxSaveValidate(HWND dlg, UiContext* ctx) {
  const std::u16string id = DlgItemText(dlg, 1806, kReadUnits);
  const std::u16string box = DlgItemText(dlg, 2003, kReadUnits);
  const std::u16string password = ReadPassword(dlg, kUserPassword);
  if (!AllOf(id, IsDigitUnit)) {
    ShowUserIdCharError(dlg, 1806);
    return false;
  }
  if (!id.empty() && !HasNonZeroDigit(id.c_str())) {
    ShowUserIdRangeError(dlg, 1806);
    return false;
  }
  if (!AllOf(box, IsDigitUnit)) {
    ShowBoxNumberError(dlg);
    return false;
  }
  if (!AllOf(password, IsAlnumUnit)) {
    ShowPasswordCharError(dlg);
    return false;
  }
  StoreText(ctx->userId, id);
  StoreText(ctx->boxNumber, box);
  StorePassword(ctx, password);
  return true;
}

void BoxSaveInitDialog(HWND dlg, UiContext* ctx) {
  IdDlgState* s = AllocDlgState<IdDlgState>(dlg, ctx);
  if (!s) return;
  const std::u16string password = StoredPassword(ctx);
  SendDlgItemMessageW(dlg, 1806, EM_LIMITTEXT, 8, 0);
  SendDlgItemMessageW(dlg, 2003, EM_LIMITTEXT, kBoxUnits - 1, 0);
  SendDlgItemMessageW(dlg, 1802, EM_LIMITTEXT, 8, 0);
  SendDlgItemMessageW(dlg, 1808, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, 1806, ctx->userId);
  SetDlgItemTextW(dlg, 2003, ctx->boxNumber);
  SetDlgItemTextW(dlg, 1802, password.c_str());
  SetDlgItemTextW(dlg, 1808, password.c_str());
  ShowUserIdOrStatic(dlg, ctx);
  SetUpUserPassword(dlg, ctx, s);
  SubclassDlgEdit(dlg, 1806, BoxUserIdEditProc);
  SubclassDlgEdit(dlg, 2003, BoxNumberEditProc);
  SubclassDlgEdit(dlg, 1802, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, 1808, PasswordEditSubclassProc);
}

// ---- Job ID and password (2010, 2820) -------------------------------------------

void ShowJobIdCharError(HWND dlg) {
  ShowCharErrorBox(dlg, 25405, 25203, false);
  SetDlgItemTextW(dlg, 2016, u"");
  FocusAndSelect(dlg, 2016);
}

void ShowJobPasswordCharError(HWND dlg, uint16_t hide) {
  ShowCharErrorBox(dlg, 25204, 25203, true);
  SetDlgItemTextW(dlg, 2012, u"");
  SetDlgItemTextW(dlg, 2018, u"");
  FocusAndSelect(dlg, hide == 1 ? 2012 : 2018);
}

bool JobPasswordCheck(HWND dlg, UiContext* ctx) {
  const std::u16string password = ReadPassword(dlg, kJobPassword);
  const std::u16string job = DlgItemText(dlg, 2016, kReadUnits);
  if (!AllOf(job, IsAlnumUnit)) {
    ShowJobIdCharError(dlg);
    return false;
  }
  if (!AllOf(password, IsAlnumUnit)) {
    IdDlgState* s = IdState(dlg);
    ShowJobPasswordCharError(dlg, s ? s->hide : 1);
    return false;
  }
  StoreText(ctx->jobId, job);
  StorePassword(ctx, password);
  return true;
}

void JobPasswordInitDialog(HWND dlg, UiContext* ctx) {
  IdDlgState* s = AllocDlgState<IdDlgState>(dlg, ctx);
  if (!s) return;
  const std::u16string password = StoredPassword(ctx);
  for (int id : {2012, 2018, 2016}) SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, 2012, password.c_str());
  SetDlgItemTextW(dlg, 2018, password.c_str());
  SetDlgItemTextW(dlg, 2016, ctx->jobId);
  SubclassDlgEdit(dlg, 2012, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, 2018, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, 2016, JobIdEditProc);
  s->hide = Cur(ctx->UnDisplayPassword_Check);
  ShowPasswordEdit(dlg, kJobPassword, s->hide);
  if (HasUsableUserName(ctx)) {
    CheckDlgButton(dlg, 2017, s->hide);
  } else {
    s->hide = 1;
    ctx->UnDisplayPassword_Check.current = 1;
    ShowPasswordEdit(dlg, kJobPassword, 1);
    EnableWindow(GetDlgItem(dlg, 2017), FALSE);
    CheckDlgButton(dlg, 2017, BST_CHECKED);
  }
}

// ---- Numeric code (2830) ------------------------------------------------------

void CodeDlgRefreshImpl(HWND dlg, UiContext* ctx) {
  if (!dlg || !ctx) return;
  uint32_t& word = RefreshWord(ctx, kRefreshCode);
  if (word & 1) {
    const uint16_t mode = Cur(ctx->lpJobModeSpl);
    if (mode == 1 || mode == 2) {
      CheckDlgButton(dlg, 2831, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dlg, 2832, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    word &= ~1u;
  }
}

bool CodeDlgValidate(HWND dlg, UiContext* ctx) {
  const std::u16string code = DlgItemText(dlg, 2834, kReadUnits);
  if (!AllOf(code, IsDigitUnit)) {
    ShowUserIdCharError(dlg, 2834);
    return false;
  }
  WCHAR stored[kIdUnits] = {};
  StoreText(stored, code);
  if (std::u16string(stored) != std::u16string(ctx->userId)) StorePassword(ctx, u"");
  StoreText(ctx->userId, code);
  return true;
}

void CodeDlgInitDialog(HWND dlg, UiContext* ctx) {
  IdDlgState* s = AllocDlgState<IdDlgState>(dlg, ctx);
  if (!s) return;
  s->savedJobMode = Cur(ctx->lpJobModeSpl);
  RefreshWord(ctx, kRefreshCode) = 1;
  CodeDlgRefreshImpl(dlg, ctx);
  SendDlgItemMessageW(dlg, 2834, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, 2834, ctx->userId);
  SubclassDlgEdit(dlg, 2834, NumericEditSubclassProc);
}

// The common frame of the four identity procedures.
using InitFn = void (*)(HWND, UiContext*);
using ValidateFn = bool (*)(HWND, UiContext*);

INT_PTR IdentityProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, InitFn init, ValidateFn validate,
                     const PasswordControls* pair) {
  if (msg == WM_INITDIALOG) {
    init(dlg, reinterpret_cast<UiContext*>(lp));
    return TRUE;
  }
  if (ServeDialogHelp(dlg, msg, lp)) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  IdDlgState* s = IdState(dlg);
  const int id = LOWORD(wp);
  if (id == IDCANCEL) {
    if (s && !pair) SetCur(s->head.ctx->lpJobModeSpl, s->savedJobMode);
    EndIdDialog(dlg, IDCANCEL);
    return TRUE;
  }
  if (!s) {
    if (id == IDOK) EndIdDialog(dlg, IDOK);
    return TRUE;
  }
  UiContext* ctx = s->head.ctx;
  if (id == IDOK) {
    if (!RunBusy(dlg, [&] { return validate(dlg, ctx); })) return TRUE;
    if (pair) ctx->UnDisplayPassword_Check.current = s->hide;
    EndIdDialog(dlg, IDOK);
  } else if (pair && id == pair->hide) {
    OnHideBox(dlg, *pair);
  } else if (!pair && (id == 2831 || id == 2832)) {
    const uint16_t mode = id == 2831 ? 1 : 2;
    if (Cur(ctx->lpJobModeSpl) != mode) {
      SetCur(ctx->lpJobModeSpl, mode);
      CodeDlgMarkDirty(dlg, static_cast<uint16_t>(id), mode);
    }
  }
  return TRUE;
}

}  // namespace

const PLAT_DLGTEMPLATE kTplUserSettings = Dialog(u"ﾕｰｻﾞｰ設定", 200, 92, kUserItems);
const PLAT_DLGTEMPLATE kTplConfidential = Dialog(u"親展出力設定", 200, 92, kConfidentialItems);
const PLAT_DLGTEMPLATE kTplBoxSave = Dialog(u"ﾎﾞｯｸｽ保存設定", 200, 110, kBoxItems);
const PLAT_DLGTEMPLATE kTplJobPassword = Dialog(u"ｼﾞｮﾌﾞID/ﾊﾟｽﾜｰﾄﾞ設定", 200, 92, kJobItems);
const PLAT_DLGTEMPLATE kTplJobPassword2 = Dialog(u"ｼﾞｮﾌﾞID/ﾊﾟｽﾜｰﾄﾞ設定", 200, 92, kJobItems);
const PLAT_DLGTEMPLATE kTplCode = Dialog(u"ｺｰﾄﾞ設定", 170, 88, kCodeItems);

INT_PTR CALLBACK UserSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return IdentityProc(dlg, msg, wp, lp, UserSettingsInitDialog, UserSettingsValidate, &kUserPassword);
}
INT_PTR CALLBACK BoxSaveDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return IdentityProc(dlg, msg, wp, lp, BoxSaveInitDialog, BoxSaveValidate, &kUserPassword);
}
INT_PTR CALLBACK JobPasswordDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return IdentityProc(dlg, msg, wp, lp, JobPasswordInitDialog, JobPasswordCheck, &kJobPassword);
}
INT_PTR CALLBACK CodeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return IdentityProc(dlg, msg, wp, lp, CodeDlgInitDialog, CodeDlgValidate, nullptr);
}

void CodeDlgMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  IdDlgState* s = IdState(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshCode);
  word = 0;
  if (control == 2831 || control == 2832) word |= 1;
  CodeDlgRefreshImpl(dlg, s->head.ctx);
}

void CodeDlgRefresh(HWND dlg, UiContext* ctx) {
  if (!dlg) return;
  IdDlgState* s = IdState(dlg);
  CodeDlgRefreshImpl(dlg, ctx ? ctx : (s ? s->head.ctx : nullptr));
}
