// Names what forbids a setting's value, for the front end's --set.
#include "ui/rules/setcheck.h"

#include <cstdio>
#include <string>

#include "settings/uiparam_names.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/ruleindex.h"

namespace {

// "lpOutputPaper=88", or "item 234=1" for an item without a settings name.
std::string Named(uint16_t item, uint16_t value) {
  int row = FindItemRow(item);
  const char* name = row >= 0 ? ParamNameOf(kUiItems[row].param) : nullptr;
  std::string s = name ? name : "item " + std::to_string(item);
  return s + "=" + std::to_string(static_cast<int16_t>(value));
}

// The item that shows the parameter with its current value: for a radio
// group the button of the value, else the first row.
int ItemOfParam(uint16_t paramId) {
  int first = -1;
  for (size_t i = 0; i < g_uiItemCount; ++i) {
    const UiItem& item = kUiItems[i];
    if (item.param != paramId || item.kind == kItemRestore) continue;
    if (first < 0) first = static_cast<int>(i);
    if (item.kind == kItemRadio && GetRadioButtonValue(item.id) == static_cast<int16_t>(GetItemValue(item.id)))
      return static_cast<int>(i);
  }
  return first;
}

}  // namespace

int CheckSettingAllowed(UiContext* ctx, uint16_t paramId, char* why, size_t size) {
  if (!ctx || paramId == 0) return 1;
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  int row = ItemOfParam(paramId);
  if (row < 0) return 1;
  const uint16_t item = kUiItems[row].id, value = GetItemValue(item);
  OptionVerdict verdict;
  if (kUiItems[row].kind == kItemList) {
    ItemOptions o = GetItemOptions(item);
    int index = o.find(value);
    if (index < 0) return 1;
    verdict = ExplainOptionAvailability(ctx, item, static_cast<uint16_t>(index));
  } else {
    uint16_t terms = 0;
    if (const uint16_t* r = FindCompletedRule(ctx, item, value, &terms)) verdict = OptionVerdict{1, terms, r, nullptr};
  }
  if (verdict.kind == 0) return 1;
  std::string text = Named(item, value) + " is not allowed with ";
  if (verdict.kind == 1) {
    std::string others;
    for (uint16_t i = 1; i < verdict.terms; ++i) {
      if (!others.empty()) others += i + 1 == verdict.terms ? " and " : ", ";
      others += Named(verdict.row[2 * i], verdict.row[2 * i + 1]);
    }
    text += others + " (a prohibited combination of this printer)";
  } else {
    text += "the current settings: " + std::string(verdict.rule);
  }
  if (why && size > 0) std::snprintf(why, size, "%s", text.c_str());
  return 0;
}
