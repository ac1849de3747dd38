// Sheet scripts: the parser, the user who acts them out on an open sheet and
// its dialogs, and the text listing of a sheet's pages.
#include "tools/zt735/sheetscript.h"

#include <cstring>
#include <deque>
#include <iterator>
#include <utility>

#include "tools/zt735/text.h"
#include "win/commctrl.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/prsht.h"
#include "win/user32.h"

namespace zt {

namespace {

// Template numbers by tab position: the third tab, index 2, is page 300. ShowPage and ListSheet
// both read this table and both bound it with a literal 8, so a change of its length has to reach
// those two places as well. A tab past the end gets number 0, which no script can name, since ids
// start at 1.
constexpr int kDocumentPages[] = {100, 200, 300, 400, 500, 600, 700, 1000};
constexpr int kDevicePages[] = {800};

struct KeyName {
  const char* name;
  UINT vk;
};
// The one list of key names for both halves of the file: ParseKey accepts a name by it and KeyCode
// later turns the same name into the virtual key. Names match exactly, so "TAB" is taken and "tab"
// is refused.
constexpr KeyName kKeys[] = {{"TAB", 0x09},   {"ENTER", 0x0D}, {"ESC", 0x1B},  {"BACK", 0x08},  {"DELETE", 0x2E},
                             {"SPACE", 0x20}, {"UP", 0x26},    {"DOWN", 0x28}, {"LEFT", 0x25},  {"RIGHT", 0x27},
                             {"HOME", 0x24},  {"END", 0x23},   {"F1", 0x70}};
// Named apart because Runner::Key sends F1 through the help call and not through the ordinary key
// press.
constexpr UINT kF1 = 0x70;

// Walks the text one character at a time: the lead byte gives the length, then the bytes after it
// must be continuation bytes (10xxxxxx). An empty string passes.
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE3 >> 4 is
    // 0xE, so three. A continuation byte such as 0x80 in lead position matches none of them and
    // gives 0, which is refused.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test comes before the inner loop reads ahead, so a character cut off at the end
    // of the line is refused without reading past the string.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The first word and the text after it (one run of blanks between).
void SplitWord(const std::string& s, std::string& word, std::string& rest) {
  size_t a = s.find_first_not_of(" \t");
  // A line of blanks gives two empty strings; ParseSheetScript takes the empty verb as a line to
  // skip.
  if (a == std::string::npos) {
    word.clear();
    rest.clear();
    return;
  }
  size_t b = s.find_first_of(" \t", a);
  word = s.substr(a, b == std::string::npos ? std::string::npos : b - a);
  // Blanks at the end stay in rest when text precedes them: "type 12 ab " gives "type" and "12 ab
  // ". When only blanks follow the word, rest is empty, so "ok  " still counts as having nothing
  // after it.
  size_t c = b == std::string::npos ? std::string::npos : s.find_first_not_of(" \t", b);
  rest = c == std::string::npos ? std::string() : s.substr(c);
}

// Applied by the parsers whose argument has no meaningful blanks at its end. ParseText leaves it
// out, so blanks typed after the text of select and type are kept.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// A decimal id from 1 to 65535.
bool ParseId(const std::string& s, int& id) {
  // Five digits at most keep v at 99999 or below, so the sum cannot overflow before the range
  // check. Leading zeros are allowed: "00012" is 12.
  if (s.empty() || s.size() > 5) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 65535) return false;
  // Written only on success, so the caller's id keeps its earlier value when the text is no id.
  id = v;
  return true;
}

// One line being parsed: its verb, the text after it, the action it makes
// and why it is refused.
struct LineParse {
  std::string verb, rest;
  // The action and the reason belong to the caller; the parsers write straight into them, so a
  // refused line can leave the action half filled.
  SheetAction& a;
  std::string& why;
  // Returns false so that it can end a condition: "valid || Refuse(...)" is true for good input
  // and records the reason otherwise.
  bool Refuse(const std::string& reason) {
    why = reason;
    return false;
  }
  // The control id after the verb; `after` takes the text behind it.
  bool NeedId(std::string& after) {
    std::string idText;
    // Works on a copy-free split of rest, which itself stays whole; the text behind the id keeps
    // its blanks at the end, and callers that don't want them trim it.
    SplitWord(rest, idText, after);
    return ParseId(idText, a.id) ||
           Refuse("'" + verb + "' needs a control id (1 to 65535), not \"" + idText + "\"");
  }
  // A verb that takes nothing after it.
  bool Alone(SheetAction::Kind k) {
    a.kind = k;
    return rest.empty() || Refuse("'" + verb + "' takes nothing after it");
  }
};

// page NUMBER, page CAPTION, page "CAPTION" or page NUMBER "CAPTION", as the
// listing prints a page.
bool ParsePage(LineParse& p) {
  p.a.kind = SheetAction::kPage;
  std::string target = TrimRight(p.rest);
  if (target.empty()) return p.Refuse("'page' needs a tab caption or a template number");
  // A quote after a number means both were given: for 100 "Main" the quote is at 4, "100 " trims
  // to id 100 and the target becomes "Main" with its quotes. If what stands before the quote is no
  // id, the whole text stays a caption.
  const size_t quote = target.find('"');
  int id = 0;
  if (quote != std::string::npos && quote > 0 && ParseId(TrimRight(target.substr(0, quote)), id)) {
    p.a.id = id;
    target.erase(0, quote);
  }
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"') {
    // Quotes make the text a caption even when it is all digits: page "100" looks for a tab called
    // 100, while page 100 goes by template number.
    target = target.substr(1, target.size() - 2);
  } else if (!p.a.id && ParseId(target, id)) {
    p.a.id = id;
    target.clear();
  }
  // When both id and text are set, ShowPage wants a page that matches both; an empty text or a
  // zero id means that part is not compared.
  p.a.text = target;
  return p.a.id || !target.empty() || p.Refuse("'page' needs a tab caption or a template number");
}

