// Fixed fields and part lookups of the device block.
#include "base/pdev.h"

void PdevInitImage(PDEV* pdev) {
  pdev->signature = kPdevSignature;
  pdev->signature2 = kPdevSignature;
  pdev->extOffset = static_cast<uint16_t>(kPdevExtOffset);
  pdev->blockSize = static_cast<uint16_t>(kPdevSize);
}

// The parts sit at fixed places of the image; the stored offsets are written
// for the user-interface module, never trusted for addressing.
JobState* GetJobState(PDEV* pdev) {
  pdev->job.selfOffset = static_cast<uint32_t>(kJobStateOffset);
  return &pdev->job;
}

uint8_t* GetPdevDevmodePrivate(PDEV* pdev) { return PdevBytes(pdev) + kPdevDevmodeOffset + kDmPrivateOffset; }

uint8_t* GetPdevDevmodeExt(PDEV* pdev) { return PdevBytes(pdev) + kPdevExtOffset; }

ULONG PdlGetJobStateSize() { return static_cast<ULONG>(kJobStateSize); }

ULONG PdlGetDevmodeExtSize() { return static_cast<ULONG>(kPdevExtSize); }
