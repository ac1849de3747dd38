// A copy of the settings to try a change on, whose result the settings
// themselves must not keep (the choices a list would show, what a setting
// would need). The copies' blocks are kept for the next trial: a settings
// object's lists are large, and the listing of every setting tries hundreds
// of changes.
#pragma once
#include "settings/uicontext.h"

namespace intake {

class Trial {
 public:
  // A clone of `of` (UiContextClone: it must not outlive `of`); ctx() is
  // null when none can be made.
  explicit Trial(UiContext* of);
  ~Trial();
  Trial(const Trial&) = delete;
  Trial& operator=(const Trial&) = delete;
  UiContext* ctx() const { return ctx_; }

 private:
  UiContext* ctx_ = nullptr;
};

}  // namespace intake
