// --set as the pages allow it: the keys no page sets refused with why and
// what to use instead, the watermark chosen by its name, the form modes
// through the Form page and with Form=PATH, the installed units as the Options page offers them,
// and the page orders as the Setup page lists them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/uiparam_names.h"
#include "support/machine.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_devmode.h"
#include "tools/zt735/unsettable.h"
#include "tools/zt_run.h"
#include "ui/entry/conform.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

using zttest::Has;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The settings list of `settings list`: key -> {value line, allowed line}.
struct Listed {
  std::string value, allowed;
};
std::map<std::string, Listed> ParseList(const std::string& text) {
  std::map<std::string, Listed> out;
  std::istringstream in(text);
  std::string line, key;
  while (std::getline(in, line)) {
    if (line.rfind("    ", 0) == 0) {
      // The first indented line says what the key takes; the others what it needs.
      if (!key.empty() && out[key].allowed.empty()) out[key].allowed = line.substr(4);
      continue;
    }
    const size_t eq = line.find('=');
    key = line.substr(0, eq);
    out[key].value = line.substr(eq + 1);
  }
  return out;
}

// The value of a choice whose caption the list gives as "V (caption)".
std::string ValueOf(const std::string& allowed, const std::string& caption) {
  const size_t at = allowed.find(" (" + caption + ")");
  if (at == std::string::npos) return {};
  size_t start = allowed.rfind(", ", at);
  start = start == std::string::npos ? 0 : start + 2;
  return allowed.substr(start, at - start);
}

// The captions of a list control in a `sheet` listing, and whether it is
// enabled: "  NNN list = "X" [a | b | c] (disabled)".
struct Shown {
  std::string current;
  std::vector<std::string> captions;
  bool enabled = false;
  bool found = false;
};
Shown ShownList(const std::string& listing, int control) {
  Shown s;
  std::istringstream in(listing);
  const std::string head = "  " + std::to_string(control) + " list = ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) != 0) continue;
    s.found = true;
    s.enabled = !Has(line, "(disabled)");
    const size_t quote = head.size() + 1;
    s.current = line.substr(quote, line.find('"', quote) - quote);
    const size_t open = line.find(" ["), close = line.rfind(']');
    std::string items = line.substr(open + 2, close - open - 2);
    for (size_t at = 0;;) {
      const size_t bar = items.find(" | ", at);
      s.captions.push_back(items.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 3;
    }
    break;
  }
  return s;
}

// The Shift-JIS code of each character, as the job's text calls write it
// ("txo #XXXX").
std::vector<std::string> ShiftJisCodes(const std::string& utf8) {
  std::vector<std::string> codes;
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return codes;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80) ++len;
    std::string ch = utf8.substr(i, len);
    char out[8] = {};
    char* in = ch.data();
    char* o = out;
    size_t inLeft = ch.size(), outLeft = sizeof out;
    iconv(cd, &in, &inLeft, &o, &outLeft);
    std::string code = "#";
    for (char* p = out; p < o; ++p) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(*p));
      code += hex;
    }
    codes.push_back(code);
    i += len;
  }
  iconv_close(cd);
  return codes;
}

class SetRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The whole list, or only the lines of `keys` (each asked for alone, which
  // is quicker than the whole list).
  std::map<std::string, Listed> List(const std::vector<std::string>& keys = {}) {
    std::vector<std::vector<std::string>> runs;
    for (const std::string& key : keys) runs.push_back({"settings", "list", "--printer", "ZD", key});
    if (keys.empty()) runs.push_back({"settings", "list", "--printer", "ZD"});
    std::map<std::string, Listed> list;
    for (const ZtResult& r : RunZtAll(m, runs)) {
      EXPECT_EQ(r.status, 0) << r.err;
      list.merge(ParseList(r.out));
    }
    return list;
  }
  // The Form page's mode (402 create a form, 403 print over one) and form
  // file chosen on the sheet, its settings saved as `dm`; then a job of them
  // printing `page` (none: no page) into `job`.
  void PrintThroughFormPage(int mode, const std::string& file, const std::string& dm, const std::string& job,
                            const std::string& page) {
    const std::string script = m.path(dm + ".txt");
    std::ofstream(script) << "page 400\nclick " << mode << "\ntype 410 " << file << "\nok\n";
    ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "-o", m.path(dm)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> print = {"print", "--printer", "ZD", "--devmode", m.path(dm), "-o", m.path(job)};
    if (!page.empty()) print.push_back(page);
    r = RunZt(m, print);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  zttest::TempMachine m{false};
};

// `set` as a command's --set judges it, without storing it: the command's
// settings made in this process (`device`: as defaults --set, else as
// devmode --set; `yes`: with --yes).
ZtResult SetInProcess(const std::string& printer, const std::vector<std::string>& sets, bool device, bool yes,
                      std::vector<unsigned char>* made = nullptr) {
  zt::Printer p;
  ZtResult r;
  if (!p.Open(printer, device)) return r;
  zt::SettingsRequest request;
  request.sets = sets;
  request.device = device;
  request.yes = yes;
  std::vector<unsigned char> dm;
  r.status = zt::SettingsDevmode(p.get(), request, made ? *made : dm, r.err) ? 0 : 1;
  return r;
}
ZtResult SetInProcess(const std::string& printer, const std::string& set, bool device, bool yes) {
  return SetInProcess(printer, std::vector<std::string>{set}, device, yes);
}

// Every row of the table is refused in its own words, names what to use
// instead, and what it names is a key settings list offers; the refused key
// (or value) itself is not offered. The command refuses the first row and
// writes nothing; each row is judged in this process as the command judges
// it (a process per row would be most of the test's time).
TEST_F(SetRefusals, EveryKeyNoPageSetsIsRefusedWithWhatToUseInstead) {
  const std::map<std::string, Listed> list = List();
  auto setOf = [](const zt::UnsettableSetting& row) {
    return std::string(row.name) + "=" + std::to_string(row.value < 0 ? 1 : row.value);
  };
  const zt::UnsettableSetting& first = zt::kUnsettableSettings[0];
  const ZtResult command =
      RunZt(m, {"devmode", "--printer", "ZD", "-o", m.path("dm.bin"), "--set", setOf(first)});
  EXPECT_EQ(command.status, 1);
  EXPECT_TRUE(Has(command.err, "zt735 devmode: " + std::string(first.name) + " cannot be set: " + first.why))
      << command.err;
  for (const zt::UnsettableSetting& row : zt::kUnsettableSettings) {
    const ZtResult r = SetInProcess("ZD", setOf(row), false, false);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(r.status, 1);
    std::string key = row.name;
    if (row.value >= 0) key.append("=").append(std::to_string(row.value));
    EXPECT_TRUE(Has(r.err, key + " cannot be set: " + row.why + "; " + row.instead)) << r.err;
    EXPECT_EQ(Has(r.err, zt::kWhereUnitsAreSet), row.unit) << r.err;
    for (const std::string& use : Words(row.uses)) {
      EXPECT_TRUE(Has(r.err, use)) << use;
      EXPECT_TRUE(list.count(use)) << use << " is not offered by settings list";
    }
    if (row.value < 0) {
      EXPECT_FALSE(list.count(row.name)) << "offered although refused";
    } else if (list.count(row.name)) {
      const std::string allowed = ", " + list.at(row.name).allowed + ",";
      EXPECT_FALSE(Has(allowed, ", " + std::to_string(row.value) + " ") || Has(allowed, ", " + std::to_string(row.value) + ","))
          << "the refused value is offered: " << allowed;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("dm.bin")));
  // What no template of this model shows is a row, refused whatever its value.
  for (const UnshownSetting& u : kUnshownSettings) {
    const char* key = ParamNameOf(u.param);
    ASSERT_NE(key, nullptr) << u.param;
    EXPECT_TRUE(std::any_of(std::begin(zt::kUnsettableSettings), std::end(zt::kUnsettableSettings),
                            [&](const zt::UnsettableSetting& row) { return row.value < 0 && std::string(row.name) == key; }))
        << key << " is shown by no page, yet --set takes it";
  }
}

// Watermark=NAME chooses the watermark of the list and prints it; the switch
// alone is refused while no watermark is chosen, and prints the chosen one.
TEST_F(SetRefusals, AWatermarkIsChosenByItsNameAndPrinted) {
  const std::map<std::string, Listed> list = List({zt::kWatermarkKey});
  ASSERT_TRUE(list.count(zt::kWatermarkKey));
  const std::string& names = list.at(zt::kWatermarkKey).allowed;
  const size_t open = names.find('"'), close = names.find('"', open + 1);
  ASSERT_NE(close, std::string::npos) << names;
  const std::string name = names.substr(open + 1, close - open - 1);
  const std::string page = m.path("page.txt");
  std::ofstream(page) << "page\n";

  const std::string plain = m.path("plain.prn"), marked = m.path("marked.prn"), again = m.path("again.prn");
  const std::vector<ZtResult> r = RunZtAll(
      m, {{"print", "--printer", "ZD", "-o", plain, page},
          {"print", "--printer", "ZD", "-o", marked, "--set", std::string(zt::kWatermarkKey) + "=" + name, page},
          {"print", "--printer", "ZD", "-o", m.path("none.prn"), "--set", "Watermark_Use=1", page},
          {"print", "--printer", "ZD", "-o", m.path("none.prn"), "--set", std::string(zt::kWatermarkKey) + "=no such",
           page}});
  ASSERT_EQ(r[0].status, 0) << r[0].err;
  ASSERT_EQ(r[1].status, 0) << r[1].err;
  const std::vector<std::string> codes = ShiftJisCodes(name);
  ASSERT_FALSE(codes.empty());
  for (const std::string& code : codes) {
    EXPECT_TRUE(Has(ReadWholeFile(marked), "txo " + code + " ")) << code;
    EXPECT_FALSE(Has(ReadWholeFile(plain), "txo " + code + " ")) << code;
  }
  EXPECT_EQ(r[2].status, 1);
  EXPECT_TRUE(Has(r[2].err, "Watermark_Use=1 prints no watermark")) << r[2].err;
  EXPECT_TRUE(Has(r[2].err, std::string(zt::kWatermarkKey) + "=NAME")) << r[2].err;
  EXPECT_TRUE(Has(r[2].err, "\"" + name + "\"")) << "the names to choose from: " << r[2].err;
  EXPECT_EQ(r[3].status, 1);
  EXPECT_TRUE(Has(r[3].err, "no watermark of the printer's list has that name")) << r[3].err;
  EXPECT_FALSE(std::filesystem::exists(m.path("none.prn")));

  // Chosen and switched off in the stored default, the switch alone prints it.
  ZtResult stored = RunZt(m, {"defaults", "--printer", "ZD", "--set", std::string(zt::kWatermarkKey) + "=" + name,
                              "--set", "Watermark_Use=0"});
  ASSERT_EQ(stored.status, 0) << stored.err;
  EXPECT_TRUE(Has(RunZt(m, {"settings", "list", "--printer", "ZD", zt::kWatermarkKey}).out,
                  std::string(zt::kWatermarkKey) + "=\"" + name + "\""));
  ZtResult on = RunZt(m, {"print", "--printer", "ZD", "-o", again, "--set", "Watermark_Use=1", page});
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_TRUE(Has(ReadWholeFile(again), "txo " + codes[0] + " "));
}

// The form modes the refusal points to: a form created with the Form page's
// file name is written by the job, and a job printed over it carries it.
TEST_F(SetRefusals, TheFormModesGoThroughTheFormPage) {
  const std::string page = m.path("page.txt");
  std::ofstream(page) << "page\ntext 300 300 FORM BODY\n";
  ASSERT_NO_FATAL_FAILURE(PrintThroughFormPage(402, "C:\\form.qmr", "create.dm", "create.prn", page));
  const std::string form = ReadWholeFile(m.root() + "/C/form.qmr");
  ASSERT_FALSE(form.empty()) << "the job wrote the form file";
  EXPECT_TRUE(ReadWholeFile(m.path("create.prn")).empty()) << "a form job prints nothing";

  ASSERT_NO_FATAL_FAILURE(PrintThroughFormPage(403, "C:\\form.qmr", "over.dm", "over.prn", ""));
  EXPECT_TRUE(Has(ReadWholeFile(m.path("over.prn")), form)) << "the job prints over the form";
}

// Form=PATH gives the form modes their file from the command line with the
// sheet road's results: the job of lpOverlay=2 writes the same form file, a
// job of lpOverlay=3 prints over it; a mode without its file and a path the
// Form page refuses are refused with the reason, and nothing is written.
TEST_F(SetRefusals, TheFormModesTakeTheirFileWithForm) {
  const std::string page = m.path("page.txt");
  std::ofstream(page) << "page\ntext 300 300 FORM BODY\n";
  ASSERT_NO_FATAL_FAILURE(PrintThroughFormPage(402, "C:\\sheet.qmr", "create.dm", "sheet.prn", page));

  ZtResult r = RunZt(m, {"print", "--printer", "ZD", "--set", "lpOverlay=2", "--set", "Form=C:\\FORM.qmr", "-o",
                m.path("create.prn"), page});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string form = ReadWholeFile(m.root() + "/C/FORM.qmr");
  ASSERT_FALSE(form.empty()) << "the job wrote the form file";
  EXPECT_EQ(form, ReadWholeFile(m.root() + "/C/sheet.qmr")) << "the form file the sheet road writes";
  EXPECT_TRUE(ReadWholeFile(m.path("create.prn")).empty()) << "a form job prints nothing";

  // Printed over, in either order of the keys and whatever the case of the path.
  for (const std::vector<std::string>& sets : {std::vector<std::string>{"lpOverlay=3", "Form=C:\\FORM.qmr"},
                                               std::vector<std::string>{"Form=c:\\form", "lpOverlay=3"}}) {
    r = RunZt(m, {"print", "--printer", "ZD", "--set", sets[0], "--set", sets[1], "-o", m.path("over.prn")});
    ASSERT_EQ(r.status, 0) << sets[0] << ": " << r.err;
    EXPECT_TRUE(Has(ReadWholeFile(m.path("over.prn")), form)) << "the job prints over the form";
  }

  std::ofstream(m.root() + "/C/text.qmr") << "not a form file";
  struct Refused {
    std::vector<std::string> sets;
    const char* says;
  };
  const std::vector<Refused> refused = {
      {{"lpOverlay=2"}, "lpOverlay=2 cannot be set without its form file: give Form=PATH"},
      {{"lpOverlay=3"}, "lpOverlay=3 cannot be set without its form file: give Form=PATH"},
      {{"Form=C:\\FORM.qmr"}, "give lpOverlay=2 (create a form) or lpOverlay=3"},
      {{"lpOverlay=2", "Form=FORM.qmr"}, "give the full path of the file"},
      {{"lpOverlay=2", "Form=C:\\new.txt"}, "a form file to create ends in .qmr"},
      {{"lpOverlay=2", "Form=C:\\x*.qmr"}, "the Form page does not take that file name"},
      {{"lpOverlay=2", "Form=D:\\new.qmr"}, "only a .qmr file in a folder of drive C:"},
      {{"lpOverlay=2", "Form=C:\\forms\\..\\new.qmr"}, "only a .qmr file in a folder of drive C:"},
      {{"lpOverlay=2", "Form=C:\\" + std::string(300, 'a') + ".qmr"}, "the path is too long"},
      {{"lpOverlay=2", "Form=C:\\nowhere\\new.qmr"}, "the folder cannot take a new file"},
      {{"lpOverlay=2", "Form=C:\\sheet.qmr"}, "is not replaced (give --yes to replace it)"},
      {{"lpOverlay=3", "Form=C:\\missing.qmr"}, "the form file cannot be opened"},
      {{"lpOverlay=3", "Form=C:\\text.qmr"}, "language does not suit the job's"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const Refused& c : refused) {
    std::vector<std::string> run = {"print", "--printer", "ZD", "-o", m.path("refused.prn")};
    for (const std::string& s : c.sets) run.insert(run.end(), {"--set", s});
    runs.push_back(run);
  }
  const std::vector<ZtResult> results = RunZtAll(m, runs);
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(results[i].status, 1) << refused[i].sets.back();
    EXPECT_TRUE(Has(results[i].err, refused[i].says)) << refused[i].sets.back() << ": " << results[i].err;
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("refused.prn")));
  EXPECT_FALSE(std::filesystem::exists(m.root() + "/C/new.qmr"));
  EXPECT_FALSE(Has(results[10].err, "the driver would change")) << "only the form file is asked about";
  // A form file name that is a symbolic link out of the machine: the job
  // fails saying so, and nothing is made where the link leads.
  const std::string outside = m.root() + "-outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_symlink(outside + "/form.qmr", m.root() + "/C/linked.qmr");
  r = RunZt(m, {"print", "--printer", "ZD", "--set", "lpOverlay=2", "--set", "Form=C:\\linked.qmr", page});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "a symbolic link leads it out of the machine's root")) << r.err;
  EXPECT_TRUE(Has(r.err, "the form file C:\\linked.qmr was not written")) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  std::filesystem::remove_all(outside);
  // A form file the Form page's list holds (this one since the first job) is made again without a question.
  r = RunZt(m, {"print", "--printer", "ZD", "--set", "lpOverlay=2", "--set", "Form=C:\\FORM.qmr", "-o",
                m.path("again.prn"), page});
  EXPECT_EQ(r.status, 0) << r.err;

  // An existing form file is replaced with --yes, and settings list names the file.
  r = RunZt(m, {"print", "--printer", "ZD", "--yes", "--set", "lpOverlay=2", "--set", "Form=C:\\sheet.qmr", "-o",
                m.path("again.prn"), page});
  EXPECT_EQ(r.status, 0) << r.err;
  r = RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOverlay=3", "--set", "Form=C:\\FORM.qmr"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(RunZt(m, {"settings", "list", "--printer", "ZD", "Form"}).out, "Form=\"C:\\FORM.qmr\""));

  // Four jobs at once over four form files new to the page's list: the list keeps every one.
  std::vector<std::vector<std::string>> over;
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "f" + std::to_string(i) + ".qmr";
    std::filesystem::copy_file(m.root() + "/C/FORM.qmr", m.root() + "/C/" + name);
    over.push_back({"print", "--printer", "ZD", "--set", "lpOverlay=3", "--set", "Form=C:\\" + name, "-o",
                    m.path(name + ".prn"), page});
  }
  for (const ZtResult& o : RunZtAll(m, over)) EXPECT_EQ(o.status, 0) << o.err;
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "ZD", m.path("list.txt")}).status, 0);
  const std::string list = ReadWholeFile(m.path("list.txt"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Has(list, "=C:\\f" + std::to_string(i) + ".qmr")) << list;
}

