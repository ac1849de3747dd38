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
#include "ui/ids/dialogs.h"
#include "ui/rules/pagelist_entry.h"
#include "ui/rules/slotvalue.h"

using namespace tpl;

namespace {

// Runs the identity dialogs from one shared procedure, which takes an init function, a validate
// function and, for dialogs with a password, its three controls. Init allocates the state block,
// loads the edits from the settings object and subclasses them. The filters then judge keystrokes,
// and OK reads the edits again and stores the texts only when the checks pass. The hide flag in
// the state block decides which of two overlaid password edits is visible and read. The code
// dialog has no password pair; it changes the job mode at once, so Cancel puts the old mode back.
const PLAT_DLGITEM kUserItems[] = {
    Label(kIdcUserIdLabel, u"ﾕｰｻﾞｰID(&U)", 10, 12, 60), Edit(kIdcUserIdEdit, 75, 10, 80),
    Label(kIdcUserPasswordLabel, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 32, 60), Edit(kIdcUserPasswordMasked, 75, 30, 80, ES_PASSWORD),
    Edit(kIdcUserPasswordPlain, 75, 30, 80), Check(kIdcUserHidePasswordCheck, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 48, 100),
    Ok(50, 70), Cancel(110, 70),
};
// The static text kIdcUserIdShown lies over the user-ID edit; ShowUserIdOrStatic makes one of the
// two visible.
const PLAT_DLGITEM kConfidentialItems[] = {
    Label(kIdcUserIdLabel, u"ﾕｰｻﾞｰID(&U)", 10, 12, 60), Edit(kIdcUserIdEdit, 75, 10, 80),
    Label(kIdcUserIdShown, u"", 77, 12, 78), Label(kIdcUserPasswordLabel, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 32, 60),
    Edit(kIdcUserPasswordMasked, 75, 30, 80, ES_PASSWORD), Edit(kIdcUserPasswordPlain, 75, 30, 80),
    Check(kIdcUserHidePasswordCheck, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 48, 100), Ok(50, 70), Cancel(110, 70),
};
// Same layout idea as the confidential dialog, with a row for the box number between the ID and
// the password.
const PLAT_DLGITEM kBoxItems[] = {
    Label(kIdcUserIdLabel, u"ﾕｰｻﾞｰID(&U)", 10, 12, 60), Edit(kIdcUserIdEdit, 75, 10, 80),
    Label(kIdcUserIdShown, u"", 77, 12, 78), Label(kIdcUserBoxNumberLabel, u"ﾎﾞｯｸｽ番号(&B)", 10, 32, 60),
    Edit(kIdcUserBoxNumberEdit, 75, 30, 80), Label(kIdcUserPasswordLabel, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 52, 60),
    Edit(kIdcUserPasswordMasked, 75, 50, 80, ES_PASSWORD), Edit(kIdcUserPasswordPlain, 75, 50, 80),
    Check(kIdcUserHidePasswordCheck, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 68, 100), Ok(50, 88), Cancel(110, 88),
};
// The masked and plain edits share one position, so exactly one of them should be visible at a
// time; ShowPasswordEdit sees to that.
const PLAT_DLGITEM kJobItems[] = {
    Label(kIdcJobIdLabel, u"ｼﾞｮﾌﾞID(&J)", 10, 12, 60), Edit(kIdcJobIdEdit, 75, 10, 80),
    Label(kIdcJobPasswordLabel, u"ﾊﾟｽﾜｰﾄﾞ(&P)", 10, 32, 60), Edit(kIdcJobPasswordMasked, 75, 30, 80, ES_PASSWORD),
    Edit(kIdcJobPasswordPlain, 75, 30, 80), Check(kIdcJobHidePasswordCheck, u"ﾊﾟｽﾜｰﾄﾞを隠す(&D)", 75, 48, 100), Ok(50, 70),
    Cancel(110, 70),
};
// There are no password edits here, so shared routines that empty them have no effect in this
// dialog.
const PLAT_DLGITEM kCodeItems[] = {
    Radio(kIdcCodeJobMode1, u"ｼﾞｮﾌﾞﾓｰﾄﾞ 1(&1)", 10, 10, 100, true),
    Radio(kIdcCodeJobMode2, u"ｼﾞｮﾌﾞﾓｰﾄﾞ 2(&2)", 10, 24, 100), Label(kIdcCodeLabel, u"ｺｰﾄﾞ(&N)", 10, 44, 40),
    Edit(kIdcCodeEdit, 55, 42, 80), Ok(30, 66), Cancel(90, 66),
};

// Which controls make up one password pair and its hide box.
struct PasswordControls {
  // Control ids. The masked and plain edits are alternatives, and hide is the check box that
  // switches between them.
  int masked, plain, hide;
};
constexpr PasswordControls kUserPassword{kIdcUserPasswordMasked, kIdcUserPasswordPlain, kIdcUserHidePasswordCheck};
constexpr PasswordControls kJobPassword{kIdcJobPasswordMasked, kIdcJobPasswordPlain, kIdcJobHidePasswordCheck};

// Room for 10 characters and the terminator, while the edits accept only 8 typed ones.
constexpr size_t kIdUnits = 11;       // user ID, job ID and password fields (with the terminator)
constexpr size_t kBoxUnits = 10;      // box number
// Larger than the typing limits of 8 and 9, because EM_LIMITTEXT does not bound text set by the
// program. The checks thus see the surplus characters too, before StoreText cuts them off.
constexpr int kReadUnits = 20;        // what the checks read of a field

// The head must stay the first member, since the block is cast between DlgHead and this type. The
// block is raw zeroed memory with no constructor run, so members must be plain data for which zero
// is a valid start.
struct IdDlgState {
  DlgHead head;
  uint16_t hide;             // 1: the masked edit is shown
  uint16_t savedJobMode;     // code dialog
  uint32_t passwordCleared;  // 1 once the user-ID edit emptied the password fields
};

// Null before init has allocated the block and after EndIdDialog has freed it, so callers must
// test the result.
IdDlgState* IdState(HWND dlg) { return DlgState<IdDlgState>(dlg); }

// Copies text into a fixed field, cut so that the terminator fits.
template <size_t N>
void StoreText(WCHAR (&field)[N], const std::u16string& text) {
  // A field of 11 units takes at most 10 characters: a text of 12 is cut to its first 10. The rest
  // of the field is zeroed, so nothing of a longer earlier text remains.
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + N, u'\0');
}