// click ID and drop ID: a control id and nothing else.
bool ParseOnlyId(LineParse& p, SheetAction::Kind k) {
  p.a.kind = k;
  std::string after;
  if (!p.NeedId(after)) return false;
  return after.empty() || p.Refuse("'" + p.verb + "' takes only a control id");
}

bool ParseCheck(LineParse& p) {
  p.a.kind = SheetAction::kCheck;
  std::string after;
  if (!p.NeedId(after)) return false;
  after = TrimRight(after);
  if (after != "on" && after != "off") return p.Refuse("'check' needs on or off");
  // The wanted state, not a click: Runner::Check compares it with the box before acting.
  p.a.on = after == "on";
  return true;
}

// select ID TEXT (the text required) and type ID TEXT (it may be empty).
bool ParseText(LineParse& p, SheetAction::Kind k) {
  p.a.kind = k;
  // The text goes into the action as it stands, blanks at the end included. An empty text is
  // refused for select but kept for type, where Runner::Type clears the field.
  if (!p.NeedId(p.a.text)) return false;
  return k != SheetAction::kSelect || !p.a.text.empty() || p.Refuse("'select' needs the entry's text");
}

bool ParseHeader(LineParse& p) {
  p.a.kind = SheetAction::kHeader;
  std::string after;
  if (!p.NeedId(after)) return false;
  after = TrimRight(after);
  // One or two digits, so 0 to 99, which is what lets Runner::Header call std::stoi without a
  // failure path. Whether the list has that column is found out only when the script runs.
  const bool number = !after.empty() && after.size() <= 2 && after.find_first_not_of("0123456789") == std::string::npos;
  if (!number) return p.Refuse("'header' needs a column number");
  p.a.text = after;
  return true;
}

bool ParseKey(LineParse& p) {
  p.a.kind = SheetAction::kKey;
  std::string after;
  if (!p.NeedId(after)) return false;
  after = TrimRight(after);
  for (const KeyName& k : kKeys)
    if (after == k.name) {
      // The name is stored and not the code; since it comes from kKeys, KeyCode will find it
      // again.
      p.a.text = k.name;
      return true;
    }
  return p.Refuse("unknown key \"" + after + "\"");
}

