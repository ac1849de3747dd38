// The PJL job header and the language switch.
#include "pdl/zqcmn/pjl.h"

#include <cstring>

#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjltext.h"
#include "pdl/zqcmn/streamnt.h"

namespace {
// Writes the job header in a fixed order: exit sequence, identification comments, option lines,
// user paper sizes, language switch and the page language's start. The headerWritten flag in the
// job state keeps it to one header a job, and the option writers depend on the document name
// stored here before they run.
constexpr char kNoDocName[] = "DocName: NULL";
constexpr size_t kTitleBytes = 128;
constexpr int kUserPaperCount = 10;
}  // namespace

const char* GetDriverVersion() { return "03.00"; }
const char* GetPdlNameA() { return "QUILM2"; }
const char* GetModelNameA() { return "VARDEN TRUSELO ZD-735"; }

void WriteUEL(PDEV* pdev) { StreamPrintf(pdev, "%c%%-12345X", 0x1B); }

void WritePjlEnterLanguage(PDEV* pdev) {
  int type = GetPdlType(pdev);
  const char* name = type == 0 ? "QUILM" : type == 1 ? "PCL" : (type == 2 || type == 3) ? "PCLXL" : "error";
  StreamPrintf(pdev, "@PJL ENTER LANGUAGE = %s\n", name);
}

void WritePjlUserDefPapers(PDEV* pdev) {
  if (GetPdlType(pdev) == 0) return;
  const JobState* js = GetJobState(pdev);
  for (int i = 0; i < kUserPaperCount; ++i) {
    // The low 16 bits are read as a signed number and the division drops the remainder, so a
    // stored 2105 is printed as 210.
    int16_t w = static_cast<int16_t>(static_cast<uint32_t>(js->userPaperSizes[2 * i]) & 0xFFFF);
    int16_t l = static_cast<int16_t>(static_cast<uint32_t>(js->userPaperSizes[2 * i + 1]) & 0xFFFF);
    StreamPrintf(pdev, "@PJL SET USERDEF%d = %d %d MANUAL\n", i, w / 10, l / 10);
  }
}

void WritePjlHeader(PDEV* pdev, LPCWSTR docName) {
  JobState* js = GetJobState(pdev);
  if (js->rawMode || js->headerWritten) return;
  WriteUEL(pdev);
  StreamPrintf(pdev, "@PJL\n");
  StreamPrintf(pdev, "@PJL COMMENT HEADER %s %s\n", GetModelNameA(), GetPdlNameA());

  char title[kTitleBytes + 1];
  // The stored name must be ready before SetOptionPJL, because the JOBNAME writer reads it from
  // the job state and not from docName.
  std::memset(js->docNameAnsi, 0, sizeof js->docNameAnsi);
  if (docName) {
    PjlLineTextW(title, sizeof title, docName);
    WideToAnsiN(js->docNameAnsi, docName, sizeof js->docNameAnsi);
  } else {
    std::strcpy(title, kNoDocName);
    std::strcpy(js->docNameAnsi, kNoDocName);
  }
  StreamPrintf(pdev, "@PJL COMMENT Title : %s ;\n", title);
  StreamPrintf(pdev, "@PJL COMMENT Driver version : %s\n", GetDriverVersion());

  SetOptionPJL(pdev);
  WritePjlUserDefPapers(pdev);
  WritePjlEnterLanguage(pdev);
  PdlInit(pdev);
  js->headerWritten = 1;
}
