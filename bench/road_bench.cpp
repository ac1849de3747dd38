// The whole print road against the peer a Linux user has: four documents
// (text in a face the printer lacks, the same text in a resident face, 500
// filled and stroked shapes a page, full-page 24-bit grey images) made here as
// page scripts for `zt735 print` and as PostScript for Ghostscript, printed
// on A4 at 600 dpi. Each benchmark is one document, size and graphics mode of
// zt735 (its wall time is the benchmark's time); when `gs` is on the PATH the
// same document goes through Ghostscript's pxlmono (vector mode) or ljet4
// (raster mode, one-bit halftones as raster mode makes) and the counters give
// the peer's median time, the ratio zt735 / gs, both output sizes and both
// peak memories (resident set, MB).
//
// Sizes: ZT735_ROAD_PAGES (comma-separated page counts, default "10,100"). ZT735_ROAD_DIR: a folder
// that keeps the documents, the printer root and the last job (for profiling). ZT735_ROAD_PEERS: a file
// that keeps the peer's medians between runs (default peers.txt in ZT735_ROAD_DIR when that is given), so
// that a run measuring only zt735 does not wait for Ghostscript again.
//
// After the benchmarks a table gives each row's medians side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A4 at 600 dpi in device pixels, and points per pixel for the PostScript.
constexpr int kPageHeightPx = 7016;
constexpr double kPt = 72.0 / 600.0;

enum class Doc { TextFreeFace, TextResident, Shapes, Images };
constexpr Doc kDocs[] = {Doc::TextFreeFace, Doc::TextResident, Doc::Shapes, Doc::Images};

const char* DocName(Doc d) {
  switch (d) {
    case Doc::TextFreeFace: return "text_dejavu";
    case Doc::TextResident: return "text_arial";
    case Doc::Shapes: return "shapes";
    case Doc::Images: return "images";
  }
  return "";
}

// Deterministic numbers for the shapes, the same in both documents.
struct Lcg {
  uint32_t s = 12345;
  int Next(int lo, int hi) {
    s = s * 1664525u + 1013904223u;
    return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }
};

std::string Line(int page, int line) {
  char text[128];
  std::snprintf(text, sizeof text, "Line %d of page %d: the quick brown fox jumps over the lazy dog 0123456789",
                line + 1, page + 1);
  return text;
}

// PostScript y of a device pixel row (PostScript counts from the bottom).
double PsY(int y) { return (kPageHeightPx - y) * kPt; }

void WriteScript(Doc d, int pages, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  Lcg rng;
  for (int p = 0; p < pages; ++p) {
    if (p) out << "page\n";
    switch (d) {
      case Doc::TextFreeFace:
      case Doc::TextResident:
        out << (d == Doc::TextFreeFace ? "font 100 400 DejaVu Sans\n" : "font 100 400 Arial\n");
        for (int l = 0; l < 50; ++l) out << "text 300 " << 300 + 128 * l << ' ' << Line(p, l) << '\n';
        break;
      case Doc::Shapes:
        for (int i = 0; i < 500; ++i) {
          int x = rng.Next(200, 4300), y = rng.Next(200, 6300), w = rng.Next(20, 400), h = rng.Next(20, 400);
          char colours[64];
          std::snprintf(colours, sizeof colours, "pen %06X %d\nbrush %06X\n", rng.Next(0, 0xFFFFFF),
                        rng.Next(1, 8), rng.Next(0, 0xFFFFFF));
          out << colours << (i % 2 ? "ellipse " : "rect ") << x << ' ' << y << ' ' << x + w << ' ' << y + h << '\n';
        }
        break;
      case Doc::Images:
        for (int t = 0; t < 4; ++t) out << "image " << (t % 2) * 2420 << ' ' << (t / 2) * 3447 << " 2420 3447\n";
        break;
    }
  }
}

