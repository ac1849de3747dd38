// The Japanese face names programs ask for, and the installed families
// fontconfig resolves them to (the IPA fonts of the distribution).
#pragma once
#include <cstddef>

namespace plat {

struct FontAlias {
  const char16_t* face;  // the name a LOGFONT gives
  const char* family;    // the family fontconfig is told to prefer
  bool fixed;            // fixed pitch (the names without the proportional "Ｐ")
};

// Every alias, in the order enumeration lists them.
const FontAlias* FontAliases(size_t* count);

// Teaches fontconfig's current configuration the aliases (once per process);
// false when fontconfig cannot be started.
bool EnsureFontAliases();

}  // namespace plat
