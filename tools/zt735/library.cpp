// zt735 settings and zt735 library: settings files of a printer's settings,
// and the printer's settings library, without a window. What the driver says
// in message boxes is printed on stderr; its questions are answered by
// --yes or --no (default: no).
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt735/text.h"
#include "tools/zt735/uimodule.h"
#include "ui/storage/usettext.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace zt {

namespace {

struct Answers {
  bool yes = false, no = false;
};

// Reads the settings file `path` of this system: a regular file of at most
// kUsetMaxFileBytes (a device, a FIFO or a folder is refused without being
// read). Lines ended by a line feed alone (a file edited on this system),
// and a last line without an end, get the CR LF a settings file ends its
// lines with, so that both imports take them alike.
bool ReadSettingsFile(const std::string& path, std::string& data, std::string& error) {
  if (!ReadUserFile(path, kUsetMaxFileBytes, "a settings file", data, error)) return false;
  std::string lines;
  lines.reserve(data.size() + data.size() / 16);
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) lines += '\r';
    lines += data[i];
  }
  if (!lines.empty() && lines.back() != '\n') lines += lines.back() == '\r' ? "\n" : "\r\n";
  if (lines.size() > kUsetMaxFileBytes) {
    error = path + ": with its lines ended by CR LF it is larger than a settings file can be (" +
            std::to_string(kUsetMaxFileBytes) + " bytes)";
    return false;
  }
  data.swap(lines);
  return true;
}

// A new scratch file in the machine's temporary folder holding `data`; its
// Windows path. The platform records this process as its maker, so a later
// command removes it when this one is killed before it deletes it.
bool PutScratchFile(const std::string& data, std::u16string& win, std::string& error) {
  WCHAR dir[MAX_PATH] = {}, path[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, dir);
  if (n == 0 || n >= MAX_PATH || !GetTempFileNameW(dir, u"pvx", 0, path)) {
    error = "no scratch file can be made on the machine: " + WinError(GetLastError());
    return false;
  }
  win = path;
  HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  bool ok = h != INVALID_HANDLE_VALUE && WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
            written == data.size();
  if (!ok) error = "the scratch file cannot be written on the machine: " + WinError(GetLastError());
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!ok) DeleteFileW(path);
  return ok;
}

// The bytes of a file of the machine; false with the reason when it cannot be read whole.
bool MachineFileBytes(const std::u16string& win, std::string& data, std::string& error) {
  HANDLE h = CreateFileW(win.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = h != INVALID_HANDLE_VALUE;
  if (ok) {
    data.resize(GetFileSize(h, nullptr));
    DWORD read = 0;
    ok = ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) && read == data.size();
  }
  if (!ok) error = "the settings file made on the machine cannot be read: " + WinError(GetLastError());
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return ok;
}

std::u16string ScratchPath(const char16_t* stem) {
  WCHAR dir[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, dir);
  CreateDirectoryW(dir, nullptr);
  return std::u16string(dir) + stem;
}

// Tells on stderr each line of the settings file `file` (its machine copy
// `scratch`) that no setting reads: what the person wrote there is not taken.
void WarnUnreadLines(const std::string& file, const std::u16string& scratch) {
  for (const std::string& line : UnreadLineWarnings(scratch))
    std::fprintf(stderr, "zt735: %s: %s\n", Printable(file).c_str(), line.c_str());
}

int WriteDevmode(const char* cmd, const std::string& output, const std::vector<unsigned char>& dm) {
  std::string error;
  if (!WriteWholeFile(output.empty() ? "-" : output, std::string(dm.begin(), dm.end()), error)) return Fail(cmd, error);
  if (!output.empty() && output != "-") Done("DEVMODE of " + std::to_string(dm.size()) + " bytes written to " + output);
  return 0;
}

struct SettingsOptions {
  std::string printer, file, output, key;
  SettingsRequest request;
};

