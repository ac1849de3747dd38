// Settings by name through the solver, and the list of changed settings.
#include "ui/entry/settings_resolve.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "win/kernel32.h"

namespace {

std::string Utf8(const WCHAR* text) {
  if (!text || !*text) return "";
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  if (!out.empty()) out.pop_back();
  return out;
}

// The item that edits a parameter the way the Setup page would: a radio
// button of the value, else the parameter's row on the Setup page, else its
// first row. -1 when no item edits it.
int ItemRowOf(uint16_t param, uint16_t value) {
  int first = -1, setup = -1;
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    if (item.param != param || item.kind == kItemRestore) continue;
    if (item.kind == kItemRadio && static_cast<uint16_t>(GetRadioButtonValue(item.id)) == value)
      return static_cast<int>(row);
    if (first < 0) first = static_cast<int>(row);
    if (setup < 0 && item.page == 100 && item.kind != kItemRadio) setup = static_cast<int>(row);
  }
  return setup >= 0 ? setup : first;
}

// The value a text names for a parameter, checked as the settings model
// checks it; the slot keeps its value.
int ParseValue(UiContext* ctx, uint16_t item, const char* name, const char* text, uint16_t* value,
               std::string* error) {
  void* slot = GetItemStorage(item);
  uint16_t saved[3] = {};
  if (slot) std::memcpy(saved, slot, sizeof saved);
  const ParamSetResult r = ParamSetByName(ctx, name, text);
  if (r == PARAMSET_OK && slot) std::memcpy(value, slot, sizeof *value);
  if (slot) std::memcpy(slot, saved, sizeof saved);
  switch (r) {
    case PARAMSET_OK: return 1;
    case PARAMSET_BAD_VALUE: *error = std::string(name) + ": '" + text + "' is not a whole number"; return 0;
    default: *error = std::string(name) + ": the value '" + text + "' is not allowed for this setting"; return 0;
  }
}

// The committed value of every item takes its current one, as a page does
// at Apply for the values it shows.
void CommitItems() {
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    auto* words = static_cast<uint16_t*>(ItemRowStorage(row));
    if (!words) continue;
    const uint16_t kind = kUiItems[row].kind;
    words[(kind == kItemList || kind == kItemRadio) ? 2 : 1] = words[0];
  }
}

// A control's caption as a list shows it: without its accelerator ("(&P)"
// or "&") and the colon after it.
std::string PlainCaption(const WCHAR* caption) {
  std::u16string text = caption ? caption : u"";
  for (size_t at; (at = text.find(u"(&")) != std::u16string::npos && at + 3 < text.size() + 1 && text.find(u')', at) == at + 3;)
    text.erase(at, 4);
  std::u16string out;
  for (char16_t c : text)
    if (c != u'&') out += c;
  while (!out.empty() && (out.back() == u':' || out.back() == u' ')) out.pop_back();
  return Utf8(out.c_str());
}

std::string ValueText(uint16_t item, uint16_t value) {
  const WCHAR* caption = GetValueCaption(item, value);
  return caption && *caption ? Utf8(caption) : std::to_string(static_cast<int16_t>(value));
}

// "caption: value (default: value)" for every item whose value is not its
// default; items sharing one value slot are listed once.
std::string Explain() {
  std::string out;
  std::vector<const void*> seen;
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    const void* slot = ItemRowStorage(row);
    if (!slot || std::find(seen.begin(), seen.end(), slot) != seen.end()) continue;
    seen.push_back(slot);
    const uint16_t value = GetItemValue(item.id);
    const uint16_t def = static_cast<uint16_t>(GetItemDefault(item.id));
    if (value == def) continue;
    const char* key = ParamNameOf(item.param);
    out += PlainCaption(GetItemCaption(item.id)) + " (" + (key ? key : std::to_string(item.param)) +
           "): " + ValueText(item.id, value) + "  [default: " + ValueText(item.id, def) + "]\n";
  }
  return out;
}

}  // namespace

int ResolveSettingsByName(UiContext* ctx, int count, const char* const* names, const char* const* values,
                          std::string* errorOut) {
  StrDllLoad();  // the captions of the messages
  PaperLoadNames();
  std::string error;
  int ok = 1;
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  UpdateAllOptionAvailability(ctx);
  for (int i = 0; i < count && ok; ++i) {
    const uint16_t param = FindParamByName(names[i]);
    uint16_t value = 0;
    int row = -1;
    if (param) {
      // The item is chosen by the value for radio buttons, so parse first
      // through any item of the parameter.
      row = ItemRowOf(param, 0xFFFF);
      if (row >= 0 && !ParseValue(ctx, kUiItems[row].id, names[i], values[i], &value, &error)) ok = 0;
      if (ok && row >= 0) row = ItemRowOf(param, value);
    }
    if (!ok) break;
    if (row < 0) {
      switch (ParamSetByName(ctx, names[i], values[i])) {
        case PARAMSET_OK: break;
        case PARAMSET_UNKNOWN_NAME: error = std::string("unknown setting '") + names[i] + "'"; ok = 0; break;
        case PARAMSET_NOT_SETTABLE: error = std::string(names[i]) + " takes no single value"; ok = 0; break;
        case PARAMSET_BAD_VALUE:
          error = std::string(names[i]) + ": '" + values[i] + "' is not a whole number";
          ok = 0;
          break;
        case PARAMSET_REFUSED:
          error = std::string(names[i]) + ": the value '" + values[i] + "' is not allowed for this setting";
          ok = 0;
          break;
      }
      continue;
    }
    const uint16_t item = kUiItems[row].id;
    ctx->ActiveDialogId = kUiItems[row].page;
    ResolveAfterChangeTo(nullptr, ctx, item, value);
    BindItems(ctx);
    if (GetItemValue(item) != value) {
      error = std::string("the driver did not take ") + names[i] + "=" + values[i];
      ok = 0;
    }
  }
  if (ok) {
    BindItems(ctx);
    CommitItems();
  }
  FreeDeferredChange(nullptr, ctx);
  StrDllUnload();
  if (!ok && errorOut) *errorOut = error;
  return ok;
}

std::string ExplainSettings(UiContext* ctx) {
  StrDllLoad();
  PaperLoadNames();
  BindItems(ctx);
  std::string text = Explain();
  StrDllUnload();
  return text;
}
