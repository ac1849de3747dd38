// The send-time date, the batch split of a fax job and the destination-list
// upload against the logging graphics module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "settings/escapes.h"
#include "settings/option_engine.h"
#include "settings/oswrap.h"
#include "ui/entry/docevent.h"
#include "ui/entry/faxsend.h"
#include "ui/escdrv_fixture.h"
#include "ui/storage/faxtemp.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace {

SYSTEMTIME At(int y, int mo, int d, int h, int mi) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  return t;
}

TEST(FaxSend, NextDateForTime) {
  struct Case {
    SYSTEMTIME now;
    int y, mo, d;
  } cases[] = {
      {At(2025, 6, 10, 9, 30), 2025, 6, 10},   // the current minute is still today
      {At(2025, 6, 10, 9, 29), 2025, 6, 10},
      {At(2025, 6, 10, 8, 59), 2025, 6, 10},
      {At(2025, 6, 10, 9, 31), 2025, 6, 11},
      {At(2025, 6, 10, 10, 0), 2025, 6, 11},
      {At(2025, 12, 31, 23, 0), 2026, 1, 1},
      {At(2024, 2, 28, 12, 0), 2024, 2, 29},
      {At(2023, 2, 28, 12, 0), 2023, 3, 1},
      {At(2024, 2, 29, 12, 0), 2024, 3, 1},
      {At(2025, 4, 30, 12, 0), 2025, 5, 1},
      {At(2025, 8, 31, 12, 0), 2025, 9, 1},
      {At(2025, 8, 30, 12, 0), 2025, 8, 31},
  };
  for (const Case& c : cases) {
    FaxSendDate out{};
    ComputeNextDateForTime(9, 30, &c.now, &out);
    EXPECT_EQ((std::vector<int>{out.w[0], out.w[1], out.w[2], out.w[3], out.w[4]}),
              (std::vector<int>{c.y, c.mo, c.d, 9, 30}))
        << c.now.wYear << "-" << c.now.wMonth << "-" << c.now.wDay << " " << c.now.wHour << ":" << c.now.wMinute;
  }
  for (int y : {1900, 2100, 2023}) EXPECT_FALSE(IsLeapYear(y)) << y;
  for (int y : {2000, 2024}) EXPECT_TRUE(IsLeapYear(y)) << y;
}

TEST(FaxSend, BatchesSplitTheDestinations) {
  auto ranges = [](uint8_t setup, uint8_t personal, uint32_t n) {
    std::vector<std::pair<uint32_t, uint32_t>> r;
    for (uint32_t i = 0, k = FaxBatchCount(setup, personal, n); i < k; ++i) {
      uint32_t a = 0, b = 0;
      FaxBatchRange(setup, personal, n, i, &a, &b);
      r.emplace_back(a, b);
    }
    return r;
  };
  using R = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(ranges(1, 0, 250), (R{{0, 100}, {100, 200}, {200, 250}}));
  EXPECT_EQ(ranges(1, 0, 100), (R{{0, 100}}));
  R ones = ranges(1, 1, 250);
  ASSERT_EQ(ones.size(), 250u);
  EXPECT_EQ(ones.front(), (std::pair<uint32_t, uint32_t>{0, 1}));
  EXPECT_EQ(ones.back(), (std::pair<uint32_t, uint32_t>{249, 250}));
  EXPECT_EQ(ranges(1, 7, 250), (R{{0, 250}}));
  EXPECT_EQ(ranges(0, 1, 250), (R{{0, 250}}));
}

// A fax job sent with job files against the logging graphics module.
class FaxJob : public zttest::EscDrvTest {
 protected:
  void Answer(ULONG code, const std::vector<uint8_t>& bytes) {
    Fn<void (*)(ULONG, const uint8_t*, size_t)>("StubDrvAnswer")(code, bytes.data(), bytes.size());
  }
  std::vector<std::string> Lines(ULONG code) {
    char h[16];
    snprintf(h, sizeof h, "esc %08x", code);
    std::vector<std::string> out;
    std::istringstream in(Fn<const char* (*)()>("StubDrvLog")());
    for (std::string l; std::getline(in, l);)
      if (l.rfind(h, 0) == 0) out.push_back(l.substr(std::string(h).size()));
    return out;
  }
  int Event(int code) { return HandleFaxEvent(printer, hdc, code, 0, nullptr, 0, nullptr); }
};

