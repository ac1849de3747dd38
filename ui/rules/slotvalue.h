// Reading and writing the current word of a value slot of the settings
// object straight from its field, for rule code that works on settings by
// name rather than by item. A missing list reads as 0 and takes no value.
#pragma once
#include <cstdint>

#include "settings/optslot.h"

inline uint16_t Cur(const OptionListHeader* list) { return list ? list->current : 0; }
inline uint16_t Cur(const CheckSlot& slot) { return slot.current; }
inline uint16_t Cur(const NumberSlot& slot) { return slot.current; }
inline void SetCur(OptionListHeader* list, uint16_t value) {
  if (list) list->current = value;
}
