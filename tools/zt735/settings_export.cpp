// Settings files, the settings library, the summary and the pictures of the
// library and feature dialogs for the front end: the printer's settings object
// is made from the DEVMODE the installed module's DrvDocumentProperties gives,
// as a document sheet would make it, changed or filled through the
// settings-file engine and the library, and written back into a DEVMODE.
#include "tools/zt735/settings_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/core/text.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/listgroup.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_devmode.h"
#include "tools/zt735/settings_resolve.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "tools/zt735/userfile.h"
#include "ui/dialogs/dialogs.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"
#include "ui/dialogs/feature_words.h"
#include "ui/ids/pages.h"
#include "ui/entry/entry.h"
#include "ui/entry/uictx_services.h"
#include "ui/library/recallmenu.h"
#include "ui/library/summary.h"
#include "ui/library/usetdlg.h"
#include "ui/pages/form.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/items.h"
#include "ui/rules/zoom.h"
#include "ui/intake/commit.h"
#include "ui/intake/intake.h"
#include "ui/storage/usetfile.h"
#include "ui/storage/usetfolder.h"
#include "ui/storage/usetknown.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usetreg.h"
#include "ui/storage/usettext.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/winddiui.h"

namespace zt {

namespace {

}  // namespace

Session::Session(HANDLE printer, std::string& error, const DEVMODEW* in, const DEVMODEW* onTop) {
  InstallUiContextServices();
  h_ = StrDllOpen();
  if (!h_) {
    error = "out of memory";
    return;
  }
  if (InstalledDocumentProperties(printer, &dm_.pub, in) != 1) {
    error = "the driver cannot build the printer's DEVMODE";
    return;
  }
  printer_ = printer;
  if (onTop) {
    // As the driver takes an application's DEVMODE: one of this driver and
    // model whole, another by its public fields; the installed options stay.
    const DriverDevmode installed = dm_;
    MergeCallerDevmode(h_, onTop, &dm_);
    DevmodeCopyInstalledOptions(&installed, &dm_);
  }
  if (!UiContextCreate(h_, &ctx_, &dm_, 0, printer)) {
    error = "the settings object cannot be made (out of memory)";
    return;
  }
  OpenOutputPaperChoice(ctx_);
}

Session::~Session() {
  UiContextDestroy(&ctx_);
  if (h_) StrDllClose(h_);
}

const DriverDevmode& Session::Written() {
  UiContextToDevmode(ctx_, &dm_, h_);
  return dm_;
}

void Session::Complete(std::vector<unsigned char>& out) {
  CalcPageGeometry(h_, &dm_, printer_);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&dm_);
  out.assign(bytes, bytes + sizeof dm_);
}

void Session::Devmode(std::vector<unsigned char>& out) {
  CommitCurrentValues(ctx_);
  Written();
  Complete(out);
}

namespace {

std::u16string FileStem(LPCWSTR path) {
  std::u16string p = path;
  size_t slash = p.find_last_of(u"\\/");
  if (slash != std::u16string::npos) p = p.substr(slash + 1);
  size_t dot = p.rfind(u'.');
  return dot == std::u16string::npos ? p : p.substr(0, dot);
}

using plat::ToUtf8;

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
  const std::string where = std::string("\"").append(ToUtf8(f.key)).append("\" of [").append(ToUtf8(f.section)) + "]";
  const std::string value = std::string("'").append(ToUtf8(f.value)) + "'";
  // A value's fault names its line first.
  const std::string at = f.line ? "line " + std::to_string(f.line) + ": " : std::string();
  switch (f.kind) {
    case USETFAULT_NOT_A_NUMBER:
      return at + "the value " + value + " of " + where + " is not a number that fits the setting";
    case USETFAULT_OUT_OF_RANGE:
      if (!f.value[0]) return at + "the value of " + where + " is empty, which reads as 0, outside the range the setting takes";
      return at + "the value " + value + " of " + where + " is outside the range the setting takes";
    case USETFAULT_TOO_LONG: return at + "the text of " + where + " is longer than the setting holds";
    case USETFAULT_NO_SETTINGS:
      return "the file has no section [" + ToUtf8(kUsetUiParamSection) +
             "], which holds a settings file's settings: none of them would be read" +
             (f.line ? " (line " + std::to_string(f.line) + " opens the section [" + ToUtf8(f.section) +
                           "], which no reader reads)"
                     : std::string());
    default: break;
  }
  const std::string line = "line " + std::to_string(f.line) + " (" + where + ")";
  const std::string earlier = std::to_string(f.earlierLine);
  switch (f.kind) {
    case USETFAULT_LINE_TOO_LONG:
      return line + " holds a value longer than a settings file's reader takes (" + std::to_string(kUsetLongestValue) +
             " characters)";
    case USETFAULT_KEY_TWICE: return line + " gives the key again, which line " + earlier + " gave already";
    case USETFAULT_SECTION_TWICE:
      return "line " + std::to_string(f.line) + " opens the section [" + ToUtf8(f.section) + "] again, which line " +
             earlier + " opened already";
    case USETFAULT_LINE_UNENDED: return line + " does not end with CR LF, as every line of a settings file does";
    case USETFAULT_NUL: return "line " + std::to_string(f.line) + " holds a NUL byte, which ends a reader's text there";
    case USETFAULT_LONE_CR:
      return "line " + std::to_string(f.line) + " holds a CR inside it, which ends the line for the reader there " +
             "(a settings file's lines end with CR LF)";
    case USETFAULT_BOM:
      return "line " + std::to_string(f.line) + " holds a byte-order mark (EF BB BF) in a key or before a " +
             "section's header, which the reader takes as part of the name (save the file without it)";
    default: return "the file cannot be read as a settings file";
  }
}

