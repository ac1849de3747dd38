#include "tools/zt735/uimodule.h"

#include <cstdio>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/text.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/driverpath.h"
#include "settings/geometry.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/commands.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt735/settings_resolve.h"
#include "ui/entry/entry.h"
#include "ui/entry/uictx_services.h"
#include "ui/rules/apply_checks.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace zt {

namespace {

// The user-defined paper of the DEVMODE itself (code 256) must have a size
// within the custom-size limits of its paper source; any other paper passes.
bool UserPaperSizeFits(const DriverDevmode& dm, std::string& error) {
  if (dm.pub.dmPaperSize != DMPAPER_USER) return true;
  const CustomSizeLimitRow* r = GetCustomSizeLimits(dm.ext.defaultSourceCopy, dm.ext.lpSourceUnit);
  const LONG w = dm.pub.dmPaperWidth, l = dm.pub.dmPaperLength;  // 0.1 mm
  if (w >= r->minWidth * 10 && w <= r->maxWidth * 10 && l >= r->minLength * 10 && l <= r->maxLength * 10)
    return true;
  char text[256];
  std::snprintf(text, sizeof text,
                "lpMediaSize=256 is a user-defined paper of %ld x %ld (0.1 mm); give it a size with "
                "UDPaperWidth=%d..%d and UDPaperLength=%d..%d (0.1 mm)",
                static_cast<long>(w), static_cast<long>(l), r->minWidth * 10, r->maxWidth * 10, r->minLength * 10,
                r->maxLength * 10);
  error = text;
  return false;
}

// Answers queued for the driver's questions; more than any run asks.
constexpr int kQueuedAnswers = 256;

}  // namespace

void QueueDriverAnswers(bool yes) {
  PlatUiReset();
  for (int i = 0; i < kQueuedAnswers; ++i) PlatUiQueueMessageBoxAnswer(yes ? IDYES : IDNO);
}

bool ShowDriverMessages() {
  bool declined = false;
  for (UINT i = 0; i < PlatUiMessageBoxCount(); ++i) {
    PLATUI_MSGBOX box{};
    if (!PlatUiMessageBox(i, &box)) continue;
    std::string text = plat::ToUtf8(box.text ? box.text : u"");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string indented = "  ";
    for (char c : text) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    std::fprintf(stderr, "%s\n%s\n", plat::ToUtf8(box.caption ? box.caption : u"").c_str(), indented.c_str());
    if ((box.type & 0xF) == MB_YESNO && box.answer == IDNO) declined = true;
  }
  return declined;
}

void RemoveOrphanScratchFiles(const std::u16string& folder) {
  WCHAR dir[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, dir);
  if (n > 0 && n < MAX_PATH) PlatRemoveOrphanTempFiles(dir, u"pvx");
  PlatRemoveOrphanTempFiles(kLibraryFolder, u"ppp");
  if (!folder.empty()) PlatRemoveOrphanTempFiles(folder.c_str(), u"ppp");
}

std::u16string LibraryFolderName(const std::u16string& printerName) {
  // Room for the folder: the whole entry path "<folder>\\<name 40>.<ext 10>"
  // stays within MAX_PATH, and the folder's name within what the host's file
  // system takes.
  constexpr size_t kMaxName = 120;
  auto hex = [](unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + v - 10); };
  // One piece per character of the name: itself, or %XX (only ASCII is escaped).
  std::vector<std::u16string> pieces;
  auto escaped = [&](char16_t c) { return std::u16string{u'%', hex((c >> 4) & 0xF), hex(c & 0xF)}; };
  size_t keep = printerName.size();
  while (keep > 0 && (printerName[keep - 1] == u'.' || printerName[keep - 1] == u' ')) --keep;
  for (size_t i = 0; i < printerName.size(); ++i) {
    const char16_t c = printerName[i];
    const bool reserved = c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|%~").find(c) != std::u16string_view::npos;
    pieces.push_back(reserved || i >= keep ? escaped(c) : std::u16string(1, c));
  }
  // A device name (also before a dot) is no folder name: its first letter is escaped.
  if (!pieces.empty() && IsDeviceFileName(printerName.data(), printerName.size())) pieces[0] = escaped(printerName[0]);
  std::u16string out;
  for (const auto& piece : pieces) out += piece;
  if (out.size() <= kMaxName && plat::ToUtf8(out).size() <= plat::kHostNameMax) return out;
  // Cut at a whole piece, then the hash of the whole name, which keeps cut names apart.
  out.clear();
  size_t bytes = 0;
  for (const auto& piece : pieces) {
    const size_t more = plat::ToUtf8(piece).size();
    if (out.size() + piece.size() > kMaxName - plat::kHashTailUnits ||
        bytes + more > plat::kHostNameMax - plat::kHashTailUnits)
      break;
    out += piece;
    bytes += more;
  }
  return out + plat::HashTail(printerName);
}

