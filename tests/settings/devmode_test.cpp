// The DEVMODE image: fields land on their fixed bytes, little-endian, at odd
// offsets too, and texts are cut and terminated within their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "settings/devmode.h"

namespace {

TEST(DriverDevmode, FieldsAreWrittenLittleEndianAtTheirOffsets) {
  std::vector<uint8_t> bytes(kDmTotalSize + 1, 0);
  // Place the image at an odd address: every access must still be byte-wise.
  auto* dm = reinterpret_cast<DriverDevmode*>(bytes.data() + 1);
  const uint8_t* b = bytes.data() + 1;

  dm->pub.dmDriverExtra = kDmDriverExtra;
  dm->ext.lpOutputTray = 0x1234;          // 1545
  dm->ext.destListId = 0xA1B2C3D4u;       // 2211
  dm->base.printableArea[2] = -2;         // 791 + 8
  dm->base.lpFontSubTable = 0;            // 1412
  dm->ext.lpResolution = 600;             // 2565

  EXPECT_EQ(ImgGetU16(b, 70), 2395);
  EXPECT_EQ(b[1545], 0x34);
  EXPECT_EQ(b[1546], 0x12);
  EXPECT_EQ(ImgGetU32(b, 2211), 0xA1B2C3D4u);
  EXPECT_EQ(ImgGetI32(b, 799), -2);
  EXPECT_EQ(DmExtGetU16(b + kDmExtOffset, DM_OFFSET(ext.lpResolution)), 600);
  EXPECT_EQ(DmPrivGetU32(b + kDmPrivateOffset, DM_OFFSET(ext.destListId)), 0xA1B2C3D4u);

  DmExtPutU8(bytes.data() + 1 + kDmExtOffset, DM_OFFSET(ext.lpDuplex), 3);
  EXPECT_EQ(dm->ext.lpDuplex, 3);
  EXPECT_EQ(bytes[0], 0);  // nothing before the image was touched
}

TEST(DriverDevmode, TextFieldsAreCutAndTerminatedInsideTheField) {
  DriverDevmode dm;
  std::memset(&dm, 0xEE, sizeof dm);
  dm.ext.confidentialId.Set(u"ABCDEFGHIJKLMN");  // 11 units: 10 and a terminator
  EXPECT_EQ(dm.ext.confidentialId.Str(), u"ABCDEFGHIJ");
  EXPECT_EQ(dm.ext.confidentialId.Unit(10), 0);
  EXPECT_EQ(dm.ext.confidentialPassword.Unit(0), 0xEEEE);  // the next field is untouched

  dm.ext.userName.Set(u"ab");
  WCHAR out[4];
  EXPECT_EQ(dm.ext.userName.Get(out, 4), 2u);
  EXPECT_EQ(std::u16string(out), u"ab");
  EXPECT_EQ(dm.ext.userName.Unit(65), 0);  // the rest of the field is cleared

  dm.ext.userName.Set(nullptr);
  EXPECT_EQ(dm.ext.userName.Str(), u"");
  EXPECT_EQ(dm.ext.userName.Get(out, 0), 0u);
}

}  // namespace