// Why a name cannot be an entry's name, or empty when it can.
std::string NameProblem(LPCWSTR name) {
  const std::string n = "the entry name '" + ToUtf8(name) + "'";
  switch (UsetLibCheckName(name)) {
    case USETNAME_OK: return {};
    case USETNAME_EMPTY: return "an entry name must not be empty";
    case USETNAME_TOO_LONG:
      return n + " has " + std::to_string(lstrlenW(name)) + " characters; an entry name has at most " +
             std::to_string(kUsetNameUnits - 1);
    case USETNAME_RESERVED_CHAR: return n + " holds one of \\ / : * ? \" < > |, which a file name cannot hold";
    case USETNAME_CONTROL_CHAR: return n + " holds a control character";
    case USETNAME_TRAILING: return n + " ends with a dot or a space, which a file name cannot";
    case USETNAME_DEVICE:
      return n + " is the name of a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9, LPT0 to LPT9)";
    case USETNAME_CODEPAGE:
      return n + " holds a character that the system's code page (" + std::to_string(GetACP()) +
             ") has not; a settings file keeps the name in that code page";
  }
  return n + " cannot be a file name";
}

// Why the library's files or index could not be written, from the last error.
std::string WriteProblem() {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? std::string("it cannot be written") : WinError(error);
}

// Why an import into `folder` was refused (`yes`: the command takes --yes
// for the library's question).
std::string ImportProblem(int result, const UsetValueFault& fault, LPCWSTR folder, LPCWSTR name, LPCWSTR extension,
                          bool yes = true) {
  switch (result) {
    case USETLOAD_MISSING: return "the file cannot be found";
    case USETLOAD_NO_IDENTITY: return "the file is no settings file of a library (its driver identity is missing)";
    case USETLOAD_OTHER_SYSTEM: return "the file was written for another system";
    case USETLOAD_OTHER_MODEL: return "the file was written for another printer model";
    case USETLOAD_VERSION_REFUSED:
      return std::string("the file was written by another driver version") +
             (yes ? "; give --yes to take it over" : "; import it into the library with --yes to take it over");
    case USETLOAD_VERSION_READONLY: return "the file was written by another driver version and cannot be updated";
    case USETLOAD_UNREADABLE: return "the settings of the file cannot be read";
    case USETLOAD_TOO_LARGE: return "the file is larger than a settings file can be";
    case USETIMPORT_BAD_NAME: {
      const std::string problem = NameProblem(name);
      return problem.empty() ? NameProblem(extension) : problem;
    }
    case USETIMPORT_FILE_TAKEN:
      return "the library already has a file named '" + ToUtf8(name) + "." + ToUtf8(extension) +
             "'; import the file under another name";
    case USETIMPORT_FILE_LEFT:
      return "the library's folder still holds the file '" + ToUtf8(name) + "." + ToUtf8(extension) +
             "' of an entry removed earlier (a removed entry's file stays); remove that file (" +
             HostPath(UsetJoinPath(folder, name, extension)) + ") or import the file under another name";
    case USETIMPORT_NAME_TAKEN: return "an entry of that name is already in the library (the file's name line)";
    case USETIMPORT_PLACEHOLDER: return "the file is a preset placeholder, which cannot be imported";
    case USETIMPORT_VALUES: return FaultText(fault);
    case USETIMPORT_FULL: return "the library is full (25 entries)";
    case USETIMPORT_NOT_COPIED: return "the file cannot be copied into the library's folder: " + WriteProblem();
    default: return "the file cannot be read (out of memory or no room for its copy)";
  }
}

// Why UsetLibAddEntry refused to save entry `name` into `folder`.
std::string SaveProblem(UsetLibrary* lib, LPCWSTR folder, LPCWSTR name) {
  const DWORD why = GetLastError();  // of the save, before the checks below make their own
  const std::u16string path = UsetJoinPath(folder, name, kUsetDefaultExtent);
  if (path.empty()) return "the path of its file would be longer than " + std::to_string(MAX_PATH - 1) + " characters";
  bool replacing = false;
  for (uint32_t p = 0; p < lib->count; ++p) {
    const UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
    replacing = replacing || (e && lstrcmpiW(e->folder, folder) == 0 && lstrcmpiW(e->name, name) == 0);
  }
  if (!replacing && lib->count >= kUsetLibMaxEntries) return "the library is full (25 entries); remove an entry first";
  if (!UsetLibIsFolderWritable(lib, folder))
    return "the library's folder " + ToUtf8(folder) + " cannot be written: " + WinError(GetLastError());
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && UsetLibCheckTarget(lib, folder, name, kUsetDefaultExtent))
    return ToUtf8(path) + " is there and is no file";
  SetLastError(why);
  return "its settings cannot be copied into a scratch file: " + WriteProblem();
}

