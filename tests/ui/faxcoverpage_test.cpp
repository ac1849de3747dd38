// The fax cover sheet: its date forms, the logo bitmap (checked before a byte
// of it is used, and drawn at its scale), every style drawn on a page, and
// the file checks of the logo.
#include "ui/entry/faxcover.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "support/machine.h"
#include "ui/rules/faxcoverfile.h"
#include "ui/storage/lists.h"
#include "uset_fixture.h"
#include "win/kernel32.h"
#include "win/user32.h"
#include "win/wingdi.h"

namespace {

// A 24-bit bottom-up BMP file of one colour.
std::string Bmp(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  // Rows are padded to a multiple of four bytes, as BMP requires: 2 pixels take 6 bytes and are
  // stored in 8, while 100 pixels take 300 and need no padding.
  uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  // The pixels start after a 14-byte file header and a 40-byte info header. A 4 by 2 image takes
  // 54 + 2 * 12 = 78 bytes.
  uint32_t size = 54 + stride * static_cast<uint32_t>(height);
  std::string f(size, '\0');
  auto* p = reinterpret_cast<uint8_t*>(f.data());
  p[0] = 'B';
  p[1] = 'M';
  // Header fields not written here stay zero from the string's fill, which leaves the compression
  // field at 0 (uncompressed) and the colour count at 0.
  ImgPutU32(p, 2, size);
  ImgPutU32(p, 10, 54);
  ImgPutU32(p, 14, 40);
  ImgPutU32(p, 18, static_cast<uint32_t>(width));
  ImgPutU32(p, 22, static_cast<uint32_t>(height));
  ImgPutU16(p, 26, 1);
  ImgPutU16(p, 28, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Row y is counted from the start of the pixel data, so it is the y-th row from the bottom;
      // with a single colour the order makes no difference. Each pixel is stored blue, green, red.
      uint8_t* px = p + 54 + stride * static_cast<uint32_t>(y) + static_cast<uint32_t>(x) * 3;
      px[0] = b;
      px[1] = g;
      px[2] = r;
    }
  return f;
}

// A white 24-bit memory DC of the given size.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  Canvas(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The DC's previous bitmap is kept because the destructor must select it back before deleting
    // ours: GDI does not delete a bitmap that is still selected into a DC.
    old = SelectObject(dc, bmp);
    RECT r{0, 0, w, h};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &r, white);
    DeleteObject(white);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

// Each test gets its own machine, an existing C:\Logos folder and zeroed settings.
class FaxCoverPage : public ::testing::Test {
 protected:
  void SetUp() override {
    StrDllHandle h = nullptr;
    (void)h;
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Logos", nullptr));
  }
  // The layout points at the fixture's settings instead of copying them, so texts set before
  // drawing are seen. The DC, the switches and the logo path stay zero until a test sets them.
  FaxCoverLayout Layout(int style) {
    FaxCoverLayout l{};
    l.style = style;
    l.resolution = 200;
    l.zoom = 100;
    l.textScale = 100;
    l.printWidth = 20492;
    l.printLength = 29192;
    l.settings = &settings;
    return l;
  }
  zttest::TempMachine machine;
  FaxCoverSettings settings{};
};

TEST_F(FaxCoverPage, DateForms) {
  FaxCoverLayout l = Layout(3);
  // Year, month and day go in slots 0, 1 and 3, and slot 2 stays zero. Style 3 puts the month
  // first, style 4 the year.
  l.dateOn = 1;
  l.date[0] = 2024;
  l.date[1] = 3;
  l.date[3] = 5;
  WCHAR text[32];
  FormatCoverDate(&l, text, 32);
  EXPECT_EQ(std::u16string(text), u"03/05/2024");
  l.style = 4;
  FormatCoverDate(&l, text, 32);
  EXPECT_EQ(std::u16string(text), u"2024/03/05");
}

