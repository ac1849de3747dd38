// What the commands share: the common options, messages and error texts.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/core/outfile.h"
#include "platform/core/text.h"
#include "tools/zt735/commands.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_resolve.h"
#include "win/kernel32.h"
#include "win/winsplp.h"
#include "win/winspool.h"

namespace zt {

namespace {
// Supplies the option definitions, validators, messages and output helpers that the commands build
// on. While a command is defined, the Add functions bind options to variables the command owns;
// CLI11 fills them during parsing and runs the validators, where an empty string means accepted.
// The action then reports through Fail, UsageFail and Done, and the first two return the exit
// status so that a caller can return their result directly. The quiet and yes flags are shared by
// the whole process, so they are meaningful only once parsing is over.
bool g_quiet = false;
// Bound by reference to the --yes flag in AddSetOption, so it has to outlive the parse; Answered
// copies it into a request.
bool g_yes = false;
constexpr size_t kMaxPrinterName = 220;  // what the spooler accepts, in UTF-16 units
}  // namespace

void AddPrinterOption(CLI::App& cmd, std::string& printer, bool newPrinter) {
  cmd.add_option("--printer", printer, "the printer's name")
      ->required()
      ->type_name("NAME")
      ->check([newPrinter](const std::string& name) -> std::string {
        if (name.empty()) return "a printer name must not be empty";
        // Must come before the Wide calls below, so that they convert only valid UTF-8.
        if (const std::string bad = NotUtf8(name, "a printer name"); !bad.empty()) return bad;
        // Counts UTF-16 units, not bytes or characters: "部数" is 2 units though 6 bytes, and a
        // character beyond U+FFFF counts as 2.
        const size_t units = Wide(name).size();
        if (units > kMaxPrinterName)
          return "a printer name has at most " + std::to_string(kMaxPrinterName) + " characters, not " +
                 std::to_string(units);
        if (name.find_first_of("\\,") != std::string::npos) return "a printer name must not hold '\\' or ','";
        // A new printer's name is one line of text (printers added before keep theirs).
        if (!newPrinter) return {};
        if (name.find_first_not_of(' ') == std::string::npos) return "a printer name must not be only spaces";
        // Looks at UTF-16 units because U+0080 to U+009F take two bytes in UTF-8, which a test of
        // single bytes would not recognise.
        for (char16_t c : Wide(name))
          if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return "a printer name must not hold control characters (such as a tab or a line break)";
        return {};
      });
}

std::string NotUtf8(const std::string& text, const std::string& what) {
  if (plat::IsUtf8(text)) return {};
  return what + " must be UTF-8 text; it holds bytes that are none (the terminal's or file name's encoding?)";
}

// Each --set takes exactly one value, so words after it stay available as other arguments;
// repeating the option appends to `sets`. The check only tests that the text splits into key and
// value, not that the key exists.
void AddSetOption(CLI::App& cmd, std::vector<std::string>& sets) {
  cmd.add_option("--set", sets,
                 "change a setting by its name, e.g. Copies=3, or choose a watermark of the printer's list by "
                 "its name with Watermark=NAME, or name the form file of lpOverlay=2 or 3 with Form=PATH (see "
                 "'zt735 settings list')")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check([](const std::string& s) -> std::string {
        NamedSetting setting;
        return SplitSetting(s, setting) ? std::string() : "--set needs KEY=VALUE, not '" + s + "'";
      });
  cmd.add_flag("--yes", g_yes,
               "accept the other changes the driver makes for a --set (without it the command stops "
               "and writes nothing)");
}

bool LooksLikeSetting(const std::string& word) {
  const size_t eq = word.find('=');
  // find_first_of gives npos, the largest size_t, when there is no path character, so the last
  // test passes then. "Copies=3" passes; "Form=/tmp/a" passes too, as its slash (5) follows the
  // '=' (4); "out/a=b" fails, as its slash (3) precedes the '=' (5).
  return eq != std::string::npos && eq > 0 && word[0] != '-' && word.find_first_of("/\\. ") > eq;
}

std::string NotAPngName(const std::string& path) {
  const size_t slash = path.find_last_of('/'), dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "dir.v2/out" the dot is at 3 and the slash
  // at 6, so the name has no extension and is accepted.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only these extensions are refused, in either case ("a.JPG" becomes "jpg"); an unknown or empty
  // one passes.
  for (const char* other : {"jpg", "jpeg", "jpe", "gif", "bmp", "tif", "tiff", "webp", "svg", "pdf", "ico", "heic"})
    if (ext == other)
      return "the picture is written as PNG, which a ." + ext + " name would not say; give a FILE.png name";
  return {};
}

bool AnswerYes() { return g_yes; }
void SetAnswerYes(bool yes) { g_yes = yes; }

// Call it when the action runs, not when the options are defined, since --yes is known only after
// parsing. It works on a copy, so the caller's request stays as it was.
SettingsRequest Answered(SettingsRequest request) {
  request.yes = g_yes;
  return request;
}

void AddDevmodeOption(CLI::App& cmd, std::string& file) {
  cmd.add_option("--devmode", file,
                 "start from the DEVMODE in FILE (as 'sheet -o', 'devmode -o', 'library recall -o' and "
                 "'settings import -o' write it), merged on the printer's stored default as the driver merges an "
                 "application's; --library and --set apply after it")
      ->type_name("FILE");
}

void AddDriverDefaultsOption(CLI::App& cmd, bool& driverDefaults) {
  cmd.add_flag("--driver-defaults", driverDefaults,
               "start from the driver's own defaults (with the printer's installed options), as a printer "
               "without default settings has them, instead of the printer's stored default settings");
}

void AddLibraryOption(CLI::App& cmd, std::string& entry) {
  cmd.add_option("--library", entry,
                 "recall the entry NAME of the printer's settings library first (see 'zt735 library list'); "
                 "each --set applies after it")
      ->type_name("NAME")
      ->check([](const std::string& name) { return name.empty() ? std::string("an entry name must not be empty") : std::string(); });
}

bool Quiet() { return g_quiet; }
void SetQuiet(bool quiet) { g_quiet = quiet; }

// Messages carry what a user or a file gave (keys, names, paths), which must
// not reach the terminal as control characters.
int Fail(const std::string& cmd, const std::string& message) {
  // Printed even under --quiet; only Done honours that flag.
  std::fprintf(stderr, "zt735 %s: %s\n", cmd.c_str(), Printable(message).c_str());
  return 1;
}

int UsageFail(const std::string& cmd, const std::string& message) {
  std::fprintf(stderr, "zt735 %s: %s\nRun 'zt735 %s --help' for its options.\n", cmd.c_str(), Printable(message).c_str(),
               cmd.c_str());
  return 2;
}

// The said and note lines are printed before the result is looked at, so a failed mend still tells
// what was found. Returning 0 on success lets callers write `if (int status = ...) return
// status;`.
int MendStoredDefault(const char* cmd, const std::string& printer) {
  StoredDefaultMends m;
  std::string error;
  const bool mended = MendStoredDefaultCopies(printer, m, error);
  for (const std::string& line : m.said) std::fprintf(stderr, "zt735 %s: %s\n", cmd, Printable(line).c_str());
  for (const std::string& line : m.notes) std::fprintf(stderr, "zt735 %s: note: %s\n", cmd, Printable(line).c_str());
  return mended ? 0 : Fail(cmd, error);
}

void Done(const std::string& message) {
  if (!g_quiet) std::fprintf(stderr, "%s\n", Printable(message).c_str());
}

}  // namespace zt

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/platctl.h"

namespace zt {

bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error) {
  if (path == "-") {
    // The write below goes straight to the descriptor, past stdio's buffer; without this flush,
    // text printed earlier could come out after the data.
    std::fflush(stdout);
    if (!plat::WriteFully(STDOUT_FILENO, data.data(), data.size())) {
      error = "cannot write to standard output: " + SysError(errno);
      return false;
    }
    return true;
  }
  if (PlatWriteOutputFile(path.c_str(), data.data(), data.size()) != 0) {
    error = "cannot write " + path + ": " + PlatOutputFileError();
    return false;
  }
  return true;
}

int RefuseTerminal(const std::string& cmd, const std::string& output, const std::string& what) {
  // Only "-" counts as standard output here; a caller whose empty output name means the same has
  // to pass "-" instead, as RunDevmode does.
  if (output != "-" || !isatty(STDOUT_FILENO)) return 0;
  return UsageFail(cmd, what + " is binary and is not written to a terminal; give -o FILE or redirect");
}

}  // namespace zt
