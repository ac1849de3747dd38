// The user's side of the headless window system: the queued answers that
// modal dialogs, sheets, message boxes and menus consume, and the records of
// what was shown (message boxes, help requests, beeps).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/user32/ctlimpl.h"
#include "platform/user32/wnd.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

// Plays the user from one process-wide script: queues filled in advance, records of what was
// shown, and the menu table. A modal loop, message box or popup menu takes the front entry of its
// queue. If nothing suitable is queued, an attached display can ask a person; failing that, a
// default or a cancel is used and counted as unanswered. One mutex guards the script, and it is
// released before actions, display calls and window messages run, because these can come back into
// the same functions.
struct BoxRecord {
  std::u16string text, caption;
  UINT type;
  int answer;
  bool answered;
};

// The raw data may point at a caller's table that is gone later, so the topic is worked out during
// the call and stored beside it.
struct HelpRecord {
  HWND window;
  std::u16string file;
  UINT command;
  ULONG_PTR data;
  DWORD topic;
};

// With MF_POPUP the id is the submenu's handle, otherwise the command id. Text stays empty for
// owner-drawn, separator and bitmap items.
struct MenuItem {
  UINT flags;
  UINT_PTR id;
  std::u16string text;
  ULONG_PTR itemData;
};
struct Menu {
  std::vector<MenuItem> items;
};

// Recursive because menu calls nest while holding it: DeleteMenu calls DestroyMenu, which calls
// itself for submenus. A plain mutex would deadlock there.
std::recursive_mutex g_mutex;
struct Script {
  // Each action is stored with its context pointer, which must stay valid until the action has
  // run.
  std::deque<std::pair<PLATUI_ACTION, void*>> actions;
  std::deque<int> answers;
  std::deque<UINT> menuChoices;
  std::deque<std::pair<PLATUI_ACTION, void*>> boxActions, menuActions;
  // The menu open while a menu action runs: what a picture shows over its owner.
  HMENU openMenu = nullptr;
  HWND openMenuOwner = nullptr;
  POINT openMenuAt{0, 0};
  // Open modal windows, the innermost at the back.
  std::vector<HWND> modal;
  UINT unanswered = 0;
  UINT unacted = 0;  // modal windows that found no queued action
  // Appending to a deque does not move existing elements, so text pointers given out by
  // PlatUiMessageBox stay valid while more boxes are recorded. The help records work the same way.
  std::deque<BoxRecord> boxes;
  std::deque<HelpRecord> helps;
  UINT beeps = 0;
  UINT lastBeep = 0;
  // Map nodes keep their place, so a Menu pointer survives the creation of other menus.
  std::map<uintptr_t, Menu> menus;
  // Handles are plain numbers counted up by 4. A reset starts the count again, so an old handle
  // can then name a new menu.
  uintptr_t nextMenu = 0x20000;
};
Script& G() {
  static auto* s = new Script();
  return *s;
}

}  // namespace

namespace plat::ui {

void NoteUnanswered() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  ++G().unanswered;
}

bool OpenMenu(HMENU* menu, HWND* owner, POINT* at) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!G().openMenu) return false;
  *menu = G().openMenu;
  *owner = G().openMenuOwner;
  *at = G().openMenuAt;
  return true;
}

void PushModal(HWND window) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().modal.push_back(window);
}

// Searches from the innermost window outwards and removes one entry; a window that is not listed
// changes nothing.
void PopModal(HWND window) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto& m = G().modal;
  for (auto it = m.rbegin(); it != m.rend(); ++it)
    if (*it == window) {
      // A reverse iterator's base is one element further on, so the next one's base is the element
      // found.
      m.erase(std::next(it).base());
      break;
    }
}

namespace {
// Lies outside Script, so PlatUiReset leaves the display attached. Just the pointer is kept, and
// the structure has to outlive its use.
std::atomic<const PLATUI_DISPLAY*> g_display{nullptr};

// Lets a DoneFn be called through the display's plain callback. It lives on RunModal's stack, so a
// display must not use it after runModal returns.
struct ModalWait {
  HWND window;
  DoneFn done;
};
BOOL ModalDone(void* context) {
  auto* m = static_cast<ModalWait*>(context);
  return m->done(m->window) ? TRUE : FALSE;
}
}  // namespace

