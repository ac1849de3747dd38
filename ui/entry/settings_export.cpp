// Settings files and the settings library for the front end: the printer's
// settings object is made as a document sheet would make it, changed or
// filled through the settings-file engine and the library, and written back
// into a DEVMODE.
#include "ui/entry/settings_export.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/devmode.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "ui/dialogs/dialogs.h"
#include "ui/storage/islistwork.h"
#include "ui/dialogs/feature_words.h"
#include "ui/entry/settings_resolve.h"
#include "ui/entry/uictx_services.h"
#include "ui/library/recallmenu.h"
#include "ui/library/summary.h"
#include "ui/library/usetdlg.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/items.h"
#include "ui/storage/usetfile.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usetreg.h"
#include "ui/storage/usettext.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace {

void Fail(char* err, int errSize, const std::string& text) {
  if (err && errSize > 0) std::snprintf(err, static_cast<size_t>(errSize), "%s", text.c_str());
}

// The printer's settings object as a document sheet starts it.
class Session {
 public:
  // `in`: a DEVMODE of the application to start from (null: the printer's).
  Session(HANDLE printer, char* err, int errSize, const DEVMODEW* in = nullptr) : err_(err), errSize_(errSize) {
    InstallUiContextServices();
    h_ = StrDllOpen();
    if (!h_) {
      Fail(err, errSize, "out of memory");
      return;
    }
    if (DrvDocumentProperties(nullptr, printer, nullptr, &dm_.pub, const_cast<DEVMODEW*>(in),
                              DM_COPY | (in ? DM_MODIFY : 0)) != 1) {
      Fail(err, errSize, "the driver cannot build the printer's DEVMODE");
      return;
    }
    printer_ = printer;
    if (!UiContextCreate(h_, &ctx_, &dm_, 0, printer)) Fail(err, errSize, "the settings object cannot be made");
  }
  ~Session() {
    UiContextDestroy(&ctx_);
    if (h_) StrDllClose(h_);
  }
  UiContext* ctx() const { return ctx_; }

  // Each named setting as the Setup page changes it, through the solver.
  bool Set(int count, const char* const* names, const char* const* values) {
    std::string error;
    if (ResolveSettingsByName(ctx_, count, names, values, &error)) return true;
    Fail(err_, errSize_, error);
    return false;
  }

  // The DEVMODE of the settings object with its geometry completed.
  void Devmode(void* out) {
    CommitCurrentValues(ctx_);
    UiContextToDevmode(ctx_, &dm_, h_);
    CalcPageGeometry(h_, &dm_, printer_);
    std::memcpy(out, &dm_, sizeof dm_);
  }

 private:
  char* err_;
  int errSize_;
  StrDllHandle h_ = nullptr;
  HANDLE printer_ = nullptr;
  DriverDevmode dm_{};
  UiContext* ctx_ = nullptr;
};

std::u16string FileStem(LPCWSTR path) {
  std::u16string p = path;
  size_t slash = p.find_last_of(u"\\/");
  if (slash != std::u16string::npos) p = p.substr(slash + 1);
  size_t dot = p.rfind(u'.');
  return dot == std::u16string::npos ? p : p.substr(0, dot);
}

std::string Utf8(LPCWSTR s) {
  if (!s || !s[0]) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
  if (!out.empty()) out.pop_back();
  return out;
}

// The display position of the entry with this display name, or -1.
int FindEntry(UsetLibrary* lib, LPCWSTR name) {
  for (uint32_t p = 0; p < lib->count; ++p) {
    UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
    if (e && lstrcmpiW(e->displayName, name) == 0) return static_cast<int>(p);
  }
  return -1;
}

// Text of a value of a settings file that the driver does not take.
std::string FaultText(const UsetValueFault& f) {
  const std::string where = "\"" + Utf8(f.key) + "\" of [" + Utf8(f.section) + "]";
  const std::string value = "'" + Utf8(f.value) + "'";
  switch (f.kind) {
    case USETFAULT_NOT_A_NUMBER: return "the value " + value + " of " + where + " is not a number that fits the setting";
    case USETFAULT_OUT_OF_RANGE: return "the value " + value + " of " + where + " is outside the range the setting takes";
    case USETFAULT_TOO_LONG: return "the text of " + where + " is longer than the setting holds";
    default: return "the file cannot be read as a settings file";
  }
}

