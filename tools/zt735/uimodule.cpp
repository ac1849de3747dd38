#include "tools/zt735/uimodule.h"

#include <cstdio>

#include "tools/zt735/commands.h"
#include "win/platui.h"

namespace zt {

namespace {
// ZtSettingsResolve of ZT735UI1.DLL: 1, or 0 with a message in err.
typedef int (*SettingsResolveFn)(HANDLE printer, int count, const char* const* names, const char* const* values,
                                 void* out, char* explain, int explainSize, char* err, int errSize);

// Answers queued for the driver's questions; more than any run asks.
constexpr int kQueuedAnswers = 256;
constexpr size_t kExplainSize = 64 * 1024;

// The message boxes the driver showed, on stderr: the caption, then the text
// indented. True when one of them was a question answered No.
bool PrintDriverMessages() {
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
}  // namespace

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

bool DriverExport::Open(const char* cmd, const std::string& printerName, const char* exportName) {
  if (!printer_.Open(printerName)) {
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

bool SettingsDevmode(HANDLE printer, const std::vector<std::string>& sets, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain) {
  HMODULE ui = LoadUiModule();
  FARPROC proc = ui ? GetProcAddress(ui, "ZtSettingsResolve") : nullptr;
  auto fn = reinterpret_cast<SettingsResolveFn>(reinterpret_cast<void (*)()>(proc));
  if (!fn) {
    if (ui) FreeLibrary(ui);
    error = "the driver's ZT735UI1.DLL cannot be loaded (install the printer first)";
    return false;
  }
  std::vector<std::string> names, values;
  for (const std::string& s : sets) {
    const size_t eq = s.find('=');
    names.push_back(s.substr(0, eq));
    values.push_back(eq == std::string::npos ? std::string() : s.substr(eq + 1));
  }
  std::vector<const char*> pn, pv;
  for (size_t i = 0; i < names.size(); ++i) {
    pn.push_back(names[i].c_str());
    pv.push_back(values[i].c_str());
  }
  dm.assign(kDevmodeSize, 0);
  std::vector<char> explained(explain ? kExplainSize : 0);
  char err[512] = {};
  // The driver asks with message boxes; the user's answer is given beforehand.
  PlatUiReset();
  for (int i = 0; i < kQueuedAnswers; ++i) PlatUiQueueMessageBoxAnswer(AnswerYes() ? IDYES : IDNO);
  int ok = fn(printer, static_cast<int>(pn.size()), pn.data(), pv.data(), dm.data(),
              explain ? explained.data() : nullptr, static_cast<int>(explained.size()), err, sizeof err);
  FreeLibrary(ui);
  const bool declined = PrintDriverMessages();
  PlatUiReset();
  if (!ok) {
    error = declined ? std::string(err) + ": the driver would change the other settings above; give --yes to accept"
                     : std::string(err);
    return false;
  }
  if (explain) *explain = explained.data();
  return true;
}

}  // namespace zt