TEST_F(FaxCoverPage, LogoDrawnAtItsScale) {
  zttest::WriteRawFile(u"C:\\Logos\\logo.bmp", Bmp(100, 50, 255, 0, 0));
  Canvas c(400, 200);
  FaxCoverLayout l = Layout(0);
  l.hdc = c.dc;
  l.sw[CSW_IMAGE] = 1;
  // At 300 percent the 100 by 50 logo covers 300 by 150 pixels. (299, 149) is therefore its last
  // pixel, while x = 300 and y = 150 are the first column and row outside it.
  l.textScale = 300;
  std::memcpy(l.logoPath, u"C:\\Logos\\logo.bmp", sizeof(u"C:\\Logos\\logo.bmp"));
  ASSERT_EQ(DrawCoverLogo(&l), 1);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 299, 149), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 300, 100), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 100, 150), RGB(255, 255, 255));
  // Without the image switch, or with a damaged file, nothing is drawn.
  l.sw[CSW_IMAGE] = 0;
  EXPECT_EQ(DrawCoverLogo(&l), 0);
  l.sw[CSW_IMAGE] = 1;
  std::string broken = Bmp(100, 50, 0, 0, 255);
  // One byte less than the headers call for, 15053 instead of 15054, is enough to have the file
  // refused.
  broken.resize(broken.size() - 1);
  zttest::WriteRawFile(u"C:\\Logos\\logo.bmp", broken);
  EXPECT_EQ(DrawCoverLogo(&l), 0);
  // The damaged file is blue, so a pixel still red from the first drawing shows that the refused
  // call painted nothing.
  EXPECT_EQ(GetPixel(c.dc, 10, 10), RGB(255, 0, 0));
}

TEST_F(FaxCoverPage, DamagedBitmapHeadersAreRefused) {
  // The valid file is 78 bytes, 24 of them pixels. Moving the pixel offset to 60 would need 84
  // bytes, and a height of 0x40000000 at 12 bytes a row would wrap to 0 in 32-bit arithmetic.
  const std::string good = Bmp(4, 2, 1, 2, 3);
  struct Case {
    const char* what;
    size_t offset;  // 0 and width 0: the file is cut to `value` bytes
    // The number of bytes overwritten at the offset, 2 or 4, matching the size of the header
    // field.
    int width;
    uint32_t value;
  } cases[] = {
      {"cut before the info header", 0, 0, 20},
      {"cut inside the pixels", 0, 0, 60},
      {"no BM", 0, 2, 0x4141},
      {"header size 0", 14, 4, 0},
      {"header size 41", 14, 4, 41},
      {"header size beyond the file", 14, 4, 0x7FFFFFFF},
      {"width 0", 18, 4, 0},
      {"negative width", 18, 4, 0xFFFFFFF0},
      {"huge width", 18, 4, 0x7FFFFFFF},
      {"height 0", 22, 4, 0},
      {"huge height", 22, 4, 0x40000000},
      {"planes 2", 26, 2, 2},
      {"3 bits per pixel", 28, 2, 3},
      {"run-length coded", 30, 4, 1},
      {"pixels beyond the file", 10, 4, 60},
      {"pixels offset inside the header", 10, 4, 20},
      {"huge colour table", 46, 4, 0x10000000},
  };
  for (const Case& c : cases) {
    std::string f = good;
    if (c.width == 0) {
      f.resize(c.value);
    } else if (c.width == 2) {
      ImgPutU16(reinterpret_cast<uint8_t*>(f.data()), c.offset, static_cast<uint16_t>(c.value));
    } else {
      ImgPutU32(reinterpret_cast<uint8_t*>(f.data()), c.offset, c.value);
    }
    // An exact-size heap copy, so that a read past the end is caught.
    std::vector<uint8_t> bytes(f.begin(), f.end());
    CoverBitmap bmp{};
    EXPECT_EQ(ParseBitmapBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &bmp), 0) << c.what;
  }
  // The unpatched file must parse, which ties each refusal above to its one changed field or cut.
  std::vector<uint8_t> bytes(good.begin(), good.end());
  CoverBitmap bmp{};
  EXPECT_EQ(ParseBitmapBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &bmp), 1);
  EXPECT_EQ(bmp.width, 4);
  EXPECT_EQ(bmp.height, 2);
}

