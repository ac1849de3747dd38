// The enumeration of the machine's faces into a face list of a page or dialog.
#pragma once
#include "win/wingdi.h"
#include "win/user32.h"

// The Font page's face enumeration: mode 0 fills a combo box with the
// TrueType faces (no "@" faces), mode 1 takes the character set and pitch of
// the enumerated face, mode 2 lists the TrueType faces in nodes: the first
// in the node the caller gives, the others in nodes it frees with std::free.
struct FaceNode {
  FaceNode* next;
  WCHAR name[32];
};
struct FontComboContext {
  int mode;
  HWND dialog;
  int controlId;
  BYTE charset;
  BYTE pitchAndFamily;
  FaceNode* head;
  int firstNodeFilled;
  int count;
};
int CALLBACK FillFontComboProc(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType, LPARAM context);