std::u16string LibraryFolder(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> block(needed);
  if (!GetPrinterW(printer, 2, block.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
  if (!info->pPrinterName || !info->pPrinterName[0]) return {};
  return std::u16string(kLibraryFolder) + u"\\" + LibraryFolderName(info->pPrinterName);
}

DriverExport::~DriverExport() {
  if (ui_) FreeLibrary(ui_);
}

bool DriverExport::Open(const char* cmd, const std::string& printerName, const char* exportName, bool admin) {
  if (!printer_.Open(printerName, admin)) {
    Fail(cmd, "no printer \"" + printerName + "\": " + WinError(GetLastError()) + " (see 'zt735 printers')");
    return false;
  }
  ui_ = LoadUiModule();
  proc_ = ui_ ? GetProcAddress(ui_, exportName) : nullptr;
  if (!proc_) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  return true;
}

bool LinkedUi::Open(const char* cmd, const std::string& printerName, bool admin) {
  if (!printer_.Open(printerName, admin)) {
    Fail(cmd, "no printer \"" + printerName + "\": " + WinError(GetLastError()) + " (see 'zt735 printers')");
    return false;
  }
  // The linked units' module handle (their templates' instance) is the
  // installed module's, as if they ran inside it.
  static HMODULE installed = LoadUiModule();
  if (!installed) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  DllInitialize(installed, DLL_PROCESS_ATTACH, nullptr);
  return true;
}

namespace {

// Reads the DEVMODE file `path` for --devmode: as large as its header says
// (dmSize public bytes with at least dmFields, then dmDriverExtra private
// bytes), as an application's DEVMODE buffer must be.
bool ReadDevmodeFile(const std::string& path, std::vector<unsigned char>& dm, std::string& error) {
  std::string data;
  if (!ReadUserFile(path, kMaxDevmodeFileBytes, "a DEVMODE file", data, error)) return false;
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
bool ExplainDifferences(HANDLE printer, StrDllHandle h, UiContext* ctx, std::string& text, std::string& error) {
  DriverDevmode driver{};
  UiContext* defaults = nullptr;
  if (InstalledDocumentProperties(printer, &driver.pub, nullptr) != 1 ||
      !UiContextCreate(h, &defaults, &driver, 0, printer)) {
    error = "the driver's defaults cannot be made to compare the settings with";
    return false;
  }
  // As ctx, the defaults as a sheet opens them and Apply commits them (the
  // values that follow the layout synchronised).
  OpenOutputPaperChoice(defaults);
  CommitCurrentValues(defaults);
  text = ExplainSettings(ctx, defaults);
  UiContextDestroy(&defaults);
  return true;
}

}  // namespace

bool SettingsDevmode(HANDLE printer, const SettingsRequest& request, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain) {
  // The start: the driver's defaults, or the printer's stored default as the
  // input DEVMODE, which the driver merges into its own as a print job's
  // DEVMODE is made.
  std::vector<unsigned char> stored, file;
  if (request.base == SettingsBase::StoredDefault && !StoredDefault(printer, stored)) {
    error = "the printer has no stored default settings (run 'zt735 install' for it to complete it)";
    return false;
  }
  if (!request.devmode.empty() && !ReadDevmodeFile(request.devmode, file, error)) return false;
  DriverDevmode base{};
  auto* in = stored.empty() ? nullptr : reinterpret_cast<PDEVMODEW>(stored.data());
  const LONG got = InstalledDocumentProperties(printer, &base.pub, in);
  if (got < 0) {
    error = "the driver's ZT735UI1.DLL cannot be loaded (install the printer first)";
    return false;
  }
  if (got != 1) {
    error = "the driver cannot build the printer's DEVMODE";
    return false;
  }

  // The settings go through a settings object of the settings model, are
  // checked against the settings rules and written back by the DEVMODE
  // writer, as the property sheet's OK writes them.
  const std::vector<NamedSetting> sets = SplitSettings(request.sets);
  InstallUiContextServices();
  StrDllHandle h = StrDllOpen();
  if (h && !file.empty()) {
    // The file's DEVMODE as the driver takes an application's: one of this
    // driver and model whole, another by its public fields; the printer's
    // installed options stay.
    const DriverDevmode installed = base;
    const auto* caller = reinterpret_cast<const DEVMODEW*>(file.data());
    if (!DevmodeSameDriver(caller, &base.pub))
      std::fprintf(stderr, "zt735: %s is a DEVMODE of another driver or model: only its public settings (paper, "
                           "orientation, copies, ...) are taken\n", request.devmode.c_str());
    MergeCallerDevmode(h, caller, &base);
    DevmodeCopyInstalledOptions(&installed, &base);
  }
  UiContext* ctx = nullptr;
  if (!h || !UiContextCreate(h, &ctx, &base, 0, printer)) {
    if (h) StrDllClose(h);
    error = "the settings object cannot be made (out of memory)";
    return false;
  }
  OpenOutputPaperChoice(ctx);
  // The recall and each KEY=VALUE run through the driver's solver; its
  // message boxes are answered beforehand (Yes with --yes, else No) and
  // printed in the driver's own words.
  QueueDriverAnswers(AnswerYes());
  if (!request.library.empty()) RemoveOrphanScratchFiles();
  bool ok = request.library.empty() || RecallLibraryEntry(ctx, request.library, error);
  ok = ok && ResolveSettingsByName(ctx, sets, error);
  const bool declined = ShowDriverMessages();
  PlatUiReset();
  if (!ok && declined) error += ": the driver would change the other settings above; give --yes to accept";
  // The output paper as Apply keeps it: resolved from the user's choice,
  // which the DEVMODE keeps beside it.
  if (ok) CommitOutputPaperChoice(ctx);
  if (ok && explain && request.listEvery) *explain = ListSettings(ctx);
  if (ok && explain && !request.listEvery) ok = ExplainDifferences(printer, h, ctx, *explain, error);
  if (ok) UiContextToDevmode(ctx, &base, h);
  if (ok && (!sets.empty() || !request.library.empty() || !file.empty()) && !UserPaperSizeFits(base, error))
    ok = false;
  if (ok) {
    CalcPageGeometry(h, &base, printer);
    dm.assign(reinterpret_cast<const unsigned char*>(&base),
              reinterpret_cast<const unsigned char*>(&base) + sizeof base);
  }
  UiContextDestroy(&ctx);
  StrDllClose(h);
  return ok;
}

}  // namespace zt