bool ParseAnswer(LineParse& p) {
  p.a.kind = SheetAction::kAnswer;
  constexpr std::pair<const char*, int> kAnswers[] = {{"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}};
  const std::string answer = TrimRight(p.rest);
  for (const auto& [word, id] : kAnswers)
    if (answer == word) {
      // For an answer the id field holds the message box result (IDYES and so on) and not a
      // control id; Exec passes it on as such.
      p.a.id = id;
      return true;
    }
  return p.Refuse("'answer' needs yes, no, ok or cancel");
}

// menu ID FILE and snapshot FILE: a file name is required.
bool ParseFile(LineParse& p, SheetAction::Kind k) {
  p.a.kind = k;
  std::string after = p.rest;
  // For menu, the id is split off and after is replaced by what follows it; for snapshot the whole
  // rest is the name. Either way a file name may hold blanks inside, but not at its end.
  if (k == SheetAction::kMenu && !p.NeedId(after)) return false;
  p.a.text = TrimRight(after);
  if (!p.a.text.empty()) return true;
  return p.Refuse(k == SheetAction::kMenu ? "'menu' needs a control id and a file name" : "'snapshot' needs a file name");
}

// Turns one line into one action by its verb. "end" is not among the verbs because
// ParseSheetScript handles it first, and a dialog action leaves here with an empty body that the
// following lines fill.
bool ParseLine(const std::string& line, int number, SheetAction& a, std::string& why) {
  LineParse p{{}, {}, a, why};
  SplitWord(line, p.verb, p.rest);
  a.line = number;
  const std::string& v = p.verb;
  if (v == "page") return ParsePage(p);
  if (v == "click") return ParseOnlyId(p, SheetAction::kClick);
  if (v == "drop") return ParseOnlyId(p, SheetAction::kDrop);
  if (v == "check") return ParseCheck(p);
  if (v == "select") return ParseText(p, SheetAction::kSelect);
  if (v == "type") return ParseText(p, SheetAction::kType);
  if (v == "header") return ParseHeader(p);
  if (v == "key") return ParseKey(p);
  if (v == "answer") return ParseAnswer(p);
  if (v == "menu") return ParseFile(p, SheetAction::kMenu);
  if (v == "snapshot") return ParseFile(p, SheetAction::kSnapshot);
  if (v == "apply") return p.Alone(SheetAction::kApply);
  if (v == "ok") return p.Alone(SheetAction::kOk);
  if (v == "cancel") return p.Alone(SheetAction::kCancel);
  if (v == "dialog") return p.Alone(SheetAction::kDialog);
  return p.Refuse("unknown action \"" + v + "\"");
}

UINT KeyCode(const std::string& name) {
  for (const KeyName& k : kKeys)
    if (name == k.name) return k.vk;
  // Not reached for a parsed key action, whose name was taken from the same table.
  return 0;
}

std::string WindowText(HWND w) {
  // Longer texts are cut at 511 characters; the zeroed buffer gives an empty string when the
  // window has no text.
  WCHAR buf[512] = {};
  GetWindowTextW(w, buf, 512);
  return plat::ToUtf8(buf);
}

std::string ClassOf(HWND w) {
  WCHAR buf[64] = {};
  GetClassNameW(w, buf, 64);
  return plat::ToUtf8(buf);
}

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)); }

std::string ComboText(HWND combo, LRESULT index) {
  // The length is asked first to size the buffer. An error, such as an index of no entry, is
  // negative and gives an empty string, as does an entry of more than 1000 characters.
  LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n < 0 || n > 1000) return std::string();
  // One character more than the length, because CB_GETLBTEXT also writes the terminator; the
  // resize below takes it off again.
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return plat::ToUtf8(text);
}

// What kind of control a window is, in the listing's words.
std::string KindOf(HWND w) {
  const std::string cls = ClassOf(w);
  if (cls == "Button") {
    // The low four bits of a button's style are its type: 2, 3, 5 and 6 are the check boxes
    // (plain, automatic and three-state), 4 and 9 the radio buttons, 7 a group box, 0xB an
    // owner-drawn button.
    switch (StyleOf(w) & 0xF) {
      case 2: case 3: case 5: case 6: return "check";
      case 4: case 9: return "radio";
      case 7: return "group";
      case 0xB: return "owner";
      default: return "button";
    }
  }
  if (cls == "ComboBox") return "list";
  if (cls == "Edit") return "edit";
  if (cls == "Static") return "label";
  if (cls == "msctls_updown32") return "spin";
  // Other classes are listed under their class name, so a list view shows as SysListView32.
  // Runner::Check relies on the word "check" from here, so these words are not just for display.
  return cls;
}

// Acts a parsed script out on live windows. RunScript starts Run on the sheet, Run hands each
// action to Exec, and Exec finds the control and calls the method for the verb. A dialog block is
// queued instead, and DialogAction enters Run again on the dialog when it opens. Both levels share
// run_, so an error inside a dialog also stops the script around it.
class Runner {
 public:
  explicit Runner(SheetRun& run) : run_(run) {}
  // Acts the script out; a dialog block that no dialog took is an error.
  bool RunScript(HWND sheet, const std::vector<SheetAction>& actions);