// A list control of a page and the key it sets.
struct PageList {
  int control;
  const char* key;
};

// In the printer's stored settings as they are, --set takes exactly the
// values that each list of the sheet (`sheet` args) shows while it is
// enabled, and none of a disabled list (not even the value it holds, which
// does not count); a refusal says why. The
// device sheet's lists (`device`) as defaults --set takes them, the others
// as devmode --set, each judged in this process.
void ExpectSetTakesWhatThePageShows(const zttest::TempMachine& m, const std::vector<std::string>& sheet,
                                    const std::map<std::string, Listed>& list, const std::vector<PageList>& lists,
                                    bool device = false) {
  const std::string listing = RunZt(m, sheet).out;
  std::vector<std::vector<std::string>> runs;
  std::vector<bool> expected;
  for (const PageList& l : lists) {
    const Shown shown = ShownList(listing, l.control);
    ASSERT_TRUE(shown.found) << l.control;
    ASSERT_TRUE(list.count(l.key)) << l.key;
    // Every choice of the key, shown or not.
    const std::string allowed = list.at(l.key).allowed;
    for (size_t at = 0; at < allowed.size();) {
      size_t comma = allowed.find(", ", at);
      if (comma == std::string::npos) comma = allowed.size();
      const std::string choice = allowed.substr(at, comma - at);
      const std::string value = choice.substr(0, choice.find(' '));
      const std::string caption = choice.substr(value.size() + 2, choice.size() - value.size() - 3);
      runs.push_back({"devmode", "--printer", "ZD", "--yes", "-o", "/dev/null", "--set", std::string(l.key) + "=" + value});
      const bool listed = std::find(shown.captions.begin(), shown.captions.end(), caption) != shown.captions.end();
      expected.push_back(shown.enabled && listed);
      at = comma + 2;
    }
  }
  std::vector<ZtResult> results;
  for (const auto& run : runs) results.push_back(SetInProcess("ZD", run.back(), device, true));
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status == 0, expected[i]) << runs[i].back() << ": " << results[i].err;
    if (!expected[i]) {
      EXPECT_TRUE(Has(results[i].err, "the page disables it") || Has(results[i].err, "(the page offers "))
          << results[i].err;
    }
  }
}

// The installed units the Options page offers, with no finisher, a finisher
// and a saddle-stitch finisher.
TEST_F(SetRefusals, InstalledUnitsTakeWhatTheOptionsPageOffers) {
  const std::map<std::string, Listed> list =
      List({"lpSourceUnit", "lpOutputUnit", "lpCoverSheetTray", "lpTrimmer", "lpPunchZFold"});
  for (const char* state : {"lpOutputUnit=1", "lpOutputUnit=2", "lpOutputUnit=3"}) {
    SCOPED_TRACE(state);
    ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--yes", "--set", state}).status, 0);
    ExpectSetTakesWhatThePageShows(m, {"sheet", "--printer", "ZD", "--device"}, list,
                                   {{802, "lpSourceUnit"}, {804, "lpOutputUnit"}, {824, "lpCoverSheetTray"},
                                    {826, "lpTrimmer"}, {830, "lpPunchZFold"}},
                                   true);
  }
}

// The booklet is the Finishing page's: the Setup page has no booklet
// control, and the booklet's opening side takes what the Finishing page's
// list shows, portrait and landscape.
TEST_F(SetRefusals, TheBookletTakesWhatTheFinishingPageOffers) {
  const std::map<std::string, Listed> list = List({"lpPOD_Booklet"});
  const std::string listing = RunZt(m, {"sheet", "--printer", "ZD"}).out;
  for (const char* control : {"\n  134 ", "\n  135 ", "\n  159 ", "\n  160 "})
    EXPECT_FALSE(Has(listing, control)) << control;
  for (const char* state : {"lpOrientation=1", "lpOrientation=2"}) {
    SCOPED_TRACE(state);
    ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--yes", "--set", "POD_Check=1", "--set",
                        "POD_Booklet_Check=1", "--set", state})
                  .status,
              0);
    ExpectSetTakesWhatThePageShows(m, {"sheet", "--printer", "ZD"}, list, {{313, "lpPOD_Booklet"}});
  }
}

