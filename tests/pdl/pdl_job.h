// A device block for the language layer's writers: the default DEVMODE of
// this model with its page geometry, a fresh job state, and the command
// stream collected as text.
#pragma once
#include <memory>
#include <string>

#include "base/kmsettings.h"
#include "base/pdev.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/quilmnt/zttextout.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/ztfaxnt.h"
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
    Native(pdev).pdl = &kPdlHooks;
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
