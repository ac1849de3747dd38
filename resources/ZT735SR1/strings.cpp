// The texts of the resource module by string id.
#include "srtables.h"

namespace sr {

const StringRow kStrings[] = {
    {21110, u"ON"},
    {21111, u"OFF"},
};
const size_t kStringCount = sizeof(kStrings) / sizeof(kStrings[0]);

}  // namespace sr
