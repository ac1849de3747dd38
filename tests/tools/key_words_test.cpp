// Keys and values as people type them: the words a key is found by (the
// PJL variable it prints, English words) as data checked against the keys
// and the jobs, paper names, switch words, units, full-width keys and
// values and blanks around '=' taken as their numbers, one wording for a
// bad value, and a caption given as the key named in its refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "settings/option_ids.h"
#include "settings/paper.h"
#include "settings/uiparam_names.h"
#include "support/machine.h"
#include "tools/zt735/key_words.h"
#include "tools/zt735/set_routes.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "tools/zt_run.h"
#include "ui/ids/routes.h"

namespace {

using zttest::Has;
using zttest::ListedKeys;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::RunZtAll;
using zttest::ZtResult;

// Whether --set takes the key at all: a named parameter that no row of
// kUnsettableSettings refuses whole.
bool SetTakes(const char* key) {
  return FindParamByName(key) &&
         std::none_of(std::begin(zt::kUnsettableSettings), std::end(zt::kUnsettableSettings),
                      [&](const zt::UnsettableSetting& row) { return row.value < 0 && !std::strcmp(row.name, key); });
}

TEST(KeysAsTypedData, EveryKeyTheWordsNameIsOneSetTakes) {
  std::vector<const char*> keys;
  for (const zt::KeyWords& row : zt::kKeyWords) keys.push_back(row.key);
  for (const zt::ValueWords& row : zt::kValueWords) keys.push_back(row.key);
  for (const char* key : zt::kPaperKeys) keys.push_back(key);
  for (const zt::NumberUnit& row : zt::kNumberUnits) keys.push_back(row.key);
  for (const char* key : keys) EXPECT_TRUE(SetTakes(key)) << key;
  // A key has one row of words, whose variable is a PJL name.
  for (const zt::KeyWords& row : zt::kKeyWords) {
    EXPECT_EQ(std::count_if(std::begin(zt::kKeyWords), std::end(zt::kKeyWords),
                            [&](const zt::KeyWords& other) { return !std::strcmp(other.key, row.key); }),
              1)
        << row.key;
    EXPECT_EQ(std::strspn(row.variable, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::strlen(row.variable)) << row.key;
  }
}

class KeysAsTyped : public ::testing::Test {
 protected:
  void SetUp() override {
    const ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The units the trays, bins and finishing of the words need, kept as the
  // printer's settings.
  void InstallUnits() {
    const ZtResult units = RunZt(m, {"defaults", "--printer", "ZD", "--yes", "--set", "lpOutputUnit=3", "--set",
                                     "lpPunchZFold=3", "--set", "lpCoverSheetTray=2", "--set", "lpSourceUnit=3"});
    ASSERT_EQ(units.status, 0) << units.err;
  }
  zttest::TempMachine m{false};
};

// The line of a PJL variable in a job ("" when it has none).
std::string PjlLine(const std::string& job, const std::string& variable) {
  const size_t at = job.find("@PJL SET " + variable + " ");
  return at == std::string::npos ? std::string() : job.substr(at, job.find('\n', at) - at);
}

// A word finds its keys before those whose name or caption holds it; a
// caption lists the keys of that caption first, then those whose caption
// holds it; a key's name lists that key alone.
TEST_F(KeysAsTyped, WordsFindTheirKeysFirst) {
  const struct {
    std::string typed;
    std::vector<std::string> first;  // the listing begins with these keys
    std::string also;                // and holds this one ("": nothing more to check)
  } rows[] = {
      {"collate", {"Sort_Check", "Collate_Check"}, ""},
      {"COLLATE", {"Sort_Check", "Collate_Check"}, ""},
      {"JobOffset", {"Collate_Check"}, ""},
      {"cover", {"Front_Check", "Back_Check"}, "lpFrontCoverTray"},
      {"表紙", {"Front_Check"}, "lpFrontCoverTray"},
      {"sides", {"lpDuplex", "Duplex_Check"}, ""},
      {"Two-Sided", {"Duplex_Check"}, ""},
      {"media", {"lpMediaSize", "lpOutputPaper"}, ""},
      {"output_bin", {"lpOutputTray"}, ""},
      {"insert", {"InterSheet_Check", "FrontCoverSheet_Check", "BackCoverSheet_Check", "lpFrontPITray"}, "lpBackPITray"},
      {"finisher", {"Staple_Check", "Punch_Check", "POD_Check", "CenterFinish_Check"}, ""},
      {"saddle", {"CenterFinish_Check", "lpCenterFinish"}, "lpOutputTray"},
      {"中綴じ", {}, "lpOutputTray"},
      {"ｃｏｐｉｅｓ", {"Copies"}, ""},
      // Papers by their names, English or as the lists show them.
      {"letter", {"lpMediaSize", "lpOutputPaper", "lpTabPaperSize"}, ""},
      {"Tabloid", {"lpMediaSize", "lpOutputPaper"}, ""},
      {"custom", {"lpMediaSize", "UDPaperWidth", "UDPaperLength"}, ""},
      {"不定形", {"lpMediaSize", "UDPaperWidth", "UDPaperLength"}, ""},
      {"ユーザー定義", {"lpMediaSize", "lpOutputPaper"}, ""},
      // A range says its unit.
      {"ImgShiftValueLRF", {"ImgShiftValueLRF"}, ""},
      {"fMargin", {"fMargin"}, ""},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& row : rows) runs.push_back({"settings", "list", "--printer", "ZD", row.typed});
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(rows[i].typed);
    ASSERT_EQ(r[i].status, 0) << r[i].err;
    const std::vector<std::string> keys = ListedKeys(r[i].out);
    ASSERT_GE(keys.size(), rows[i].first.size()) << r[i].out;
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + rows[i].first.size()), rows[i].first) << r[i].out;
    if (!rows[i].also.empty()) {
      EXPECT_NE(std::find(keys.begin(), keys.end(), rows[i].also), keys.end()) << r[i].out;
    }
  }
  // A key's listing says the variable it prints; a name lists its key alone.
  EXPECT_TRUE(Has(r[0].out, "Sort_Check=1  \"ソート\"\n    0 (off), 1 (on)\n    in the job: @PJL SET COLLATE\n")) << r[0].out;
  EXPECT_EQ(ListedKeys(r[13].out), std::vector<std::string>{"Copies"});
  EXPECT_TRUE(Has(r[r.size() - 2].out, "ImgShiftValueLRF=0  \"オモテ面 左右シフト量\"\n    0..2500 (0.1 mm)\n"))
      << r[r.size() - 2].out;
  EXPECT_TRUE(Has(r.back().out, "\n    0..50 (mm)\n")) << r.back().out;
}