// The image-shift dialog's fields through --set as through the dialog: a
// field the dialog greys (the back side while it follows the front) is
// refused with why, and the back side follows the front as the dialog makes
// it follow (left and right the other way, up and down the same, the
// amounts copied); the job is the same either way.
TEST_F(SetRefusals, TheImageShiftFieldsAreTakenAsTheDialogTakesThem) {
  struct Case {
    std::vector<std::string> sets;
    std::string dialog;  // the actions in the dialog
    std::string info;    // the IMAGESHIFTINFO values; empty: refused
  };
  const Case cases[] = {
      {{"ImgShiftValueLRF=300"}, "type 2323 300\n", "300, 0, 0, -300, 0, 0"},
      {{"ImgShiftValueLRF=300", "lpImgShiftDirectLRF=0", "ImgShiftValueUDF=20", "lpImgShiftDirectUDF=0",
        "ImgShiftPageIntervalF=5"},
       "type 2323 300\nclick 2321\ntype 2327 20\nclick 2325\ntype 2330 5\n", "-300, -20, 5, 300, -20, 5"},
      {{"ImgShiftBackAuto_Check=0", "ImgShiftValueLRF=300"}, "check 2354 off\ntype 2323 300\n",
       "300, 0, 0, 0, 0, 0"},
      {{"ImgShiftBackAuto_Check=0", "ImgShiftValueLRB=1250"}, "check 2354 off\ntype 2334 1250\n",
       "0, 0, 0, -1250, 0, 0"},
      {{"ImgShiftValueLRB=1250"}, "type 2334 1250\n", ""},
      {{"lpImgShiftDirectUDB=0"}, "click 2336\n", ""},
  };
  std::vector<std::vector<std::string>> runs;
  int n = 0;
  for (const Case& c : cases) {
    const std::string tag = std::to_string(n++);
    std::vector<std::string> print = {"print", "--printer", "ZD", "--yes", "--set", "POD_Check=1", "--set",
                                      "ImageShift_Check=1", "-o", m.path("set" + tag + ".prn")};
    for (const std::string& set : c.sets) print.insert(print.end() - 2, {"--set", set});
    runs.push_back(print);
    const std::string script = m.path("shift" + tag + ".txt");
    std::ofstream(script) << "page 300\nanswer yes\ncheck 301 on\ncheck 328 on\ndialog\n" << c.dialog
                          << "ok\nend\nclick 345\nok\n";
    runs.push_back({"sheet", "--printer", "ZD", "--script", script, "-o", m.path("dlg" + tag + ".dm")});
  }
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const ZtResult &set = r[2 * i], &dialog = r[2 * i + 1];
    SCOPED_TRACE(c.sets.back());
    if (c.info.empty()) {
      EXPECT_EQ(set.status, 1);
      EXPECT_TRUE(Has(set.err, c.sets.back() + " cannot be set: the image-shift dialog greys it while ウラ面を自動設定 "
                                               "(ImgShiftBackAuto_Check)")) << set.err;
      EXPECT_NE(dialog.status, 0);
      EXPECT_TRUE(Has(dialog.err, "disabled")) << dialog.err;
      continue;
    }
    ASSERT_EQ(set.status, 0) << set.err;
    ASSERT_EQ(dialog.status, 0) << dialog.err;
    const std::string tag = std::to_string(i);
    ZtResult printed = RunZt(m, {"print", "--printer", "ZD", "--devmode", m.path("dlg" + tag + ".dm"), "-o",
                                 m.path("dlg" + tag + ".prn")});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string line = "@PJL SET IMAGESHIFTINFO = " + c.info + "\n";
    EXPECT_TRUE(Has(ReadWholeFile(m.path("set" + tag + ".prn")), line)) << line;
    EXPECT_TRUE(Has(ReadWholeFile(m.path("dlg" + tag + ".prn")), line)) << line;
  }
}

// settings list gives the page orders the Setup page's order list shows for
// the layout and orientation, each value once.
TEST_F(SetRefusals, TheOrderListIsThePagesOrderList) {
  // Each state on top of the one before.
  const std::vector<std::vector<std::string>> states = {
      {},
      {"lpOrientation=2"},
      {"lpOrientation=1", "Layout_Check2=1", "Nup_Check=1", "lpLayout=10"},
      {"lpOrientation=2", "lpLayout=9"}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.empty() ? std::string("defaults") : state.back());
    std::vector<std::string> args = {"defaults", "--printer", "ZD", "--yes"};
    for (const std::string& s : state) args.insert(args.end(), {"--set", s});
    if (!state.empty()) {
      ASSERT_EQ(RunZt(m, args).status, 0);
    }
    const std::vector<ZtResult> r =
        RunZtAll(m, {{"sheet", "--printer", "ZD"}, {"settings", "list", "--printer", "ZD", "lpOrder"}});
    const Shown shown = ShownList(r[0].out, 127);
    ASSERT_TRUE(shown.found);
    EXPECT_FALSE(shown.current.empty()) << "the page shows an order chosen";
    const Listed order = ParseList(r[1].out)["lpOrder"];
    const std::string& allowed = order.allowed;
    std::vector<std::string> values;
    std::string captions;
    for (const std::string& caption : shown.captions) {
      const std::string value = ValueOf(allowed, caption);
      EXPECT_FALSE(value.empty()) << caption << " not in " << allowed;
      EXPECT_EQ(std::count(values.begin(), values.end(), value), 0) << value << " twice in " << allowed;
      values.push_back(value);
      captions += (captions.empty() ? "" : ", ") + value + " (" + caption + ")";
    }
    EXPECT_EQ(allowed, captions);
    // And --set takes those orders (none while the list is disabled, not even the one it holds), as
    // devmode --set judges them.
    std::vector<ZtResult> set;
    for (int v = 1; v <= 6; ++v) set.push_back(SetInProcess("ZD", "lpOrder=" + std::to_string(v), false, false));
    for (int v = 1; v <= 6; ++v) {
      const std::string value = std::to_string(v);
      const bool offered = shown.enabled && std::count(values.begin(), values.end(), value) > 0;
      EXPECT_EQ(set[v - 1].status == 0, offered) << "lpOrder=" << v << ": " << set[v - 1].err;
    }
  }
}

}  // namespace

