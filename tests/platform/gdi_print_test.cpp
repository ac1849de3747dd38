// A printer DC drives the graphics module's functions in the order of a print
// job, with the user-interface module's document events around them; memory
// DCs draw with the engine's own rasterisation.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "support/driverdir.h"
#include "support/machine.h"
#include "win/kernel32.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace {

constexpr char16_t kPrinter[] = u"GDI Test";

std::vector<std::string> LogLines() {
  std::vector<std::string> out;
  std::istringstream in(PlatDebugOutput());
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// The log lines that start with one of the given words, in order.
std::vector<std::string> Only(const std::vector<std::string>& lines, std::vector<std::string> prefixes) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    for (const std::string& p : prefixes)
      if (l.rfind(p, 0) == 0) {
        out.push_back(l);
        break;
      }
  return out;
}

class GdiPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zttest::InstallModule("ZTSTUBDRV.DLL", u"ZT735DD1.DLL"));
    ASSERT_TRUE(zttest::InstallModule("ZTSTUBDRV.DLL", u"ZT735UI1.DLL"));
    PRINTER_INFO_2W pi{};
    pi.pPrinterName = const_cast<LPWSTR>(kPrinter);
    pi.pDriverName = const_cast<LPWSTR>(u"VARDEN TRUSELO ZD-735");
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&pi));
    ASSERT_NE(h, nullptr);
    ClosePrinter(h);
    PlatDebugClear();
  }
  zttest::TempMachine machine_;
};

TEST_F(GdiPrinter, PrintJobRunsTheDriverAndEventsInOrder) {
  HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 400);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  DOCINFOW di{sizeof(DOCINFOW), u"Report", nullptr, nullptr, 0};
  // The job's number: jobs printed before in this process took the numbers before it.
  const int job = StartDocW(dc, &di);
  EXPECT_GT(job, 0);
  EXPECT_GT(StartPage(dc), 0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_TRUE(Rectangle(dc, 10, 20, 110, 70));
  EXPECT_TRUE(TextOutW(dc, 50, 60, u"Hi", 2));
  EXPECT_GT(EndPage(dc), 0);
  ULONG out = 0;
  char in[8] = {};
  EXPECT_EQ(ExtEscape(dc, 0x6ffffe00, 8, in, 4, reinterpret_cast<LPSTR>(&out)), 7);
  EXPECT_EQ(out, 0x1234u);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(DeleteDC(dc));
  DeleteObject(red);

  std::vector<std::string> log = LogLines();
  std::vector<std::string> road = Only(log, {"Event", "EnableDriver", "EnablePDEV", "CompletePDEV", "EnableSurface",
                                             "StartDoc", "StartPage", "SendPage", "EndDoc", "Escape",
                                             "DisableSurface", "DisablePDEV"});
  std::vector<std::string> want = {
      "Event 1", "EnableDriver 20000 1", "EnablePDEV dm=0 pat=6 caps=264 devinfo=1 printer=1", "CompletePDEV",
      "EnableSurface", "Event 2", "Event 5", "StartDoc Report job=" + std::to_string(job) + " pdev=1", "Event 13",
      "Event 6", "StartPage", "Event 7", "Escape 1879047936 in=4 out=0", "SendPage", "Event 11",
      "Escape 1879047680 in=8 out=4", "Event 8", "EndDoc 0", "Event 12", "Event 10", "DisableSurface", "DisablePDEV"};
  EXPECT_EQ(road, want);

  // The rectangle reaches the driver as a closed path of its four corners, the text as glyphs.
  std::vector<std::string> drawing = Only(log, {"FillPath", "StrokePath", "TextOut"});
  ASSERT_EQ(drawing.size(), 2u);
  EXPECT_EQ(drawing[0], "FillPath colour=ff0000 mix=0d0d mode=1 clip=0 [11] 10,20 109,20 109,69 10,69");
  EXPECT_EQ(drawing[1].rfind("TextOut glyphs=2 family=", 0), 0u) << drawing[1];
  EXPECT_NE(drawing[1].find("x0=50 ascending=1 bits=1 colour=000000"), std::string::npos) << drawing[1];
}