void WritePostScript(Doc d, int pages, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "%!PS-Adobe-3.0\n<< /PageSize [595 842] >> setpagedevice\n";
  if (d == Doc::Images)  // one row of the grey ramp, black to white, 3 bytes a pixel
    out << "/row 7260 string def 0 1 2419 { /x exch def /g x 255 mul 2419 idiv def "
           "row x 3 mul g put row x 3 mul 1 add g put row x 3 mul 2 add g put } for\n";
  Lcg rng;
  for (int p = 0; p < pages; ++p) {
    switch (d) {
      case Doc::TextFreeFace:
      case Doc::TextResident:
        out << (d == Doc::TextFreeFace ? "/DejaVuSans" : "/Helvetica") << " findfont " << 100 * kPt
            << " scalefont setfont 0 setgray\n";
        for (int l = 0; l < 50; ++l)
          out << 300 * kPt << ' ' << PsY(300 + 128 * l + 80) << " moveto (" << Line(p, l) << ") show\n";
        break;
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
      case Doc::Images:
        for (int t = 0; t < 4; ++t)
          out << "gsave " << (t % 2) * 2420 * kPt << ' ' << PsY((t / 2 + 1) * 3447) << " translate "
              << 2420 * kPt << ' ' << 3447 * kPt
              << " scale 2420 3447 8 [2420 0 0 -3447 0 3447] {row} false 3 colorimage grestore\n";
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
  if (stat(output.c_str(), &st) == 0) r.bytes = static_cast<double>(st.st_size);
  std::remove(output.c_str());
  return r;
}

bool HaveGs() {
  static const bool have = std::system("command -v gs >/dev/null 2>&1") == 0;
  return have;
}

struct Workspace {
  fs::path dir;
  std::string root, zt;
  Workspace() {
    // ZT735_ROAD_DIR keeps the documents, the root and the last job for profiling.
    if (const char* keep = std::getenv("ZT735_ROAD_DIR")) {
      dir = keep;
      fs::create_directories(dir);
      kept = true;
    } else {
      char pattern[] = "/tmp/zt735-road-bench-XXXXXX";
      dir = mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path();
    }
    root = (dir / "root").string();
    zt = std::string(ZT_BIN_DIR) + "/zt735";
    Spawn({zt, "--root", root, "install", "--printer", "ZD"}, "");
  }
  bool kept = false;
  ~Workspace() {
    std::error_code ec;
    if (!kept) fs::remove_all(dir, ec);
  }
  // The document's two forms, made once.
  std::string Document(Doc d, int pages, bool postscript) {
    const std::string path =
        (dir / (std::string(DocName(d)) + "_" + std::to_string(pages) + (postscript ? ".ps" : ".txt"))).string();
    if (!fs::exists(path)) (postscript ? WritePostScript : WriteScript)(d, pages, path);
    return path;
  }
};

Workspace& Work() {
  static Workspace w;
  return w;
}

std::string PeerFile() {
  if (const char* f = std::getenv("ZT735_ROAD_PEERS")) return f;
  return Work().kept ? (Work().dir / "peers.txt").string() : std::string();
}

// The peer medians kept in PeerFile: "key seconds bytes peakMb" a line.
std::map<std::string, Run>& KeptPeers() {
  static std::map<std::string, Run> kept = [] {
    std::map<std::string, Run> m;
    std::ifstream in(PeerFile());
    std::string key;
    Run r;
    while (in >> key >> r.seconds >> r.bytes >> r.peakMb) {
      r.ok = true;
      m[key] = r;
    }
    return m;
  }();
  return kept;
}

// The median of three peer runs of one document on one device, kept.
Run Peer(Doc d, int pages, const char* device) {
  auto& kept = KeptPeers();
  const std::string key = std::string(DocName(d)) + "/" + std::to_string(pages) + "/" + device;
  auto it = kept.find(key);
  if (it != kept.end()) return it->second;
  const std::string out = (Work().dir / "peer.out").string();
  std::vector<Run> runs;
  for (int i = 0; i < 3; ++i)
    runs.push_back(Spawn({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=" + std::string(device), "-r600",
                          "-sPAPERSIZE=a4", "-sOutputFile=" + out, Work().Document(d, pages, true)},
                         out));
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  if (runs[1].ok && !PeerFile().empty())
    std::ofstream(PeerFile(), std::ios::app) << key << ' ' << runs[1].seconds << ' ' << runs[1].bytes << ' '
                                               << runs[1].peakMb << '\n';
  return kept[key] = runs[1];
}

// What the table at the end shows of one benchmark: every zt735 run, and the peer's median.
struct Row {
  std::string doc, mode;
  int pages = 0;
  std::vector<Run> runs;
  Run peer;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

Row& RowOf(Doc d, int pages, bool raster) {
  const std::string mode = raster ? "raster" : "vector";
  for (Row& r : Rows())
    if (r.doc == DocName(d) && r.pages == pages && r.mode == mode) return r;
  Rows().push_back(Row{DocName(d), mode, pages, {}, {}});
  return Rows().back();
}

void PrintTable() {
  if (Rows().empty()) return;
  std::printf("\nThe print road, median of the runs (ratio = zt735 / gs; %s)\n",
              HaveGs() ? "gs: pxlmono for vector, ljet4 for raster" : "gs is not installed");
  std::printf("%-12s %6s %-7s %9s %9s %7s %9s %9s %8s %8s\n", "document", "pages", "mode", "zt735_s", "gs_s",
              "ratio", "MB_out", "gs_MB_out", "MB_peak", "gs_peak");
  for (Row& r : Rows()) {
    if (r.runs.empty()) continue;
    std::sort(r.runs.begin(), r.runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    const Run& m = r.runs[r.runs.size() / 2];
    double peak = 0;
    for (const Run& run : r.runs) peak = std::max(peak, run.peakMb);
    std::printf("%-12s %6d %-7s %9.3f ", r.doc.c_str(), r.pages, r.mode.c_str(), m.seconds);
    if (r.peer.ok)
      std::printf("%9.3f %7.2f ", r.peer.seconds, m.seconds / r.peer.seconds);
    else
      std::printf("%9s %7s ", "-", "-");
    std::printf("%9.2f ", m.bytes / 1e6);
    if (r.peer.ok)
      std::printf("%9.2f ", r.peer.bytes / 1e6);
    else
      std::printf("%9s ", "-");
    std::printf("%8.1f ", peak);
    if (r.peer.ok)
      std::printf("%8.1f\n", r.peer.peakMb);
    else
      std::printf("%8s\n", "-");
  }
  std::fflush(stdout);
}

void BM_Road(benchmark::State& state, Doc d, int pages, bool raster) {
  Workspace& w = Work();
  const std::string script = w.Document(d, pages, false), out = (w.dir / "job.prn").string();
  Run last;
  for (auto _ : state) {
    // Raster mode goes without font substitution (the printer's rules forbid the pair).
    std::vector<std::string> args = {w.zt, "--root", w.root, "print", "--printer", "ZD", "-o", out};
    for (const char* set : raster ? std::vector<const char*>{"FontUseFlg=0", "lpGraphicsMode=1"}
                                  : std::vector<const char*>{"lpGraphicsMode=2"}) {
      args.push_back("--set");
      args.push_back(set);
    }
    args.push_back(script);
    last = Spawn(args, out);
    if (!last.ok) {
      state.SkipWithError("zt735 print failed");
      return;
    }
    state.SetIterationTime(last.seconds);
    RowOf(d, pages, raster).runs.push_back(last);
  }
  state.counters["MB_out"] = last.bytes / 1e6;
  state.counters["MB_peak"] = last.peakMb;
  if (HaveGs()) {
    const char* device = raster ? "ljet4" : "pxlmono";
    Run peer = Peer(d, pages, device);
    RowOf(d, pages, raster).peer = peer;
    if (peer.ok) {
      state.counters["gs_s"] = peer.seconds;
      state.counters["gs_MB_out"] = peer.bytes / 1e6;
      state.counters["gs_MB_peak"] = peer.peakMb;
      state.counters["ratio"] = last.seconds / peer.seconds;
    }
  }
}

std::vector<int> PageCounts() {
  std::vector<int> counts;
  const char* env = std::getenv("ZT735_ROAD_PAGES");
  std::stringstream s(env && *env ? env : "10,100");
  for (std::string item; std::getline(s, item, ',');)
    if (int n = std::atoi(item.c_str()); n > 0) counts.push_back(n);
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  for (Doc d : kDocs)
    for (int pages : PageCounts())
      for (bool raster : {false, true})
        benchmark::RegisterBenchmark(
            (std::string("Road/") + DocName(d) + "/" + std::to_string(pages) + (raster ? "/raster" : "/vector")).c_str(),
            BM_Road, d, pages, raster)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
