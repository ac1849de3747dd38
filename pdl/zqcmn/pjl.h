// The PJL job header of every print job (universal exit, identification
// comments, one "@PJL SET" line per job option, the user paper sizes of the
// PCL types, the switch into the page language and its "ini") and the option
// writers behind the "@PJL SET" lines.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// Identity texts of the graphics module.
const char* GetDriverVersion();  // "03.00"
const char* GetPdlNameA();       // "QUILM2"
const char* GetModelNameA();     // "VARDEN TRUSELO ZD-735"

// The whole header, once per job (the header-written flag) and never in raw
// mode. `docName` may be null.
void WritePjlHeader(PDEV* pdev, LPCWSTR docName);
// ESC "%-12345X", no line end; also the job's closing sequence.
void WriteUEL(PDEV* pdev);
void WritePjlEnterLanguage(PDEV* pdev);
// Ten "@PJL SET USERDEF" lines for the PCL types; nothing for type 0.
void WritePjlUserDefPapers(PDEV* pdev);

// ---- Option writers -------------------------------------------------------------

// Phases of the option table.
inline constexpr uint8_t kPjlPhasePrint = 1;
inline constexpr uint8_t kPjlPhaseFax = 2;
inline constexpr uint8_t kPjlPhaseBoth = 3;

// A writer answers 1 when it wrote its lines, 0 after an error comment.
using PjlOptionWriter = int (*)(PDEV* pdev);

// One row of the option table: the writer, one switch per model of the
// product family (1 on, 2 off) and the phase the row belongs to.
struct PjlOptionRow {
  PjlOptionWriter writer;
  uint32_t models[12];
  uint8_t phase;
};

inline constexpr int kPjlModelColumn = 10;  // this model's switch (the eleventh)
inline constexpr size_t kPjlOptionRowCount = 44;
// 44 rows in output order, then a row without a writer.
extern const PjlOptionRow kPjlOptionTable[kPjlOptionRowCount + 1];

// The "@PJL SET" lines of the job: the fax phase for a fax job (with 1 copy),
// the print phase for a print job, an error comment for any other job kind.
void SetOptionPJL(PDEV* pdev);
void RunPjlOptionTable(PDEV* pdev, uint8_t phase);
bool IsPjlOptionEnabled(const PjlOptionRow& row, uint8_t phase);

// Texts of the job options, as ANSI in a buffer of 50 bytes (at most 49);
// FALSE when the text is empty.
BOOL GetUserIdA(PDEV* pdev, char* out);
BOOL GetJobIdA(PDEV* pdev, char* out);
BOOL GetHoldPassword(PDEV* pdev, char* out);
void UpperCaseAnsi(char* text);