// Values as people type them give the DEVMODE their numbers give.
TEST_F(KeysAsTyped, ValuesAsPeopleTypeThemAreTheirNumbers) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> same = {
      {{"lpMediaSize=Letter"}, {"lpMediaSize=1"}},
      {{"lpMediaSize=legal"}, {"lpMediaSize=5"}},
      {{"lpMediaSize=B5"}, {"lpMediaSize=13"}},
      {{"lpMediaSize=Ledger"}, {"lpMediaSize=3"}},
      {{"lpMediaSize=na_letter_8.5x11in"}, {"lpMediaSize=1"}},
      {{"lpMediaSize=iso_a3_297x420mm"}, {"lpMediaSize=8"}},
      {{"lpOutputPaper=Letter"}, {"lpOutputPaper=1"}},
      {{"lpOrientation=landscape"}, {"lpOrientation=2"}},
      {{"lpOrientation=Landscape", "lpOrientation=PORTRAIT"}, {"lpOrientation=2", "lpOrientation=1"}},
      {{"Duplex_Check=yes", "lpDuplex=short-edge"}, {"Duplex_Check=1", "lpDuplex=3"}},
      {{"Sort_Check=no"}, {"Sort_Check=0"}},
      {{"Sort_Check=False"}, {"Sort_Check=0"}},
      {{"Duplex_Check=TRUE"}, {"Duplex_Check=1"}},
      {{"lpResolution=400dpi"}, {"lpResolution=400"}},
      {{"lpResolution=400 DPI"}, {"lpResolution=400"}},
      {{"Ｃｏｐｉｅｓ=３"}, {"Copies=3"}},
      {{"Copies = 3"}, {"Copies=3"}},
      {{"Copies＝３"}, {"Copies=3"}},
      {{"\u3000Copies =3\u3000"}, {"Copies=3"}},
      {{"lpMediaSize=A3 "}, {"lpMediaSize=8"}},
      {{"lpOutputPaper=A3", "Zoom=50%"}, {"lpOutputPaper=A3", "Zoom=50"}},
      {{"lpMediaSize=256", "UDPaperWidth=210mm", "UDPaperLength=297.5 mm"},
       {"lpMediaSize=256", "UDPaperWidth=2100", "UDPaperLength=2975"}},
      {{"lpMediaSize=US Letter"}, {"lpMediaSize=1"}},
      {{"lpMediaSize=us-legal"}, {"lpMediaSize=5"}},
      {{"lpMediaSource=Tray 2"}, {"lpMediaSource=2"}},
      {{"lpMediaSource=manual"}, {"lpMediaSource=4 (手差しトレイ)"}},
      {{"lpMediaSource=2", "lpMediaSource=AUTO"}, {"lpMediaSource=2", "lpMediaSource=7"}},
      // Lengths in centimetres and inches; an inch rounded to the tenth of a millimetre.
      {{"lpMediaSize=256", "UDPaperWidth=21cm", "UDPaperLength=29.75cm"},
       {"lpMediaSize=256", "UDPaperWidth=2100", "UDPaperLength=2975"}},
      {{"lpMediaSize=256", "UDPaperWidth=8.5in", "UDPaperLength=11 in"},
       {"lpMediaSize=256", "UDPaperWidth=2159", "UDPaperLength=2794"}},
      {{"lpMediaSize=256", "UDPaperWidth=8.27in", "UDPaperLength=11.69in"},
       {"lpMediaSize=256", "UDPaperWidth=2101", "UDPaperLength=2969"}},
  };
  // One run for each list of settings (the numbers' lists repeat), into dmN.
  std::vector<std::vector<std::string>> runs;
  std::map<std::vector<std::string>, size_t> runOf;
  auto run = [&](const std::vector<std::string>& sets) {
    if (auto found = runOf.find(sets); found != runOf.end()) return found->second;
    runs.push_back({"devmode", "--printer", "ZD", "--yes", "-o", m.path("dm" + std::to_string(runs.size()))});
    for (const std::string& set : sets) runs.back().insert(runs.back().end(), {"--set", set});
    return runOf[sets] = runs.size() - 1;
  };
  std::vector<std::pair<size_t, size_t>> pairs;
  for (const auto& [typed, numbers] : same) pairs.emplace_back(run(typed), run(numbers));
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i < same.size(); ++i) {
    SCOPED_TRACE(same[i].first.back());
    const auto [typed, numbers] = pairs[i];
    EXPECT_EQ(r[typed].status, 0) << r[typed].err;
    EXPECT_EQ(r[numbers].status, 0) << r[numbers].err;
    const std::string dm = ReadWholeFile(m.path("dm" + std::to_string(typed)));
    EXPECT_EQ(dm.size(), 2615u);
    EXPECT_EQ(dm, ReadWholeFile(m.path("dm" + std::to_string(numbers))));
  }
}

