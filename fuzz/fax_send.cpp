// What a fax job sends: the destination list as the graphics module hands it
// back, the send date, the receiver set-up of the job's DEVMODE and the cover
// sheet's stored settings, split into batches and drawn as each batch's cover
// page on a printer DC of the installed driver (the cover sheet switched on,
// as other models have it).
//
// Input: the DEVMODE's cover-sheet switch bytes (from FaxCover_Subject on,
// receiver set-up and personal among them) and its send-time switch, the send date (five 16-bit words), the
// stored cover style, zoom and logo position (32 bits each), three stored
// texts (a length byte each, then that many UTF-16 units), then the destination list
// (a 32-bit count and 180-byte records) as the rest.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_machine.h"
#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/option_engine.h"
#include "settings/oswrap.h"
#include "ui/entry/docevent.h"
#include "ui/entry/faxcover.h"
#include "ui/entry/faxsend.h"
#include "win/advapi32.h"
#include "win/platui.h"

namespace {

// Enough batches to reach the split's edges without drawing a hundred pages.
constexpr uint32_t kMaxBatches = 3;

void StoreCoverSettings(ztfuzz::Input& in) {
  WCHAR key[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(key, ztfuzz::PrinterName(), u"Fax Cover Sheet", nullptr)) return;
  HKEY k = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
    return;
  for (const char16_t* name : {u"Style", u"Zoom", u"XPosition", u"YPosition"}) {
    const DWORD v = in.U32();
    RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  }
  for (const char16_t* name : {u"Subject", u"SenderName", u"Text"}) {
    const std::vector<uint8_t> bytes = in.Bytes(2 * size_t{in.U8()});
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
  RegCloseKey(k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  ztfuzz::Input in(data, size);
  std::vector<uint8_t> switches = in.Bytes(kCoverSwitches);
  switches.resize(kCoverSwitches);
  const uint8_t sendTimeSet = in.U8();
  FaxSendDate date{};
  for (uint16_t& w : date.w) w = in.U16();
  StoreCoverSettings(in);
  std::vector<uint8_t> list = in.Rest();
  list.resize(4 + sizeof(DestRecord) * kDestListMax);

  DriverDevmode dm;
  std::memcpy(&dm, ztfuzz::InstalledDefault().data(), sizeof dm);
  dm.ext.lpOutput = 1;  // fax
  HDC dc = ztfuzz::CreatePrinterDc(&dm.pub);
  if (!dc) return 0;
  OverrideFeature(FEATURE_FAX_COVER, 1);
  DOCINFOW doc{sizeof doc, u"Fax", ztfuzz::JobFile(), nullptr, 0};
  uint8_t* record = StartDocW(dc, &doc) > 0 ? FetchJobSettings(dc) : nullptr;
  if (record) {
    uint8_t* job = record + kJobRecordDevmodeOffset;
    std::memcpy(job + DM_OFFSET(ext.FaxCover_Subject), switches.data(), switches.size());
    job[DM_OFFSET(ext.option72Flag)] = sendTimeSet;
    const uint8_t setup = job[DM_OFFSET(ext.FaxCover_ReceiveSetup)];
    const uint8_t personal = job[DM_OFFSET(ext.FaxCover_ReceivePersonal)];
    auto* dests = new DestRecordWArray;
    BuildDestArray(list.data(), dests);
    const uint32_t n = dests->count ? dests->count : 1;
    const uint32_t batches = std::min(FaxBatchCount(setup, personal, n), kMaxBatches);
    for (uint32_t b = 0; b < batches; ++b) {
      uint32_t first = 0, end = 0;
      FaxBatchRange(setup, personal, n, b, &first, &end);
      PrintFaxCoverPage(record, dc, dests, first, end, &date);
    }
    delete dests;
    FreeEscRecord(record);
  }
  AbortDoc(dc);
  OverrideFeature(FEATURE_FAX_COVER, -1);
  DeleteDC(dc);
  ztfuzz::RemoveJobFile();
  return 0;
}
