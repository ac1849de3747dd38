// The settings of a command, put together in the front end's own process
// through the driver's settings object and rules.
#include "tools/zt735/settings_devmode.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <strings.h>

#include "platform/core/text.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt735/settings_keys.h"
#include "tools/zt735/settings_resolve.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "tools/zt735/userfile.h"
#include "ui/intake/intake.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/user32.h"

namespace zt {

namespace {

// Answers queued for the driver's questions; more than any run asks.
constexpr int kQueuedAnswers = 256;

// Reads the DEVMODE file `path` for --devmode: as large as its header says
// (dmSize public bytes with at least dmFields, then dmDriverExtra private
// bytes), as an application's DEVMODE buffer must be.
bool ReadDevmodeFile(HANDLE printer, const std::string& path, std::vector<unsigned char>& dm, std::string& error) {
  std::string data;
  if (!ReadUserFile(path, kMaxDevmodeFileBytes, "a DEVMODE file", data, error)) return false;
  if (LooksLikeSettingsFile(data)) {
    error = path + ": is a settings file, not a DEVMODE; " +
            ImportSettingsFileHint(path, plat::ToUtf8(Summary(printer).name.c_str()));
    return false;
  }
  DEVMODEW head{};
  const size_t minimum = offsetof(DEVMODEW, dmFields) + sizeof head.dmFields;
  if (data.size() >= offsetof(DEVMODEW, dmDriverExtra) + sizeof head.dmDriverExtra)
    std::memcpy(&head, data.data(), std::min(data.size(), sizeof head));
  const size_t claimed = size_t{head.dmSize} + head.dmDriverExtra;
  if (data.size() < minimum || head.dmSize < minimum || claimed != data.size()) {
    error = path + ": is no DEVMODE: it has " + std::to_string(data.size()) + " bytes" +
            (data.size() < minimum ? std::string()
                                   : ", and its header says " + std::to_string(head.dmSize) + " + " +
                                         std::to_string(head.dmDriverExtra) + " bytes");
    return false;
  }
  dm.assign(data.begin(), data.end());
  // Room for the whole of our DEVMODE behind a shorter one, zero-filled and never read.
  if (dm.size() < sizeof(DriverDevmode)) dm.resize(sizeof(DriverDevmode), 0);
  return true;
}

// The settings of ctx that differ from the driver's defaults (a settings
// object of DrvDocumentProperties without an input DEVMODE), one line each.
bool ExplainDifferences(HANDLE printer, UiContext* ctx, std::string& text, std::string& error) {
  std::vector<unsigned char> own;
  if (!DriverOwnDefault(printer, own)) {
    error = "the driver's defaults cannot be made to compare the settings with";
    return false;
  }
  Session defaults(printer, error, reinterpret_cast<const DEVMODEW*>(own.data()));
  if (!defaults.ctx()) {
    error = "the driver's defaults cannot be made to compare the settings with";
    return false;
  }
  // As ctx, the defaults as Apply commits them (the values that follow the
  // layout synchronised).
  CommitCurrentValues(defaults.ctx());
  text = ExplainSettings(ctx, defaults.ctx());
  return true;
}

}  // namespace

void TellNotes(const std::string& source, const std::vector<intake::Note>& notes) {
  StrDllLoad();
  PaperLoadNames();
  for (const std::string& line : NoteLines(notes))
    std::fprintf(stderr, "zt735: %s: %s\n", Printable(source).c_str(), line.c_str());
  StrDllUnload();
}

void ResetDriverUi() {
  PlatUiReset();
  ForgetTrialMessageBoxes();
}

void QueueDriverAnswers(bool yes) {
  ResetDriverUi();
  for (int i = 0; i < kQueuedAnswers; ++i) PlatUiQueueMessageBoxAnswer(yes ? IDYES : IDNO);
}

bool ShowDriverMessages(bool print) {
  unsigned from = 0;
  return ShowDriverMessages(print, from);
}

bool ShowDriverMessages(bool print, unsigned& from) {
  bool declined = false;
  const UINT count = PlatUiMessageBoxCount();
  for (UINT i = from; i < count; ++i) {
    PLATUI_MSGBOX box{};
    if (TrialMessageBox(i) || !PlatUiMessageBox(i, &box)) continue;
    if ((box.type & 0xF) == MB_YESNO && box.answer == IDNO) declined = true;
    if (!print) continue;
    std::string text = Printable(plat::ToUtf8(box.text ? box.text : u""), true);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string indented = "  ";
    for (char c : text) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    std::fprintf(stderr, "%s\n%s\n", Printable(plat::ToUtf8(box.caption ? box.caption : u"")).c_str(), indented.c_str());
  }
  from = count;
  return declined;
}

void RemoveOrphanScratchFiles(const std::u16string& folder) {
  WCHAR dir[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, dir);
  if (n > 0 && n < MAX_PATH) PlatRemoveOrphanTempFiles(dir, u"pvx");
  PlatRemoveOrphanTempFiles(kLibraryFolder, u"ppp");
  if (!folder.empty()) PlatRemoveOrphanTempFiles(folder.c_str(), u"ppp");
  // A form a killed print was writing, beside the form file it was to replace.
  PlatRemoveOrphanTempFiles(nullptr, u"qmr");
}

namespace {

// The roads that settings of a command come by, taken one after the other
// through the intake, what each changes told under its name, the driver's
// message boxes printed as they come; and which road first brought settings
// that would print otherwise than they say.
class SettingsRoads {
 public:
  // `base`: the settings the command starts from, unless a caller's DEVMODE
  // is merged on them.
  SettingsRoads(UiContext* ctx, bool yes, bool show, const char* base) : ctx_(ctx), show_(show) {
    QueueDriverAnswers(yes);
    if (base) Blame(base);
  }
  ~SettingsRoads() { ResetDriverUi(); }
  SettingsRoads(const SettingsRoads&) = delete;
  SettingsRoads& operator=(const SettingsRoads&) = delete;