// The DEVMODE a settings object starts from: the caller's, or (empty) the
// driver's defaults.
const DEVMODEW* StartFrom(const std::vector<unsigned char>& devmode) {
  return devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(devmode.data());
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

// The settings files of the library's own folder that no entry of `lib` names.
std::vector<std::u16string> FilesNoEntryNames(UsetLibrary* lib) {
  std::vector<std::u16string> files;
  WCHAR printer[kUsetKeyPathUnits];
  if (!UsetRegPrinterName(lib, printer, kUsetKeyPathUnits)) return files;
  const std::u16string folder = UsetPrinterFolder(printer);
  WIN32_FIND_DATAW found{};
  HANDLE h = folder.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW((folder + u"\\*.pvx").c_str(), &found);
  for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileW(h, &found)) {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::u16string path = folder + u"\\" + found.cFileName;
    bool named = false;
    for (uint32_t p = 0; p < lib->count && !named; ++p) {
      const UsetEntry* e = UsetLibEntryAt(lib, static_cast<int>(p));
      named = e && lstrcmpiW(UsetJoinPath(e->folder, e->name, e->extension).c_str(), path.c_str()) == 0;
    }
    if (!named) files.push_back(path);
  }
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  return files;
}

// The settings files of the library's folder that no entry names, and how
// to take one back ("; its folder holds ..."); empty when there are none.
std::string UnnamedFilesNote(UsetLibrary* lib) {
  const std::vector<std::u16string> files = FilesNoEntryNames(lib);
  if (files.empty()) return "";
  std::string note = "; its folder holds " + std::to_string(files.size()) + " settings file" +
                     (files.size() == 1 ? "" : "s") + " that no entry names (";
  for (size_t i = 0; i < files.size(); ++i) note += (i ? ", " : "") + HostPath(files[i]);
  return note + "): to take one back, move it out of that folder and import it ('zt735 library import FILE')";
}

// The note of an index that is gone: the library reads as empty (as an
// index without its count does), and the entry files it had are named. A
// library whose whole key is gone (or held another driver's) was made anew:
// said when its folder holds files that no entry names, which it had.
std::string IndexGoneNote(UsetLibrary* lib) {
  if (lib->indexDamage & USETINDEX_GONE)
    return "the settings library's index is gone from the registry, so the library lists no entry of it" +
           UnnamedFilesNote(lib);
  const std::string files = lib->madeAnew ? UnnamedFilesNote(lib) : "";
  if (files.empty()) return "";
  return "the settings library's key is gone from the registry (or held no library of this driver), so the library "
         "was made anew and lists no entry of it" + files;
}

// What the opening of the library found damaged in its index, and each
// record it left out with why, one line each (none when all was whole).
std::vector<std::string> IndexNotes(UsetLibrary* lib) {
  std::vector<std::string> notes;
  const std::string unsaved = lib->indexSaveError
                                  ? "; the mended index could not be stored (" + WinError(lib->indexSaveError) +
                                        "), so the next opening finds it as it was"
                                  : "";
  if (const std::string gone = IndexGoneNote(lib); !gone.empty()) notes.push_back(gone);
  if (lib->indexDamage & ~USETINDEX_GONE) {
    std::string what;
    if (lib->indexDamage & USETINDEX_COUNT) what = "its count of entries is damaged";
    if (lib->indexDamage & USETINDEX_ORDER) what += std::string(what.empty() ? "" : ", ") + "its order is damaged";
    if (lib->indexDamage & USETINDEX_UNNAMED)
      what += std::string(what.empty() ? "" : ", ") + "it holds entries it does not show";
    notes.push_back("the settings library's index was damaged (" + what + "); " +
                    (unsaved.empty() ? "it is rebuilt from its entries, " : "its entries are read from its records, ") +
                    std::to_string(lib->count) + " of them kept" + unsaved);
  }
  static constexpr const char* kWhy[] = {
      "",
      "its name in the index is damaged",
      "its folder in the index is damaged",
      "its file's extension in the index is damaged",
      "its file's path leads off the machine's drive C:",
      "its file is not there",
      "its file is that of an entry shown before it",
      "its file cannot be taken as a settings file of this driver",
      "its file carries the name of another entry, and its file's name is another entry's name too (the file stays)",
  };
  for (int slot = 0; slot < kUsetLibMaxEntries; ++slot) {
    const uint8_t why = lib->leftOut[slot];
    if (why == USETLEFT_NONE || (why >= std::size(kWhy) && why != USETLEFT_FILE_NAME && why != USETLEFT_FILE_NAME_KEPT))
      continue;
    char record[24];  // room for any int, as the compiler counts it
    std::snprintf(record, sizeof record, "File Info %02d", slot);
    const std::string name = lib->leftOutName[slot][0] ? " \"" + ToUtf8(lib->leftOutName[slot]) + "\"" : "";
    const std::string entry = "the entry" + name + " (index record \"" + record + "\")";
    if (why == USETLEFT_FILE_NAME)
      notes.push_back(entry + " is listed under its file's name: its file carries the name of another entry");
    else if (why == USETLEFT_FILE_NAME_KEPT)
      notes.push_back(entry + " is listed under its file's name, which its file now carries: the name it carried "
                              "is another entry's");
    else
      notes.push_back(entry + " is left out of the library: " + kWhy[why] +
                      (lib->indexSaveError && !(lib->indexDamage & ~USETINDEX_GONE) ? unsaved : ""));
  }
  return notes;
}