// Takes a window through the stages of a modal loop: posted messages, one queued action, the
// display, and last the cancel. Completion is tested again between stages, so a later one is
// skipped once the window is done. The result says whether an action ran, not whether it closed
// the window.
bool RunModal(HWND window, DoneFn done, CancelFn cancel) {
  // Comes before the first pump so that PlatUiActiveModal already names this window while its
  // messages run.
  PushModal(window);
  // Posted messages may finish the window by themselves, and then no queued action is used up.
  PlatUiPump();
  bool hadAction = false;
  if (!done(window)) {
    std::pair<PLATUI_ACTION, void*> action{nullptr, nullptr};
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      if (!G().actions.empty()) {
        action = G().actions.front();
        // Removed before it runs, so a modal window opened by the action takes the next entry and
        // not this one again.
        G().actions.pop_front();
      }
    }
    if (action.first) {
      hadAction = true;
      action.first(window, action.second);
      PlatUiPump();
    } else {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      // Counts a missing action even when a display then takes over.
      ++G().unacted;
    }
    // With a display the person goes on from where the action left off.
    const PLATUI_DISPLAY* display = g_display.load();
    if (!done(window) && display && display->runModal) {
      ModalWait wait{window, done};
      display->runModal(window, ModalDone, &wait);
    }
    if (!done(window)) {
      // Nobody closed it: the user walks away, as Esc would close it.
      NoteUnanswered();
      // The window may have been destroyed without done reporting true, so only a live one is
      // cancelled.
      if (IsWindow(window)) cancel(window);
      // Runs what the cancel posted while the window still counts as modal.
      PlatUiPump();
    }
  }
  PopModal(window);
  return hadAction;
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" void PlatUiSetDisplay(const PLATUI_DISPLAY* display) { g_display.store(display); }

extern "C" const PLATUI_DISPLAY* PlatUiDisplay(void) { return g_display.load(); }

extern "C" HWND PlatUiActiveModal(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return G().modal.empty() ? nullptr : G().modal.back();
}

namespace plat::ui {
// Puts the action ahead of those already waiting, so the next modal window takes it. MessageBoxW
// depends on this to reach its own box.
void QueueFirstAction(PLATUI_ACTION action, void* context) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().actions.emplace_front(action, context);
}
}  // namespace plat::ui

extern "C" void PlatUiQueueAction(PLATUI_ACTION action, void* context) {
  // A null action is refused because RunModal reads a null function as an empty queue.
  if (!action) return;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().actions.emplace_back(action, context);
}

extern "C" void PlatUiQueueMessageBoxAnswer(int answer) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().answers.push_back(answer);
}

extern "C" void PlatUiQueueMessageBoxAction(PLATUI_ACTION action, void* context) {
  if (!action) return;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().boxActions.emplace_back(action, context);
}

extern "C" void PlatUiQueueMenuAction(PLATUI_ACTION action, void* context) {
  if (!action) return;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().menuActions.emplace_back(action, context);
}

extern "C" void PlatUiQueueMenuChoice(UINT id) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  G().menuChoices.push_back(id);
}

extern "C" UINT PlatUiUnansweredCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return G().unanswered;
}

extern "C" UINT PlatUiUnactedModalCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return G().unacted;
}

// Adds up the unused input in the queues, file dialogs included; anything above zero after a run
// was not consumed.
extern "C" UINT PlatUiQueuedCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<UINT>(G().actions.size() + G().answers.size() + G().menuChoices.size() + FileQueueSize() +
                           G().boxActions.size() + G().menuActions.size());
}

extern "C" void PlatUiReset(void) {
  ResetUser32State();
  ResetSimulation();
  ResetScrollBars();
  ResetComctlState();
  ResetFileDialogs();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // Drops queues, records, counters and menus in one step. Menu handles and text pointers given
  // out earlier are dead after this.
  G() = Script();
}

// ---- Message boxes ---------------------------------------------------------