// The stored password in clear (empty when none).
std::u16string StoredPassword(const UiContext* ctx) {
  WCHAR clear[kIdUnits + 1] = {};
  // ScramblePassword serves both directions: here it turns the stored form back into clear text,
  // and in StorePassword it does the reverse. An empty field skips the call and yields an empty
  // string.
  if (ctx->confidentialPassword[0]) ScramblePassword(ctx->confidentialPassword, clear);
  clear[kIdUnits - 1] = u'\0';
  return clear;
}
void StorePassword(UiContext* ctx, const std::u16string& clear) {
  WCHAR text[kIdUnits] = {};
  StoreText(text, clear);
  // Zeroed first, so that units the scrambler does not write hold nothing of the previous
  // password.
  std::fill(std::begin(ctx->confidentialPassword), std::end(ctx->confidentialPassword), u'\0');
  ScramblePassword(text, ctx->confidentialPassword);
}

// An empty string passes, which is why the validators accept empty fields.
bool AllOf(const std::u16string& s, bool (*ok)(WCHAR)) { return std::all_of(s.begin(), s.end(), ok); }

// Lengths 1 to 32 count as usable. Without such a name the password dialogs force masking and
// disable the hide box.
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
  // Nothing is done when the box agrees with the flag, so a repeated notification does not empty
  // the fields.
  if (checked == s->hide) return;
  s->hide = checked;
  ShowPasswordEdit(dlg, c, checked);
  // Unticking empties both edits, so the user has to type the password again. Ticking copies the
  // visible text instead: "abc1" in the plain edit becomes the content of the masked one.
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
  // Only the visible edit counts, because the hidden one may hold an older text. Without a state
  // block the plain edit is read.
  return DlgItemText(dlg, s && s->hide == 1 ? c.masked : c.plain, kReadUnits);
}