 private:
  // The context of one queued dialog block. It points into the script's actions, which have to
  // outlive the run; ran is how RunScript finds a block that no dialog took.
  struct DialogJob {
    Runner* runner;
    const SheetAction* block;
    bool ran;
  };
  // The context of one menu picture: where to write it, and whether that worked.
  struct MenuShot {
    std::string path;
    bool ok;
  };
  static void DialogAction(HWND dialog, void* context);
  bool Run(HWND window, bool isSheet, const std::vector<SheetAction>& actions);
  bool Fail(const SheetAction& a, const std::string& why) {
    if (run_.error.empty()) run_.error = "line " + std::to_string(a.line) + ": " + why;
    return false;
  }
  void Closed(const SheetAction& a) {
    // Tells both this class, which refuses further sheet actions, and the caller, which presses
    // Cancel on a sheet that is not marked closed.
    run_.closed = true;
    closedAt_ = a.line;
  }
  static std::string Name(const SheetAction& a) { return "control " + std::to_string(a.id); }
  // Controls sit on the current page of the sheet, or on the dialog itself. The page is looked up
  // anew for each action, since the one before may have changed it.
  HWND Surface(HWND window, bool isSheet) {
    return isSheet ? PlatUiSheetPage(window, PlatUiSheetCurrentPage(window)) : window;
  }
  std::string Where(HWND window, bool isSheet);
  HWND Control(HWND window, bool isSheet, const SheetAction& a);
  bool ShowPage(HWND sheet, const SheetAction& a);
  bool Press(HWND window, bool isSheet, const SheetAction& a);
  bool Exec(HWND window, bool isSheet, const SheetAction& a);
  bool OnControl(HWND c, const SheetAction& a);
  bool Check(HWND c, const SheetAction& a);
  bool Select(HWND c, const SheetAction& a);
  bool SelectRow(HWND listView, const SheetAction& a);
  bool Header(HWND c, const SheetAction& a);
  bool Type(HWND c, const SheetAction& a);
  bool Key(HWND c, const SheetAction& a);
  bool Drop(HWND c, const SheetAction& a);
  bool Menu(HWND c, const SheetAction& a);
  bool QueueDialog(const SheetAction& a, int openedBy);
  bool Snapshot(HWND window, const SheetAction& a);

  SheetRun& run_;
  int closedAt_ = 0;  // the line that closed the sheet
  // Deques, because the addresses of their elements are handed out as callback contexts: push_back
  // on a deque leaves existing elements where they are, while a vector could move them.
  std::deque<DialogJob> jobs_;
  std::deque<MenuShot> shots_;
};

std::string Runner::Where(HWND window, bool isSheet) {
  if (!isSheet) return "in the dialog";
  WCHAR title[128] = {};
  PlatUiSheetPageTitle(window, PlatUiSheetCurrentPage(window), title, 128);
  return "on the page \"" + plat::ToUtf8(title) + "\"";
}

HWND Runner::Control(HWND window, bool isSheet, const SheetAction& a) {
  HWND surface = Surface(window, isSheet);
  // The checks keep the script to what a person could do: the control must exist on the current
  // page, be shown and be enabled, and each miss has its own message.
  HWND c = surface ? GetDlgItem(surface, a.id) : nullptr;
  if (!c) return Fail(a, "there is no " + Name(a) + " " + Where(window, isSheet)), nullptr;
  // Looks at the control's own style bit; IsWindowVisible would also depend on the windows around
  // it.
  if (!(StyleOf(c) & WS_VISIBLE)) return Fail(a, Name(a) + " is hidden"), nullptr;
  if (!IsWindowEnabled(c)) return Fail(a, Name(a) + " is disabled"), nullptr;
  return c;
}

bool Runner::ShowPage(HWND sheet, const SheetAction& a) {
  const int* ids = run_.device ? kDevicePages : kDocumentPages;
  const int count = static_cast<int>(PlatUiSheetPageCount(sheet));
  int index = -1;
  std::string pages;  // as the listing names them
  // Goes through all pages even after a match, as the error text needs the full list; index keeps
  // the first match.
  for (int i = 0; i < count; ++i) {
    WCHAR title[128] = {};
    PlatUiSheetPageTitle(sheet, i, title, 128);
    const int id = i < (run_.device ? 1 : 8) ? ids[i] : 0;
    pages += (pages.empty() ? "" : ", ") + std::to_string(id) + " \"" + plat::ToUtf8(title) + "\"";
    // Its number, its caption in either width, or both.
    if (index < 0 && (!a.id || id == a.id) && (a.text.empty() || Folded(plat::ToUtf8(title)) == Folded(a.text)))
      index = i;
  }
  const std::string name = (a.id ? std::to_string(a.id) : "") + (a.id && !a.text.empty() ? " " : "") +
                           (a.text.empty() ? "" : "\"" + a.text + "\"");
  // A page of the device sheet named in a script of the document sheet: the
  // way to open that sheet.
  const bool devicePage = !run_.device && (a.id == kDevicePages[0] || a.id == 0);
  if (index < 0)
    return Fail(a, "the sheet has no page " + name + "; its pages are " + pages +
                       (devicePage ? "; the device sheet's page " + std::to_string(kDevicePages[0]) +
                                         " (installed options) opens with zt735 sheet --device"
                                   : ""));
  if (PlatUiSheetCurrentPage(sheet) == index) return true;
  // Leaving a page can be refused by that page, for example over a value it does not accept, so a
  // failed change stops the script here before actions meant for the other page run.
  if (!PlatUiSheetSelect(sheet, index)) return Fail(a, "the current page kept the focus; page " + name + " not shown");
  return true;
}

