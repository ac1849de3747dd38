// The job store of the spooler-side output module: a job's data bytes kept in
// a temporary file, booked by section (job header, page start, page body, page
// end, job trailer), and written out in the order the job asks for.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "spool/splrecord.h"
#include "win/windef.h"

namespace zt::spl {

// Where the job's bytes go: WritePrinter on the spooler's handle, or WriteFile
// on a form file; both have this shape.
typedef BOOL (*WriteFn)(HANDLE out, LPVOID buf, DWORD cb, LPDWORD written);

// Results of store and output operations: a byte count or 0 on success, a
// negative code on failure.
enum : int32_t {
  kErrNoData = -1,      // no bytes given, or a page number beyond the page count
  kErrShortWrite = -4,  // the temporary file took fewer bytes than given
  kErrNoMemory = -5,
  kErrRead = -6,        // the temporary file gave back fewer bytes than booked
  kErrOutput = -7,      // the port or form file refused bytes
};

// Bytes of one section of the job: ranges of the temporary file in arrival
// order (one range unless the section's data came in several runs).
struct Part {
  struct Range {
    uint64_t offset;
    uint64_t length;
  };
  std::vector<Range> ranges;

  void Add(uint64_t offset, uint64_t length);
  uint64_t Length() const;
};

struct Page {
  Part start, body, end;
};

// Flags of OutputPage.
inline constexpr uint32_t kNoEndPart = 0x40000;
inline constexpr uint32_t kNoStartPart = 0x80000;

class Store {
 public:
  // Opens a store; in direct mode nothing is kept and data goes straight to
  // the output. Null when the temporary file cannot be made or memory is out.
  static std::unique_ptr<Store> Open(HANDLE out, uint16_t outputMode, uint16_t copies,
                                     WriteFn write);
  ~Store();  // closes and deletes the temporary file
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  void SetSection(uint16_t section);
  // Appends n bytes to the current section; answers n or a negative code.
  // After kErrShortWrite the store is unusable and must be closed.
  int32_t Write(const BYTE* bytes, DWORD n);
  // Writes the stored job in its output order, once per copy; stops at the
  // first failure and answers it (1 on success).
  int32_t Output();

  uint16_t outputMode() const { return mode_; }
  size_t pageCount() const { return pageCount_; }
  const Part& header() const { return header_; }
  const Part& trailer() const { return trailer_; }
  const Page& page(size_t i) const { return pages_[i]; }  // 0-based, i < pageCount()
  const WCHAR* tempName() const { return tempName_; }

 private:
  Store() = default;
  Page& OpenPage();
  int32_t CopyRange(uint64_t offset, uint64_t length);
  int32_t OutputPart(const Part& part);
  int32_t OutputPage(const Page& page, uint32_t flags);
  int32_t OutputForward();
  int32_t OutputReverse();
  int32_t OutputBooklet();

  HANDLE out_ = nullptr;
  WriteFn write_ = nullptr;
  uint16_t mode_ = SPL_OUT_DIRECT;
  uint16_t copies_ = 0;
  WCHAR tempName_[MAX_PATH] = {};
  HANDLE temp_ = INVALID_HANDLE_VALUE;
  uint64_t fileSize_ = 0;
  bool atEnd_ = true;  // the file position is at the end (no read since the last write)
  Part header_, trailer_;
  // Pages in arrival order; the ones past pageCount_ are still open (no page-end
  // data yet) and are never written out.
  std::vector<Page> pages_;
  size_t pageCount_ = 0;
  uint16_t prevSection_ = 0, curSection_ = SPL_SEC_JOB_HEADER;
  BYTE* buf_ = nullptr;  // copy buffer while Output runs
};

}  // namespace zt::spl
