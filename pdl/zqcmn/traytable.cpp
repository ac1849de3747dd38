// The trays of the page set-up: tray id, name ("ppt" and "@PJL SET PAPERTRAY"),
// PCL code and PCL XL code.
#include "pdl/zqcmn/pagesetup.h"

const PdlTrayRow kPdlTrayTable[kPdlTrayRowCount] = {
    {7, u"AUTO", 7, 7},          //
    {1, u"TRAY1", 251, 251},     //
    {2, u"TRAY2", 252, 252},     //
    {258, u"TRAY3", 253, 253},   //
    {259, u"TRAY4", 254, 254},   //
    {260, u"TRAY5", 255, 255},   //
    {261, u"TRAY6", 256, 256},   //
    {4, u"MANUAL", 2, 2},        //
};
