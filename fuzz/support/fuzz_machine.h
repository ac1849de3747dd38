// The stand-in machine a fuzz target runs on: one per process, made on first
// use and removed at exit. It holds one installed printer of this driver
// ("ZD fuzz", set up as `zt735 install` does) whose modules stay loaded for the
// whole run, so the coverage of the modules the fuzzer watches never goes away.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/kernel32.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace ztfuzz {

inline constexpr char16_t kPrinterName[] = u"ZD fuzz";
inline constexpr size_t kDevmodeSize = 2615;

// Called at the start of every input: makes the machine on first use (aborts
// when it cannot, since no input could run) and forgets what the inputs
// before left on record (message boxes, windows, debug output).
void Begin();

// The printer's name as the entry points take it (a writable copy).
LPWSTR PrinterName();
// The printer opened with full access, for the whole run.
HANDLE Printer();
// An export of an installed module ("ZT735UI1.DLL", ...); aborts when missing.
FARPROC ModuleExport(const char16_t* module, const char* name);
template <class Fn>
Fn Export(const char16_t* module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(ModuleExport(module, name)));
}

// The printer's stored default DEVMODE as the driver wrote it at installation.
const std::vector<uint8_t>& InstalledDefault();
// Puts the printer data back as installation left it: the stored default,
// the output hook's name, and no user papers.
void RestorePrinterData();
// The print system's default DEVMODE of the printer as a registry value of
// any type and bytes (RestorePrinterData removes it: the printer has none).
void SetSpoolerDevmodeValue(DWORD type, const std::vector<uint8_t>& bytes);

// A printer DC made with `dm`, or with the printer's installed default DEVMODE
// when it is null (as `zt735 print` does); null when the driver refuses.
HDC CreatePrinterDc(const DEVMODEW* dm);
// Prints a small page of text, lines, shapes and an image on a DC made with
// `dm` (as CreatePrinterDc) into a job file that is removed afterwards. A
// DEVMODE the driver refuses simply prints nothing.
void PrintSamplePage(const DEVMODEW* dm);
// Draws the sample on a DC inside a started page.
void DrawSample(HDC dc);

// The output file of a print and its removal.
const char16_t* JobFile();
void RemoveJobFile();

// A DEVMODE buffer as a caller hands it over: exactly dmSize + dmDriverExtra
// bytes (at least the fixed header up to dmDriverExtra), filled from `data`
// and zero after its end.
std::vector<uint8_t> CallerDevmode(const uint8_t* data, size_t size);

// Reads little-endian numbers off the front of a fuzz input.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
  bool empty() const { return n_ == 0; }
  size_t size() const { return n_; }
  const uint8_t* data() const { return p_; }
  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  // Up to n bytes (fewer at the end of the input).
  std::vector<uint8_t> Bytes(size_t n);
  // Whatever is left.
  std::vector<uint8_t> Rest() { return Bytes(n_); }

 private:
  uint64_t Take(size_t k);
  const uint8_t* p_;
  size_t n_;
};

}  // namespace ztfuzz