int RunList(const SettingsOptions& o) {
  DriverExport entry;
  if (!entry.Open("settings", o.printer, "DrvDocumentProperties")) return 1;
  SettingsRequest request;
  request.listEvery = true;
  request.listKey = o.key;
  request.device = true;  // the printer's own settings are listed too, as defaults --set takes them
  std::vector<unsigned char> dm;
  std::string error, text;
  if (!SettingsDevmode(entry.printer(), Answered(request), dm, error, &text)) return Fail("settings", error);
  std::fputs(text.c_str(), stdout);
  return 0;
}

int RunExport(const SettingsOptions& o) {
  DriverExport entry;
  if (!entry.Open("settings", o.printer, "DrvDocumentProperties")) return 1;
  // The file is named after its entry name: the stem of FILE.
  std::string stem = o.file.substr(o.file.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  RemoveOrphanScratchFiles();
  std::u16string scratch = ScratchPath((Wide(stem.empty() ? "settings" : stem) + u".pvx").c_str());
  std::string error;
  // The settings 'print' would use: the stored default with --devmode,
  // --library and each --set.
  std::vector<unsigned char> dm;
  if (!SettingsDevmode(entry.printer(), Answered(o.request), dm, error)) return Fail("settings", error);
  QueueDriverAnswers(false);
  const bool ok = ExportSettings(entry.printer(), dm, scratch, error);
  ShowDriverMessages();
  PlatUiReset();
  if (!ok) return Fail("settings", error);
  std::string bytes;
  bool written = MachineFileBytes(scratch, bytes, error) && WriteWholeFile(o.file, bytes, error);
  DeleteFileW(scratch.c_str());
  if (!written) return Fail("settings", error);
  Done("settings of \"" + o.printer + "\" written to " + o.file);
  return 0;
}

int RunImport(const SettingsOptions& o) {
  if (int usage = RefuseTerminal("settings", o.output.empty() ? "-" : o.output, "the DEVMODE")) return usage;
  std::string data, error;
  if (!ReadSettingsFile(o.file, data, error)) return Fail("settings", error);
  DriverExport entry;
  if (!entry.Open("settings", o.printer, "DrvDocumentProperties")) return 1;
  // The file's settings go into the printer's stored default, as 'print'
  // starts, on the road a library entry takes.
  RemoveOrphanScratchFiles();
  SettingsRequest request;
  if (!PutScratchFile(data, request.settingsFile, error)) return Fail("settings", error);
  request.settingsFileName = o.file;
  std::vector<unsigned char> dm;
  const bool ok = SettingsDevmode(entry.printer(), Answered(request), dm, error);
  if (ok) WarnUnreadLines(o.file, request.settingsFile);
  DeleteFileW(request.settingsFile.c_str());
  if (!ok) return Fail("settings", error);
  return WriteDevmode("settings", o.output, dm);
}

struct LibraryOptions {
  std::string printer, name, newName, comment, file, output;
  Answers answers;
  SettingsRequest request;  // save, recall: the printer's settings
};

int RunLibrary(const std::string& op, const LibraryOptions& o) {
  if (op == "recall")
    if (int usage = RefuseTerminal("library", o.output.empty() ? "-" : o.output, "the DEVMODE")) return usage;
  std::string data, error;
  if (op == "import" && !ReadSettingsFile(o.file, data, error)) return Fail("library", error);
  DriverExport entry;
  if (!entry.Open("library", o.printer, "DrvDocumentProperties")) return 1;
  // Each printer's entries live in a folder of their own: no operation on
  // one printer's library reaches another's files.
  const std::u16string folder = LibraryFolder(entry.printer());
  if (folder.empty()) return Fail("library", "the printer's name cannot be read: " + WinError(GetLastError()));
  CreateDirectoryW(kLibraryFolder, nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  RemoveOrphanScratchFiles(folder);
  LibraryImport incoming;
  if (op == "import") {
    // The entry takes the file's name; the file is checked in a scratch copy
    // and enters the library's folder only when the library accepts it.
    std::string stem = o.file.substr(o.file.find_last_of('/') + 1);
    if (const std::string bad = NotUtf8(stem, "the file's name (the entry's name)"); !bad.empty())
      return Fail("library", bad);
    std::string ext = stem.rfind('.') == std::string::npos ? "pvx" : stem.substr(stem.rfind('.') + 1);
    stem = stem.substr(0, stem.rfind('.'));
    if (!PutScratchFile(data, incoming.source, error)) return Fail("library", error);
    incoming.folder = folder;
    incoming.name = Wide(stem);
    incoming.extension = Wide(ext);
  }
  // What save saves: the settings 'print' would use; and recall gives what
  // 'print --library' prints.
  std::vector<unsigned char> settings, dm;
  SetAnswerYes(o.answers.yes);
  SettingsRequest request = o.request;
  if (op == "recall") request.library = o.name;
  if (op == "save" && !SettingsDevmode(entry.printer(), Answered(request), settings, error)) return Fail("library", error);
  if (op == "recall") {
    if (!SettingsDevmode(entry.printer(), Answered(request), dm, error)) return Fail("library", error);
    return WriteDevmode("library", o.output, dm);
  }
  std::string listing;
  QueueDriverAnswers(o.answers.yes);
  const HANDLE printer = entry.printer();
  std::u16string storedAs;  // import: the new entry's name
  const bool ok = op == "list"     ? LibraryList(printer, listing, error)
                  : op == "save"   ? LibrarySave(printer, settings, Wide(o.name), folder, Wide(o.comment), error)
                  : op == "rename" ? LibraryRename(printer, Wide(o.name), Wide(o.newName), error)
                  : op == "remove" ? LibraryRemove(printer, Wide(o.name), error)
                                   : LibraryImportFile(printer, incoming, error, &storedAs);
  ShowDriverMessages();
  PlatUiReset();
  if (ok && op == "import") WarnUnreadLines(o.file, incoming.source);
  if (!incoming.source.empty()) DeleteFileW(incoming.source.c_str());
  if (!ok) return Fail("library", error);
  if (op == "list") {
    std::fputs(listing.c_str(), stdout);
    return 0;
  }
  if (op == "import") {
    // The entry is named as the file names it inside, else after the file.
    const std::string name = plat::ToUtf8(storedAs.c_str());
    Done("library of \"" + o.printer + "\": " + o.file + " imported as the entry \"" + name + "\"" +
         (storedAs == incoming.name ? "" : " (the name the file carries; recall it with --library \"" + name + "\")"));
    return 0;
  }
  Done("library of \"" + o.printer + "\": " + op + " done");
  return 0;
}

}  // namespace

CommandAction DefineSettings(CLI::App& cmd) {
  auto o = std::make_shared<SettingsOptions>();
  cmd.description("Lists the settings that --set can name, writes the printer's current settings into a\n"
                  "settings file (.pvx), or reads one into the printer's settings and writes the resulting\n"
                  "DEVMODE.\n");
  cmd.require_subcommand(1);
  CLI::App* list = cmd.add_subcommand(
      "list", "every --set key (or only KEY) with the printer's value (from its stored default), what it takes "
              "and what it needs");
  AddPrinterOption(*list, o->printer);
  list->add_option("KEY", o->key,
                   "only the keys this word finds: a key, the printer-language variable or English word of one "
                   "(collate, tray, finisher), a caption, or a part of a key's name, caption or values");
  CLI::App* ex = cmd.add_subcommand(
      "export", "write the printer's stored default settings (with --devmode, --library and each --set) into FILE");
  AddPrinterOption(*ex, o->printer);
  AddDevmodeOption(*ex, o->request.devmode);
  AddLibraryOption(*ex, o->request.library);
  AddSetOption(*ex, o->request.sets);
  ex->add_option("FILE", o->file, "the settings file to write (a path of this system)")->required();
  CLI::App* im = cmd.add_subcommand(
      "import", "write the DEVMODE of the settings file FILE taken on the printer's stored default settings, as a "
                "page reads a settings file (the stored default stays as it is; give the DEVMODE to --devmode, or "
                "keep the file in the library with 'zt735 library import')");
  AddPrinterOption(*im, o->printer);
  im->add_option("FILE", o->file, "the settings file to read (a path of this system)")->required();
  im->add_option("-o,--output", o->output, "write the DEVMODE to FILE ('-' for stdout)")->type_name("DEVMODE");
  return [o, ex, list] { return list->parsed() ? RunList(*o) : ex->parsed() ? RunExport(*o) : RunImport(*o); };
}

CommandAction DefineLibrary(CLI::App& cmd) {
  auto o = std::make_shared<LibraryOptions>();
  // Each subcommand's --help says what it does, then what the library is.
  static constexpr const char* kAbout =
      "The printer's settings library: at most 25 named settings, saved, recalled and organised.\n"
      "The driver's messages are printed on stderr; --yes or --no answers its questions.\n";
  cmd.description(kAbout);
  cmd.require_subcommand(1);
  auto answers = [o](CLI::App* s) {
    s->add_flag("--yes", o->answers.yes, "answer the driver's questions with yes");
    s->add_flag("--no", o->answers.no, "answer them with no (the default)");
  };
  std::vector<std::pair<std::string, CLI::App*>> subs;
  auto sub = [&](const char* name, const char* help) {
    CLI::App* s = cmd.add_subcommand(name, std::string(help) + "\n\n" + kAbout);
    AddPrinterOption(*s, o->printer);
    answers(s);
    subs.emplace_back(name, s);
    return s;
  };
  sub("list", "the entries: name, file, kind and comment, one per line");
  CLI::App* save = sub("save",
                       "save the printer's stored default settings (with --devmode, --library and each --set) as "
                       "entry NAME (replacing one of that name)");
  auto utf8 = [](const char* what) { return [what](const std::string& s) { return NotUtf8(s, what); }; };
  save->add_option("NAME", o->name, "the entry's name")->required()->check(utf8("an entry name"));
  save->add_option("--comment", o->comment, "the entry's comment")->type_name("TEXT")->check(utf8("a comment"));
  AddDevmodeOption(*save, o->request.devmode);
  AddLibraryOption(*save, o->request.library);
  save->add_option("--set", o->request.sets, "change a setting by its name, e.g. Copies=3 (see 'zt735 settings list')")
      ->type_name("KEY=VALUE");
  CLI::App* recall =
      sub("recall", "the DEVMODE of the printer's stored default settings (with --devmode) with entry NAME recalled");
  recall->add_option("NAME", o->name, "the entry's name")->required()->check(utf8("an entry name"));
  AddDevmodeOption(*recall, o->request.devmode);
  recall->add_option("-o,--output", o->output, "write the DEVMODE to FILE ('-' for stdout)")->type_name("FILE");
  CLI::App* rename = sub("rename", "give entry OLD the name NEW (its file is renamed)");
  rename->add_option("OLD", o->name, "the entry's name")->required()->check(utf8("an entry name"));
  rename->add_option("NEW", o->newName, "its new name")->required()->check(utf8("an entry name"));
  CLI::App* remove = sub("remove", "take entry NAME out of the library (its file stays)");
  remove->add_option("NAME", o->name, "the entry's name")->required()->check(utf8("an entry name"));
  CLI::App* import = sub("import", "add the settings file FILE to the library");
  import->add_option("FILE", o->file, "a settings file (a path of this system)")->required();
  return [o, subs] {
    for (const auto& [name, s] : subs)
      if (s->parsed()) return RunLibrary(name, *o);
    return 2;
  };
}

}  // namespace zt