namespace {

// The settings that the Finishing page shares with the Setup page (duplex,
// N-up, staple, binding margin, punch) go through the Finishing page's
// controls when its switches are on: --set writes what the page writes, and
// the two jobs are one.
TEST_F(SetRefusals, TheFinishingPagesSharedListsTakeWhatThePageWrites) {
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--yes", "--set", "lpOutputUnit=2", "--set", "lpPunchZFold=2"})
                .status,
            0);
  struct Shared {
    const char* check;  // the Finishing page's switch
    int control;        // its list
    const char* choice;
    std::vector<std::string> sets;
  };
  const std::vector<Shared> shared = {
      {"310", 311, "短辺とじ", {"POD_Duplex_Check=1", "lpDuplex=3"}},
      {"302", 303, "4ページ/枚", {"POD_Nup_Check=1", "lpLayout=10"}},
      {"319", 320, "右上1か所", {"POD_Staple_Check=1", "lpStaple=3"}},
      {"342", 343, "右とじ(10 mm)", {"POD_BindMargin_Check=1", "lpBindMargin=2"}},
      {"321", 322, "上側", {"POD_Punch_Check=1", "lpPunch=2"}},
  };
  const std::string page = m.path("page.txt");
  std::ofstream(page) << "page\ntext 300 300 ONE\npage\ntext 300 300 TWO\n";
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < shared.size(); ++i) {
    const Shared& s = shared[i];
    const std::string script = m.path("finishing" + std::to_string(i) + ".txt");
    std::ofstream(script) << "page 300\ncheck 301 on\ncheck " << s.check << " on\nselect " << s.control << " "
                          << s.choice << "\nok\n";
    runs.push_back({"sheet", "--printer", "ZD", "--script", script, "-o", m.path("sheet" + std::to_string(i) + ".dm")});
    std::vector<std::string> set = {"devmode", "--printer", "ZD", "--yes", "--set", "POD_Check=1"};
    for (const std::string& one : s.sets) set.insert(set.end(), {"--set", one});
    set.insert(set.end(), {"-o", m.path("set" + std::to_string(i) + ".dm")});
    runs.push_back(set);
  }
  for (const ZtResult& r : RunZtAll(m, runs)) ASSERT_EQ(r.status, 0) << r.err;
  runs.clear();
  for (size_t i = 0; i < shared.size(); ++i)
    for (const char* kind : {"sheet", "set"}) {
      const std::string name = kind + std::to_string(i);
      runs.push_back({"print", "--printer", "ZD", "--devmode", m.path(name + ".dm"), "-o", m.path(name + ".prn"), page});
    }
  for (const ZtResult& r : RunZtAll(m, runs)) ASSERT_EQ(r.status, 0) << r.err;
  for (size_t i = 0; i < shared.size(); ++i) {
    SCOPED_TRACE(shared[i].sets.back());
    const std::string sheet = ReadWholeFile(m.path("sheet" + std::to_string(i) + ".dm"));
    const std::string set = ReadWholeFile(m.path("set" + std::to_string(i) + ".dm"));
    ASSERT_EQ(sheet.size(), 2615u);
    ASSERT_EQ(set.size(), 2615u);
    // The settings themselves; the sheet also stamps the user who opened it.
    for (size_t at = 440; at < sheet.size(); ++at) {
      if (at >= 2427 && at < 2564) continue;
      EXPECT_EQ(sheet[at], set[at]) << "DEVMODE byte " << at;
    }
    EXPECT_EQ(ReadWholeFile(m.path("sheet" + std::to_string(i) + ".prn")),
              ReadWholeFile(m.path("set" + std::to_string(i) + ".prn")));
  }
  // Without the Finishing page's switch the list is the Setup page's, which
  // its own switch disables: refused with the reason, nothing written.
  ZtResult r = RunZt(m, {"devmode", "--printer", "ZD", "--set", "lpDuplex=3", "-o", m.path("no.dm")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "lpDuplex=3 cannot be set: the page disables it in these settings: 両面 (Duplex_Check) is しない; "
                         "give Duplex_Check=1 with it\n"))
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(m.path("no.dm")));
}

// Two settings given together, in either order, are taken as the sheet takes
// them one after the other: both written, or the sheet's result with the
// driver's message saying what it changed, or refused with the reason; --yes
// is suggested only where it takes them.
TEST_F(SetRefusals, SettingsGivenTogetherAreTakenAsTheSheetTakesThem) {
  // Without the finisher the output tray's list is disabled: refused naming the unit.
  const ZtResult bare = RunZt(m, {"devmode", "--printer", "ZD", "--set", "lpOutputTray=3", "-o", m.path("bare.dm")});
  EXPECT_TRUE(Has(bare.err, "lpOutputTray=3 cannot be set: the unit it needs is not installed")) << bare.err;
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--yes", "--set", "lpOutputUnit=2"}).status, 0);
  struct Setting {
    std::string set;
    const char* shown;    // how --explain shows it
    const char* changed;  // how the driver's message names a change of it
  };
  const Setting tray{"lpOutputTray=3", "(lpOutputTray): トップトレイ", "排紙トレイ : "};
  const std::vector<std::pair<Setting, Setting>> pairs = {
      {{"Collate_Check=1", "(Collate_Check): する", "仕分け : "}, tray},
      {{"Staple_Check=1", "(Staple_Check): する", "ステープル : "}, tray},
  };
  std::vector<std::vector<std::string>> runs;
  std::vector<std::string> outputs;
  for (const auto& [a, b] : pairs)
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}})
      for (const bool yes : {true, false}) {
        outputs.push_back(m.path("pair" + std::to_string(runs.size()) + ".dm"));
        runs.push_back({"devmode", "--printer", "ZD", "--set", first.set, "--set", second.set, "--explain", "-o",
                        outputs.back()});
        if (yes) runs.back().push_back("--yes");
      }
  const std::vector<ZtResult> results = RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); i += 2) {
    const auto& [a, b] = pairs[i / 4];
    const ZtResult &yes = results[i], &no = results[i + 1];
    SCOPED_TRACE(runs[i][4] + " " + runs[i][6]);
    if (yes.status == 0) {
      for (const Setting* one : {&a, &b})
        EXPECT_TRUE(Has(yes.out, one->shown) || Has(yes.err, one->changed)) << yes.out << yes.err;
      if (no.status != 0) {
        EXPECT_TRUE(Has(no.err, "give --yes to accept")) << no.err;
      }
      continue;
    }
    EXPECT_EQ(yes.status, 1) << yes.err;
    EXPECT_FALSE(std::filesystem::exists(outputs[i]));
    EXPECT_EQ(no.status, 1) << no.err;
    EXPECT_FALSE(Has(no.err, "give --yes")) << no.err;
  }
  // Stapling moves the output to the finisher's main tray: the top tray after
  // it is no choice of the page, even with --yes; before it, the sheet's
  // question answered yes staples into the main tray.
  EXPECT_TRUE(Has(results[4].err, "lpOutputTray=3 is no choice of the page")) << results[4].err;
  EXPECT_TRUE(Has(results[5].err, "(even with --yes)")) << results[5].err;
  EXPECT_EQ(results[6].status, 0) << results[6].err;
  EXPECT_TRUE(Has(results[6].out, "(Staple_Check): する") && !Has(results[6].out, "トップトレイ")) << results[6].out;
  EXPECT_TRUE(Has(results[6].err, "排紙トレイ : メイントレイ")) << results[6].err;
  EXPECT_TRUE(Has(results[7].err, "give --yes to accept")) << results[7].err;
}