bool Runner::Press(HWND window, bool isSheet, const SheetAction& a) {
  if (isSheet) {
    if (run_.closed) return Fail(a, "the sheet is closed");
    if (a.kind == SheetAction::kApply)
      return PlatUiSheetPress(window, PSBTN_APPLYNOW) || Fail(a, "Apply did nothing (no change, or a page refused)");
    const bool ok = a.kind == SheetAction::kOk;
    // The sheet is marked closed only after the press was accepted; a refused OK leaves it open,
    // and the caller then cancels it.
    if (!PlatUiSheetPress(window, ok ? PSBTN_OK : PSBTN_CANCEL)) return Fail(a, ok ? "a page refused OK" : "Cancel was refused");
    Closed(a);
    return true;
  }
  if (a.kind == SheetAction::kApply) return Fail(a, "a dialog has no Apply");
  const int id = a.kind == SheetAction::kOk ? IDOK : IDCANCEL;
  HWND button = GetDlgItem(window, id);
  if (button && IsWindowEnabled(button) && (StyleOf(button) & WS_VISIBLE)) return PlatUiClick(button) || Fail(a, "the button did not take the click");
  // Without a usable button the dialog gets the command a click would have sent, so cancel also
  // works on a dialog that has no Cancel button.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

void Runner::DialogAction(HWND dialog, void* context) {
  auto* job = static_cast<DialogJob*>(context);
  // Called when the dialog opens. The result of Run is not passed back here: a failure is already
  // in run_.error, where the outer Run finds it.
  job->ran = true;
  job->runner->Run(dialog, false, job->block->body);
}

bool Runner::Check(HWND c, const SheetAction& a) {
  if (KindOf(c) != "check") return Fail(a, Name(a) + " is no check box");
  const bool on = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // Clicks only when the state differs, so "check 12 on" leaves a checked box alone instead of
  // toggling it off.
  return on == a.on || PlatUiClick(c) || Fail(a, "the check box did not take the click");
}

// A list view's row by the text of its first column.
bool Runner::SelectRow(HWND listView, const SheetAction& a) {
  const std::u16string wanted = Wide(a.text);
  LVFINDINFOW find{};
  find.flags = LVFI_STRING;
  find.psz = wanted.c_str();
  // The search starts before the first row (-1) and, with LVFI_STRING alone, compares the whole
  // text and not its beginning.
  const auto row = SendMessageW(listView, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
  if (row < 0) return Fail(a, "list " + std::to_string(a.id) + " has no row \"" + a.text + "\"");
  return PlatUiSelect(listView, static_cast<int>(row)) || Fail(a, "the list did not take the choice");
}

// A combo box's or list box's entry by its text; a miss names the entries.
bool Runner::Select(HWND c, const SheetAction& a) {
  if (ClassOf(c) == "SysListView32") return SelectRow(c, a);
  const bool combo = ClassOf(c) == "ComboBox";
  if (!combo && ClassOf(c) != "ListBox") return Fail(a, Name(a) + " is no list");
  const std::u16string wanted = Wide(a.text);
  // An exact search over the whole list (-1): "A4" does not pick "A4 Extra", as a prefix search
  // could.
  LRESULT i = SendMessageW(c, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(wanted.c_str()));
  if (i >= 0) return PlatUiSelect(c, static_cast<int>(i)) || Fail(a, "the list did not take the choice");
  std::string choices;
  LRESULT n = combo ? SendMessageW(c, CB_GETCOUNT, 0, 0) : 0;
  // The message names at most the first 40 entries, and for a list box none, because the count is
  // asked only of a combo box.
  for (LRESULT k = 0; k < n && k < 40; ++k) choices += (k ? " | " : "") + ComboText(c, k);
  return Fail(a, "list " + std::to_string(a.id) + " has no entry \"" + a.text + "\"" +
                     (choices.empty() ? std::string() : " (it has: " + choices + ")"));
}

bool Runner::Header(HWND c, const SheetAction& a) {
  if (ClassOf(c) != "SysListView32") return Fail(a, Name(a) + " is no list view");
  return PlatUiClickColumn(c, std::stoi(a.text)) || Fail(a, "list " + std::to_string(a.id) + " has no column " + a.text);
}

// The field's text selected and typed over, key by key; typing nothing
// clears it, as Delete would.
bool Runner::Type(HWND c, const SheetAction& a) {
  if (ClassOf(c) != "Edit") return Fail(a, Name(a) + " is no edit field");
  PlatUiFocus(c);
  // Selects everything, so the first key typed replaces the old text; for an empty text the Delete
  // key (0x2E) removes the selection.
  SendMessageW(c, EM_SETSEL, 0, -1);
  if (a.text.empty()) return PlatUiKey(c, 0x2E) || Fail(a, "the field did not take the key");
  return PlatUiType(c, Wide(a.text).c_str()) || Fail(a, "the field did not take the text");
}

// A key pressed with the focus on the control, through the dialog manager
// as a person's key goes: Tab leaves the field, Enter takes the default button.
bool Runner::Key(HWND c, const SheetAction& a) {
  const UINT vk = KeyCode(a.text);
  if (vk == kF1) return PlatUiHelpKey(c) || Fail(a, Name(a) + " did not take the key");
  // The focus is moved only when it is elsewhere, so several keys in a row on one control cause no
  // further focus changes.
  if (GetFocus() != c) PlatUiFocus(c);
  return PlatUiKeyPress(c, vk, 0) || Fail(a, Name(a) + " did not take the key");
}

// Opens (or closes) the list of a combo box: a snapshot then shows it.
bool Runner::Drop(HWND c, const SheetAction& a) {
  if (ClassOf(c) != "ComboBox") return Fail(a, Name(a) + " is no drop-down list");
  return PlatUiDropDown(c, nullptr) || Fail(a, "the list did not open");
}

// Clicks the button whose menu is pictured open into the file; the menu is
// then dismissed. The runner keeps the shot: a click that opens no menu
// leaves it queued.
bool Runner::Menu(HWND c, const SheetAction& a) {
  // With snapshots off, ok starts as true and the action is just the click; with them on it starts
  // as false and only the menu callback can set it.
  shots_.push_back(MenuShot{a.text, !run_.snapshots});
  MenuShot& shot = shots_.back();
  if (run_.snapshots)
    PlatUiQueueMenuAction([](HWND top, void* context) {
      auto* s = static_cast<MenuShot*>(context);
      s->ok = PlatUiSnapshot(top, s->path.c_str()) != FALSE;
    }, &shot);
  if (!PlatUiClick(c)) return Fail(a, Name(a) + " does not take clicks");
  // Read right after the click, by which time the callback has run if a menu opened. False covers
  // both no menu and a file that could not be written, hence the double message.
  return shot.ok || Fail(a, "no menu opened, or " + a.text + " cannot be written");
}

// A dialog block runs in the next dialog that opens, so it stands before
// the action that opens it; after it, that dialog has already been closed.
bool Runner::QueueDialog(const SheetAction& a, int openedBy) {
  if (openedBy)
    return Fail(a, "this dialog block follows line " + std::to_string(openedBy) +
                       ", which opened the dialog it was meant for; write the block before that line");
  jobs_.push_back(DialogJob{this, &a, false});
  PlatUiQueueAction(DialogAction, &jobs_.back());
  return true;
}

bool Runner::Snapshot(HWND window, const SheetAction& a) {
  // With snapshots off the action succeeds and writes no file, so the same script runs to its end
  // either way.
  if (!run_.snapshots) return true;
  return PlatUiSnapshot(window, a.text.c_str()) || Fail(a, "cannot write " + a.text + ": " + PlatOutputFileError());
}

// The actions on one control of the page or dialog.
bool Runner::OnControl(HWND c, const SheetAction& a) {
  switch (a.kind) {
    case SheetAction::kClick: return PlatUiClick(c) || Fail(a, Name(a) + " does not take clicks");
    case SheetAction::kCheck: return Check(c, a);
    case SheetAction::kSelect: return Select(c, a);
    case SheetAction::kHeader: return Header(c, a);
    case SheetAction::kType: return Type(c, a);
    case SheetAction::kKey: return Key(c, a);
    case SheetAction::kDrop: return Drop(c, a);
    case SheetAction::kMenu: return Menu(c, a);
    default: return Fail(a, "unknown action");
  }
}

bool Runner::Exec(HWND window, bool isSheet, const SheetAction& a) {
  // An answer is still accepted after the sheet closed, because it acts on no window. Actions
  // inside a dialog block are not held back by this test.
  if (isSheet && run_.closed && a.kind != SheetAction::kAnswer)
    return Fail(a, "the sheet is already closed" +
                       (closedAt_ ? " (line " + std::to_string(closedAt_) + " closed it)" : std::string()));
  switch (a.kind) {
    case SheetAction::kPage: return isSheet ? ShowPage(window, a) : Fail(a, "a dialog has no pages");
    case SheetAction::kAnswer: PlatUiQueueMessageBoxAnswer(a.id); return true;
    case SheetAction::kSnapshot: return Snapshot(window, a);
    case SheetAction::kApply:
    case SheetAction::kOk:
    case SheetAction::kCancel: return Press(window, isSheet, a);
    default: {
      HWND c = Control(window, isSheet, a);
      if (!c || !OnControl(c, a)) return false;
      // A key that reaches the sheet's buttons (Enter, Esc) closes it as they do.
      if (isSheet && !IsWindowVisible(window)) Closed(a);
      return true;
    }
  }
}

// Runs one level of actions (the sheet's, or a dialog block's), noting the
// action that opened a dialog no block was queued for: that dialog was
// cancelled, as a person who walks away from it cancels it.
bool Runner::Run(HWND window, bool isSheet, const std::vector<SheetAction>& actions) {
  int openedBy = 0;
  for (const SheetAction& a : actions) {
    // Catches an error that a dialog block recorded while the outer action itself reported
    // success.
    if (!run_.error.empty()) return false;
    if (a.kind == SheetAction::kDialog) {
      if (!QueueDialog(a, openedBy)) return false;
      continue;
    }
    // The count is taken before and after the action; a difference means the action opened a
    // dialog that no block acted on. That alone gives a note and the script goes on, but a dialog
    // block as the next action makes it an error.
    const UINT unacted = PlatUiUnactedModalCount();
    if (!Exec(window, isSheet, a)) return false;
    openedBy = PlatUiUnactedModalCount() != unacted ? a.line : 0;
    if (openedBy)
      run_.notes.push_back("line " + std::to_string(a.line) +
                           " opened a dialog that no 'dialog' block before it acts on: the dialog was cancelled");
  }
  // The last action may have opened a dialog whose block failed, which the check at the top of the
  // loop would no longer see.
  return run_.error.empty();
}

bool Runner::RunScript(HWND sheet, const std::vector<SheetAction>& actions) {
  if (!Run(sheet, true, actions)) return false;
  // Checked only after all actions succeeded. Nested blocks are in jobs_ too, and the error names
  // the line of the first block left over.
  for (const DialogJob& job : jobs_)
    if (!job.ran) return Fail(*job.block, "no dialog opened after this dialog block");
  return true;
}

}  // namespace

bool ParseSheetScript(const std::string& text, std::vector<SheetAction>& actions, std::string& error) {
  actions.clear();
  if (text.find('\0') != std::string::npos) return error = "the script holds a NUL byte", false;
  // The lists being filled, innermost last; size 1 is the script's top level. A pointer to a
  // block's body stays valid because nothing is added to the list that holds the block until its
  // 'end' pops the body.
  std::vector<std::vector<SheetAction>*> stack{&actions};
  // The line of each open 'dialog', pushed and popped together with stack, so it is one shorter.
  std::vector<int> openedAt;
  size_t count = 0;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A last line without a newline is read like the others, and at then moves to the end of the
    // text.
    at = end == std::string::npos ? text.size() : end + 1;
    ++number;
    // Each refusal goes through here, so a failed parse gives the caller the line number and no
    // actions, not the part read so far.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      actions.clear();
      return false;
    };
    if (line.size() > kMaxSheetLineBytes) return fail("the line is longer than " + std::to_string(kMaxSheetLineBytes) + " bytes");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte order mark is dropped from the first line only; left in, it would become part of the
    // first verb.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (!ValidUtf8(line)) return fail("the line is not UTF-8 text");
    std::string verb, rest;
    SplitWord(line, verb, rest);
    // A '#' starts a comment only as the first character of the line's first word: "type 12 #1"
    // types "#1". Skipped lines don't count as actions, though they have passed the length and
    // UTF-8 checks.
    if (verb.empty() || verb[0] == '#') continue;
    // Counts 'dialog' and 'end' lines as well as the actions inside blocks.
    if (++count > kMaxSheetActions) return fail("more than " + std::to_string(kMaxSheetActions) + " actions");
    if (verb == "end") {
      if (stack.size() == 1) return fail("'end' without 'dialog'");
      if (!TrimRight(rest).empty()) return fail("'end' takes nothing after it");
      stack.pop_back();
      openedAt.pop_back();
      continue;
    }
    SheetAction a{};
    std::string why;
    if (!ParseLine(line, number, a, why)) return fail(why);
    stack.back()->push_back(std::move(a));
    if (stack.back()->back().kind == SheetAction::kDialog) {
      // Before the push, the stack size equals the depth of the new block: 1 for a block at the
      // top level, 2 for one inside it. The deepest allowed is therefore kMaxDialogDepth itself.
      if (static_cast<int>(stack.size()) > kMaxDialogDepth) return fail("dialogs nested deeper than " + std::to_string(kMaxDialogDepth));
      // Taken from the action at its place in the list, after the move above; the local action's
      // body would be gone with this turn of the loop.
      stack.push_back(&stack.back()->back().body);
      openedAt.push_back(number);
    }
  }
  if (stack.size() > 1) {
    error = "line " + std::to_string(openedAt.back()) + ": 'dialog' without 'end'";
    actions.clear();
    return false;
  }
  return true;
}

