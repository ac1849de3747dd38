// The drop-down lists of every page and dialog as a person opens them: a
// list shows its choices, as many rows as it has up to at least eight (a
// scroll bar beyond), whatever height its template gives the combo box, and
// as wide as its longest choice needs; and every combo box of the module's
// templates is met on its page or dialog.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "page_sheet_fixture.h"
#include "tools/zt735/settings_export.h"
#include "ui/dialogs/dialogs.h"
#include "win/prsht.h"
#include "win/resource.h"

extern "C" const PLAT_RESOURCE* PlatResourceTable(DWORD* count);

namespace {

constexpr int kFewestRows = 8;

// The combo boxes of every dialog template of the module, by template.
std::map<int, std::set<int>> TemplateCombos() {
  std::map<int, std::set<int>> out;
  DWORD n = 0;
  const PLAT_RESOURCE* rows = PlatResourceTable(&n);
  for (DWORD i = 0; i < n; ++i) {
    if (rows[i].type != PLAT_RT_DIALOG) continue;
    const auto* t = static_cast<const PLAT_DLGTEMPLATE*>(rows[i].data);
    for (UINT k = 0; k < t->cItems; ++k)
      if (std::u16string(t->items[k].className) == u"ComboBox") out[static_cast<int>(rows[i].id)].insert(t->items[k].id);
  }
  return out;
}

bool IsCombo(HWND h) {
  WCHAR cls[32] = {};
  GetClassNameW(h, cls, 32);
  return std::u16string(cls) == u"ComboBox";
}

// What the lists showed, by template and combo box.
struct Met {
  std::map<int, std::set<int>> opened, hidden;
};

// An open list is no narrower than its combo box, and each choice it draws
// itself fits its row whole: the list is as wide as the longest needs.
void ExpectWideEnough(HWND combo, const RECT& place, bool scrolls, int tpl) {
  RECT box{};
  GetWindowRect(combo, &box);
  const LONG width = place.right - place.left;
  EXPECT_GE(width, box.right - box.left) << "template " << tpl << ", list " << GetDlgCtrlID(combo);
  if (GetWindowLongW(combo, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) return;
  // A row's text stands 3 pixels in from the frame and ends a pixel short of the bar or frame.
  const LONG room = width - 5 - (scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  HDC dc = GetDC(combo);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
  for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
    WCHAR text[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    RECT need{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_LE(need.right, room) << "template " << tpl << ", list " << GetDlgCtrlID(combo) << ": choice " << i
                                << " is cut";
  }
  ReleaseDC(combo, dc);
}

// Opens every combo box of the window of template `tpl` and checks the rows
// its list shows: a person opens an enabled one; a disabled one is opened by
// its own message, since a rule may enable it. Each is closed again.
void OpenEveryList(HWND window, int tpl, Met& met) {
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsCombo(c)) continue;
    const int id = GetDlgCtrlID(c);
    if (!IsWindowVisible(c)) {
      met.hidden[tpl].insert(id);
      continue;
    }
    const bool person = IsWindowEnabled(c) != FALSE;
    if (person)
      EXPECT_TRUE(PlatUiDropDown(c, nullptr)) << "template " << tpl << ", list " << id;
    else
      SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
    RECT place{};
    ASSERT_TRUE(PlatUiDropDownPicture(c, &place, nullptr, 0)) << "template " << tpl << ": list " << id << " did not open";
    const int choices = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
    const int itemHeight = static_cast<int>(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    const int height = place.bottom - place.top, rows = (height - 2) / itemHeight;
    EXPECT_EQ(height, rows * itemHeight + 2) << "template " << tpl << ", list " << id << ": rows cut";
    if (choices <= kFewestRows)
      EXPECT_EQ(rows, std::max(choices, 1)) << "template " << tpl << ", list " << id << " of " << choices << " choices";
    else
      EXPECT_TRUE(rows >= kFewestRows && rows <= choices)
          << "template " << tpl << ", list " << id << ": " << rows << " rows of " << choices << " choices";
    ExpectWideEnough(c, place, choices > rows, tpl);
    if (person)
      PlatUiDropDown(c, nullptr);
    else
      SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    met.opened[tpl].insert(id);
  }
}

// The template a shown page or dialog was made from.
int TemplateOf(HWND window, const std::map<int, std::set<int>>& templates) {
  for (const auto& [tpl, combos] : templates)
    if (PlatUiFindDialog(tpl) == window) return tpl;
  return 0;
}

class DroppedLists : public zttest::PageSheetTest {};

TEST_F(DroppedLists, EveryListOfEveryPageAndDialogShowsItsChoices) {
  const std::map<int, std::set<int>> templates = TemplateCombos();
  ASSERT_FALSE(templates.empty());
  Met met;
  auto everyPage = [&](HWND sheet) {
    for (UINT i = 0; i < PlatUiSheetPageCount(sheet); ++i) {
      ASSERT_TRUE(PlatUiSheetCurrentPage(sheet) == static_cast<int>(i) || PlatUiSheetSelect(sheet, static_cast<int>(i)));
      HWND page = PlatUiSheetPage(sheet, static_cast<int>(i));
      OpenEveryList(page, TemplateOf(page, templates), met);
    }
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  };
  RunDocument(everyPage);
  RunDevice(everyPage);
  // The feature dialogs, each opened on the printer's settings as the gallery opens it.
  SetFeatureDialogInstance(reinterpret_cast<HINSTANCE>(module));
  for (const auto& [tpl, combos] : templates) {
    if (!zt::IsFeatureDialog(tpl)) continue;
    struct Visit {
      int tpl;
      Met* met;
    } visit{tpl, &met};
    PlatUiQueueAction(
        [](HWND dialog, void* context) {
          auto* v = static_cast<Visit*>(context);
          OpenEveryList(dialog, v->tpl, *v->met);
          PlatUiClick(GetDlgItem(dialog, IDCANCEL));
        },
        &visit);
    EXPECT_GE(zt::OpenFeatureDialogOn(printer, tpl, nullptr), 0) << "dialog " << tpl << " did not open";
  }
  SetFeatureDialogInstance(nullptr);
  // Every combo box of every template was met, opened or hidden.
  for (const auto& [tpl, combos] : templates)
    for (int id : combos)
      EXPECT_TRUE(met.opened[tpl].count(id) || met.hidden[tpl].count(id))
          << "template " << tpl << ": list " << id << " was never met";
}

}  // namespace
