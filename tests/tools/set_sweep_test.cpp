// Every key and value that settings list offers, one --set at a time with
// what it needs set before it, on a printer with every unit installed: an
// accepted change prints a job that differs from the one of what it needs
// alone, or is a setting that only the user interface keeps (and prints the
// same job), or is refused with its reason; --explain lists it, the summary
// shows it where it has a line for it, and the previews show nothing the job
// does not print; and the same settings brought by every other road (their
// DEVMODE merged as an application's, a settings file, a library entry)
// print the same job. Every other parameter of the settings object is
// refused with its reason. The settings are made in this process as the commands
// make them (SettingsDevmode) and printed through the whole road, as an
// application prints a DEVMODE; the cases are shared out among shards that
// CTest runs at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/driverdir.h"
#include "support/machine.h"
#include "tools/zt735/preview_export.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/set_routes.h"
#include "tools/zt735/settings_devmode.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt_run.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "ui/entry/entry.h"
#include "ui/library/summary.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

constexpr int kShards = 4;
constexpr char kPrinter[] = "ZD";
constexpr char16_t kPrinterWide[] = u"ZD";
constexpr char kDocumentPaper[] = "9";  // A4, the document paper of the driver's defaults

// One key and value of settings list, with the settings it needs before it.
struct Case {
  std::string key, value;
  std::string caption;             // the value's name in the list, if it has one
  std::vector<std::string> needs;  // KEY=VALUE
  bool uiOnly = false;             // listed with "the job is the same: ..."
  bool device = false;             // a setting of the printer, which no job's --set takes
};

// The first way of a "needs A=1, B=2 or 3 and C=1..50 (the Setup page), or
// ..." line; "D other than 257" as "D!257", which CasesOf gives the first
// other value of D's list.
std::vector<std::string> FirstWay(const std::string& line) {
  std::string way = line.substr(6);
  way = way.substr(0, std::min(way.find(" (the "), way.find(", or ")));
  for (size_t at; (at = way.find(" and ")) != std::string::npos;) way.replace(at, 5, ", ");
  std::vector<std::string> needs;
  std::istringstream in(way);
  for (std::string word; std::getline(in, word, ',');) {
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    // Of the values that serve ("2 or 3", "1..50"), the first.
    word = word.substr(0, std::min(word.find(" or "), word.find("..")));
    if (const size_t but = word.find(" other than "); but != std::string::npos)
      needs.push_back(word.substr(0, but) + "!" + word.substr(but + 12));
    if (word.find('=') != std::string::npos) needs.push_back(word);
  }
  return needs;
}

// The values of a key's "takes" line other than `current`: both ends of a
// range (its unit aside), the other state of a switch, every other choice of
// a list.
std::vector<std::string> OtherValues(const std::string& takes, const std::string& current) {
  std::vector<std::string> values;
  const std::string range = takes.substr(0, takes.find(" ("));
  const size_t dots = range.find("..");
  if (takes.rfind("0 (off)", 0) == 0) return {current == "0" ? "1" : "0"};
  if (dots != std::string::npos && range.find(' ') == std::string::npos) {
    for (const std::string& end : {range.substr(0, dots), range.substr(dots + 2)})
      if (end != current) values.push_back(end);
    return values;
  }
  std::istringstream in(takes);
  for (std::string choice; std::getline(in, choice, ',');) {
    while (!choice.empty() && choice.front() == ' ') choice.erase(choice.begin());
    const std::string value = choice.substr(0, choice.find(' '));
    char* end = nullptr;
    std::strtol(value.c_str(), &end, 10);
    if (!value.empty() && !*end && value != current) values.push_back(value);
  }
  return values;
}