// Why a name cannot be an entry's name, or empty when it can.
std::string NameProblem(LPCWSTR name) {
  const std::string n = "the entry name '" + Utf8(name) + "'";
  switch (UsetLibCheckName(name)) {
    case USETNAME_OK: return {};
    case USETNAME_EMPTY: return "an entry name must not be empty";
    case USETNAME_TOO_LONG:
      return n + " has " + std::to_string(lstrlenW(name)) + " characters; an entry name has at most " +
             std::to_string(kUsetNameUnits - 1);
    case USETNAME_RESERVED_CHAR: return n + " holds one of \\ / : * ? \" < > |, which a file name cannot hold";
    case USETNAME_CONTROL_CHAR: return n + " holds a control character";
    case USETNAME_TRAILING: return n + " ends with a dot or a space, which a file name cannot";
    case USETNAME_DEVICE: return n + " is the name of a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9)";
  }
  return n + " cannot be a file name";
}

// Why an import was refused.
std::string ImportProblem(int result, const UsetValueFault& fault, LPCWSTR name, LPCWSTR extension) {
  switch (result) {
    case USETLOAD_MISSING: return "the file cannot be found";
    case USETLOAD_NO_IDENTITY: return "the file is no settings file of a library (its driver identity is missing)";
    case USETLOAD_OTHER_SYSTEM: return "the file was written for another system";
    case USETLOAD_OTHER_MODEL: return "the file was written for another printer model";
    case USETLOAD_VERSION_REFUSED: return "the file was written by another driver version; give --yes to take it over";
    case USETLOAD_VERSION_READONLY: return "the file was written by another driver version and cannot be updated";
    case USETLOAD_UNREADABLE: return "the settings of the file cannot be read";
    case USETLOAD_TOO_LARGE: return "the file is larger than a settings file can be";
    case USETIMPORT_BAD_NAME: {
      const std::string problem = NameProblem(name);
      return problem.empty() ? NameProblem(extension) : problem;
    }
    case USETIMPORT_FILE_TAKEN:
      return "the library already has a file named '" + Utf8(name) + "." + Utf8(extension) +
             "'; import the file under another name";
    case USETIMPORT_NAME_TAKEN: return "an entry of that name is already in the library (the file's name line)";
    case USETIMPORT_PLACEHOLDER: return "the file is a preset placeholder, which cannot be imported";
    case USETIMPORT_VALUES: return FaultText(fault);
    case USETIMPORT_FULL: return "the library is full (25 entries)";
    case USETIMPORT_NOT_COPIED: return "the file cannot be copied into the library's folder";
    default: return "the file cannot be read (out of memory or no room for its copy)";
  }
}

// The resource strings (and the paper names made from them) while a
// summary or a dialog of the library is built.
class StringsLoaded {
 public:
  StringsLoaded() {
    StrDllLoad();
    PaperLoadNames();
  }
  ~StringsLoaded() { StrDllUnload(); }
  StringsLoaded(const StringsLoaded&) = delete;
  StringsLoaded& operator=(const StringsLoaded&) = delete;
};

}  // namespace

int RecallLibraryEntry(UiContext* ctx, const char* name, std::string* error) {
  std::string reason;
  UsetLibLock lock;  // an opening writes the index back
  UsetLibrary* lib = ctx && name ? UsetLibOpen(nullptr, ctx, 1) : nullptr;
  if (!lib) reason = "the settings library cannot be opened";
  int position = -1;
  if (lib) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    std::u16string wide(n > 0 ? static_cast<size_t>(n) : 1, u'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), n);
    position = FindEntry(lib, wide.c_str());
    if (position < 0) reason = std::string("the settings library has no entry named '") + name + "'";
  }
  UsetRecallItems* items = position >= 0 ? UsetRecallItemsNew() : nullptr;
  int ok = 0;
  if (items) {
    UsetRecallItemsSet(items, 0, 1);  // the whole entry, copies and paper size included
    ok = ResolveRecall(ctx, [&] { return UsetLibApplyEntry(lib, static_cast<int16_t>(position), ctx, items); });
    UsetRecallItemsFree(items);
    if (!ok) reason = std::string("the entry '") + name + "' cannot be recalled";
  } else if (position >= 0) {
    reason = "out of memory";
  }
  if (lib) UsetLibClose(lib);
  if (!ok && error) *error = reason;
  return ok;
}

