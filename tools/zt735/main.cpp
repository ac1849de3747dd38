// zt735: the front end a user runs. It plays the application and the spooler:
// installs printers, prints documents through the whole road, and answers what
// the user-interface module answers without a window.
#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/user_paper.h"
#include "win/platctl.h"

namespace {

constexpr const char* kVersion = "zt735 1.0 (ZD-735 driver ZT735UI1 ZT735DD1 ZT735UM1)";

// The command the user chose, or null.
const CLI::App* Chosen(const CLI::App& app) {
  auto subs = app.get_subcommands();
  return subs.empty() ? nullptr : subs.front();
}

// "zt735 COMMAND [SUBCOMMAND]" of the deepest command the user chose.
std::string ChosenName(const CLI::App& app) {
  std::string who = "zt735";
  for (const CLI::App* at = Chosen(app); at; at = Chosen(*at)) who += " " + at->get_name();
  return who;
}



// A command's one-line summary: a top-level command's from the command
// table; a subcommand's (of library, settings) is the first line of its
// description.
std::string Summary(const CLI::App* sub) {
  const CLI::App* parent = sub->get_parent();
  if (parent && !parent->get_parent())
    for (const zt::Command& c : zt::Commands())
      if (sub->get_name() == c.name) return c.summary;
  const std::string& d = sub->get_description();
  return d.substr(0, d.find('\n'));
}

// The top-level help lists each command with its one-line summary; the
// command's own help shows its whole description.
class Formatter : public CLI::Formatter {
 public:
  std::string make_subcommand(const CLI::App* sub) const override {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_name(), Summary(sub), 12);
    return out.str();
  }
};

// The commands of `app`, one a line with its summary.
std::string CommandList(const CLI::App& app) {
  std::stringstream out;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    CLI::detail::format_help(out, sub->get_name(), Summary(sub), 12);
  return out.str();
}

// The option of `app` (or of the commands above it, whose options may follow
// it) named `name`, or null.
const CLI::Option* FindOption(const CLI::App* app, const std::string& name) {
  for (; app; app = app->get_parent())
    if (const CLI::Option* opt = app->get_option_no_throw(name)) return opt;
  return nullptr;
}

// The long option of `app` and the commands above it nearest to the long
// option `name` ("" when none is near enough to be a typo of it).
std::string NearestOption(const CLI::App* app, const std::string& name) {
  if (name.rfind("--", 0) != 0) return "";
  std::string best;
  size_t most = std::clamp<size_t>((name.size() - 2) / 3, 1, 2);  // edits a typo may hold
  for (; app; app = app->get_parent())
    for (const CLI::Option* opt : app->get_options())
      for (const std::string& l : opt->get_lnames()) {
        const size_t d = zt::EditDistance(name, "--" + l);
        if (d <= most && (best.empty() || d < most)) best = "--" + l, most = d;
      }
  return best;
}

// A word of the command line that is a setting given without --set
// ("Copies=3"), outside an option's value; empty when there is none.
std::string StraySetting(const CLI::App& app, int argc, char** argv) {
  const CLI::App* at = &app;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg.size() > 1 && arg[0] == '-') {
      const bool isLong = arg[1] == '-';
      const CLI::Option* opt = FindOption(at, isLong ? arg.substr(0, arg.find('=')) : arg.substr(0, 2));
      const bool attached = isLong ? arg.find('=') != std::string::npos : arg.size() > 2;
      if (opt && opt->get_type_size_max() > 0 && !attached) ++i;
      continue;
    }
    const auto subs = at->get_subcommands([](const CLI::App*) { return true; });
    const auto sub = std::find_if(subs.begin(), subs.end(), [&](const CLI::App* s) { return s->get_name() == arg; });
    if (sub != subs.end()) {
      at = *sub;
      continue;
    }
    if (zt::LooksLikeSetting(arg)) return arg;
  }
  return "";
}

// The command named after word `at` of the line (among those of `app`)
// that has the option `name`; "" when none does.
std::string CommandAfter(const CLI::App& app, int argc, char** argv, int at, const std::string& name) {
  const auto subs = app.get_subcommands([](const CLI::App*) { return true; });
  for (int i = at + 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto sub = std::find_if(subs.begin(), subs.end(), [&](const CLI::App* s) { return s->get_name() == arg; });
    if (sub != subs.end()) return FindOption(*sub, name) ? arg : "";
  }
  return "";
}

