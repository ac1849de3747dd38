// The conventions of the front end as a user meets them: a wrong word on the
// command line is named, help describes the command asked for, binary data
// never go to a terminal, an output file that cannot be written is named,
// one fault is one error, a sheet script that did not confirm keeps nothing,
// and a killed print leaves nothing the next one keeps. Each zt735 is its own
// process.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"
#include "win/kernel32.h"

namespace {

namespace fs = std::filesystem;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

class Conventions : public ::testing::Test {
 protected:
  void Install() {
    ZtResult r = RunZt(m, {"install", "--printer", "P"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = m.path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Files of dir whose names start with `prefix`.
  static std::vector<std::string> Starting(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().filename().string());
    return found;
  }

  zttest::TempMachine m{false};
};

// A mistyped command or option is named as such (usage, status 2): a command
// with the list of commands there are, an option with the nearest one.
TEST_F(Conventions, AWrongWordOnTheCommandLineIsNamed) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> said;
  } cases[] = {
      {{"prnt"},
       {"zt735: unknown command 'prnt' (did you mean 'print'?); the commands are:\n",
        "\n  printers  list the installed printers", "\n  summary   the settings summary"}},
      {{"printr", "--printer", "P"}, {"zt735: unknown command 'printr' (did you mean 'print' or 'printers'?)"}},
      {{"xyzzy"}, {"zt735: unknown command 'xyzzy'; the commands are:\n"}},
      {{"library", "remov", "X", "--printer", "P"},
       {"zt735 library: unknown command 'remov' (did you mean 'remove'?)",
        "\n  remove    take entry NAME out of the library"}},
      // The typo takes no value: the word after it is not read as its value.
      {{"print", "--prnter", "P"}, {"zt735 print: unknown option '--prnter' (did you mean '--printer'?)\n"}},
      {{"devmode", "--printer", "P", "--outptu", "x.dm"}, {"unknown option '--outptu' (did you mean '--output'?)"}},
      {{"printers", "--rot", "x"}, {"unknown option '--rot' (did you mean '--root'?)"}},
      {{"caps", "--printer", "P", "--bogus", "papers"}, {"zt735 caps: unknown option '--bogus'\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    ZtResult r = RunZt(m, c.args);
    EXPECT_EQ(r.status, 2);
    for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not expected"), std::string::npos) << r.err;
  }
}

// A word too many is named with the words the command takes.
TEST_F(Conventions, AWordTooManyIsNamedWithWhatTheCommandTakes) {
  const std::vector<ZtResult> r = zttest::RunZtAll(
      m, {{"print", "--printer", "P", "a.txt", "letter.txt"}, {"printers", "extra"}, {"print", "--printer", "P", "a.txt", "b", "c"}});
  for (const ZtResult& one : r) EXPECT_EQ(one.status, 2) << one.err;
  EXPECT_TRUE(zttest::Has(r[0].err, "zt735 print: 'letter.txt' was not expected: zt735 print takes one DOCUMENT "
                                    "(give each in a run of its own)\n"))
      << r[0].err;
  EXPECT_TRUE(zttest::Has(r[1].err, "zt735 printers: 'extra' was not expected: zt735 printers takes no word of its "
                                    "own, only options\n"))
      << r[1].err;
  EXPECT_TRUE(zttest::Has(r[2].err, "'b c' were not expected")) << r[2].err;
}

// The help of a library subcommand says what it does and what the library
// is; the library's list of subcommands gives each its own summary.
TEST_F(Conventions, HelpDescribesTheCommandAsked) {
  ZtResult remove = RunZt(m, {"library", "remove", "--help"});
  EXPECT_EQ(remove.status, 0);
  EXPECT_EQ(remove.out.rfind("take entry NAME out of the library", 0), 0u) << remove.out;
  EXPECT_NE(remove.out.find("settings library: at most 25"), std::string::npos) << remove.out;
  ZtResult library = RunZt(m, {"library", "--help"});
  EXPECT_NE(library.out.find("\n  remove    take entry NAME out of the library"), std::string::npos) << library.out;
  EXPECT_EQ(library.out.find("installed printer"), std::string::npos) << library.out;
}

// A DEVMODE or a job bound for a terminal is refused (usage, status 2) and
// nothing reaches the terminal.
TEST_F(Conventions, BinaryDataAreNotWrittenToATerminal) {
  Install();
  ASSERT_EQ(RunZt(m, {"library", "save", "kept", "--printer", "P"}).status, 0);
  const std::string pvx = m.path("kept.pvx");
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "P", pvx}).status, 0);
  const std::string script = Write("ok.txt", "ok\n");

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"devmode", "--printer", "P"},
      {"library", "recall", "kept", "--printer", "P"},
      {"settings", "import", "--printer", "P", pvx},
      {"settings", "import", "--printer", "P", pvx, "-o", "-"},
      {"sheet", "--printer", "P", "--script", script, "-o", "-"},
      {"print", "--printer", "P", "-o", "-"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const std::string errFile = m.path("err.txt");
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = zttest::SpawnZt(m, args, -1, terminal, err);
    close(err);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(zttest::ExitStatus(pid), 2);
    EXPECT_NE(ReadWholeFile(errFile).find("is binary and is not written to a terminal; give -o FILE or redirect"),
              std::string::npos)
        << ReadWholeFile(errFile);
    pollfd p{master, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "bytes reached the terminal";
  }
  close(terminal);
  close(master);
}

