// The whole print road against the peer a Linux user has, on documents in
// which no page repeats another, made here as page scripts for `zt735 print`
// and as PostScript for Ghostscript, printed on A4 at 600 dpi:
//   words   random words in one face (a face the printer lacks: its glyphs go out as images)
//   mixed   three faces and six sizes, a face and size chosen per line
//   sizes   a new size on every page (97 sizes in turn)
//   shapes  500 random rectangles and ellipses a page, each with its own pen and brush
//   photos  four photo-like 24-bit pictures a page (PNG files stored without compression for zt735, raw
//           RGB for the peer), eight
//           different ones in turn, no two rows alike, each drawn twice its size
// Each benchmark is one document, page count and graphics mode. Its runs go in pairs, zt735 then the
// peer (Ghostscript's pxlmono for vector mode, ljet4 for raster mode, where `gs` is on the PATH), so that
// both meet the same load of a shared machine; the ratio zt735 / gs is taken in each pair and the table
// at the end gives the median of the paired ratios, the median times, output sizes, peak resident sets
// and the load average when the row began.
//
// Knobs (environment):
//   ZT735_ROAD_PAGES  comma-separated page counts (default "10,100"; 1000 pages take long)
//   ZT735_ROAD_PAIRS  pairs a row (default 5)
//   ZT735_ROAD_DOCS   comma-separated documents (default all)
//   ZT735_ROAD_MODES  "vector", "raster" or both (default both)
//   ZT735_ROAD_DIR    a folder that keeps the documents, the printer root and the last job (profiling)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A4 at 600 dpi in device pixels, and points per pixel for the PostScript.
constexpr int kPageHeightPx = 7016;
constexpr double kPt = 72.0 / 600.0;

enum class Doc { Words, Mixed, Sizes, Shapes, Photos };
constexpr Doc kDocs[] = {Doc::Words, Doc::Mixed, Doc::Sizes, Doc::Shapes, Doc::Photos};

const char* DocName(Doc d) {
  switch (d) {
    case Doc::Words: return "words";
    case Doc::Mixed: return "mixed";
    case Doc::Sizes: return "sizes";
    case Doc::Shapes: return "shapes";
    case Doc::Photos: return "photos";
  }
  return "";
}

// Deterministic numbers, the same in both forms of a document.
struct Lcg {
  uint32_t s = 12345;
  uint32_t Raw() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  int Next(int lo, int hi) { return lo + static_cast<int>(Raw() % static_cast<uint32_t>(hi - lo + 1)); }
};