// What made a command line fail, said in the user's terms where CLI11's
// words do not: a word that names no command, or an option that no command
// on the line has. Walks the line as CLI11 reads it (an option's value
// skipped); "" when neither is found. Exit status 2 either way.
std::string UnknownWord(const CLI::App& app, int argc, char** argv, std::string& who) {
  const CLI::App* at = &app;
  who = "zt735";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg.size() > 1 && arg[0] == '-') {
      const bool isLong = arg[1] == '-';
      const std::string name = isLong ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
      const CLI::Option* opt = FindOption(at, name);
      if (!opt) {
        if (const std::string command = CommandAfter(*at, argc, argv, i, name); !command.empty())
          return "'" + name + "' is an option of '" + command + "': give it after the command (zt735 " + command +
                 " " + name + " ...)";
        if (const std::string near = NearestOption(at, name); !near.empty())
          return "unknown option '" + name + "' (did you mean '" + near + "'?)";
        // A command's option mistyped before the command: the command's
        // option nearest to it, of the command the line names (else of any).
        const auto subs = at->get_subcommands([](const CLI::App*) { return true; });
        std::string command;
        for (int j = i + 1; j < argc && command.empty(); ++j)
          for (const CLI::App* sub : subs)
            if (sub->get_name() == argv[j]) command = argv[j];
        for (const CLI::App* sub : subs)
          if (const std::string near = command.empty() || sub->get_name() == command ? NearestOption(sub, name) : "";
              !near.empty() && near != "--help")
            return "unknown option '" + name + "' (did you mean '" + near + "'? it is an option of " +
                   (command.empty() ? "the commands" : "'" + command + "'") + ": give it after the command (zt735 " +
                   (command.empty() ? "COMMAND" : command) + " " + near + " ...))";
        return "unknown option '" + name + "'";
      }
      // A value follows as the next word unless it is attached (--opt=VALUE, -oVALUE).
      const bool attached = isLong ? arg.find('=') != std::string::npos : arg.size() > 2;
      if (opt->get_type_size_max() > 0 && !attached) ++i;
      continue;
    }
    const auto subs = at->get_subcommands([](const CLI::App*) { return true; });
    if (subs.empty()) continue;  // a positional value
    const auto sub = std::find_if(subs.begin(), subs.end(), [&](const CLI::App* s) { return s->get_name() == arg; });
    if (sub == subs.end()) {
      std::vector<std::string> names;
      for (const CLI::App* s : subs) names.push_back(s->get_name());
      std::vector<std::string> near = zt::NearestNames(arg, names, std::clamp<size_t>(arg.size() / 3, 1, 2));
      for (std::string& name : near) name = "'" + name + "'";
      const std::string list = CommandList(*at);
      return "unknown command '" + arg + "'" + (near.empty() ? "" : " (did you mean " + zt::OrList(near) + "?)") +
             "; the commands are:\n" + list.substr(0, list.size() - 1);
    }
    at = *sub;
    who += " " + at->get_name();
  }
  return "";
}

// Words of the line that the command has no place for, in its terms: the
// words of its own it takes.
std::string ExtraWords(const CLI::App& app, const CLI::ExtrasError& e) {
  const CLI::App* at = &app;
  for (const CLI::App* c = Chosen(app); c; c = Chosen(*c)) at = c;
  std::string takes;
  for (const CLI::Option* opt : at->get_options([](const CLI::Option* o) { return o->get_positional(); }))
    takes += (takes.empty() ? "" : " and ") + opt->get_name();
  // The words as given: CLI11's message names them the other way round.
  const std::string what = e.what();
  std::istringstream named(what.substr(what.find(": ") == std::string::npos ? 0 : what.find(": ") + 2));
  std::vector<std::string> extra;
  for (std::string word; named >> word;) extra.insert(extra.begin(), word);
  std::string words;
  for (const std::string& word : extra) words += (words.empty() ? "" : " ") + word;
  const std::string who = ChosenName(app);
  return "'" + words + "' " + (words.find(' ') == std::string::npos ? "was" : "were") +
         " not expected: " + who +
         (takes.empty() ? " takes no word of its own, only options" : " takes one " + takes + " (give each in a run of its own)");
}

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
    std::string who;
    std::string unknown = UnknownWord(app, argc, argv, who);
    if (unknown.empty()) who = ChosenName(app);
    // A setting given as a word of its own: the way to give it.
    const std::string stray = dynamic_cast<const CLI::ExtrasError*>(&e) ? StraySetting(app, argc, argv) : "";
    if (unknown.empty() && !stray.empty())
      unknown = "'" + stray + "' is no argument of its own: give a setting with --set " + stray;
    if (const auto* extras = dynamic_cast<const CLI::ExtrasError*>(&e); unknown.empty() && extras)
      unknown = ExtraWords(app, *extras);
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for its options.\n", who.c_str(),
                 zt::Printable(unknown.empty() ? e.what() : unknown, true).c_str(), who.c_str());
    return 2;
  }
  zt::SetQuiet(quiet);
  if (!root.empty()) PlatSetRoot(root.c_str());
  zt::SetGivenRoot(root);

  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i].first->parsed()) continue;
    const zt::Command& c = zt::Commands()[i];
    // Every command but install works on an existing machine only, so that a
    // mistyped --root is an error and not a new empty machine.
    struct stat st{};
    const char* dir = PlatGetRoot();
    const bool exists = stat(dir, &st) == 0;
    if (exists && !S_ISDIR(st.st_mode))
      return zt::Fail(c.name, std::string("the machine root ") + dir + " is no folder (give --root DIR of a folder)");
    if (!c.createsRoot && !exists)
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