void CommitCurrentValues(UiContext* ctx) {
  if (!ctx || !ctx->paramRt) return;
  // The layout's follow-up flags (layout select, booklet, border) follow the
  // layout first, as Apply makes them.
  CommitLayoutFlags(ctx);
  for (uint16_t r = 0; r < ctx->paramRtCount; ++r) {
    const UiParamRt& row = ctx->paramRt[r];
    const bool list = row.type == UIPARAM_OPTION_LIST || row.type == UIPARAM_COMPACT_LIST;
    if ((!list && row.type != UIPARAM_CHECK && row.type != UIPARAM_NUMBER) || row.paramId >= kFirstListItemParam)
      continue;
    uint8_t* slot = nullptr;
    uint32_t size = 0;
    uint16_t type = 0;
    if (!CallParamBinder(row.paramId, r, ctx, &slot, &size, &type) || !slot) continue;
    // A choice list keeps its current index between the two values; the
    // other value slots hold current and committed as their first two words.
    if (list) {
      auto* head = reinterpret_cast<OptionListHeader*>(slot);
      head->committed = head->current;
    } else {
      auto* words = reinterpret_cast<CheckSlot*>(slot);
      words->committed = words->current;
    }
  }
}

int ZtSettingsExport(HANDLE printer, int count, const char* const* names, const char* const* values,
                     LPCWSTR path, char* err, int errSize) {
  if (!printer || !path || count < 0 || (count > 0 && (!names || !values))) {
    Fail(err, errSize, "bad arguments");
    return 0;
  }
  Session s(printer, err, errSize);
  if (!s.ctx() || !s.Set(count, names, values)) return 0;
  // A file of its own: what an earlier file of that name held does not stay.
  DeleteFileW(path);
  // The library sections make the file one that a library can import.
  UsetEntry id{};
  {
    UsetLibLock lock;  // an opening writes the index back
    UsetLibrary* lib = UsetLibOpenNoLoad(nullptr, s.ctx());
    if (lib) {
      id.identity = lib->identity;
      UsetLibClose(lib);
    }
  }
  std::u16string stem = FileStem(path);
  IniWriteQuoted(kUsetNameSection, u"name", stem.c_str(), path);
  UsetWriteDriverInfo(0, &id, path);
  if (!UsetWriteUiParam(0, s.ctx(), path) || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
    Fail(err, errSize, "the settings file cannot be written");
    return 0;
  }
  return 1;
}

int ZtSettingsImport(HANDLE printer, LPCWSTR path, void* out, char* err, int errSize) {
  if (!printer || !path || !out) {
    Fail(err, errSize, "bad arguments");
    return 0;
  }
  Session s(printer, err, errSize);
  if (!s.ctx()) return 0;
  // A file without any section of settings is not a settings file.
  UsetLoadedFile* file = UsetFileLoad(s.ctx(), path);
  bool any = false;
  for (uint32_t i = 0; file && i < file->sectionCount && !any; ++i) any = file->sections[i].pos != nullptr;
  UsetFileFree(file);
  if (!any) {
    Fail(err, errSize, "the file cannot be read as a settings file");
    return 0;
  }
  // The same check of the values as an import into the library.
  UsetValueFault fault{};
  if (!UsetCheckFileValues(s.ctx(), path, &fault)) {
    Fail(err, errSize, FaultText(fault));
    return 0;
  }
  if (!UsetReadUiParam(0, s.ctx(), path)) {
    Fail(err, errSize, "the settings file cannot be read");
    return 0;
  }
  s.Devmode(out);
  return 1;
}

