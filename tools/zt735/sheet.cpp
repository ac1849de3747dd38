// zt735 sheet: opens a printer's document (or device) property sheet as the
// print system does and acts on it as a user from a sheet script; without a
// script it lists the pages and their controls.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/sheetscript.h"
#include "tools/zt735/uimodule.h"
#include "tools/zt735/window.h"
#include "win/advapi32.h"
#include "win/compstui.h"
#include "win/ktmw32.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace zt {

namespace {

struct SheetOptions {
  std::string printer, script, output;
  bool device = false, store = false, window = false, driverDefaults = false, noAdmin = false;
  SettingsRequest request;
};

// The registry changes of the sheet's last apply (OK or Apply): the pages'
// lists and user papers, the device sheet's settings and directory values.
// Kept until the sheet's end, where they are stored whole (with --store, the
// default settings with them) or dropped, which a holder does unless its
// changes were taken.
class AppliedChanges {
 public:
  AppliedChanges() = default;
  AppliedChanges(const AppliedChanges&) = delete;
  AppliedChanges& operator=(const AppliedChanges&) = delete;
  ~AppliedChanges() { Drop(); }
  // A later apply stores the sheet's whole settings again: it takes the
  // place of an earlier one.
  void Keep(HANDLE t) {
    Drop();
    t_ = t;
  }
  void Drop() {
    if (!t_) return;
    RollbackTransaction(t_);
    CloseHandle(t_);
    t_ = nullptr;
  }
  HANDLE get() const { return t_; }

 private:
  HANDLE t_ = nullptr;
};

struct SheetUser {
  const std::vector<SheetAction>* actions = nullptr;  // null: list the sheet
  SheetRun run;
  std::string listing;
  bool ran = false;
  bool window = false;  // a person acts on the sheet in a desktop window
  HANDLE printer = nullptr;  // the sheet's
  AppliedChanges applied;
};

BOOL KeepApplied(void* context, HANDLE transaction, BOOL) {
  static_cast<SheetUser*>(context)->applied.Keep(transaction);
  return TRUE;
}

void ActOnSheet(HWND sheet, void* context) {
  auto* user = static_cast<SheetUser*>(context);
  user->ran = true;
  if (user->window) return;  // the person goes on in the window
  if (user->actions) RunSheetActions(sheet, *user->actions, user->run);
  else user->listing = ListSheet(sheet, user->run.device);
  // A script that failed, or ended without ok or cancel, leaves nothing changed.
  if (!user->run.closed) PlatUiSheetPress(sheet, PSBTN_CANCEL);
}

constexpr size_t kMaxScriptBytes = kMaxSheetActions * 64;

// Reads at most kMaxScriptBytes; a larger script is refused.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) return error = "cannot read " + path + ": " + SysError(errno), false;
  text.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0 && text.size() <= kMaxScriptBytes) text.append(buf, n);
  const bool failed = std::ferror(in) != 0;
  const int err = errno;
  if (in != stdin) std::fclose(in);
  if (failed) return error = "cannot read " + path + ": " + SysError(err), false;
  if (text.size() > kMaxScriptBytes) return error = path + " is too large for a sheet script", false;
  return true;
}

// The driver's message boxes of the run, on stderr in its own words.
void ReportMessageBoxes() {
  for (UINT i = 0; i < PlatUiMessageBoxCount(); ++i) {
    PLATUI_MSGBOX box{};
    if (!PlatUiMessageBox(i, &box)) continue;
    std::string line = "message: " + plat::ToUtf8(box.caption ? box.caption : u"") + ": " + plat::ToUtf8(box.text ? box.text : u"");
    if (!box.answered) line += " (no answer in the script: its default button was taken)";
    std::fprintf(stderr, "%s\n", Printable(line, true).c_str());
  }
}

// Runs `read` with the sheet's applied changes as the thread's current
// transaction, so that it reads what they hold.
template <typename Read>
void InApplied(const SheetUser& user, Read read) {
  const HANDLE outside = PlatRegSetThreadTransaction(user.applied.get());
  read();
  PlatRegSetThreadTransaction(outside);
}

