// Pictures from PNG files through zt735 print: the job's image command
// decodes back to the picture (as ink, 255 - grey), at its own size and
// scaled (error diffusion keeps a picture drawn 1:1 eight-bit in the job); a
// file that is no such picture stops the print with its reason; a file named
// again is drawn from the document's pictures, read again once it changed.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt735/picture.h"
#include "tools/zt_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The ink the driver sends for a colour (grey weighted 30/59/11).
uint8_t Ink(int r, int g, int b) { return static_cast<uint8_t>(255 - (30 * r + 59 * g + 11 * b) / 100); }

// Writes a w x h PNG of `pixels` (grey: a byte a pixel; colour: R G B); answers the inks it should print as.
Bytes WritePng(const std::string& path, int w, int h, bool colour, const Bytes& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
  Bytes inks;
  for (int i = 0; i < w * h; ++i)
    inks.push_back(colour ? Ink(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]) : 255 - pixels[i]);
  return inks;
}

// The rows of the image placed at (x, y): "mta X Y;\n" then "imm|imt 8 W H BPR N <!" (scaled: "bmm|bmt 8 W H DW
// DH BPR N <!"), N bytes (PackBits rows for imt/bmt) and "!>;\n". Also answers the command's sizes.
Bytes ImageAt(const std::string& job, int x, int y, std::vector<long>& sizes) {
  const std::string place = "mta " + std::to_string(x) + " " + std::to_string(y) + ";\n";
  size_t at = job.find(place);
  if (at == std::string::npos) return {};
  at += place.size();
  const std::string cmd = job.substr(at, 3);
  const bool scaled = cmd[0] == 'b', packed = cmd[2] == 't';
  const size_t open = job.find(" <!", at);
  if (open == std::string::npos) return {};
  sizes.clear();
  const char* p = job.c_str() + at + 3;
  while (p < job.c_str() + open) sizes.push_back(std::strtol(p, const_cast<char**>(&p), 10));
  if (sizes.size() != (scaled ? 7u : 5u)) return {};
  const size_t n = static_cast<size_t>(sizes.back());
  const Bytes code(job.begin() + static_cast<ptrdiff_t>(open + 3), job.begin() + static_cast<ptrdiff_t>(open + 3 + n));
  if (job.compare(open + 3 + n, 4, "!>;\n") != 0) return {};
  if (!packed) return code;
  Bytes out;  // h >= 0: h + 1 literal bytes; h < 0: one byte 1 - h times
  for (size_t i = 0; i < code.size();) {
    const int h = static_cast<int8_t>(code[i++]);
    if (h >= 0) {
      for (int k = 0; k <= h && i < code.size(); ++k) out.push_back(code[i++]);
    } else if (i < code.size()) {
      out.insert(out.end(), static_cast<size_t>(1 - h), code[i++]);
    }
  }
  return out;
}

