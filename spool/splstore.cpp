#include "spool/splstore.h"

#include <algorithm>
#include <new>

#include "win/kernel32.h"

namespace zt::spl {

namespace {
constexpr DWORD kCopyChunk = 32767;
constexpr uint16_t kNoSection = 0;

bool SeekTo(HANDLE file, uint64_t offset) {
  LONG high = static_cast<LONG>(offset >> 32);
  SetLastError(NO_ERROR);
  return SetFilePointer(file, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN) !=
             INVALID_SET_FILE_POINTER ||
         GetLastError() == NO_ERROR;
}
}  // namespace

void Part::Add(uint64_t offset, uint64_t length) {
  if (!ranges.empty() && ranges.back().offset + ranges.back().length == offset) {
    ranges.back().length += length;
  } else {
    ranges.push_back({offset, length});
  }
}

uint64_t Part::Length() const {
  uint64_t n = 0;
  for (const Range& r : ranges) n += r.length;
  return n;
}

std::unique_ptr<Store> Store::Open(HANDLE out, uint16_t outputMode, uint16_t copies, WriteFn write) {
  std::unique_ptr<Store> store(new (std::nothrow) Store);
  if (!store) return nullptr;
  store->out_ = out;
  store->mode_ = outputMode;
  store->write_ = write;
  if (outputMode == SPL_OUT_DIRECT) return store;

  store->copies_ = copies;
  store->prevSection_ = kNoSection;
  store->curSection_ = SPL_SEC_JOB_HEADER;
  try {
    store->pages_.emplace_back();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  WCHAR dir[MAX_PATH + 1] = {};
  DWORD len = GetTempPathW(MAX_PATH, dir);
  if (len == 0 || len > MAX_PATH) return nullptr;
  if (GetTempFileNameW(dir, u"spl", 0, store->tempName_) == 0) return nullptr;
  store->temp_ = CreateFileW(store->tempName_, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (store->temp_ == INVALID_HANDLE_VALUE) {
    DeleteFileW(store->tempName_);
    store->tempName_[0] = 0;
    return nullptr;
  }
  return store;
}

Store::~Store() {
  if (temp_ != INVALID_HANDLE_VALUE) CloseHandle(temp_);
  if (tempName_[0]) DeleteFileW(tempName_);
  delete[] buf_;
}

void Store::SetSection(uint16_t section) {
  prevSection_ = curSection_;
  curSection_ = section;
}

Page& Store::OpenPage() {
  if (pages_.size() == pageCount_) pages_.emplace_back();
  return pages_[pageCount_];
}

int32_t Store::Write(const BYTE* bytes, DWORD n) {
  if (!bytes || n == 0) return kErrNoData;
  if (mode_ == SPL_OUT_DIRECT) {
    DWORD written = 0;
    if (!write_(out_, const_cast<BYTE*>(bytes), n, &written)) return kErrOutput;
    return static_cast<int32_t>(std::min<DWORD>(written, n));
  }
  if (temp_ == INVALID_HANDLE_VALUE) return kErrShortWrite;

  if (!atEnd_) {
    if (!SeekTo(temp_, fileSize_)) return kErrShortWrite;
    atEnd_ = true;
  }
  DWORD written = 0;
  if (!WriteFile(temp_, bytes, n, &written, nullptr) || written != n) return kErrShortWrite;

  // Book the bytes to the section they arrived in. Data of the page-end
  // section completes the open page; further page-end data of the same
  // section belongs to the page that just ended.
  const uint64_t at = fileSize_;
  try {
    switch (curSection_) {
      case SPL_SEC_JOB_HEADER:
        header_.Add(at, n);
        break;
      case SPL_SEC_PAGE_START:
        OpenPage().start.Add(at, n);
        break;
      case SPL_SEC_PAGE_BODY:
        OpenPage().body.Add(at, n);
        break;
      case SPL_SEC_PAGE_END:
        if (prevSection_ != SPL_SEC_PAGE_END || pageCount_ == 0) {
          OpenPage().end.Add(at, n);
          ++pageCount_;
          pages_.emplace_back();
          prevSection_ = SPL_SEC_PAGE_END;
        } else {
          pages_[pageCount_ - 1].end.Add(at, n);
        }
        break;
      case SPL_SEC_JOB_TRAILER:
        trailer_.Add(at, n);
        prevSection_ = SPL_SEC_JOB_TRAILER;
        break;
      default:
        break;  // data of an unknown section is kept in the file but never written out
    }
  } catch (const std::bad_alloc&) {
    fileSize_ += n;
    return kErrNoMemory;
  }
  fileSize_ += n;
  return static_cast<int32_t>(n);
}

int32_t Store::CopyRange(uint64_t offset, uint64_t length) {
  if (length == 0) return 0;
  atEnd_ = false;
  if (!SeekTo(temp_, offset)) return kErrRead;
  int32_t last = 0;
  while (length > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<uint64_t>(length, kCopyChunk));
    DWORD got = 0;
    if (!ReadFile(temp_, buf_, chunk, &got, nullptr) || got != chunk) return kErrRead;
    DWORD written = 0;
    if (!write_(out_, buf_, chunk, &written) || written != chunk) return kErrOutput;
    last = static_cast<int32_t>(written);
    length -= chunk;
  }
  return last;
}

int32_t Store::OutputPart(const Part& part) {
  int32_t r = 0;
  for (const Part::Range& range : part.ranges) {
    r = CopyRange(range.offset, range.length);
    if (r < 0) return r;
  }
  return r;
}

// Writes the chosen parts of a page in the order their bytes arrived, so a
// page whose sections came in several runs keeps its byte order.
int32_t Store::OutputPage(const Page& page, uint32_t flags) {
  std::vector<Part::Range> ranges;
  try {
    auto take = [&ranges](const Part& part) {
      ranges.insert(ranges.end(), part.ranges.begin(), part.ranges.end());
    };
    if (!(flags & kNoStartPart)) take(page.start);
    take(page.body);
    if (!(flags & kNoEndPart)) take(page.end);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const Part::Range& a, const Part::Range& b) { return a.offset < b.offset; });
  int32_t r = 0;
  for (const Part::Range& range : ranges) {
    if ((r = CopyRange(range.offset, range.length)) < 0) return r;
  }
  return r;
}

int32_t Store::OutputForward() {
  int32_t r = OutputPart(header_);
  for (size_t i = 0; r >= 0 && i < pageCount_; ++i) r = OutputPage(pages_[i], 0);
  if (r >= 0) r = OutputPart(trailer_);
  return r;
}

int32_t Store::OutputReverse() {
  int32_t r = OutputPart(header_);
  for (size_t i = pageCount_; r >= 0 && i > 0; --i) r = OutputPage(pages_[i - 1], 0);
  if (r >= 0) r = OutputPart(trailer_);
  return r;
}

// Booklet pairs: with the page count rounded up to a multiple of four, sheet
// side i carries page i and its partner a - i + 1. The pair shares one page
// set-up: the first page goes without its end part, the second without its
// start part. A side whose partner does not exist gets page i alone.
int32_t Store::OutputBooklet() {
  const size_t n = pageCount_;
  const size_t a = (n + 3) / 4 * 4;
  int32_t r = OutputPart(header_);
  for (size_t i = 1; r >= 0 && i <= a / 2; ++i) {
    const size_t j = a - i + 1;
    if (j <= n) {
      r = OutputPage(pages_[i - 1], kNoEndPart);
      if (r >= 0) r = OutputPage(pages_[j - 1], kNoStartPart);
    } else if (i <= n) {
      r = OutputPage(pages_[i - 1], 0);
    }
  }
  if (r >= 0) r = OutputPart(trailer_);
  return r;
}

int32_t Store::Output() {
  if (mode_ < SPL_OUT_COLLATED || mode_ > SPL_OUT_BOOKLET) return 1;  // direct or unknown
  if (temp_ == INVALID_HANDLE_VALUE) return kErrRead;
  if (!buf_) {
    buf_ = new (std::nothrow) BYTE[kCopyChunk];
    if (!buf_) return kErrNoMemory;
  }
  int32_t r = 1;
  for (uint16_t copy = 0; copy < copies_ && r >= 0; ++copy) {
    switch (mode_) {
      case SPL_OUT_COLLATED: r = OutputForward(); break;
      case SPL_OUT_REVERSE: r = OutputReverse(); break;
      default: r = OutputBooklet(); break;
    }
  }
  delete[] buf_;
  buf_ = nullptr;
  return r < 0 ? r : 1;
}

}  // namespace zt::spl