// The name a list gives `value` in a "1 (a), 2 (b (c))" line; empty for none.
std::string CaptionOf(const std::string& takes, const std::string& value) {
  for (size_t at = 0; (at = takes.find(value + " (", at)) != std::string::npos; at += value.size()) {
    if (at != 0 && takes.compare(at - 2, 2, ", ") != 0) continue;
    const size_t from = at + value.size() + 2;
    size_t end = takes.find("), ", from);
    if (end == std::string::npos) end = takes.rfind(')');
    return end == std::string::npos || end < from ? std::string() : takes.substr(from, end - from);
  }
  return {};
}

// The cases of a settings list.
std::vector<Case> CasesOf(const std::string& listing) {
  std::vector<Case> cases;
  std::istringstream in(listing);
  std::string key, current, takes;
  std::vector<std::string> needs;
  std::map<std::string, std::string> takesOf;  // every key's takes line
  bool uiOnly = false, device = false;
  auto flush = [&] {
    takesOf[key] = takes;
    if (key.empty() || key == "Watermark" || key == "Form") return;  // their own tests
    for (const std::string& v : OtherValues(takes, current)) {
      const zt::UiOnlySetting* row = nullptr;
      for (const zt::UiOnlySetting& r : zt::kUiOnlySettings)
        if (key == r.key) row = &r;
      cases.push_back({key, v, CaptionOf(takes, v), device ? std::vector<std::string>{} : needs,
                       uiOnly && !(row && std::to_string(row->except) == v), device});
    }
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    ", 0) != 0) {
      flush();
      const size_t eq = line.find('=');
      key = line.substr(0, eq);
      current = line.substr(eq + 1, line.find(' ', eq) - eq - 1);
      takes.clear();
      needs.clear();
      uiOnly = device = false;
    } else if (takes.empty()) {
      takes = line.substr(4);
    } else if (line.rfind("    needs ", 0) == 0) {
      needs = FirstWay(line.substr(4));
      // A form mode with the form file that SetUp made.
      for (size_t i = 0; i < needs.size(); ++i)
        if (needs[i] == "lpOverlay=3") needs.insert(needs.begin() + static_cast<long>(i) + 1, "Form=C:\\form.qmr");
    } else if (line.rfind("    the job is the same", 0) == 0) {
      uiOnly = true;
    } else if (line.rfind("    a setting of the printer", 0) == 0) {
      device = true;
    }
  }
  flush();
  for (Case& c : cases)
    for (std::string& need : c.needs)
      if (const size_t but = need.find('!'); but != std::string::npos) {
        const std::vector<std::string> other = OtherValues(takesOf[need.substr(0, but)], need.substr(but + 1));
        need = need.substr(0, but) + "=" + (other.empty() ? need.substr(but + 1) : other.front());
      }
  return cases;
}

// The parameters whose items the summary has a line for.
std::vector<uint16_t> SummaryParams() {
  std::vector<uint16_t> params;
  for (const SummaryTab& tab : kSummaryTabs)
    for (size_t i = 0; i < tab.rowCount; ++i) {
      const int row = FindItemRow(tab.rows[i].item);
      if (row >= 0) params.push_back(kUiItems[row].param);
    }
  return params;
}

