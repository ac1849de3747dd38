// The user-defined papers in words: which user paper a code is, a size in
// millimetres, and the way to size a user paper of the printer that runs as
// written.
#pragma once
#include <cstdint>
#include <string>

#include "settings/uicontext.h"

namespace zt {

// "user paper N" of a user-defined paper code (513..521 are 1..9, 256 is 10).
std::string UserPaperWords(uint16_t code);
// "W x L mm" of a size in 0.1 mm, a tenth shown where there is one.
std::string MmSize(long width, long length);

// How to size the user paper `code` of ctx's printer to width x length
// (0.1 mm; 0 for a side the person fills in): its custom-size dialog,
// opened from the output paper list of a document sheet that is not
// stored. The dialog's OK keeps the size with the printer's user papers,
// which the sheet's OK writes; nothing else the printer keeps changes. The
// words end in the command, a sheet script on its standard input:
// printf '%s\n' 'page 100' dialog ... | zt735 sheet --printer 'P' --script -
// (with --root DIR where the command that says it was given one).
std::string SizeUserPaperWords(UiContext* ctx, uint16_t code, long width = 0, long length = 0);

// The machine root the command was given with --root (empty: none), which
// the commands it prints for a person to run give too.
void SetGivenRoot(const std::string& root);

}  // namespace zt