namespace {
// The order matters: the default button is chosen by its index here, and it has to match the order
// in which Answers lists the buttons of the drawn box.
std::vector<int> Buttons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}
}  // namespace

// A queued box action has first say, then a queued answer, then the display, then the default
// button. One box takes at most one entry from the answer queue and one from the action queue.
extern "C" int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::vector<int> buttons = Buttons(type);
  // The default button's number sits in bits 8 and up: MB_DEFBUTTON2 is 0x100 and gives 1, so a
  // yes/no box defaults to IDNO. An index beyond the last button falls back to the first.
  size_t def = (type & MB_DEFMASK) >> 8;
  int answer = buttons[def < buttons.size() ? def : 0];
  bool answered = false;
  bool queued = false;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!G().answers.empty()) {
      int q = G().answers.front();
      G().answers.pop_front();
      // Set even when the answer fits no button. The display is then not asked, and the box counts
      // as unanswered.
      queued = true;
      // An answer the box has no button for is not taken: the default is.
      if (std::find(buttons.begin(), buttons.end(), q) != buttons.end()) {
        answer = q;
        answered = true;
      }
    }
  }
  std::pair<PLATUI_ACTION, void*> boxAction{nullptr, nullptr};
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!G().boxActions.empty()) {
      boxAction = G().boxActions.front();
      G().boxActions.pop_front();
    }
  }
  // Nothing queued: a display asks the person (the box runs its own modal loop).
  const PLATUI_DISPLAY* display = g_display.load();
  if (boxAction.first) {
    // The box as a window for the action; one it leaves open takes the answer found above.
    struct Run {
      std::pair<PLATUI_ACTION, void*> action;
      int answer;
      bool leftOpen;
    } run{boxAction, answer, false};
    // The box's own modal loop will take this action. It receives run by address, which holds
    // because the box is finished before this function returns.
    QueueFirstAction(
        [](HWND box, void* context) {
          auto* r = static_cast<Run*>(context);
          r->action.first(box, r->action.second);
          // Checked after the action, which may have closed the box itself; only a box still
          // showing is ended with the prepared answer.
          r->leftOpen = IsWindow(box) && IsWindowVisible(box);
          if (r->leftOpen) EndDialog(box, r->answer);
        },
        &run);
    const int chosen = PlatUiShowMessageBox(owner, text, caption, type);
    // A result of 0, for a box that closed without an answer, matches no button and leaves the
    // earlier answer in place.
    if (std::find(buttons.begin(), buttons.end(), chosen) != buttons.end()) {
      // An action that closed the box has answered it. If the box was left open, it counts as
      // answered only when a fitting answer had been queued.
      answered = answered || !run.leftOpen;
      answer = chosen;
    }
  } else if (!queued && display && display->messageBox) {
    int chosen = display->messageBox(owner, text, caption, type);
    if (std::find(buttons.begin(), buttons.end(), chosen) != buttons.end()) {
      answer = chosen;
      answered = true;
    }
  }
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!answered) ++G().unanswered;
  // Recorded after the answer is known, so a box shown from within this one's action comes earlier
  // in the list.
  G().boxes.push_back(BoxRecord{Text(text), caption ? Text(caption) : u"Error", type, answer, answered});
  return answer;
}

extern "C" UINT PlatUiMessageBoxCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<UINT>(G().boxes.size());
}

extern "C" BOOL PlatUiMessageBox(UINT index, PLATUI_MSGBOX* box) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!box || index >= G().boxes.size()) return FALSE;
  // The caller gets pointers into this record, not copies, and they last until PlatUiReset.
  const BoxRecord& r = G().boxes[index];
  *box = PLATUI_MSGBOX{r.text.c_str(), r.caption.c_str(), r.type, r.answer, r.answered ? TRUE : FALSE};
  return TRUE;
}

extern "C" BOOL MessageBeep(UINT type) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  ++G().beeps;
  G().lastBeep = type;
  return TRUE;
}

extern "C" UINT PlatUiBeepCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return G().beeps;
}

extern "C" UINT PlatUiLastBeep(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return G().lastBeep;
}

// ---- Help ------------------------------------------------------------------

