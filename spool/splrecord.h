// Command records: the byte stream the graphics module hands the spooler, one
// record per EngWritePrinter call, and the spooler-side output module reads.
// Both sides include this header; the records are packed little-endian images.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "win/windef.h"

static_assert(sizeof(WCHAR) == 2, "records carry 16-bit text");
static_assert(std::endian::native == std::endian::little, "records are little-endian images");

// Byte 0 of every record.
enum SplCommand : uint8_t {
  SPL_CMD_OPEN = 1,
  SPL_CMD_SECTION = 2,
  SPL_CMD_DATA = 3,
  SPL_CMD_OUTPUT = 4,
  SPL_CMD_CLOSE = 5,
  SPL_CMD_INSERT_FILE = 6,
};

// The order in which the stored job reaches the port (OPEN byte 4).
enum SplOutputMode : uint16_t {
  SPL_OUT_DIRECT = 1,    // straight through, nothing stored
  SPL_OUT_COLLATED = 2,  // the whole job once per copy
  SPL_OUT_REVERSE = 3,   // pages last to first, once per copy
  SPL_OUT_BOOKLET = 4,   // booklet pairs
};

// What the job does with a form file (OPEN byte 8).
enum SplFileMode : uint8_t {
  SPL_FILE_NONE = 1,
  SPL_FILE_WRITE_FORM = 2,  // the job's output becomes the form file
  SPL_FILE_READ_FORM = 3,   // the form file is inserted at INSERT_FILE
};

// The job section the following data belongs to (SECTION byte 4).
enum SplSection : uint16_t {
  SPL_SEC_JOB_HEADER = 1,
  SPL_SEC_PAGE_START = 2,
  SPL_SEC_PAGE_BODY = 3,
  SPL_SEC_PAGE_END = 4,
  SPL_SEC_JOB_TRAILER = 5,
};

// Payload offsets (byte 1) as the graphics module writes them.
inline constexpr uint8_t SPL_PAYLOAD_OPEN = 21;
inline constexpr uint8_t SPL_PAYLOAD_SECTION = 6;
inline constexpr uint8_t SPL_PAYLOAD_OTHER = 4;

inline constexpr size_t SPL_HEADER_SIZE = 4;
inline constexpr size_t SPL_OPEN_SIZE = 533;
inline constexpr size_t SPL_SECTION_SIZE = 6;
inline constexpr size_t SPL_CONTROL_SIZE = 4;  // OUTPUT, CLOSE, INSERT_FILE
inline constexpr size_t SPL_DATA_MAX = 4092;   // payload of one DATA record
inline constexpr size_t SPL_FORM_PATH_CCH = 260;

#pragma pack(push, 1)

// The 4 bytes every record begins with.
struct SplRecordHeader {
  uint8_t command;        // SplCommand
  uint8_t payloadOffset;  // 21 OPEN, 6 SECTION, 4 others
  uint16_t dataLength;    // payload bytes of a DATA record, 0 otherwise
};
static_assert(sizeof(SplRecordHeader) == 4);
static_assert(offsetof(SplRecordHeader, command) == 0);
static_assert(offsetof(SplRecordHeader, payloadOffset) == 1);
static_assert(offsetof(SplRecordHeader, dataLength) == 2);

// OPEN: starts a job. The form path is 260 UTF-16 units at an odd offset; it is
// kept as bytes and read or written through the helpers below.
struct SplOpenRecord {
  SplRecordHeader hdr;      // {1, 21, 0}
  uint16_t outputMode;      // SplOutputMode
  uint16_t copies;
  uint8_t fileMode;         // SplFileMode
  uint8_t formPath[SPL_FORM_PATH_CCH * 2];  // WCHAR[260], unaligned
  uint32_t formSize;
};
static_assert(sizeof(SplOpenRecord) == SPL_OPEN_SIZE);
static_assert(offsetof(SplOpenRecord, outputMode) == 4);
static_assert(offsetof(SplOpenRecord, copies) == 6);
static_assert(offsetof(SplOpenRecord, fileMode) == 8);
static_assert(offsetof(SplOpenRecord, formPath) == 9);
static_assert(offsetof(SplOpenRecord, formSize) == 529);

// SECTION: the data that follows belongs to this section.
struct SplSectionRecord {
  SplRecordHeader hdr;  // {2, 6, 0}
  uint16_t section;     // SplSection
};
static_assert(sizeof(SplSectionRecord) == SPL_SECTION_SIZE);
static_assert(offsetof(SplSectionRecord, section) == 4);

#pragma pack(pop)

// OUTPUT, CLOSE and INSERT_FILE are a bare header {command, 4, 0}; DATA is a
// header {3, 4, n} followed by n payload bytes.

// Copies a form path into an OPEN record: at most 259 units, the rest zero, so
// the stored path is always terminated.
inline void SplOpenSetFormPath(SplOpenRecord& rec, const WCHAR* path) {
  std::memset(rec.formPath, 0, sizeof rec.formPath);
  if (!path) return;
  size_t n = 0;
  while (n + 1 < SPL_FORM_PATH_CCH && path[n]) ++n;
  std::memcpy(rec.formPath, path, n * sizeof(WCHAR));
}

// Reads the form path of an OPEN record into out[260]; a path that fills all
// 260 units is cut to 259 so the result is always terminated.
inline void SplOpenGetFormPath(const SplOpenRecord& rec, WCHAR (&out)[SPL_FORM_PATH_CCH]) {
  std::memcpy(out, rec.formPath, sizeof rec.formPath);
  out[SPL_FORM_PATH_CCH - 1] = 0;
}

// Builds an OPEN record with the fixed header.
inline SplOpenRecord SplMakeOpenRecord(uint16_t outputMode, uint16_t copies, uint8_t fileMode,
                                       const WCHAR* formPath, uint32_t formSize) {
  SplOpenRecord rec{};
  rec.hdr = {SPL_CMD_OPEN, SPL_PAYLOAD_OPEN, 0};
  rec.outputMode = outputMode;
  rec.copies = copies;
  rec.fileMode = fileMode;
  SplOpenSetFormPath(rec, formPath);
  rec.formSize = formSize;
  return rec;
}

inline SplSectionRecord SplMakeSectionRecord(uint16_t section) {
  SplSectionRecord rec{};
  rec.hdr = {SPL_CMD_SECTION, SPL_PAYLOAD_SECTION, 0};
  rec.section = section;
  return rec;
}

// A control record (OUTPUT, CLOSE, INSERT_FILE) or the header of a DATA record.
inline SplRecordHeader SplMakeHeader(uint8_t command, uint16_t dataLength = 0) {
  return SplRecordHeader{command, SPL_PAYLOAD_OTHER, dataLength};
}