  // What the intake took of a road: its notes told under its name, the
  // driver's messages printed.
  void Took(const std::string& source, const std::vector<intake::Note>& notes) {
    Talk();
    if (show_) TellNotes(source, notes);
    Blame(source);
  }
  // The driver's messages so far printed; whether a question was answered No.
  bool Talk() {
    declined_ = ShowDriverMessages(show_, printed_) || declined_;
    return declined_;
  }
  // The end: what the settings would print otherwise than they say, else
  // the settings committed as the sheet's OK commits them.
  bool Finish(std::string& error) {
    const intake::Refusal r = intake::Finish(ctx_);
    if (!r) return true;
    const auto first = std::find_if(blamed_.begin(), blamed_.end(), [&](const Blamed& b) {
      return b.kind == r.kind && b.param == r.param;
    });
    // What a road brought is named with it; what --set gave says so itself.
    error = WhatPrintsText(ctx_, r, first == blamed_.end() ? "" : first->source);
    return false;
  }

 private:
  struct Blamed {
    intake::Refusal::Kind kind;
    uint16_t param;
    std::string source;
  };
  void Blame(const std::string& source) {
    const intake::Refusal r = intake::CheckWhatPrints(ctx_);
    if (r && std::none_of(blamed_.begin(), blamed_.end(), [&](const Blamed& b) {
          return b.kind == r.kind && b.param == r.param;
        }))
      blamed_.push_back({r.kind, r.param, source});
  }