// The show/enable steps shared by the user-settings and box-save dialogs.
void SetUpUserPassword(HWND dlg, UiContext* ctx, IdDlgState* s) {
  s->hide = Cur(ctx->UnDisplayPassword_Check);
  // Either setting at 1 disables the password controls. The edits keep their loaded text, so OK
  // still reads the password and stores it again.
  const bool locked = Cur(ctx->lpOutput) == 1 || Cur(ctx->lpHardDisk) == 1;
  ShowPasswordEdit(dlg, kUserPassword, s->hide);
  if (locked) {
    for (int id : {kIdcUserPasswordLabel, kIdcUserPasswordMasked, kIdcUserPasswordPlain, kIdcUserHidePasswordCheck})
      EnableWindow(GetDlgItem(dlg, id), FALSE);
  } else {
    EnableWindow(GetDlgItem(dlg, kIdcUserHidePasswordCheck), TRUE);
  }
  // Comes last because it overrides the steps above: the flag becomes 1 whatever the setting said,
  // and the box cannot change it. OK then writes that 1 to the setting.
  if (!HasUsableUserName(ctx)) {
    s->hide = 1;
    ShowPasswordEdit(dlg, kUserPassword, 1);
    EnableWindow(GetDlgItem(dlg, kIdcUserHidePasswordCheck), FALSE);
  }
  CheckDlgButton(dlg, kIdcUserHidePasswordCheck, s->hide);
}

void ShowUserIdOrStatic(HWND dlg, UiContext* ctx) {
  // An empty ID shows string 21006 instead. In confidential mode the edit is only hidden and keeps
  // its text, so validation still reads the ID from it.
  SetDlgItemTextW(dlg, kIdcUserIdShown, ctx->userId[0] ? ctx->userId : StrGet(21006));
  const bool confidential = GetConfidentialMode(ctx) == 1;
  ShowWindow(GetDlgItem(dlg, kIdcUserIdShown), confidential ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dlg, kIdcUserIdEdit), confidential ? SW_HIDE : SW_SHOW);
}

// ---- Edit filters ---------------------------------------------------------

// Empties the password fields once, the first time the user ID really changes.
void ClearPasswordOnce(HWND dlg) {
  IdDlgState* s = IdState(dlg);
  // The flag limits this to one time per dialog, so a password typed after the first ID change
  // survives further edits of the ID.
  if (!s || s->passwordCleared) return;
  for (int id : {kIdcUserPasswordMasked, kIdcUserPasswordPlain, kIdcUserPasswordOther}) SetDlgItemTextW(dlg, id, u"");
  s->passwordCleared = 1;
}

bool HasSomethingBeforeCaret(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // True when Backspace would delete something: a selection, or a character left of the caret. In
  // "123" with the caret at 0 and no selection it is false.
  return GetWindowTextLengthW(edit) > 0 && !(start == end && start == 0);
}
bool HasSomethingAfterCaret(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The counterpart for Delete: true for a selection, or when the caret stands before the end of
  // the text.
  return start != end || static_cast<int>(end) < GetWindowTextLengthW(edit);
}

// Digits only, at most `limit`; `clears` empties the password on the first change.
LRESULT DigitFilter(HWND edit, UINT msg, WPARAM wp, LPARAM lp, int limit, bool clears) {
  HWND dlg = GetParent(edit);
  if (msg == WM_CHAR) {
    // Backspace is taken apart from the other passing codes because it can change the ID. It
    // clears the password only when there is something to delete.
    if (wp == 8) {
      if (clears && HasSomethingBeforeCaret(edit)) ClearPasswordOnce(dlg);
    } else if (!IsPassingControlChar(wp)) {
      // The refusal comes before the clearing, so a rejected key leaves the password alone.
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
  // Both tests apply to typed characters only; other messages go straight to the edit's own
  // procedure.
  if (msg == WM_CHAR && !IsPassingControlChar(wp) &&
      (!IsAlnumUnit(static_cast<WCHAR>(wp)) || EditAtLimit(edit, 8, wp)))
    return RefuseKey();
  return CallSavedEditProc(edit, msg, wp, lp);
}

// Used for the user ID and the numeric code. Clearing is on, since a password belongs to the ID it
// was entered for.
LRESULT CALLBACK NumericEditSubclassProc(HWND e, UINT m, WPARAM w, LPARAM l) { return DigitFilter(e, m, w, l, 8, true); }
// Box save keeps the password when the ID changes, hence clears is false.
LRESULT CALLBACK BoxUserIdEditProc(HWND e, UINT m, WPARAM w, LPARAM l) { return DigitFilter(e, m, w, l, 8, false); }
// Nine digits, matching the limit of kBoxUnits - 1 set in BoxSaveInitDialog.
LRESULT CALLBACK BoxNumberEditProc(HWND e, UINT m, WPARAM w, LPARAM l) { return DigitFilter(e, m, w, l, 9, false); }
LRESULT CALLBACK PasswordEditSubclassProc(HWND e, UINT m, WPARAM w, LPARAM l) { return AlnumFilter(e, m, w, l); }

LRESULT CALLBACK JobIdEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && wp != 3 && wp != 22 && wp != 24 && wp != 26) {
    // Backspace gets through in either case: with text before the caret it falls past the next two
    // tests, as EditAtLimit is false for codes below 32 and the last test exempts 8.
    if (wp == 8 && !HasSomethingBeforeCaret(edit)) return CallSavedEditProc(edit, msg, wp, lp);
    if (EditAtLimit(edit, 8, wp)) return RefuseKey();
    if (wp != 8 && !IsAlnumUnit(static_cast<WCHAR>(wp))) return RefuseKey();
  }
  return CallSavedEditProc(edit, msg, wp, lp);
}