// Keys and values as a person types them: one key listed with what it
// needs, the nearest keys of a misspelt one, a value by its caption or
// on/off, a dialog's choice refused with the keys the dialog sets, a zoom of
// a disabled zoom field refused naming what enables it, a change the driver
// refuses with the settings its refusal names.
TEST_F(SetRefusals, KeysAndValuesAsAPersonTypesThem) {
  const std::string x = m.path("x.dm");  // never written: each command writing it is refused
  const struct Row {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> says;  // parts of its output when it succeeds, else of its error
    bool first = false;             // the output begins with the first part
  } rows[] = {
      {{"settings", "list", "--printer", "ZD", "lpDuplex"},
       0,
       {"lpDuplex=2 (長辺とじ)  \"両面\"\n    2 (長辺とじ), 3 (短辺とじ)\n",
        "    needs Layout_Check2=1 and Duplex_Check=1 (the Setup page), or POD_Check=1 and POD_Duplex_Check=1 (the "
        "Finishing page)"},
       true},
      {{"settings", "list", "--printer", "ZD", "Copis"}, 1, {"unknown setting 'Copis'; did you mean Copies?"}},
      // Every value that serves, the form file of a form mode, and the choices offered only with a booklet.
      {{"settings", "list", "--printer", "ZD", "lpWidePaperPos"},
       0,
       {"    needs lpOutputPaper=8200 or 8201 or 10249 or 8203 or 10251 or 8204 or "}},
      {{"settings", "list", "--printer", "ZD", "OverlayOrder_Check"},
       0,
       {"    needs lpOverlay=3 and Form=PATH (the Form page)\n"}},
      {{"settings", "list", "--printer", "ZD", "Zoom"}, 0, {"    needs lpOutputPaper other than 257 (the Setup page)\n"}},
      // The driver's refusal in the front end's words.
      {{"devmode", "--printer", "ZD", "--yes", "--set", "lpOutputPaper=513", "--set", "POD_Check=1", "--set",
        "POD_Booklet_Check=1", "-o", x},
       1,
       {"the driver did not take POD_Booklet_Check=1: it cannot be combined with 出力用紙 ユーザー定義用紙1 "
        "(lpOutputPaper=513)"}},
      {{"settings", "list", "--printer", "ZD", "lpCenterFinish"},
       0,
       {"    1 (中綴じ) is offered only with POD_Booklet_Check=1 and lpOutputUnit=3\n",
        "    4 (中折り・断裁) is offered only with POD_Booklet_Check=1, lpOutputUnit=3 and lpTrimmer=2\n"}},
      {{"settings", "list", "--printer", "ZD", "nosuchword"},
       1,
       {"unknown setting 'nosuchword'; no key's name, caption, words or values hold it (zt735 settings list without "
        "KEY lists every key)"}},
      {{"devmode", "--printer", "ZD", "--set", "Copis=2", "-o", x},
       1,
       {"unknown setting 'Copis'; did you mean Copies?"}},
      // A value by its caption and on/off, or by its number: the same DEVMODE.
      {{"devmode", "--printer", "ZD", "--set", "lpOrientation=横", "--set", "lpMediaSize=A3", "--set",
        "Layout_Check2=on", "--set", "Duplex_Check=on", "-o", m.path("typed.dm")},
       0,
       {}},
      {{"devmode", "--printer", "ZD", "--set", "lpOrientation=2", "--set", "lpMediaSize=8", "--set",
        "Layout_Check2=1", "--set", "Duplex_Check=1", "-o", m.path("numbers.dm")},
       0,
       {}},
      {{"devmode", "--printer", "ZD", "--set", "lpOutputPaper=511", "-o", x},
       1,
       {"lpOutputPaper=511 cannot be set: it is no value but opens the print-position dialog", "lpWidePaperPos"}},
      {{"devmode", "--printer", "ZD", "--set", "BindMargin_Check=1", "--set", "lpBindMargin=10", "-o", x},
       1,
       {"lpBindMargin=10 cannot be set: it is no value but opens the binding-margin dialog", "lpMarginMode",
        "fMargin", "bMargin", "MarginEqual_Check"}},
      {{"devmode", "--printer", "ZD", "--yes", "--set", "lpMediaSize=512", "-o", x},
       1,
       {"lpMediaSize=512 cannot be set: it is no value but opens the custom-size dialog", "UDPaperWidth",
        "UDPaperLength"}},
      {{"devmode", "--printer", "ZD", "--set", "Zoom=50", "-o", x},
       1,
       {"Zoom=50 cannot be set: the zoom field takes a zoom only with an output paper of its own (lpOutputPaper"}},
      {{"devmode", "--printer", "ZD", "--set", "lpOrientation=斜め", "-o", x},
       1,
       {"lpOrientation: '斜め' is no value of it; it takes 1 (縦), 2 (横)"}},
      // What the terminal would take as its own commands, and bytes that are no UTF-8.
      {{"devmode", "--printer", "ZD", "--set", "\x1B[31mCopies=2", "-o", x}, 1, {"unknown setting '\\x1B[31mCopies'"}},
      {{"devmode", "--printer", "ZD", "--set", "Cop\xFFies=2", "-o", x},
       1,
       {"unknown setting 'Cop\\xFFies'; did you mean Copies?"}},
      {{"settings", "list", "--printer", "ZD", "\x1B]0;title\x07"}, 1, {"unknown setting '\\x1B]0;title\\x07'"}},
      {{"devmode", "--printer", "ZD", "--set", "lpOrientation=\tbad\r", "-o", x},
       1,
       {"lpOrientation: '\\tbad\\r' is no value of it"}},
  };
  std::vector<std::vector<std::string>> commands;
  for (const Row& row : rows) commands.push_back(row.args);
  const std::vector<ZtResult> runs = RunZtAll(m, commands);
  for (size_t i = 0; i < commands.size(); ++i) {
    const Row& row = rows[i];
    const ZtResult& run = runs[i];
    SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.args[0] << " ... " << row.args[row.args.size() - 1]);
    EXPECT_EQ(run.status, row.status) << run.err;
    const std::string& text = row.status == 0 ? run.out : run.err;
    for (const std::string& part : row.says) EXPECT_TRUE(Has(text, part)) << part << ": " << text;
    if (row.first) {
      EXPECT_EQ(text.rfind(row.says[0], 0), 0u) << text;
    }
    // A refusal that no answer of a question changes suggests no --yes.
    if (row.status != 0) {
      EXPECT_FALSE(Has(run.err, "--yes")) << run.err;
    }
    for (char c : run.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << run.err;
  }
  EXPECT_EQ(ReadWholeFile(m.path("typed.dm")), ReadWholeFile(m.path("numbers.dm")));
  EXPECT_FALSE(std::filesystem::exists(x));
}

// A choice that a rule of the driver's own code leaves out: the listing and
// the refusal name a way to it (which NeedsLines follows).
TEST_F(SetRefusals, AChoiceARuleOfTheDriversCodeLeavesOutIsRefusedWithAWayToIt) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
      {{"settings", "list", "--printer", "ZD", "lpOutputTray"},
       "    4 (中綴じトレイ) is offered only with lpOutputUnit=3, POD_Check=1, POD_Booklet_Check=1, "
       "CenterFinish_Check=1 and lpCenterFinish=1..4\n"},
      {{"devmode", "--printer", "ZD", "--set", "lpOutputTray=saddle"},
       "lpOutputTray=saddle is no choice of the page by the rule of the centre finish and the output tray (the page "
       "offers 2 (メイントレイ), 3 (トップトレイ)); the page offers it only with lpOutputUnit=3, POD_Check=1, "
       "POD_Booklet_Check=1, CenterFinish_Check=1 and lpCenterFinish=1..4\n"},
      {{"settings", "list", "--printer", "ZD", "lpPOD_Booklet"}, "    2 (上開き) is offered with lpOrientation=2\n"},
      {{"devmode", "--printer", "ZD", "--yes", "--set", "POD_Check=1", "--set", "POD_Booklet_Check=1", "--set",
        "lpPOD_Booklet=2"},
       "lpPOD_Booklet=2 is no choice of the page by the rule of the booklet layout of the paper (the page offers 1 "
       "(左開き), 0 (右開き)); the page offers it with lpOrientation=2\n"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& [args, says] : rows) runs.push_back(args);
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i < r.size(); ++i) {
    const bool listing = rows[i].first[0] == "settings";
    EXPECT_EQ(r[i].status, listing ? 0 : 1) << r[i].err;
    EXPECT_TRUE(Has(listing ? r[i].out : r[i].err, rows[i].second)) << r[i].out << r[i].err;
  }
}

}  // namespace

