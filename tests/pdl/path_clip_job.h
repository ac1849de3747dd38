// A device block ready for the path and clip writers: an allocation list for
// their caches, a surface whose dhpdev is the block, the page size set, the
// caches at their page-start values; and the path, clip and raster-operation
// lines picked out of what was written.
#pragma once
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "base/alloclist.h"
#include "pdl/zqcmn/pagesetup.h"
#include "platform/win32k/engine.h"
#include "tests/pdl/pdl_job.h"

namespace zttest {

class PathClipJob : public PdlJob {
 public:
  PathClipJob() {
    pool_ = AllocListCreate();
    Native(pdev).pool = pool_;
    pdev->nupScale = 10000;
    js()->pageWidth = 4000;
    js()->pageHeight = 6000;
    surface.dhpdev = reinterpret_cast<DHPDEV>(pdev);
    surface.iType = STYPE_DEVICE;
    ResetStateCache(pdev);
    Take();
  }
  ~PathClipJob() {
    Native(pdev).pool = nullptr;
    AllocListFree(pool_);
  }

  // The lines written since the last call whose command is one of this
  // unit's (paths, fills, strokes, clips, raster operations).
  std::string Lines() {
    static const char* const kMine[] = {"phb", "mta", "ltr", "bzr", "phc", "phe", "phd", "phf", "phs", "rop",
                                        "cpc", "cpp", "cpb", "csr", "cpe", "cps", "rem"};
    std::istringstream in(Take());
    std::string line, out;
    while (std::getline(in, line))
      for (const char* c : kMine)
        if (line.compare(0, 3, c) == 0) {
          out += line + "\n";
          break;
        }
    return out;
  }

  SURFOBJ surface{};

 private:
  AllocList* pool_ = nullptr;
};

// A path from figures of device points (whole pixels); each figure is a move
// to its first point and lines to the rest, closed when asked.
struct Figure {
  std::vector<POINTL> points;
  bool closed = true;
};
inline PATHOBJ* MakePath(std::initializer_list<Figure> figures) {
  PATHOBJ* ppo = EngCreatePath();
  for (const Figure& f : figures) {
    PATHOBJ_bMoveTo(ppo, POINTFIX{f.points[0].x * 16, f.points[0].y * 16});
    std::vector<POINTFIX> rest;
    for (size_t i = 1; i < f.points.size(); ++i) rest.push_back(POINTFIX{f.points[i].x * 16, f.points[i].y * 16});
    PATHOBJ_bPolyLineTo(ppo, rest.data(), static_cast<ULONG>(rest.size()));
    if (f.closed) PATHOBJ_bCloseFigure(ppo);
  }
  return ppo;
}

// An engine clip of complex rectangles.
inline CLIPOBJ* MakeRectClip(const std::vector<RECTL>& rects, ULONG uniq) {
  CLIPOBJ* pco = EngCreateClip();
  eng::SetClipRects(*static_cast<eng::Clip*>(pco), rects, RECTL{0, 0, 100000, 100000}, false);
  pco->iUniq = uniq;
  return pco;
}

}  // namespace zttest