int ZtLibrary(HANDLE printer, const char* op, int argc, LPCWSTR const* args, void* out, int outSize,
              char* err, int errSize) {
  if (!printer || !op || argc < 0 || (argc > 0 && !args)) {
    Fail(err, errSize, "bad arguments");
    return 0;
  }
  std::string o = op;
  // Names are checked before anything is opened or moved.
  std::string problem;
  if (o == "save" && argc >= 1) problem = NameProblem(args[0]);
  if (o == "rename" && argc >= 2) problem = NameProblem(args[1]);
  if (!problem.empty()) {
    Fail(err, errSize, problem);
    return 0;
  }
  // From the index read at the opening to the index written back, no other
  // process changes the library; no person looks at a window meanwhile.
  UsetLibLock lock;
  if (!lock.held()) {
    Fail(err, errSize, "the settings library cannot be locked");
    return 0;
  }
  Session s(printer, err, errSize);
  if (!s.ctx()) return 0;
  if (o == "recall") {
    std::string reason;
    if (argc < 1 || !RecallLibraryEntry(s.ctx(), Utf8(args[0]).c_str(), &reason)) {
      Fail(err, errSize, argc < 1 ? "missing arguments" : reason);
      return 0;
    }
    if (out && outSize >= static_cast<int>(sizeof(DriverDevmode))) s.Devmode(out);
    return 1;
  }
  bool load = o == "rename" || o == "remove" || o == "import" || o == "list";
  UsetLibrary* lib = UsetLibOpen(nullptr, s.ctx(), load ? 1 : 0);
  if (!lib) {
    Fail(err, errSize, "the library cannot be opened");
    return 0;
  }
  int ok = 0;
  auto need = [&](int n) {
    if (argc >= n) return true;
    Fail(err, errSize, "missing arguments");
    return false;
  };
  auto position = [&](LPCWSTR name) {
    int p = FindEntry(lib, name);
    if (p < 0) Fail(err, errSize, "no entry named '" + Utf8(name) + "' in the library");
    return p;
  };
  if (o == "list") {
    std::string text;
    for (uint32_t p = 0; p < lib->count; ++p) {
      UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
      if (!e) continue;
      std::string comment = Utf8(e->comment);
      for (char& c : comment)
        if (c == '\r' || c == '\n') c = ' ';
      text += Utf8(e->displayName) + "\t" + Utf8(e->folder) + "\\" + Utf8(e->name) + "." + Utf8(e->extension) +
              "\t" + (e->fileType == USETFILE_USABLE ? "usable" : e->fileType == USETFILE_READONLY ? "read-only" : "preset") +
              "\t" + comment + "\n";
    }
    if (out && outSize > 0) std::snprintf(static_cast<char*>(out), static_cast<size_t>(outSize), "%s", text.c_str());
    ok = 1;
  } else if (o == "save" && need(3)) {
    if (lib->count >= kUsetLibMaxEntries && FindEntry(lib, args[0]) < 0) {
      Fail(err, errSize, "the library is full (25 entries)");
    } else {
      UiContext* preview = UsetLibMakePreview(lib, s.ctx());
      if (!preview) {
        Fail(err, errSize, "the settings cannot be copied");
      } else {
        ok = UsetLibAddEntry(lib, preview, args[1], args[0], args[2]);
        if (ok) UsetLibSaveIndex(lib);
        else Fail(err, errSize, "the entry was not saved");
        UsetLibFreePreview(lib, preview);
      }
    }
  } else if (o == "rename" && need(2)) {
    int p = position(args[0]);
    if (p >= 0) {
      UsetEntry* e = UsetLibEntryAt(lib, p);
      ok = UsetLibRenameEntry(lib, static_cast<int16_t>(p), args[1]);
      if (ok) {
        UsetLibSaveIndex(lib);
      } else {
        const std::u16string target = UsetJoinPath(e->folder, args[1], e->extension);
        const bool taken = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
        Fail(err, errSize, taken ? "the entry was not renamed: the library already has a file named '" + Utf8(args[1]) +
                                       "." + Utf8(e->extension) + "'"
                                 : "the entry was not renamed: its file cannot be written; it keeps its name");
      }
    }
  } else if (o == "remove" && need(1)) {
    int p = position(args[0]);
    if (p >= 0) {
      ok = UsetLibArrangeEntry(lib, static_cast<int16_t>(p), USETARRANGE_REMOVE);
      if (ok) UsetLibSaveIndex(lib);
      else Fail(err, errSize, "the entry was not removed");
    }
  } else if (o == "import" && need(4)) {
    int result = 0;
    UsetValueFault fault{};
    ok = UsetLibImportCopy(lib, args[3], args[0], args[1], args[2], &result, &fault);
    if (ok) UsetLibSaveIndex(lib);
    else Fail(err, errSize, "the file was not imported: " + ImportProblem(result, fault, args[1], args[2]));
  } else if (err && errSize > 0 && !err[0]) {
    Fail(err, errSize, "unknown library operation '" + o + "'");
  }
  UsetLibClose(lib);
  return ok;
}

