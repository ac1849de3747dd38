// Settings given by name, taken in order as the pages take them.
#include "ui/intake/named.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/param_ids.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/option_ids.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/entry/sheets.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/ids/routes.h"
#include "ui/intake/commit.h"
#include "ui/intake/shown.h"
#include "ui/pages/form.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace intake {

namespace {

// Whether a text is a whole decimal number (its value in *value).
bool IsNumber(const std::string& text, long* value = nullptr) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (value) *value = v;
  return !text.empty() && end && !*end;
}

// ---- Watermarks by name -----------------------------------------------------

const WmListTable* Watermarks(const UiContext* ctx) {
  const WmListTable* t = ctx && ctx->listGroup ? ctx->listGroup->watermark : nullptr;
  return t && t->entries ? t : nullptr;
}

// The entry of the watermark named `name`; 0 when none is.
int FindWatermark(const UiContext* ctx, const std::u16string& name) {
  const std::vector<std::u16string> names = WatermarkNames(ctx);
  for (size_t i = 1; i < names.size() && !name.empty(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return 0;
}

// Watermark=NAME: the watermark of that name chosen, as the Watermark page's
// list chooses it, and watermark printing turned on through the solver, as
// its check box turns it on.
Refusal ChooseWatermark(UiContext* ctx, const std::string& name) {
  const int entry = FindWatermark(ctx, plat::FromUtf8(name));
  if (!entry) return Refusal(Refusal::NoSuchWatermark);
  ctx->bWatermarkCurrent = ctx->bWatermarkFixed = static_cast<uint8_t>(entry);
  if (GetItemValue(kIdcWatermarkCheck) != 1) {
    ctx->ActiveDialogId = kWatermarkPageId;
    ResolveAfterChangeTo(nullptr, ctx, kIdcWatermarkCheck, 1);
    BindItems(ctx);
  }
  if (GetItemValue(kIdcWatermarkCheck) != 1) return Refusal(Refusal::WatermarkNotOn);
  return {};
}

// ---- The form file of the form modes ----------------------------------------

// The form mode lpOverlay holds now; 0 without the list.
uint16_t OverlayMode(const UiContext* ctx) { return ctx->lpOverlay ? ctx->lpOverlay->current : 0; }

// ---- What a setting holds ---------------------------------------------------

// The value a text names for a parameter, checked as the settings model
// checks it; the slot keeps its value.
Refusal ParseValue(UiContext* ctx, uint16_t item, uint16_t param, const std::string& text, uint16_t* value) {
  void* slot = GetItemStorage(item);
  uint16_t saved[3] = {};
  if (slot) std::memcpy(saved, slot, sizeof saved);
  const ParamSetResult r = ParamSetByName(ctx, ParamNameOf(param), text.c_str());
  if (r == PARAMSET_OK && slot) std::memcpy(value, slot, sizeof *value);
  if (slot) std::memcpy(slot, saved, sizeof saved);
  if (r == PARAMSET_OK) return {};
  Refusal refusal{r == PARAMSET_BAD_VALUE ? Refusal::BadValue : Refusal::NotAllowed};
  refusal.param = param;
  refusal.text = text;
  refusal.outOfRange = IsNumber(text);
  return refusal;
}

// Whether a value text names a value the parameter takes: a choice of its
// list, a state of a switch, a number of its range, any text of a text.
bool TakesValueText(UiContext* ctx, uint16_t param, const std::string& text) {
  long value = 0;
  if (IsNumber(text, &value)) return TakesValue(ctx, param, value);
  const uint16_t row = UiContextFindRow(ctx, param);
  const uint16_t type = row == kNoIndex ? 0 : ctx->paramRt[row].type;
  return type == UIPARAM_TEXT || type == UIPARAM_TEXT_BLOCK;
}

// The value of every item of the item table, to see what a change changed.
std::vector<uint16_t> ItemValues(UiContext* ctx) {
  BindItems(ctx);
  std::vector<uint16_t> values(g_uiItemCount);
  for (size_t row = 0; row < g_uiItemCount; ++row) values[row] = GetItemValue(kUiItems[row].id);
  return values;
}

// ---- One run of TakeNamed -----------------------------------------------------

class TakeNamedRun {
 public:
  TakeNamedRun(UiContext* ctx, const std::vector<Given>& given, bool device, bool keepForm)
      : ctx_(ctx), given_(given), device_(device), keepForm_(keepForm), overlayBefore_(OverlayMode(ctx)) {
    out_.taken.assign(given.size(), 0);
  }

  NamedOutcome Run() {
    PrepareItems(ctx_);
    bool ok = true;
    for (size_t i = 0; i < given_.size() && ok; ++i) {
      const UINT told = PlatUiMessageBoxCount();
      const std::vector<uint16_t> before = ItemValues(ctx_);
      ok = Apply(i);
      if (ok && PlatUiMessageBoxCount() == told) NoteOverturned(i, before);
    }
    ok = ok && CheckWatermarkUse() && TakeForm() && CheckResult() && KeepForm();
    if (ok) {
      KeepMarginsEqual();
      BindItems(ctx_);
      CommitItems(ctx_);
    }
    FreeDeferredChange(nullptr, ctx_);
    StrDllUnload();
    return out_;
  }

 private:
  // What a setting changed, for the checks of the resulting settings.
  struct Change {
    uint16_t param, value;
    size_t set;
    bool item;  // through a control of the item table; else set directly
    size_t overturnedBy = SIZE_MAX;  // the setting that changed it again without a word
  };

  bool Refuse(Refusal r, size_t set) {
    r.set = set;
    out_.refusal = std::move(r);
    return false;
  }
  bool Refuse(Refusal::Kind kind, size_t set, uint16_t param = 0) {
    Refusal r{kind};
    r.param = param;
    return Refuse(std::move(r), set);
  }

  bool Apply(size_t i);
  uint16_t PickCandidate(size_t i, std::string* value) const;
  void NoteOverturned(size_t i, const std::vector<uint16_t>& before);
  bool ApplyToItem(size_t i, uint16_t param, const std::string& text);
  bool ApplyDirectly(size_t i, uint16_t param, const std::string& text);
  uint16_t ServingItem(uint16_t param, uint16_t value) const;
  bool CheckWatermarkUse();
  bool TakeForm();
  bool CheckResult();
  bool CheckItemChange(const Change& c);
  bool CheckNeeds(const Change& c);
  bool KeepForm();
  void KeepMarginsEqual();

  UiContext* ctx_;
  const std::vector<Given>& given_;
  bool device_;
  bool keepForm_;
  NamedOutcome out_;
  std::vector<Change> changed_;
  bool watermarkNamed_ = false, watermarkUse_ = false;
  size_t form_ = SIZE_MAX;     // the last Form given
  size_t overlay_ = SIZE_MAX;  // the last lpOverlay given
  uint16_t overlayBefore_;
};

// The changes of earlier settings of other keys that setting i itself changed
// again as its page does, without a message of the driver (the zoom, which a
// paper's change works out anew): the earlier setting is then not in the
// result (CheckItemChange). A change the driver asked or told about is the
// sheet's result, as the person accepted it.
void TakeNamedRun::NoteOverturned(size_t i, const std::vector<uint16_t>& before) {
  for (Change& c : changed_) {
    if (!c.item || c.set >= i || c.overturnedBy != SIZE_MAX || out_.taken[i] == c.param) continue;
    const std::vector<uint16_t> items = ItemsShowing(c.param, c.value);
    const int row = items.empty() ? -1 : FindItemRow(items.front());
    if (row < 0) continue;
    const uint16_t now = GetItemValue(items.front());
    if (now != c.value && now != before[static_cast<size_t>(row)]) c.overturnedBy = i;
  }
}

// The parameter a given setting names in these settings, with its value: a
// key's own, or of the keys of a caption that take the value, the first
// whose control the settings let a person change, else the first; 0 when
// none takes it.
uint16_t TakeNamedRun::PickCandidate(size_t i, std::string* value) const {
  const std::vector<Given::Candidate>& all = given_[i].candidates;
  if (all.size() == 1) {
    *value = all.front().value;
    return all.front().param;
  }
  EvaluateEnableRules(nullptr, ctx_);
  const Given::Candidate* first = nullptr;
  for (const Given::Candidate& c : all) {
    if (!TakesValueText(ctx_, c.param, c.value)) continue;
    const std::vector<uint16_t> items = ItemsShowing(c.param);
    if (!items.empty() && ShownEnabled(ctx_, items.front())) {
      *value = c.value;
      return c.param;
    }
    if (!first) first = &c;
  }
  if (first) *value = first->value;
  return first ? first->param : 0;
}

// One given setting: the keys of their own, then what no page offers, then
// through the control that serves it, or directly without one.
bool TakeNamedRun::Apply(size_t i) {
  const Given& g = given_[i];
  if (g.own == Given::Watermark) {
    if (GetItemValue(kIdcWatermarkCheck) != 1) changed_.push_back({kParamIdWatermarkUse, 1, i, true});
    Refusal r = ChooseWatermark(ctx_, g.text);
    watermarkNamed_ = !r;
    if (r) r.text = g.text;
    return !r || Refuse(std::move(r), i);
  }
  if (g.own == Given::Form) {
    form_ = i;
    return true;
  }
  std::string text;
  const uint16_t param = g.candidates.empty() ? 0 : PickCandidate(i, &text);
  if (!param) return Refuse(Refusal::ByName, i);
  out_.taken[i] = param;
  if (Refusal r = Judged(ctx_, param, text, device_)) return Refuse(std::move(r), i);
  if (param == kParamIdOverlay) overlay_ = i;
  if (param == kParamIdWatermarkUse) watermarkUse_ = true;
  return ItemsShowing(param).empty() ? ApplyDirectly(i, param, text) : ApplyToItem(i, param, text);
}

// The control through which a change of param to value goes: the first one
// the settings let a person change (the Setup page's first), else the first.
uint16_t TakeNamedRun::ServingItem(uint16_t param, uint16_t value) const {
  const std::vector<uint16_t> items = ItemsShowing(param, value);
  for (uint16_t item : items)
    if (ShownEnabled(ctx_, item)) return item;
  return items.empty() ? 0 : items.front();
}

// A setting a control shows: its value checked by the settings model and
// offered by the control's list in these settings, then changed as the page
// changes it, through the solver (whose questions the caller answered).
bool TakeNamedRun::ApplyToItem(size_t i, uint16_t param, const std::string& text) {
  uint16_t value = 0;
  const std::vector<uint16_t> any = ItemsShowing(param);
  if (Refusal r = ParseValue(ctx_, any.front(), param, text, &value)) return Refuse(std::move(r), i);
  // The value it holds changes nothing. A choice of a list is judged with
  // the result as a change is, since a list the page greys out does not
  // print its choice; a switch or a number prints as it holds (a switch off
  // is off whether or not the page lets a person change it).
  if (GetItemValue(any.front()) == value) {
    const uint16_t kind = GetItemType(any.front());
    if (kind == kItemList || kind == kItemRadio) changed_.push_back({param, value, i, true});
    return true;
  }
  EvaluateEnableRules(nullptr, ctx_);
  const uint16_t item = ServingItem(param, value);
  if (!item) return Refuse(Refusal::NoControlShowsValue, i, param);
  if (GetItemType(item) == kItemList) {
    const std::vector<ShownOption> shown = ShownOptions(ctx_, item);
    if (std::none_of(shown.begin(), shown.end(), [&](const ShownOption& o) { return o.value == value; })) {
      Refusal r{Refusal::NotOffered};
      r.param = param;
      r.item = item;
      r.value = value;
      r.offered = shown;
      ExplainNotOffered(ctx_, item, value, r);
      return Refuse(std::move(r), i);
    }
  }
  changed_.push_back({param, value, i, true});
  ctx_->ActiveDialogId = GetItemPage(item);
  // A paper list's choice: the user-defined papers' margins first, as the
  // page works them out, for the zoom the solver fits.
  if (item == kIdcSetupDocumentSizeList || item == kIdcSetupOutputPaperList) SetupPaperMargins(ctx_, item, value);
  std::vector<BlockingSetting> refusedBy;
  ResolveAfterChangeTo(nullptr, ctx_, item, value, &refusedBy);
  BindItems(ctx_);
  if (GetItemValue(item) != value) {
    EvaluateEnableRules(nullptr, ctx_);
    Refusal r{Refusal::NotEnabled};
    r.param = param;
    r.why = WhyNotShown(ctx_, item);
    if (!r.why) {
      // The driver's refusal names the settings it cannot be combined with.
      r.kind = Refusal::NotTaken;
      if (!refusedBy.empty()) r.causes.emplace_back();
      for (const BlockingSetting& b : refusedBy) r.causes.back().push_back({b.item, b.value});
    }
    return Refuse(std::move(r), i);
  }
  // The image-shift dialog's back side follows a change of the front.
  if (GetItemPage(item) == kDlgImageShift) ImgShiftBackFollows(ctx_, item);
  return true;
}

// A setting no control shows: set directly, as the settings model takes it.
bool TakeNamedRun::ApplyDirectly(size_t i, uint16_t param, const std::string& text) {
  const std::vector<uint8_t> before = SlotBytes(ctx_, param);
  switch (ParamSetByName(ctx_, ParamNameOf(param), text.c_str())) {
    case PARAMSET_OK: {
      long value = 0;
      IsNumber(text, &value);
      if (SlotBytes(ctx_, param) != before) changed_.push_back({param, static_cast<uint16_t>(value), i, false});
      // The document's own size: the zoom follows it, as after the custom-size dialog.
      if (param == kParamIdUDPaperWidth || param == kParamIdUDPaperLength) SetupDocumentSizeGiven(ctx_);
      return true;
    }
    case PARAMSET_UNKNOWN_NAME: return Refuse(Refusal::ByName, i);
    case PARAMSET_NOT_SETTABLE: return Refuse(Refusal::NotSettable, i, param);
    case PARAMSET_BAD_VALUE:
    case PARAMSET_REFUSED: {
      uint16_t ignored = 0;
      return Refuse(ParseValue(ctx_, 0, param, text, &ignored), i);
    }
  }
  return false;
}

// Watermark_Use=1 prints nothing without a watermark chosen.
bool TakeNamedRun::CheckWatermarkUse() {
  if (!watermarkUse_ || watermarkNamed_ || ctx_->Watermark_Use.current != 1 || WatermarkChosen(ctx_)) return true;
  size_t set = 0;
  for (size_t i = 0; i < given_.size(); ++i)
    if (out_.taken[i] == kParamIdWatermarkUse) set = i;
  return Refuse(Refusal::NoWatermarkChosen, set, kParamIdWatermarkUse);
}

// The form modes take their form file, as the Form page does when it is
// left. A file added to the Form page's list is added to the list as it
// stands now, under its lock until the list is kept (KeepForm).
bool TakeNamedRun::TakeForm() {
  const uint16_t mode = OverlayMode(ctx_);
  const bool formMode = mode == kOverlayCreate || mode == kOverlayPrint;
  if (form_ == SIZE_MAX) {
    if (overlay_ == SIZE_MAX || !formMode || mode == overlayBefore_) return true;
    Refusal r{Refusal::FormNeedsFile};
    r.value = mode;
    return Refuse(std::move(r), overlay_);
  }
  // The list as it stands now (whoever changes it in other processes holds
  // its lock from reading it to keeping it).
  if (ctx_->printerName && !ReloadFormList(ctx_)) return Refuse(Refusal::FormListUnread, form_);
  if (!formMode) return Refuse(Refusal::FormNeedsMode, form_);
  const FormPathVerdict v = TakeFormPath(ctx_, mode, plat::FromUtf8(given_[form_].text).c_str());
  if (v == kFormPathTaken) return true;
  Refusal r{Refusal::FormRefused};
  r.formVerdict = v;
  r.error = GetLastError();
  return Refuse(std::move(r), form_);
}

// A change the pages would not allow in the resulting settings is refused,
// as a person could not have made it: its control disabled on every page
// that serves it, a choice its list no longer offers, or a setting without
// a control whose switch is off.
bool TakeNamedRun::CheckResult() {
  EvaluateEnableRules(nullptr, ctx_);
  for (const Change& c : changed_)
    if (!(c.item ? CheckItemChange(c) : true) || !CheckNeeds(c)) return false;
  return true;
}

bool TakeNamedRun::CheckItemChange(const Change& c) {
  const std::vector<uint16_t> items = ItemsShowing(c.param, c.value);
  if (items.empty()) return true;
  if (GetItemValue(items.front()) != c.value) {
    // Changed again later: by a setting of the same key, or as the driver said.
    bool again = false;
    for (size_t i = c.set + 1; i < given_.size(); ++i) again = again || out_.taken[i] == c.param;
    if (again || c.overturnedBy == SIZE_MAX) return true;
    Refusal r{Refusal::Overturned};
    r.by = c.overturnedBy;
    r.param = c.param;
    r.item = items.front();
    r.value = GetItemValue(items.front());
    return Refuse(std::move(r), c.set);
  }
  Why why;
  uint16_t serving = 0;
  for (uint16_t item : items) {
    const Why w = WhyNotShown(ctx_, item);
    if (!w) {
      serving = item;
      break;
    }
    if (!why) why = w;
  }
  if (!serving) {
    Refusal r{Refusal::NotEnabled};
    r.param = c.param;
    r.why = why;
    return Refuse(std::move(r), c.set);
  }
  if (GetItemType(serving) != kItemList) return true;
  const std::vector<ShownOption> shown = ShownOptions(ctx_, serving);
  if (std::any_of(shown.begin(), shown.end(), [&](const ShownOption& o) { return o.value == c.value; })) return true;
  Refusal r{Refusal::NotOfferedAfter};
  r.param = c.param;
  r.item = serving;
  r.value = c.value;
  r.offered = shown;
  ExplainNotOffered(ctx_, serving, c.value, r);
  return Refuse(std::move(r), c.set);
}

bool TakeNamedRun::CheckNeeds(const Change& c) {
  for (const Need& need : RequiredOf(c.param)) {
    const std::vector<uint16_t> items = ItemsShowing(FindParamByName(need.key.c_str()));
    if (items.empty() || std::to_string(static_cast<int16_t>(GetItemValue(items.front()))) == need.value) continue;
    Refusal r{Refusal::LacksNeed};
    r.param = c.param;
    r.need = need;
    r.state = {items.front(), GetItemValue(items.front())};
    return Refuse(std::move(r), c.set);
  }
  return true;
}

// Both sides' binding margins the same while the binding-margin dialog's
// check says so, as the dialog keeps them when the front one is typed.
void TakeNamedRun::KeepMarginsEqual() { KeepBindMarginsEqual(ctx_); }

// A form file named is kept in the Form page's list, as the sheet's OK
// keeps it, so that the settings name it wherever they are taken up.
bool TakeNamedRun::KeepForm() {
  if (form_ == SIZE_MAX || !keepForm_ || SaveFormList(ctx_)) return true;
  return Refuse(Refusal::FormListNotKept, form_);
}

}  // namespace

std::vector<std::u16string> WatermarkNames(const UiContext* ctx) {
  const WmListTable* t = Watermarks(ctx);
  std::vector<std::u16string> names;
  const int count = t ? std::min<int>(t->count, kWmEntries) : 0;
  for (int i = 0; i < count; ++i) names.push_back(t->entries[i].text.Str());
  return names;
}

bool WatermarkChosen(const UiContext* ctx) {
  const std::vector<std::u16string> names = WatermarkNames(ctx);
  const size_t i = ctx->bWatermarkFixed;
  return i > 0 && i < names.size() && !names[i].empty();
}

Refusal::Kind PageRefusal(const UiContext* ctx, uint16_t param, long value) {
  // Not even the value it holds: no page changes it.
  if (param == kParamIdPDLType && ctx->lpPDLType && ctx->lpPDLType->current == 0) return Refusal::PdlFixed;
  if (param == kParamIdPasswordCheck && value == 1 && ctx->Password_Check.current != 1 && StoredPasswordEmpty(ctx))
    return Refusal::NoPassword;
  if (param == kParamIdJobCombCheck && value == 1 && ctx->JobComb_Check.current != 1 && StoredPasswordEmpty(ctx))
    return Refusal::NoPassword;
  return Refusal::None;
}

Refusal Judged(const UiContext* ctx, uint16_t param, const std::string& text, bool device) {
  Refusal r;
  r.param = param;
  long value = 0;
  const bool number = IsNumber(text, &value);
  if (NoPageShows(param)) {
    r.kind = Refusal::NoPageShows;
  } else if (const DialogChoice* opens = number ? DialogOfChoice(ParamNameOf(param), value) : nullptr) {
    r.kind = Refusal::OpensDialog;
    r.value = static_cast<uint16_t>(value);
    r.dialog = opens->dialog;
  } else if (!device && DeviceSetting(param)) {
    // A value the device sheet refuses too is refused for that reason: the
    // device sheet is no way to it.
    r.kind = number ? PageRefusal(ctx, param, value) : Refusal::None;
    if (r.kind == Refusal::None) r.kind = Refusal::DeviceSetting;
  } else if (number) {
    r.kind = PageRefusal(ctx, param, value);
  }
  return r;
}

Refusal HeldValueRefusal(UiContext* ctx, uint16_t param, const std::string& text, bool device) {
  if (Refusal r = Judged(ctx, param, text, device)) return r;
  const std::vector<uint16_t> items = ItemsShowing(param);
  uint16_t value = 0;
  if (Refusal r = ParseValue(ctx, items.empty() ? 0 : items.front(), param, text, &value)) return r;
  if (param == kParamIdWatermarkUse && ctx->Watermark_Use.current == 1 && !WatermarkChosen(ctx)) {
    Refusal r{Refusal::NoWatermarkChosen};
    r.param = param;
    return r;
  }
  return {};
}

void ExplainNotOffered(UiContext* ctx, uint16_t item, uint16_t value, Refusal& r) {
  const int i = GetItemOptions(item).find(value);
  if (i < 0) return;
  const OptionReasons reasons = ExplainOptionFully(ctx, item, static_cast<uint16_t>(i));
  for (const CompletedRule& rule : reasons.rows) {
    Cause cause;
    for (uint16_t t = 1; t < rule.terms; ++t) {
      const uint16_t other = rule.row[2 * t];
      cause.push_back({other, GetItemValue(other)});
    }
    const bool seen = std::any_of(r.causes.begin(), r.causes.end(), [&](const Cause& c) {
      return c.size() == cause.size() && std::equal(c.begin(), c.end(), cause.begin(), [](ItemState a, ItemState b) {
               return a.item == b.item && a.value == b.value;
             });
    });
    if (!cause.empty() && !seen) r.causes.push_back(cause);
  }
  r.rules = reasons.rules;
}

void PrepareItems(UiContext* ctx) {
  StrDllLoad();
  PaperLoadNames();
  OpenUserPapersAsTheSheet(ctx);
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  UpdateAllOptionAvailability(ctx);
}

NamedOutcome TakeNamed(UiContext* ctx, const std::vector<Given>& given, bool device, bool keepForm) {
  return TakeNamedRun(ctx, given, device, keepForm).Run();
}

}  // namespace intake
