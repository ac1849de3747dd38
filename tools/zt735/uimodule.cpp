#include "tools/zt735/uimodule.h"

#include <cstdio>
#include <cstring>

#include "settings/devmode.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/commands.h"
#include "ui/entry/uictx_services.h"
#include "ui/entry/settings_export.h"
#include "ui/entry/settings_resolve.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace zt {

namespace {

using DocumentPropertiesFn = LONG (*)(HWND, HANDLE, LPWSTR, PDEVMODEW, PDEVMODEW, DWORD);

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
    std::string text = Narrow(box.text ? box.text : u"");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string indented = "  ";
    for (char c : text) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    std::fprintf(stderr, "%s\n%s\n", Narrow(box.caption ? box.caption : u"").c_str(), indented.c_str());
    if ((box.type & 0xF) == MB_YESNO && box.answer == IDNO) declined = true;
  }
  return declined;
}

void RemoveOrphanScratchFiles() {
  WCHAR dir[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, dir);
  if (n > 0 && n < MAX_PATH) PlatRemoveOrphanTempFiles(dir, u"pvx");
  PlatRemoveOrphanTempFiles(kLibraryFolder, u"ppp");
}

HMODULE LoadUiModule() {
  char16_t dir[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(dir), sizeof dir, &needed))
    return nullptr;
  return LoadLibraryW((std::u16string(dir) + u"\\2\\ZT735UI1.DLL").c_str());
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

bool LinkedUi::Open(const char* cmd, const std::string& printerName) {
  if (!printer_.Open(printerName)) {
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

bool SettingsDevmode(HANDLE printer, const std::vector<std::string>& sets, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain) {
  SettingsRequest request;
  request.sets = sets;
  return SettingsDevmode(printer, request, dm, error, explain);
}

bool SettingsDevmode(HANDLE printer, const SettingsRequest& request, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain) {
  // The start: the driver's defaults, or the printer's stored default as the
  // input DEVMODE, which the driver merges into its own as a print job's
  // DEVMODE is made.
  std::vector<unsigned char> stored;
  if (request.base == SettingsBase::StoredDefault && !StoredDefault(printer, stored)) {
    error = "the printer has no stored default settings (run 'zt735 install' for it to complete it)";
    return false;
  }
  HMODULE ui = LoadUiModule();
  FARPROC proc = ui ? GetProcAddress(ui, "DrvDocumentProperties") : nullptr;
  auto documentProperties = reinterpret_cast<DocumentPropertiesFn>(reinterpret_cast<void (*)()>(proc));
  DriverDevmode base{};
  auto* in = stored.empty() ? nullptr : reinterpret_cast<PDEVMODEW>(stored.data());
  const LONG got = documentProperties ? documentProperties(nullptr, printer, nullptr, &base.pub, in,
                                                           DM_OUT_BUFFER | (in ? DM_IN_BUFFER : 0))
                                      : 0;
  if (ui) FreeLibrary(ui);
  if (!documentProperties) {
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
  std::vector<std::string> names, values;
  for (const std::string& s : request.sets) {
    const size_t eq = s.find('=');
    names.push_back(s.substr(0, eq));
    values.push_back(eq == std::string::npos ? std::string() : s.substr(eq + 1));
  }
  InstallUiContextServices();
  StrDllHandle h = StrDllOpen();
  UiContext* ctx = nullptr;
  if (!h || !UiContextCreate(h, &ctx, &base, 0, printer)) {
    if (h) StrDllClose(h);
    error = "the settings object cannot be made (out of memory)";
    return false;
  }
  // The recall and each KEY=VALUE run through the driver's solver; its
  // message boxes are answered beforehand (Yes with --yes, else No) and
  // printed in the driver's own words.
  std::vector<const char*> pn, pv;
  for (size_t i = 0; i < names.size(); ++i) {
    pn.push_back(names[i].c_str());
    pv.push_back(values[i].c_str());
  }
  QueueDriverAnswers(AnswerYes());
  if (!request.library.empty()) RemoveOrphanScratchFiles();
  bool ok = request.library.empty() || RecallLibraryEntry(ctx, request.library.c_str(), &error) != 0;
  ok = ok && ResolveSettingsByName(ctx, static_cast<int>(pn.size()), pn.data(), pv.data(), &error) != 0;
  const bool declined = ShowDriverMessages();
  PlatUiReset();
  if (!ok && declined) error += ": the driver would change the other settings above; give --yes to accept";
  if (ok && explain) *explain = request.listEvery ? ListSettings(ctx) : ExplainSettings(ctx);
  if (ok) UiContextToDevmode(ctx, &base, h);
  if (ok && (!names.empty() || !request.library.empty()) && !UserPaperSizeFits(base, error)) ok = false;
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
