// What a person sees: stock brushes, the classic look of the controls with
// Japanese text, and the PNG picture of a dialog.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "win/platdraw.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

constexpr int kCheckA = 101, kCheckB = 102, kGroup = 103;

const PLAT_DLGITEM kItems[] = {
    {kGroup, u"Button", u"用紙", BS_GROUPBOX | WS_VISIBLE, 0, 5, 5, 110, 50},
    {kCheckA, u"Button", u"印刷", BS_AUTOCHECKBOX | WS_VISIBLE, 0, 12, 18, 60, 10},
    {kCheckB, u"Button", u"排紙", BS_AUTOCHECKBOX | WS_VISIBLE, 0, 12, 32, 60, 10},
    {IDOK, u"Button", u"&OK", BS_DEFPUSHBUTTON | WS_VISIBLE, 0, 70, 62, 45, 14},
};
const PLAT_DLGTEMPLATE kTemplate = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION, 0, 0, 0, 120, 80, u"見本",
                                    sizeof kItems / sizeof kItems[0], kItems};

INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
  // The pixels of a rectangle as a string of dark ('#') and light ('.') cells.
  std::string Ink(int x0, int y0, int x1, int y1) const {
    std::string s;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint32_t c = At(x, y);
        s += ((c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF)) < 3 * 96 ? '#' : '.';
      }
    return s;
  }
};

Picture ReadPng(const std::string& path) {
  Picture pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  image.format = PNG_FORMAT_RGB;
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  pic.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) pic = Picture{};
  return pic;
}

class WinLook : public ::testing::Test {
 protected:
  void SetUp() override { PlatUiReset(); }
  void TearDown() override { PlatUiReset(); }
};

TEST_F(WinLook, StockBrushesFillWithTheirOwnColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(4, 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT top{0, 0, 4, 1}, bottom{0, 1, 4, 2};
  EXPECT_TRUE(FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  EXPECT_TRUE(FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
  // A system colour given as COLOR_x + 1 still stands for that colour.
  EXPECT_TRUE(FillRect(dc, &top, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1))));
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_HIGHLIGHT));
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST_F(WinLook, SnapshotShowsTheCheckMarkAndJapaneseGlyphs) {
  HWND dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, Proc, 0);
  ASSERT_NE(dlg, nullptr);
  CheckDlgButton(dlg, kCheckA, BST_CHECKED);
  std::string path = (std::filesystem::temp_directory_path() / "zt735_look_test.png").string();
  ASSERT_TRUE(PlatUiSnapshot(dlg, path.c_str()));
  Picture pic = ReadPng(path);
  std::filesystem::remove(path);
  ASSERT_GT(pic.width, 0);
  RECT client, a, b;
  GetClientRect(dlg, &client);
  // Frame and caption around the client area.
  EXPECT_EQ(pic.width, client.right + 6);
  EXPECT_EQ(pic.height, client.bottom + 24);
  EXPECT_EQ(pic.At(10, 5), 0x000080u);  // the caption bar
  GetWindowRect(GetDlgItem(dlg, kCheckA), &a);
  GetWindowRect(GetDlgItem(dlg, kCheckB), &b);
  RECT dlgRect;
  GetWindowRect(dlg, &dlgRect);
  auto box = [&](const RECT& r, int dx0, int dx1) {
    int x = r.left - dlgRect.left + 3, y = r.top - dlgRect.top + 21;
    return pic.Ink(x + dx0, y, x + dx1, y + (r.bottom - r.top));
  };
  // The checked box has its tick inside; the unchecked one only its frame.
  std::string checked = box(a, 3, 10), unchecked = box(b, 3, 10);
  EXPECT_GT(std::count(checked.begin(), checked.end(), '#'), std::count(unchecked.begin(), unchecked.end(), '#') + 10);
  // The two labels are drawn with real, different glyphs: missing glyphs would
  // draw the same empty boxes for both.
  std::string textA = box(a, 17, 45), textB = box(b, 17, 45);
  EXPECT_GT(std::count(textA.begin(), textA.end(), '#'), 20);
  EXPECT_NE(textA, textB);
  DestroyWindow(dlg);
}

// A dialog that paints its own picture through a second DC (GetDC inside
// WM_PAINT, as the pages' state pictures are drawn) inside a group box: the
// picture shows, since every DC of a window draws on it and a group box only
// draws its frame. An owner-drawn button whose owner draws nothing is empty.
constexpr int kOwnerDrawn = 104;
const PLAT_DLGITEM kPaintItems[] = {
    {kGroup, u"Button", u"用紙", BS_GROUPBOX | WS_VISIBLE, 0, 5, 5, 110, 50},
    {kOwnerDrawn, u"Button", nullptr, BS_OWNERDRAW | WS_VISIBLE, 0, 5, 60, 40, 14},
};
const PLAT_DLGTEMPLATE kPaintTemplate = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP, 0, 0, 0, 120, 80, u"paint", 2,
                                         kPaintItems};
constexpr RECT kRed{120, 40, 150, 60};  // inside the group box, in client pixels

INT_PTR CALLBACK PaintingProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_PAINT) return FALSE;
  PAINTSTRUCT ps;
  BeginPaint(dlg, &ps);
  HDC dc = GetDC(dlg);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &kRed, red);
  DeleteObject(red);
  ReleaseDC(dlg, dc);
  EndPaint(dlg, &ps);
  return TRUE;
}