namespace {
// The topic of the first {control id, topic} row of a help table ending in
// {0, 0} that holds the window's control id; 0 when none does.
DWORD TableTopic(HWND hwnd, ULONG_PTR table) {
  const auto* rows = reinterpret_cast<const DWORD*>(table);
  const DWORD id = static_cast<DWORD>(GetDlgCtrlID(hwnd));
  // An id of 0 cannot be looked up, because 0 marks the end of the table.
  if (!rows || !id) return 0;
  // Steps over pairs: with rows 101, 5001, 102, 5002, 0, 0 control 102 gives 5002.
  for (; rows[0]; rows += 2)
    if (rows[0] == id) return rows[1];
  return 0;
}
}  // namespace

extern "C" BOOL WinHelpW(HWND hwnd, LPCWSTR helpFile, UINT command, ULONG_PTR data) {
  DWORD topic = 0;
  if (command == HELP_CONTEXT)
    topic = static_cast<DWORD>(data);
  else if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU)
    topic = TableTopic(hwnd, data);
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // The request is recorded before the file is checked, so a call for a missing file appears in
    // the records too.
    G().helps.push_back(HelpRecord{hwnd, Text(helpFile), command, data, topic});
  }
  // The help engine says itself that the file is not there, as a desktop's
  // does, over the window that asked (no box for HELP_QUIT, which shows nothing).
  if (command != HELP_QUIT && helpFile && GetFileAttributesW(helpFile) == INVALID_FILE_ATTRIBUTES) {
    const std::u16string path = Text(helpFile);
    const size_t slash = path.find_last_of(u"\\/");
    // C:\help\a.hlp splits into a.hlp and C:\help; a path without a separator leaves the folder
    // empty.
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
    const std::u16string text = name + u" ファイルが見つかりません。\n\nヘルプ ファイルが " + folder +
                                u" にあるかどうか確かめてください。";
    // Climbs from a control to the first window that is not a child, so the box belongs to a
    // window and not to the control.
    HWND owner = hwnd;
    while (owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) && GetParent(owner)) owner = GetParent(owner);
    // An ordinary message box: it uses up a queued answer or action and adds to the box records.
    MessageBoxW(owner, text.c_str(), u"Windows ヘルプ", MB_OK | MB_ICONEXCLAMATION);
  }
  return TRUE;
}

extern "C" UINT PlatUiHelpCount(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<UINT>(G().helps.size());
}

extern "C" BOOL PlatUiHelp(UINT index, PLATUI_HELP* help) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!help || index >= G().helps.size()) return FALSE;
  const HelpRecord& r = G().helps[index];
  *help = PLATUI_HELP{r.window, r.file.c_str(), r.command, r.data, r.topic};
  return TRUE;
}

// ---- Menus -----------------------------------------------------------------

namespace {
// Call with g_mutex held, and keep holding it while the pointer is in use, since DestroyMenu frees
// the menu.
Menu* FindMenu(HMENU menu) {
  auto it = G().menus.find(reinterpret_cast<uintptr_t>(menu));
  return it == G().menus.end() ? nullptr : &it->second;
}

// The item at a position or with a command id.
MenuItem* FindItem(Menu* m, UINT item, UINT flags) {
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  // A command is looked for in this menu alone, not in its submenus. Popup items are passed over
  // because their id is a handle that could equal a command number.
  for (auto& it : m->items)
    if (!(it.flags & MF_POPUP) && it.id == item) return &it;
  return nullptr;
}
}  // namespace

extern "C" HMENU CreatePopupMenu(void) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  uintptr_t h = G().nextMenu;
  G().nextMenu += 4;
  G().menus[h] = Menu{};
  return reinterpret_cast<HMENU>(h);
}

extern "C" HMENU CreateMenu(void) { return CreatePopupMenu(); }

extern "C" BOOL DestroyMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Menu* m = FindMenu(menu);
  if (!m) {
    SetLastError(1401);  // ERROR_INVALID_MENU_HANDLE
    return FALSE;
  }
  // The submenu handles are collected first, because erasing the menu frees the items that hold
  // them.
  std::vector<HMENU> subs;
  for (auto& it : m->items)
    if (it.flags & MF_POPUP) subs.push_back(reinterpret_cast<HMENU>(it.id));
  G().menus.erase(reinterpret_cast<uintptr_t>(menu));
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}

