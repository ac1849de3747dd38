// zt735 show: the picture of a property sheet page or a dialog of the driver,
// as a user sees it right after opening it, written as a PNG file.
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/zt735/uimodule.h"
#include "win/compstui.h"
#include "win/resource.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace zt {

namespace {

INT_PTR CALLBACK PlainDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

void ShowUsage(FILE* out) {
  std::fputs(
      "usage: zt735 [--root DIR] show --printer NAME (--sheet document|device [--page N] | --dialog ID)\n"
      "                               [--set KEY=VALUE]... -o FILE.png\n"
      "       zt735 [--root DIR] show --printer NAME --gallery DIR\n"
      "\n"
      "Opens the printer's document or device property sheet (on page N, counted\n"
      "from 0), or the dialog with resource id ID of its user-interface module, and\n"
      "writes its picture as a PNG file; the sheet is then cancelled. --set changes a\n"
      "setting of the document before the sheet opens, as the Setup page would.\n"
      "--gallery writes every page of both sheets (document-N.png, device-N.png) and\n"
      "every dialog of the module (dialog-ID.png) into DIR.\n",
      out);
}

struct Shot {
  int page = -1;
  std::string path;     // one picture
  std::string gallery;  // or every page into this folder, named prefix-N.png
  std::string prefix;
  bool taken = false;
};

bool ShowPage(HWND sheet, int page) {
  return PlatUiSheetCurrentPage(sheet) == page || PlatUiSheetSelect(sheet, page);
}

// The sheet's scripted user: shows the page (or each page), takes the
// picture, cancels.
void TakeSheetPicture(HWND sheet, void* context) {
  auto* shot = static_cast<Shot*>(context);
  if (!shot->gallery.empty()) {
    shot->taken = true;
    for (int i = 0; i < static_cast<int>(PlatUiSheetPageCount(sheet)); ++i) {
      std::string path = shot->gallery + "/" + shot->prefix + "-" + std::to_string(i) + ".png";
      if (ShowPage(sheet, i)) shot->taken = PlatUiSnapshot(sheet, path.c_str()) && shot->taken;
    }
  } else if (shot->page >= 0 && !ShowPage(sheet, shot->page)) {
    std::fprintf(stderr, "zt735 show: the sheet has no page %d\n", shot->page);
  } else {
    shot->taken = PlatUiSnapshot(sheet, shot->path.c_str()) != FALSE;
  }
  PlatUiSheetPress(sheet, PSBTN_CANCEL);
}

// Opens a sheet of the printer with the picture taker as its user.
int PictureSheet(const std::string& printer, bool document, const std::vector<unsigned char>& dmIn, Shot& shot) {
  DriverExport entry;
  if (!entry.Open("show", printer, document ? "DrvDocumentPropertySheets" : "DrvDevicePropertySheets")) return 1;
  std::vector<unsigned char> dm = dmIn, out(kDevmodeSize);
  DOCUMENTPROPERTYHEADER doc{};
  doc.cbSize = sizeof doc;
  doc.hPrinter = entry.printer();
  doc.pszPrinterName = entry.name();
  doc.pdmIn = dm.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(dm.data());
  doc.pdmOut = reinterpret_cast<DEVMODEW*>(out.data());
  doc.cbOut = static_cast<DWORD>(out.size());
  doc.fMode = DM_OUT_BUFFER | DM_IN_PROMPT | (dm.empty() ? 0 : DM_IN_BUFFER);
  DEVICEPROPERTYHEADER dev{};
  dev.cbSize = sizeof dev;
  dev.hPrinter = entry.printer();
  dev.pszPrinterName = entry.name();
  PlatUiQueueAction(TakeSheetPicture, &shot);
  DWORD result = 0;
  LPARAM header = document ? reinterpret_cast<LPARAM>(&doc) : reinterpret_cast<LPARAM>(&dev);
  LONG r = CommonPropertySheetUIW(nullptr, entry.As<PFNPROPSHEETUI>(), header, &result);
  if (r < 0 && !shot.taken) {
    std::fprintf(stderr, "zt735 show: the %s sheet did not open (%ld)\n", document ? "document" : "device",
                 static_cast<long>(r));
    return 1;
  }
  return 0;
}

// Pictures of the module's dialogs made from their templates: ids, or every
// dialog the module holds when ids is empty (into folder as dialog-ID.png).
bool PictureDialogs(std::vector<int> ids, const std::string& path, const std::string& folder) {
  HMODULE ui = LoadUiModule();
  if (!ui) {
    std::fputs("zt735 show: the printer driver's user-interface module is not installed\n", stderr);
    return false;
  }
  if (ids.empty()) {
    auto table = reinterpret_cast<PLAT_RESOURCE_TABLE_PROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(ui, PLAT_RESOURCE_TABLE_EXPORT)));
    DWORD n = 0;
    const PLAT_RESOURCE* rows = table ? table(&n) : nullptr;
    for (DWORD i = 0; rows && i < n; ++i)
      if (rows[i].type == PLAT_RT_DIALOG) ids.push_back(static_cast<int>(rows[i].id));
  }
  bool ok = true;
  for (int id : ids) {
    HWND dlg = CreateDialogParamW(reinterpret_cast<HINSTANCE>(ui), MAKEINTRESOURCEW(id), nullptr, PlainDialog, 0);
    if (!dlg) {
      std::fprintf(stderr, "zt735 show: the module has no dialog %d\n", id);
      ok = false;
      continue;
    }
    std::string file = folder.empty() ? path : folder + "/dialog-" + std::to_string(id) + ".png";
    if (!PlatUiSnapshot(dlg, file.c_str())) {
      std::fprintf(stderr, "zt735 show: cannot write %s\n", file.c_str());
      ok = false;
    }
    DestroyWindow(dlg);
  }
  FreeLibrary(ui);
  return ok;
}

}  // namespace

