// The face enumeration of the face lists (the Font page, the tab text
// settings at print time): an EnumFontFamiliesW callback.
#pragma once
#include "win/user32.h"
#include "win/wingdi.h"

// Mode 0 fills a combo box or list box with the TrueType faces (no "@"
// faces), mode 1 takes the character set and pitch of the enumerated face,
// mode 2 lists the TrueType faces in nodes: the first in the node the caller
// gives, the others in nodes it frees with std::free.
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