TEST_F(WinLook, APicturePaintedThroughAnyDcShowsInsideAGroupBox) {
  HWND dlg = CreateDialogIndirectParamW(nullptr, &kPaintTemplate, nullptr, PaintingProc, 0);
  ASSERT_NE(dlg, nullptr);
  int w = 0, h = 0;
  POINT client{};
  PlatUiCompose(dlg, nullptr, 0, &w, &h, &client);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  ASSERT_TRUE(PlatUiCompose(dlg, px.data(), static_cast<UINT>(px.size()), &w, &h, &client));
  auto at = [&](int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(client.y + y) * w + client.x + x) * 4];
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(at((kRed.left + kRed.right) / 2, (kRed.top + kRed.bottom) / 2), RGB(255, 0, 0));
  RECT owner;
  GetWindowRect(GetDlgItem(dlg, kOwnerDrawn), &owner);
  POINT centre{(owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2};
  ScreenToClient(dlg, &centre);
  EXPECT_EQ(at(centre.x, centre.y), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(dlg);
}

// A dialog's own drawing inside a group box shows through it, as on Windows
// (the group box paints only its frame and caption); a check box is opaque.
TEST_F(WinLook, GroupBoxesShowTheDrawingOfTheirDialog) {
  auto paintsRed = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_PAINT) return FALSE;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &ps.rcPaint, red);
    DeleteObject(red);
    EndPaint(dlg, &ps);
    return TRUE;
  };
  HWND dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, paintsRed, 0);
  ASSERT_NE(dlg, nullptr);
  std::vector<uint8_t> pixels(1 << 20);
  int width = 0, height = 0;
  POINT client{};
  ASSERT_TRUE(PlatUiCompose(dlg, pixels.data(), static_cast<UINT>(pixels.size()), &width, &height, &client));
  auto at = [&](HWND control, int dx, int dy) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    const uint8_t* p = &pixels[(static_cast<size_t>(client.y + r.top + dy) * width + client.x + r.left + dx) * 4];
    return RGB(p[2], p[1], p[0]);
  };
  HWND group = GetDlgItem(dlg, kGroup);
  RECT g;
  GetClientRect(group, &g);
  EXPECT_EQ(at(group, g.right - 6, g.bottom - 6), RGB(255, 0, 0)) << "inside the frame";
  EXPECT_NE(at(group, 0, g.bottom / 2), RGB(255, 0, 0)) << "the frame itself";
  EXPECT_NE(at(GetDlgItem(dlg, kCheckA), 40, 2), RGB(255, 0, 0));
  DestroyWindow(dlg);
}

// A group box's caption underlines its access key, as a check box's does:
// "用紙(&U)" and "用紙(U)" differ only by the line under the U, under the
// caption's text and above the frame's lower edge.
TEST_F(WinLook, AGroupBoxUnderlinesItsAccessKey) {
  HWND dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, Proc, 0);
  ASSERT_NE(dlg, nullptr);
  HWND group = GetDlgItem(dlg, kGroup);
  auto compose = [&](const char16_t* caption) {
    SetWindowTextW(group, caption);
    std::vector<uint8_t> px(1 << 20);
    int w = 0, h = 0;
    EXPECT_TRUE(PlatUiCompose(dlg, px.data(), static_cast<UINT>(px.size()), &w, &h, nullptr));
    px.resize(static_cast<size_t>(w) * h * 4);
    return std::make_pair(w, px);
  };
  const auto [width, marked] = compose(u"用紙(&U)");
  const auto plain = compose(u"用紙(U)").second;
  ASSERT_EQ(marked.size(), plain.size());
  std::vector<int> rows;
  for (size_t i = 0; i < marked.size(); i += 4)
    if (marked[i] != plain[i] && (rows.empty() || rows.back() != static_cast<int>(i / 4 / width)))
      rows.push_back(static_cast<int>(i / 4 / width));
  ASSERT_FALSE(rows.empty()) << "the access key is not underlined";
  EXPECT_EQ(rows.size(), 1u) << "more than the underline differs";
  DestroyWindow(dlg);
}

// The lines DrawTextW draws of a text in a box `width` pixels wide.
std::vector<std::u16string> DrawnLines(const std::u16string& text, LONG width, UINT format) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(400, 200, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT r{0, 0, width, 200};
  PlatDrawTraceStart();
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
  PlatDrawTraceStop();
  std::vector<std::u16string> lines;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind != PLAT_DRAW_TEXT) continue;
    lines.emplace_back(op.text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, op.text, static_cast<int>(lines.back().size()), &extent);
    EXPECT_LE(extent.cx, width) << std::string(lines.back().begin(), lines.back().end());
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return lines;
}

// A folder's path wraps between its folders; a line cut at its end shows dots.
TEST_F(WinLook, TextBreaksAPathAtItsSeparatorsAndEndsACutLineInDots) {
  const std::u16string path = u"C:\\WINNT\\Profiles\\root\\Personal\\";
  const std::vector<std::u16string> lines = DrawnLines(path, 110, DT_WORDBREAK);
  ASSERT_GT(lines.size(), 1u);
  std::u16string joined;
  for (const std::u16string& l : lines) {
    joined += l;
    EXPECT_EQ(l.back(), u'\\') << std::string(l.begin(), l.end());
  }
  EXPECT_EQ(joined, path);
  const std::vector<std::u16string> cut = DrawnLines(u"前に白紙を挿入する", 50, DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].substr(cut[0].size() - 3), u"...");
  EXPECT_EQ(cut[0].substr(0, cut[0].size() - 3), std::u16string(u"前に白紙を挿入する").substr(0, cut[0].size() - 3));
  EXPECT_EQ(DrawnLines(u"A4", 50, DT_SINGLELINE | DT_END_ELLIPSIS), std::vector<std::u16string>{u"A4"});
}

}  // namespace
