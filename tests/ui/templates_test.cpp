// The module's dialog templates as the platform builds them: every template
// of the resource table opens as a window, every control that the pages and
// dialogs work with is there and of its kind, the controls they serve only
// when a template offers them are not offered, and the layouts are tidy.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/option_engine.h"
#include "settings/strres.h"
#include "settings/param_ids.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "ui/entry/conform.h"
#include "ui/ids/pages.h"
#include "ui/rules/items.h"
#include "win/commctrl.h"
#include "win/platui.h"
#include "win/resource.h"
#include "win/user32.h"
#include "win/windef.h"
#include "support/tab_order.h"

extern "C" const PLAT_RESOURCE* PlatResourceTable(DWORD* count);

namespace {

enum class K { Any, Push, Check, Radio, Group, Owner, Static, Edit, Combo, PictureCombo, List, ListView, Slider, Spin,
               Scroll, Tab };

struct Row {
  int tpl;
  K kind;
  std::vector<int> ids;
};

// The controls by template, as the pages and dialogs name them. K::Any where
// the kind is left to the template.
const std::vector<Row> kControls = {
    // Setup page.
    {100, K::Static, {105, 108, 110, 113, 115, 118, 119, 121, 126, 101, 102, 138, 140, 2362, 146, 147, 158, 168}},
    {100, K::Radio, {106, 107, 163, 164}},
    {100, K::Group, {148, 149, 150}},
    {100, K::Combo, {111, 114, 120, 122, 131, 133, 137, 156, 139, 141}},
    {100, K::PictureCombo, {125, 127, 129}},
    {100, K::Edit, {116, 103}},
    {100, K::Spin, {117, 104}},
    {100, K::Check, {123, 124, 130, 132, 136, 155, 144, 142, 143, 157}},
    {100, K::Push, {145, 170, 165, 151}},
    {100, K::Owner, {166, 167, 154}},
    // Cover and insert sheets page.
    {200, K::Check, {201, 205, 215, 233, 235, 240}},
    {200, K::Radio, {202, 203, 206, 207, 163, 164}},
    {200, K::Static, {211, 213, 246, 229, 230, 168}},
    {200, K::Combo, {212, 214, 247, 231, 210, 234, 236}},
    {200, K::Push, {248, 255, 250, 251, 252, 253, 254, 256, 237, 165, 241}},
    {200, K::ListView, {249}},
    {200, K::Group, {232, 228, 243}},
    {200, K::Owner, {166, 167, 239}},
    // Finishing page.
    {300, K::Check, {301, 302, 308, 310, 312, 314, 342, 317, 319, 321, 323, 328, 326}},
    {300, K::PictureCombo, {303, 304, 306, 309}},
    {300, K::Combo, {311, 313, 343, 318, 320, 322}},
    {300, K::Static, {305, 316, 391, 346, 168, 2363, 2364, 2365, 2372}},
    {300, K::Edit, {315}},
    {300, K::Radio, {324, 325, 340, 341, 163, 164}},
    {300, K::Push, {345, 327, 347, 338, 165}},
    {300, K::Owner, {166, 167, 344}},
    {300, K::Group, {332, 333, 335, 336}},
    // Form overlay page.
    {400, K::Radio, {401, 402, 403, 163, 164}},
    {400, K::Group, {414}},
    {400, K::Check, {404, 405}},
    {400, K::Push, {406, 411, 416, 165}},
    {400, K::Static, {407, 409, 2366, 2367, 2368, 168}},
    {400, K::Edit, {417, 410}},
    {400, K::ListView, {412}},
    {400, K::Owner, {415, 166, 167}},
    // Watermark page.
    {500, K::Check, {501, 506}},
    {500, K::Combo, {502}},
    {500, K::Radio, {504, 505, 163, 164}},
    {500, K::Group, {509, 510}},
    {500, K::Push, {503, 512, 165}},
    {500, K::Static, {507, 2369, 168}},
    {500, K::Owner, {511, 166, 167}},
    // Image page.
    {600, K::Check, {602, 637, 640}},
    {600, K::Owner, {603, 604, 636, 166, 167}},
    {600, K::Radio, {605, 606, 607, 611, 612, 638, 639, 163, 164}},
    {600, K::Group, {620, 633, 619, 618, 622, 621}},
    {600, K::Combo, {614, 625}},
    {600, K::Static, {613, 624, 631, 632, 601, 168, 609, 610}},
    {600, K::Slider, {630, 608}},
    {600, K::Push, {615, 648, 165}},
    {600, K::List, {616}},
    // Font page.
    {700, K::Check, {701}},
    {700, K::Group, {702, 706}},
    {700, K::Static, {703, 704, 707, 708, 710}},
    {700, K::List, {705}},
    {700, K::Combo, {709}},
    {700, K::Push, {711}},
    {700, K::Owner, {714}},
    // Options page.
    {800, K::Combo, {802, 804, 824, 826, 830}},
    {800, K::Static, {801, 803, 823, 825, 829}},
    {800, K::Group, {817}},
    {800, K::Owner, {816, 848}},
    // Version page.
    {1000, K::Owner, {1006, 1007}},
    {1000, K::Static, {1001, 1002, 1003, 1004, 1005}},
    // Watermark editor.
    {1100, K::Group, {1102, 1101, 1138, 1119, 1139, 1137}},
    {1100, K::List, {1103}},
    {1100, K::Push, {1104, 1105, 1132, 1140, IDOK, IDCANCEL}},
    {1100, K::Edit, {1106, 1114, 1117}},
    {1100, K::Static, {1107, 1109, 1111, 1112, 1113, 1124, 1121, 1122, 1123, 1125, 1126, 1127, 1128, 1129, 1135, 1136}},
    {1100, K::Combo, {1108, 1110}},
    {1100, K::Spin, {1116, 1118}},
    {1100, K::Scroll, {1115, 1130, 1131}},
    {1100, K::Slider, {1120, 1134}},
    {1100, K::Any, {1133}},
    // User settings and confidential output.
    {1800, K::Static, {1805, 1801}},
    {1800, K::Edit, {1806, 1802, 1808}},
    {1800, K::Check, {1807}},
    {1800, K::Push, {IDOK, IDCANCEL}},
    {2000, K::Static, {1805, 1801, 1809}},
    {2000, K::Edit, {1806, 1802, 1808}},
    {2000, K::Check, {1807}},
    {2000, K::Push, {IDOK, IDCANCEL}},
    // Box save, job ID and password, numeric code.
    {2001, K::Static, {1805, 1809, 2002, 1801}},
    {2001, K::Edit, {1806, 2003, 1802, 1808}},
    {2001, K::Check, {1807}},
    {2001, K::Push, {IDOK, IDCANCEL}},
    {2010, K::Static, {2015, 2011}},
    {2010, K::Edit, {2016, 2012, 2018}},
    {2010, K::Check, {2017}},
    {2010, K::Push, {IDOK, IDCANCEL}},
    {2820, K::Static, {2015, 2011}},
    {2820, K::Edit, {2016, 2012, 2018}},
    {2820, K::Check, {2017}},
    {2820, K::Push, {IDOK, IDCANCEL}},
    {2830, K::Radio, {2831, 2832}},
    {2830, K::Edit, {2834}},
    {2830, K::Push, {IDOK, IDCANCEL}},
    // Custom paper sizes.
    {2200, K::Static, {2202, 2214, 2206, 2209, 2210, 2211, 2212}},
    {2200, K::Combo, {2201}},
    {2200, K::Edit, {2215, 2204, 2207}},
    {2200, K::Spin, {2205, 2208}},
    {2200, K::Group, {2203, 2217}},
    {2200, K::Radio, {2218, 2219}},
    {2200, K::Any, {2213}},
    {2200, K::Push, {IDOK, IDCANCEL}},
    // Binding margin.
    {2300, K::Static, {2303, 2305, 2308, 2309, 2312, 2314}},
    {2300, K::Combo, {2304}},
    {2300, K::Edit, {2306, 2310}},
    {2300, K::Spin, {2307, 2311}},
    {2300, K::Radio, {2301, 2302}},
    {2300, K::Check, {2315}},
    {2300, K::Owner, {2316}},
    {2300, K::Push, {IDOK, IDCANCEL}},
    // Image shift.
    {2320, K::Radio, {2350, 2351, 2321, 2322, 2325, 2326, 2332, 2333, 2336, 2337}},
    {2320, K::Edit, {2323, 2327, 2330, 2334, 2338, 2341}},
    {2320, K::Spin, {2324, 2328, 2331, 2335, 2339, 2342}},
    {2320, K::Check, {2354}},
    {2320, K::Group, {2352, 2353}},
    {2320, K::Static, {2343, 2344, 2345, 2346, 2347, 2348, 2329, 2340, 2349}},
    {2320, K::Push, {IDOK, IDCANCEL}},
    // Print position, timer, network address.
    {2355, K::Group, {2356}},
    {2355, K::Radio, {2357, 2358, 2359}},
    {2355, K::Static, {2360, 2361}},
    {2355, K::Push, {IDOK, IDCANCEL}},
    {2770, K::Static, {2771, 2774, 2779}},
    {2770, K::Edit, {2772, 2775}},
    {2770, K::Spin, {2773, 2776}},
    {2770, K::Group, {2778}},
    {2770, K::Push, {2777, IDOK, IDCANCEL}},
    {1810, K::Static, {1811, 1816, 1817, 1818}},
    {1810, K::Edit, {1812, 1813, 1814, 1815}},
    {1810, K::Push, {IDOK, IDCANCEL}},
    // Insert sheet, tab text, index paper, insert defaults, cover insertion.
    {2400, K::Group, {2401}},
    {2400, K::Edit, {2403, 2413}},
    {2400, K::Combo, {2405, 2407, 2409, 2415}},
    {2400, K::Static, {2408, 2414, 2412}},
    {2400, K::Check, {2411}},
    {2400, K::Push, {2416, 2419, IDOK, IDCANCEL}},
    {2400, K::Owner, {2417, 2418, 2429}},
    {2450, K::Combo, {2453, 2455, 2458, 2460}},
    {2450, K::Edit, {2462}},
    {2450, K::Spin, {2463}},
    {2450, K::Push, {2464, 2465, IDOK, IDCANCEL}},
    {2450, K::Owner, {2466}},
    {2720, K::Group, {2721}},
    {2720, K::Combo, {2724, 2726}},
    {2720, K::Edit, {2729, 2732, 2735, 2738}},
    {2720, K::Spin, {2730, 2733, 2736, 2739}},
    {2720, K::Static, {2744, 2745, 2746, 2747}},
    {2720, K::Push, {2741, 2752, IDOK, IDCANCEL}},
    {2720, K::Owner, {2743}},
    {2430, K::Group, {2431}},
    {2430, K::Edit, {2433}},
    {2430, K::Check, {2434}},
    {2430, K::Static, {2435}},
    {2430, K::Push, {2436, IDOK, IDCANCEL}},
    {2800, K::Combo, {2802}},
    {2800, K::Edit, {2804}},
    {2800, K::Static, {2805}},
    {2800, K::Push, {IDOK, IDCANCEL}},
    // OHP interleave, punch, booklet.
    {2020, K::Radio, {2021, 2022}},
    {2020, K::Combo, {2024}},
    {2020, K::Any, {2025}},
    {2020, K::Push, {IDOK, IDCANCEL}},
    {2790, K::Radio, {2792, 2793}},
    {2790, K::Push, {IDOK, IDCANCEL}},
    {2760, K::Radio, {2761, 2762}},
    {2760, K::Any, {2763}},
    {2760, K::Push, {IDOK, IDCANCEL}},
    // Settings library: save, recall, organise, recall details.
    {2500, K::Edit, {2505, 2507, 2701}},
    {2500, K::Any, {2503, 2509, 2513}},
    {2500, K::Push, {2510}},
    {2500, K::Tab, {2700}},
    {2500, K::Owner, {166, 167}},
    {2520, K::Any, {2523, 2525, 2527, 2529, 2537}},
    {2520, K::Edit, {2703}},
    {2520, K::Tab, {2702}},
    {2520, K::Owner, {166, 167}},
    {2560, K::Edit, {2565, 2567, 2705}},
    {2560, K::Any, {2563, 2574}},
    {2560, K::Push, {2569, 2570, 2571}},
    {2560, K::Tab, {2704}},
    {2560, K::Owner, {166, 167}},
    {2540, K::Check, {2542, 2543, 2545, 2546, 2544}},
};

// Controls that the pages and dialogs serve when present but that their
// templates leave out.
const std::map<int, std::vector<int>> kAbsent = {
    {100, {128, 134, 135, 159, 160, 161, 162, 171, 172}},
    {200, {204, 208, 227}},
    {300, {329, 330, 348, 349}},
    {600, {627, 628, 629, 634, 642, 643, 644, 646, 647}},
    {700, {713}},
    {800, {806, 808, 810, 812, 820, 822, 828, 832, 834, 836, 838, 840, 842, 805, 807, 809, 811, 821, 827, 831, 833, 835,
           837, 839, 841, 814}},
    {1100, {1142, 2465}},
    {2520, {2532, 2533, 2534}},
    {2540, {2547, 2548}},
};

// The templates whose layout this test holds to the tidy rules below.
const std::set<int> kLaidOutHere = {200, 300, 400, 500, 600, 700, 800, 1100, 2400, 2430, 2450, 2720, 2800};

const PLAT_DLGTEMPLATE* TemplateOf(const PLAT_RESOURCE& r) {
  return r.type == PLAT_RT_DIALOG && r.size == sizeof(PLAT_DLGTEMPLATE)
             ? static_cast<const PLAT_DLGTEMPLATE*>(r.data)
             : nullptr;
}

std::map<int, const PLAT_DLGTEMPLATE*> ModuleTemplates() {
  std::map<int, const PLAT_DLGTEMPLATE*> all;
  DWORD n = 0;
  const PLAT_RESOURCE* rows = PlatResourceTable(&n);
  for (DWORD i = 0; i < n; ++i)
    if (rows[i].type == PLAT_RT_DIALOG) all[static_cast<int>(rows[i].id)] = TemplateOf(rows[i]);
  return all;
}

INT_PTR CALLBACK Quiet(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A page's template is a child window; it opens here framed, on its own.
HWND Open(const PLAT_DLGTEMPLATE* t) {
  PLAT_DLGTEMPLATE framed = *t;
  if (framed.style & WS_CHILD) framed.style = (framed.style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP | WS_CAPTION;
  return CreateDialogIndirectParamW(nullptr, &framed, nullptr, Quiet, 0);
}

std::u16string ClassOf(HWND h) {
  char16_t buf[64] = {};
  GetClassNameW(h, buf, 64);
  return buf;
}

// What a control of the kind is: its class, and for buttons and combo boxes
// the part of the style that makes it that kind. Empty text: as expected.
std::string Mismatch(HWND h, K kind) {
  std::u16string cls = ClassOf(h);
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  DWORD bs = style & BS_TYPEMASK;
  auto button = [&](std::initializer_list<DWORD> types) {
    if (cls != u"Button") return std::string("not a button");
    for (DWORD t : types)
      if (bs == t) return std::string();
    return "button type " + std::to_string(bs);
  };
  auto is = [&](const char16_t* want, const char* what) { return cls == want ? std::string() : std::string(what); };
  switch (kind) {
    case K::Any: return "";
    case K::Push: return button({BS_PUSHBUTTON, BS_DEFPUSHBUTTON});
    case K::Check: return button({BS_AUTOCHECKBOX, BS_CHECKBOX, BS_AUTO3STATE, BS_3STATE});
    case K::Radio: return button({BS_AUTORADIOBUTTON, BS_RADIOBUTTON});
    case K::Group: return button({BS_GROUPBOX});
    case K::Owner:  // drawn by the dialog: an owner-drawn button, or an owner-drawn static
      if (cls == u"Static") return (style & SS_TYPEMASK) == SS_OWNERDRAW ? "" : "static not drawn by its owner";
      return button({BS_OWNERDRAW});
    case K::Static: return is(u"Static", "not a static");
    case K::Edit: return is(u"Edit", "not an edit");
    case K::Combo:
      if (cls != u"ComboBox") return "not a combo box";
      return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ? "owner-drawn combo box" : "";
    case K::PictureCombo:
      if (cls != u"ComboBox") return "not a combo box";
      return (style & CBS_OWNERDRAWFIXED) && (style & CBS_HASSTRINGS) ? "" : "combo box not drawn by its owner";
    case K::List: return is(u"ListBox", "not a list box");
    case K::ListView: return is(WC_LISTVIEWW, "not a list view");
    case K::Slider: return is(TRACKBAR_CLASSW, "not a track bar");
    case K::Spin: return is(UPDOWN_CLASSW, "not an up-down control");
    case K::Scroll: return is(u"ScrollBar", "not a scroll bar");
    case K::Tab: return is(WC_TABCONTROLW, "not a tab control");
  }
  return "unknown kind";
}

TEST(DialogTemplates, EveryTemplateOfTheModuleOpens) {
  auto all = ModuleTemplates();
  ASSERT_FALSE(all.empty());
  for (auto [id, t] : all) {
    ASSERT_NE(t, nullptr) << "template " << id << " is not a dialog template";
    EXPECT_EQ(t->version, static_cast<DWORD>(PLAT_DLGTEMPLATE_VERSION)) << "template " << id;
    HWND dlg = Open(t);
    EXPECT_NE(dlg, nullptr) << "template " << id << " does not open";
    if (dlg) DestroyWindow(dlg);
  }
}

TEST(DialogTemplates, NamedControlsArePresentWithTheirKind) {
  auto all = ModuleTemplates();
  std::set<int> missing;
  for (const Row& row : kControls) {
    auto found = all.find(row.tpl);
    if (found == all.end() || !found->second) {
      missing.insert(row.tpl);
      continue;
    }
    HWND dlg = Open(found->second);
    ASSERT_NE(dlg, nullptr) << "template " << row.tpl;
    for (int id : row.ids) {
      HWND c = GetDlgItem(dlg, id);
      if (!c) {
        ADD_FAILURE() << "template " << row.tpl << " has no control " << id;
        continue;
      }
      std::string why = Mismatch(c, row.kind);
      EXPECT_EQ(why, "") << "template " << row.tpl << ", control " << id;
    }
    DestroyWindow(dlg);
  }
  // Every template the table names is the module's: one that is missing fails.
  std::string list;
  for (int id : missing) list.append(" ").append(std::to_string(id));
  EXPECT_TRUE(missing.empty()) << "templates not in the module:" << list;
}

TEST(DialogTemplates, ControlsLeftOutStayOut) {
  auto all = ModuleTemplates();
  for (const auto& [tpl, ids] : kAbsent) {
    auto found = all.find(tpl);
    if (found == all.end() || !found->second) continue;
    const PLAT_DLGTEMPLATE* t = found->second;
    for (UINT i = 0; i < t->cItems; ++i)
      for (int id : ids) EXPECT_NE(t->items[i].id, id) << "template " << tpl << " offers control " << id;
  }
}

// Tidy: every shown control lies inside its dialog, and no two shown
// controls overlap, apart from group boxes and frames (a disabled push button
// without text) that other controls sit in.
TEST(DialogTemplates, LayoutsKeepControlsInsideAndApart) {
  auto all = ModuleTemplates();
  for (int tpl : kLaidOutHere) {
    auto found = all.find(tpl);
    ASSERT_TRUE(found != all.end() && found->second) << "template " << tpl;
    const PLAT_DLGTEMPLATE* t = found->second;
    std::vector<const PLAT_DLGITEM*> shown;
    for (UINT i = 0; i < t->cItems; ++i) {
      const PLAT_DLGITEM& it = t->items[i];
      if (!(it.style & WS_VISIBLE)) continue;
      EXPECT_TRUE(it.x >= 0 && it.y >= 0 && it.x + it.cx <= t->cx && it.y + it.cy <= t->cy)
          << "template " << tpl << ": control " << it.id << " reaches out of the dialog";
      bool button = std::u16string(it.className) == u"Button";
      bool frame = button && ((it.style & BS_TYPEMASK) == BS_GROUPBOX ||
                              ((it.style & WS_DISABLED) && !it.text && (it.style & BS_TYPEMASK) == BS_PUSHBUTTON));
      if (!frame) shown.push_back(&it);
    }
    for (size_t a = 0; a < shown.size(); ++a)
      for (size_t b = a + 1; b < shown.size(); ++b) {
        const PLAT_DLGITEM& p = *shown[a];
        const PLAT_DLGITEM& q = *shown[b];
        bool apart = p.x + p.cx <= q.x || q.x + q.cx <= p.x || p.y + p.cy <= q.y || q.y + q.cy <= p.y;
        EXPECT_TRUE(apart) << "template " << tpl << ": controls " << p.id << " and " << q.id << " overlap";
      }
  }
}

// What a template places inside its dialog is drawn inside it: no control's
// last rows or columns fall off the dialog's picture (the conversion from
// dialog units keeps the edges where the units put them).
TEST(DialogTemplates, ControlsInsideTheTemplateAreDrawnInsideTheDialog) {
  for (auto [id, t] : ModuleTemplates()) {
    ASSERT_NE(t, nullptr);
    HWND dlg = Open(t);
    ASSERT_NE(dlg, nullptr) << "template " << id;
    RECT client;
    GetClientRect(dlg, &client);
    for (UINT i = 0; i < t->cItems; ++i) {
      const PLAT_DLGITEM& it = t->items[i];
      if (!(it.style & WS_VISIBLE) || it.x + it.cx > t->cx || it.y + it.cy > t->cy) continue;
      HWND c = GetDlgItem(dlg, it.id);
      if (!c) continue;
      RECT r;
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
          << "template " << id << ": control " << it.id << " at " << r.left << "," << r.top << "," << r.right << ","
          << r.bottom << " in " << client.right << "x" << client.bottom;
    }
    DestroyWindow(dlg);
  }
}

// The room a control leaves its caption, in pixels, as the platform paints
// it: check boxes and radio buttons draw their text right of the mark, push
// buttons inside their edge, group boxes between their corners.
LONG TextRoom(const PLAT_DLGITEM& it, LONG width) {
  if (std::u16string(it.className) != u"Button") return width;
  switch (it.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return width - 17;
    case BS_GROUPBOX: return width - 16;
    default: return width - 4;
  }
}

// No caption is cut off: each fits its control in the dialog font, on one
// line for buttons, wrapped within the control's height for statics.
TEST(DialogTemplates, CaptionsFitTheirControls) {
  auto all = ModuleTemplates();
  for (int tpl : kLaidOutHere) {
    auto found = all.find(tpl);
    ASSERT_TRUE(found != all.end() && found->second) << "template " << tpl;
    HWND dlg = Open(found->second);
    ASSERT_NE(dlg, nullptr);
    const PLAT_DLGTEMPLATE* t = found->second;
    for (UINT i = 0; i < t->cItems; ++i) {
      const PLAT_DLGITEM& it = t->items[i];
      if (!it.text || !*it.text || !(it.style & WS_VISIBLE)) continue;
      HWND c = nullptr;
      for (HWND k = GetWindow(dlg, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
        if (GetDlgCtrlID(k) == it.id) c = k;
      ASSERT_NE(c, nullptr) << "template " << tpl << ", control " << it.id;
      RECT box{};
      GetClientRect(c, &box);
      bool statik = std::u16string(it.className) == u"Static";
      RECT need{0, 0, statik ? box.right : 10000, 0};
      HDC dc = GetDC(c);
      DrawTextW(dc, it.text, -1, &need, DT_CALCRECT | (statik ? DT_WORDBREAK : DT_SINGLELINE));
      ReleaseDC(c, dc);
      EXPECT_LE(need.right, TextRoom(it, box.right))
          << "template " << tpl << ": the caption of " << it.id << " is cut off at the right";
      if (statik) {
        EXPECT_LE(need.bottom, box.bottom) << "template " << tpl << ": the caption of " << it.id << " is cut off below";
      }
    }
    DestroyWindow(dlg);
  }
}

// The view switch under the previews reads alike on every document page:
// its label and radios spaced across as on the Setup page.
TEST(DialogTemplates, TheViewSwitchIsSpacedAsOnTheSetupPage) {
  auto all = ModuleTemplates();
  auto across = [&](int tpl) {
    std::vector<std::pair<SHORT, SHORT>> spans;
    const PLAT_DLGTEMPLATE* t = all.at(tpl);
    for (int id : {kIdcViewLabel, kIdcViewPaper, kIdcViewMachine})
      for (UINT i = 0; i < t->cItems; ++i)
        if (t->items[i].id == id) spans.emplace_back(t->items[i].x, t->items[i].cx);
    return spans;
  };
  ASSERT_EQ(across(100).size(), 3u);
  for (int tpl : {200, 300, 400, 500, 600}) EXPECT_EQ(across(tpl), across(100)) << "template " << tpl;
}

// The view radios stand at one place in the Tab order of every page that
// has them, as on the Setup page: after the page's own controls, the Tab
// key goes from them to the Save/Recall button, and Shift+Tab from that
// button back to them.
TEST(DialogTemplates, TheViewRadiosComeBeforeTheRecallButtonInTabOrder) {
  auto all = ModuleTemplates();
  for (int tpl : {100, 200, 300, 400, 500, 600}) {
    HWND dlg = Open(all.at(tpl));
    ASSERT_NE(dlg, nullptr) << "template " << tpl;
    ShowWindow(dlg, SW_SHOW);
    ASSERT_TRUE(PlatUiClick(GetDlgItem(dlg, kIdcViewPaper))) << "template " << tpl;  // as a page opens
    PlatUiKeyPress(dlg, VK_TAB, 0);
    WCHAR text[64] = {};
    GetWindowTextW(GetFocus(), text, 64);
    EXPECT_EQ(std::u16string(text), u"設定の保存／呼出(&K)...") << "template " << tpl;
    PlatUiKeyPress(dlg, VK_TAB, MOD_SHIFT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kIdcViewPaper) << "template " << tpl;
    DestroyWindow(dlg);
  }
}

// Tab goes through every page and dialog by groups, top to bottom and
// left to right (the order of a template's controls is its Tab order).
TEST(DialogTemplates, TabGoesByGroupsTopToBottomLeftToRight) {
  int walked = 0;
  for (auto [id, t] : ModuleTemplates()) {
    HWND dlg = Open(t);
    ASSERT_NE(dlg, nullptr) << "template " << id;
    ShowWindow(dlg, SW_SHOW);
    EXPECT_EQ(zt::test::TabOrderFaults(dlg), "") << "template " << id;
    walked += GetNextDlgTabItem(dlg, nullptr, FALSE) != nullptr;
    DestroyWindow(dlg);
  }
  EXPECT_GT(walked, 30);
}

bool IsRadio(HWND h) {
  const DWORD type = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK;
  return ClassOf(h) == u"Button" && (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON);
}

// The radio buttons of a control's group: its siblings from the WS_GROUP
// control that starts the group up to the next one.
std::vector<HWND> RadiosOfGroup(HWND dlg, HWND control) {
  std::vector<HWND> group;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLongW(c, GWL_STYLE) & WS_GROUP) {
      if (std::find(group.begin(), group.end(), control) != group.end()) break;
      group.clear();
    }
    if (IsRadio(c)) group.push_back(c);
  }
  return group;
}

// Tab reaches a group of radio buttons at its checked button, wherever that
// stands in the group: each button a person can check, checked by a click,
// is where the Tab keys come round to, and the walk stops at no other button
// of its group.
TEST(DialogTemplates, TabReachesTheCheckedRadioOfEveryGroup) {
  int radios = 0;
  for (auto [id, t] : ModuleTemplates()) {
    HWND dlg = Open(t);
    ASSERT_NE(dlg, nullptr) << "template " << id;
    ShowWindow(dlg, SW_SHOW);
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
    for (HWND radio : controls) {
      if (!IsRadio(radio) || !IsWindowVisible(radio) || !IsWindowEnabled(radio)) continue;
      ++radios;
      ASSERT_TRUE(PlatUiClick(radio));
      const std::vector<HWND> group = RadiosOfGroup(dlg, radio);
      bool cameRound = false;
      for (size_t k = 0; k <= controls.size() && !cameRound; ++k) {
        PlatUiKeyPress(dlg, VK_TAB, 0);
        HWND focus = GetFocus();
        cameRound = focus == radio;
        EXPECT_TRUE(cameRound || std::find(group.begin(), group.end(), focus) == group.end())
            << "template " << id << ": Tab stopped at radio " << GetDlgCtrlID(focus) << " while "
            << GetDlgCtrlID(radio) << " is checked";
      }
      EXPECT_TRUE(cameRound) << "template " << id << ": Tab never reaches radio " << GetDlgCtrlID(radio)
                             << " when it is checked";
    }
    DestroyWindow(dlg);
  }
  EXPECT_GT(radios, 40);
}

// The settings that settings from outside take as their defaults because no
// template of this model shows them (kUnshownSettings): the control that
// would show each is in no template or hidden there, or the choice of its
// list that opens the dialog showing it is none of the list's; and every
// item whose control no template shows, with no other item of its setting
// shown, is among them.
TEST(DialogTemplates, TheSettingsNoTemplateShowsAreThoseTakenAsDefaults) {
  std::map<int, std::set<int>> shown;  // template -> its visible controls
  for (auto [id, t] : ModuleTemplates())
    for (UINT i = 0; t && i < t->cItems; ++i)
      if (t->items[i].style & WS_VISIBLE) shown[id].insert(t->items[i].id);
  auto unshown = [](uint16_t param) {
    return std::any_of(std::begin(kUnshownSettings), std::end(kUnshownSettings),
                       [&](const UnshownSetting& u) { return u.param == param; });
  };
  auto itemShown = [&](const UiItem& item) { return shown[item.page].count(item.id) > 0; };
  const std::vector<UiItem> items(kUiItems, kUiItems + g_uiItemCount);
  StrDllHandle h = StrDllOpen();
  for (const UnshownSetting& u : kUnshownSettings) {
    SCOPED_TRACE(u.param);
    for (const UiItem& item : items) {
      if (item.param == u.param && item.page != kOptionsPageId) {
        EXPECT_FALSE(itemShown(item)) << item.id;
      }
    }
    if (u.opening < 0) {
      for (const auto& [tpl, ids] : shown) {
        EXPECT_FALSE(u.control && ids.count(u.control)) << "template " << tpl;
      }
      continue;
    }
    const int row = FindItemRow(u.control);
    ASSERT_GE(row, 0);
    uint16_t option = 0;
    for (const UiParamDesc& d : kUiParamDescs)
      if (d.paramId == kUiItems[row].param) option = d.optionId;
    const uint32_t count = OptQuery(h, option, OPTQ_COUNT, nullptr, 0, 0);
    for (uint16_t i = 0; i < count; ++i) {
      uint32_t value = 0;
      OptQuery(h, option, OPTQ_VALUE, &value, i, sizeof value);
      EXPECT_NE(value, static_cast<uint32_t>(u.opening)) << "the list offers the choice that opens its dialog";
    }
  }
  StrDllClose(h);
  for (const UiItem& item : items) {
    if (item.page == kOptionsPageId || item.kind == kItemRestore || itemShown(item)) continue;
    const bool elsewhere = std::any_of(items.begin(), items.end(), [&](const UiItem& other) {
      return other.param == item.param && other.page != kOptionsPageId && itemShown(other);
    });
    EXPECT_TRUE(elsewhere || unshown(item.param)) << "item " << item.id << " of template " << item.page
                                                  << " is shown nowhere";
  }
}


// Every setting of the settings file, against the templates: shown by an
// item of a visible control (of the document sheet, or the device sheet's
// Options page), shown by a page or dialog's own control that no item names,
// held where no control is (below), or taken as its default from outside
// (kUnshownSettings) -- exactly one of these.
enum class Held { Derived, Fax, Unit, List };
struct ShownBy {
  uint16_t param;
  int tpl;
  int control;
};
// Settings a page or dialog shows through its own code, not an item.
constexpr ShownBy kShownWithoutItem[] = {
    {kParamIdIntensity, kImagePageId, kIdcImageIntensitySlider},
    {kParamIdFrontPITray, kCoverPageId, kIdcCoverFeederFrontList},
    {kParamIdBackPITray, kCoverPageId, kIdcCoverFeederBackList},
    {kParamIdInsertCoverSheetCheck, kCoverPageId, kIdcCoverInsertionCheck},
    {kParamIdInsertPITray, kDlgCoverInsert, kIdcInsertionTrayList},
    {kParamIdUnDisplayPasswordCheck, kDlgUserSettings, kIdcUserHidePasswordCheck},
    {kParamIdUDPaperType, kDlgCustomSize, kIdcCustomPaperList},
    {kParamIdUDMediaType, kDlgCustomSize, kIdcCustomPaperList},
    {kParamIdUDPaperWidth, kDlgCustomSize, kIdcCustomWidthEdit},
    {kParamIdUDPaperLength, kDlgCustomSize, kIdcCustomLengthEdit},
    {kParamIdUDMediaWidth, kDlgCustomSize, kIdcCustomWidthEdit},
    {kParamIdUDMediaLength, kDlgCustomSize, kIdcCustomLengthEdit},
    {kParamIdUDPaperUnit, kDlgCustomSize, kIdcCustomMm},
    {kParamIdUDMediaUnit, kDlgCustomSize, kIdcCustomMm},
    {kParamIdTabTextFontName, kDlgTabText, kIdcTabTextFaceList},
    {kParamIdTabTextFontStyle, kDlgTabText, kIdcTabTextStyleList},
    {kParamIdTabTextFontSize, kDlgTabText, kIdcTabTextSizeEdit},
    {kParamIdTabPaperSize, kDlgIndexPaper, kIdcIndexSizeList},
    {kParamIdTabIndexNum, kDlgIndexPaper, kIdcIndexTabsList},
    {kParamIdTabTopMargin, kDlgIndexPaper, kIdcIndexTopEdit},
    {kParamIdTabBottomMargin, kDlgIndexPaper, kIdcIndexBottomEdit},
    {kParamIdTabIndexSpace, kDlgIndexPaper, kIdcIndexSpacingEdit},
    {kParamIdTabTextPosition, kDlgIndexPaper, kIdcIndexTextEdit},
};
struct HeldRow {
  uint16_t param;
  Held held;
};
// Settings no control shows: derived from others, the fax job this model's
// pages never make, installed units of other models, the lists their own
// pages keep.
constexpr HeldRow kHeldElsewhere[] = {
    {kParamIdZoomCheck, Held::Derived},  // the zoom is 100 or not
    {kParamIdLayoutCheck, Held::Derived},  // the N-up layout list
    {kParamIdLayoutSelect, Held::Derived},
    {kParamIdBooklet, Held::Derived},  // the booklet list
    {kParamIdBorder, Held::Derived},   // the layout dialog's frame
    {kParamIdZTOutputPaperSize, Held::Derived},  // the output paper's size
    {kParamIdOutput, Held::Fax},
    {kParamIdQuality, Held::Fax},
    {kParamIdEcmTab, Held::Fax},
    {kParamIdIntlComTab, Held::Fax},
    {kParamIdFaxV34CheckTab, Held::Fax},
    {kParamIdCoverSheet, Held::Fax},
    {kParamIdSubAddress, Held::Fax},
    {kParamIdSenderID, Held::Fax},
    {kParamIdFaxCoverSubject, Held::Fax},
    {kParamIdFaxCoverReceiveName, Held::Fax},
    {kParamIdFaxCoverReceiveCompany1, Held::Fax},
    {kParamIdFaxCoverReceiveCompany2, Held::Fax},
    {kParamIdFaxCoverReceiveSetup, Held::Fax},
    {kParamIdFaxCoverReceivePersonal, Held::Fax},
    {kParamIdFaxCoverReceiveFaxnum, Held::Fax},
    {kParamIdFaxCoverSenderName, Held::Fax},
    {kParamIdFaxCoverSenderCompany1, Held::Fax},
    {kParamIdFaxCoverSenderCompany2, Held::Fax},
    {kParamIdFaxCoverSenderTelnum, Held::Fax},
    {kParamIdFaxCoverSenderFaxnum, Held::Fax},
    {kParamIdFaxCoverSenderEmail, Held::Fax},
    {kParamIdFaxCoverDate, Held::Fax},
    {kParamIdFaxCoverPagenum, Held::Fax},
    {kParamIdFaxCoverImage, Held::Fax},
    {kParamIdFaxCoverZoom, Held::Fax},
    {kParamIdFaxCoverA4PFix, Held::Fax},
    {kParamIdBTimeH, Held::Fax},
    {kParamIdBTimeM, Held::Fax},
    {kParamIdSzSubAddress, Held::Fax},
    {kParamIdSzSenderID, Held::Fax},
    // Installed units the Options page of this model has no control for.
    {kParamIdHardDisk, Held::Unit},
    {kParamIdFAXUnit, Held::Unit},
    {kParamIdMemory, Held::Unit},
    {kParamIdNetworkCard, Held::Unit},
    {kParamIdFinisher, Held::Unit},
    {kParamIdLargeCapacityTray, Held::Unit},
    {kParamIdPunchKit, Held::Unit},
    {kParamIdFoldUnit, Held::Unit},
    {kParamIdEngine, Held::Unit},
    {kParamIdCopierHardDisk, Held::Unit},
    {kParamIdAutoDuplexUnit, Held::Unit},
    {kParamIdSaddleUnit, Held::Unit},
    {kParamIdTandem, Held::Unit},
    // The lists the pages keep: inserted sheets, forms, watermarks, chapter pages.
    {kParamIdInterSheetListDataNCurrent, Held::List},
    {kParamIdInterSheetListDataPageListNum, Held::List},
    {kParamIdInterSheetListDataMixplex, Held::List},
    {kParamIdBOverlayIndex, Held::List},
    {kParamIdBWatermarkCurrent, Held::List},
    {kParamIdBWatermarkFixed, Held::List},
    {kParamIdBWatermarkDefault, Held::List},
    {kParamIdPagenumStr, Held::List},
};

TEST(DialogTemplates, EverySettingIsShownHeldOrTakenAsItsDefault) {
  std::map<int, std::set<int>> shown;
  for (auto [id, t] : ModuleTemplates())
    for (UINT i = 0; t && i < t->cItems; ++i)
      if (t->items[i].style & WS_VISIBLE) shown[id].insert(t->items[i].id);
  for (uint16_t param = 1; param < 256; ++param) {
    if (!ParamNameOf(param)) continue;
    SCOPED_TRACE(ParamNameOf(param));
    int ways = 0;
    for (size_t r = 0; r < g_uiItemCount; ++r)
      if (kUiItems[r].param == param && kUiItems[r].kind != kItemRestore && shown[kUiItems[r].page].count(kUiItems[r].id)) {
        ++ways;
        break;
      }
    for (const ShownBy& s : kShownWithoutItem)
      if (s.param == param) {
        EXPECT_TRUE(shown[s.tpl].count(s.control)) << "control " << s.control << " of template " << s.tpl;
        ++ways;
      }
    for (const HeldRow& h : kHeldElsewhere) ways += h.param == param;
    for (const UnshownSetting& u : kUnshownSettings) ways += u.param == param;
    EXPECT_EQ(ways, 1);
  }
}

}  // namespace
