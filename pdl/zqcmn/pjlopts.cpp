// The PJL option writers: one writer per option group of the job header.
#include <cstring>

#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/pjltext.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "settings/destlist.h"
#include "settings/pagelist.h"
#include "settings/paper.h"

namespace {

// Turns the job's devmode and job state into "@PJL SET" lines. SetOptionPJL picks a phase from the
// output kind, RunPjlOptionTable walks the table in output order, and each enabled row's writer
// prints its own lines straight to the stream. Most writers translate a numeric code through a
// small table; a code outside it becomes an error comment and the walk goes on with the next row.
// Some writers depend on job state flags or texts that must be filled in before the walk begins.
constexpr size_t kIdBytes = 50;
constexpr int kPageListChapters = 2;
constexpr int kPageListInserts = 3;
// Largest page position that the insert-sheet list may contain; the list ends before the first
// position above it.
constexpr int kMaxPrintedPosition = 999;

const DevmodeExtPart& Ext(PDEV* pdev) { return pdev->devmode.ext; }

// The comment that takes an option's place when its value is not in the table.
int Illegal(PDEV* pdev, const char* name, const char* variable) {
  StreamPrintf(pdev, "@PJL COMMENT Error (%s):Recieved illegal value. %s was not set.\n", name, variable);
  return 0;
}

// The answer is 1 in every case, so a writer can end with "return Set(...)" and report success
// with its last line.
int Set(PDEV* pdev, const char* variable, const char* value) {
  StreamPrintf(pdev, "@PJL SET %s = %s\n", variable, value);
  return 1;
}

// A value from a table of (code, text) pairs; null when the code is not there.
struct Choice {
  int code;
  const char* text;
};
// The table is taken by reference so that its length comes from its type and needs no end marker.
// The first matching code wins, and null lets the caller choose its own error text.
template <size_t N>
const char* Pick(const Choice (&table)[N], int code) {
  for (const Choice& c : table)
    if (c.code == code) return c.text;
  return nullptr;
}

// On a code outside the table no SET line is written, and the error comment carries errName in
// both places. The two names may differ: for code 3 the FRONTTRAY writer reports FRONTCOVERTRAY.
template <size_t N>
int SetChoice(PDEV* pdev, const char* variable, const Choice (&table)[N], int code, const char* errName) {
  const char* v = Pick(table, code);
  return v ? Set(pdev, variable, v) : Illegal(pdev, errName, errName);
}

// Strictly 1 or 0: a flag of 2 counts as an illegal value, not as ON.
int SetOnOff(PDEV* pdev, const char* variable, int flag, const char* errName) {
  static const Choice kOnOff[] = {{1, "ON"}, {0, "OFF"}};
  return SetChoice(pdev, variable, kOnOff, flag, errName);
}

// Finishing options exist twice in the devmode, once in the layout group and once in the POD
// group. A setting counts only when its group's master check is 1 as well, so a check left over in
// a group that is switched off has no effect.
bool LayoutOr(PDEV* pdev, uint8_t layoutCheck, uint8_t podCheck) {
  const DevmodeExtPart& e = Ext(pdev);
  return (e.Layout_Check2 == 1 && layoutCheck == 1) || (e.POD_Check == 1 && podCheck == 1);
}

// A UTF-16 field as ANSI text of at most kIdBytes - 1 bytes; FALSE when empty.
template <size_t N>
BOOL FieldText(const WText<N>& field, char* out) {
  // One unit longer than the field, so that a completely filled field still leaves room for the
  // terminator.
  char16_t text[N + 1];
  field.Get(text, N + 1);
  PjlLineTextW(out, kIdBytes, text);
  return out[0] != 0;
}

// "@PJL SET HOLDKEY" with the unscrambled password; no line when it is empty.
void HoldKey(PDEV* pdev) {
  // When the password is empty only this line is left out; the callers have already written HOLD
  // and HOLDTYPE by then.
  char key[kIdBytes];
  if (GetHoldPassword(pdev, key)) Set(pdev, "HOLDKEY", key);
}

void UserIdLine(PDEV* pdev) {
  // Needs both the job's optUserId flag and a text that is not empty; otherwise nothing is
  // written, and the calling writer carries on.
  char id[kIdBytes];
  if (GetJobState(pdev)->optUserId && GetUserIdA(pdev, id)) Set(pdev, "USERID", id);
}

// Year, month, day, hour, minute as "YYYY/MM/DD hh:mm" between quotes.
void TimeLine(PDEV* pdev, const char* variable, const LeU16 time[5]) {
  char text[24];
  int v[5];
  for (int i = 0; i < 5; ++i) v[i] = time[i];
  // The formatter has no field widths: the digits are placed here.
  auto put = [](char* p, int value, int digits) {
    // Fills the digits from the right and pads with zeros: value 7 with two digits puts '7' in the
    // second place, then '0' in the first.
    for (int i = digits - 1; i >= 0; --i, value /= 10) p[i] = static_cast<char>('0' + value % 10);
  };
  // The 17 bytes are the 16 characters of the pattern and its terminator. The separators stay as
  // they are; only the digit places are overwritten.
  std::memcpy(text, "0000/00/00 00:00", 17);
  // The remainders keep each number within its places, so a value that is too large loses its
  // leading digits instead of running into a separator.
  put(text, v[0] % 10000, 4);
  put(text + 5, v[1] % 100, 2);
  put(text + 8, v[2] % 100, 2);
  put(text + 11, v[3] % 100, 2);
  put(text + 14, v[4] % 100, 2);
  StreamPrintf(pdev, "@PJL SET %s = %c%s%c\n", variable, 0x22, text, 0x22);
}

// ---- Writers, in table order ----------------------------------------------------

int PjlJobName(PDEV* pdev) {
  // The job name comes from the job state, where WritePjlHeader has put the converted title or
  // "DocName: NULL" before the options run. The quotes are passed as character 0x22, and both
  // texts go through the line-text conversion before they stand between them.
  JobState* js = GetJobState(pdev);
  char name[128];
  PjlLineText(name, sizeof name, js->docNameAnsi);
  StreamPrintf(pdev, "@PJL SET JOBNAME = %c%s%c\n", 0x22, name, 0x22);
  char16_t user[257];
  js->userName.Get(user, sizeof user / sizeof user[0]);
  char userA[65];
  PjlLineTextW(userA, sizeof userA, user);
  StreamPrintf(pdev, "@PJL SET USERNAME = %c%s%c\n", 0x22, userA, 0x22);
  return 1;
}

int PjlResolution(PDEV* pdev) {
  StreamPrintf(pdev, "@PJL SET RESOLUTION = %d\n", static_cast<int32_t>(pdev->devmode.base.mirror.dmYResolution));
  return 1;
}

// Reads dmCopies at the moment of writing, which is why SetOptionPJL can force 1 copy for a fax
// job by changing the devmode around the walk.
int PjlCopies(PDEV* pdev) {
  StreamPrintf(pdev, "@PJL SET COPIES = %d\n", static_cast<int32_t>(pdev->devmode.base.mirror.dmCopies));
  return 1;
}

int PjlPaper(PDEV* pdev) {
  char name[31];
  WideToAnsiN(name, PjlPaperNameById(pdev->devmode.base.lpOutputPaper), sizeof name);
  // A paper without a name gives no PAPER line and no error comment; the writer still answers 1.
  // The tray writer below handles its name in the same way.
  if (name[0]) Set(pdev, "PAPER", name);
  return 1;
}

int PjlOrientation(PDEV* pdev) {
  static const Choice kTable[] = {{1, "PORTRAIT"}, {2, "LANDSCAPE"}};
  return SetChoice(pdev, "ORIENTATION", kTable, pdev->devmode.base.mirror.dmOrientation, "ORIENTATION");
}

int PjlPaperTray(PDEV* pdev) {
  char name[31];
  WideToAnsiN(name, PjlTrayNameById(PageTrayParam(pdev)), sizeof name);
  if (name[0]) Set(pdev, "PAPERTRAY", name);
  return 1;
}

// JOBOFFSET follows Collate_Check, while COLLATE in the next writer follows Sort_Check. Keep the
// two fields apart when changing either one.
int PjlJobOffset(PDEV* pdev) { return SetOnOff(pdev, "JOBOFFSET", Ext(pdev).Collate_Check, "JOBOFFSET"); }

int PjlCollate(PDEV* pdev) {
  const char* v = Ext(pdev).Sort_Check == 1 ? "ON" : Ext(pdev).Sort_Check == 0 ? "OFF" : nullptr;
  return v ? Set(pdev, "COLLATE", v) : Illegal(pdev, "SORT", "SORT");
}

int PjlOutputBin(PDEV* pdev) {
  static const Choice kTable[] = {{1, "DEFAULT"}, {2, "BIN2"}, {3, "BIN1"}, {4, "BIN3"}};
  return SetChoice(pdev, "OUTPUTBIN", kTable, Ext(pdev).lpOutputTray, "OUTPUTBIN");
}

int PjlTimeout(PDEV* pdev) {
  StreamPrintf(pdev, "@PJL SET TIMEOUT = 300 \n");
  return 1;
}

// Without optUserId the job is not held, whatever the password check says. With it, the user id
// line comes first, then either the three hold lines or HOLD = OFF. This model's switch for the
// row is off, so PjlHold gives the hold lines here.
int PjlConfidential(PDEV* pdev) {
  if (!GetJobState(pdev)->optUserId) return Set(pdev, "HOLD", "OFF");
  UserIdLine(pdev);
  switch (Ext(pdev).Password_Check) {
    case 1:
      Set(pdev, "HOLD", "ON");
      Set(pdev, "HOLDTYPE", "PRIVATE");
      HoldKey(pdev);
      return 1;
    case 0:
      return Set(pdev, "HOLD", "OFF");
    default:
      return Illegal(pdev, "PASSWORD", "PASSWORD");
  }
}

int PjlStaple(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  // The code in lpStaple is looked at only when stapling is on. An unknown code then, 1 included,
  // gives the error comment and no STAPLEPOSITION line.
  if (!LayoutOr(pdev, e.Staple_Check, e.POD_Staple_Check)) return Set(pdev, "STAPLEPOSITION", "OFF");
  static const Choice kTable[] = {{2, "LEFT"}, {3, "RIGHT"}, {4, "LEFT2"}, {5, "TOP2"}, {6, "RIGHT2"}};
  return SetChoice(pdev, "STAPLEPOSITION", kTable, e.lpStaple, "STAPLE");
}

int PjlDuplex(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  // A booklet overrides the duplex checks and dmDuplex, as it does in JobDuplexMode and
  // JobBinding; the header and the pages must describe the same binding.
  if (e.Booklet_Check == 1) {
    Set(pdev, "DUPLEX", "ON");
    return Set(pdev, "BINDING", "SHORTEDGE");
  }
  if (!LayoutOr(pdev, e.Duplex_Check, e.POD_Duplex_Check)) return Set(pdev, "DUPLEX", "OFF");
  // A duplex check alone is not enough: dmDuplex 1 still prints one-sided. BINDING is written only
  // together with DUPLEX = ON.
  switch (static_cast<int16_t>(pdev->devmode.base.mirror.dmDuplex)) {
    case 1:
      return Set(pdev, "DUPLEX", "OFF");
    case 2:
      Set(pdev, "DUPLEX", "ON");
      return Set(pdev, "BINDING", "LONGEDGE");
    case 3:
      Set(pdev, "DUPLEX", "ON");
      return Set(pdev, "BINDING", "SHORTEDGE");
    default:
      return Illegal(pdev, "DUPLEX", "DUPLEX");
  }
}

int Cover(PDEV* pdev, int cover, const char* coverVar, const char* printVar) {
  static const char* const kCover[3][2] = {{"OFF", "OFF"}, {"ON", "OFF"}, {"ON", "ON"}};
  // The range check protects the index below and comes before any output, so an illegal code
  // leaves neither line of the pair. Code 1 is no cover, 2 a blank cover (ON, OFF) and 3 a printed
  // one (ON, ON).
  if (cover < 1 || cover > 3) return Illegal(pdev, coverVar, coverVar);
  Set(pdev, coverVar, kCover[cover - 1][0]);
  return Set(pdev, printVar, kCover[cover - 1][1]);
}

int PjlFrontCover(PDEV* pdev) { return Cover(pdev, Ext(pdev).lpFrontCover, "FRONTCOVER", "FRONTPRINT"); }
int PjlBackCover(PDEV* pdev) { return Cover(pdev, Ext(pdev).lpBackCover, "BACKCOVER", "BACKPRINT"); }

// Shared by the front and back cover trays. The codes are not consecutive, so they are searched
// for and not used as an index.
constexpr Choice kCoverTrays[] = {{1, "TRAY1"},   {2, "TRAY2"},   {4, "MANUAL"},  {258, "TRAY3"},
                                  {259, "TRAY4"}, {260, "TRAY5"}, {261, "FEEDER"}};

int PjlFrontTray(PDEV* pdev) {
  return SetChoice(pdev, "FRONTTRAY", kCoverTrays, Ext(pdev).lpFrontCoverTray, "FRONTCOVERTRAY");
}
int PjlBackTray(PDEV* pdev) {
  return SetChoice(pdev, "BACKTRAY", kCoverTrays, Ext(pdev).lpBackCoverTray, "BACKCOVERTRAY");
}

int PjlLayout(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  bool onePerSheet = e.POD_Check == 1 && e.POD_OnePerSheet_Check == 1;
  bool booklet = e.POD_Check == 1 && e.POD_Booklet_Check == 1;
  const char* v = "NORMAL";
  // The two POD layouts exclude each other. With both checked the null value leads to the error
  // comment, just as an unknown code in either table does; with neither, LAYOUT is NORMAL.
  if (onePerSheet && booklet) {
    v = nullptr;
  } else if (onePerSheet) {
    static const Choice kTable[] = {{1, "2IN1"}, {2, "2IN1RPT"}};
    v = Pick(kTable, e.lpPOD_OnePerSheet);
  } else if (booklet) {
    static const Choice kTable[] = {{0, "4IN1RIGHT"}, {1, "4IN1"}, {2, "4IN1"}};
    v = Pick(kTable, e.lpPOD_Booklet);
  }
  return v ? Set(pdev, "LAYOUT", v) : Illegal(pdev, "Layout", "LAYOUT");
}

// Media type and OHP interleave by media code; `thick12` admits THICK1 and THICK2.
int Media(PDEV* pdev, int code, bool thick12) {
  // One media code decides two lines, so the table keeps both texts together: code 3 gives OHP
  // with BLANK, code 5 gives THICK with OFF.
  struct MediaRow {
    int code;
    const char* media;
    const char* interleave;
  };
  static const MediaRow kTable[] = {{1, "PAPER", "OFF"},  {2, "OHP", "OFF"},     {3, "OHP", "BLANK"},
                                    {4, "OHP", "PRINTED"}, {5, "THICK", "OFF"},  {6, "THIN", "OFF"},
                                    {7, "2NDORIG", "OFF"}, {8, "TAB", "OFF"},    {9, "THICK1", "OFF"},
                                    {10, "THICK2", "OFF"}, {128, "USER", "OFF"}};
  // Code 0 means there is nothing to set: no line, no error comment, and success.
  if (code == 0) return 1;
  const char* media = nullptr;
  const char* interleave = nullptr;
  if (code == 127) {
    // Interleaved OHP sheets: blank or printed by the interleave type.
    int type = Ext(pdev).lpOhpIntlvType;
    // Any other interleave type leaves media null and ends in the error comment, before either
    // line has been written.
    if (type == 0 || type == 1) {
      media = "OHP";
      interleave = type == 0 ? "BLANK" : "PRINTED";
    }
  } else {
    for (const MediaRow& r : kTable)
      if (r.code == code && (thick12 || (code != 9 && code != 10))) {
        media = r.media;
        interleave = r.interleave;
      }
  }
  if (!media) return Illegal(pdev, "MEDIATYPE", "MEDIATYPE");
  Set(pdev, "MEDIATYPE", media);
  return Set(pdev, "OHPINTERLEAVE", interleave);
}

// Takes lpMediaType, whereas PjlMedia takes param231 and admits the two extra thick codes. The
// table switches on only PjlMedia for this model, so MEDIATYPE is written once.
int PjlMediaOld(PDEV* pdev) { return Media(pdev, Ext(pdev).lpMediaType, false); }

int PjlOutputMode(PDEV* pdev) {
  // Tray 4, which PjlOutputBin names BIN3, is always face down; the chosen output order is not
  // looked at, not even for an illegal value.
  if (Ext(pdev).lpOutputTray == 4) return Set(pdev, "OUTPUTMODE", "FACEDOWN");
  static const Choice kTable[] = {{1, "FACEDOWN"}, {2, "FACEUP"}};
  return SetChoice(pdev, "OUTPUTMODE", kTable, Ext(pdev).lpOutputOrder, "OUTPUTMODE");
}

int PjlDensity(PDEV* pdev) {
  static const Choice kTable[] = {{-2, "1"}, {-1, "2"}, {0, "3"}, {1, "4"}, {2, "5"}};
  // The cast restores the sign before the lookup: a stored 0xFFFE becomes -2 and gives "1", and 0
  // gives the middle value "3".
  return SetChoice(pdev, "DENSITY", kTable, static_cast<int16_t>(Ext(pdev).Density), "DENSITY");
}

bool PunchOn(PDEV* pdev) { return LayoutOr(pdev, Ext(pdev).Punch_Check, Ext(pdev).POD_Punch_Check); }

int PjlPunch(PDEV* pdev) {
  if (!PunchOn(pdev)) return Set(pdev, "PUNCH", "OFF");
  static const Choice kTable[] = {{1, "LEFT"}, {2, "TOP"}, {3, "RIGHT"}};
  const char* v = Pick(kTable, Ext(pdev).lpPunch);
  return v ? Set(pdev, "PUNCH", v) : Illegal(pdev, "Punch", "PUNCH");
}

int PjlPunchHoles(PDEV* pdev) {
  // The hole count makes sense only with punching on; otherwise the line is left out, since
  // PjlPunch has already written PUNCH = OFF.
  if (!PunchOn(pdev)) return 1;
  static const Choice kTable[] = {{2, "2"}, {3, "3"}, {4, "4"}};
  const char* v = Pick(kTable, Ext(pdev).lpPunchHoles);
  return v ? Set(pdev, "PUNCHHOLES", v) : Illegal(pdev, "Punch", "PUNCHHOLES");
}

int PjlFinishing(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  // Each row holds the FOLD, STITCH and TRIM texts of one finish code, counted from 1. Code 3
  // takes row 2 and gives ON, ON, ON; code 6 takes row 5 and gives ZFOLD, OFF, OFF.
  static const char* const kFinish[7][3] = {
      {"ON", "ON", "OFF"},     {"ON", "OFF", "OFF"},   {"ON", "ON", "ON"},     {"ON", "OFF", "ON"},
      {"ZFOLD", "OFF", "OFF"}, {"ZFOLD", "OFF", "OFF"}, {"DMFOLD", "OFF", "OFF"}};
  static const char* const kOff[3] = {"OFF", "OFF", "OFF"};
  const char* const* v = kOff;
  if (LayoutOr(pdev, e.Set_CenterFinish_Check, e.CenterFinish_Check)) {
    // This check keeps the row index within 0 to 6 and comes before the three lines, so an illegal
    // code writes none of them.
    if (e.lpCenterFinish < 1 || e.lpCenterFinish > 7) {
      StreamPrintf(pdev, "@PJL COMMENT Error (Finishing):Recieved illegal value. \n");
      return 0;
    }
    v = kFinish[e.lpCenterFinish - 1];
  }
  Set(pdev, "FOLD", v[0]);
  Set(pdev, "STITCH", v[1]);
  return Set(pdev, "TRIM", v[2]);
}

int PjlWait(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  // WAIT needs the POD group and its wait check together; lpWaitMode is read only after that.
  if (!(e.POD_Check == 1 && e.WaitMode_Check == 1)) return Set(pdev, "WAIT", "OFF");
  static const Choice kTable[] = {{1, "PROOF"}, {2, "ON"}};
  const char* v = Pick(kTable, e.lpWaitMode);
  return v ? Set(pdev, "WAIT", v) : Illegal(pdev, "Wait", "WAIT");
}

int PjlSmoothing(PDEV* pdev) {
  static const Choice kTable[] = {{1, "OFF"}, {2, "TYPE1"}, {3, "TYPE2"}, {4, "TYPE3"}};
  return SetChoice(pdev, "SMOOTHING", kTable, Ext(pdev).lpSmoothing, "SMOOTHING");
}

int PjlFullBleed(PDEV* pdev) {
  // This bit is taken from dmPaperSize, while the wide-mode bit in the next writer comes from
  // lpOutputPaper. The two paper fields are not interchangeable here.
  bool on = (static_cast<uint16_t>(pdev->devmode.base.mirror.dmPaperSize) & 0x1000) != 0;
  return Set(pdev, "FULLBLEED", on ? "ON" : "OFF");
}

int PjlWideMode(PDEV* pdev) {
  bool on = (pdev->devmode.base.lpOutputPaper & 0x2000) != 0;
  StreamPrintf(pdev, "@PJL SET WIDEMODE  = %s\n", on ? "ON" : "OFF");
  return 1;
}

int PjlMedia(PDEV* pdev) { return Media(pdev, Ext(pdev).param231, true); }

int PjlFeedDirection(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  const DevmodeExtPart& e = dm.ext;
  const char* v = "AUTO";
  // Finish codes 5 and 6 share the same FOLD text in PjlFinishing and are told apart only by this
  // direction, LEF or SEF. They take precedence over the rotation test, which applies only to page
  // languages other than type 0.
  if (e.POD_Check == 1 && e.CenterFinish_Check == 1 && (e.lpCenterFinish == 5 || e.lpCenterFinish == 6))
    v = e.lpCenterFinish == 5 ? "LEF" : "SEF";
  else if (dm.base.lpPDLType != 0 && PaperIsRotated(static_cast<int16_t>(dm.base.lpOutputPaper)))
    v = "SEF";
  return Set(pdev, "FEEDDIRECTION", v);
}

// The pages of one list of the job's page-number block, ascending.
int ListPages(PDEV* pdev, int slot, int16_t* pages) {
  PageListBlock block;
  // Works on a local copy of the block, so the page-list helpers never touch the devmode itself.
  std::memcpy(&block, Ext(pdev).pagenumStr, sizeof block);
  uint8_t count = 0;
  PageBlockGet(&block, slot, &count, pages, kPageListMaxPages);
  // The count is limited to the size of the callers' arrays before it is used for sorting and
  // returned as their loop bound.
  int n = count > kPageListMaxPages ? kPageListMaxPages : count;
  PageListSort(pages, n);
  return n;
}

int PjlChapters(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  int16_t pages[kPageListMaxPages] = {};
  int n = ListPages(pdev, kPageListChapters, pages);
  if (!e.POD_Check || !e.Chapter_Check || n == 0) return 1;
  Set(pdev, "CHAPTERMODE", "ON");
  StreamPrintf(pdev, "@PJL SET CHAPTER = ");
  // Each number but the last is followed by a comma, the last by the line end: pages 2, 5 and 9
  // complete the line as "2,5,9".
  for (int i = 0; i < n; ++i) StreamPrintf(pdev, i + 1 < n ? "%d," : "%d\n", static_cast<int32_t>(pages[i]));
  return 1;
}

// A tray is named only when its check is 1 and its number is 1 or 2; every other combination is
// OFF, without an error comment.
const char* PiTray(uint8_t check, uint16_t tray) {
  if (check == 1 && tray == 1) return "PITRAY1";
  if (check == 1 && tray == 2) return "PITRAY2";
  return "OFF";
}

int PjlInsertSheets(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  Set(pdev, "PIFRONT", PiTray(e.FrontCoverSheet_Check, e.lpFrontPITray));
  Set(pdev, "PIBACK", PiTray(e.BackCoverSheet_Check, e.lpBackPITray));
  int16_t pages[kPageListMaxPages] = {};
  // The list is read only when the insert check is 1; with n left at 0 the writer ends in
  // INTERMODE = OFF.
  int n = e.InsertCoverSheet_Check == 1 ? ListPages(pdev, kPageListInserts, pages) : 0;
  // Without pages, or with a tray that has no name, there is no list to give.
  uint16_t tray = e.lpInsertPITray;
  if (n == 0 || (tray != 1 && tray != 2)) return Set(pdev, "INTERMODE", "OFF");
  for (int k = 0; k < n; ++k) {
    // The printed position counts the blank sides that the page plan puts in front of the page, so
    // it can be higher than the page number in the list.
    int v = pages[k] + BlankSidesBefore(pdev, pages[k]);
    if (v > kMaxPrintedPosition) {
      // Pages come in ascending order, so the list stops at the first position past the limit. If
      // that is the first entry, no list has been opened and OFF is written; later on, the open
      // line only needs its line end.
      if (k == 0)
        Set(pdev, "INTERMODE", "OFF");
      else
        StreamPrintf(pdev, "\n");
      return 1;
    }
    // The opening is delayed until one position is known to fit. Pages 3 and 7 from tray 1, with
    // no blank sides, give "@PJL SET INTERSHEET = PITRAY1,3,7".
    if (k == 0) {
      Set(pdev, "INTERMODE", "BLANK");
      StreamPrintf(pdev, "@PJL SET INTERSHEET = %s", tray == 1 ? "PITRAY1" : "PITRAY2");
    }
    StreamPrintf(pdev, k + 1 < n ? ",%d" : ",%d\n", v);
  }
  return 1;
}

int PjlUserId(PDEV* pdev) {
  UserIdLine(pdev);
  return 1;
}

// Exactly one of three outcomes is written: a stored job held in the ENGINE, a private job held in
// the CONTROLLER, or HOLD = OFF. The stored job is tested first, so it wins when a password is set
// as well; without optHold the password case still gets its turn.
int PjlHold(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  const JobState* js = GetJobState(pdev);
  if (e.POD_Check && e.JobComb_Check == 1 && js->optHold) {
    char id[kIdBytes];
    // An empty job id only leaves out the JOBID line; the job is held all the same.
    if (GetJobIdA(pdev, id)) {
      UpperCaseAnsi(id);
      Set(pdev, "JOBID", id);
    }
    Set(pdev, "HOLD", "ON");
    Set(pdev, "HOLDTYPE", e.lpJobMode == 1 ? "STORE" : "STORENPRINT");
    HoldKey(pdev);
    return Set(pdev, "HOLDLOC", "ENGINE");
  }
  if (e.Password_Check == 1 && js->optUserId) {
    Set(pdev, "HOLD", "ON");
    Set(pdev, "HOLDTYPE", "PRIVATE");
    HoldKey(pdev);
    return Set(pdev, "HOLDLOC", "CONTROLLER");
  }
  return Set(pdev, "HOLD", "OFF");
}

int PjlImageShift(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  // Without the POD group the result is OFF whatever ImageShift_Check contains, so an illegal
  // check value is reported only when the group is on.
  if (e.POD_Check != 1) return Set(pdev, "IMAGESHIFT", "OFF");
  if (e.ImageShift_Check == 0) return Set(pdev, "IMAGESHIFT", "OFF");
  if (e.ImageShift_Check == 1) return Set(pdev, "IMAGESHIFT", e.lpImgShiftMode != 0 ? "ON" : "CONTROLLER");
  return Illegal(pdev, "ImageShift", "IMAGESHIFT");
}

int PjlImageShiftInfo(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  if (!e.POD_Check || !e.ImageShift_Check) return 1;
  // The stored value is read as signed and then negated for direction 0: 5 becomes -5, while any
  // other direction keeps 5. The two page intervals bypass this and keep their own sign.
  auto shift = [](uint16_t value, uint8_t direction) {
    int v = static_cast<int16_t>(value);
    return direction == 0 ? -v : v;
  };
  // The order is fixed by the output line: the three values of the F fields first, then the three
  // of the B fields.
  const int values[6] = {shift(e.ImgShiftValueLRF, e.lpImgShiftDirectLRF),
                         shift(e.ImgShiftValueUDF, e.lpImgShiftDirectUDF),
                         static_cast<int16_t>(e.ImgShiftPageIntervalF),
                         shift(e.ImgShiftValueLRB, e.lpImgShiftDirectLRB),
                         shift(e.ImgShiftValueUDB, e.lpImgShiftDirectUDB),
                         static_cast<int16_t>(e.ImgShiftPageIntervalB)};
  StreamPrintf(pdev, "@PJL SET IMAGESHIFTINFO = ");
  for (int i = 0; i < 6; ++i) StreamPrintf(pdev, i < 5 ? "%d, " : "%d\n", values[i]);
  return 1;
}

int PjlPrintPosition(PDEV* pdev) {
  uint16_t paper = pdev->devmode.base.lpOutputPaper;
  // The position is written only for papers with one of these two bits or for exactly 0x100; other
  // papers get no line. A position other than 1 or 2 falls back to LEFT.
  if (!((paper & 0x2000) || (paper & 0x200) || paper == 0x100)) return 1;
  uint8_t pos = Ext(pdev).lpWidePaperPos;
  return Set(pdev, "PRINTPOSITION", pos == 1 ? "MIDDLE" : pos == 2 ? "RIGHT" : "LEFT");
}

int PjlOutputMethod(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  const JobState* js = GetJobState(pdev);
  UserIdLine(pdev);
  switch (e.lpOutputMethod) {
    case 1:
      return Set(pdev, "HOLD", "OFF");
    case 2:
      // Methods 2, 3 and 4 each depend on a flag in the job state, and without it the job is
      // printed normally with HOLD = OFF.
      if (!js->optUserId) return Set(pdev, "HOLD", "OFF");
      Set(pdev, "HOLD", "ON");
      Set(pdev, "HOLDTYPE", "PRIVATE");
      HoldKey(pdev);
      return Set(pdev, "HOLDLOC", "ENGINE");
    case 3:
    case 4: {
      if (!js->optBox) return Set(pdev, "HOLD", "OFF");
      Set(pdev, "HOLD", "ON");
      Set(pdev, "HOLDTYPE", e.lpOutputMethod == 3 ? "STORE" : "STORENPRINT");
      HoldKey(pdev);
      Set(pdev, "HOLDLOC", "ENGINE");
      char box[kIdBytes];
      // The answer is ignored on purpose of the flow: the BOXNUMBER line follows even when the
      // text is empty.
      FieldText(e.boxNumber, box);
      return Set(pdev, "BOXNUMBER", box);
    }
    case 5: {
      Set(pdev, "HOLD", "OFF");
      bool anyTime = false;
      for (const LeU16& t : js->reservationTime) anyTime = anyTime || t != 0;
      // Five zeros mean that no time was set, so HOLD = OFF remains the only hold or timer line.
      // With a time but without optTimer, TIMERPRINT = OFF is added.
      if (!anyTime) return 1;
      if (!js->optTimer) return Set(pdev, "TIMERPRINT", "OFF");
      Set(pdev, "TIMERPRINT", "ON");
      TimeLine(pdev, "RESERVATIONTIME", js->reservationTime);
      return 1;
    }
    default:
      return Illegal(pdev, "OutputMethod", "OUTPUTMETHOD");
  }
}

int PjlTandem(PDEV* pdev) { return Set(pdev, "TANDEM", Ext(pdev).TandemMode_Check == 1 ? "FORCE" : "OFF"); }

int PjlFaxOff(PDEV* pdev) {
  Set(pdev, "PCFAXMODE", "OFF");
  Set(pdev, "PCFAXPAS", "OFF");
  return Set(pdev, "PCFAXDLY", "OFF");
}

int PjlFaxMode(PDEV* pdev) {
  static const Choice kTable[] = {{1, "ON"}, {2, "OFF"}};
  // Reads the same lpOutput that SetOptionPJL uses to choose the phase, so within the fax phase
  // the code is 1 and the text ON.
  return SetChoice(pdev, "PCFAXMODE", kTable, Ext(pdev).lpOutput, "PCFAXMODE");
}

int PjlFaxPass(PDEV* pdev) { return Set(pdev, "PCFAXPAS", Ext(pdev).option71Flag == 1 ? "ON" : "OFF"); }

int PjlFaxDelay(PDEV* pdev) {
  const DevmodeExtPart& e = Ext(pdev);
  const JobState* js = GetJobState(pdev);
  bool anyTime = false;
  for (const LeU16& t : js->faxSendTime) anyTime = anyTime || t != 0;
  Set(pdev, "PCFAXDLY", anyTime ? "ON" : "OFF");
  // The time line is written even when the delay is OFF; five zeros then print as "0000/00/00
  // 00:00". The two texts below likewise appear between quotes even when they are empty.
  TimeLine(pdev, "PCFAXTIM", js->faxSendTime);
  char text[kIdBytes];
  FieldText(e.szSubAddress, text);
  StreamPrintf(pdev, "@PJL SET PCFAXSA  = %c%s%c\n", 0x22, text, 0x22);
  FieldText(e.szSenderID, text);
  StreamPrintf(pdev, "@PJL SET PCFAXSID = %c%s%c\n", 0x22, text, 0x22);
  return 1;
}

int PjlFaxNumbers(PDEV* pdev) {
  const JobState* js = GetJobState(pdev);
  DestListFile list;
  std::memcpy(&list, js->destList, sizeof list);
  uint32_t count = list.count;
  // The stored count is limited before the loop because it bounds the access to records. A count
  // of 0 writes no line.
  if (count > kDestListMax) count = kDestListMax;
  for (uint32_t i = 0; i < count; ++i) {
    char texts[kDestTextCount][kDestTextBytes + 1];
    for (size_t t = 0; t < kDestTextCount; ++t) {
      // The extra zero byte ends a text that fills its whole field, which need not carry a
      // terminator of its own.
      char raw[kDestTextBytes + 1] = {};
      std::memcpy(raw, list.records[i].text[t], kDestTextBytes);
      PjlLineText(texts[t], sizeof texts[t], raw);
    }
    // Ties the four %s of the format to the number of texts in a record; changing that number
    // stops the build until the line is adapted.
    static_assert(kDestTextCount == 4);
    StreamPrintf(pdev, "@PJL SET PCFAXNUM = %c%s,%s,%s,%s%c\n", 0x22, texts[0], texts[1], texts[2], texts[3], 0x22);
  }
  return 1;
}

}  // namespace