// Tells what the opening of the library found damaged and left out.
void TellIndexNotes(UsetLibrary* lib) {
  for (const std::string& note : IndexNotes(lib))
    std::fprintf(stderr, "zt735 library: %s\n", Printable(note).c_str());
}

// The library opened (loading its entries or not) on the printer's settings
// object, under the library's lock; error says why when it is not.
class OpenLibrary {
 public:
  OpenLibrary(HANDLE printer, bool load, std::string& error, const DEVMODEW* from = nullptr)
      : session_(printer, error, from) {
    // From the index read at the opening to the index written back, no other
    // process changes the library; no person looks at a window meanwhile.
    if (!lock_.held()) {
      error = "the settings library cannot be locked";
      return;
    }
    if (!session_.ctx()) return;
    lib_ = UsetLibOpen(nullptr, session_.ctx(), load ? 1 : 0);
    if (!lib_) error = "the library cannot be opened: " + WriteProblem();
    else TellIndexNotes(lib_);
  }
  ~OpenLibrary() {
    if (lib_) UsetLibClose(lib_);
  }
  OpenLibrary(const OpenLibrary&) = delete;
  OpenLibrary& operator=(const OpenLibrary&) = delete;
  UsetLibrary* get() const { return lib_; }
  UiContext* ctx() const { return session_.ctx(); }

 private:
  StringsLoaded strings_;  // the library's message boxes carry the driver's texts, as on a sheet
  UsetLibLock lock_;
  Session session_;
  UsetLibrary* lib_ = nullptr;
};

// The display position of the entry named `name`, or -1 with the reason.
int EntryPosition(UsetLibrary* lib, const std::u16string& name, std::string& error) {
  const int p = FindEntry(lib, name.c_str());
  if (p < 0) error = "no entry named '" + ToUtf8(name) + "' in the library";
  return p;
}

}  // namespace

bool RecallLibraryEntry(UiContext* ctx, const std::string& name, std::string& error, std::vector<intake::Note>* notes) {
  std::string reason;
  UsetLibLock lock;  // an opening writes the index back
  UsetLibrary* lib = ctx ? UsetLibOpen(nullptr, ctx, 1) : nullptr;
  if (!lib) reason = "the settings library cannot be opened";
  else TellIndexNotes(lib);
  int position = -1;
  if (lib) {
    position = FindEntry(lib, Wide(name).c_str());
    if (position < 0) reason = "the settings library has no entry named '" + name + "'";
    std::string data, unread;
    if (position < 0 && ReadUserFile(name, kUsetMaxFileBytes, "a settings file", data, unread) &&
        LooksLikeSettingsFile(data))
      reason += "; " + name + " is a settings file: " +
                ImportSettingsFileHint(name, ctx->printerName ? ToUtf8(ctx->printerName) : "NAME");
  }
  std::vector<intake::Note> taken;
  const bool ok = position >= 0 && intake::TakeEntry(ctx, lib, UsetLibEntryAt(lib, position), taken);
  if (position >= 0 && !ok) reason = "the entry '" + name + "' cannot be recalled";
  if (lib) UsetLibClose(lib);
  if (!ok) error = reason;
  if (ok && notes) *notes = std::move(taken);
  return ok;
}

void CommitCurrentValues(UiContext* ctx) {
  if (ctx && ctx->paramRt) intake::ApplyAsTheSheet(ctx);
}

void OpenOutputPaperChoice(UiContext* ctx) {
  if (!ctx || !ctx->lpOutputPaper || !ctx->lpMediaSize) return;
  // What the DEVMODE prints, and what its kept choice gives.
  const uint16_t zoom = ctx->ZoomCheck.current, printed = ctx->lpOutputPaper->current;
  const uint16_t choice = ctx->ZTOutputPaperSize, paper = ctx->lpMediaSize->current;
  const uint16_t resolved = OutputPaperOfChoice(zoom, choice, paper);
  if ((zoom != 0) == (ctx->zoomOnSaved != 0) && (resolved & ~kWideFlag) == (printed & ~kWideFlag))
    RestoreOutputPaperChoice(ctx);
}


