// What a list's caption says is what the job prints: the N-up captions count
// the pages each printed sheet takes, and a punch position chosen on the
// Setup page by its caption punches the side the caption names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::SettingCaption;
using zttest::ZtResult;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// Sixteen pages printed with each N-up layout: the number its caption names
// is the number of pages each sheet of the job carries.
TEST(CaptionsJob, NupCaptionsCountThePagesOfEachPrintedSheet) {
  zttest::TempMachine m{false};
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  std::string pages;
  for (int i = 0; i < 16; ++i) pages += "page\nrect 300 300 900 900\n";
  for (int layout : {8, 10, 5, 6, 7}) {
    const std::string caption = SettingCaption(m, "ZD", "lpLayout", layout);
    ASSERT_FALSE(caption.empty()) << layout;
    const int perSheet = std::stoi(caption);  // the caption starts with the count
    ZtResult r;
    const std::string job = zttest::PrintScript(
        m, "ZD", pages, {"Layout_Check2=1", "Nup_Check=1", "lpLayout=" + std::to_string(layout) + " (" + caption + ")"}, &r);
    ASSERT_FALSE(job.empty()) << r.err;
    EXPECT_EQ(Count(job, "prn;\n"), static_cast<size_t>((16 + perSheet - 1) / perSheet))
        << "lpLayout " << layout << " \"" << caption << "\"";
  }
}

// On a printer with a finisher and a punch unit, each punch position chosen
// in the Setup page's list by its caption prints PUNCH on the side that the
// caption names, and names no other side.
TEST(CaptionsJob, APunchPositionChosenByItsCaptionPunchesThatSide) {
  zttest::TempMachine m{false};
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{2325, 2}, {2340, 2}}));  // finisher, punch unit
  const struct {
    const char* pjl;
    const char16_t* word;
  } kSides[] = {{"LEFT", u"左"}, {"TOP", u"上"}, {"RIGHT", u"右"}};
  auto utf8 = [](const char16_t* w) {
    std::string out;
    for (; *w; ++w) {
      out += static_cast<char>(0xE0 | (*w >> 12));
      out += static_cast<char>(0x80 | ((*w >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (*w & 0x3F));
    }
    return out;
  };
  for (int value : {1, 2, 3}) {
    const std::string caption = SettingCaption(m, "ZD", "lpPunch", value);
    ASSERT_FALSE(caption.empty()) << value;
    const std::string script = m.root() + "/punch.txt";
    std::ofstream(script, std::ios::binary) << "page 100\nanswer yes\ncheck 136 on\nanswer yes\nselect 137 " << caption
                                            << "\nok\n";
    ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", script, "--store"});
    ASSERT_EQ(r.status, 0) << caption << "\n" << r.err;
    const std::string job = zttest::PrintScript(m, "ZD", "page\n");
    const std::string header = job.substr(0, job.find("@PJL ENTER LANGUAGE"));
    const size_t at = header.find("@PJL SET PUNCH = ");
    ASSERT_NE(at, std::string::npos) << header;
    const std::string side = header.substr(at + 17, header.find('\n', at) - at - 17);
    for (const auto& s : kSides)
      EXPECT_EQ(caption.find(utf8(s.word)) != std::string::npos, side == s.pjl)
          << "\"" << caption << "\" printed PUNCH = " << side;
  }
}

}  // namespace
