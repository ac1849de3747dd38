// The watermark editor driven as a user would: choosing, adding and deleting
// watermarks, typing their text, size and angle, the sliders, the scroll bars
// and the mouse on the miniature page, and what OK and Cancel leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/feature_dialog_fixture.h"
#include "settings/listgroup.h"
#include "ui/storage/lists.h"
#include "win/commctrl.h"
#include "win/platdraw.h"

namespace {

using zttest::FeatureDialogTest;

class WatermarkEditor : public FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(List(), nullptr);
    // "no watermark", then A, B and C.
    Keep({u"A", u"B", u"C"});
    ctx->lpMediaSize->current = 9;  // A4
  }
  WmListTable* List() { return ctx->listGroup ? ctx->listGroup->watermark : nullptr; }
  WmItem& Row(int i) { return List()->entries[i]; }
  void Keep(const std::vector<std::u16string>& texts) {
    List()->count = static_cast<uint16_t>(texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
      WmItem& w = Row(static_cast<int>(i + 1));
      w = *List()->work;
      w.text.Set(texts[i].c_str());
      w.size = 72;
    }
  }
  static std::u16string ListText(HWND d, int i) {
    WCHAR buf[64] = {};
    SendDlgItemMessageW(d, 1103, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  static int ListCount(HWND d) { return static_cast<int>(SendDlgItemMessageW(d, 1103, LB_GETCOUNT, 0, 0)); }
  static int Selected(HWND d) { return static_cast<int>(SendDlgItemMessageW(d, 1103, LB_GETCURSEL, 0, 0)); }
  static void TypeOver(HWND edit, const char16_t* text) {
    PlatUiFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PlatUiType(edit, text);
  }
  // The miniature's square centre, from the place control.
  static POINT PageCentre(HWND d) {
    RECT r = ControlRect(d, 1125);
    int hw = (r.right - r.left) / 2, hh = (r.bottom - r.top) / 2;
    return POINT{r.left + hw, r.top + hh};
  }
  // The preview's call that drew `text` in the last paint: the one clipped
  // to the page around `centre`.
  static PLAT_DRAWOP PaintedText(HWND d, const std::u16string& text, POINT centre) {
    PlatDrawTraceStart();
    PlatUiPaint(d);
    PLAT_DRAWOP found{};
    for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
      PLAT_DRAWOP op{};
      PlatDrawTraceEntry(i, &op);
      if (op.kind == PLAT_DRAW_TEXT && text == op.text && PtInRect(&op.rect, centre)) found = op;
    }
    PlatDrawTraceStop();
    return found;
  }
};