bool ExportSettings(HANDLE printer, const std::vector<unsigned char>& from, const std::u16string& path,
                    std::string& error) {
  Session s(printer, error, StartFrom(from));
  if (!s.ctx()) return false;
  // A file of its own: what an earlier file of that name held does not stay.
  DeleteFileW(path.c_str());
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
  std::u16string stem = FileStem(path.c_str());
  // Every write checked, and the file flushed to the disk whole.
  if (!IniWriteQuoted(kUsetNameSection, u"name", stem.c_str(), path.c_str()) ||
      !UsetWriteDriverInfo(0, &id, path.c_str()) || !UsetWriteUiParam(0, s.ctx(), path.c_str()) ||
      !WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str()) ||
      GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = "the settings file cannot be written (" + ToUtf8(path) + "): " + WinError(GetLastError());
    return false;
  }
  return true;
}

namespace {

// Whether no page of this model sets the key at all (kUnsettableSettings).
bool IsUnsettableKey(const char* key) {
  return std::any_of(std::begin(kUnsettableSettings), std::end(kUnsettableSettings), [&](const UnsettableSetting& row) {
    return row.value < 0 && std::strcmp(row.name, key) == 0;
  });
}

// The first setting of a page's list or buttons to which the settings file
// `path` gives a value that is no choice of it, as "the value 'V' of KEY is
// no choice the setting offers (it takes ...)"; empty when there is none.
// (The settings model takes such a value as the setting's default; values
// the driver keeps of settings without a control are not judged here.)
std::string ChoiceNotOffered(UiContext* model, LPCWSTR path) {
  UiContext* copy = UiContextClone(model);
  if (!copy) return "the file cannot be read (out of memory)";
  std::string problem;
  if (UsetWalkKeys(copy, path, nullptr, USETGROUP_ALL, USETWALK_READ)) {
    BindItems(copy);
    for (size_t row = 0; row < g_uiItemCount && problem.empty(); ++row) {
      const UiItem& item = kUiItems[row];
      const bool choice = item.kind == kItemList || (item.kind == kItemRadio && GetRadioButtonValue(item.id) >= 0);
      const char* key = ParamNameOf(item.param);
      if (!choice || !key || IsUnsettableKey(key)) continue;
      const ItemOptions options = GetItemOptions(item.id);
      const uint16_t value = GetItemValue(item.id);
      if (!options || options.find(value) >= 0) continue;
      problem = "the value '" + std::to_string(static_cast<int16_t>(value)) + "' of \"" + key +
                "\" is no choice the setting offers";
    }
  }
  UiContextFree(&copy);
  BindItems(model);
  return problem;
}

// The settings file `path` of the machine loaded as an entry of the library
// `lib` opened on ctx, with the checks of an import into the library: a
// settings file of this system and model (and driver version), no preset
// placeholder, every value one the driver takes. Null with the library's
// words; the caller frees the entry (UsetLibFreeEntry).
UsetEntry* LoadCheckedFile(UiContext* ctx, UsetLibrary* lib, const std::u16string& path, std::string& error) {
  // A file without any section of settings is not a settings file.
  UsetLoadedFile* file = UsetFileLoad(ctx, path.c_str());
  bool any = false;
  for (uint32_t i = 0; file && i < file->sectionCount && !any; ++i) any = file->sections[i].pos != nullptr;
  UsetFileFree(file);
  const size_t slash = path.find_last_of(u"\\/"), dot = path.rfind(u'.');
  if (!any || slash == std::u16string::npos || dot == std::u16string::npos || dot < slash) {
    error = "the file cannot be read as a settings file";
    return nullptr;
  }
  const std::u16string folder = path.substr(0, slash), name = path.substr(slash + 1, dot - slash - 1),
                       extension = path.substr(dot + 1);
  int result = 0;
  UsetValueFault fault{};
  UsetEntry* e = UsetLibLoadEntryFile(lib, folder.c_str(), name.c_str(), extension.c_str(), &result, 0);
  if (e && e->fileType == USETFILE_PLACEHOLDER) result = USETIMPORT_PLACEHOLDER;
  else if (e && !UsetCheckFileValues(ctx, path.c_str(), &fault)) result = USETIMPORT_VALUES;
  if (e && result == USETLOAD_OK) error = ChoiceNotOffered(ctx, path.c_str());
  else error = ImportProblem(result, fault, folder.c_str(), name.c_str(), extension.c_str(), false);
  if (e && !error.empty()) {
    UsetLibFreeEntry(lib->ctx, e);
    e = nullptr;
  }
  return e;
}

}  // namespace