namespace {

using zttest::ListedKeys;

// Keys as a person types them: a part of a key's name or a caption that
// settings list prints beside it (in either width) lists the keys it names,
// those of that caption or that begin with it first, then those whose
// caption holds it; --set takes a caption as the key whose
// control takes the value, and a value as the other commands print it; a
// name that is no key is answered with the keys that hold it.
TEST_F(SetRefusals, KeysAsAPersonTypesThem) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> listed = {
      {"Staple", {"Staple_Check", "lpStaple", "POD_Staple_Check"}},
      {"部数", {"Copies"}},
      {"両面", {"lpDuplex", "Duplex_Check", "POD_Duplex_Check", "Mixplex_Check", "lpInterSheetListPRNType"}},
      {"ｽﾃｰﾌﾟﾙ", {"lpStaple", "Staple_Check", "POD_Staple_Check"}},
      // The caption's key, then the key one of whose papers (原稿サイズと同じ) holds it.
      {"原稿サイズ", {"lpMediaSize", "lpOutputPaper"}},
      {"給紙トレイ", {"lpMediaSource", "lpFrontCoverTray", "lpBackCoverTray", "lpOIPaperTray", "lpInterSheetListTray"}},
      // A value as --set reads it: a count with its word, a length with its unit.
      {"4up", {"lpLayout"}},
      {"6-up", {"lpLayout"}},
      {"21cm",
       {"fMargin", "bMargin", "UDPaperWidth", "UDPaperLength", "TabTopMargin", "TabBottomMargin", "TabIndexSpace",
        "TabTextPosition", "ImgShiftValueLRF", "ImgShiftValueUDF", "ImgShiftValueLRB", "ImgShiftValueUDB"}},
  };
  const std::vector<std::pair<std::string, std::string>> suggested = {
      {"Staple", "did you mean Staple_Check, lpStaple or POD_Staple_Check?"},
      {"Sort", "did you mean Sort_Check?"},
      {"Collate", "did you mean Sort_Check or Collate_Check?"},
      {"Nup", "did you mean Nup_Check or POD_Nup_Check?"},
      {"Booklet", "did you mean POD_Booklet_Check or lpPOD_Booklet?"},
      {"Password", "did you mean Password_Check"},
      {"ImageShift", "did you mean ImageShift_Check?"},
      {"Copis", "did you mean Copies?"},
  };
  // The same settings typed as keys and values and as other commands print them.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> same = {
      {{"両面=する"}, {"Duplex_Check=1"}},
      {{"Duplex_Check=する"}, {"Duplex_Check=on"}},
      {{"部数=3"}, {"Copies=3"}},
      {{"部数=３", "Intensity=－1"}, {"Copies=3", "Intensity=-1"}},
      {{"ﾍﾟｰｼﾞ割付=on"}, {"Nup_Check=1"}},
      {{"POD_Check=1", "ﾍﾟｰｼﾞ割付=on"}, {"POD_Check=1", "POD_Nup_Check=1"}},
      {{"BindMargin_Check=1", "lpBindMargin=上とじ"}, {"BindMargin_Check=1", "lpBindMargin=3"}},
      {{"lpMediaSize=8 (A3)"}, {"lpMediaSize=ａ３"}},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& [typed, keys] : listed) runs.push_back({"settings", "list", "--printer", "ZD", typed});
  for (const auto& [typed, says] : suggested)
    runs.push_back({"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", typed + "=1"});
  for (size_t i = 0; i < same.size(); ++i)
    for (const auto* sets : {&same[i].first, &same[i].second}) {
      runs.push_back({"devmode", "--printer", "ZD", "--yes", "-o", m.path("same" + std::to_string(i) +
                                                                          (sets == &same[i].first ? "a" : "b"))});
      for (const std::string& set : *sets) runs.back().insert(runs.back().end(), {"--set", set});
    }
  runs.push_back({"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "両面=斜め"});
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  size_t at = 0;
  for (const auto& [typed, keys] : listed) {
    EXPECT_EQ(r[at].status, 0) << typed << ": " << r[at].err;
    EXPECT_EQ(ListedKeys(r[at++].out), keys) << typed;
  }
  for (const auto& [typed, says] : suggested) {
    EXPECT_EQ(r[at].status, 1) << typed;
    EXPECT_TRUE(Has(r[at].err, "unknown setting '" + typed + "'; " + says)) << r[at].err;
    ++at;
  }
  for (size_t i = 0; i < same.size(); ++i, at += 2) {
    EXPECT_EQ(r[at].status, 0) << same[i].first.back() << ": " << r[at].err;
    EXPECT_EQ(r[at + 1].status, 0) << same[i].second.back() << ": " << r[at + 1].err;
    EXPECT_EQ(ReadWholeFile(m.path("same" + std::to_string(i) + "a")),
              ReadWholeFile(m.path("same" + std::to_string(i) + "b")))
        << same[i].first.back();
  }
  EXPECT_EQ(r[at].status, 1);
  EXPECT_TRUE(Has(r[at].err, "両面 is the caption of lpDuplex, Duplex_Check, POD_Duplex_Check, and none of them takes "
                             "'斜め'"))
      << r[at].err;
  EXPECT_FALSE(std::filesystem::exists(m.path("x.dm")));
}

// A bare number is the choice whose code it is, or the choice whose caption
// counts it (N-up) or numbers it (trays) where no choice has it as its code;
// one that reads both ways is refused, naming both and how to give each. The
// rows are judged in this process; a print of 7 pages shows the two ways.
TEST_F(SetRefusals, ANumberIsTheChoiceItReadsAsOrIsRefused) {
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--yes", "--set", "lpSourceUnit=3"}).status, 0);  // tray 4
  const std::vector<std::string> nup = {"Layout_Check2=1", "Nup_Check=1"}, cover = {"Front_Check=1"}, none;
  const struct {
    const std::vector<std::string>& before;
    std::string typed, same;
  } same[] = {
      {nup, "lpLayout=2", "lpLayout=8"},
      {nup, "lpLayout=4", "lpLayout=4up"},
      {nup, "lpLayout=10", "lpLayout=4ページ/枚"},
      {nup, "lpLayout=5", "lpLayout=6-up"},
      {nup, "lpLayout=9", "lpLayout=6 (9ページ/枚)"},
      {nup, "lpLayout=16", "lpLayout=7"},
      {nup, "lpLayout=１６", "lpLayout=16 up"},
      {nup, "lpLayout=8", "lpLayout=2ページ/枚"},
      {none, "lpMediaSource=3", "lpMediaSource=258"},
      {none, "lpMediaSource=tray4", "lpMediaSource=259"},
      {none, "lpMediaSource=1", "lpMediaSource=トレイ1"},
      {cover, "lpFrontCoverTray=3", "lpFrontCoverTray=258"},
      {cover, "lpFrontCoverTray=手差しトレイ", "lpFrontCoverTray=4 (手差しトレイ)"},
  };
  for (const auto& row : same) {
    SCOPED_TRACE(row.typed + " and " + row.same);
    std::vector<unsigned char> typed, coded;
    std::vector<std::string> sets = row.before;
    sets.push_back(row.typed);
    const ZtResult a = SetInProcess("ZD", sets, false, true, &typed);
    sets.back() = row.same;
    const ZtResult b = SetInProcess("ZD", sets, false, true, &coded);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(typed, coded);
    EXPECT_EQ(typed.size(), 2615u);
  }
  // Only the readings the page offers on the printer are offered: ZN has no
  // paper source unit, so no tray 4.
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZN"}).status, 0);
  const struct {
    const char* printer;
    std::string set, says;
  } twoWays[] = {
      {"ZD", "lpLayout=6", "lpLayout=6 reads two ways: code 6 is 9ページ/枚, and 6 reads as 6ページ/枚 (code 5); give "
                           "lpLayout=9ページ/枚 or lpLayout=6ページ/枚"},
      {"ZD", "lpLayout=６", "lpLayout=６ reads two ways: code 6 is 9ページ/枚"},
      {"ZD", "lpMediaSource=4", "lpMediaSource=4 reads two ways: code 4 is 手差しトレイ, and 4 reads as トレイ4 (code "
                                "259); give lpMediaSource=手差しトレイ or lpMediaSource=トレイ4"},
      {"ZD", "lpFrontCoverTray=4", "lpFrontCoverTray=4 reads two ways: code 4 is 手差しトレイ"},
      {"ZN", "lpMediaSource=4", "lpMediaSource=4 reads two ways: code 4 is 手差しトレイ, and 4 reads as トレイ4 (code "
                                "259), which this printer's units rule out; give lpMediaSource=手差しトレイ"},
      {"ZN", "lpFrontCoverTray=4", "(code 259), which this printer's units rule out; give lpFrontCoverTray=手差しトレイ"},
      // A listed choice whose name is another code's is taken as neither.
      {"ZD", "lpLayout=6 (6ページ/枚)", "'6 (6ページ/枚)'"},
  };
  for (const auto& [printer, set, says] : twoWays) {
    const ZtResult r = SetInProcess(printer, {"Layout_Check2=1", "Nup_Check=1", set}, false, true);
    EXPECT_EQ(r.status, 1) << set;
    EXPECT_TRUE(Has(r.err, says)) << r.err;
    EXPECT_TRUE(std::string(printer) == "ZD" || !Has(r.err, "=トレイ4")) << r.err;
  }
  std::ofstream(m.path("seven.txt")) << "page\npage\npage\npage\npage\npage\npage\n";
  std::vector<std::vector<std::string>> runs;
  for (const char* layout : {"lpLayout=6", "lpLayout=6-up"})
    runs.push_back({"print", "--printer", "ZD", "--yes", "--set", "Layout_Check2=1", "--set", "Nup_Check=1", "--set",
                    layout, "-o", m.path(std::string(layout) + ".prn"), m.path("seven.txt")});
  // What needs a tray of such a code names it without doubt.
  runs.push_back({"settings", "list", "--printer", "ZD", "lpCoverMediaType"});
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  EXPECT_EQ(r[0].status, 1);
  EXPECT_FALSE(std::filesystem::exists(m.path("lpLayout=6.prn")));
  EXPECT_EQ(r[1].status, 0) << r[1].err;
  EXPECT_TRUE(Has(r[1].err, "printed 7 page(s) on 2 sheet(s)")) << r[1].err;
  EXPECT_TRUE(Has(r[2].out, "needs Front_Check=1 and lpFrontCoverTray=手差しトレイ (")) << r[2].out;
}

// A value of a list the page greys out does not print, whether or not it is
// the value the list holds: it is refused with the switch to give, on every
// command that takes --set, on a new printer with every unit; the refusal
// names only the switches not on already. With its switch it prints.
TEST_F(SetRefusals, AValueOfAGreyedListIsRefusedWhetherItIsHeldOrNot) {
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputUnit=3", "--set", "lpPunchZFold=3", "--set",
                      "lpCoverSheetTray=2", "--set", "lpTrimmer=2", "--set", "lpSourceUnit=3"})
                .status,
            0);
  const std::pair<std::string, std::string> greyed[] = {
      {"lpDuplex=two-sided-long-edge", "; give Duplex_Check=1 with it"},  // the value held
      {"lpDuplex=長辺とじ", "; give Duplex_Check=1 with it"},
      {"lpDuplex=two-sided-short-edge", "; give Duplex_Check=1 with it"},  // another
      {"lpStaple=left", "; give Staple_Check=1 with it"},
      {"lpPunch=left", "; give Punch_Check=1 with it"},
      {"lpLayout=2up", "; give Nup_Check=1 with it"},
      {"lpLayout=4up", "; give Nup_Check=1 with it"},
  };
  for (const auto& [set, says] : greyed) {
    const ZtResult r = SetInProcess("ZD", set, false, true);
    EXPECT_EQ(r.status, 1) << set;
    EXPECT_TRUE(Has(r.err, set + " cannot be set: the page disables it in these settings: ") && Has(r.err, says))
        << r.err;
  }
  std::vector<std::vector<std::string>> runs = {
      {"print", "--printer", "ZD", "-o", m.path("greyed.prn")},
      {"defaults", "--printer", "ZD"},
      {"library", "save", "greyed", "--printer", "ZD"},
      {"sheet", "--printer", "ZD", "-o", m.path("greyed.dm")},
      {"print", "--printer", "ZD", "-o", m.path("duplex.prn"), "--set", "Layout_Check2=1", "--set", "Duplex_Check=1"}};
  for (std::vector<std::string>& run : runs) run.insert(run.end(), {"--set", "lpDuplex=two-sided-long-edge"});
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    EXPECT_EQ(r[i].status, 1) << runs[i][0];
    EXPECT_TRUE(Has(r[i].err, "lpDuplex=two-sided-long-edge cannot be set:")) << r[i].err;
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("greyed.prn")));
  EXPECT_FALSE(std::filesystem::exists(m.path("greyed.dm")));
  EXPECT_EQ(r.back().status, 0) << r.back().err;
  EXPECT_TRUE(Has(ReadWholeFile(m.path("duplex.prn")), "@PJL SET DUPLEX = ON"));
}

