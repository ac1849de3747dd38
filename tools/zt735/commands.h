// The commands of the front end and what they share.
//
// Adding a command: write tools/zt735/<name>.cpp with a function
//   CommandAction Define<Name>(CLI::App& cmd)
// that fills the command's table of options (each bound to the command's own
// variables) and returns the action run with them, then add one line for it
// to the table in commands.cpp. main.cpp does the parsing, --help, usage
// errors (exit 2) and the machine root for every command.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/zt735/settings_devmode.h"
#include "tools/zt735/text.h"
#include "tools/zt735/userfile.h"
#include "win/windef.h"

namespace CLI {
class App;
}

namespace zt {

// Runs a command after its options were parsed: 0 done, 1 failed, 2 usage.
using CommandAction = std::function<int()>;

struct Command {
  const char* name;
  const char* summary;
  CommandAction (*define)(CLI::App& cmd);
  bool createsRoot = false;  // only install may create a missing machine root
  bool onlyReads = false;    // stores nothing into the machine root (works on a read-only one)
};

// All commands, in the order --help lists them.
const std::vector<Command>& Commands();

// --- Options that several commands share ---------------------------------

// --printer NAME (required); the name is checked for length and characters
// (UTF-8 text; for a printer to be added also: no control characters, not
// only spaces).
void AddPrinterOption(CLI::App& cmd, std::string& printer, bool newPrinter = false);
// Why `text` (a name or comment from the command line, called `what`) is no
// UTF-8 text, or "" when it is; a validator of CLI11 options.
std::string NotUtf8(const std::string& text, const std::string& what);
// --set KEY=VALUE, repeatable, with --yes: the driver's questions about the
// changes a setting forces are answered Yes.
void AddSetOption(CLI::App& cmd, std::vector<std::string>& sets);
bool AnswerYes();
// A command with a --yes of its own (library) passes it on to --set.
void SetAnswerYes(bool yes);
// The request with the driver's questions answered as --yes says.
SettingsRequest Answered(SettingsRequest request);
// --library NAME: the entry of the printer's settings library (see 'zt735
// library list') recalled before any --set, as a page recalls it.
void AddLibraryOption(CLI::App& cmd, std::string& entry);
// --devmode FILE: a DEVMODE file merged on the printer's stored default
// before --library and --set.
void AddDevmodeOption(CLI::App& cmd, std::string& file);
// --driver-defaults: the command starts from the driver's own defaults
// instead of the printer's stored default.
void AddDriverDefaultsOption(CLI::App& cmd, bool& driverDefaults);

// Whether a word of the command line is a setting given without --set:
// KEY=VALUE with a key that is no path ("Copies=3", "部数=3").
bool LooksLikeSetting(const std::string& word);

// Why a picture's output file name does not fit a PNG picture (it names
// another picture format: .jpg, .gif, ...); "" when it fits. A validator of
// CLI11 options.
std::string NotAPngName(const std::string& path);

// --- Messages ------------------------------------------------------------

// True when the user asked for silence (--quiet): no progress, no success lines.
bool Quiet();
void SetQuiet(bool quiet);
// "zt735 CMD: MESSAGE" on stderr; Fail answers 1, UsageFail 2.
int Fail(const std::string& cmd, const std::string& message);
int UsageFail(const std::string& cmd, const std::string& message);
// A line of success on stderr (stdout carries only data), unless quiet.
void Done(const std::string& message);
// For a command that starts from the printer's stored default settings:
// its two copies made one (MendStoredDefaultCopies), what was damaged or
// missing said on stderr, and what could not be put back of the print
// system's copy as a note. 0, or the command's exit status when the stored
// default settings cannot be mended.
int MendStoredDefault(const char* cmd, const std::string& printer);
// Why the host path can never take a port's jobs ("it is a folder", ...), or
// "" when it can.
std::string PortProblem(const std::string& host);

}  // namespace zt

namespace zt {

// Writes `data` to the user's file `path` as the platform writes every output
// file (PlatWriteOutputFile: a file replaced whole or not at all, a device or
// pipe written through, a link followed); "-" is standard output. False with
// "cannot write PATH: reason".
bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error);

// Binary data (a DEVMODE, a job) are not written to a terminal: when `output`
// is "-" (standard output) and standard output is a terminal, RefuseTerminal
// answers the usage error (2) "WHAT is binary and is not written to a
// terminal; give -o FILE or redirect"; otherwise 0.
int RefuseTerminal(const std::string& cmd, const std::string& output, const std::string& what);


}  // namespace zt