// A value that is none of the key's is refused in one wording, with what the
// key takes; a unit the key has not, or a fraction finer than it holds, is
// no value of it.
TEST_F(KeysAsTyped, ABadValueIsRefusedInOneWording) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"lpOrientation=7", "lpOrientation: '7' is no value of it; it takes 1 (縦), 2 (横)"},
      {"lpOrientation=sideways", "lpOrientation: 'sideways' is no value of it; it takes 1 (縦), 2 (横)"},
      {"Copies=0", "Copies: '0' is no value of it; it takes 1..9999"},
      {"Copies=three", "Copies: 'three' is no value of it; it takes 1..9999"},
      {"Copies=3mm", "Copies: '3mm' is no value of it; it takes 1..9999"},
      {"Duplex_Check=maybe", "Duplex_Check: 'maybe' is no value of it; it takes 0 (off), 1 (on)"},
      {"lpMediaSize=Executive", "lpMediaSize: 'Executive' is no value of it; it takes 8 (A3)"},
      // With the words taken besides the numbers: values', switches', papers' and lengths' units.
      {"lpOrientation=up", "it takes 1 (縦), 2 (横), or the words portrait (1), landscape (2)"},
      {"Duplex_Check=maybe", "it takes 0 (off), 1 (on), or the words on/yes/true (1) and off/no/false (0)"},
      {"lpMediaSize=Executive", ", or the words jpost (43), letter (1), tabloid (3), legal (5), halfletter (6)"},
      {"lpLayout=3", ", or the words 2up (8), 4up (10), 6up (5), 9up (6), 16up (7)"},
      {"UDPaperWidth=8.5\"", "UDPaperWidth: '8.5\"' is no value of it; it takes 1000..3140 (0.1 mm), or a length in "
                             "mm, cm or in (210mm, 8.5in)"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& [set, says] : rows) runs.push_back({"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", set});
  // A length finer than the key holds, in millimetres or centimetres, is none of its values.
  const std::vector<std::string> finer = {"210.55mm", "21.055cm", "21.0cmm"};
  for (const std::string& width : finer)
    runs.push_back({"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "lpMediaSize=256", "--set",
                    "UDPaperWidth=" + width});
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(r[i].status, 1) << rows[i].first;
    EXPECT_TRUE(Has(r[i].err, rows[i].second)) << rows[i].first << ": " << r[i].err;
  }
  for (size_t i = 0; i < finer.size(); ++i) {
    const ZtResult& one = r[rows.size() + i];
    EXPECT_EQ(one.status, 1) << finer[i];
    EXPECT_TRUE(Has(one.err, "UDPaperWidth: '" + finer[i] + "' is no value of it; it takes 1000..3140")) << one.err;
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("x.dm")));
}