// ---- User settings and confidential output (1800, 2000) ---------------------

bool UserSettingsValidate(HWND dlg, UiContext* ctx) {
  // Both texts are read before the first check, because the error routines empty the edits.
  // Nothing is stored until both checks have passed, so a failure leaves the settings as they
  // were.
  const std::u16string password = ReadPassword(dlg, kUserPassword);
  const std::u16string id = DlgItemText(dlg, kIdcUserIdEdit, kReadUnits);
  if (!AllOf(id, IsDigitUnit)) {
    ShowUserIdCharError(dlg, kIdcUserIdEdit);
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
  // Without a state block the fields stay unfilled, and IdentityProc closes the dialog on OK
  // without validating or storing.
  if (!s) return;
  const std::u16string password = StoredPassword(ctx);
  for (int id : {kIdcUserPasswordMasked, kIdcUserPasswordPlain, kIdcUserIdEdit})
    SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, 8, 0);
  // Both edits get the password, so whichever one the hide flag makes visible has the right
  // content.
  SetDlgItemTextW(dlg, kIdcUserPasswordMasked, password.c_str());
  SetDlgItemTextW(dlg, kIdcUserPasswordPlain, password.c_str());
  SetDlgItemTextW(dlg, kIdcUserIdEdit, ctx->userId);
  SubclassDlgEdit(dlg, kIdcUserPasswordMasked, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, kIdcUserPasswordPlain, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, kIdcUserIdEdit, NumericEditSubclassProc);
  // Needs the state block, as it sets s->hide, which ReadPassword and OnHideBox rely on
  // afterwards.
  SetUpUserPassword(dlg, ctx, s);
  ShowUserIdOrStatic(dlg, ctx);
  s->passwordCleared = 0;
}

void EndIdDialog(HWND dlg, INT_PTR result) {
  // The block goes first; EndDialog destroys the window only after the dialog procedure returns,
  // and messages until then find a null state. Callers must not touch their state pointer after
  // this call.
  FreeDialogState(dlg);
  EndDialog(dlg, result);
}

// ---- Box save (2001) ---------------------------------------------------------

void ShowBoxNumberError(HWND dlg) {
  ShowCharErrorBox(dlg, 25301, 21011, true);
  SetDlgItemTextW(dlg, kIdcUserBoxNumberEdit, u"");
  FocusAndSelect(dlg, kIdcUserBoxNumberEdit);
}

