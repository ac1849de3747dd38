// Copies of the settings to try changes on, their blocks kept for reuse.
#include "ui/intake/trial.h"

#include <new>
#include <vector>

namespace intake {

namespace {

constexpr size_t kKeptClones = 8;

// The clones no trial uses now, freed when the process ends.
struct Kept {
  std::vector<UiContext*> free;
  ~Kept() {
    for (UiContext*& ctx : free) UiContextFree(&ctx);
  }
};

Kept& KeptClones() {
  static Kept kept;
  return kept;
}

}  // namespace

Trial::Trial(UiContext* of) {
  if (!of) return;
  std::vector<UiContext*>& free = KeptClones().free;
  for (size_t i = free.size(); i-- > 0;)
    if (UiContextCloneInto(free[i], of)) {
      ctx_ = free[i];
      free.erase(free.begin() + static_cast<long>(i));
      return;
    }
  ctx_ = UiContextClone(of);
}

Trial::~Trial() {
  if (!ctx_) return;
  std::vector<UiContext*>& free = KeptClones().free;
  // Trials nest a few deep; more copies than that are not kept.
  if (free.size() < kKeptClones) {
    try {
      free.push_back(ctx_);
      return;
    } catch (const std::bad_alloc&) {
    }
  }
  UiContextFree(&ctx_);
}

}  // namespace intake