// A caption given as the key that is refused names the key it was taken
// as, the other keys of that caption and the keys the value is a choice of.
TEST_F(KeysAsTyped, ARefusedCaptionNamesTheKeyItWasTakenAs) {
  const std::vector<ZtResult> r =
      RunZtAll(m, {{"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "とじ方向=長辺とじ"},
                   {"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "白紙=印刷"}});
  EXPECT_TRUE(Has(r[0].err, "; とじ方向 was taken as lpInterSheetListBinding; 長辺とじ is a value of lpDuplex")) << r[0].err;
  EXPECT_TRUE(Has(r[1].err, "; 白紙 was taken as lpFrontCover, and is the caption of lpBackCover too")) << r[1].err;
  for (const ZtResult& one : r) EXPECT_EQ(one.status, 1);
}

// The PJL variable named for a key: its line in the job's header changes
// when the key is set (on top of `base`, which the key needs).
TEST_F(KeysAsTyped, TheVariableOfAKeyIsInTheJobWhenItIsSet) {
  InstallUnits();
  const std::map<std::string, std::pair<std::vector<std::string>, std::string>> cases = {
      {"Copies", {{}, "Copies=3"}},
      {"lpOrientation", {{}, "lpOrientation=2"}},
      {"lpMediaSize", {{}, "lpMediaSize=1"}},
      {"lpOutputPaper", {{}, "lpOutputPaper=8"}},
      {"lpMediaSource", {{}, "lpMediaSource=1"}},
      {"Staple_Check", {{}, "Staple_Check=1"}},
      {"lpStaple", {{"Staple_Check=1"}, "lpStaple=3"}},
      {"Duplex_Check", {{}, "Duplex_Check=1"}},
      {"lpDuplex", {{"Duplex_Check=1"}, "lpDuplex=3"}},
      {"lpOutputTray", {{}, "lpOutputTray=3"}},
      {"lpOutputOrder", {{}, "lpOutputOrder=2"}},
      {"Sort_Check", {{}, "Sort_Check=0"}},
      {"Collate_Check", {{}, "Collate_Check=1"}},
      {"Punch_Check", {{}, "Punch_Check=1"}},
      {"lpPunch", {{"Punch_Check=1"}, "lpPunch=2"}},
      {"Front_Check", {{}, "Front_Check=1"}},
      {"lpFrontCover", {{"Front_Check=1"}, "lpFrontCover=3"}},
      {"Back_Check", {{}, "Back_Check=1"}},
      {"lpBackCover", {{"Back_Check=1"}, "lpBackCover=3"}},
      {"lpFrontCoverTray", {{"Front_Check=1"}, "lpFrontCoverTray=2"}},
      {"lpBackCoverTray", {{"Back_Check=1"}, "lpBackCoverTray=2"}},
      {"FrontCoverSheet_Check", {{}, "FrontCoverSheet_Check=1"}},
      {"lpFrontPITray", {{"FrontCoverSheet_Check=1"}, "lpFrontPITray=2"}},
      {"BackCoverSheet_Check", {{}, "BackCoverSheet_Check=1"}},
      {"lpBackPITray", {{"BackCoverSheet_Check=1"}, "lpBackPITray=2"}},
      {"CenterFinish_Check", {{"POD_Check=1"}, "CenterFinish_Check=1"}},
      {"lpCenterFinish",
       {{"POD_Check=1", "POD_Booklet_Check=1", "lpPOD_Booklet=1", "CenterFinish_Check=1", "lpCenterFinish=1"},
        "lpCenterFinish=2"}},
      {"WaitMode_Check", {{"POD_Check=1"}, "WaitMode_Check=1"}},
      {"ImageShift_Check", {{"POD_Check=1"}, "ImageShift_Check=1"}},
      {"lpWidePaperPos", {{"lpOutputPaper=8200"}, "lpWidePaperPos=1"}},
      {"lpResolution", {{}, "lpResolution=400"}},
      {"Density", {{}, "Density=2"}},
      {"lpSmoothing", {{}, "lpSmoothing=2"}},
  };
  std::ofstream(m.path("page.txt")) << "page\n";
  // Each key's job with it set, and each job of what the keys need (printed once for the keys that need the same).
  std::vector<const zt::KeyWords*> rows;
  std::vector<std::string> baseOf;                        // the job of what each row's key needs
  std::map<std::vector<std::string>, std::string> bases;  // by what the keys need
  std::vector<std::vector<std::string>> runs;
  auto print = [&](const std::vector<std::string>& sets, const std::string& out) {
    runs.push_back({"print", "--printer", "ZD", "--yes", "-o", m.path(out)});
    for (const std::string& set : sets) runs.back().insert(runs.back().end(), {"--set", set});
    runs.back().push_back(m.path("page.txt"));
    return m.path(out);
  };
  for (const zt::KeyWords& row : zt::kKeyWords) {
    if (!*row.variable) continue;
    const auto c = cases.find(row.key);
    if (c == cases.end()) {
      ADD_FAILURE() << row.key << " names " << row.variable << ": give it a case here";
      continue;
    }
    rows.push_back(&row);
    const std::vector<std::string>& needs = c->second.first;
    if (!bases.count(needs)) bases[needs] = print(needs, "base" + std::to_string(bases.size()));
    baseOf.push_back(bases[needs]);
    std::vector<std::string> sets = needs;
    sets.push_back(c->second.second);
    print(sets, row.key);
  }
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (const ZtResult& run : r) EXPECT_EQ(run.status, 0) << run.err;
  const auto line = PjlLine;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]->key);
    const std::string set = line(ReadWholeFile(m.path(rows[i]->key)), rows[i]->variable);
    EXPECT_FALSE(set.empty()) << rows[i]->variable;
    EXPECT_NE(set, line(ReadWholeFile(baseOf[i]), rows[i]->variable));
  }
}

// The words of --set name a paper by its code: where they name a
// user-defined paper alone, it is user paper 10 by its one name
// (kUserPaper10), and the user papers 1..9 as their range.
// The names offered for a misspelt one: a letter added, left out or changed,
// or two neighbours swapped, is one edit each; a name beginning with what was
// typed comes after the near ones; a very long word is offered nothing.
TEST(KeyWords, NearestNamesCountEditsAndSkipTextsFarApartInLength) {
  const struct {
    const char *a, *b;
    size_t edits;
  } pairs[] = {{"Copies", "Copies", 0}, {"Copeis", "Copies", 1}, {"Cpies", "Copies", 1}, {"Coppies", "Copies", 1},
               {"", "abc", 3},          {"abc", "", 3},           {"kitten", "sitting", 3}, {"ab", "ba", 1}};
  for (const auto& p : pairs) EXPECT_EQ(zt::EditDistance(p.a, p.b), p.edits) << p.a << " / " << p.b;
  const std::vector<std::string> names = {"Copies", "Collate", "lpOutputPaper"};
  EXPECT_EQ(zt::NearestNames("Copeis", names, 2), std::vector<std::string>{"Copies"});
  EXPECT_EQ(zt::NearestNames("lpOut", names, 1), std::vector<std::string>{"lpOutputPaper"});
  EXPECT_TRUE(zt::NearestNames(std::string(100000, 'C'), names, 25000).empty());
  // What the length bound saves: a word pasted long is compared with no name far shorter. Without it,
  // kKeys names against a word of kLong bytes fill kLong times the names' bytes of edit table each.
  constexpr size_t kKeys = 400, kLong = 1 << 16;
  std::vector<std::string> keys;
  for (size_t i = 0; i < kKeys; ++i) keys.push_back("lpSetting" + std::to_string(i));
  const size_t before = zt::EditCellsFilled();
  EXPECT_TRUE(zt::NearestNames(std::string(kLong, 'C'), keys, 2).empty());
  EXPECT_EQ(zt::EditCellsFilled() - before, 0u);
  // Names within the bound are compared, each once as folded and once as typed.
  EXPECT_EQ(zt::NearestNames("lpSettin", {"lpSetting"}, 2), std::vector<std::string>{"lpSetting"});
  EXPECT_EQ(zt::EditCellsFilled() - before, 2u * 8 * 9);
}

TEST(KeyWords, TheWordsNameUserPaper10ByItsCode) {
  std::vector<std::string> texts;
  for (const KeyNeeds& row : kKeyNeeds) texts.insert(texts.end(), {row.needs, row.with});
  for (const ChoiceWith& row : kChoicesWith) texts.push_back(std::string(row.key) + "=" + std::to_string(row.value));
  for (const zt::DialogValue& row : zt::kDialogValues) texts.push_back(row.instead);
  for (const zt::UnsettableSetting& row : zt::kUnsettableSettings) texts.insert(texts.end(), {row.why, row.instead});
  for (const zt::UiOnlySetting& row : zt::kUiOnlySettings) texts.push_back(row.why);
  const std::regex paper("(lpMediaSize|lpOutputPaper)=([0-9]+)(\\.\\.([0-9]+))?");
  size_t userPaper10 = 0;
  for (const std::string& text : texts)
    for (std::sregex_iterator it(text.begin(), text.end(), paper), end; it != end; ++it) {
      SCOPED_TRACE(text);
      const int code = std::stoi((*it)[2]);
      if ((*it)[4].matched) {
        EXPECT_EQ(code, GetUdPaperCode(1));
        EXPECT_EQ(std::stoi((*it)[4]), GetUdPaperCode(9));
        continue;
      }
      const auto row = std::find_if(kPaperTableStatic.begin(), kPaperTableStatic.end(),
                                    [&](const PaperEntry& e) { return e.code == code; });
      if (row == kPaperTableStatic.end() || std::u16string(row->shortCode) != u"USERDEF") continue;
      EXPECT_EQ(code, kUserPaper10);
      ++userPaper10;
    }
  EXPECT_GE(userPaper10, 4u);
}

// Each English word of a value gives that value: a job printed with it says
// on the line of the key's variable what the row says the value prints, and
// the value is a choice the key's list offers (a value it does not is
// refused).
TEST_F(KeysAsTyped, EachWordOfAValuePrintsItsLine) {
  InstallUnits();
  // What a key (or one value of it) needs before its value counts.
  const std::map<std::string, std::vector<std::string>> base = {
      {"lpDuplex", {"Duplex_Check=1"}},
      {"lpStaple", {"Staple_Check=1"}},
      {"lpPunch", {"Punch_Check=1"}},
      {"lpFrontCoverTray", {"Front_Check=1"}},
      {"lpBackCoverTray", {"Back_Check=1"}},
      {"lpOutputTray=4", {"POD_Check=1", "POD_Booklet_Check=1", "CenterFinish_Check=1", "lpCenterFinish=1"}},
  };
  std::ofstream(m.path("page.txt")) << "page\n";
  struct Run {
    const zt::ValueWords* row;
    std::string word;
  };
  std::vector<Run> made;
  std::vector<std::vector<std::string>> runs;
  for (const zt::ValueWords& row : zt::kValueWords) {
    auto words = base.find(std::string(row.key) + "=" + std::to_string(row.value));
    if (words == base.end()) words = base.find(row.key);
    for (const char* at = row.words; *at;) {
      const size_t len = std::strcspn(at, " ");
      made.push_back({&row, std::string(at, len)});
      runs.push_back({"print", "--printer", "ZD", "--yes", "-o", m.path("job" + std::to_string(runs.size()))});
      if (words != base.end())
        for (const std::string& set : words->second) runs.back().insert(runs.back().end(), {"--set", set});
      runs.back().insert(runs.back().end(), {"--set", std::string(row.key) + "=" + made.back().word, m.path("page.txt")});
      at += len + (at[len] == ' ');
    }
  }
  const std::vector<ZtResult> r = RunZtAll(m, runs);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(std::string(made[i].row->key) + "=" + made[i].word);
    ASSERT_EQ(r[i].status, 0) << r[i].err;
    const char* variable = "";
    for (const zt::KeyWords& k : zt::kKeyWords)
      if (!std::strcmp(k.key, made[i].row->key)) variable = k.variable;
    ASSERT_TRUE(*variable) << "a key with words of its values names the variable it prints";
    EXPECT_EQ(PjlLine(ReadWholeFile(m.path("job" + std::to_string(i))), variable),
              "@PJL SET " + std::string(variable) + " = " + made[i].row->printed);
  }
}

