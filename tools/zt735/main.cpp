// zt735: the front end a user runs. It plays the application and the spooler:
// installs printers, prints documents through the whole road, and answers what
// the user-interface module answers without a window.
#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "win/platctl.h"

namespace {

constexpr const char* kVersion = "zt735 1.0 (ZD-735 driver ZT735UI1 ZT735DD1 ZT735UM1)";

// The command the user chose, or null.
const CLI::App* Chosen(const CLI::App& app) {
  auto subs = app.get_subcommands();
  return subs.empty() ? nullptr : subs.front();
}

// The top-level help lists each command with its one-line summary; the
// command's own help shows its whole description.
class Formatter : public CLI::Formatter {
 public:
  std::string make_subcommand(const CLI::App* sub) const override {
    std::string summary = sub->get_description();
    for (const zt::Command& c : zt::Commands())
      if (sub->get_name() == c.name) summary = c.summary;
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_name(), summary, 12);
    return out.str();
  }
};

// Data go to standard output: a command whose data did not all reach it
// fails, whatever else it did.
int StdoutChecked(int status, const std::string& who) {
  errno = 0;
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) || std::cout.fail();
  if (!failed) return status;
  // The reason is known only when this flush failed; an earlier write's is gone.
  std::fprintf(stderr, "%s: cannot write to standard output%s%s\n", who.c_str(), errno ? ": " : "",
               errno ? std::strerror(errno) : "");
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The front end of the ZD-735 printer driver on the stand-in print system.", "zt735"};
  app.formatter(std::make_shared<Formatter>());
  app.require_subcommand(1);
  app.fallthrough();  // --root and --quiet may also follow the command
  std::string root;
  bool quiet = false;
  app.add_option("--root", root, "the machine root (else $ZT735_ROOT, else $XDG_DATA_HOME/zt735)")
      ->type_name("DIR");
  app.add_flag("-q,--quiet", quiet, "no progress and no messages of success (errors still show)");
  app.set_version_flag("--version", kVersion);
  app.footer(
      "The machine root holds the stand-in machine's registry, drive C: and port files;\n"
      "only 'install' creates it. Run 'zt735 COMMAND --help' for the options of a command.\n"
      "Exit status: 0 success, 1 failure, 2 wrong usage.");

  std::vector<std::pair<CLI::App*, zt::CommandAction>> actions;
  for (const zt::Command& c : zt::Commands()) {
    CLI::App* sub = app.add_subcommand(c.name, c.summary);
    actions.emplace_back(sub, c.define(*sub));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {  // --help, --version
      const CLI::App* cmd = Chosen(app);
      return StdoutChecked(app.exit(e), cmd ? "zt735 " + cmd->get_name() : "zt735");
    }
    const CLI::App* cmd = Chosen(app);
    const std::string who = cmd ? "zt735 " + cmd->get_name() : "zt735";
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for its options.\n", who.c_str(), e.what(), who.c_str());
    return 2;
  }
  zt::SetQuiet(quiet);
  if (!root.empty()) PlatSetRoot(root.c_str());

  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i].first->parsed()) continue;
    const zt::Command& c = zt::Commands()[i];
    // Every command but install works on an existing machine only, so that a
    // mistyped --root is an error and not a new empty machine.
    struct stat st{};
    const char* dir = PlatGetRoot();
    if (!c.createsRoot && (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)))
      return zt::Fail(c.name, std::string("the machine root ") + dir +
                                  " does not exist (give --root DIR, or create a printer with 'zt735 install')");
    const std::string rootDir = dir;
    const int rc = StdoutChecked(actions[i].second(), std::string("zt735 ") + c.name);
    // A root that cannot be written still answers what only reads; a command
    // that failed there is told why whatever it had to store was not stored.
    const int why = rc == 1 && !c.onlyReads && access(rootDir.c_str(), W_OK) != 0 ? errno : 0;
    if (why == EROFS || why == EACCES || why == EPERM)
      zt::Fail(c.name, "the machine root " + rootDir + " is read-only (" + std::strerror(why) +
                           "): printers, settings and jobs cannot be stored there");
    return rc;
  }
  return 2;
}
