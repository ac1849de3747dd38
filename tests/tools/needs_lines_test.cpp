// What settings list says a setting needs works: for every key, each way of
// its "needs" line (every value that serves, both ends of a range) made
// first, then every value its "takes" line offers is accepted, and so is a
// value it offers only with other settings once they are made (or takes
// only with its size after it); a value it says is refused in these
// settings is refused, and so is what needs one. On a printer with no units (the needs
// name the units) and on one with every unit. The settings are made in this
// process as the commands make them (SettingsDevmode, as defaults --set takes
// them, the driver's questions answered yes).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_devmode.h"
#include "tools/zt_run.h"
#include "ui/entry/entry.h"

namespace {

using zttest::Has;
using zttest::RunZt;
using zttest::ZtResult;

constexpr char kPrinter[] = "ZD";
constexpr char kForm[] = "Form=C:\\form.qmr";  // a form file SetUp makes

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t next = text.find(by, at);
    parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return parts;
    at = next + by.size();
  }
}

// One key of the listing.
struct Key {
  std::string name, current, takes;
  std::vector<std::string> needs;                    // the "needs ..." line, without "needs "
  std::vector<std::pair<std::string, std::string>> onlyWith;  // value, "A=1 and B=2" to make before it (a way)
  std::vector<std::pair<std::string, std::string>> sized;     // value, "A=1 and B=2" to give after it
  std::vector<std::string> refused;                           // values refused in these settings
};

std::vector<Key> Keys(const std::string& listing) {
  std::vector<Key> keys;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    ", 0) != 0) {
      const size_t eq = line.find('=');
      keys.push_back({line.substr(0, eq), line.substr(eq + 1, line.find(' ', eq) - eq - 1), "", {}, {}, {}, {}});
      continue;
    }
    Key& k = keys.back();
    const std::string text = line.substr(4);
    if (k.takes.empty()) {
      k.takes = text;
    } else if (text.rfind("needs ", 0) == 0) {
      k.needs.push_back(text.substr(6));
    } else if (const size_t with = text.find(" is offered only with "); with != std::string::npos) {
      k.onlyWith.push_back({text.substr(0, with), text.substr(with + 22)});
    } else if (const size_t way = text.find(" is offered with "); way != std::string::npos) {
      k.onlyWith.push_back({text.substr(0, way), text.substr(way + 17)});
    } else if (const size_t size = text.find(" is taken with its size: "); size != std::string::npos) {
      k.sized.push_back({text.substr(0, size), text.substr(size + 25)});
    } else if (const size_t refused = text.find(" is refused in these settings: "); refused != std::string::npos) {
      k.refused.push_back(text.substr(0, refused));
    }
  }
  return keys;
}

// The number of a choice as the listing gives it ("6 (9ページ/枚)": 6).
std::string Number(const std::string& choice) { return choice.substr(0, choice.find(' ')); }

// Every value a "takes" line offers: each choice of a list whole, as the
// listing gives it (a bare 6 of lpLayout reads two ways), both states of a
// switch, both ends of a range (its unit aside).
std::vector<std::string> Offered(const std::string& takes) {
  const std::string range = takes.substr(0, takes.find(" ("));
  const size_t dots = range.find("..");
  if (dots != std::string::npos && range.find(' ') == std::string::npos)
    return {range.substr(0, dots), range.substr(dots + 2)};
  if (takes == "0 (off), 1 (on)") return {"0", "1"};
  std::vector<std::string> values;
  for (const std::string& choice : Split(takes, ", ")) {
    const std::string number = Number(choice);
    char* end = nullptr;
    std::strtol(number.c_str(), &end, 10);
    if (!number.empty() && !*end) values.push_back(choice);
  }
  return values;
}

// The ways of a needs line, each as the KEY=VALUE settings to make: with
// `last`, the last value of each that more values serve ("2 or 3": 3,
// "1..50": 50, "KEY other than 257": the last value the key's line of
// `keys` offers but 257), else the first.
std::vector<std::vector<std::string>> Ways(const std::string& needs, bool last, const std::vector<Key>& keys = {}) {
  std::vector<std::vector<std::string>> ways;
  for (std::string way : Split(needs, ", or ")) {
    way = way.substr(0, way.find(" (the "));
    std::vector<std::string> sets;
    for (const std::string& part : Split(way, ", "))
      for (const std::string& one : Split(part, " and ")) {
        if (const size_t but = one.find(" other than "); but != std::string::npos) {
          const std::string key = one.substr(0, but), except = one.substr(but + 12);
          const auto k = std::find_if(keys.begin(), keys.end(), [&](const Key& x) { return x.name == key; });
          std::vector<std::string> serve = k == keys.end() ? std::vector<std::string>{} : Offered(k->takes);
          serve.erase(std::remove_if(serve.begin(), serve.end(), [&](const std::string& v) { return Number(v) == except; }),
                      serve.end());
          EXPECT_FALSE(serve.empty()) << one;
          if (!serve.empty()) sets.push_back(key + "=" + (last ? serve.back() : serve.front()));
          continue;
        }
        const size_t eq = one.find('=');
        if (eq == std::string::npos) continue;
        const std::vector<std::string> alternatives = Split(one.substr(eq + 1), " or ");
        std::string value = last ? alternatives.back() : alternatives.front();
        if (const size_t dots = value.find(".."); dots != std::string::npos)
          value = last ? value.substr(dots + 2) : value.substr(0, dots);
        // The form file a form mode needs: one SetUp makes.
        sets.push_back(one.substr(0, eq) == "Form" ? kForm : one.substr(0, eq) + "=" + value);
      }
    ways.push_back(sets);
  }
  return ways;
}