TEST_F(FaxCoverPage, EveryStyleDrawsItsBlocks) {
  ImgPutText(settings.Subject, 0, 65, u"Quarterly figures");
  ImgPutText(settings.Fixedform, 0, kFaxLineUnits, u"Sales");
  ImgPutText(settings.SenderName, 0, kFaxLineUnits, u"Aoki");
  ImgPutText(settings.SenderTelnum, 0, kFaxLineUnits, u"03-1234-5678");
  // The text holds an empty line between two filled ones.
  ImgPutText(settings.Text, 0, 641, u"a\r\n\r\nb");
  settings.Pagenum = 3;
  for (int style = 0; style < kCoverStyles; ++style) {
    // A new white canvas for each style keeps one style's dark pixels from counting for the next.
    Canvas c(1654, 2339);  // A4 at 200 dpi
    FaxCoverLayout l = Layout(style);
    l.hdc = c.dc;
    for (int s : {CSW_SUBJECT, CSW_SENDER_NAME, CSW_SENDER_TELNUM, CSW_DATE, CSW_PAGENUM}) l.sw[s] = 1;
    l.dateOn = 1;
    l.date[0] = 2024;
    l.date[1] = 3;
    l.date[3] = 5;
    DrawCoverSheet(&l);
    // The drawing area is 15 mm in from the sides and 20 mm from the top and
    // bottom; the grey band ends at its bottom edge.
    EXPECT_EQ(l.area.left, 118) << style;
    // At 200 dpi, 15 mm is 118.1 dots and 20 mm is 157.5; both are expected with the fraction
    // dropped.
    EXPECT_EQ(l.area.top, 157) << style;
    // The bottom edge is exclusive: the band's last row is bottom - 1.
    EXPECT_EQ(GetPixel(c.dc, 800, l.area.bottom - 1), RGB(100, 100, 100)) << style;
    EXPECT_EQ(GetPixel(c.dc, 800, l.area.bottom + 1), RGB(255, 255, 255)) << style;
    EXPECT_EQ(GetPixel(c.dc, 50, 50), RGB(255, 255, 255)) << style;
    // Something dark was drawn in the upper third (title, header, rules).
    int dark = 0;
    // Only every third pixel in each direction is sampled, and only pure black counts, so the grey
    // band colour would not.
    for (int y = l.area.top; y < 800; y += 3)
      for (int x = l.area.left; x < l.area.right; x += 3) dark += GetPixel(c.dc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(dark, 100) << style;
  }
}

TEST_F(FaxCoverPage, LogoFileChecks) {
  zttest::WriteRawFile(u"C:\\Logos\\logo.bmp", Bmp(2, 2, 0, 0, 0));
  // The trailing parentheses zero the buffer, so context pointers the test does not set are null.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[sizeof(UiContext)]());
  UiContext& ctx = *reinterpret_cast<UiContext*>(bytes.get());
  ListGroup group{};
  FaxCoverSettings s{};
  ctx.listGroup = &group;
  EXPECT_EQ(CheckFaxCoverFile(&ctx), 0);  // no record
  group.faxCover = &s;
  // The zeroed record has an empty file name, which passes the check: a cover sheet needs no logo.
  EXPECT_EQ(CheckFaxCoverFile(&ctx), 1);  // no logo
  struct Case {
    const char16_t* path;
    int ok;
  } cases[] = {{u"C:\\Logos\\logo.bmp", 1}, {u"C:\\Logos\\none.bmp", 0}, {u"C:\\Logos", 0}};
  for (const Case& c : cases) {
    ImgPutText(s.Filename, 0, 261, c.path);
    EXPECT_EQ(CheckFaxCoverFile(&ctx), c.ok);
  }
  // A file held open without sharing counts as there.
  ImgPutText(s.Filename, 0, 261, u"C:\\Logos\\logo.bmp");
  // Share mode 0 makes any other attempt to open the file for reading fail with a sharing
  // violation, which the check must tell apart from a missing file.
  HANDLE held = CreateFileW(u"C:\\Logos\\logo.bmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CheckFaxCoverFile(&ctx), 1);
  CloseHandle(held);
  WCHAR name[261];
  // The size is passed in bytes, 522 for the 261 units.
  EXPECT_EQ(GetFaxCoverFileName(&ctx, name, sizeof name), 1);
  EXPECT_EQ(std::u16string(name), u"C:\\Logos\\logo.bmp");
  group.faxCover = nullptr;
  EXPECT_EQ(GetFaxCoverFileName(&ctx, name, sizeof name), 0);
}

}  // namespace
