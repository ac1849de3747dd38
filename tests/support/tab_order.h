// Whether the Tab key walks a dialog as a person reads it: by groups (the
// stops inside a group box come one after another), and at every level (the
// dialog's own controls and groups, a group's controls and groups inside it)
// top to bottom and left to right: no stop or group comes after one that
// lies below it in the same column, or right of it in the same row.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "win/user32.h"

namespace zt::test {

struct TabUnit {
  HWND window;
  RECT place;  // in the dialog's client coordinates
};

// Where a control shows in the dialog: a closed combo box only as its field
// (its window also holds the room of its list).
inline RECT PlaceIn(HWND dlg, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(control, &info)) r.bottom = std::min(r.bottom, r.top + info.rcButton.bottom + 2);
  return r;
}

inline std::string Named(HWND h) {
  WCHAR text[64] = {};
  GetWindowTextW(h, text, 64);
  std::string s = std::to_string(GetDlgCtrlID(h));
  std::string t;
  for (const WCHAR* p = text; *p; ++p) t += *p < 0x80 ? static_cast<char>(*p) : '?';
  return t.empty() ? s : s + " \"" + t + "\"";
}

// The innermost group box of groups that holds place (other than itself); null: none.
inline HWND GroupHolding(const std::vector<TabUnit>& groups, const RECT& place, HWND self) {
  HWND best = nullptr;
  LONG bestArea = 0;
  for (const TabUnit& g : groups) {
    const RECT& r = g.place;
    if (g.window == self || place.left < r.left || place.right > r.right || place.top < r.top ||
        place.bottom > r.bottom)
      continue;
    const LONG area = (r.right - r.left) * (r.bottom - r.top);
    if (!best || area < bestArea) {
      best = g.window;
      bestArea = area;
    }
  }
  return best;
}

// What of the walk is out of order, or empty when nothing is. later must not
// lie above earlier in its column, nor left of it in its row.
inline std::string OutOfOrder(const TabUnit& earlier, const TabUnit& later) {
  const RECT& a = earlier.place;
  const RECT& b = later.place;
  const bool sameColumn = a.left < b.right && b.left < a.right;
  const bool sameRow = a.top < b.bottom && b.top < a.bottom;
  if (sameColumn && b.bottom <= a.top) return Named(later.window) + " (above) after " + Named(earlier.window);
  if (sameRow && b.right <= a.left) return Named(later.window) + " (left) after " + Named(earlier.window);
  return std::string();
}

// The walk's faults, one a line; empty when Tab goes by groups, top to
// bottom and left to right. The dialog must be shown.
inline std::string TabOrderFaults(HWND dlg) {
  std::vector<HWND> walk;
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  for (HWND c = first; c && walk.size() < 500; c = GetNextDlgTabItem(dlg, c, FALSE)) {
    if (!walk.empty() && c == first) break;
    walk.push_back(c);
  }
  std::vector<TabUnit> groups;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR cls[16] = {};
    GetClassNameW(c, cls, 16);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
    if (std::u16string(cls) == u"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX && IsWindowVisible(c))
      groups.push_back(TabUnit{c, PlaceIn(dlg, c)});
  }
  // Each stop's unit at every level: the stop, then each group round it outwards.
  std::vector<std::vector<TabUnit>> chains;
  for (HWND c : walk) {
    std::vector<TabUnit> chain{TabUnit{c, PlaceIn(dlg, c)}};
    while (HWND g = GroupHolding(groups, chain.back().place, chain.back().window))
      chain.push_back(TabUnit{g, PlaceIn(dlg, g)});
    chains.push_back(chain);
  }
  std::string faults;
  // By groups: the stops of a group are not split by one outside it.
  for (const TabUnit& g : groups) {
    int state = 0;  // 0 before the group, 1 in it, 2 after it
    for (size_t i = 0; i < walk.size(); ++i) {
      bool in = false;
      for (const TabUnit& u : chains[i]) in = in || u.window == g.window;
      if (in && state == 2) faults += "Tab leaves group " + Named(g.window) + " and comes back at " + Named(walk[i]) + "\n";
      state = in ? 1 : state == 1 ? 2 : state;
    }
  }
  // At each level (the units that share the group round them): no unit
  // after one below it in its column or right of it in its row.
  for (size_t i = 0; i < walk.size(); ++i)
    for (size_t j = i + 1; j < walk.size(); ++j) {
      const auto& a = chains[i];
      const auto& b = chains[j];
      // The outermost units where the two chains part.
      size_t ka = a.size(), kb = b.size();
      while (ka > 0 && kb > 0 && a[ka - 1].window == b[kb - 1].window) {
        --ka;
        --kb;
      }
      if (ka == 0 || kb == 0) continue;
      const std::string why = OutOfOrder(a[ka - 1], b[kb - 1]);
      if (!why.empty() && faults.find(why) == std::string::npos) faults += why + "\n";
    }
  return faults;
}

}  // namespace zt::test