class NeedsLines : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunZt(m, {"install", "--printer", kPrinter}).status, 0);
    ZtResult form = RunZt(m, {"print", "--printer", kPrinter, "--set", "lpOverlay=2", "--set", kForm, "-o",
                              m.path("form.prn")});
    ASSERT_EQ(form.status, 0) << form.err;
    std::vector<std::string> units = {"defaults", "--printer", kPrinter, "--yes"};
    for (const std::string& set : Split(GetParam(), " "))
      if (!set.empty()) units.insert(units.end(), {"--set", set});
    if (units.size() > 4) {
      ZtResult r = RunZt(m, units);
      ASSERT_EQ(r.status, 0) << r.err;
    }
    ASSERT_TRUE(printer_.Open(kPrinter));
    static HMODULE installed = zt::LoadUiModule();
    ASSERT_TRUE(installed);
    DllInitialize(installed, DLL_PROCESS_ATTACH, nullptr);
    quiet_ = dup(STDERR_FILENO);  // the driver's messages of the cases
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  void TearDown() override {
    if (quiet_ >= 0) dup2(quiet_, STDERR_FILENO), close(quiet_);
  }
  // The settings as defaults --set --yes takes them; empty, or the refusal.
  std::string Set(const std::vector<std::string>& sets, std::string* listing = nullptr) {
    zt::SettingsRequest request;
    request.sets = sets;
    request.yes = true;
    request.device = true;
    request.listEvery = listing != nullptr;
    std::vector<unsigned char> dm;
    std::string error;
    return zt::SettingsDevmode(printer_.get(), request, dm, error, listing) ? std::string() : "refused: " + error;
  }
  zttest::TempMachine m{false};
  zt::Printer printer_;
  int quiet_ = -1;
};

// The settings of "A=1, B=2 or 3 and C=1..50": each with its first value.
std::vector<std::string> Settings(const std::string& words) {
  const std::vector<std::vector<std::string>> ways = Ways("x=1 and " + words, false);
  return std::vector<std::string>(ways.front().begin() + 1, ways.front().end());
}

TEST_P(NeedsLines, EveryNeedsLineLeadsToEveryOfferedValue) {
  std::string listing;
  ASSERT_EQ(Set({}, &listing), "");
  const std::vector<Key> keys = Keys(listing);
  ASSERT_GT(keys.size(), 100u);
  std::vector<std::string> refused;  // KEY=VALUE that the listing says are refused now
  for (const Key& k : keys)
    for (const std::string& v : k.refused) refused.push_back(k.name + "=" + v);
  size_t followed = 0;
  for (const Key& k : keys) {
    if (k.name == "Watermark" || k.name == "Form") continue;  // their own tests
    std::vector<std::vector<std::string>> ways;
    for (const bool last : {false, true})
      for (const std::string& line : k.needs)
        for (const auto& way : Ways(line, last, keys))
          if (std::find(ways.begin(), ways.end(), way) == ways.end()) ways.push_back(way);
    if (ways.empty()) ways.push_back({});
    // Each value with what the listing says it takes before and after it.
    struct Try {
      std::string value;
      std::vector<std::string> before, after;
    };
    std::vector<Try> tries;
    for (const std::string& v : Offered(k.takes))
      if (std::none_of(k.sized.begin(), k.sized.end(), [&](const auto& sized) { return Number(sized.first) == Number(v); }))
        tries.push_back({v, {}, {}});
    for (const auto& [v, with] : k.onlyWith) tries.push_back({v, Settings(with), {}});
    for (const auto& [v, size] : k.sized) tries.push_back({v, {}, Settings(size)});
    for (const auto& way : ways)
      for (const Try& t : tries) {
        std::vector<std::string> sets = way;
        sets.insert(sets.end(), t.before.begin(), t.before.end());
        sets.push_back(k.name + "=" + t.value);
        sets.insert(sets.end(), t.after.begin(), t.after.end());
        // The form modes with their form file, as the listing's Form line says.
        if (k.name == "lpOverlay" && Number(t.value) == "2") sets.push_back("Form=C:\\new.qmr");
        if (k.name == "lpOverlay" && Number(t.value) == "3") sets.push_back(kForm);
        const bool refuses = std::any_of(sets.begin(), sets.end(), [&](const std::string& s) {
          return std::find(refused.begin(), refused.end(), s) != refused.end();
        });
        const std::string result = Set(sets);
        ++followed;
        EXPECT_EQ(result.empty(), !refuses) << ::testing::PrintToString(sets) << " " << result;
      }
  }
  EXPECT_GT(followed, 300u);
}

INSTANTIATE_TEST_SUITE_P(Units, NeedsLines,
                         ::testing::Values("", "lpOutputUnit=3 lpPunchZFold=3 lpCoverSheetTray=2 lpTrimmer=2 "
                                               "lpSourceUnit=3"),
                         [](const ::testing::TestParamInfo<const char*>& units) {
                           return std::string(units.param[0] ? "EveryUnit" : "NoUnit");
                         });

}  // namespace