TEST_F(WatermarkEditor, ChoosingNoWatermarkDisablesTheFieldsAndOkMakesItCurrent) {
  ctx->bWatermarkCurrent = 2;
  const INT_PTR r = Run(kDlgWatermarkEdit, [&](HWND d) {
    EXPECT_EQ(ListCount(d), 4);
    EXPECT_EQ(ListText(d, 0), u"(なし)");
    EXPECT_EQ(ListText(d, 2), u"B");
    EXPECT_EQ(Selected(d), 2);
    EXPECT_EQ(Text(d, 1106), u"B");
    EXPECT_TRUE(Enabled(d, 1106));
    PlatUiSelect(Item(d, 1103), 0);
    for (int id : {1105, 1106, 1108, 1114, 1117, 1120, 1130, 1131, 1132, 1134})
      EXPECT_FALSE(Enabled(d, id)) << id;
    for (int id : {1103, 1104, 1140, IDOK, IDCANCEL}) EXPECT_TRUE(Enabled(d, id)) << id;
    Ok(d);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(ctx->bWatermarkCurrent, 0);
}

TEST_F(WatermarkEditor, NewCopiesTheDefaultAndTheTextIsTypedIntoTheList) {
  List()->work->size = 99;
  List()->work->angle = 450;
  Run(kDlgWatermarkEdit, [&](HWND d) {
    PlatUiClick(Item(d, 1104));
    EXPECT_EQ(ListCount(d), 5);
    EXPECT_EQ(Selected(d), 4);
    EXPECT_EQ(GetFocus(), Item(d, 1106));
    EXPECT_EQ(Text(d, 1106), u"");
    EXPECT_EQ(Text(d, 1114), u"99");
    EXPECT_EQ(Text(d, 1117), u"45");
    PlatUiType(Item(d, 1106), u"Copy");
    EXPECT_EQ(ListText(d, 4), u"Copy");
    EXPECT_EQ(Selected(d), 4);
    Ok(d);
  });
  EXPECT_EQ(List()->count, 5);
  EXPECT_EQ(Row(4).text.Str(), u"Copy");
  EXPECT_EQ(Row(4).size, 99u);
  EXPECT_EQ(int32_t{Row(4).angle}, 450);
  EXPECT_EQ(ctx->bWatermarkCurrent, 4);
}

TEST_F(WatermarkEditor, DeletingTheSecondOfThreeMovesTheThirdUpAndSelectsTheFirst) {
  ctx->bWatermarkCurrent = 2;
  Run(kDlgWatermarkEdit, [&](HWND d) {
    PlatUiClick(Item(d, 1105));
    EXPECT_EQ(ListCount(d), 3);
    EXPECT_EQ(ListText(d, 2), u"C");
    EXPECT_EQ(Selected(d), 1);
    EXPECT_EQ(Text(d, 1106), u"A");
    PlatUiClick(Item(d, 1105));  // A goes too: "no watermark" is selected
    EXPECT_EQ(Selected(d), 0);
    EXPECT_FALSE(Enabled(d, 1105));
    Ok(d);
  });
  EXPECT_EQ(List()->count, 2);
  EXPECT_EQ(Row(1).text.Str(), u"C");
  EXPECT_EQ(Row(2).text.Str(), u"");
  EXPECT_EQ(ctx->bWatermarkCurrent, 0);
}

// A new watermark at the end of a list longer than the box shows selected:
// the list scrolls to it.
TEST_F(WatermarkEditor, ANewEntryBelowTheBoxIsScrolledIntoView) {
  std::vector<std::u16string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back(std::u16string{u'W', static_cast<char16_t>(u'A' + i)});
  Keep(twenty);
  Run(kDlgWatermarkEdit, [&](HWND d) {
    HWND list = Item(d, 1103);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    PlatUiClick(Item(d, 1104));
    const int added = Selected(d);
    EXPECT_EQ(added, ListCount(d) - 1);
    RECT row{}, box{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(added), reinterpret_cast<LPARAM>(&row));
    GetClientRect(list, &box);
    EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_GE(row.top, box.top);
    EXPECT_LE(row.bottom, box.bottom);
    Cancel(d);
  });
}

// A full list takes no further watermark; a current index the list does not
// hold opens on "no watermark"; a pasted text longer than a watermark's 32
// characters is cut.
TEST_F(WatermarkEditor, TheListsBoundsHold) {
  std::vector<std::u16string> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(std::u16string{u'W', static_cast<char16_t>(u'0' + i % 10)});
  Keep(fifty);
  ctx->bWatermarkCurrent = 200;
  Run(kDlgWatermarkEdit, [&](HWND d) {
    EXPECT_EQ(Selected(d), 0);
    EXPECT_FALSE(Enabled(d, 1104));
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), reinterpret_cast<LPARAM>(Item(d, 1104)));
    EXPECT_EQ(ListCount(d), 51);
    PlatUiSelect(Item(d, 1103), 50);
    PlatUiSetText(Item(d, 1106), std::u16string(40, u'x').c_str());
    EXPECT_EQ(ListText(d, 50), std::u16string(32, u'x'));
    PlatUiClick(Item(d, 1105));
    EXPECT_TRUE(Enabled(d, 1104)) << "room again after a delete";
    Ok(d);
  });
  EXPECT_EQ(List()->count, 50);
  EXPECT_EQ(ctx->bWatermarkCurrent, 49);
}

TEST_F(WatermarkEditor, SizeAndAngleOutsideTheirRangesAreRefused) {
  ctx->bWatermarkCurrent = 1;
  Run(kDlgWatermarkEdit, [&](HWND d) {
    HWND size = Item(d, 1114), angle = Item(d, 1117);
    TypeOver(size, u"999");
    EXPECT_EQ(Text(d, 1114), u"400") << "cut while typing";
    TypeOver(angle, u"95");
    EXPECT_EQ(Text(d, 1117), u"90");
    EXPECT_EQ(SendDlgItemMessageW(d, 1120, TBM_GETPOS, 0, 0), 90);
    TypeOver(angle, u"-90");
    EXPECT_EQ(Text(d, 1117), u"-90");
    EXPECT_EQ(SendDlgItemMessageW(d, 1120, TBM_GETPOS, 0, 0), -90);

    TypeOver(size, u"5");
    EXPECT_EQ(PlatUiMessageBoxCount(), 0u) << "a small size is kept while typing";
    PlatUiQueueMessageBoxAnswer(IDOK);
    // Enter in the field: OK without the focus leaving it.
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(d, IDOK)));
    ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
    PLATUI_MSGBOX box{};
    PlatUiMessageBox(0, &box);
    WCHAR want[256] = {};
    wsprintfW(want, StrGet(21014), StrGet(30001), 8, 400);
    EXPECT_EQ(std::u16string(box.text), want);
    EXPECT_EQ(std::u16string(box.caption), StrGet(30000));
    EXPECT_EQ(Text(d, 1114), u"8");
    EXPECT_EQ(GetFocus(), size);
    ASSERT_NE(PlatUiActiveModal(), nullptr) << "the dialog stays open";
    Ok(d);
  });
  EXPECT_EQ(Row(1).size, 8u);
  EXPECT_EQ(int32_t{Row(1).angle}, -900);
}