// A key that no control of the item table shows is captioned by the texts
// that name it on its page, in the listing and in --explain, and is found by
// that caption.
TEST_F(KeysAsTyped, KeysThePagesDrawThemselvesHaveTheirCaptions) {
  InstallUnits();
  const std::vector<ZtResult> r = RunZtAll(
      m, {{"settings", "list", "--printer", "ZD", "Intensity"},
          {"settings", "list", "--printer", "ZD", "明暗"},
          {"devmode", "--printer", "ZD", "--explain", "--set", "Intensity=1", "--set", "FrontCoverSheet_Check=1",
           "--set", "lpFrontPITray=2", "-o", m.path("x.dm")}});
  EXPECT_TRUE(Has(r[0].out, "Intensity=0  \"明暗\"\n")) << r[0].out;
  EXPECT_EQ(ListedKeys(r[1].out), std::vector<std::string>{"Intensity"}) << r[1].out;
  EXPECT_EQ(r[2].status, 0) << r[2].err;
  EXPECT_TRUE(Has(r[2].out, "明暗 (Intensity): 1  [default: 0]\n")) << r[2].out;
  EXPECT_TRUE(Has(r[2].out, "PI ｶﾊﾞｰｼｰﾄ 表ｶﾊﾞｰ (lpFrontPITray): 2 (インサータ 2)")) << r[2].out;
}

}  // namespace