// An -o file that cannot be written is named as the reason, before the
// document is drawn, and stays as it was: one the machine marks read-only
// (and, for a user bound by permissions, one without write permission).
TEST_F(Conventions, AnOutputFileThatCannotBeWrittenIsNamed) {
  Install();
  const std::string doc = Write("doc.txt", "font 60 400 DejaVu Sans\ntext 300 300 hello\n");
  fs::create_directories(m.path("C/OUT"));
  const std::string marked = Write("C/OUT/ro.prn", "old");
  ASSERT_TRUE(SetFileAttributesW(u"C:\\OUT\\ro.prn", FILE_ATTRIBUTE_READONLY));
  std::vector<std::string> targets = {marked};
  if (geteuid() != 0) {  // root writes whatever the permission bits say
    targets.push_back(Write("denied.prn", "old"));
    ASSERT_EQ(chmod(targets.back().c_str(), 0444), 0);
  }
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    ZtResult r = RunZt(m, {"print", "--printer", "P", "-o", target, doc});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("zt735 print: cannot write " + target + ": ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("'text'"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(Starting(m.path("C/OUT"), "ro.prn.new"), std::vector<std::string>{});
  }
}

// A page that a sheet does not have is one error, naming the pages there are.
TEST_F(Conventions, AMissingPageOfShowIsOneError) {
  Install();
  for (const char* sheet : {"document", "device"}) {
    SCOPED_TRACE(sheet);
    ZtResult r = RunZt(m, {"show", "--printer", "P", "--sheet", sheet, "--page", "9", "-o", m.path("page.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("zt735 show: the sheet has no page 9 \\(its pages are 0 to \\d\\)\n")))
        << r.err;
    EXPECT_FALSE(fs::exists(m.path("page.png")));
  }
}

// A sheet script that ends before ok (or cancel), or fails, confirmed
// nothing: status 1, no -o file, and the stored settings as they were even
// after an apply.
TEST_F(Conventions, ASheetScriptThatEndsWithoutOkKeepsNothing) {
  Install();
  const std::string out = m.path("sheet.dm");
  const std::string before = zttest::StoredDevmode(u"P");
  ASSERT_FALSE(before.empty());
  const std::string unconfirmed =
      "the script ended without ok, so the sheet was not confirmed; it was cancelled and nothing was written";
  const struct {
    std::string script;
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {"page 100\ntype 103 3\n", {}, unconfirmed},
      {"page 100\ntype 103 3\napply\n", {}, unconfirmed},
      {"page 800\nselect 804 フィニッシャー\napply\n", {"--device", "--store"}, unconfirmed},
      {"page 800\nselect 804 フィニッシャー\napply\nclick 9999\nok\n", {"--device", "--store"},
       "line 4: there is no control 9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<std::string> args = {"sheet", "--printer", "P", "--script", Write("s.txt", c.script), "-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(zttest::StoredDevmode(u"P"), before);
  }
  // The same device script confirmed is kept.
  ZtResult ok = RunZt(m, {"sheet", "--device", "--store", "--printer", "P", "--script",
                          Write("s.txt", "page 800\nselect 804 フィニッシャー\nok\n")});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(zttest::StoredDevmode(u"P"), before);
}

// A print to FILE killed in the middle of its job leaves its new file beside
// FILE; the next print to FILE clears it and replaces FILE.
TEST_F(Conventions, WhatAKilledPrintLeftGoesWithTheNextPrint) {
  Install();
  const std::string dir = m.path("out"), file = dir + "/job.prn";
  fs::create_directories(dir);
  // Pages of large pictures: the job is written beside FILE for a good while.
  std::string pages;
  for (int i = 0; i < 40; ++i) pages += "page\nimage 0 0 1000 1000 4000 4000\n";
  const pid_t pid = zttest::SpawnZtToKill(m, {"print", "--printer", "P", "-o", file, Write("big.txt", pages)});
  ASSERT_GT(pid, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Starting(dir, "job.prn.new").empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(pid, SIGKILL);
  EXPECT_EQ(zttest::ExitStatus(pid), 128 + SIGKILL) << "the print ended before it was killed";
  const std::vector<std::string> left = Starting(dir, "job.prn");
  ASSERT_EQ(left.size(), 1u) << "the killed print left no new file beside FILE";
  EXPECT_TRUE(std::regex_match(left[0], std::regex("job\\.prn\\.new\\d+-\\d+"))) << left[0];

  ZtResult next = RunZt(m, {"print", "--printer", "P", "-o", file, Write("doc.txt", "page\n")});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Starting(dir, "job.prn"), std::vector<std::string>{"job.prn"});
  EXPECT_EQ(ReadWholeFile(file).rfind("\x1b%-12345X", 0), 0u);
}

// The READMEs keep up with the front end: the command list of docs/usage.md
// names every command zt735 --help lists, and tools/zt735/README.md every
// file of its folder.
TEST_F(Conventions, TheReadmesNameEveryCommandAndFile) {
  ZtResult help = RunZt(m, {"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string usage = ReadWholeFile(std::string(ZT_SOURCE_DIR) + "/docs/usage.md");
  const size_t from = usage.find("\n## Commands\n"), to = usage.find("\n## ", from + 1);
  ASSERT_NE(from, std::string::npos);
  const std::string list = usage.substr(from, to - from);
  std::set<std::string> commands;
  const std::regex line("\n  ([a-z]+)  ");
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), line), end; it != end; ++it)
    commands.insert((*it)[1]);
  EXPECT_GE(commands.size(), 13u) << help.out;
  for (const std::string& c : commands) EXPECT_NE(list.find("\n    " + c + " "), std::string::npos) << c;
  EXPECT_EQ(list.find("    gallery"), std::string::npos);

  // The first column of the table's rows: names separated by ", ".
  const std::string folder = std::string(ZT_SOURCE_DIR) + "/tools/zt735";
  std::istringstream table(ReadWholeFile(folder + "/README.md"));
  std::set<std::string> rows;
  for (std::string row; std::getline(table, row);) {
    if (row.rfind("| ", 0) != 0) continue;
    std::string names = row.substr(2, row.find(" |", 2) - 2);
    for (size_t at = 0, comma; at <= names.size(); at = comma + 2) {
      comma = names.find(", ", at);
      if (comma == std::string::npos) comma = names.size();
      rows.insert(names.substr(at, comma - at));
    }
  }
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string() + (e.is_directory() ? "/" : "");
    if (name == "README.md") continue;
    EXPECT_EQ(rows.count(name), 1u) << name << " has no row in tools/zt735/README.md";
  }
}

// The words of a README command line as a shell splits them: at blanks,
// with "double quotes" holding blanks.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  char quote = 0;  // the quote open: '"' or '\''
  bool any = false;
  for (char c : line) {
    if ((c == '"' || c == '\'') && (!quote || quote == c)) {
      quote = quote ? 0 : c;
      any = true;
    } else if (c == ' ' && !quote) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The examples of one document: the files its paragraphs name ("`finisher.txt`:"
// names the block under it) and its "zt735 ..." command lines, each as the
// words a shell makes of it, with the lines a "printf '%s\n' LINE... |"
// before it gives its standard input. A line ending in \ goes on; the
// desktop window's examples and a synopsis (with its [OPTIONS]) are not
// examples to run.
struct DocCommand {
  std::vector<std::string> words;
  std::string input;
};
struct DocExamples {
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  std::vector<DocCommand> commands;
};

// The zt735 commands of a block's lines.
void AddCommands(const std::string& block, std::vector<DocCommand>& commands) {
  std::string joined;
  std::istringstream blockLines(block);
  for (std::string l; std::getline(blockLines, l);) {
    if (!l.empty() && l.back() == '\\') {
      joined += l.substr(0, l.size() - 1);
      continue;
    }
    joined += l;
    for (size_t at = 0; at <= joined.size();) {
      size_t next = joined.find(" && ", at);
      if (next == std::string::npos) next = joined.size();
      std::string one = joined.substr(at, next - at), input;
      at = next + 4;
      static const std::string kLines = "printf '%s\\n' ";
      if (std::smatch pipe; one.rfind(kLines, 0) == 0 && std::regex_search(one, pipe, std::regex(" \\| +zt735 "))) {
        const size_t bar = static_cast<size_t>(pipe.position(0));
        for (const std::string& line : ShellWords(one.substr(kLines.size(), bar - kLines.size()))) input += line + "\n";
        one = "zt735 " + pipe.suffix().str();
      }
      if (one.rfind("zt735 ", 0) == 0 && one.find('[') == std::string::npos)
        commands.push_back({ShellWords(one.substr(6)), input});
    }
    joined.clear();
  }
}

DocExamples ReadExamples(const std::string& path) {
  std::istringstream in(ReadWholeFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  DocExamples doc;
  std::string named;  // the file the paragraph before the block names
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("    ", 0) != 0 || (i > 0 && !lines[i - 1].empty())) {
      std::smatch file;
      if (!line.empty())
        named = std::regex_search(line, file, std::regex("`([A-Za-z0-9-]+\\.txt)`\\)?:$")) ? file[1].str() : "";
      continue;
    }
    // A block: the lines indented by four, up to the first blank line.
    std::string block;
    for (; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i) block += lines[i].substr(4) + "\n";
    if (named.empty()) AddCommands(block, doc.commands);
    else doc.files.emplace_back(named, block);
    named.clear();
  }
  return doc;
}

// Every example of README.md and of the documents in docs/ runs as written:
// each document's commands in their order on a new machine, in a folder
// that holds the files it names.
TEST_F(Conventions, TheReadmesExamplesRunAsWritten) {
  std::vector<std::string> docs = {std::string(ZT_SOURCE_DIR) + "/README.md"};
  for (const auto& e : fs::directory_iterator(std::string(ZT_SOURCE_DIR) + "/docs"))
    if (e.path().extension() == ".md") docs.push_back(e.path().string());
  std::sort(docs.begin() + 1, docs.end());
  size_t files = 0, commands = 0;
  for (const std::string& path : docs) {
    SCOPED_TRACE(path);
    const DocExamples doc = ReadExamples(path);
    if (doc.commands.empty()) continue;
    zttest::TempMachine machine{false};
    for (const auto& [name, text] : doc.files) std::ofstream(machine.path(name)) << text;
    for (DocCommand c : doc.commands) {
      for (std::string& w : c.words)
        if (std::regex_match(w, std::regex("[A-Za-z0-9-]+\\.(txt|png|dm|pvx|prn)"))) w = machine.path(w);
      const ZtResult r = RunZtWithInput(machine, c.words, c.input);
      EXPECT_EQ(r.status, 0) << ::testing::PrintToString(c.words) << "\n" << r.err;
    }
    files += doc.files.size();
    commands += doc.commands.size();
  }
  // The README's tour, the usage's and the scripts' examples at the least.
  EXPECT_GE(files, 4u);
  EXPECT_GE(commands, 16u);
}

}  // namespace
