// A device block for the language layer's writers: the default DEVMODE of
// this model with its page geometry, a fresh job state, and the command
// stream collected as text.
#pragma once
#include <memory>
#include <string>

#include "base/kmsettings.h"
#include "base/pdev.h"
#include "pdl/zqcmn/roadsteps.h"
#include "settings/devmode_default.h"
#include "settings/geometry.h"

namespace zttest {

class PdlJob {
 public:
  PdlJob() : block_(new Block()) {
    pdev = &block_->b.image;
    PdevInitImage(pdev);
    StrDllHandle h = StrDllOpenKernel();
    DevmodeBuildDefault(h, &pdev->devmode, u"ZD Printer", nullptr);
    CalcPageGeometry(h, &pdev->devmode, nullptr);
    StrDllCloseKernel(h);
    Native(pdev).streamOut = Collect;
    BuildToneTable(pdev);
    JobState* js = GetJobState(pdev);
    js->physicalPage = 1;
    js->planPageCounter = 1;
    js->pageUntouched = 1;
  }

  // What was written since the last call.
  std::string Take() {
    std::string s;
    s.swap(block_->out);
    return s;
  }

  DriverDevmode& dm() { return pdev->devmode; }
  JobState* js() { return GetJobState(pdev); }

  PDEV* pdev = nullptr;

 private:
  struct Block {
    PdevBlock b{};
    std::string out;
  };
  static BOOL Collect(PDEV* pdev, const void* bytes, ULONG length) {
    reinterpret_cast<Block*>(pdev)->out.append(static_cast<const char*>(bytes), length);
    return TRUE;
  }
  std::unique_ptr<Block> block_;
};

}  // namespace zttest