// A refusal says why after its colon: the setting a switch the page's own
// code disables needs, the setting given with it that rules a choice out, and
// the later setting that changes it again without a word (so it would not be
// in the job).
TEST_F(SetRefusals, ARefusalNamesItsCause) {
  const std::vector<ZtResult> r =
      RunZtAll(m, {{"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "Mixplex_Check=1"},
                   {"defaults", "--printer", "ZD", "--set", "lpOutputUnit=2", "--set", "lpTrimmer=2"},
                   {"defaults", "--printer", "ZD", "--set", "lpTrimmer=2", "--set", "lpOutputUnit=2"},
                   {"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "lpMediaSource=manual", "--set",
                    "lpMediaType=127"},
                   // A setting given by its caption and a value's is named as given.
                   {"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ=ﾗｽﾀｰ", "--set",
                    "lpOutputPaper=8"},
                   // A zoom given before the paper, which works the zoom out anew.
                   {"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "Zoom=50", "--set",
                    "lpOutputPaper=A4"},
                   // A switch turned off by the command is among those to give.
                   {"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "Layout_Check2=0", "--set",
                    "lpDuplex=3"}});
  EXPECT_TRUE(Has(r[0].err, "Mixplex_Check=1 cannot be set: the page disables it in these settings: 挿入紙 "
                            "(InterSheet_Check) is しない"))
      << r[0].err;
  EXPECT_TRUE(Has(r[1].err, "lpOutputUnit=2 cannot be set: the page does not offer it while トリマーユニット "
                            "(lpTrimmer) is あり (given as lpTrimmer=2)"))
      << r[1].err;
  EXPECT_TRUE(Has(r[2].err, "lpOutputUnit=2 is no choice of the page while トリマーユニット (lpTrimmer) is あり "
                            "(given as lpTrimmer=2)"))
      << r[2].err;
  EXPECT_TRUE(Has(r[3].err, "lpMediaType=127 is no choice of the page while ソート (Sort_Check) is する")) << r[3].err;
  EXPECT_TRUE(Has(r[4].err, "lpOutputPaper=8 is no choice of the page while グラフィックモード (lpGraphicsMode) is "
                            "ラスター (given as ｸﾞﾗﾌｨｯｸﾓｰﾄﾞ=ﾗｽﾀｰ)"))
      << r[4].err;
  EXPECT_TRUE(Has(r[5].err, "Zoom=50 cannot be set before lpOutputPaper=A4, which changes Zoom to 100 as the page "
                            "does; give Zoom=50 after it"))
      << r[5].err;
  EXPECT_TRUE(Has(r[6].err, "; give Layout_Check2=1 and Duplex_Check=1 with it")) << r[6].err;
  for (const ZtResult& one : r) {
    EXPECT_EQ(one.status, 1);
    EXPECT_FALSE(Has(one.err, ": (") || Has(one.err, ":\n")) << one.err;
  }
  // A choice a rule of the driver's own code leaves out names that rule.
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "lpOutputUnit=2"}).status, 0);
  const ZtResult a3 = RunZt(m, {"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--yes", "--set", "lpMediaSize=A3",
                                "--set", "Staple_Check=1", "--set", "lpStaple=4"});
  EXPECT_TRUE(Has(a3.err, "lpStaple=4 is no choice of the page by the rule of the staple positions of the paper "
                          "(the page offers 2 (左上1か所)"))
      << a3.err;
  EXPECT_FALSE(std::filesystem::exists(m.path("x.dm")));
}

}  // namespace