  UiContext* ctx_;
  bool show_;
  bool declined_ = false;
  unsigned printed_ = 0;
  std::vector<Blamed> blamed_;
};

// The request's settings on a session's settings object made from `base`
// (the printer's stored default, or the driver's) as they print, or the
// caller's DEVMODE opened as the sheet opens it, the settings file and the library
// entry recalled, each KEY=VALUE applied, and the end of the intake, with
// the driver's questions answered Yes with `yes`, else No (`declined`: one
// answered No). `show` prints what the driver and the roads tell; a trial
// shows nothing.
bool ApplyRequest(UiContext* ctx, const SettingsRequest& request, const DEVMODEW* base, bool caller, bool yes,
                  bool show, bool& declined, std::string& error) {
  const char* start = caller                                        ? nullptr
                      : request.base == SettingsBase::StoredDefault ? "the printer's stored default settings"
                                                                    : "the driver's default settings";
  SettingsRoads roads(ctx, yes, show, start);
  if (caller) roads.Took(request.devmode, intake::TakeOpened(ctx));
  else roads.Took(start, intake::TakeStored(ctx, base));
  std::vector<intake::Note> notes;
  bool ok = request.settingsFile.empty() || TakeSettingsFile(ctx, request.settingsFile, notes, error);
  if (ok && !request.settingsFile.empty()) roads.Took(request.settingsFileName, notes);
  notes.clear();
  ok = ok && (request.library.empty() || RecallLibraryEntry(ctx, request.library, error, &notes));
  if (ok && !request.library.empty()) roads.Took("library entry '" + request.library + "'", notes);
  ok = ok && ResolveSettingsByName(ctx, SplitSettings(request.sets), error, request.device, !request.formListLater);
  declined = roads.Talk();
  return ok && roads.Finish(error);
}

// A request refused because a question was answered No: --yes is suggested
// only where it takes the request, else the reason it is refused with it.
// (A form file is not tried: taking it keeps the Form page's list.)
void DeclinedError(HANDLE printer, const SettingsRequest& request, const DEVMODEW* in, const DEVMODEW* caller,
                   std::string& error) {
  // A refusal that says what --yes does already (a form file replaced) needs no more.
  const std::string yes = error.find("--yes") != std::string::npos
                              ? error
                              : error + ": the driver would change the other settings above; give --yes to accept";
  const std::vector<NamedSetting> sets = SplitSettings(request.sets);
  if (std::any_of(sets.begin(), sets.end(), [](const NamedSetting& n) { return IsOwnKey(n.name, kFormKey); })) {
    error = yes;
    return;
  }
  std::string why;
  Session trial(printer, why, in, caller);
  bool declined = false;
  if (trial.ctx() && !ApplyRequest(trial.ctx(), request, in, caller != nullptr, true, false, declined, why))
    error = why + " (even with --yes)";
  else
    error = yes;
}

}  // namespace

bool SettingsDevmode(HANDLE printer, const SettingsRequest& request, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain) {
  // The start: the printer's stored default, or the driver's own defaults,
  // as the input DEVMODE, which the driver merges into its own as a print
  // job's DEVMODE is made (the printer's installed options kept); the file's
  // DEVMODE on top.
  std::vector<unsigned char> stored, file;
  if (request.base == SettingsBase::StoredDefault && !StoredDefault(printer, stored)) {
    error = "the printer has no stored default settings (run 'zt735 install' for it to complete it)";
    return false;
  }
  if (request.base == SettingsBase::DriverDefaults && !DriverOwnDefault(printer, stored)) {
    error = "the driver cannot make its defaults for the printer";
    return false;
  }
  if (!request.devmode.empty() && !ReadDevmodeFile(printer, request.devmode, file, error)) return false;
  const auto* in = stored.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(stored.data());
  const auto* caller = file.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(file.data());
  Session s(printer, error, in, caller);
  if (!s.ctx()) return false;
  if (caller && !DevmodeSameDriver(caller, &s.devmode().pub))
    std::fprintf(stderr, "zt735: %s is a DEVMODE of another driver or model: only its public settings (paper, "
                         "orientation, copies, ...) are taken\n", Printable(request.devmode).c_str());
  UiContext* ctx = s.ctx();
  if (!request.library.empty() || !request.settingsFile.empty()) RemoveOrphanScratchFiles();
  bool declined = false;
  if (!ApplyRequest(ctx, request, in, caller != nullptr, request.yes, true, declined, error)) {
    if (declined) DeclinedError(printer, request, in, caller, error);
    return false;
  }
  if (explain && request.listEvery && !ListSettings(ctx, request.listKey, request.device, *explain, error))
    return false;
  if (explain && !request.listEvery && !ExplainDifferences(printer, ctx, *explain, error)) return false;
  s.Written();
  s.Complete(dm);
  return true;
}

}  // namespace zt