// Commits the sheet's applied changes (with what `add` put into them);
// false with the reason, nothing of them stored then.
template <typename Add>
bool CommitApplied(SheetUser& user, std::string& error, Add add) {
  if (!user.applied.get()) {
    const HANDLE t = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
    if (t == INVALID_HANDLE_VALUE) return error = WinError(GetLastError()), false;
    user.applied.Keep(t);
  }
  DWORD rc = ERROR_SUCCESS;
  InApplied(user, [&] { rc = add(); });
  if (rc == ERROR_SUCCESS && !CommitTransaction(user.applied.get())) rc = GetLastError();
  user.applied.Drop();
  if (rc != ERROR_SUCCESS) error = WinError(rc);
  return rc == ERROR_SUCCESS;
}

// Stores what the sheet applied in one registry change: its own changes
// and, with --store, `dm` as the printer's stored default (the device sheet
// stored it among its changes), under the lock of the stored default and
// only while that is still `seen`, what the sheet found: the lock is not held
// while the sheet is open, so a change another command made meanwhile is
// found here and never written over. The device sheet keeps its settings
// only with --store. False with the reason; nothing is stored then.
bool StoreApplied(const SheetOptions& o, SheetUser& user, const std::vector<unsigned char>& seen,
                  const std::vector<unsigned char>& dm, std::string& error) {
  auto nothing = [] { return static_cast<DWORD>(ERROR_SUCCESS); };
  if (!o.store) return o.device || CommitApplied(user, error, nothing);  // the device sheet's go with the sheet
  Printer admin;
  if (!admin.Open(o.printer, true)) return error = "the printer cannot be opened: " + WinError(GetLastError()), false;
  StoredDefaultLock lock(o.printer);
  if (!lock.held()) return error = "the stored settings cannot be locked", false;
  std::vector<unsigned char> now;
  StoredDefault(admin.get(), now);
  if (now != seen)
    return error = "another command changed them while the sheet was open, and they were left as it stored them",
           false;
  // The print system's default DEVMODE of the printer is made the same (the
  // device sheet stored its own among its changes).
  const bool stored = o.device ? CommitApplied(user, error, [&] { return WriteSpoolerDefault(admin.get(), dm); })
                               : CommitApplied(user, error, [&] { return WriteStoredDefault(admin.get(), dm); });
  if (!stored) return false;
  // What was asked to be stored is what the printer now holds.
  StoredDefault(admin.get(), now);
  if (now != dm) return error = "the printer holds other settings than the sheet's", false;
  return true;
}

// The sheet's user from the options: the parsed script, a person at a
// desktop window, or none (the sheet is listed); 0, or the exit status of
// a refusal.
int PrepareUser(const SheetOptions& o, std::vector<SheetAction>& actions, SheetUser& user) {
  user.run.device = o.device;
  if (!o.script.empty()) {
    std::string text, error;
    if (!ReadScript(o.script, text, error)) return Fail("sheet", error);
    if (!ParseSheetScript(text, actions, error)) return Fail("sheet", o.script + ": " + error);
    user.actions = &actions;
  }
  if (o.device && (o.driverDefaults || !o.request.devmode.empty() || !o.request.library.empty() || !o.request.sets.empty()))
    return UsageFail("sheet", "--devmode, --library, --set and --driver-defaults are for the document sheet");
  // The person at the machine administers its printers, so the sheets get a
  // handle that may write printer data (the custom sizes); --no-admin opens
  // the document sheet for use only, as for a user without that right.
  if (o.device && o.noAdmin) return UsageFail("sheet", "--no-admin is for the document sheet");
  if (!o.window) return 0;
  if (!o.script.empty()) return UsageFail("sheet", "--window and --script do not go together");
  std::string error;
  if (!OpenWindowDisplay(error)) return Fail("sheet", error + "; use --script FILE to act on the sheet without a display");
  user.window = true;
  user.actions = &actions;  // nothing to list: the person acts
  return 0;
}

