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
#include "ui/entry/conform.h"
#include "ui/rules/apply_checks.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/user32.h"

namespace zt {

namespace {

// A user-defined paper 10 (code 256) of the document or chosen for the
// output must have a size within the custom-size limits of its paper source;
// any other paper passes.
bool UserPaperSizeFits(const DriverDevmode& dm, std::string& error) {
  const CustomSizeLimitRow* r = GetCustomSizeLimits(dm.ext.defaultSourceCopy, dm.ext.lpSourceUnit);
  auto fits = [&](const char* paper, const char* size, long w, long l) {  // 0.1 mm
    if (w >= r->minWidth * 10 && w <= r->maxWidth * 10 && l >= r->minLength * 10 && l <= r->maxLength * 10)
      return true;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s=256 is a user-defined paper of %ld x %ld (0.1 mm); give it a size with %sWidth=%d..%d and "
                  "%sLength=%d..%d (0.1 mm)",
                  paper, w, l, size, r->minWidth * 10, r->maxWidth * 10, size, r->minLength * 10, r->maxLength * 10);
    error = text;
    return false;
  };
  if (dm.pub.dmPaperSize == DMPAPER_USER &&
      !fits("lpMediaSize", "UDPaper", dm.pub.dmPaperWidth, dm.pub.dmPaperLength))
    return false;
  // The output's own user paper 10, chosen as such (not the document's followed).
  return dm.ext.ZTOutputPaperSize != DMPAPER_USER ||
         fits("lpOutputPaper", "UDMedia", dm.ext.UDMediaWidth, dm.ext.UDMediaLength);
}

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
  Session defaults(printer, error);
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

void ShowFileAsTheSheet(UiContext* ctx, const std::string& file, bool tell) {
  StrDllLoad();
  PaperLoadNames();
  const std::vector<uint16_t> before = ItemValues(ctx);
  std::vector<UnshownChange> unshown;
  ConformToInstalledUnits(ctx, &unshown);
  std::vector<std::string> lines = ChangedItems(ctx, before);
  // The settings no page shows have no caption; those with an item are among the items'.
  for (const UnshownChange& u : unshown)
    if (ItemsShowing(u.param).empty())
      lines.push_back(std::string(ParamNameOf(u.param)) + " from " + std::to_string(static_cast<int16_t>(u.from)) +
                      " to " + std::to_string(static_cast<int16_t>(u.to)) + " (no page of this model sets it)");
  for (const std::string& line : lines)
    if (tell)
      std::fprintf(stderr, "zt735: %s: %s, as the sheet shows it on this printer\n", Printable(file).c_str(),
                   line.c_str());
  StrDllUnload();
}

void QueueDriverAnswers(bool yes) {
  PlatUiReset();
  for (int i = 0; i < kQueuedAnswers; ++i) PlatUiQueueMessageBoxAnswer(yes ? IDYES : IDNO);
}

bool ShowDriverMessages(bool print) {
  bool declined = false;
  for (UINT i = 0; i < PlatUiMessageBoxCount(); ++i) {
    PLATUI_MSGBOX box{};
    if (!PlatUiMessageBox(i, &box)) continue;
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

// The request's settings on a session's settings object: the file shown as
// the sheet shows it, the entry recalled and each KEY=VALUE applied, through
// the driver's solver with its questions answered Yes with `yes`, else No
// (`declined`: one answered No). `show` prints what the driver and the file
// tell; a trial shows nothing.
bool ApplyRequest(UiContext* ctx, const SettingsRequest& request, bool caller, bool yes, bool show, bool& declined,
                  std::string& error) {
  if (caller) ShowFileAsTheSheet(ctx, request.devmode, show);
  QueueDriverAnswers(yes);
  bool ok = request.library.empty() || RecallLibraryEntry(ctx, request.library, error);
  if (ok && !request.library.empty()) ShowFileAsTheSheet(ctx, "library entry '" + request.library + "'", show);
  ok = ok && ResolveSettingsByName(ctx, SplitSettings(request.sets), error, request.device, !request.formListLater);
  declined = ShowDriverMessages(show);
  PlatUiReset();
  return ok;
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
  if (std::any_of(sets.begin(), sets.end(), [](const NamedSetting& n) { return strcasecmp(n.name.c_str(), kFormKey) == 0; })) {
    error = yes;
    return;
  }
  std::string why;
  Session trial(printer, why, in, caller);
  bool declined = false;
  if (trial.ctx() && !ApplyRequest(trial.ctx(), request, caller != nullptr, true, false, declined, why))
    error = why + " (even with --yes)";
  else
    error = yes;
}

}  // namespace

bool SettingsDevmode(HANDLE printer, const SettingsRequest& request, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain) {
  // The start: the driver's defaults, or the printer's stored default as the
  // input DEVMODE, which the driver merges into its own as a print job's
  // DEVMODE is made; the file's DEVMODE on top.
  std::vector<unsigned char> stored, file;
  if (request.base == SettingsBase::StoredDefault && !StoredDefault(printer, stored)) {
    error = "the printer has no stored default settings (run 'zt735 install' for it to complete it)";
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
  if (!request.library.empty()) RemoveOrphanScratchFiles();
  bool declined = false;
  if (!ApplyRequest(ctx, request, caller != nullptr, request.yes, true, declined, error)) {
    if (declined) DeclinedError(printer, request, in, caller, error);
    return false;
  }
  // The output paper as Apply keeps it: resolved from the user's choice,
  // which the DEVMODE keeps beside it.
  CommitOutputPaperChoice(ctx);
  if (explain && request.listEvery && !ListSettings(ctx, request.listKey, request.device, *explain, error))
    return false;
  if (explain && !request.listEvery && !ExplainDifferences(printer, ctx, *explain, error)) return false;
  const DriverDevmode& written = s.Written();
  if ((!request.sets.empty() || !request.library.empty() || caller) && !UserPaperSizeFits(written, error)) return false;
  s.Complete(dm);
  return true;
}

}  // namespace zt