class PictureJob : public ::testing::Test {
 protected:
  void SetUp() override {
    zttest::ZtResult r = zttest::RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  zttest::TempMachine m{false};
};

TEST_F(PictureJob, PicturesDecodeBackFromTheJob) {
  std::mt19937 rng(42);
  struct Case {
    int w, h;
    bool colour;
    int dw, dh;  // the drawn size
  } cases[] = {
      {5, 4, false, 5, 4},     // grey, as it is
      {6, 3, true, 6, 3},      // colour, as it is
      {7, 5, true, 21, 15},    // colour, scaled up: the job carries the picture and the size
      {9, 2, false, 4, 1},     // grey, shrunk
      {301, 250, true, 301, 250},  // a file of several reads and data chunks, odd row length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.colour ? " colour" : " grey"));
    Bytes pixels(static_cast<size_t>(c.w * c.h * (c.colour ? 3 : 1)));
    for (auto& b : pixels) b = static_cast<uint8_t>(rng());
    const std::string file = m.path("picture.png");
    const Bytes inks = WritePng(file, c.w, c.h, c.colour, pixels);
    zttest::ZtResult r;
    const std::string job = zttest::PrintScript(
        m, "ZD", "page\nimage 120 340 " + std::to_string(c.dw) + " " + std::to_string(c.dh) + " " + file + "\n",
        {"lpDither=2"}, &r);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<long> sizes;
    const Bytes rows = ImageAt(job, 120, 340, sizes);
    ASSERT_FALSE(sizes.empty()) << job;
    EXPECT_EQ(sizes[0], 8);
    EXPECT_EQ(sizes[1], c.w);
    EXPECT_EQ(sizes[2], c.h);
    if (c.dw != c.w) {
      EXPECT_EQ(sizes[3], c.dw);
      EXPECT_EQ(sizes[4], c.dh);
    }
    EXPECT_EQ(rows, inks);
  }
}

TEST_F(PictureJob, FilesThatAreNoPictureStopThePrintWithTheReason) {
  const std::string dir = m.path("pictures");
  std::filesystem::create_directories(dir);
  WritePng(dir + "/ok.png", 2, 2, false, Bytes(4, 0x80));
  std::ofstream(dir + "/text.png") << "not a picture at all, just some words\n";
  {  // a whole PNG cut short in its data
    WritePng(dir + "/whole.png", 64, 64, true, [] {
      Bytes b(64 * 64 * 3);
      std::mt19937 rng(1);
      for (auto& v : b) v = static_cast<uint8_t>(rng());
      return b;
    }());
    const std::string whole = zttest::ReadWholeFile(dir + "/whole.png");
    std::ofstream(dir + "/cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
  }
  {  // 16-bit grey, which the call does not take
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 2;
    image.format = PNG_FORMAT_LINEAR_Y;
    const uint16_t px[4] = {};
    ASSERT_TRUE(png_image_write_to_file(&image, (dir + "/deep.png").c_str(), 0, px, 0, nullptr));
  }
  struct Case {
    std::string line, want;
  } cases[] = {
      {"image 0 0 10 10 " + dir + "/missing.png", "missing.png: cannot be read"},
      {"image 0 0 10 10 " + dir, "is not a regular file; a picture file is one"},
      {"image 0 0 10 10 " + dir + "/text.png", "text.png: is not a PNG file"},
      {"image 0 0 10 10 " + dir + "/cut.png", "cut.png: is a damaged PNG file"},
      {"image 0 0 10 10 " + dir + "/deep.png", "is a PNG of 16-bit grey; pictures are PNG files of 8-bit grey or 24-bit colour"},
      {"image 0 0 0 10 " + dir + "/ok.png", "a picture is drawn 1 to 16384 pixels wide and high"},
      {"image 0 0 10 16385 " + dir + "/ok.png", "a picture is drawn 1 to 16384 pixels wide and high"},
      {"image 0 0 10 10 /dev/zero", "/dev/zero: is not a regular file"},
  };
  for (const Case& c : cases) {
    zttest::ZtResult r;
    zttest::PrintScript(m, "ZD", "page\n" + c.line + "\n", {}, &r);
    EXPECT_EQ(r.status, 1) << c.line;
    EXPECT_NE(r.err.find("line 2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.want), std::string::npos) << c.line << "\n" << r.err;
  }
  // A name with a space is the rest of the line.
  WritePng(dir + "/two words.png", 2, 2, true, Bytes(12, 0x40));
  zttest::ZtResult r;
  zttest::PrintScript(m, "ZD", "image 0 0 4 4 " + dir + "/two words.png\n", {}, &r);
  EXPECT_EQ(r.status, 0) << r.err;
}

// A file named again prints the pages two copies of it print.
TEST_F(PictureJob, AFileNamedAgainPrintsAsTwoCopiesOfIt) {
  std::mt19937 rng(5);
  Bytes pixels(40 * 30 * 3);
  for (auto& b : pixels) b = static_cast<uint8_t>(rng());
  const std::string a = m.path("a.png"), b = m.path("b.png");
  WritePng(a, 40, 30, true, pixels);
  WritePng(b, 40, 30, true, pixels);
  auto print = [&](const std::string& second) {
    zttest::ZtResult r;
    const std::string job = zttest::PrintScript(
        m, "ZD", "page\nimage 0 0 80 60 " + a + "\nimage 100 0 40 30 " + second + "\npage\nimage 5 5 40 30 " + a + "\n",
        {}, &r);
    EXPECT_EQ(r.status, 0) << r.err;
    return job;
  };
  const std::string twice = print(a);
  EXPECT_FALSE(twice.empty());
  EXPECT_EQ(twice, print(b));
}

// The cache itself: a picture read again is the one kept; a file changed
// since (rewritten in place, or replaced) is read again; what is kept stays
// within the budget, a picture beyond it is read but not kept; a file that is
// no picture is refused as ReadPngFile refuses it.
TEST(PictureCache, KeepsPicturesUntilTheirFileChangesWithinItsBudget) {
  zttest::TempMachine m{false};
  std::mt19937 rng(9);
  auto pixels = [&](size_t n) {
    Bytes p(n);
    for (auto& v : p) v = static_cast<uint8_t>(rng());
    return p;
  };
  auto same = [](const zt::Picture* p, const std::string& file) {
    zt::Picture want;
    std::string error;
    if (!p || !zt::ReadPngFile(file, want, error)) return false;
    return p->width == want.width && p->height == want.height && p->stride == want.stride &&
           std::equal(p->bits.get(), p->bits.get() + p->stride * size_t(p->height), want.bits.get());
  };
  const std::string a = m.path("a.png"), b = m.path("b.png"), c = m.path("c.png"), big = m.path("big.png");
  WritePng(a, 30, 20, true, pixels(30 * 20 * 3));  // 92 x 20 bytes decoded
  WritePng(b, 30, 20, false, pixels(30 * 20));     // 32 x 20
  WritePng(c, 30, 20, true, pixels(30 * 20 * 3));
  std::string error;
  zt::PictureCache cache(5000);
  const zt::Picture* first = cache.Read(a, error);
  ASSERT_TRUE(same(first, a)) << error;
  const size_t held = cache.held();
  EXPECT_GT(held, 92u * 20);
  EXPECT_EQ(cache.Read(a, error), first);
  EXPECT_EQ(cache.held(), held);

  // Rewritten in place with other pixels of the same size (its times moved on
  // past the clock's grain), and replaced by another file: read again.
  WritePng(a, 30, 20, true, pixels(30 * 20 * 3));
  std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(2));
  EXPECT_TRUE(same(cache.Read(a, error), a)) << error;
  WritePng(m.path("new.png"), 30, 20, true, pixels(30 * 20 * 3));
  std::filesystem::rename(m.path("new.png"), a);
  EXPECT_TRUE(same(cache.Read(a, error), a)) << error;
  EXPECT_LE(cache.held(), 5000u);

  // Two colour pictures and a grey one do not fit: the least recently drawn goes.
  EXPECT_TRUE(same(cache.Read(b, error), b)) << error;
  EXPECT_TRUE(same(cache.Read(a, error), a)) << error;
  EXPECT_TRUE(same(cache.Read(c, error), c)) << error;
  EXPECT_LE(cache.held(), 5000u);
  EXPECT_TRUE(same(cache.Read(b, error), b)) << error;
  EXPECT_LE(cache.held(), 5000u);
  WritePng(big, 50, 50, true, pixels(50 * 50 * 3));
  const size_t before = cache.held();
  EXPECT_TRUE(same(cache.Read(big, error), big)) << error;
  EXPECT_EQ(cache.held(), before);
  EXPECT_TRUE(same(cache.Read(b, error), b)) << error;  // kept after the large one, in memory of its own
  EXPECT_TRUE(same(cache.Read(big, error), big)) << error;

  std::ofstream(m.path("text.png")) << "no picture\n";
  zt::Picture unused;
  std::string refused;
  EXPECT_EQ(cache.Read(m.path("text.png"), error), nullptr);
  EXPECT_FALSE(zt::ReadPngFile(m.path("text.png"), unused, refused));
  EXPECT_EQ(error, refused);
  EXPECT_EQ(cache.Read(m.path("missing.png"), error), nullptr);
  EXPECT_NE(error.find("missing.png: cannot be read"), std::string::npos) << error;
}

}  // namespace
