// The printer's ten user-defined paper sizes: the list in memory, its field
// access for the settings-file and default-table code, and its printer data
// "UDPaper1" .. "UDPaper10".
#include "settings/udpaper.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "settings/option_engine.h"
#include "settings/uiparam.h"

namespace {

// Built at compile time; the rows differ only in the name id, from 21550 for paper 1 to 21559 for
// paper 10.
constexpr std::array<UdPaperDefault, kUdPaperCount> kFactory = [] {
  std::array<UdPaperDefault, kUdPaperCount> t{};
  for (int i = 0; i < kUdPaperCount; ++i)
    t[i] = {kUdPaperFactoryWidth, kUdPaperFactoryLength, kUdPaperFactoryUnit, 0,
            kUdPaperFactoryNameId + static_cast<uint32_t>(i)};
  return t;
}();

bool Enabled() { return IsListEnabled(kUdPaperListId) != 0; }

}  // namespace

const UdPaperDefault* GetUdPaperDefaults(void) { return kFactory.data(); }

int UdPaperGetField(uint16_t item, int index, uint8_t** addr, uint32_t* size, uint16_t* type, UdPaperList* list) {
  if (!Enabled()) return 1;
  if (!list || item < kUdItemList || item > kUdItemName) return 0;
  // The whole-list item takes no index, so a value outside 0..9 is refused for the field items
  // only.
  if (item != kUdItemList && (index < 0 || index >= kUdPaperCount)) return 0;
  // Start of the list, kept as the address for kUdItemList; the field items replace it.
  uint8_t* at = reinterpret_cast<uint8_t*>(list);
  uint32_t n = 0;
  uint16_t t = 0;
  if (item == kUdItemList) {
    n = sizeof(UdPaperList);
    t = FT_BLOCK;
  } else {
    UdPaperEntry& e = list->entry[index];
    switch (item) {
      case kUdItemWidth: at = e.width.b, n = 4, t = FT_U32A; break;
      case kUdItemLength: at = e.length.b, n = 4, t = FT_U32A; break;
      case kUdItemUnit: at = e.unit.b, n = 2, t = FT_I16; break;
      // Only the name is left here, as the range test above admits nothing past kUdItemName.
      default: at = e.name.b, n = sizeof(e.name), t = FT_TEXT; break;
    }
  }
  if (addr) *addr = at;
  if (size) *size = n;
  if (type) ImgPutU16(type, 0, static_cast<uint16_t>(t & 0xFF));  // the type byte and a zero byte
  return 1;
}

int UdPaperGetValue(uint16_t item, void* buffer, uint32_t* sizeCell, uint16_t wantType, int index, uint8_t** addr,
                    uint32_t* size, uint16_t* type, UdPaperList* list) {
  // Tested before UdPaperGetField, which answers 1 without filling its outputs when the list is
  // off; the copy would then run on a null address.
  if (!Enabled()) return -1;
  uint8_t* at = nullptr;
  uint32_t n = 0;
  uint16_t t = 0;
  if (!UdPaperGetField(item, index, &at, &n, &t, list)) return -1;
  if (addr) *addr = at;
  if (size) *size = n;
  if (type) *type = t;
  return CopyTypedValueOut(at, n, buffer, sizeCell, t, wantType);
}

uint32_t UdPaperCopy(UdPaperList* dst, const UdPaperList* src) {
  if (!Enabled()) return 0;
  if (!dst || !src) return 1;
  // memcpy must not get overlapping blocks, so a list copied onto itself is left as it is and
  // still reports 440 bytes.
  if (dst != src) std::memcpy(dst, src, sizeof(UdPaperList));
  return sizeof(UdPaperList);
}