// The settings the document sheet opens on: those 'print' would use (the
// stored default, with --devmode, --library and --set), or with
// --driver-defaults the driver's own defaults, handed to the sheet as an
// application hands its DEVMODE (unless --set and the like change them);
// false with the failure reported.
bool OpeningDevmode(const SheetOptions& o, HANDLE printer, std::vector<unsigned char>& in) {
  SettingsRequest request = o.request;
  if (o.driverDefaults) request.base = SettingsBase::DriverDefaults;
  const bool changed = !request.devmode.empty() || !request.library.empty() || !request.sets.empty();
  if (o.device) return true;
  std::string error;
  if (o.driverDefaults && !changed) {
    if (DriverOwnDefault(printer, in)) return true;
    Fail("sheet", "the driver cannot make its defaults for the printer");
    return false;
  }
  if (SettingsDevmode(printer, Answered(request), in, error)) return true;
  Fail("sheet", error);
  return false;
}

// What the sheet answered: its result, the host's last result and the DEVMODE it wrote.
struct SheetAnswer {
  LONG r = 0;
  DWORD result = 0;
  std::vector<unsigned char> out = std::vector<unsigned char>(kDevmodeSize);
};

// Opens the sheet through the driver's entry with the user acting on it.
SheetAnswer ShowSheet(const SheetOptions& o, DriverExport& entry, std::vector<unsigned char>& in, SheetUser& user) {
  SheetAnswer a;
  DOCUMENTPROPERTYHEADER doc{};
  doc.cbSize = sizeof doc;
  doc.hPrinter = entry.printer();
  doc.pszPrinterName = entry.name();
  doc.pdmIn = in.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(in.data());
  doc.pdmOut = reinterpret_cast<DEVMODEW*>(a.out.data());
  doc.cbOut = static_cast<DWORD>(a.out.size());
  // On the printer's settings the sheet is the printer's document defaults
  // (DM_USER_DEFAULT), where the custom sizes are edited; on the driver's
  // defaults it is an application's sheet, where they are not.
  doc.fMode = DM_OUT_BUFFER | DM_IN_PROMPT | (in.empty() ? 0 : DM_IN_BUFFER) | (o.driverDefaults ? 0 : DM_USER_DEFAULT);
  DEVICEPROPERTYHEADER dev{};
  dev.cbSize = sizeof dev;
  dev.hPrinter = entry.printer();
  dev.pszPrinterName = entry.name();
  PlatUiQueueAction(ActOnSheet, &user);
  PlatUiSetSheetApplied(KeepApplied, &user);
  const LPARAM header = o.device ? reinterpret_cast<LPARAM>(&dev) : reinterpret_cast<LPARAM>(&doc);
  a.r = CommonPropertySheetUIW(nullptr, entry.As<PFNPROPSHEETUI>(), header, &a.result);
  CloseWindowDisplay();
  ReportMessageBoxes();
  for (const std::string& note : user.run.notes) std::fprintf(stderr, "zt735 sheet: %s\n", note.c_str());
  return a;
}

// Writes and stores what a confirmed sheet gave, as -o and --store say, and
// says how the sheet ended.
int KeepConfirmed(const SheetOptions& o, SheetUser& user, const SheetAnswer& a,
                  const std::vector<unsigned char>& storedBefore) {
  std::string error;
  // The device sheet's settings are what it stored among its changes.
  std::vector<unsigned char> dm = a.out;
  if (o.device) InApplied(user, [&] { StoredDefault(user.printer, dm); });
  if (!o.output.empty() && !WriteWholeFile(o.output, std::string(dm.begin(), dm.end()), error)) return Fail("sheet", error);
  if (!StoreApplied(o, user, storedBefore, dm, error))
    return Fail("sheet", std::string(o.store ? "the printer's default settings were not stored: "
                                             : "what the sheet applied was not stored: ") +
                             error);
  // Settings applied before the sheet was cancelled (Esc, Cancel or closing
  // the window) stay: the sheet answers OK, its last result Cancel.
  const char* how = a.result == CPSUI_OK ? "the sheet was closed with OK" : "the settings were applied and the sheet closed";
  Done(std::string(how) + (o.output.empty() ? "" : "; DEVMODE written to " + o.output) +
       (o.store ? "; stored as the printer's default" : ""));
  return 0;
}