// A random word of two to five syllables.
std::string Word(Lcg& rng) {
  static const char* kSyllables[] = {"ka", "lo", "mi", "ten", "ra", "sus", "ve", "do", "qui", "pan",
                                     "ber", "ox", "ly", "ga", "fre", "zu", "nor", "it", "wha", "est"};
  std::string w;
  for (int n = rng.Next(2, 5); n > 0; --n) w += kSyllables[rng.Next(0, 19)];
  if (rng.Next(0, 7) == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

// A line of random words about `chars` characters long.
std::string Words(Lcg& rng, size_t chars) {
  std::string line = Word(rng);
  while (line.size() < chars) line += ' ' + Word(rng);
  return line;
}

// The faces and sizes (pixel heights) of the documents, by both names.
struct Face {
  const char* script;
  const char* ps;
};
constexpr Face kFaces[] = {{"DejaVu Sans", "/DejaVuSans"}, {"DejaVu Serif", "/DejaVuSerif"},
                           {"DejaVu Sans Mono", "/DejaVuSansMono"}};
constexpr int kMixedSizes[] = {40, 55, 70, 90, 110, 140};

// One line of text of a document: its face, size and words.
struct TextLine {
  int face, size, y;
  std::string text;
};

// The lines of page p of a text document (the same numbers drawn for both forms).
std::vector<TextLine> TextPage(Doc d, int p, Lcg& rng) {
  std::vector<TextLine> lines;
  const int pageSize = 40 + (p * 37) % 97;  // sizes: a new one on each page, 97 in turn
  for (int y = 300;;) {
    TextLine l{0, 80, y, {}};
    if (d == Doc::Mixed) {
      l.face = rng.Next(0, 2);
      l.size = kMixedSizes[rng.Next(0, 5)];
    } else if (d == Doc::Sizes) {
      l.size = pageSize;
    }
    if (y + l.size > kPageHeightPx - 300) break;
    l.text = Words(rng, static_cast<size_t>(4200 / (l.size / 2 + 1)));
    lines.push_back(l);
    y += l.size * 5 / 4;
  }
  return lines;
}

// Photo-like pictures: smooth light and colour over the picture with fine grain, different in every row.
constexpr int kPhotos = 8;
constexpr int kPhotoW = 1210, kPhotoH = 1724;  // drawn at twice the size, four to a page

std::vector<uint8_t> PhotoPixels(int n) {
  std::vector<uint8_t> rgb(size_t(kPhotoW) * kPhotoH * 3);
  const double fx = 2.0 + n, fy = 3.0 + 0.5 * n, phase = 0.7 * n;
  std::vector<double> col(kPhotoW), row(kPhotoH);
  for (int x = 0; x < kPhotoW; ++x) col[x] = std::sin(fx * x / kPhotoW * 6.2832 + phase);
  for (int y = 0; y < kPhotoH; ++y) row[y] = std::cos(fy * y / kPhotoH * 6.2832 - phase);
  Lcg grain{static_cast<uint32_t>(977 + n)};
  uint8_t* p = rgb.data();
  for (int y = 0; y < kPhotoH; ++y)
    for (int x = 0; x < kPhotoW; ++x) {
      const double light = 128 + 60 * col[x] * row[y] + 40 * col[(x + y) % kPhotoW];
      for (int c = 0; c < 3; ++c) {
        const double v = light + (c - 1) * 30 * row[(y + 97 * c) % kPhotoH] + static_cast<int>(grain.Raw() % 9) - 4;
        *p++ = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
  return rgb;
}

std::string PhotoPath(const fs::path& dir, int n, const char* ext) {
  return (dir / ("photo" + std::to_string(n) + ext)).string();
}

void WritePng(const std::vector<uint8_t>& rgb, const std::string& path);

// The pictures as PNG files (zt735) and raw RGB (Ghostscript reads it with colorimage), made once.
void WritePhotos(const fs::path& dir) {
  for (int n = 0; n < kPhotos; ++n) {
    if (fs::exists(PhotoPath(dir, n, ".png")) && fs::exists(PhotoPath(dir, n, ".rgb"))) continue;
    const std::vector<uint8_t> rgb = PhotoPixels(n);
    std::ofstream(PhotoPath(dir, n, ".rgb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    WritePng(rgb, PhotoPath(dir, n, ".png"));
  }
}

// Stored without compression, as the peer's raw file is: the road is measured, not inflate.
void WritePng(const std::vector<uint8_t>& rgb, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, kPhotoW, kPhotoH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 0);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < kPhotoH; ++y) png_write_row(png, rgb.data() + size_t(y) * kPhotoW * 3);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// PostScript y of a device pixel row (PostScript counts from the bottom).
double PsY(int y) { return (kPageHeightPx - y) * kPt; }

void WriteScript(Doc d, int pages, const fs::path& dir, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  Lcg rng;
  for (int p = 0; p < pages; ++p) {
    out << "page\n";
    switch (d) {
      case Doc::Words:
      case Doc::Mixed:
      case Doc::Sizes: {
        int face = -1, size = 0;
        for (const TextLine& l : TextPage(d, p, rng)) {
          if (l.face != face || l.size != size)
            out << "font " << l.size << " 400 " << kFaces[l.face].script << '\n';
          face = l.face;
          size = l.size;
          out << "text 300 " << l.y << ' ' << l.text << '\n';
        }
        break;
      }
      case Doc::Shapes:
        for (int i = 0; i < 500; ++i) {
          int x = rng.Next(200, 4300), y = rng.Next(200, 6300), w = rng.Next(20, 400), h = rng.Next(20, 400);
          char colours[64];
          std::snprintf(colours, sizeof colours, "pen %06X %d\nbrush %06X\n", rng.Next(0, 0xFFFFFF),
                        rng.Next(1, 8), rng.Next(0, 0xFFFFFF));
          out << colours << (i % 2 ? "ellipse " : "rect ") << x << ' ' << y << ' ' << x + w << ' ' << y + h << '\n';
        }
        break;
      case Doc::Photos:
        for (int t = 0; t < 4; ++t)
          out << "image " << (t % 2) * 2420 << ' ' << (t / 2) * 3448 << ' ' << 2 * kPhotoW << ' ' << 2 * kPhotoH
              << ' ' << PhotoPath(dir, (4 * p + t) % kPhotos, ".png") << '\n';
        break;
    }
  }
}

void WritePostScript(Doc d, int pages, const fs::path& dir, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "%!PS-Adobe-3.0\n<< /PageSize [595 842] >> setpagedevice\n";
  Lcg rng;
  for (int p = 0; p < pages; ++p) {
    switch (d) {
      case Doc::Words:
      case Doc::Mixed:
      case Doc::Sizes: {
        int face = -1, size = 0;
        out << "0 setgray\n";
        for (const TextLine& l : TextPage(d, p, rng)) {
          if (l.face != face || l.size != size)
            out << kFaces[l.face].ps << " findfont " << l.size * kPt << " scalefont setfont\n";
          face = l.face;
          size = l.size;
          out << 300 * kPt << ' ' << PsY(l.y + l.size * 4 / 5) << " moveto (" << l.text << ") show\n";
        }
        break;
      }
      case Doc::Shapes:
        for (int i = 0; i < 500; ++i) {
          int x = rng.Next(200, 4300), y = rng.Next(200, 6300), w = rng.Next(20, 400), h = rng.Next(20, 400);
          int pen = rng.Next(0, 0xFFFFFF), width = rng.Next(1, 8), brush = rng.Next(0, 0xFFFFFF);
          auto rgb = [&](int c) {
            std::ostringstream s;
            s << ((c >> 16) & 255) / 255.0 << ' ' << ((c >> 8) & 255) / 255.0 << ' ' << (c & 255) / 255.0
              << " setrgbcolor ";
            return s.str();
          };
          out << "newpath ";
          if (i % 2)
            out << "matrix currentmatrix " << (x + w / 2.0) * kPt << ' ' << PsY(y + h / 2) << " translate "
                << w / 2.0 * kPt << ' ' << h / 2.0 * kPt << " scale 0 0 1 0 360 arc closepath setmatrix ";
          else
            out << x * kPt << ' ' << PsY(y + h) << " moveto " << w * kPt << " 0 rlineto 0 " << h * kPt
                << " rlineto " << -w * kPt << " 0 rlineto closepath ";
          out << "gsave " << rgb(brush) << "fill grestore " << rgb(pen) << width * kPt << " setlinewidth stroke\n";
        }
        break;
      case Doc::Photos:
        for (int t = 0; t < 4; ++t)
          out << "gsave " << (t % 2) * 2420 * kPt << ' ' << PsY((t / 2) * 3448 + 2 * kPhotoH) << " translate "
              << 2 * kPhotoW * kPt << ' ' << 2 * kPhotoH * kPt << " scale " << kPhotoW << ' ' << kPhotoH << " 8 ["
              << kPhotoW << " 0 0 -" << kPhotoH << " 0 " << kPhotoH << "] (" << PhotoPath(dir, (4 * p + t) % kPhotos, ".rgb")
              << ") (r) file false 3 colorimage grestore\n";
        break;
    }
    out << "showpage\n";
  }
}

struct Run {
  bool ok = false;
  double seconds = 0;
  double peakMb = 0;
  double bytes = 0;
};

// Runs argv to completion; wall time, the child's peak resident set and the
// size of `output`, which is removed afterwards (a text job of 1000 pages is
// most of a gigabyte).
Run Spawn(const std::vector<std::string>& argv, const std::string& output) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  struct stat st{};
  if (!output.empty() && stat(output.c_str(), &st) == 0) r.bytes = static_cast<double>(st.st_size);
  if (!output.empty()) std::remove(output.c_str());
  return r;
}

bool HaveGs() {
  static const bool have = std::system("command -v gs >/dev/null 2>&1") == 0;
  return have;
}

double Load() {
  double one = 0;
  std::ifstream("/proc/loadavg") >> one;
  return one;
}

struct Workspace {
  fs::path dir;
  std::string root, zt;
  bool kept = false;
  Workspace() {
    if (const char* keep = std::getenv("ZT735_ROAD_DIR")) {
      dir = keep;
      fs::create_directories(dir);
      kept = true;
    } else {
      char pattern[] = "/tmp/zt735-road-bench-XXXXXX";
      dir = mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path();
    }
    dir = fs::absolute(dir);
    root = (dir / "root").string();
    zt = std::string(ZT_BIN_DIR) + "/zt735";
    Spawn({zt, "--root", root, "install", "--printer", "ZD"}, "");
  }
  ~Workspace() {
    std::error_code ec;
    if (!kept) fs::remove_all(dir, ec);
  }
  // The document's two forms, made once.
  std::string Document(Doc d, int pages, bool postscript) {
    const std::string path =
        (dir / (std::string(DocName(d)) + "_" + std::to_string(pages) + (postscript ? ".ps" : ".txt"))).string();
    if (d == Doc::Photos) WritePhotos(dir);
    if (!fs::exists(path)) (postscript ? WritePostScript : WriteScript)(d, pages, dir, path);
    return path;
  }
};

Workspace& Work() {
  static Workspace w;
  return w;
}

// One row of the table: the runs of both, pair by pair.
struct Row {
  std::string doc, mode;
  int pages = 0;
  double load = 0;
  std::vector<Run> zt, gs;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void PrintTable() {
  if (Rows().empty()) return;
  std::printf("\nThe print road in pairs (zt735 then %s), median of the paired ratios zt735 / gs\n",
              HaveGs() ? "gs: pxlmono for vector, ljet4 for raster" : "nothing: gs is not installed");
  std::printf("%-7s %5s %-6s %5s %8s %8s %6s %12s %8s %8s %7s %7s %5s\n", "doc", "pages", "mode", "pairs", "zt735_s",
              "gs_s", "ratio", "ratio_range", "MB_out", "gs_MB", "peak_MB", "gs_peak", "load");
  for (const Row& r : Rows()) {
    if (r.zt.empty()) continue;
    std::vector<double> zs, gs, ratios;
    double peak = 0, gsPeak = 0;
    for (size_t i = 0; i < r.zt.size(); ++i) {
      zs.push_back(r.zt[i].seconds);
      peak = std::max(peak, r.zt[i].peakMb);
      if (i < r.gs.size() && r.gs[i].ok) {
        gs.push_back(r.gs[i].seconds);
        ratios.push_back(r.zt[i].seconds / r.gs[i].seconds);
        gsPeak = std::max(gsPeak, r.gs[i].peakMb);
      }
    }
    std::printf("%-7s %5d %-6s %5zu %8.3f ", r.doc.c_str(), r.pages, r.mode.c_str(), r.zt.size(), Median(zs));
    if (!ratios.empty()) {
      char range[32];
      std::snprintf(range, sizeof range, "%.2f-%.2f", *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
      std::printf("%8.3f %6.2f %12s ", Median(gs), Median(ratios), range);
    } else {
      std::printf("%8s %6s %12s ", "-", "-", "-");
    }
    std::printf("%8.1f %8.1f %7.1f %7.1f %5.1f\n", r.zt.back().bytes / 1e6, r.gs.empty() ? 0.0 : r.gs.back().bytes / 1e6,
                peak, gsPeak, r.load);
  }
  std::fflush(stdout);
}

// One pair a repetition: zt735, then the peer on the same document.
void BM_Road(benchmark::State& state, Doc d, int pages, bool raster) {
  Workspace& w = Work();
  const std::string script = w.Document(d, pages, false), out = (w.dir / "job.prn").string();
  const std::string ps = HaveGs() ? w.Document(d, pages, true) : std::string();
  Rows().push_back(Row{DocName(d), raster ? "raster" : "vector", pages, Load(), {}, {}});
  Row& row = Rows().back();
  for (auto _ : state) {
    // Raster mode goes without font substitution (the printer's rules forbid the pair).
    std::vector<std::string> args = {w.zt, "--root", w.root, "print", "--printer", "ZD", "-o", out};
    for (const char* set : raster ? std::vector<const char*>{"FontUseFlg=0", "lpGraphicsMode=1"}
                                  : std::vector<const char*>{"lpGraphicsMode=2"}) {
      args.push_back("--set");
      args.push_back(set);
    }
    args.push_back(script);
    const Run zt = Spawn(args, out);
    if (!zt.ok) {
      state.SkipWithError("zt735 print failed");
      return;
    }
    state.SetIterationTime(zt.seconds);
    row.zt.push_back(zt);
    if (HaveGs()) {
      const std::string peerOut = (w.dir / "peer.out").string();
      row.gs.push_back(Spawn({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "--permit-file-read=" + w.dir.string() + "/",
                              "-sDEVICE=" + std::string(raster ? "ljet4" : "pxlmono"), "-r600", "-sPAPERSIZE=a4",
                              "-sOutputFile=" + peerOut, ps},
                             peerOut));
    }
  }
  state.counters["MB_peak"] = row.zt.back().peakMb;
  std::vector<double> ratios;
  for (size_t i = 0; i < row.gs.size() && i < row.zt.size(); ++i)
    if (row.gs[i].ok) ratios.push_back(row.zt[i].seconds / row.gs[i].seconds);
  if (!ratios.empty()) state.counters["ratio"] = Median(ratios);
}

std::vector<std::string> List(const char* name, const char* fallback) {
  std::vector<std::string> items;
  const char* env = std::getenv(name);
  std::stringstream s(env && *env ? env : fallback);
  for (std::string item; std::getline(s, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> docs = List("ZT735_ROAD_DOCS", "words,mixed,sizes,shapes,photos");
  const std::vector<std::string> modes = List("ZT735_ROAD_MODES", "vector,raster");
  const int pairs = std::max(1, std::atoi(List("ZT735_ROAD_PAIRS", "5")[0].c_str()));
  for (const std::string& count : List("ZT735_ROAD_PAGES", "10,100"))
    for (Doc d : kDocs)
      for (const std::string& mode : modes) {
        const int pages = std::atoi(count.c_str());
        if (pages <= 0 || std::find(docs.begin(), docs.end(), DocName(d)) == docs.end()) continue;
        const bool raster = mode == "raster";
        benchmark::RegisterBenchmark(("Road/" + std::string(DocName(d)) + "/" + count + "/" + mode).c_str(), BM_Road,
                                     d, pages, raster)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(pairs)
            ->Repetitions(1);
      }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