int CmdShow(const std::vector<std::string>& args) {
  std::string printer, sheet, output, gallery;
  int dialog = 0;
  Shot shot;
  std::vector<std::string> names, values;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      ShowUsage(stdout);
      return 0;
    }
    bool takesValue = a == "--printer" || a == "--sheet" || a == "--page" || a == "--dialog" || a == "--set" ||
                      a == "-o" || a == "--gallery";
    if (!takesValue) {
      std::fprintf(stderr, "zt735 show: unexpected argument '%s'\n", a.c_str());
      ShowUsage(stderr);
      return 2;
    }
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "zt735 show: %s needs a value\n", a.c_str());
      return 2;
    }
    const std::string& v = args[++i];
    char* end = nullptr;
    if (a == "--printer") printer = v;
    else if (a == "--sheet") sheet = v;
    else if (a == "-o") output = v;
    else if (a == "--gallery") gallery = v;
    else if (a == "--set") {
      if (!AddSetting("show", v, names, values)) return 2;
    } else {
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 0 || n > 65535) {
        std::fprintf(stderr, "zt735 show: %s needs a number, not '%s'\n", a.c_str(), v.c_str());
        return 2;
      }
      (a == "--page" ? shot.page : dialog) = static_cast<int>(n);
    }
  }
  if (!printer.empty() && !gallery.empty() && sheet.empty() && !dialog && output.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(gallery, ec);
    int failed = 0;
    for (bool document : {true, false}) {
      Shot each;
      each.gallery = gallery;
      each.prefix = document ? "document" : "device";
      failed += PictureSheet(printer, document, {}, each) != 0 || !each.taken;
    }
    failed += !PictureDialogs({}, "", gallery);
    return failed ? 1 : 0;
  }
  if (printer.empty() || output.empty() || (sheet.empty() == (dialog == 0)) ||
      (!sheet.empty() && sheet != "document" && sheet != "device")) {
    std::fputs("zt735 show: give --printer, -o and either --sheet document|device or --dialog ID\n", stderr);
    ShowUsage(stderr);
    return 2;
  }
  shot.path = output;
  if (dialog) return PictureDialogs({dialog}, output, "") ? 0 : 1;
  bool document = sheet == "document";
  std::vector<unsigned char> dm;
  if (document && !names.empty()) {
    DriverExport settings;
    std::string error;
    if (!settings.Open("show", printer, "ZtSettingsDevmode")) return 1;
    if (!SettingsDevmode(settings.printer(), names, values, dm, error)) {
      std::fprintf(stderr, "zt735 show: %s\n", error.c_str());
      return 1;
    }
  }
  if (int r = PictureSheet(printer, document, dm, shot)) return r;
  if (!shot.taken) {
    std::fprintf(stderr, "zt735 show: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zt