void RunSheetActions(HWND sheet, const std::vector<SheetAction>& actions, SheetRun& run) {
  Runner runner(run);
  // The result is not returned because the caller reads it from run: error, closed and notes.
  runner.RunScript(sheet, actions);
}

std::string ListSheet(HWND sheet, bool device) {
  std::string out;
  const int count = static_cast<int>(PlatUiSheetPageCount(sheet));
  for (int i = 0; i < count; ++i) {
    WCHAR title[128] = {};
    PlatUiSheetPageTitle(sheet, i, title, 128);
    const int id = device ? (i == 0 ? 800 : 0) : (i < 8 ? kDocumentPages[i] : 0);
    // A property sheet makes a page when it is first shown, so each one is selected before its
    // window is asked for. The listing therefore leaves the sheet on another page than it opened
    // on.
    if (PlatUiSheetCurrentPage(sheet) != i) PlatUiSheetSelect(sheet, i);
    HWND page = PlatUiSheetPage(sheet, i);
    out += "page " + std::to_string(id) + " \"" + plat::ToUtf8(title) + "\"\n";
    if (!page) {
      out += "  (the page could not be made)\n";
      continue;
    }
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      // Hidden controls are left out, in line with Runner::Control, which refuses to act on them.
      if (!(StyleOf(c) & WS_VISIBLE)) continue;
      const std::string kind = KindOf(c);
      std::string line = "  " + std::to_string(GetDlgCtrlID(c)) + " " + kind;
      const std::string text = WindowText(c);
      if (kind == "list") {
        const LRESULT sel = SendMessageW(c, CB_GETCURSEL, 0, 0);
        // With nothing chosen the value is an empty pair of quotes. A full line reads: 12 list =
        // "A4" [A4 | A3], here with all entries, as select needs their exact text.
        line += " = \"" + (sel >= 0 ? ComboText(c, sel) : std::string()) + "\"";
        const LRESULT n = SendMessageW(c, CB_GETCOUNT, 0, 0);
        std::string choices;
        for (LRESULT k = 0; k < n; ++k) choices += (k ? " | " : "") + ComboText(c, k);
        line += " [" + choices + "]";
      } else if (kind == "edit") {
        // An edit shows its value even when empty; other kinds show their text only if they have
        // one.
        line += " = \"" + text + "\"";
      } else if (!text.empty()) {
        line += " \"" + text + "\"";
      }
      if (kind == "check" || kind == "radio") line += SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? " on" : " off";
      if (!IsWindowEnabled(c)) line += " (disabled)";
      out += line + "\n";
    }
  }
  return out;
}