// A document that shows what settings change: text in black and in colour, a
// grey area, a grey ramp, a blank page between two printed ones.
void DrawDocument(HDC dc) {
  StartPage(dc);
  TextOutW(dc, 300, 300, u"SWEEP", 5);
  HBRUSH grey = CreateSolidBrush(0x808080);
  HGDIOBJ old = SelectObject(dc, grey);
  Rectangle(dc, 300, 600, 1500, 1200);
  SelectObject(dc, old);
  DeleteObject(grey);
  SetTextColor(dc, 0x0000FF);
  TextOutW(dc, 300, 1400, u"RED", 3);
  std::vector<uint8_t> ramp(64 * 3 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 3; ++c) ramp[(y * 64 + x) * 3 + c] = static_cast<uint8_t>(x * 4);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 64;
  bmi.bmiHeader.biHeight = 8;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  StretchDIBits(dc, 300, 1600, 1200, 300, 0, 0, 64, 8, ramp.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
  EndPage(dc);
  StartPage(dc);
  EndPage(dc);
  StartPage(dc);
  SetTextColor(dc, 0xFF0000);
  TextOutW(dc, 300, 300, u"THREE", 5);
  EndPage(dc);
}

// What the commands make of one set of settings.
struct Outcome {
  bool taken = false;
  std::string error, job, explain, summary, layout, machine;
  std::vector<unsigned char> dm;
};

// The settings a library entry does not keep, which its save resets with the
// driver's warning: a form mode (the form file is the printer's list's).
bool LibraryKeeps(const std::vector<std::string>& sets) {
  return std::none_of(sets.begin(), sets.end(), [](const std::string& s) {
    return s.rfind("lpOverlay=", 0) == 0 && s != "lpOverlay=1";
  });
}

class SetSweep : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunZt(m, {"install", "--printer", kPrinter}).status, 0);
    ZtResult units = RunZt(m, {"defaults", "--printer", kPrinter, "--yes", "--set", "lpOutputUnit=3", "--set",
                               "lpPunchZFold=3", "--set", "lpCoverSheetTray=2", "--set", "lpTrimmer=2", "--set",
                               "lpSourceUnit=3"});
    ASSERT_EQ(units.status, 0) << units.err;
    // A form file for the settings of the form modes.
    ZtResult form = RunZt(m, {"print", "--printer", kPrinter, "--set", "lpOverlay=2", "--set", "Form=C:\\form.qmr",
                              "-o", m.path("form.prn")});
    ASSERT_EQ(form.status, 0) << form.err;
    ASSERT_TRUE(printer_.Open(kPrinter));
    // The linked units work as the installed module, as in the front end.
    static HMODULE installed = zt::LoadUiModule();
    ASSERT_TRUE(installed);
    DllInitialize(installed, DLL_PROCESS_ATTACH, nullptr);
    // The driver's other modules stay loaded from case to case, as in a
    // program that prints job after job: each settings object and each job
    // would otherwise load and relocate them anew, most of a case's time.
    for (const char16_t* module : {u"ZT735SR1.DLL", u"ZT735DD1.DLL", u"ZT735UM1.DLL"}) {
      modules_.push_back(LoadLibraryW((zttest::DriverDirWin() + module).c_str()));
      ASSERT_TRUE(modules_.back());
    }
    // The driver's message boxes of the cases are not the test's output.
    quiet_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  void TearDown() override {
    for (HMODULE module : modules_)
      if (module) FreeLibrary(module);
    if (quiet_ >= 0) {
      dup2(quiet_, STDERR_FILENO);
      close(quiet_);
    }
  }

  std::string List() {
    zt::SettingsRequest request;
    request.listEvery = true;
    request.device = true;
    std::vector<unsigned char> dm;
    std::string text, error;
    EXPECT_TRUE(zt::SettingsDevmode(printer_.get(), request, dm, error, &text)) << error;
    return text;
  }

  // The settings of `sets` as a command makes them (with --yes), and what the
  // job, --explain, the summary and the two pictures make of them.
  Outcome Run(const std::vector<std::string>& sets, const std::string& tag) {
    Outcome o;
    zt::SettingsRequest request;
    request.sets = sets;
    request.yes = true;
    std::vector<unsigned char> dm;
    if (!zt::SettingsDevmode(printer_.get(), request, dm, o.error, &o.explain)) return o;
    o.taken = true;
    o.dm = dm;
    o.job = Print(dm, tag);
    std::string error;
    EXPECT_TRUE(zt::SettingsSummary(printer_.get(), dm, u"", -1, o.summary, error)) << error;
    for (auto [kind, text] : {std::pair{zt::PreviewKind::Layout, &o.layout}, {zt::PreviewKind::Machine, &o.machine}}) {
      const std::string png = m.path(tag + ".png");
      EXPECT_TRUE(zt::DrawPreview(printer_.get(), dm, kind, 1, png, error)) << error;
      *text = ReadWholeFile(png);
    }
    return o;
  }

  std::string Print(const std::vector<unsigned char>& dm, const std::string& tag) {
    HDC dc = CreateDCW(u"WINSPOOL", u"ZD", nullptr, reinterpret_cast<const DEVMODEW*>(dm.data()));
    if (!dc) return {};
    const std::u16string out = u"C:\\" + std::u16string(tag.begin(), tag.end()) + u".prn";
    DOCINFOW di{sizeof(DOCINFOW), u"Sweep", out.c_str(), nullptr, 0};
    if (StartDocW(dc, &di) > 0) {
      DrawDocument(dc);
      EndDoc(dc);
    }
    DeleteDC(dc);
    return ReadWholeFile(m.path("C/" + tag + ".prn"));
  }

  // The settings of `now` (made by --set) brought by the other roads: their
  // DEVMODE merged as an application's, a settings file of them read, and a
  // library entry of them recalled: each prints the --set job, and the
  // summary shows what it prints.
  void ExpectEveryRoadAlike(const Outcome& now, const std::vector<std::string>& sets) {
    const std::string file = m.path("road.dm");
    WriteFile(file, now.dm);
    std::string error;
    std::vector<std::pair<const char*, zt::SettingsRequest>> roads(3);
    roads[0] = {"--devmode", {}};
    roads[0].second.devmode = file;
    roads[1] = {"a settings file", {}};
    roads[1].second.settingsFile = u"C:\\road.pvx";
    roads[1].second.settingsFileName = "road.pvx";
    EXPECT_TRUE(zt::ExportSettings(printer_.get(), now.dm, roads[1].second.settingsFile, error)) << error;
    roads[2] = {"a library entry", {}};
    roads[2].second.library = "road";
    if (!LibraryKeeps(sets)) roads.pop_back();
    else EXPECT_TRUE(zt::LibrarySave(printer_.get(), now.dm, u"road", LibraryFolder(), u"", error)) << error;
    std::vector<std::vector<unsigned char>> checked = {now.dm};  // the DEVMODEs whose job and summary are known
    for (auto& [road, request] : roads) {
      SCOPED_TRACE(road);
      request.yes = true;
      std::vector<unsigned char> dm;
      ASSERT_TRUE(zt::SettingsDevmode(printer_.get(), request, dm, error)) << error;
      // A DEVMODE another road brought too prints and sums up as that one did.
      if (std::find(checked.begin(), checked.end(), dm) != checked.end()) continue;
      checked.push_back(dm);
      EXPECT_TRUE(Print(dm, "road") == now.job) << "the job is not the --set job";
      std::string summary;
      EXPECT_TRUE(zt::SettingsSummary(printer_.get(), dm, u"", -1, summary, error)) << error;
      EXPECT_EQ(summary, now.summary);
    }
  }

  static void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // The printer's own folder of library entries.
  static std::u16string LibraryFolder() {
    CreateDirectoryW(zt::kLibraryFolder, nullptr);
    const std::u16string folder = std::u16string(zt::kLibraryFolder) + u"\\" + kPrinterWide;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
  }

  zttest::TempMachine m{false};
  zt::Printer printer_;
  std::vector<HMODULE> modules_;
  int quiet_ = -1;
};

