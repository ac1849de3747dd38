// A settings object laid out by the run-time tables and the sizing, with its
// pointer cells bound, for tests of the binders and value slots. Creation of
// the full object (lists of the user, registry, defaults) is not involved.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/devmode.h"
#include "settings/uicontext.h"

struct TestUiContext {
  UiParamRt* rt = nullptr;
  uint16_t rows = 0;
  RegSchemaSet schema{};
  UsetKeyRt* keys = nullptr;
  uint16_t keyRows = 0;
  std::vector<uint64_t> fixed;  // 8-byte units keep the blocks aligned
  std::vector<uint64_t> var;
  UiContext* ctx = nullptr;

  // sizingHandle: the handle the sizing asks (null sizes every list empty).
  explicit TestUiContext(StrDllHandle sizingHandle) {
    BuildRuntimeTables(&rt, &rows, &schema, &keys, &keyRows, RuntimeTableSources{});
    uint32_t fixedSize = UiContextFixedSize(sizingHandle, nullptr, rt, rows);
    uint32_t varSize = UiContextVarSize(sizingHandle, nullptr, rt, rows);
    fixed.assign((fixedSize + 7) / 8, 0);
    var.assign((varSize + 7) / 8 + 1, 0);
    ctx = reinterpret_cast<UiContext*>(fixed.data());
    ctx->fixedSize = fixedSize;
    ctx->varSize = varSize;
    ctx->totalSize = fixedSize + varSize;
    ctx->varArea = reinterpret_cast<uint8_t*>(var.data());
    ctx->paramRt = rt;
    ctx->paramRtCount = rows;
    UiContextFixPointers(ctx, nullptr);
  }
  ~TestUiContext() { FreeRuntimeTables(&rt, &schema, &keys); }
  TestUiContext(const TestUiContext&) = delete;
  TestUiContext& operator=(const TestUiContext&) = delete;

  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(ctx); }
};

// A handle cell for the option engine; the values and counts need no
// resource module.
struct TestOptHandle {
  HMODULE cell = nullptr;
  StrDllHandle get() { return &cell; }
};
