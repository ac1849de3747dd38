// The help table lives beside the dialog builders, where the pages, the
// feature dialogs and the library dialogs all reach it.
#pragma once
#include "ui/helpids.h"