// What the sheet's end means: a script that failed, or ended before ok or
// cancel, confirmed nothing (even what an apply passed on is dropped); a
// listing is printed; a confirmed sheet is kept.
int Conclude(const SheetOptions& o, SheetUser& user, const SheetAnswer& a,
             const std::vector<unsigned char>& storedBefore) {
  const bool failed = !user.run.error.empty();
  const bool unconfirmed = !o.script.empty() && user.ran && !failed && !user.run.closed;
  if (!user.ran) return Fail("sheet", "the " + std::string(o.device ? "device" : "document") + " sheet did not open (" + std::to_string(a.r) + ")");
  if (failed) return Fail("sheet", o.script + ": " + user.run.error + "; the sheet was cancelled");
  if (user.actions == nullptr) {
    std::fputs(user.listing.c_str(), stdout);
    return 0;
  }
  if (unconfirmed)
    return Fail("sheet", o.script + ": the script ended without ok, so the sheet was not confirmed; it was "
                                    "cancelled and nothing was written");
  if (a.r != CPSUI_OK) {
    Done("the sheet was cancelled; nothing was written");
    return 0;
  }
  return KeepConfirmed(o, user, a, storedBefore);
}

int RunSheet(const SheetOptions& o) {
  if (int usage = RefuseTerminal("sheet", o.output, "the DEVMODE")) return usage;
  std::vector<SheetAction> actions;
  SheetUser user;
  if (int refused = PrepareUser(o, actions, user)) return refused;
  DriverExport entry;
  if (!entry.Open("sheet", o.printer, o.device ? "DrvDevicePropertySheets" : "DrvDocumentPropertySheets",
                  !o.noAdmin))
    return 1;
  // What --store checks is unchanged is read before the sheet's settings are
  // made from it (damaged ones were replaced, and told, by the opening).
  std::vector<unsigned char> storedBefore, in;
  StoredDefault(entry.printer(), storedBefore);
  if (!OpeningDevmode(o, entry.printer(), in)) return 1;
  user.printer = entry.printer();
  const SheetAnswer answer = ShowSheet(o, entry, in, user);
  return Conclude(o, user, answer, storedBefore);
}

}  // namespace

CommandAction DefineSheet(CLI::App& cmd) {
  auto o = std::make_shared<SheetOptions>();
  cmd.description(
      "Opens the printer's document property sheet (or with --device its device sheet)\n"
      "through the driver, as the print system does, and acts on it as a user from a\n"
      "sheet script. Without --script it lists the pages with their controls, captions\n"
      "and values and cancels. After OK, -o writes the resulting DEVMODE and --store\n"
      "keeps it as the printer's default settings (the device sheet's settings are\n"
      "kept only with --store). The document sheet opens on the printer's stored\n"
      "default settings (what 'print' starts from) with the --devmode file merged, the\n"
      "--library entry recalled and each --set applied; --driver-defaults opens it on\n"
      "the driver's own defaults, as an application's sheet. With --window a person uses the sheet in a desktop\n"
      "window instead of a script: OK (or Apply) keeps what -o and --store say, closing\n"
      "the window is Cancel.\n");
  AddPrinterOption(cmd, o->printer);
  cmd.add_flag("--device", o->device, "the device sheet (installed options) instead of the document sheet");
  cmd.add_option("--script", o->script, "the sheet script to act out ('-': standard input)")->type_name("FILE");
  cmd.add_option("-o,--output", o->output, "write the resulting DEVMODE to FILE")->type_name("FILE");
  cmd.add_flag("--store", o->store, "keep the result as the printer's default settings");
  cmd.add_flag("--no-admin", o->noAdmin,
               "open the document sheet as a user who may not administer the printer (the custom sizes "
               "cannot be edited)");
  cmd.add_flag("--window", o->window, "open the sheet in a desktop window for a person to use");
  AddDevmodeOption(cmd, o->request.devmode);
  AddLibraryOption(cmd, o->request.library);
  AddSetOption(cmd, o->request.sets);
  AddDriverDefaultsOption(cmd, o->driverDefaults);
  cmd.footer(SheetScriptHelp());
  return [o] { return RunSheet(*o); };
}

}  // namespace zt