std::vector<std::string> UnreadLineWarnings(const std::u16string& path) {
  UsetLoadedFile* file = UsetFileLoad(nullptr, path.c_str());
  size_t total = 0;
  const std::vector<UsetUnreadLine> unread = UsetFindUnreadLines(file, kShownUnreadLines, &total);
  UsetFileFree(file);
  auto nearest = [](const std::string& typed, const std::vector<std::u16string>& known, const char* open,
                    const char* close) {
    std::vector<std::string> names;
    for (const std::u16string& k : known) names.push_back(ToUtf8(k.c_str()));
    std::vector<std::string> near = NearestNames(typed, names, std::max<size_t>(2, typed.size() / 4));
    for (std::string& n : near) n = open + n + close;
    return near.empty() ? std::string() : " (did you mean " + OrList(near) + "?)";
  };
  std::vector<std::string> lines;
  for (const UsetUnreadLine& u : unread) {
    const std::string at = "line " + std::to_string(u.line) + ": ";
    const std::string section = Printable(u.section), key = Printable(u.key);
    if (u.header)
      lines.push_back(at + (u.closed ? "the section [" + section + "] is no section of a settings file"
                                     : "the section header [" + section + " lacks its ']'") +
                      "; its " + std::to_string(u.keyLines) + " key lines are not read" +
                      nearest(u.section, UsetKnownSections(), "[", "]"));
    else if (u.section.empty())
      lines.push_back(at + "the key \"" + key + "\" stands before any section and is not read");
    else
      lines.push_back(at + "the key \"" + key + "\" of [" + section + "] is read by no setting; it is left out" +
                      nearest(u.key, UsetKnownKeys(u.section), "\"", "\""));
  }
  if (total > unread.size())
    lines.push_back("and " + std::to_string(total - unread.size()) + " more lines or sections that no setting reads");
  return lines;
}

bool TakeSettingsFile(UiContext* ctx, const std::u16string& path, std::vector<intake::Note>& notes,
                      std::string& error) {
  UsetLibLock lock;  // an opening writes the index back
  UsetLibrary* lib = ctx ? UsetLibOpenNoLoad(nullptr, ctx) : nullptr;
  if (!lib) {
    error = "the settings library cannot be opened to read the file";
    return false;
  }
  // The library's own entries stay unread; the file, loaded as an entry,
  // reads its settings.
  lib->loadSettings = 1;
  UsetEntry* e = LoadCheckedFile(ctx, lib, path, error);
  const bool ok = e && intake::TakeEntry(ctx, lib, e, notes);
  if (e && !ok) error = "the settings of the file cannot be read";
  if (e) UsetLibFreeEntry(lib->ctx, e);
  UsetLibClose(lib);
  return ok;
}

bool ImportSettings(HANDLE printer, const std::vector<unsigned char>& from, const std::u16string& path,
                    const std::string& shownAs, std::vector<unsigned char>& devmode, std::string& error) {
  Session s(printer, error, StartFrom(from));
  if (!s.ctx()) return false;
  std::vector<intake::Note> notes;
  if (!TakeSettingsFile(s.ctx(), path, notes, error)) return false;
  TellNotes(shownAs, notes);
  if (const intake::Refusal r = intake::Finish(s.ctx())) {
    error = WhatPrintsText(s.ctx(), r, shownAs);
    return false;
  }
  s.Written();
  s.Complete(devmode);
  return true;
}

bool LibraryList(HANDLE printer, std::string& listing, std::string& error) {
  OpenLibrary lib(printer, true, error);
  if (!lib.get()) return false;
  listing.clear();
  for (uint32_t p = 0; p < lib.get()->count; ++p) {
    UsetEntry* e = UsetLibEntryAt(lib.get(), static_cast<int>(p));
    if (!e) continue;
    std::string comment = ToUtf8(e->comment);
    for (char& c : comment)
      if (c == '\r' || c == '\n') c = ' ';
    listing += ToUtf8(e->displayName) + "\t" + ToUtf8(e->folder) + "\\" + ToUtf8(e->name) + "." +
               ToUtf8(e->extension) + "\t" +
               (e->fileType == USETFILE_USABLE ? "usable" : e->fileType == USETFILE_READONLY ? "read-only" : "preset") +
               "\t" + comment + "\n";
  }
  return true;
}

bool LibrarySave(HANDLE printer, const std::vector<unsigned char>& from, const std::u16string& name,
                 const std::u16string& folder, const std::u16string& comment, std::string& error) {
  // Names are checked before anything is opened.
  error = NameProblem(name.c_str());
  if (!error.empty()) return false;
  OpenLibrary lib(printer, false, error, StartFrom(from));
  if (!lib.get()) return false;
  UiContext* preview = UsetLibMakePreview(lib.get(), lib.ctx());
  if (!preview) {
    const std::string why = WriteProblem();
    WCHAR temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    error = "the settings cannot be copied into a scratch file of the temporary folder " + ToUtf8(temp) + ": " + why;
    return false;
  }
  bool ok = UsetLibAddEntry(lib.get(), preview, folder.c_str(), name.c_str(), comment.c_str()) != 0;
  if (!ok)
    error = "the entry was not saved: " + SaveProblem(lib.get(), folder.c_str(), name.c_str());
  else if (!(ok = UsetLibSaveIndex(lib.get()) != 0))
    error = "the entry was not saved (the library is as it was): its file '" + ToUtf8(name) + ".pvx' in " +
            ToUtf8(folder) + " or the library's index cannot be written: " + WriteProblem();
  UsetLibFreePreview(lib.get(), preview);
  return ok;
}

