// A resource module with chosen contents for tests: it stands in for
// ZT735SR1.DLL where a test needs edge texts (boundary ids, over-long texts,
// enough text to grow a cache) or a damaged picture.
#include <string>
#include <vector>

#include "win/resource.h"

namespace {

struct Table {
  std::vector<std::u16string> texts;
  std::vector<std::vector<uint8_t>> blobs;
  std::vector<PLAT_RESOURCE> rows;

  Table() {
    texts.reserve(400);
    std::vector<DWORD> ids;
    auto add = [&](DWORD id, std::u16string t) { ids.push_back(id); texts.push_back(std::move(t)); };
    add(20000, u"first");
    add(64000, u"last");
    add(21200, u"hidden");
    add(19999, u"below");
    add(64001, u"above");
    add(30000, std::u16string(999, u'a'));   // longest text handed out
    add(30001, std::u16string(1000, u'b'));  // too long for the cache
    add(30002, std::u16string(2500, u'c'));  // longer than any load buffer
    // 300 texts of 900 units: well over the first pool block.
    for (DWORD i = 0; i < 300; ++i) add(40000 + i, std::u16string(900, static_cast<char16_t>(u'A' + i % 26)));
    for (size_t i = 0; i < ids.size(); ++i)
      rows.push_back({PLAT_RT_STRING, ids[i], texts[i].data(), static_cast<DWORD>(texts[i].size() * 2)});

    // The build id of another build of the user-interface code (the front
    // end refuses this module in place of its ZT735UI1.DLL).
    static const char kOtherBuild[] = "another build of the driver";
    rows.push_back({PLAT_RT_RCDATA, 1, kOtherBuild, static_cast<DWORD>(sizeof kOtherBuild - 1)});

    // Bitmap 100: a 2 x 2 24-bit picture (top-left red, others white).
    std::vector<uint8_t> good(40 + 2 * 8, 0);
    good[0] = 40; good[4] = 2; good[8] = 2; good[12] = 1; good[14] = 24;
    const uint8_t px[2][6] = {{255, 255, 255, 255, 255, 255}, {0, 0, 255, 255, 255, 255}};  // bottom row first
    for (int r = 0; r < 2; ++r)
      for (int b = 0; b < 6; ++b) good[40 + r * 8 + b] = px[r][b];
    blobs.push_back(good);
    // Bitmap 101: a header claiming more pixels than there are.
    std::vector<uint8_t> bad = good;
    bad[4] = 200;
    blobs.push_back(bad);
    // Bitmap 102: too short for a header.
    blobs.push_back(std::vector<uint8_t>(12, 0));
    rows.push_back({PLAT_RT_BITMAP, 100, blobs[0].data(), static_cast<DWORD>(blobs[0].size())});
    rows.push_back({PLAT_RT_BITMAP, 101, blobs[1].data(), static_cast<DWORD>(blobs[1].size())});
    rows.push_back({PLAT_RT_BITMAP, 102, blobs[2].data(), static_cast<DWORD>(blobs[2].size())});
    rows.push_back({PLAT_RT_ICON, 100, blobs[0].data(), static_cast<DWORD>(blobs[0].size())});
    // Bitmaps 103 and 104: made when first asked for (104 cannot be made).
    rows.push_back({PLAT_RT_BITMAP, 103, nullptr, static_cast<DWORD>(good.size())});
    rows.push_back({PLAT_RT_BITMAP, 104, nullptr, static_cast<DWORD>(good.size())});
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

PLAT_RESOURCE g_made{};
int g_makes = 0;

}  // namespace

ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceTable(DWORD* count) {
  const Table& table = TheTable();
  if (count) *count = static_cast<DWORD>(table.rows.size());
  return table.rows.data();
}

// Row 103 is the picture of bitmap 100; TestResMakes answers how often the
// platform asked for a row to be made.
ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceMake(DWORD index) {
  Table& table = TheTable();
  if (index >= table.rows.size() || table.rows[index].id != 103) return nullptr;
  if (!g_made.data) g_made = {PLAT_RT_BITMAP, 103, table.blobs[0].data(), static_cast<DWORD>(table.blobs[0].size())};
  ++g_makes;
  return &g_made;
}

ZT_DLLEXPORT int TestResMakes() { return g_makes; }