extern "C" BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR item) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Menu* m = FindMenu(menu);
  if (!m) {
    SetLastError(1401);
    return FALSE;
  }
  MenuItem mi{flags, idOrPopup, {}, 0};
  // An owner-drawn item keeps the caller's value as its item data.
  if (flags & MF_OWNERDRAW)
    mi.itemData = reinterpret_cast<ULONG_PTR>(item);
  else if (!(flags & (MF_SEPARATOR | MF_BITMAP)))
    mi.text = Text(item);
  m->items.push_back(mi);
  return TRUE;
}

extern "C" BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Menu* m = FindMenu(menu);
  MenuItem* it = FindItem(m, position, flags);
  if (!it) return FALSE;
  // Deleting a popup item destroys its submenu as well. This happens by position only, as the
  // search by command skips popups.
  if (it->flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(it->id));
  // Looked up again because destroying menus can erase entries of the table, which would leave the
  // old pointer dangling.
  m = FindMenu(menu);
  if (!m) return FALSE;
  for (auto i = m->items.begin(); i != m->items.end(); ++i)
    if ((flags & MF_BYPOSITION) ? static_cast<UINT>(i - m->items.begin()) == position
                                : (!(i->flags & MF_POPUP) && i->id == position)) {
      m->items.erase(i);
      return TRUE;
    }
  return FALSE;
}

extern "C" int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

extern "C" UINT GetMenuItemID(HMENU menu, int pos) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // A negative position turns into a huge unsigned number and fails the range test.
  MenuItem* it = FindItem(FindMenu(menu), static_cast<UINT>(pos), MF_BYPOSITION);
  if (!it || (it->flags & MF_POPUP)) return static_cast<UINT>(-1);
  return static_cast<UINT>(it->id);
}

extern "C" HMENU GetSubMenu(HMENU menu, int pos) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  MenuItem* it = FindItem(FindMenu(menu), static_cast<UINT>(pos), MF_BYPOSITION);
  return it && (it->flags & MF_POPUP) ? reinterpret_cast<HMENU>(it->id) : nullptr;
}

extern "C" DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // The check argument does two jobs: it says how to find the item and carries the new state.
  MenuItem* it = FindItem(FindMenu(menu), item, check);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
  return old;
}

extern "C" BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  MenuItem* it = FindItem(FindMenu(menu), item, enable);
  // Distinct from the old states, where 0 means enabled and the others are small positive flags.
  if (!it) return -1;
  BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

namespace plat::ui {
// Returns copies, so the caller can measure and draw the items without the lock.
std::vector<MenuItemView> MenuItems(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::vector<MenuItemView> out;
  if (Menu* m = FindMenu(menu))
    for (const MenuItem& it : m->items) out.push_back({it.flags, static_cast<UINT>(it.id), it.text, it.itemData});
  return out;
}
}  // namespace plat::ui

extern "C" UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  MenuItem* it = FindItem(FindMenu(menu), item, flags);
  if (!it) return static_cast<UINT>(-1);
  // A popup item has its submenu's item count in the high byte.
  UINT state = it->flags & 0xFF;
  // A popup (0x10) with three items gives 0x310. The count stops at 255 so that it fits into one
  // byte.
  if (it->flags & MF_POPUP)
    if (Menu* sub = FindMenu(reinterpret_cast<HMENU>(it->id)))
      state |= static_cast<UINT>(std::min<size_t>(sub->items.size(), 255)) << 8;
  return state | (it->flags & (MF_OWNERDRAW | MF_SEPARATOR));
}

extern "C" int GetMenuStringW(HMENU menu, UINT item, LPWSTR buf, int cch, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  MenuItem* it = FindItem(FindMenu(menu), item, flags);
  if (!it) return 0;
  if (!buf) return static_cast<int>(it->text.size());
  return CopyOut(it->text, buf, cch);
}

