// The confirmations of held and stored jobs at the start of a document, and
// the language test of the form file that a job prints with.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "settings/destlist.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/option_ids.h"
#include "settings/strres.h"
#include "ui/entry/docevent.h"
#include "ui/entry/faxsend.h"
#include "settings/restext.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

using restext::Format;
using restext::Text;

// A text field of the record's DEVMODE, cut to `maxChars`, or the text of
// `emptyId` when the field is empty.
template <size_t N>
std::u16string FieldOr(const WText<N>& field, size_t maxChars, DWORD emptyId) {
  WCHAR buf[32] = {};
  field.Get(buf, maxChars + 1);
  return buf[0] ? std::u16string(buf) : Text(emptyId);
}

bool Ask(HDC hdc, const std::u16string& text, DWORD captionId, bool* failed) {
  std::u16string caption = Text(captionId);
  if (MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL &&
      !CancelJobOutput(hdc))
    *failed = true;
  return !*failed;
}

}  // namespace

int HandleJobConfirmEvent(HANDLE, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  int ev = iEsc & 0xFFFF;
  if (ev == DOCUMENTEVENT_STARTDOC) return SendEsc(hdc, ESC_CHECK_USER_NAME) ? 1 : DOCUMENTEVENT_FAILURE;
  if (ev != DOCUMENTEVENT_STARTDOCPOST) return 1;

  uint8_t* rec = FetchJobSettings(hdc);
  if (!rec) return DOCUMENTEVENT_FAILURE;
  const DevmodeExtPart& x = RecordDevmode(rec)->ext;
  uint8_t method = x.lpOutputMethod;
  uint8_t pod = x.POD_Check, combine = x.JobComb_Check, jobMode = x.lpJobMode;
  uint8_t hidePassword = x.UnDisplayPassword_Check, passwordCheck = x.Password_Check;
  if (method == 5) {
    uint8_t timer[kEscSendTimeBytes] = {};
    if (!SendEsc(hdc, ESC_GET_TIMER_TIME, 0, nullptr, sizeof timer, timer)) {
      FreeEscRecord(rec);
      return DOCUMENTEVENT_FAILURE;
    }
    SendTimerStartTime(hdc, ImgGetU16(timer, 6), ImgGetU16(timer, 8));
  }
  JobState* state = FetchJobState(hdc);
  if (!state) {
    FreeEscRecord(rec);
    return DOCUMENTEVENT_FAILURE;
  }
  StrDllLoad();

  std::u16string job = FieldOr(x.jobId, 19, 32022);
  std::u16string user = FieldOr(x.userId, 19, 21006);
  std::u16string box = FieldOr(x.boxNumber, 39, 21006);
  WCHAR scrambled[12] = {}, password[12] = {};
  x.confidentialPassword.Get(scrambled, 12);
  ScramblePassword(scrambled, password);
  password[11] = 0;
  std::u16string shown;
  if (!password[0])
    shown = Text(21006);
  else if (hidePassword == 1 || state->userCheckResult == 1)
    shown.assign(std::char_traits<char16_t>::length(password), u'*');
  else
    shown = password;
  FreeEscRecord(rec);

  auto flag = [](const LeU32& option) { return option != 0; };
  const std::u16string confidential =
      Format(32009, user.c_str()) + Text(32010) + user + Text(32011) + shown + Text(32001);
  bool failed = false;
  if (method == 2 && flag(state->optUserId)) {
    Ask(hdc, confidential, 32008, &failed);
  } else if ((method == 3 || method == 4) && flag(state->optBox)) {
    Ask(hdc,
        Text(32013) + Text(method == 3 ? 32014 : 32015) + Text(32016) + user + Text(32017) + box + Text(32018) +
            shown + Text(32001),
        32012, &failed);
  } else if (method == 5 && flag(state->optTimer)) {
    int t[5];
    bool any = false;
    for (int i = 0; i < 5; ++i) any |= (t[i] = state->reservationTime[i]) != 0;
    if (any) Ask(hdc, Format(32020, t[0], t[1], t[2], t[3], t[4]) + Text(32001), 32019, &failed);
  }
  if (!failed && pod == 1 && combine == 1 && flag(state->optHold))
    Ask(hdc,
        u"\n" + Text(32023) + Text(jobMode == 1 ? 32024 : 32025) + Text(32026) + job + Text(32027) + shown +
            Text(32001),
        32021, &failed);
  if (!failed && passwordCheck == 1 && flag(state->optUserId)) Ask(hdc, confidential, 32008, &failed);

  StrDllUnload();
  FreeEscRecord(state);
  return failed ? DOCUMENTEVENT_FAILURE : 1;
}

namespace {

// Documents whose form check refused them at STARTDOC. The graphics module
// starts every document with its output on, so the refusal is sent again once
// the document has started.
std::mutex g_refusedMutex;
std::set<HDC> g_refused;

bool TakeRefused(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_refusedMutex);
  return g_refused.erase(hdc) != 0;
}

}  // namespace

int HandleFormCheckEvent(HANDLE, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  int ev = iEsc & 0xFFFF;
  if (ev == DOCUMENTEVENT_STARTDOCPOST && TakeRefused(hdc)) {
    uint8_t on = 1;
    return SendEsc(hdc, ESC_SET_OUTPUT_SUPPRESSED, 1, &on) ? 1 : DOCUMENTEVENT_FAILURE;
  }
  if (ev != DOCUMENTEVENT_STARTDOC) return 1;
  TakeRefused(hdc);
  uint8_t* rec = FetchJobSettings(hdc);
  if (!rec) return DOCUMENTEVENT_FAILURE;
  const DevmodeBasePart& b = RecordDevmode(rec)->base;
  uint8_t overlay = b.lpOverlay, gfx = b.lpGraphicsMode, pdl = b.lpPDLType;
  WCHAR path[261] = {};
  b.formFilePath.Get(path, 261);
  FreeEscRecord(rec);
  StrDllLoad();
  int result = 1;
  auto refuse = [&](const std::u16string& text, DWORD captionId) {
    std::u16string caption = Text(captionId);
    MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_ICONINFORMATION);
    if (!CancelJobOutput(hdc)) {
      result = DOCUMENTEVENT_FAILURE;
    } else {
      std::lock_guard<std::mutex> lock(g_refusedMutex);
      g_refused.insert(hdc);
    }
  };
  if (overlay == kOverlayCreate && pdl == 1 && gfx == 2) {
    refuse(Text(29546), 29511);
  } else if (overlay == kOverlayPrint) {
    int lang = ProbeFormFilePdl(path);
    bool accepted = (pdl == 0 && lang == 0) || (pdl == 1 && lang == 1) || ((pdl == 2 || pdl == 3) && lang == 2);
    if (!accepted) {
      WCHAR shortPath[260] = {};
      ShortenPathForMessage(shortPath, path);
      refuse(Format(29522, shortPath), 29510);
    }
  }
  StrDllUnload();
  return result;
}