// Three destinations, one batch each: a batch file per destination and the
// common file are made and recorded, each batch gets its range, and the end
// of the document deletes every file and empties the record.
TEST_F(FaxJob, BatchFilesLiveFromFirstPageToEndOfDocument) {
  std::vector<uint8_t> status(kEscFaxStatusBytes);
  status[0] = 1;  // fax
  status[1] = 1;  // job files
  status[4] = 3;  // destinations
  Answer(ESC_FAX_GET_STATUS, status);
  Answer(ESC_FAX_GET_CONFIRM_TEXT, std::vector<uint8_t>(kEscConfirmTextBytes));
  record[6456 + 2310] = 1;
  record[6456 + 2311] = 1;
  ImgPutU32(state, 2512, 3);
  PlatUiQueueMessageBoxAnswer(IDOK);

  ASSERT_EQ(Event(DOCUMENTEVENT_STARTPAGE), 1);
  EXPECT_EQ(PlatUiMessageBoxCount(), 1u);
  EXPECT_EQ(Lines(ESC_FAX_SET_BATCH_COUNT), std::vector<std::string>{" in=4 =3"});
  EXPECT_EQ(Lines(ESC_FAX_SET_BATCH_FIRST), (std::vector<std::string>{" in=4 =0", " in=4 =1", " in=4 =2"}));
  EXPECT_EQ(Lines(ESC_FAX_SET_BATCH_END), (std::vector<std::string>{" in=4 =1", " in=4 =2", " in=4 =3"}));
  EXPECT_EQ(Lines(ESC_FAX_SELECT_OUTPUT).back(), " in=1 =2");

  ASSERT_EQ(FcsTempReadCount(name, 0), 4u);
  std::vector<std::u16string> files;
  for (DWORD i = 0; i < 4; ++i) {
    WCHAR path[kFcsTempNameUnits] = {};
    ASSERT_EQ(FcsTempReadName(name, i, path), ERROR_SUCCESS);
    files.push_back(path);
    EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(files.back().find(i < 3 ? u"\\spool\\PRINTERS\\qmc" : u"\\spool\\PRINTERS\\qmj"),
              std::u16string::npos);
  }

  // The graphics module keeps the folder and the names it was given.
  const size_t cut = files[0].rfind(u'\\') + 1;
  ImgPutText(state, 20516, 260, files[0].substr(0, cut).c_str());
  for (size_t i = 0; i < 3; ++i) ImgPutText(state, 21096 + 60 * i, 30, files[i].substr(cut).c_str());
  ImgPutText(state, 21036, 30, files[3].substr(cut).c_str());
  ImgPutU32(state, 2276, 3);
  ASSERT_EQ(Event(DOCUMENTEVENT_ENDDOCPOST), 1);
  for (const std::u16string& f : files) EXPECT_EQ(GetFileAttributesW(f.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Lines(ESC_FAX_CLEAR_BATCH_FILE).size(), 3u);
  EXPECT_EQ(Lines(ESC_FAX_CLEAR_COMMON_FILE).size(), 1u);
  EXPECT_EQ(FcsTempReadCount(name, 0), 0u);
}

// Cancelling the confirmation drops the destinations and the job prints.
TEST_F(FaxJob, CancelledConfirmationDropsTheDestinations) {
  std::vector<uint8_t> status(kEscFaxStatusBytes);
  status[0] = 1;
  status[4] = 2;
  Answer(ESC_FAX_GET_STATUS, status);
  Answer(ESC_FAX_GET_CONFIRM_TEXT, std::vector<uint8_t>(kEscConfirmTextBytes));
  PlatUiQueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(Event(DOCUMENTEVENT_STARTPAGE), 1);
  EXPECT_EQ(Lines(ESC_FAX_DROP_DESTINATIONS).size(), 1u);
  EXPECT_EQ(FcsTempReadCount(name, 0), 0u);
}

// With the cover sheet switched on (a feature of other models), every batch
// begins with its cover page: the job switched to the cover page's set-up,
// the sheet drawn in the printer's style with the batch's destination, and
// the job's own set-up back.
TEST_F(FaxJob, EveryBatchBeginsWithItsCoverPage) {
  OverrideFeature(FEATURE_FAX_COVER, 1);
  WCHAR key[kPrinterKeyPathUnits];
  ASSERT_TRUE(BuildPrinterKeyPath(key, name, u"Fax Cover Sheet", nullptr));
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  DWORD style = 5;  // western, year first
  RegSetValueExW(k, u"Style", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&style), sizeof style);
  RegCloseKey(k);

  std::vector<uint8_t> status(kEscFaxStatusBytes);
  status[0] = 1;
  status[1] = 1;
  status[4] = 2;
  Answer(ESC_FAX_GET_STATUS, status);
  Answer(ESC_FAX_GET_CONFIRM_TEXT, std::vector<uint8_t>(kEscConfirmTextBytes));
  ImgPutText(record, 6456, 32, name);
  for (size_t sw : {2307u, 2310u, 2311u, 2312u}) record[6456 + sw] = 1;  // name, list, one per batch, fax number
  ImgPutU32(state, 2512, 2);
  std::memcpy(state + 2516, "Ito", 3);
  std::memcpy(state + 2516 + 44, "0312345678", 10);
  std::memcpy(state + 2516 + 180, "Sato", 4);
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = u"Cover";
  ASSERT_GT(StartDocW(hdc, &doc), 0);
  PlatUiQueueMessageBoxAnswer(IDOK);
  ASSERT_EQ(Event(DOCUMENTEVENT_STARTPAGE), 1);
  OverrideFeature(FEATURE_FAX_COVER, -1);
  AbortDoc(hdc);

  EXPECT_EQ(Lines(ESC_FAX_SET_PAGE_STATE).size(), 4u);  // to the cover page and back, per batch
  std::string log = Fn<const char* (*)()>("StubDrvLog")();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n') > 0, true);
  size_t first = log.find("text FACSIMILE");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("text FACSIMILE", first + 1), std::string::npos);
  EXPECT_NE(log.find("text Ito "), std::string::npos);
  EXPECT_NE(log.find("text Fax:0312345678"), std::string::npos);
  EXPECT_NE(log.find("text Sato "), std::string::npos);
  EXPECT_LT(log.find("text Ito "), log.find("text Sato "));
}

}  // namespace
