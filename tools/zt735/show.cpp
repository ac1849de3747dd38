// zt735 show: the picture of a property sheet page or a dialog of the driver,
// as a user sees it right after opening it, written as a PNG file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt735/sheetscript.h"
#include "tools/zt735/uimodule.h"
#include "win/compstui.h"
#include "win/resource.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace zt {

namespace {

INT_PTR CALLBACK PlainDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A template as a window of its own, with a procedure that does nothing. A
// property page's template is a child window; it is shown framed as a
// dialog, since here it has no sheet to sit in.
HWND OpenBareTemplate(HMODULE ui, int id) {
  const PLAT_RESOURCE* r = PlatFindResource(ui, PLAT_RT_DIALOG, static_cast<DWORD>(id));
  if (!r || r->size != sizeof(PLAT_DLGTEMPLATE) || !r->data) return nullptr;
  PLAT_DLGTEMPLATE framed = *static_cast<const PLAT_DLGTEMPLATE*>(r->data);
  if (framed.style & WS_CHILD) framed.style = (framed.style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP | WS_CAPTION;
  return CreateDialogIndirectParamW(reinterpret_cast<HINSTANCE>(ui), &framed, nullptr, PlainDialog, 0);
}

struct Shot {
  int page = -1;
  std::string path;     // one picture
  std::string gallery;  // or every page into this folder, named prefix-N.png
  std::string prefix;
  bool taken = false;
  bool ran = false;      // the queued picture taker was used
  std::string noPage;    // why the page asked for could not be shown (already reported)
};

bool ShowPage(HWND sheet, int page) {
  return PlatUiSheetCurrentPage(sheet) == page || PlatUiSheetSelect(sheet, page);
}

// The sheet's scripted user: shows the page (or each page), takes the
// picture, cancels.
void TakeSheetPicture(HWND sheet, void* context) {
  auto* shot = static_cast<Shot*>(context);
  shot->ran = true;
  if (!shot->gallery.empty()) {
    shot->taken = true;
    for (int i = 0; i < static_cast<int>(PlatUiSheetPageCount(sheet)); ++i) {
      std::string path = shot->gallery + "/" + shot->prefix + "-" + std::to_string(i) + ".png";
      if (ShowPage(sheet, i)) shot->taken = PlatUiSnapshot(sheet, path.c_str()) && shot->taken;
    }
  } else if (shot->page >= 0 && !ShowPage(sheet, shot->page)) {
    const UINT pages = PlatUiSheetPageCount(sheet);
    shot->noPage = "the sheet has no page " + std::to_string(shot->page) + " (its pages are 0 to " +
                   std::to_string(pages ? pages - 1 : 0) + ")";
  } else {
    shot->taken = PlatUiSnapshot(sheet, shot->path.c_str()) != FALSE;
  }
  PlatUiSheetPress(sheet, PSBTN_CANCEL);
}

// Opens a sheet of the printer with `user` acting on it (queued for the
// sheet's modal loop); the sheet's result, negative when it did not open.
LONG OpenSheet(DriverExport& entry, bool document, const std::vector<unsigned char>& dmIn, PLATUI_ACTION user,
               void* context) {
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
  PlatUiQueueAction(user, context);
  DWORD result = 0;
  LPARAM header = document ? reinterpret_cast<LPARAM>(&doc) : reinterpret_cast<LPARAM>(&dev);
  return CommonPropertySheetUIW(nullptr, entry.As<PFNPROPSHEETUI>(), header, &result);
}

// Opens a sheet of the printer with the picture taker as its user.
int PictureSheet(const std::string& printer, bool document, const std::vector<unsigned char>& dmIn, Shot& shot) {
  DriverExport entry;
  // Pictured as 'sheet' opens it: the machine's user administers its printers.
  if (!entry.Open("show", printer, document ? "DrvDocumentPropertySheets" : "DrvDevicePropertySheets", true))
    return 1;
  const LONG r = OpenSheet(entry, document, dmIn, TakeSheetPicture, &shot);
  // A sheet that never opened left its picture taker queued for the next modal window.
  if (!shot.ran) PlatUiReset();
  if (r < 0 && !shot.taken)
    return Fail("show", std::string("the ") + (document ? "document" : "device") + " sheet did not open (" +
                            std::to_string(r) + ")");
  return 0;
}

// What a person does on the document sheet for the gallery's pictures of
// pages and dialogs in use, each snapshot into the folder ("@/" stands for
// it): the Setup page's preview with A4 printed on A3 (zoomed to fit), and
// the watermark editor with a new entry made.
constexpr char kGalleryScenes[] =
    "page 100\n"
    "select 114 A3\n"
    "snapshot @/setup-a4-on-a3.png\n"
    "page 500\n"
    "check 501 on\n"
    "dialog\n"
    "click 1104\n"
    "snapshot @/watermark-editor-new.png\n"
    "cancel\n"
    "end\n"
    "click 503\n"
    "cancel\n";

struct Scenes {
  std::vector<SheetAction> actions;
  SheetRun run;
  bool ran = false;  // the sheet opened and the scenes were acted
};

void ActScenes(HWND sheet, void* context) {
  auto* scenes = static_cast<Scenes*>(context);
  scenes->ran = true;
  RunSheetActions(sheet, scenes->actions, scenes->run);
  if (!scenes->run.closed) PlatUiSheetPress(sheet, PSBTN_CANCEL);
}

// The gallery's pictures of the document sheet in use; false with the
// failure reported.
bool PictureScenes(const std::string& printer, const std::string& folder) {
  std::string script = kGalleryScenes, error;
  for (size_t at = script.find("@/"); at != std::string::npos; at = script.find("@/", at + folder.size()))
    script.replace(at, 1, folder);
  Scenes scenes;
  if (!ParseSheetScript(script, scenes.actions, error)) return Fail("show", "the gallery's scenes: " + error), false;
  DriverExport entry;
  if (!entry.Open("show", printer, "DrvDocumentPropertySheets", true)) return false;
  PlatUiReset();
  const LONG r = OpenSheet(entry, true, {}, ActScenes, &scenes);
  if (!scenes.ran) {
    // Its scenes are still queued for the next modal window.
    PlatUiReset();
    return Fail("show", "the gallery's scenes: the document sheet did not open (" + std::to_string(r) + ")"), false;
  }
  if (scenes.run.error.empty()) return true;
  return Fail("show", "the gallery's scenes: " + scenes.run.error), false;
}

// A settings-library dialog pictured by the module on the printer's settings;
// false when the module cannot (the dialog is then pictured from its template).
bool PictureLibraryDialog(const std::string& printer, int id, const std::string& file) {
  if (printer.empty() || id < 2500 || id > 2560) return false;
  LinkedUi entry;
  if (!entry.Open("show", printer)) return false;
  std::string error;
  PlatUiReset();
  return LibraryDialogPicture(entry.printer(), id, file, error);
}

// The picture taker of a feature dialog opened on the printer's settings:
// pictures the dialog as it opened and cancels it.
void TakeDialogPicture(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  shot->taken = PlatUiSnapshot(dlg, shot->path.c_str()) != FALSE;
  PlatUiClick(GetDlgItem(dlg, IDCANCEL));
}

// A feature dialog opened by its own procedure on the printer's default
// settings: 1 pictured, 0 failed, -1 when the id is no feature dialog (or
// there is no printer to take the settings from).
int PictureFeatureDialog(const std::string& printer, int id, const std::string& file) {
  if (printer.empty()) return -1;
  LinkedUi entry;
  if (!entry.Open("show", printer, true)) return 0;
  if (!IsFeatureDialog(id)) return -1;
  Shot shot;
  shot.path = file;
  PlatUiQueueAction(TakeDialogPicture, &shot);
  if (OpenFeatureDialogOn(entry.printer(), id, nullptr) < 0) return 0;
  return shot.taken ? 1 : 0;
}

// Pictures of the module's dialogs: ids, or every dialog the module holds
// when ids is empty (into folder as dialog-ID.png). A feature dialog
// or a library dialog opens with its procedure on the printer's settings; any
// other shows its template.
bool PictureDialogs(const std::string& printer, std::vector<int> ids, const std::string& path,
                    const std::string& folder) {
  HMODULE ui = LoadUiModule();
  if (!ui) {
    Fail("show", "the printer driver's user-interface module is not installed");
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
    std::string file = folder.empty() ? path : folder + "/dialog-" + std::to_string(id) + ".png";
    if (PictureLibraryDialog(printer, id, file)) continue;
    const int feature = PictureFeatureDialog(printer, id, file);
    if (feature >= 0) {
      if (!feature) Fail("show", "cannot write " + file + ": " + PlatOutputFileError());
      ok = ok && feature == 1;
      continue;
    }
    HWND dlg = OpenBareTemplate(ui, id);
    if (!dlg) {
      Fail("show", "the module has no dialog " + std::to_string(id));
      ok = false;
      continue;
    }
    if (!PlatUiSnapshot(dlg, file.c_str())) {
      Fail("show", "cannot write " + file + ": " + PlatOutputFileError());
      ok = false;
    }
    DestroyWindow(dlg);
  }
  FreeLibrary(ui);
  return ok;
}

}  // namespace

namespace {

struct ShowOptions {
  std::string printer, sheet, output, gallery;
  int page = -1, dialog = 0;
  SettingsRequest request;
};

int RunShow(const ShowOptions& o) {
  if (!o.gallery.empty()) {
    if (!o.sheet.empty() || o.dialog || !o.output.empty())
      return UsageFail("show", "--gallery takes no --sheet, --dialog or -o");
    std::error_code ec;
    std::filesystem::create_directories(o.gallery, ec);
    if (ec) return Fail("show", "cannot make the folder " + o.gallery + ": " + ec.message());
    int failed = 0;
    for (bool document : {true, false}) {
      Shot each;
      each.gallery = o.gallery;
      each.prefix = document ? "document" : "device";
      failed += PictureSheet(o.printer, document, {}, each) != 0 || !each.taken;
    }
    failed += !PictureDialogs(o.printer, {}, "", o.gallery);
    failed += !PictureScenes(o.printer, o.gallery);
    if (!failed) Done("pictures written to " + o.gallery);
    return failed ? 1 : 0;
  }
  if (o.output.empty() || o.sheet.empty() == (o.dialog == 0))
    return UsageFail("show", "give -o FILE.png and either --sheet document|device or --dialog ID");
  if (o.dialog) return PictureDialogs(o.printer, {o.dialog}, o.output, "") ? 0 : 1;
  bool document = o.sheet == "document";
  std::vector<unsigned char> dm;
  if (document) {
    // The document sheet opens on the settings 'print' would use.
    DriverExport settings;
    std::string error;
    if (!settings.Open("show", o.printer, "DrvDocumentProperties")) return 1;
    if (!SettingsDevmode(settings.printer(), Answered(o.request), dm, error)) return Fail("show", error);
  }
  Shot shot;
  shot.page = o.page;
  shot.path = o.output;
  if (int r = PictureSheet(o.printer, document, dm, shot)) return r;
  if (!shot.noPage.empty()) return Fail("show", shot.noPage);
  if (!shot.taken) return Fail("show", "cannot write " + o.output + ": " + PlatOutputFileError());
  Done("picture written to " + o.output);
  return 0;
}

}  // namespace

CommandAction DefineShow(CLI::App& cmd) {
  auto o = std::make_shared<ShowOptions>();
  cmd.description(
      "Opens the printer's document or device property sheet (on page N, counted from\n"
      "0), or the dialog with resource id ID of its user-interface module, and writes\n"
      "its picture as a PNG file; the sheet is then cancelled. The document sheet opens\n"
      "on the printer's stored default settings (what 'print' starts from) with the\n"
      "--devmode file merged, the --library entry recalled and each --set applied.\n"
      "--gallery writes every page of both sheets (document-N.png, device-N.png),\n"
      "every dialog of the module (dialog-ID.png) and pictures of the sheet in use\n"
      "(setup-a4-on-a3.png, watermark-editor-new.png) into a folder.\n");
  AddPrinterOption(cmd, o->printer);
  cmd.add_option("--sheet", o->sheet, "the document or the device sheet")->check(CLI::IsMember({"document", "device"}));
  cmd.add_option("--page", o->page, "the page to show, from 0")->check(CLI::Range(0, 63));
  cmd.add_option("--dialog", o->dialog, "the resource id of a dialog")->check(CLI::Range(1, 65535));
  cmd.add_option("-o,--output", o->output, "the PNG file to write")->type_name("FILE.png")->check(NotAPngName);
  cmd.add_option("--gallery", o->gallery, "write every page and dialog into DIR")->type_name("DIR");
  AddDevmodeOption(cmd, o->request.devmode);
  AddLibraryOption(cmd, o->request.library);
  AddSetOption(cmd, o->request.sets);
  return [o] { return RunShow(*o); };
}

}  // namespace zt