// Shows the menu to the script or the display and returns the chosen command with TPM_RETURNCMD,
// otherwise TRUE with the command posted to the owner. A choice of 0 means that the menu was
// dismissed.
extern "C" BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Menu* m = FindMenu(menu);
    if (!m || !IsWindow(owner)) {
      SetLastError(m ? ERROR_INVALID_WINDOW_HANDLE : 1401);
      return FALSE;
    }
  }
  // Sent before a choice is taken, so the owner can still enable or grey items; the check below
  // sees the state it leaves.
  SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  UINT choice = 0;
  bool queued = false;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!G().menuChoices.empty()) {
      choice = G().menuChoices.front();
      G().menuChoices.pop_front();
      queued = true;
    }
  }
  const PLATUI_DISPLAY* display = PlatUiDisplay();
  // A host may pass a shorter structure that ends before popupMenu. The size test makes sure the
  // member is there before it is read.
  if (!queued && display && display->cbSize >= offsetof(PLATUI_DISPLAY, popupMenu) + sizeof display->popupMenu &&
      display->popupMenu) {
    // A person on the display chooses.
    choice = display->popupMenu(menu, flags, x, y, owner);
    // A person who dismisses the menu has still decided, so this does not count as unanswered.
    queued = true;
  } else {
    // Owner-drawn items are measured and drawn by the owner, as when the menu shows.
    int w = 0, h = 0;
    // The first call, without a buffer, yields the size; the second draws into 4 bytes per pixel,
    // so 100 x 60 needs 24000 bytes.
    PlatUiComposeMenu(menu, owner, -1, nullptr, 0, &w, &h);
    std::vector<uint8_t> picture(static_cast<size_t>(w) * h * 4);
    PlatUiComposeMenu(menu, owner, -1, picture.data(), static_cast<UINT>(picture.size()), &w, &h);
    std::pair<PLATUI_ACTION, void*> action{nullptr, nullptr};
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      if (!G().menuActions.empty()) {
        action = G().menuActions.front();
        G().menuActions.pop_front();
      }
    }
    if (action.first) {
      // The menu stays open over its owner's window while the action runs.
      POINT at{x, y};
      // Turns the anchor point into the top left corner: a centred menu 120 wide at x = 300 starts
      // at 240.
      if (flags & TPM_CENTERALIGN) at.x -= w / 2;
      else if (flags & TPM_RIGHTALIGN) at.x -= w;
      if (flags & TPM_VCENTERALIGN) at.y -= h / 2;
      else if (flags & TPM_BOTTOMALIGN) at.y -= h;
      {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        G().openMenu = menu;
        G().openMenuOwner = owner;
        G().openMenuAt = at;
      }
      // The action gets the outermost parent, while the open menu stays recorded under its real
      // owner.
      HWND top = owner;
      while (WindowPtr tw = Find(top)) {
        if (!tw->parent) break;
        top = tw->parent;
      }
      // This menu's choice was taken earlier, so a choice queued by the action goes to a later
      // menu.
      action.first(top, action.second);
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      // From here OpenMenu reports no open menu again.
      G().openMenu = nullptr;
      G().openMenuOwner = nullptr;
    }
  }
  // Only an enabled command of this menu (or its submenus) can be chosen.
  std::function<bool(HMENU)> offered = [&](HMENU h) {
    std::vector<MenuItem> its;
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      Menu* m = FindMenu(h);
      if (!m) return false;
      // Works on a copy, so the walk through the submenus does not hold the lock.
      its = m->items;
    }
    for (auto& it : its) {
      if (it.flags & MF_POPUP) {
        if (offered(reinterpret_cast<HMENU>(it.id))) return true;
      } else if (it.id == choice && !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) {
        return true;
      }
    }
    return false;
  };
  if (!queued) NoteUnanswered();
  // A nonzero choice came from the queue or the display, so it was not counted just above; one
  // menu adds at most 1. A greyed or unknown command becomes 0.
  if (choice && !offered(menu)) {
    NoteUnanswered();
    choice = 0;
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(choice);
  // Posted, not sent, so the owner handles the command at a later pump, after this call has
  // returned.
  if (choice && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(choice, 0), 0);
  return TRUE;
}