TEST_F(GdiPrinter, RefusedCallsFailCleanly) {
  EXPECT_EQ(CreateDCW(u"DISPLAY", kPrinter, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateDCW(nullptr, u"No such printer", nullptr, nullptr), nullptr);
  HDC dc = CreateDCW(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_FALSE(Rectangle(dc, 0, 0, 10, 10));  // no page
  DOCINFOW di{sizeof(DOCINFOW), u"Cut short", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  EXPECT_EQ(StartDocW(dc, &di), SP_ERROR);
  PlatDebugClear();
  EXPECT_TRUE(DeleteDC(dc));  // an open document is aborted
  std::vector<std::string> road = Only(LogLines(), {"Event", "EndDoc", "DisablePDEV"});
  std::vector<std::string> want = {"Event 9", "EndDoc 1", "Event 10", "DisablePDEV"};
  EXPECT_EQ(road, want);
}

// A DEVMODE whose header says it is smaller than a header (or larger than
// any DEVMODE) is refused by CreateDC and ResetDC alike, before the driver
// hears of it; the DC keeps working. Each block is exactly as large as a
// header, so that a read beyond it is found.
TEST_F(GdiPrinter, ADevmodeWithoutAWholeHeaderIsRefusedBeforeTheDriverSeesIt) {
  HDC dc = CreateDCW(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  constexpr size_t kHeader = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
  for (WORD size : {WORD(0), WORD(64), WORD(kHeader - 1), WORD(sizeof(DEVMODEW) + 65)}) {
    SCOPED_TRACE(size);
    std::unique_ptr<BYTE[]> block(new BYTE[kHeader]());
    auto* dm = reinterpret_cast<DEVMODEW*>(block.get());
    dm->dmSize = size;
    PlatDebugClear();
    SetLastError(0);
    EXPECT_EQ(CreateDCW(nullptr, kPrinter, nullptr, dm), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(ResetDCW(dc, dm), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Only(LogLines(), {"Event", "EnablePDEV"}), std::vector<std::string>{});
  }
  // A whole header of its own size is taken.
  std::unique_ptr<BYTE[]> header(new BYTE[kHeader]());
  reinterpret_cast<DEVMODEW*>(header.get())->dmSize = WORD(kHeader);
  EXPECT_EQ(ResetDCW(dc, reinterpret_cast<DEVMODEW*>(header.get())), dc);
  EXPECT_EQ(ResetDCW(dc, nullptr), dc);
  EXPECT_TRUE(DeleteDC(dc));
}

// A memory DC with a 40 x 40 bitmap of 32 bits a pixel (bottom-up) selected.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bm = nullptr;
  HGDIOBJ old = nullptr;
  Canvas() {
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, 40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    if (dc) bm = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bm) old = SelectObject(dc, bm);
  }
};

TEST(GdiMemory, EngineDrawsIntoBitmaps) {
  Canvas canvas;
  HDC dc = canvas.dc;
  HBITMAP bm = canvas.bm;
  void* bits = canvas.bits;
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(bm, nullptr);
  ASSERT_NE(bits, nullptr);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 40, 40, WHITENESS));
  EXPECT_EQ(GetPixel(dc, 39, 39), RGB(255, 255, 255));

  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(Rectangle(dc, 2, 2, 12, 12));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));      // the outline
  EXPECT_EQ(GetPixel(dc, 11, 6), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 6, 6), RGB(255, 0, 0));    // the inside
  EXPECT_EQ(GetPixel(dc, 12, 6), RGB(255, 255, 255));
  // Bottom-up DIB: the first stored row is the bottom one.
  EXPECT_EQ(static_cast<uint32_t*>(bits)[(40 - 1 - 6) * 40 + 6] & 0xFFFFFF, 0xFF0000u);

  // Clipped to a rectangle: nothing outside it changes.
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, blue);
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_EQ(IntersectClipRect(dc, 20, 20, 30, 30), SIMPLEREGION);
  EXPECT_TRUE(Rectangle(dc, 15, 15, 39, 39));
  EXPECT_EQ(GetPixel(dc, 25, 25), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 18, 25), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 32, 25), RGB(255, 255, 255));
  SelectClipRgn(dc, nullptr);

  // Text puts dark pixels inside its cell only.
  PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
  SelectObject(dc, font);
  EXPECT_TRUE(TextOutW(dc, 5, 5, u"H", 1));
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) {
        ++dark;
        EXPECT_TRUE(x >= 5 && y >= 5 && x < 25 && y < 30) << x << "," << y;
      }
  EXPECT_GT(dark, 20);

  // A DIB stretched to twice its size, with its colour table translated.
  PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[2];
  } mono{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{0, 255, 0, 0}, {0, 0, 0, 0}}};
  uint8_t rows[8] = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row: 0 1, top row: 1 0
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, rows, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS,
                          SRCCOPY),
            2);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));      // top-left: colour 1
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 255, 0));    // top-right: colour 0
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0, 255, 0));

  EXPECT_FALSE(DeleteObject(bm));  // still selected
  SelectObject(dc, CreateBitmap(1, 1, 1, 1, nullptr));
  EXPECT_TRUE(DeleteObject(bm));
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(blue), static_cast<HGDIOBJ>(font)})
    EXPECT_TRUE(DeleteObject(o));
  EXPECT_TRUE(DeleteDC(dc));
}