int ZtSummary(HANDLE printer, const void* devmode, LPCWSTR library, int tab, char* out, int outSize, char* err,
              int errSize) {
  if (!printer || !out || outSize <= 0 || tab < -1 || tab >= kSummaryTabCount) {
    Fail(err, errSize, "bad arguments");
    return 0;
  }
  StringsLoaded strings;
  Session s(printer, err, errSize, static_cast<const DEVMODEW*>(devmode));
  if (!s.ctx()) return 0;
  UiContext* shown = s.ctx();
  UsetLibrary* lib = nullptr;
  UsetLibLock lock;  // an opening writes the index back
  if (library && library[0]) {
    lib = UsetLibOpenLoad(nullptr, s.ctx());
    int p = lib ? FindEntry(lib, library) : -1;
    UsetEntry* e = p >= 0 ? UsetLibEntryAt(lib, p) : nullptr;
    if (!e || !e->settings) {
      Fail(err, errSize, lib ? "no entry named '" + Utf8(library) + "' in the library" : "the library cannot be opened");
      UsetLibClose(lib);
      return 0;
    }
    shown = e->settings;
  }
  // Each tab under its caption, as the summary's tabs show it.
  std::string text;
  std::u16string buffer(kSummaryBufferUnits, u'\0');
  for (int t = tab < 0 ? 0 : tab; t <= (tab < 0 ? kSummaryTabCount - 1 : tab); ++t) {
    std::fill(buffer.begin(), buffer.end(), u'\0');
    BuildSummaryText(buffer.data(), shown, t);
    std::string body = Utf8(buffer.c_str());
    std::string lines;
    for (char c : body)
      if (c != '\r') lines.push_back(c);
    if (!text.empty()) text += "\n";
    text += "[" + Utf8(StrGet(kSummaryTabs[t].caption)) + "]\n" + lines + "\n";
  }
  UsetLibClose(lib);
  if (static_cast<int>(text.size()) >= outSize) {
    Fail(err, errSize, "the summary does not fit the buffer");
    return 0;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

int ZtLibraryDialogPicture(HANDLE printer, int id, const char* png, char* err, int errSize) {
  DLGPROC proc = id == kUsetSaveDlg         ? UsetSaveDlgProc
                 : id == kUsetRecallDlg     ? UsetRecallDlgProc
                 : id == kRecallDetailsDlg  ? RecallDetailsDlgProc
                 : id == kUsetEditDlg       ? UsetEditDlgProc
                                            : nullptr;
  if (!printer || !png || !proc) {
    Fail(err, errSize, "bad arguments");
    return 0;
  }
  StringsLoaded strings;
  Session s(printer, err, errSize);
  if (!s.ctx()) return 0;
  // The dialog opens the library, which writes the index back; it is only
  // pictured and cancelled, no person looks at it.
  UsetLibLock lock;
  s.ctx()->mayChange = 1;  // as a sheet the user may change
  HWND dialog = CreateDialogParamW(UiModuleHandle(), MAKEINTRESOURCEW(id), nullptr, proc,
                                   reinterpret_cast<LPARAM>(s.ctx()));
  // A dialog that refused to open (an empty library for Recall, a full one for Save) has ended itself.
  if (!dialog || !IsWindow(dialog) || !GetWindowLongPtrW(dialog, DWLP_USER)) {
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
    Fail(err, errSize, "the dialog did not open");
    return 0;
  }
  const BOOL taken = PlatUiSnapshot(dialog, png);
  // Cancel frees what the dialog holds; Organise ends as Close would.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id == kUsetEditDlg ? kIdcEditClose : IDCANCEL, 0), 0);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (!taken) Fail(err, errSize, std::string("cannot write ") + png);
  return taken ? 1 : 0;
}

INT_PTR ZtFeatureDialog(HANDLE printer, int templateId, HWND parent) {
  if (templateId <= 0 || templateId > 0xFFFF || !FeatureDialogProc(static_cast<uint16_t>(templateId))) return -1;
  if (!printer) return 1;
  Session s(printer, nullptr, 0);
  UiContext* ctx = s.ctx();
  if (!ctx) return -1;
  ctx->mayChange = 1;
  StrDllLoad();
  PaperLoadNames();
  LoadUserPaperSizes(ctx);
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  UpdateAllOptionAvailability(ctx);
  const auto id = static_cast<uint16_t>(templateId);
  if (id == kDlgCustomSize) SetCustomSizeSet(ctx, 1);
  // The insert dialogs open as the Cover page opens them: the insert sheet
  // dialog on a new entry, the tab text details from an index-paper entry
  // (here with a sample tab text, so that the picture shows one).
  if (id == kDlgInsertSheet || id == kDlgTabText) PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd);
  if (id == kDlgTabText && ctx->insertWork) {
    ctx->PrnTabIndex.current = 1;
    InsertWork(ctx)->liveTabText.Set(u"第1章 概要");
  }
  const LPARAM param =
      id == kDlgNetAddress ? reinterpret_cast<LPARAM>(ctx->networkAddress) : reinterpret_cast<LPARAM>(ctx);
  const INT_PTR result = OpenFeatureDialog(parent, id, param);
  StrDllUnload();
  return result;
}
