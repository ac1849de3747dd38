/*
 * Takes the faces of a font enumeration one call at a time and handles each by the mode in the
 * caller's FontComboContext, which also carries the results from one call to the next.
 */
#include "ui/library/fontfaces.h"

#include <cstdlib>

#include "win/kernel32.h"

int CALLBACK FillFontComboProc(const LOGFONTW* lf, const TEXTMETRICW*, DWORD fontType, LPARAM context) {
  auto* c = reinterpret_cast<FontComboContext*>(context);
  bool trueType = (fontType & TRUETYPE_FONTTYPE) != 0;
  switch (c->mode) {
    case 0:
      if (trueType && lf->lfFaceName[0] != u'@') {
        // The face list may be a combo box or a list box (the Font page's table).
        HWND list = GetDlgItem(c->dialog, c->controlId);
        // Stays empty when the control or its class name cannot be had, which selects the combo
        // box message.
        WCHAR cls[16] = {};
        if (list) GetClassNameW(list, cls, 16);
        const UINT add = lstrcmpiW(cls, u"ListBox") == 0 ? LB_ADDSTRING : CB_ADDSTRING;
        SendDlgItemMessageW(c->dialog, c->controlId, add, 0, reinterpret_cast<LPARAM>(lf->lfFaceName));
      }
      break;
    case 1:
      // Each call overwrites these, so the last face enumerated decides.
      c->charset = lf->lfCharSet;
      c->pitchAndFamily = lf->lfPitchAndFamily;
      break;
    case 2: {
      if (!trueType) break;
      FaceNode* node = nullptr;
      if (!c->firstNodeFilled) {
        node = c->head;
        c->firstNodeFilled = 1;
      } else if ((node = static_cast<FaceNode*>(std::calloc(1, sizeof(FaceNode))))) {
        FaceNode* last = c->head;
        while (last && last->next) last = last->next;
        if (last) last->next = node;
      }
      // Without memory for a node this face is left out and uncounted, but the enumeration goes
      // on.
      if (!node) break;
      lstrcpynW(node->name, lf->lfFaceName, 32);
      ++c->count;
      break;
    }
    default:
      break;
  }
  // Non-zero keeps the enumeration going.
  return 1;
}