TEST_F(WatermarkEditor, FieldsRefuseKeysWithABeep) {
  ctx->bWatermarkCurrent = 1;
  struct Case {
    int id;
    const char16_t* typed;
    const char16_t* shown;
  } cases[] = {
      {1114, u"0", u""},    {1114, u"1a0", u"10"}, {1114, u"-1", u"1"},  {1114, u"1234", u"123"},
      {1117, u"0", u"0"},   {1117, u"-0", u"-"},   {1117, u"5-", u"5"},  {1117, u"-123", u"-12"},
      {1117, u"x7", u"7"},
  };
  Run(kDlgWatermarkEdit, [&](HWND d) {
    for (const Case& c : cases) {
      PlatUiSetText(Item(d, c.id), u"");
      PlatUiFocus(Item(d, c.id));
      PlatUiType(Item(d, c.id), c.typed);
      EXPECT_EQ(Text(d, c.id), c.shown) << c.id << " " << Narrow(c.typed);
    }
    PlatUiSetText(Item(d, 1114), u"72");
    Cancel(d);
  });
  EXPECT_GE(PlatUiBeepCount(), 7u);
}

TEST_F(WatermarkEditor, SlidersScrollBarsAndTheMouseMoveTheText) {
  ctx->bWatermarkCurrent = 1;
  Row(1).color = 100;
  Run(kDlgWatermarkEdit, [&](HWND d) {
    EXPECT_EQ(SendDlgItemMessageW(d, 1134, TBM_GETPOS, 0, 0), 155);
    PlatUiScroll(Item(d, 1134), 0);
    EXPECT_EQ(Row(1).color, 255u) << "position 0 is white";
    PlatUiScroll(Item(d, 1134), 255);
    EXPECT_EQ(Row(1).color, 0u);
    PlatUiScroll(Item(d, 1120), -30);
    EXPECT_EQ(Text(d, 1117), u"-30");
    EXPECT_EQ(int32_t{Row(1).angle}, -300);
    PlatUiScroll(Item(d, 1115), 200);
    EXPECT_EQ(Text(d, 1114), u"200");
    EXPECT_EQ(Row(1).size, 200u);

    // A page step of the centre bars is 10 mm; the bar stops at the edge.
    SendMessageW(d, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(Item(d, 1131)));
    EXPECT_EQ(Text(d, 1127), u"10mm");
    PlatUiScroll(Item(d, 1130), -400);
    EXPECT_EQ(Text(d, 1129), u"40mm") << "up is shown positive";
    EXPECT_EQ(static_cast<int32_t>(uint32_t{Row(1).centerY}), -400);
    PlatUiScroll(Item(d, 1131), 99999);
    EXPECT_EQ(static_cast<int32_t>(uint32_t{Row(1).centerX}), 1050) << "half of A4's 210 mm";

    // Dragging the centre to the page's right edge gives about half the width.
    const POINT c = PageCentre(d);
    const PLAT_DRAWOP before = PaintedText(d, u"A", c);
    const RECT inside = before.rect;  // the page less its frame
    ASSERT_GT(inside.right, inside.left);
    const int perPixel = 2100 / (inside.right - inside.left + 2);  // 0.1 mm
    PlatUiDrag(d, c, POINT{inside.right - 1, c.y});
    EXPECT_NEAR(static_cast<int32_t>(uint32_t{Row(1).centerX}), 1050, 3 * perPixel);
    EXPECT_EQ(Row(1).centerY, 0u);
    EXPECT_EQ(Text(d, 1129), u"0mm");
    EXPECT_EQ(GetScrollPos(Item(d, 1131), SB_CTL), static_cast<int32_t>(uint32_t{Row(1).centerX}));
    PlatUiMouseMove(d, POINT{2, 2});
    EXPECT_EQ(PlatUiCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "off the page";

    PlatUiClick(Item(d, 1132));
    EXPECT_EQ(Text(d, 1127), u"0mm");
    EXPECT_EQ(Text(d, 1129), u"0mm");
    EXPECT_EQ(Row(1).centerX, 0u);
    Cancel(d);
  });
}

// The scroll bars as a person uses them: a click on the size bar's right
// arrow, a drag of its thumb, and the keys on the focused centre bars.
TEST_F(WatermarkEditor, TheScrollBarsTakeClicksDragsAndKeys) {
  ctx->bWatermarkCurrent = 1;
  Run(kDlgWatermarkEdit, [&](HWND d) {
    HWND size = Item(d, 1115);
    RECT r;
    GetClientRect(size, &r);
    const POINT right{r.right - r.bottom / 2, r.bottom / 2};
    PlatUiMousePress(size, right);
    PlatUiMouseRelease(size, right);
    EXPECT_EQ(Row(1).size, 73u);
    EXPECT_EQ(Text(d, 1114), u"73");
    // The thumb dragged to the bar's left end: the size follows it down to 8.
    const LONG thumb = r.bottom + (r.right - 3 * r.bottom) * (73 - 8) / (400 - 8) + r.bottom / 2;
    PlatUiDrag(size, POINT{thumb, r.bottom / 2}, POINT{0, r.bottom / 2});
    EXPECT_EQ(Row(1).size, 8u);
    EXPECT_EQ(Text(d, 1114), u"8");

    const struct {
      int bar;
      UINT vk;
      int32_t x, y;
    } keys[] = {{1131, VK_RIGHT, 1, 0}, {1131, VK_NEXT, 101, 0}, {1131, VK_END, 1050, 0},
                {1131, VK_HOME, -1050, 0}, {1130, VK_DOWN, -1050, 1}, {1130, VK_HOME, -1050, -1485},
                {1130, VK_END, -1050, 1485}};
    for (const auto& k : keys) {
      PlatUiFocus(Item(d, k.bar));
      PlatUiKeyPress(d, k.vk, 0);
      EXPECT_EQ(static_cast<int32_t>(uint32_t{Row(1).centerX}), k.x) << k.vk;
      EXPECT_EQ(static_cast<int32_t>(uint32_t{Row(1).centerY}), k.y) << k.vk;
    }
    EXPECT_EQ(Text(d, 1129), u"-148mm") << "down is shown negative";
    Cancel(d);
  });
}

TEST_F(WatermarkEditor, RestoreDefaultsKeepsTheText) {
  ctx->bWatermarkCurrent = 2;
  WmItem& b = Row(2);
  b.size = 300;
  b.angle = -450;
  b.style = 4;
  b.color = 7;
  b.centerX = 55;
  b.centerY = static_cast<uint32_t>(-66);
  b.font.Set(u"Other");
  Run(kDlgWatermarkEdit, [&](HWND d) {
    PlatUiClick(Item(d, 1140));
    EXPECT_EQ(Text(d, 1114), u"72");
    EXPECT_EQ(Text(d, 1117), u"0");
    Ok(d);
  });
  WmItem want = *List()->work;
  want.text.Set(u"B");
  want.size = 72;
  EXPECT_EQ(std::memcmp(&Row(2), &want, sizeof want), 0);
}

// The miniature is the job's paper to scale: landscape turns it, and a
// smaller paper is drawn smaller in the same square.
TEST_F(WatermarkEditor, TheMiniatureIsTheJobsPaper) {
  ctx->bWatermarkCurrent = 1;
  auto inside = [&](uint16_t paper, uint16_t orientation) {
    ctx->lpMediaSize->current = paper;
    ctx->lpOrientation->current = orientation;
    RECT r{};
    Run(kDlgWatermarkEdit, [&](HWND d) {
      r = PaintedText(d, u"A", PageCentre(d)).rect;
      Cancel(d);
    });
    return SIZE{r.right - r.left + 2, r.bottom - r.top + 2};
  };
  const SIZE a4 = inside(9, 1), a4Landscape = inside(9, 2), a3 = inside(8, 1);
  EXPECT_NEAR(a4Landscape.cx, a4.cy, 1);
  EXPECT_NEAR(a4Landscape.cy, a4.cx, 1);
  EXPECT_NEAR(a4.cy * 1000 / a3.cy, 707, 15) << "A4 is 297 of A3's 420 mm";
  EXPECT_NEAR(a4.cx * 297, a4.cy * 210, 297);
}

}  // namespace
