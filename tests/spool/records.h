// Command-record streams for the spooler-side module's tests and benchmark.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "spool/splrecord.h"

namespace spltest {

using Record = std::vector<uint8_t>;

inline Record Bytes(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  return Record(b, b + n);
}

inline Record Open(uint16_t mode, uint16_t copies = 1, uint8_t fileMode = SPL_FILE_NONE,
                   const WCHAR* formPath = nullptr, uint32_t formSize = 0) {
  SplOpenRecord rec = SplMakeOpenRecord(mode, copies, fileMode, formPath, formSize);
  return Bytes(&rec, sizeof rec);
}

inline Record Section(uint16_t section) {
  SplSectionRecord rec = SplMakeSectionRecord(section);
  return Bytes(&rec, sizeof rec);
}

inline Record Control(uint8_t command) {
  SplRecordHeader hdr = SplMakeHeader(command);
  return Bytes(&hdr, sizeof hdr);
}

inline Record Data(std::string_view payload) {
  SplRecordHeader hdr = SplMakeHeader(SPL_CMD_DATA, static_cast<uint16_t>(payload.size()));
  Record rec(sizeof hdr + payload.size());
  std::memcpy(rec.data(), &hdr, sizeof hdr);
  if (!payload.empty()) std::memcpy(rec.data() + sizeof hdr, payload.data(), payload.size());
  return rec;
}

// The three parts of page i as a job sends them, and as they reach the port.
inline std::string PageStart(int i) { return "<S" + std::to_string(i) + ">"; }
inline std::string PageBody(int i) { return "<B" + std::to_string(i) + ">"; }
inline std::string PageEnd(int i) { return "<E" + std::to_string(i) + ">"; }
inline std::string Page(int i) { return PageStart(i) + PageBody(i) + PageEnd(i); }

// The records of the part of a job between OPEN and OUTPUT: a header, `pages`
// pages of start, body and end data, and a trailer. `bodyBytes` pads every
// body to that size (0: just the label).
inline std::vector<Record> JobBody(int pages, size_t bodyBytes = 0) {
  std::vector<Record> recs;
  recs.push_back(Section(SPL_SEC_JOB_HEADER));
  recs.push_back(Data("<H>"));
  for (int i = 1; i <= pages; ++i) {
    recs.push_back(Section(SPL_SEC_PAGE_START));
    recs.push_back(Data(PageStart(i)));
    recs.push_back(Section(SPL_SEC_PAGE_BODY));
    std::string body = PageBody(i);
    if (body.size() < bodyBytes) body.resize(bodyBytes, '.');
    for (size_t at = 0; at < body.size(); at += SPL_DATA_MAX) {
      recs.push_back(Data(std::string_view(body).substr(at, SPL_DATA_MAX)));
    }
    recs.push_back(Section(SPL_SEC_PAGE_END));
    recs.push_back(Data(PageEnd(i)));
  }
  recs.push_back(Section(SPL_SEC_JOB_TRAILER));
  recs.push_back(Data("<T>"));
  return recs;
}

// A whole job: OPEN, the body above, OUTPUT, CLOSE.
inline std::vector<Record> Job(uint16_t mode, int pages, uint16_t copies = 1, size_t bodyBytes = 0) {
  std::vector<Record> recs{Open(mode, copies)};
  for (Record& r : JobBody(pages, bodyBytes)) recs.push_back(std::move(r));
  recs.push_back(Control(SPL_CMD_OUTPUT));
  recs.push_back(Control(SPL_CMD_CLOSE));
  return recs;
}

// A job that registers `bytes` as the form file `path`.
inline std::vector<Record> FormRegistration(const WCHAR* path, std::string_view bytes) {
  return {Open(SPL_OUT_DIRECT, 1, SPL_FILE_WRITE_FORM, path), Section(SPL_SEC_JOB_HEADER), Data(bytes),
          Control(SPL_CMD_OUTPUT), Control(SPL_CMD_CLOSE)};
}

// A two-page job printed with the form `path`: the header defines it as a
// macro between "<H>mct " and " mce" (the form's bytes are inserted there).
inline std::vector<Record> JobWithForm(uint16_t mode, const WCHAR* path, uint32_t formSize) {
  std::vector<Record> recs{Open(mode, 1, SPL_FILE_READ_FORM, path, formSize), Section(SPL_SEC_JOB_HEADER),
                           Data("<H>mct "), Control(SPL_CMD_INSERT_FILE), Data(" mce")};
  std::vector<Record> body = JobBody(2);
  recs.insert(recs.end(), body.begin() + 2, body.end());  // past the header section and its data
  recs.push_back(Control(SPL_CMD_OUTPUT));
  recs.push_back(Control(SPL_CMD_CLOSE));
  return recs;
}

// Jobs of the header/pages/trailer shape above with the bytes each output
// order must bring to the port.
struct OrderCase {
  uint16_t mode;
  int pages;
  uint16_t copies;
  std::string expected;
};

inline std::vector<OrderCase> OrderCases() {
  const std::string H = "<H>", T = "<T>";
  return {
      {SPL_OUT_DIRECT, 2, 1, H + Page(1) + Page(2) + T},
      {SPL_OUT_COLLATED, 2, 2, H + Page(1) + Page(2) + T + H + Page(1) + Page(2) + T},
      {SPL_OUT_REVERSE, 3, 1, H + Page(3) + Page(2) + Page(1) + T},
      {SPL_OUT_REVERSE, 0, 1, H + T},
      // Booklet pairs: the first page of a pair loses its end, the second its start.
      {SPL_OUT_BOOKLET, 1, 1, H + Page(1) + T},
      {SPL_OUT_BOOKLET, 2, 1, H + Page(1) + Page(2) + T},
      {SPL_OUT_BOOKLET, 4, 1,
       H + PageStart(1) + PageBody(1) + PageBody(4) + PageEnd(4) + PageStart(2) + PageBody(2) +
           PageBody(3) + PageEnd(3) + T},
      {SPL_OUT_BOOKLET, 5, 1,
       H + Page(1) + Page(2) + Page(3) + PageStart(4) + PageBody(4) + PageBody(5) + PageEnd(5) + T},
      {SPL_OUT_COLLATED, 2, 0, ""},  // no copies
      {9, 2, 1, ""},                 // an order the module does not know
  };
}

}  // namespace spltest