std::string SheetScriptHelp() {
  // Shown as the command's footer. The verbs and key names are written out by hand here, so a
  // change in ParseLine or kKeys needs the same change in this text.
  return "Sheet scripts: one action a line ('#' starts a comment):\n"
         "  page NAME|NUMBER        show the page with that tab caption (in either width, or quoted, or\n"
         "                          after its number, as the listing prints it) or template number\n"
         "  click ID                click a button, check box or radio button\n"
         "  check ID on|off         set a check box\n"
         "  select ID TEXT          choose the entry TEXT of a list (of a list view: the row whose first\n"
         "                          column reads TEXT)\n"
         "  header ID N             click the header of column N (from 0) of a list view\n"
         "  type ID TEXT            select an edit's text and type TEXT over it, key by key\n"
         "  key ID KEY              press TAB ENTER ESC BACK DELETE SPACE UP DOWN LEFT RIGHT HOME END F1 with\n"
         "                          the focus on the control (Tab leaves it, Enter takes the default button:\n"
         "                          on a page the sheet's OK, as ok; Esc cancels the sheet)\n"
         "  answer yes|no|ok|cancel the answer to the next message box\n"
         "  dialog ... end          the actions of the next dialog that opens (with its own ok/cancel),\n"
         "                          written before the action that opens it; in a file dialog the name\n"
         "                          box is 1152, the list of folders and files 1120, the types 1136\n"
         "  snapshot FILE.png       the picture of the sheet (or of the dialog)\n"
         "  drop ID                 open (or close again) the drop-down list of a combo box\n"
         "  menu ID FILE.png        click a button and picture its popup menu open (then dismissed)\n"
         "  apply | ok | cancel     the sheet's buttons (in a dialog block: the dialog's)\n"
         "An action on a missing, hidden or disabled control stops the script with an error.\n";
}

}  // namespace zt