TEST_P(SetSweep, EveryOfferedSettingPrintsOrIsKeptOrRefusedWithItsReason) {
  const std::vector<Case> all = CasesOf(List());
  ASSERT_GT(all.size(), 200u);
  const std::vector<uint16_t> summarised = SummaryParams();
  std::map<std::vector<std::string>, Outcome> bases;
  for (size_t i = static_cast<size_t>(GetParam()); i < all.size(); i += kShards) {
    const Case& c = all[i];
    // A choice whole as the listing gives it (a bare 6 of lpLayout reads two ways).
    const std::string set = c.key + "=" + c.value + (c.caption.empty() ? "" : " (" + c.caption + ")");
    SCOPED_TRACE(set + (c.needs.empty() ? "" : " after " + ::testing::PrintToString(c.needs)));
    if (!bases.count(c.needs)) bases[c.needs] = Run(c.needs, "base" + std::to_string(bases.size()));
    const Outcome& base = bases[c.needs];
    std::vector<std::string> sets = c.needs;
    sets.push_back(set);
    const Outcome now = Run(sets, "case");
    // What it needs is whole only with it (the other size of a user-defined
    // paper): its job differs from the one of none of them.
    if (!base.taken && now.taken && !c.device) {
      if (!bases.count({})) bases[{}] = Run({}, "plain");
      EXPECT_TRUE(now.job != bases[{}].job) << "taken, yet the job is the plain one";
      continue;
    }
    // What it needs refused (a password none is stored for, say): so is it.
    if (!base.taken || !now.taken || c.device) {
      EXPECT_FALSE(now.taken) << "a setting of the printer, taken by a job";
      EXPECT_FALSE(now.error.empty());
      EXPECT_FALSE(Has(now.error, "--yes")) << now.error;
      continue;
    }
    // A value that what it needs brought already (the solver's choice for
    // them, such as the first fold the units offer) changes nothing.
    if (!c.caption.empty() && Has(base.explain, "(" + c.key + "): " + c.caption + "  [")) {
      EXPECT_TRUE(now.job == base.job) << "in place already, yet the job changed";
      continue;
    }
    // The output paper that the document's paper is prints as "the same as the document".
    const bool same = c.uiOnly || (c.key == "lpOutputPaper" && c.value == kDocumentPaper);
    if (same) {
      EXPECT_TRUE(now.job == base.job) << "only the user interface keeps it, yet the job changed";
    } else {
      EXPECT_TRUE(now.job != base.job) << "taken, yet the job is the same";
    }
    EXPECT_TRUE(Has(now.explain, "(" + c.key + "): ") || Has("\n" + now.explain, "\n" + c.key + ": "))
        << "--explain leaves it out:\n" << now.explain;
    const uint16_t param = FindParamByName(c.key.c_str());
    if (std::count(summarised.begin(), summarised.end(), param)) {
      EXPECT_TRUE(now.summary != base.summary) << "the summary does not show it";
    }
    // The output paper chosen as the document's own is drawn as the user's choice, as on the Setup page.
    if (!same && (now.layout != base.layout || now.machine != base.machine)) {
      EXPECT_TRUE(now.job != base.job) << "a preview shows what the job does not print";
    }
    ExpectEveryRoadAlike(now, sets);
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, SetSweep, ::testing::Range(0, kShards));

// The parameters settings list does not offer: each refused, whatever its
// value, naming the key with the reason after the colon.
using SetSweepOthers = SetSweep;
TEST_F(SetSweepOthers, EveryParameterNotOfferedIsRefusedWithItsReason) {
  std::set<std::string> offered;
  std::istringstream listing(List());
  for (std::string line; std::getline(listing, line);)
    if (line.rfind("    ", 0) != 0) offered.insert(line.substr(0, line.find('=')));
  ASSERT_TRUE(offered.count("Copies"));
  int refused = 0;
  for (uint16_t param = 1; param < kFirstListItemParam; ++param) {
    const char* key = ParamNameOf(param);
    if (!key || offered.count(key)) continue;
    for (const char* value : {"0", "1"}) {
      const std::string set = std::string(key) + "=" + value;
      SCOPED_TRACE(set);
      zt::SettingsRequest request;
      request.sets = {set};
      request.yes = true;
      std::vector<unsigned char> dm;
      std::string error;
      EXPECT_FALSE(zt::SettingsDevmode(printer_.get(), request, dm, error)) << "taken, yet not offered";
      const size_t colon = error.find(": ");
      EXPECT_EQ(error.rfind(key, 0), 0u) << error;
      EXPECT_TRUE(colon != std::string::npos && colon + 2 < error.size()) << "no reason: " << error;
    }
    ++refused;
  }
  EXPECT_GT(refused, 60);
}

}  // namespace