bool BoxSaveValidate(HWND dlg, UiContext* ctx) {
  const std::u16string id = DlgItemText(dlg, kIdcUserIdEdit, kReadUnits);
  const std::u16string box = DlgItemText(dlg, kIdcUserBoxNumberEdit, kReadUnits);
  const std::u16string password = ReadPassword(dlg, kUserPassword);
  if (!AllOf(id, IsDigitUnit)) {
    ShowUserIdCharError(dlg, kIdcUserIdEdit);
    return false;
  }
  // An empty ID is accepted; the range check applies only once digits are present.
  if (!id.empty() && !HasNonZeroDigit(id.c_str())) {
    ShowUserIdRangeError(dlg, kIdcUserIdEdit);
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
  // Reached only when all checks have passed, so ID, box number and password change together or
  // not at all.
  StoreText(ctx->userId, id);
  StoreText(ctx->boxNumber, box);
  StorePassword(ctx, password);
  return true;
}

void BoxSaveInitDialog(HWND dlg, UiContext* ctx) {
  IdDlgState* s = AllocDlgState<IdDlgState>(dlg, ctx);
  if (!s) return;
  const std::u16string password = StoredPassword(ctx);
  SendDlgItemMessageW(dlg, kIdcUserIdEdit, EM_LIMITTEXT, 8, 0);
  // One less than the field size leaves room for the terminator.
  SendDlgItemMessageW(dlg, kIdcUserBoxNumberEdit, EM_LIMITTEXT, kBoxUnits - 1, 0);
  SendDlgItemMessageW(dlg, kIdcUserPasswordMasked, EM_LIMITTEXT, 8, 0);
  SendDlgItemMessageW(dlg, kIdcUserPasswordPlain, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, kIdcUserIdEdit, ctx->userId);
  SetDlgItemTextW(dlg, kIdcUserBoxNumberEdit, ctx->boxNumber);
  SetDlgItemTextW(dlg, kIdcUserPasswordMasked, password.c_str());
  SetDlgItemTextW(dlg, kIdcUserPasswordPlain, password.c_str());
  ShowUserIdOrStatic(dlg, ctx);
  SetUpUserPassword(dlg, ctx, s);
  SubclassDlgEdit(dlg, kIdcUserIdEdit, BoxUserIdEditProc);
  SubclassDlgEdit(dlg, kIdcUserBoxNumberEdit, BoxNumberEditProc);
  SubclassDlgEdit(dlg, kIdcUserPasswordMasked, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, kIdcUserPasswordPlain, PasswordEditSubclassProc);
}

// ---- Job ID and password (2010, 2820) -------------------------------------------

void ShowJobIdCharError(HWND dlg) {
  ShowCharErrorBox(dlg, 25405, 25203, false);
  SetDlgItemTextW(dlg, kIdcJobIdEdit, u"");
  FocusAndSelect(dlg, kIdcJobIdEdit);
}

void ShowJobPasswordCharError(HWND dlg, uint16_t hide) {
  ShowCharErrorBox(dlg, 25204, 25203, true);
  SetDlgItemTextW(dlg, kIdcJobPasswordMasked, u"");
  SetDlgItemTextW(dlg, kIdcJobPasswordPlain, u"");
  // Focus goes to the edit that is visible, as a hidden one could not be corrected by the user.
  FocusAndSelect(dlg, hide == 1 ? kIdcJobPasswordMasked : kIdcJobPasswordPlain);
}

bool JobPasswordCheck(HWND dlg, UiContext* ctx) {
  const std::u16string password = ReadPassword(dlg, kJobPassword);
  const std::u16string job = DlgItemText(dlg, kIdcJobIdEdit, kReadUnits);
  if (!AllOf(job, IsAlnumUnit)) {
    ShowJobIdCharError(dlg);
    return false;
  }
  if (!AllOf(password, IsAlnumUnit)) {
    IdDlgState* s = IdState(dlg);
    // Without a state block the masked edit is assumed.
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
  for (int id : {kIdcJobPasswordMasked, kIdcJobPasswordPlain, kIdcJobIdEdit})
    SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, kIdcJobPasswordMasked, password.c_str());
  SetDlgItemTextW(dlg, kIdcJobPasswordPlain, password.c_str());
  SetDlgItemTextW(dlg, kIdcJobIdEdit, ctx->jobId);
  SubclassDlgEdit(dlg, kIdcJobPasswordMasked, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, kIdcJobPasswordPlain, PasswordEditSubclassProc);
  SubclassDlgEdit(dlg, kIdcJobIdEdit, JobIdEditProc);
  s->hide = Cur(ctx->UnDisplayPassword_Check);
  ShowPasswordEdit(dlg, kJobPassword, s->hide);
  if (HasUsableUserName(ctx)) {
    CheckDlgButton(dlg, kIdcJobHidePasswordCheck, s->hide);
  } else {
    s->hide = 1;
    // Unlike SetUpUserPassword, this changes the setting itself while the dialog opens, so the 1
    // stays even after Cancel.
    ctx->UnDisplayPassword_Check.current = 1;
    ShowPasswordEdit(dlg, kJobPassword, 1);
    EnableWindow(GetDlgItem(dlg, kIdcJobHidePasswordCheck), FALSE);
    CheckDlgButton(dlg, kIdcJobHidePasswordCheck, BST_CHECKED);
  }
}

// ---- Numeric code (2830) ------------------------------------------------------

void CodeDlgRefreshImpl(HWND dlg, UiContext* ctx) {
  if (!dlg || !ctx) return;
  uint32_t& word = RefreshWord(ctx, kRefreshCode);
  // Bit 0 asks for the two radio buttons to be redrawn. It is cleared afterwards even when the
  // mode is neither 1 nor 2 and the buttons were left alone.
  if (word & 1) {
    const uint16_t mode = Cur(ctx->lpJobModeSpl);
    if (mode == 1 || mode == 2) {
      CheckDlgButton(dlg, kIdcCodeJobMode1, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dlg, kIdcCodeJobMode2, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    word &= ~1u;
  }
}

bool CodeDlgValidate(HWND dlg, UiContext* ctx) {
  const std::u16string code = DlgItemText(dlg, kIdcCodeEdit, kReadUnits);
  if (!AllOf(code, IsDigitUnit)) {
    ShowUserIdCharError(dlg, kIdcCodeEdit);
    return false;
  }
  WCHAR stored[kIdUnits] = {};
  StoreText(stored, code);
  // The code shares the userId field with the other dialogs, so a changed code drops the stored
  // password. The comparison uses the text already cut to field size: "123" over a stored "123"
  // keeps the password, "124" empties it. It must come before userId is overwritten.
  if (std::u16string(stored) != std::u16string(ctx->userId)) StorePassword(ctx, u"");
  StoreText(ctx->userId, code);
  return true;
}

void CodeDlgInitDialog(HWND dlg, UiContext* ctx) {
  IdDlgState* s = AllocDlgState<IdDlgState>(dlg, ctx);
  if (!s) return;
  // Remembered because a click on a radio button changes the setting immediately; Cancel restores
  // this value.
  s->savedJobMode = Cur(ctx->lpJobModeSpl);
  // Sets the redraw bit so that the refresh below shows the current mode in the radio buttons.
  RefreshWord(ctx, kRefreshCode) = 1;
  CodeDlgRefreshImpl(dlg, ctx);
  SendDlgItemMessageW(dlg, kIdcCodeEdit, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextW(dlg, kIdcCodeEdit, ctx->userId);
  SubclassDlgEdit(dlg, kIdcCodeEdit, NumericEditSubclassProc);
}

// The common frame of the four identity procedures.
using InitFn = void (*)(HWND, UiContext*);
using ValidateFn = bool (*)(HWND, UiContext*);

// A null pair marks the code dialog and selects its handling of Cancel and the radio buttons. With
// WM_INITDIALOG, lp must carry a non-null UiContext, because the init functions read from it.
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
    // The restore needs the context from the state block, so it happens before EndIdDialog frees
    // it.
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
    // On a failed check the dialog stays open with its state intact, and the user can correct the
    // field.
    if (!RunBusy(dlg, [&] { return validate(dlg, ctx); })) return TRUE;
    // The hide choice is written only on OK, and before the block that holds it is freed.
    if (pair) ctx->UnDisplayPassword_Check.current = s->hide;
    EndIdDialog(dlg, IDOK);
  } else if (pair && id == pair->hide) {
    OnHideBox(dlg, *pair);
  } else if (!pair && (id == kIdcCodeJobMode1 || id == kIdcCodeJobMode2)) {
    const uint16_t mode = id == kIdcCodeJobMode1 ? 1 : 2;
    // Acts only on a real change, so repeated clicks on the selected mode do nothing.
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
// Same items and title as kTplJobPassword; both templates fit JobPasswordDlgProc.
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
// The null pair means that OK does not touch the hide setting.
INT_PTR CALLBACK CodeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return IdentityProc(dlg, msg, wp, lp, CodeDlgInitDialog, CodeDlgValidate, nullptr);
}

void CodeDlgMarkDirty(HWND dlg, uint16_t control, uint16_t) {
  IdDlgState* s = IdState(dlg);
  if (!s) return;
  uint32_t& word = RefreshWord(s->head.ctx, kRefreshCode);
  // Drops pending bits first, so only a change from one of the two radio buttons causes a redraw.
  // The third parameter is not used, as the refresh reads the mode from the settings.
  word = 0;
  if (control == kIdcCodeJobMode1 || control == kIdcCodeJobMode2) word |= 1;
  CodeDlgRefreshImpl(dlg, s->head.ctx);
}

void CodeDlgRefresh(HWND dlg, UiContext* ctx) {
  if (!dlg) return;
  IdDlgState* s = IdState(dlg);
  // A null ctx falls back to the one in the state block. If that is missing too,
  // CodeDlgRefreshImpl gets null and returns.
  CodeDlgRefreshImpl(dlg, ctx ? ctx : (s ? s->head.ctx : nullptr));
}