// ---- The table --------------------------------------------------------------------

namespace {
// OFF is 2 and not 0, so a switch must be compared with 1 and never tested as true or false.
constexpr uint32_t ON = 1, OFF = 2;
// Switches of the product family's models; only this model's column (the
// eleventh) decides here.
#define ZT_MODELS(mine) {ON, ON, OFF, ON, ON, OFF, ON, ON, OFF, ON, mine, OFF}
}  // namespace

// Row order is the order of the lines in the header, and the row without a writer ends the walk.
// With this model's switches a fax job runs rows 0 to 9 only, because row 10 and the four fax rows
// are off.
const PjlOptionRow kPjlOptionTable[kPjlOptionRowCount + 1] = {
    {PjlJobName, ZT_MODELS(ON), kPjlPhaseBoth},          // 0
    {PjlResolution, ZT_MODELS(ON), kPjlPhaseBoth},       // 1
    {PjlCopies, ZT_MODELS(ON), kPjlPhaseBoth},           // 2
    {PjlPaper, ZT_MODELS(ON), kPjlPhaseBoth},            // 3
    {PjlOrientation, ZT_MODELS(ON), kPjlPhaseBoth},      // 4
    {PjlPaperTray, ZT_MODELS(ON), kPjlPhaseBoth},        // 5
    {PjlJobOffset, ZT_MODELS(ON), kPjlPhaseBoth},        // 6
    {PjlCollate, ZT_MODELS(ON), kPjlPhaseBoth},          // 7
    {PjlOutputBin, ZT_MODELS(ON), kPjlPhaseBoth},        // 8
    {PjlTimeout, ZT_MODELS(ON), kPjlPhaseBoth},          // 9
    {PjlConfidential, ZT_MODELS(OFF), kPjlPhaseBoth},    // 10
    {PjlStaple, ZT_MODELS(ON), kPjlPhasePrint},          // 11
    {PjlDuplex, ZT_MODELS(ON), kPjlPhasePrint},          // 12
    {PjlFrontCover, ZT_MODELS(ON), kPjlPhasePrint},      // 13
    {PjlBackCover, ZT_MODELS(ON), kPjlPhasePrint},       // 14
    {PjlFrontTray, ZT_MODELS(ON), kPjlPhasePrint},       // 15
    {PjlBackTray, ZT_MODELS(ON), kPjlPhasePrint},        // 16
    {PjlLayout, ZT_MODELS(ON), kPjlPhasePrint},          // 17
    {PjlMediaOld, ZT_MODELS(OFF), kPjlPhasePrint},       // 18
    {PjlOutputMode, ZT_MODELS(ON), kPjlPhasePrint},      // 19
    {PjlDensity, ZT_MODELS(ON), kPjlPhasePrint},         // 20
    {PjlPunch, ZT_MODELS(ON), kPjlPhasePrint},           // 21
    {PjlPunchHoles, ZT_MODELS(ON), kPjlPhasePrint},      // 22
    {PjlFinishing, ZT_MODELS(ON), kPjlPhasePrint},       // 23
    {PjlWait, ZT_MODELS(ON), kPjlPhasePrint},            // 24
    {PjlSmoothing, ZT_MODELS(ON), kPjlPhasePrint},       // 25
    {PjlFullBleed, ZT_MODELS(ON), kPjlPhasePrint},       // 26
    {PjlWideMode, ZT_MODELS(ON), kPjlPhasePrint},        // 27
    {PjlMedia, ZT_MODELS(ON), kPjlPhasePrint},           // 28
    {PjlFeedDirection, ZT_MODELS(ON), kPjlPhasePrint},   // 29
    {PjlChapters, ZT_MODELS(ON), kPjlPhasePrint},        // 30
    {PjlInsertSheets, ZT_MODELS(ON), kPjlPhasePrint},    // 31
    {PjlUserId, ZT_MODELS(ON), kPjlPhasePrint},          // 32
    {PjlHold, ZT_MODELS(ON), kPjlPhasePrint},            // 33
    {PjlImageShift, ZT_MODELS(ON), kPjlPhasePrint},      // 34
    {PjlImageShiftInfo, ZT_MODELS(ON), kPjlPhasePrint},  // 35
    {PjlPrintPosition, ZT_MODELS(ON), kPjlPhasePrint},   // 36
    {PjlOutputMethod, ZT_MODELS(OFF), kPjlPhasePrint},   // 37
    {PjlTandem, ZT_MODELS(OFF), kPjlPhasePrint},         // 38
    {PjlFaxOff, ZT_MODELS(OFF), kPjlPhasePrint},         // 39
    {PjlFaxMode, ZT_MODELS(OFF), kPjlPhaseFax},          // 40
    {PjlFaxPass, ZT_MODELS(OFF), kPjlPhaseFax},          // 41
    {PjlFaxDelay, ZT_MODELS(OFF), kPjlPhaseFax},         // 42
    {PjlFaxNumbers, ZT_MODELS(OFF), kPjlPhaseFax},       // 43
    {nullptr, {}, 0},
};
#undef ZT_MODELS

