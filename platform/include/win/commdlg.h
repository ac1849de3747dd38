// comdlg32 of the stand-in print system: the open and save file dialogs, modal
// dialogs of the window system that a person (or the script of win/platui.h)
// answers.
#pragma once
#include "win/user32.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000

// CommDlgExtendedError codes.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003
#define FNERR_INVALIDFILENAME 0x3002

// The controls of the file dialogs, with the numbers Windows gives them.
enum : int {
  kFileDlgUp = 0x0400,           // up one folder
  kFileDlgTypeLabel = 0x0441,    // "ファイルの種類(&T):"
  kFileDlgNameLabel = 0x0442,    // "ファイル名(&N):"
  kFileDlgFolderLabel = 0x0443,  // "ファイルの場所(&I):"
  kFileDlgList = 0x0460,         // the folders and files of the current folder (a list view)
  kFileDlgTypes = 0x0470,        // the file types of the filter
  kFileDlgFolders = 0x0471,      // the current folder, the folders above it and the drives
  kFileDlgName = 0x0480,         // the file name
};

typedef UINT_PTR (CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
} OPENFILENAMEW, *LPOPENFILENAMEW;

extern "C" {
// The dialog opens in the folder of the path in lpstrFile, else in
// lpstrInitialDir, else in C:\; it lists the folders and the files that the
// chosen type of lpstrFilter (from nFilterIndex) matches. A name typed is
// joined to the current folder; a folder's name (or "..") goes there, a name
// with wildcards lists what it matches; without an extension it gets
// lpstrDefExt's. OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_CREATEPROMPT and
// OFN_OVERWRITEPROMPT (save) refuse or ask as on Windows. On success
// lpstrFile holds the full path, nFileOffset/nFileExtension point into it,
// lpstrFileTitle (when given) holds the name and nFilterIndex the type
// chosen. A path that does not fit nMaxFile fails with FNERR_BUFFERTOOSMALL
// and the needed size (in units) in the first unit of lpstrFile. Cancelled:
// FALSE with CommDlgExtendedError 0.
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
DWORD CommDlgExtendedError(void);
}
