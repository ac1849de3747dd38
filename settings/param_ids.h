// Ids of the settings parameters that code names (the descriptor table,
// settings/uiparam_table.cpp, holds every one; most are reached through
// their slot in the settings object). Each carries the name its
// settings-file key has, where it has one.
#pragma once
#include <cstdint>

inline constexpr uint16_t kParamIdMediaSize = 3;      // lpMediaSize
inline constexpr uint16_t kParamIdOutputPaper = 4;    // lpOutputPaper
inline constexpr uint16_t kParamIdOverlay = 35;       // lpOverlay: 1 no form, 2 create one, 3 print with one
// The pages' view of the previews (option 131): 1 paper, 2 machine.
inline constexpr uint16_t kParamIdPreviewView = 100;