// The widest pen a LOGPEN holds, and shapes whose corners lie at the ends of
// the coordinate range, draw the pixels they cover (the engine holds such
// values to what a surface can show before it turns them into rows and
// pixels). A wide line covers its length across its whole width.
TEST(GdiMemory, ExtremeWidthsAndCoordinatesDrawWhatTheyCover) {
  Canvas canvas;
  HDC dc = canvas.dc;
  ASSERT_NE(canvas.bm, nullptr);
  HPEN wide = CreatePen(PS_SOLID, 2147483647, RGB(0, 0, 0));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, wide);
  HGDIOBJ oldBrush = SelectObject(dc, red);
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  struct Shape {
    const char* what;
    std::function<BOOL()> draw;
    COLORREF colour;
    std::function<bool(int x, int y)> covers;
  };
  const Shape shapes[] = {
      {"a line of the widest pen", [&] { return MoveToEx(dc, 10, 20, nullptr) && LineTo(dc, 30, 20); }, RGB(0, 0, 0),
       [&](int x, int) { return in(x, 10, 29); }},
      {"a line of the widest pen far below the bitmap",
       [&] { return MoveToEx(dc, -100000, 900000, nullptr) && LineTo(dc, 900000, 900000); }, RGB(0, 0, 0),
       [](int, int) { return true; }},
      {"a rectangle of the widest pen", [&] { return Rectangle(dc, 5, 5, 30, 30); }, RGB(0, 0, 0),
       [&](int x, int y) { return in(x, 5, 28) || in(y, 5, 28); }},
      {"a rectangle over the whole range",
       [&] {
         SelectObject(dc, GetStockObject(NULL_PEN));
         return Rectangle(dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
       },
       RGB(255, 0, 0), [](int, int) { return true; }},
      {"an ellipse over the whole range", [&] { return Ellipse(dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX); },
       RGB(255, 0, 0), [](int, int) { return true; }},
  };
  for (const Shape& shape : shapes) {
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    EXPECT_TRUE(shape.draw()) << shape.what;
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        wrong += (GetPixel(dc, x, y) == shape.colour) != shape.covers(x, y);
    EXPECT_EQ(wrong, 0) << shape.what;
  }
  // Text whose advances add up beyond a LONG, placed from its right end.
  SetTextAlign(dc, TA_RIGHT);
  const INT far[] = {INT32_MAX, INT32_MAX, INT32_MAX};
  EXPECT_TRUE(ExtTextOutW(dc, 20, 20, 0, nullptr, u"ABC", 3, far));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, canvas.old);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(wide), static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(canvas.bm)})
    EXPECT_TRUE(DeleteObject(o));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, HandlesStayDistinctAndDeletedOnesNameNothing) {
  // One pen kept while thousands of others come and go.
  HPEN kept = CreatePen(PS_SOLID, 3, 0x123456);
  ASSERT_NE(kept, nullptr);
  std::vector<HGDIOBJ> gone;
  HGDIOBJ previous = kept;
  for (int i = 0; i < 5000; ++i) {
    HGDIOBJ h = i % 2 ? static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, i)) : CreateSolidBrush(i);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, previous);
    ASSERT_EQ(GetObjectType(h), static_cast<DWORD>(i % 2 ? OBJ_PEN : OBJ_BRUSH));
    if (i % 1000 == 0) gone.push_back(h);
    EXPECT_TRUE(DeleteObject(h));
    previous = h;
  }
  for (HGDIOBJ h : gone) {
    EXPECT_EQ(GetObjectType(h), 0u);
    EXPECT_FALSE(DeleteObject(h));
  }
  LOGPEN lp{};
  ASSERT_EQ(GetObjectW(kept, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, 0x123456u);
  EXPECT_TRUE(DeleteObject(kept));
  EXPECT_EQ(GetObjectType(kept), 0u);
  // Values no object was ever given.
  for (uintptr_t v : {uintptr_t(0), uintptr_t(31), uintptr_t(0x101), ~uintptr_t(0) - 3})
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(v)), 0u) << v;
}

// Each thread keeps its recent finds: a handle deleted by another thread
// names nothing in this one afterwards, however many objects come after it
// (at the freed addresses or the same place in the thread's table).
TEST(GdiObjects, AHandleDeletedByAnotherThreadNamesNothing) {
  HPEN pen = CreatePen(PS_SOLID, 2, 0x0000FF);
  std::mutex m;
  std::condition_variable cv;
  int step = 0;
  std::vector<DWORD> seen;
  std::thread other([&] {
    std::unique_lock<std::mutex> lock(m);
    seen.push_back(GetObjectType(pen));  // found, and remembered by this thread
    step = 1;
    cv.notify_all();
    cv.wait(lock, [&] { return step == 2; });
    seen.push_back(GetObjectType(pen));
    LOGPEN lp{};
    seen.push_back(static_cast<DWORD>(GetObjectW(pen, sizeof lp, &lp)));
  });
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return step == 1; });
    EXPECT_TRUE(DeleteObject(pen));
    for (int i = 0; i < 200; ++i) DeleteObject(CreatePen(PS_SOLID, 1, i));
    step = 2;
    cv.notify_all();
  }
  other.join();
  EXPECT_EQ(seen, (std::vector<DWORD>{OBJ_PEN, 0, 0}));
}

}  // namespace