bool LibraryRename(HANDLE printer, const std::u16string& from, const std::u16string& to, std::string& error) {
  error = NameProblem(to.c_str());
  if (!error.empty()) return false;
  OpenLibrary lib(printer, true, error);
  if (!lib.get()) return false;
  const int p = EntryPosition(lib.get(), from, error);
  if (p < 0) return false;
  UsetEntry* e = UsetLibEntryAt(lib.get(), p);
  const std::u16string target = UsetJoinPath(e->folder, to.c_str(), e->extension);
  const bool taken = lstrcmpiW(e->name, to.c_str()) != 0 && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  SetLastError(ERROR_SUCCESS);
  if (UsetLibRenameEntry(lib.get(), static_cast<int16_t>(p), to.c_str())) {
    if (UsetLibSaveIndex(lib.get())) return true;
    error = "the entry was renamed, but the library's other entry files cannot be written: " + WriteProblem();
    return false;
  }
  error = taken ? "the entry was not renamed: the library already has a file named '" + ToUtf8(to) + "." +
                      ToUtf8(e->extension) + "'"
                : "the entry was not renamed (it keeps its name and file): its new file or the library's index "
                  "cannot be written: " + WriteProblem();
  return false;
}

bool LibraryRemove(HANDLE printer, const std::u16string& name, std::string& error) {
  OpenLibrary lib(printer, true, error);
  if (!lib.get()) return false;
  const int p = EntryPosition(lib.get(), name, error);
  if (p < 0) return false;
  const bool placeholder = UsetLibEntryAt(lib.get(), p)->fileType == USETFILE_PLACEHOLDER;
  if (!UsetLibArrangeEntry(lib.get(), static_cast<int16_t>(p), USETARRANGE_REMOVE)) {
    error = placeholder ? "the entry was not removed: it is a preset placeholder, which stays"
                        : "the entry was not removed";
    return false;
  }
  if (UsetLibSaveIndex(lib.get())) return true;
  error = "the entry was not removed (the library is as it was): the library's index cannot be written: " +
          WriteProblem();
  return false;
}

bool LooksLikeSettingsFile(const std::string& data) {
  const std::string head = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? data.substr(3, 64) : data.substr(0, 64);
  std::string section = "[";
  section += ToUtf8(kUsetNameSection);
  section += ']';
  return head.rfind(section, 0) == 0;
}

std::string ImportSettingsFileHint(const std::string& file, const std::string& printer) {
  const std::string p = "--printer \"" + printer + "\"";
  return "read it first: 'zt735 library import " + file + " " + p +
         "' keeps it in the printer's settings library for --library with its entry's name, and 'zt735 settings "
         "import " + p + " " + file + " -o FILE.dm' makes a DEVMODE of it for --devmode";
}

bool LibraryImportFile(HANDLE printer, const LibraryImport& file, std::string& error, std::u16string* storedAs) {
  OpenLibrary lib(printer, true, error);
  if (!lib.get()) return false;
  if (const std::string problem = ChoiceNotOffered(lib.ctx(), file.source.c_str()); !problem.empty()) {
    error = "the file was not imported: " + problem;
    return false;
  }
  int result = 0;
  UsetValueFault fault{};
  if (!UsetLibImportCopy(lib.get(), file.source.c_str(), file.folder.c_str(), file.name.c_str(),
                         file.extension.c_str(), &result, &fault)) {
    std::u16string named;
    const UsetNameFault why =
        result == USETIMPORT_BAD_ENTRY_NAME ? UsetFileNameLine(file.source.c_str(), &named) : USETNAME_OK;
    const std::string problem =
        why == USETNAME_CODEPAGE
            ? "its name line holds bytes that are no characters of the system's code page (" +
                  std::to_string(GetACP()) + ")"
            : NameProblem(named.c_str());
    error = "the file was not imported: " +
            (result == USETIMPORT_BAD_ENTRY_NAME
                 ? "the name its name line gives the entry cannot be an entry's: " + problem
                 : ImportProblem(result, fault, file.folder.c_str(), file.name.c_str(), file.extension.c_str()));
    return false;
  }
  if (UsetLibSaveIndex(lib.get())) {
    const UsetEntry* e = storedAs ? UsetLibEntryAt(lib.get(), static_cast<int>(lib.get()->count) - 1) : nullptr;
    if (e) *storedAs = e->displayName;
    return true;
  }
  // The copy made for the entry goes again: the library is as it was.
  const DWORD why = GetLastError();
  DeleteFileW(UsetJoinPath(file.folder.c_str(), file.name.c_str(), file.extension.c_str()).c_str());
  SetLastError(why);
  error = "the file was not imported (the library is as it was): the library's index cannot be written: " +
          WriteProblem();
  return false;
}