// Phases are compared as whole values and not as bits; a row for both phases is let through by its
// own test.
bool IsPjlOptionEnabled(const PjlOptionRow& row, uint8_t phase) {
  return row.models[kPjlModelColumn] == 1 && (row.phase == kPjlPhaseBoth || row.phase == phase);
}

// The writers' answers are not used, so an option that ended in an error comment does not keep the
// later ones from being written.
void RunPjlOptionTable(PDEV* pdev, uint8_t phase) {
  for (const PjlOptionRow* row = kPjlOptionTable; row->writer; ++row)
    if (IsPjlOptionEnabled(*row, phase)) row->writer(pdev);
}

void SetOptionPJL(PDEV* pdev) {
  DEVMODEW& mirror = pdev->devmode.base.mirror;
  switch (pdev->devmode.ext.lpOutput) {
    case 1: {
      // A fax batch is always sent once.
      int16_t copies = mirror.dmCopies;
      // PjlCopies reads the copy count from the devmode, so it is replaced for the length of the
      // walk and put back afterwards; the rest of the job must see the original number.
      mirror.dmCopies = 1;
      RunPjlOptionTable(pdev, kPjlPhaseFax);
      mirror.dmCopies = copies;
      break;
    }
    case 2:
      RunPjlOptionTable(pdev, kPjlPhasePrint);
      break;
    default:
      StreamPrintf(pdev, "@PJL COMMENT Error (SetOptionPJL):Recieved illegal value. PJL is not executed.\n");
      break;
  }
}

// ---- Text functions ------------------------------------------------------------------

BOOL GetUserIdA(PDEV* pdev, char* out) { return FieldText(Ext(pdev).userId, out); }
BOOL GetJobIdA(PDEV* pdev, char* out) { return FieldText(Ext(pdev).jobId, out); }

BOOL GetHoldPassword(PDEV* pdev, char* out) {
  char16_t scrambled[12] = {};
  Ext(pdev).confidentialPassword.Get(scrambled, 12);
  WCHAR plain[12] = {};
  ScramblePassword(scrambled, plain);
  // Forces an end within the 12 units whatever the conversion left there, so at most 11 characters
  // of the password reach the line.
  plain[11] = 0;
  PjlLineTextW(out, kIdBytes, plain);
  return out[0] != 0;
}

void UpperCaseAnsi(char* text) {
  // The second byte of a double-byte character may look like a letter: skip it.
  for (; text && *text; ++text) {
    // The test of the following byte keeps a lone lead byte at the end from carrying the pointer
    // past the terminator.
    if (IsAnsiLeadByte(static_cast<unsigned char>(*text)) && text[1]) {
      ++text;
      continue;
    }
    // Only the letters a to z are changed; accented letters keep their code.
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}