bool RecordFormFile(HANDLE printer, const std::vector<unsigned char>& job, std::string& error) {
  if (job.size() != sizeof(DriverDevmode)) return true;
  const auto* dm = reinterpret_cast<const DriverDevmode*>(job.data());
  const uint8_t mode = dm->base.lpOverlay;
  const std::u16string path = dm->base.formFilePath.Str();
  if ((mode != 2 && mode != 3) || path.empty()) return true;
  Session s(printer, error);
  UiContext* ctx = s.ctx();
  FormListTable* t = ctx && ctx->listGroup ? ctx->listGroup->form : nullptr;
  if (!t || !ctx->printerName) return false;
  // The list as it stands now, under its lock until it is kept.
  FormListLock lock{std::u16string(ctx->printerName)};
  bool ok = lock.held() && ReloadFormList(ctx);
  if (ok && mode == 2) CopyText16(t->CreateFileName, kFormNameUnits, path.c_str());
  if (ok && mode == 3) {
    StrDllLoad();
    ok = TakeFormPath(ctx, mode, path.c_str()) == kFormPathTaken;
    StrDllUnload();
  }
  ok = ok && SaveFormList(ctx);
  if (!ok) error = "the Form page's list of form files cannot record " + ToUtf8(path) + ": " + WriteProblem();
  return ok;
}

bool SettingsSummary(HANDLE printer, const std::vector<unsigned char>& devmode, const std::u16string& library,
                     int tab, std::string& text, std::string& error) {
  if (tab < -1 || tab >= kSummaryTabCount || (!devmode.empty() && devmode.size() != sizeof(DriverDevmode))) {
    error = "bad arguments";
    return false;
  }
  StringsLoaded strings;
  Session s(printer, error, StartFrom(devmode));
  if (!s.ctx()) return false;
  UiContext* shown = s.ctx();
  UsetLibrary* lib = nullptr;
  UsetLibLock lock;  // an opening writes the index back
  if (!library.empty()) {
    lib = UsetLibOpenLoad(nullptr, s.ctx());
    int p = lib ? FindEntry(lib, library.c_str()) : -1;
    UsetEntry* e = p >= 0 ? UsetLibEntryAt(lib, p) : nullptr;
    if (!e || !e->settings) {
      error = lib ? "no entry named '" + ToUtf8(library) + "' in the library" : "the library cannot be opened";
      UsetLibClose(lib);
      return false;
    }
    shown = e->settings;
  }
  // Each tab under its caption, as the summary's tabs show it.
  text.clear();
  std::u16string buffer(kSummaryBufferUnits, u'\0');
  for (int t = tab < 0 ? 0 : tab; t <= (tab < 0 ? kSummaryTabCount - 1 : tab); ++t) {
    std::fill(buffer.begin(), buffer.end(), u'\0');
    BuildSummaryText(buffer.data(), shown, t);
    std::string body = ToUtf8(buffer.c_str());
    std::string lines;
    for (char c : body)
      if (c != '\r') lines.push_back(c);
    if (!text.empty()) text += "\n";
    text.append("[").append(ToUtf8(StrGet(kSummaryTabs[t].caption))).append("]\n").append(lines).append("\n");
  }
  UsetLibClose(lib);
  return true;
}

bool LibraryDialogPicture(HANDLE printer, int id, const std::string& png, std::string& error) {
  DLGPROC proc = id == kUsetSaveDlg         ? UsetSaveDlgProc
                 : id == kUsetRecallDlg     ? UsetRecallDlgProc
                 : id == kRecallDetailsDlg  ? RecallDetailsDlgProc
                 : id == kUsetEditDlg       ? UsetEditDlgProc
                                            : nullptr;
  if (!proc) {
    error = "bad arguments";
    return false;
  }
  StringsLoaded strings;
  Session s(printer, error);
  if (!s.ctx()) return false;
  // The dialog opens the library, which writes the index back; it is only
  // pictured and cancelled, no person looks at it.
  UsetLibLock lock;
  s.ctx()->mayChange = 1;  // as a sheet the user may change
  HWND dialog = CreateDialogParamW(UiModuleHandle(), MAKEINTRESOURCEW(id), nullptr, proc,
                                   reinterpret_cast<LPARAM>(s.ctx()));
  // A dialog that refused to open (an empty library for Recall, a full one for Save) has ended itself.
  if (!dialog || !IsWindow(dialog) || !GetWindowLongPtrW(dialog, DWLP_USER)) {
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
    error = "the dialog did not open";
    return false;
  }
  const BOOL taken = PlatUiSnapshot(dialog, png.c_str());
  // Cancel frees what the dialog holds; Organise ends as Close would.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id == kUsetEditDlg ? kIdcEditClose : IDCANCEL, 0), 0);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (!taken) error = "cannot write " + png;
  return taken != FALSE;
}

bool IsFeatureDialog(int templateId) {
  return templateId > 0 && templateId <= 0xFFFF && FeatureDialogProc(static_cast<uint16_t>(templateId));
}

INT_PTR OpenFeatureDialogOn(HANDLE printer, int templateId, HWND parent) {
  if (!IsFeatureDialog(templateId)) return -1;
  std::string error;
  Session s(printer, error);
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

}  // namespace zt
