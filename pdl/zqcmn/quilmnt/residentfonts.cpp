// The resident printer fonts and the tangent table of the text writer.
#include "pdl/zqcmn/quilmnt/zttextout.h"

// Face, family, printer font name, charset, weight, italic.
const ResidentFont kResidentFontTable[kResidentFontCount + 1] = {
    {"Albertus Medium", "Albertus_Medium", "Albertus_Medium", 0, 400, 0},  // 0
    {"Albertus Extra Bold", "Albertus_Extra_Bold", "Albertus_Extra_Bold", 0, 400, 0},  // 1
    {"Antique Olive", "Antique_Olive", "Antique_Olive", 0, 400, 0},  // 2
    {"Antique Olive", "Antique_Olive", "Antique_Olive_Italic", 0, 400, 1},  // 3
    {"Antique Olive", "Antique_Olive", "Antique_Olive_Bold", 0, 700, 0},  // 4
    {"Arial", "Arial", "Arial", 0, 400, 0},  // 5
    {"Arial", "Arial", "Arial_Italic", 0, 400, 1},  // 6
    {"Arial", "Arial", "Arial_Bold", 0, 700, 0},  // 7
    {"Arial", "Arial", "Arial_Bold_Italic", 0, 700, 1},  // 8
    {"Clarendon Condensed", "Clarendon_Condensed", "Clarendon_Condensed_Bold", 0, 700, 0},  // 9
    {"Coronet", "Coronet", "Coronet", 0, 400, 1},  // 10
    {"Courier", "Courier", "Courier", 0, 400, 0},  // 11
    {"Courier", "Courier", "Courier_Italic", 0, 400, 1},  // 12
    {"Courier", "Courier", "Courier_Bold", 0, 700, 0},  // 13
    {"Courier", "Courier", "Courier_Bold_Italic", 0, 700, 1},  // 14
    {"Garamond", "Garamond", "Garamond_Antiqua", 0, 400, 0},  // 15
    {"Garamond", "Garamond", "Garamond_Kursiv", 0, 400, 1},  // 16
    {"Garamond", "Garamond", "Garamond_Halbfett", 0, 700, 0},  // 17
    {"Garamond", "Garamond", "Garamond_Kursiv_Halbfett", 0, 700, 1},  // 18
    {"Letter Gothic", "Letter_Gothic", "Letter_Gothic", 0, 400, 0},  // 19
    {"Letter Gothic", "Letter_Gothic", "Letter_Gothic_Italic", 0, 400, 1},  // 20
    {"Letter Gothic", "Letter_Gothic", "Letter_Gothic_Bold", 0, 700, 0},  // 21
    {"Marigold", "Marigold", "Marigold", 0, 400, 0},  // 22
    {"CG Omega", "CG_Omega", "CG_Omega", 0, 400, 0},  // 23
    {"CG Omega", "CG_Omega", "CG_Omega_Italic", 0, 400, 1},  // 24
    {"CG Omega", "CG_Omega", "CG_Omega_Bold", 0, 700, 0},  // 25
    {"CG Omega", "CG_Omega", "CG_Omega_Bold_Italic", 0, 700, 1},  // 26
    {"CG Times", "CG_Times", "CG_Times", 0, 400, 0},  // 27
    {"CG Times", "CG_Times", "CG_Times_Italic", 0, 400, 1},  // 28
    {"CG Times", "CG_Times", "CG_Times_Bold", 0, 700, 0},  // 29
    {"CG Times", "CG_Times", "CG_Times_Bold_Italic", 0, 700, 1},  // 30
    {"Times New Roman", "Times_New_Roman", "Times_New_Roman", 0, 400, 0},  // 31
    {"Times New Roman", "Times_New_Roman", "Times_New_Roman_Italic", 0, 400, 1},  // 32
    {"Times New Roman", "Times_New_Roman", "Times_New_Roman_Bold", 0, 700, 0},  // 33
    {"Times New Roman", "Times_New_Roman", "Times_New_Roman_Bold_Italic", 0, 700, 1},  // 34
    {"Univers", "Univers", "Univers_Medium", 0, 400, 0},  // 35
    {"Univers", "Univers", "Univers_Medium_Italic", 0, 400, 1},  // 36
    {"Univers", "Univers", "Univers_Bold", 0, 700, 0},  // 37
    {"Univers", "Univers", "Univers_Bold_Italic", 0, 700, 1},  // 38
    {"Univers Condensed", "Univers_Condensed", "Univers_Condensed_Medium", 0, 400, 0},  // 39
    {"Univers Condensed", "Univers_Condensed", "Univers_Condensed_Medium_Italic", 0, 400, 1},  // 40
    {"Univers Condensed", "Univers_Condensed", "Univers_Condensed_Bold", 0, 700, 0},  // 41
    {"Univers Condensed", "Univers_Condensed", "Univers_Condensed_Bold_Italic", 0, 700, 1},  // 42
    {"'Dark' Courier", "Courier", "'Dark'_Courier", 0, 400, 0},  // 43
    {"'Dark' Courier", "Courier", "'Dark'_Courier_Italic", 0, 400, 1},  // 44
    {"'Dark' Courier", "Courier", "'Dark'_Courier_Bold", 0, 700, 0},  // 45
    {"'Dark' Courier", "Courier", "'Dark'_Courier_Bold_Italic", 0, 700, 1},  // 46
    {"ITC Avant Garde Gothic", "ITC_Avant_Garde_Gothic", "AvantGarde-Book", 0, 400, 0},  // 47
    {"ITC Avant Garde Gothic", "ITC_Avant_Garde_Gothic", "AvantGarde-BookOblique", 0, 400, 1},  // 48
    {"ITC Avant Garde Gothic", "ITC_Avant_Garde_Gothic", "AvantGarde-Demi", 0, 700, 0},  // 49
    {"ITC Avant Garde Gothic", "ITC_Avant_Garde_Gothic", "AvantGarde-DemiOblique", 0, 700, 1},  // 50
    {"ITC Bookman", "ITC_Bookman", "Bookman-Light", 0, 400, 0},  // 51
    {"ITC Bookman", "ITC_Bookman", "Bookman-LightItalic", 0, 400, 1},  // 52
    {"ITC Bookman", "ITC_Bookman", "Bookman-Demi", 0, 700, 0},  // 53
    {"ITC Bookman", "ITC_Bookman", "Bookman-DemiItalic", 0, 700, 1},  // 54
    {"CourierPS", "CourierPS", "Courier", 0, 400, 0},  // 55
    {"CourierPS", "CourierPS", "Courier-Oblique", 0, 400, 1},  // 56
    {"CourierPS", "CourierPS", "Courier-Bold", 0, 700, 0},  // 57
    {"CourierPS", "CourierPS", "Courier-BoldOblique", 0, 700, 1},  // 58
    {"Helvetica", "Helvetica", "Helvetica", 0, 400, 0},  // 59
    {"Helvetica", "Helvetica", "Helvetica-Oblique", 0, 400, 1},  // 60
    {"Helvetica", "Helvetica", "Helvetica-Bold", 0, 700, 0},  // 61
    {"Helvetica", "Helvetica", "Helvetica-BoldOblique", 0, 700, 1},  // 62
    {"Helvetica Narrow", "Helvetica_Narrow", "Helvetica-Narrow", 0, 400, 0},  // 63
    {"Helvetica Narrow", "Helvetica_Narrow", "Helvetica-Narrow-Oblique", 0, 400, 1},  // 64
    {"Helvetica Narrow", "Helvetica_Narrow", "Helvetica-Narrow-Bold", 0, 700, 0},  // 65
    {"Helvetica Narrow", "Helvetica_Narrow", "Helvetica-Narrow-BoldOblique", 0, 700, 1},  // 66
    {"New Century Schoolbook", "New_Century_Schoolbook", "NewCenturySchlbk-Roman", 0, 400, 0},  // 67
    {"New Century Schoolbook", "New_Century_Schoolbook", "NewCenturySchlbk-Italic", 0, 400, 1},  // 68
    {"New Century Schoolbook", "New_Century_Schoolbook", "NewCenturySchlbk-Bold", 0, 700, 0},  // 69
    {"New Century Schoolbook", "New_Century_Schoolbook", "NewCenturySchlbk-BoldItalic", 0, 700, 1},  // 70
    {"Palatino", "Palatino", "Palatino-Roman", 0, 400, 0},  // 71
    {"Palatino", "Palatino", "Palatino-Italic", 0, 400, 1},  // 72
    {"Palatino", "Palatino", "Palatino-Bold", 0, 700, 0},  // 73
    {"Palatino", "Palatino", "Palatino-BoldItalic", 0, 700, 1},  // 74
    {"Times", "Times", "Times-Roman", 0, 400, 0},  // 75
    {"Times", "Times", "Times-Italic", 0, 400, 1},  // 76
    {"Times", "Times", "Times-Bold", 0, 700, 0},  // 77
    {"Times", "Times", "Times-BoldItalic", 0, 700, 1},  // 78
    {"ITC Zapf Chancery", "ITC_Zapf_Chancery", "ZapfChancery-MediumItalic", 0, 400, 1},  // 79
    {"ITC Zapf Dingbats", "ITC_Zapf_Dingbats", "ZapfDingbats", 2, 400, 0},  // 80
    {"Symbol", "Symbol", "Symbol", 2, 400, 0},  // 81
    {"SymbolPS", "SymbolPS", "Symbol", 2, 400, 0},  // 82
    {"Wingdings", "Wingdings", "Wingdings", 2, 400, 0},  // 83
    {"HGP\x96\xBE\x92\xA9L", "HGPMinchoL", "HGPMinchoL", 128, 400, 0},  // 84  // HGP明朝L
    {"HGP\x83S\x83V\x83""b\x83NB", "HGPGothicB", "HGPGothicB", 128, 400, 0},  // 85  // HGPゴシックB
    {"@HGP\x96\xBE\x92\xA9L", "HGPMinchoL", "HGPMinchoL", 128, 400, 0},  // 86  // @HGP明朝L
    {"@HGP\x83S\x83V\x83""b\x83NB", "HGPGothicB", "HGPGothicB", 128, 400, 0},  // 87  // @HGPゴシックB
    {"HG\x96\xBE\x92\xA9L", "HGMinchoL", "HGMinchoL", 128, 400, 0},  // 88  // HG明朝L
    {"HG\x83S\x83V\x83""b\x83NB", "HGGothicB", "HGGothicB", 128, 400, 0},  // 89  // HGゴシックB
    {"@HG\x96\xBE\x92\xA9L", "HGMinchoL", "HGMinchoL", 128, 400, 0},  // 90  // @HG明朝L
    {"@HG\x83S\x83V\x83""b\x83NB", "HGGothicB", "HGGothicB", 128, 400, 0},  // 91  // @HGゴシックB
    {nullptr, nullptr, nullptr, 0, 0, 0},
};

// Value i: the tangent of i tenths of a degree to four decimals; from 43.3
// degrees on some values lie slightly below it, by more toward 90 degrees.
const float kTangentTable[kTangentCount + 1] = {
    0.0f, 0.0017f, 0.0035f, 0.0052f, 0.007f, 0.0087f, 0.0105f, 0.0122f, 0.014f, 0.0157f,  // 0
    0.0175f, 0.0192f, 0.0209f, 0.0227f, 0.0244f, 0.0262f, 0.0279f, 0.0297f, 0.0314f, 0.0332f,  // 10
    0.0349f, 0.0367f, 0.0384f, 0.0402f, 0.0419f, 0.0437f, 0.0454f, 0.0472f, 0.0489f, 0.0507f,  // 20
    0.0524f, 0.0542f, 0.0559f, 0.0577f, 0.0594f, 0.0612f, 0.0629f, 0.0647f, 0.0664f, 0.0682f,  // 30
    0.0699f, 0.0717f, 0.0734f, 0.0752f, 0.0769f, 0.0787f, 0.0805f, 0.0822f, 0.084f, 0.0857f,  // 40
    0.0875f, 0.0892f, 0.091f, 0.0928f, 0.0945f, 0.0963f, 0.0981f, 0.0998f, 0.1016f, 0.1033f,  // 50
    0.1051f, 0.1069f, 0.1086f, 0.1104f, 0.1122f, 0.1139f, 0.1157f, 0.1175f, 0.1192f, 0.121f,  // 60
    0.1228f, 0.1246f, 0.1263f, 0.1281f, 0.1299f, 0.1317f, 0.1334f, 0.1352f, 0.137f, 0.1388f,  // 70
    0.1405f, 0.1423f, 0.1441f, 0.1459f, 0.1477f, 0.1495f, 0.1512f, 0.153f, 0.1548f, 0.1566f,  // 80
    0.1584f, 0.1602f, 0.162f, 0.1638f, 0.1655f, 0.1673f, 0.1691f, 0.1709f, 0.1727f, 0.1745f,  // 90
    0.1763f, 0.1781f, 0.1799f, 0.1817f, 0.1835f, 0.1853f, 0.1871f, 0.189f, 0.1908f, 0.1926f,  // 100
    0.1944f, 0.1962f, 0.198f, 0.1998f, 0.2016f, 0.2035f, 0.2053f, 0.2071f, 0.2089f, 0.2107f,  // 110
    0.2126f, 0.2144f, 0.2162f, 0.218f, 0.2199f, 0.2217f, 0.2235f, 0.2254f, 0.2272f, 0.229f,  // 120
    0.2309f, 0.2327f, 0.2345f, 0.2364f, 0.2382f, 0.2401f, 0.2419f, 0.2438f, 0.2456f, 0.2475f,  // 130
    0.2493f, 0.2512f, 0.253f, 0.2549f, 0.2568f, 0.2586f, 0.2605f, 0.2623f, 0.2642f, 0.2661f,  // 140
    0.2679f, 0.2698f, 0.2717f, 0.2736f, 0.2754f, 0.2773f, 0.2792f, 0.2811f, 0.283f, 0.2849f,  // 150
    0.2867f, 0.2886f, 0.2905f, 0.2924f, 0.2943f, 0.2962f, 0.2981f, 0.3f, 0.3019f, 0.3038f,  // 160
    0.3057f, 0.3076f, 0.3096f, 0.3115f, 0.3134f, 0.3153f, 0.3172f, 0.3191f, 0.3211f, 0.323f,  // 170
    0.3249f, 0.3269f, 0.3288f, 0.3307f, 0.3327f, 0.3346f, 0.3365f, 0.3385f, 0.3404f, 0.3424f,  // 180
    0.3443f, 0.3463f, 0.3482f, 0.3502f, 0.3522f, 0.3541f, 0.3561f, 0.3581f, 0.36f, 0.362f,  // 190
    0.364f, 0.3659f, 0.3679f, 0.3699f, 0.3719f, 0.3739f, 0.3759f, 0.3779f, 0.3799f, 0.3819f,  // 200
    0.3839f, 0.3859f, 0.3879f, 0.3899f, 0.3919f, 0.3939f, 0.3959f, 0.3979f, 0.4f, 0.402f,  // 210
    0.404f, 0.4061f, 0.4081f, 0.4101f, 0.4122f, 0.4142f, 0.4163f, 0.4183f, 0.4204f, 0.4224f,  // 220
    0.4245f, 0.4265f, 0.4286f, 0.4307f, 0.4327f, 0.4348f, 0.4369f, 0.439f, 0.4411f, 0.4431f,  // 230
    0.4452f, 0.4473f, 0.4494f, 0.4515f, 0.4536f, 0.4557f, 0.4578f, 0.4599f, 0.4621f, 0.4642f,  // 240
    0.4663f, 0.4684f, 0.4706f, 0.4727f, 0.4748f, 0.477f, 0.4791f, 0.4813f, 0.4834f, 0.4856f,  // 250
    0.4877f, 0.4899f, 0.4921f, 0.4942f, 0.4964f, 0.4986f, 0.5008f, 0.5029f, 0.5051f, 0.5073f,  // 260
    0.5095f, 0.5117f, 0.5139f, 0.5161f, 0.5184f, 0.5206f, 0.5228f, 0.525f, 0.5272f, 0.5295f,  // 270
    0.5317f, 0.534f, 0.5362f, 0.5384f, 0.5407f, 0.543f, 0.5452f, 0.5475f, 0.5498f, 0.552f,  // 280
    0.5543f, 0.5566f, 0.5589f, 0.5612f, 0.5635f, 0.5658f, 0.5681f, 0.5704f, 0.5727f, 0.575f,  // 290
    0.5774f, 0.5797f, 0.582f, 0.5844f, 0.5867f, 0.589f, 0.5914f, 0.5938f, 0.5961f, 0.5985f,  // 300
    0.6009f, 0.6032f, 0.6056f, 0.608f, 0.6104f, 0.6128f, 0.6152f, 0.6176f, 0.62f, 0.6224f,  // 310
    0.6249f, 0.6273f, 0.6297f, 0.6322f, 0.6346f, 0.6371f, 0.6395f, 0.642f, 0.6445f, 0.6469f,  // 320
    0.6494f, 0.6519f, 0.6544f, 0.6569f, 0.6594f, 0.6619f, 0.6644f, 0.6669f, 0.6694f, 0.672f,  // 330
    0.6745f, 0.6771f, 0.6796f, 0.6822f, 0.6847f, 0.6873f, 0.6899f, 0.6924f, 0.695f, 0.6976f,  // 340
    0.7002f, 0.7028f, 0.7054f, 0.708f, 0.7107f, 0.7133f, 0.7159f, 0.7186f, 0.7212f, 0.7239f,  // 350
    0.7265f, 0.7292f, 0.7319f, 0.7346f, 0.7373f, 0.74f, 0.7427f, 0.7454f, 0.7481f, 0.7508f,  // 360
    0.7536f, 0.7563f, 0.759f, 0.7618f, 0.7646f, 0.7673f, 0.7701f, 0.7729f, 0.7757f, 0.7785f,  // 370
    0.7813f, 0.7841f, 0.7869f, 0.7898f, 0.7926f, 0.7954f, 0.7983f, 0.8012f, 0.804f, 0.8069f,  // 380
    0.8098f, 0.8127f, 0.8156f, 0.8185f, 0.8214f, 0.8243f, 0.8273f, 0.8302f, 0.8332f, 0.8361f,  // 390
    0.8391f, 0.8421f, 0.8451f, 0.8481f, 0.8511f, 0.8541f, 0.8571f, 0.8601f, 0.8632f, 0.8662f,  // 400
    0.8693f, 0.8724f, 0.8754f, 0.8785f, 0.8816f, 0.8847f, 0.8878f, 0.891f, 0.8941f, 0.8972f,  // 410
    0.9004f, 0.9036f, 0.9067f, 0.9099f, 0.9131f, 0.9163f, 0.9195f, 0.9228f, 0.926f, 0.9293f,  // 420
    0.9325f, 0.9358f, 0.9391f, 0.9423f, 0.9456f, 0.949f, 0.9523f, 0.9556f, 0.959f, 0.9623f,  // 430
    0.9657f, 0.9691f, 0.9724f, 0.9758f, 0.9793f, 0.9827f, 0.9861f, 0.9896f, 0.993f, 0.9965f,  // 440
    1.0f, 1.0035f, 1.007f, 1.0105f, 1.014f, 1.0176f, 1.0212f, 1.0247f, 1.0283f, 1.0319f,  // 450
    1.0355f, 1.0391f, 1.0428f, 1.0464f, 1.0501f, 1.0538f, 1.0575f, 1.0612f, 1.0649f, 1.0686f,  // 460
    1.0724f, 1.0761f, 1.0799f, 1.0837f, 1.0875f, 1.0913f, 1.0951f, 1.099f, 1.1028f, 1.1067f,  // 470
    1.1106f, 1.1145f, 1.1184f, 1.1224f, 1.1263f, 1.1303f, 1.1343f, 1.1383f, 1.1423f, 1.1463f,  // 480
    1.1504f, 1.1544f, 1.1585f, 1.1626f, 1.1667f, 1.1708f, 1.175f, 1.1791f, 1.1833f, 1.1875f,  // 490
    1.1917f, 1.196f, 1.2002f, 1.2045f, 1.2088f, 1.2131f, 1.2174f, 1.2217f, 1.2261f, 1.2305f,  // 500
    1.2349f, 1.2393f, 1.2437f, 1.2482f, 1.2527f, 1.2572f, 1.2617f, 1.2662f, 1.2708f, 1.2753f,  // 510
    1.2799f, 1.2845f, 1.2892f, 1.2938f, 1.2985f, 1.3032f, 1.3079f, 1.3127f, 1.3174f, 1.3222f,  // 520
    1.327f, 1.3319f, 1.3367f, 1.3416f, 1.3465f, 1.3514f, 1.3563f, 1.3613f, 1.3663f, 1.3713f,  // 530
    1.3764f, 1.3814f, 1.3865f, 1.3916f, 1.3968f, 1.4019f, 1.4071f, 1.4123f, 1.4176f, 1.4228f,  // 540
    1.4281f, 1.4334f, 1.4388f, 1.4442f, 1.4496f, 1.455f, 1.4604f, 1.4659f, 1.4714f, 1.477f,  // 550
    1.4825f, 1.4881f, 1.4938f, 1.4994f, 1.5051f, 1.5108f, 1.5166f, 1.5223f, 1.5281f, 1.534f,  // 560
    1.5398f, 1.5457f, 1.5517f, 1.5576f, 1.5636f, 1.5697f, 1.5757f, 1.5818f, 1.5879f, 1.5941f,  // 570
    1.6003f, 1.6065f, 1.6128f, 1.6191f, 1.6254f, 1.6318f, 1.6382f, 1.6447f, 1.6512f, 1.6577f,  // 580
    1.6642f, 1.6708f, 1.6775f, 1.6842f, 1.6909f, 1.6976f, 1.7044f, 1.7113f, 1.7181f, 1.7251f,  // 590
    1.732f, 1.739f, 1.7461f, 1.7531f, 1.7603f, 1.7675f, 1.7747f, 1.7819f, 1.7892f, 1.7966f,  // 600
    1.804f, 1.8115f, 1.819f, 1.8265f, 1.8341f, 1.8417f, 1.8494f, 1.8572f, 1.8649f, 1.8728f,  // 610
    1.8807f, 1.8886f, 1.8966f, 1.9047f, 1.9128f, 1.9209f, 1.9291f, 1.9374f, 1.9457f, 1.9541f,  // 620
    1.9626f, 1.9711f, 1.9796f, 1.9882f, 1.9969f, 2.0056f, 2.0144f, 2.0233f, 2.0322f, 2.0412f,  // 630
    2.0503f, 2.0594f, 2.0685f, 2.0778f, 2.0871f, 2.0965f, 2.1059f, 2.1155f, 2.1251f, 2.1347f,  // 640
    2.1445f, 2.1543f, 2.1641f, 2.1741f, 2.1841f, 2.1942f, 2.2044f, 2.2147f, 2.225f, 2.2355f,  // 650
    2.246f, 2.2566f, 2.2672f, 2.278f, 2.2888f, 2.2998f, 2.3108f, 2.3219f, 2.3331f, 2.3444f,  // 660
    2.3558f, 2.3673f, 2.3788f, 2.3905f, 2.4023f, 2.4141f, 2.4261f, 2.4382f, 2.4504f, 2.4626f,  // 670
    2.475f, 2.4875f, 2.5001f, 2.5128f, 2.5256f, 2.5386f, 2.5516f, 2.5648f, 2.5781f, 2.5915f,  // 680
    2.605f, 2.6187f, 2.6324f, 2.6463f, 2.6604f, 2.6745f, 2.6888f, 2.7033f, 2.7178f, 2.7325f,  // 690
    2.7474f, 2.7624f, 2.7775f, 2.7928f, 2.8082f, 2.8238f, 2.8396f, 2.8555f, 2.8715f, 2.8877f,  // 700
    2.9041f, 2.9207f, 2.9374f, 2.9543f, 2.9713f, 2.9886f, 3.006f, 3.0236f, 3.0414f, 3.0594f,  // 710
    3.0776f, 3.0959f, 3.1145f, 3.1333f, 3.1523f, 3.1715f, 3.1909f, 3.2105f, 3.2303f, 3.2504f,  // 720
    3.2707f, 3.2913f, 3.312f, 3.333f, 3.3543f, 3.3758f, 3.3976f, 3.4196f, 3.4419f, 3.4644f,  // 730
    3.4873f, 3.5104f, 3.5338f, 3.5575f, 3.5814f, 3.6057f, 3.6303f, 3.6552f, 3.6804f, 3.706f,  // 740
    3.7319f, 3.7581f, 3.7847f, 3.8116f, 3.8389f, 3.8665f, 3.8946f, 3.923f, 3.9518f, 3.981f,  // 750
    4.0106f, 4.0406f, 4.0711f, 4.102f, 4.1333f, 4.1651f, 4.1973f, 4.2301f, 4.2633f, 4.297f,  // 760
    4.3312f, 4.366f, 4.4013f, 4.4371f, 4.4735f, 4.5105f, 4.548f, 4.5861f, 4.6249f, 4.6643f,  // 770
    4.7044f, 4.7451f, 4.7864f, 4.8285f, 4.8713f, 4.9149f, 4.9591f, 5.0042f, 5.05f, 5.0967f,  // 780
    5.1442f, 5.1926f, 5.2418f, 5.292f, 5.3431f, 5.3951f, 5.4482f, 5.5023f, 5.5574f, 5.6136f,  // 790
    5.6709f, 5.7293f, 5.789f, 5.8498f, 5.9119f, 5.9753f, 6.04f, 6.1062f, 6.1737f, 6.2427f,  // 800
    6.3132f, 6.3853f, 6.4591f, 6.5345f, 6.6116f, 6.6906f, 6.7714f, 6.8541f, 6.9389f, 7.0257f,  // 810
    7.1147f, 7.2059f, 7.2995f, 7.3954f, 7.4939f, 7.595f, 7.6988f, 7.8054f, 7.915f, 8.0276f,  // 820
    8.1435f, 8.2627f, 8.3853f, 8.5116f, 8.6418f, 8.7759f, 8.9142f, 9.0568f, 9.204f, 9.3561f,  // 830
    9.5132f, 9.6756f, 9.8435f, 10.0174f, 10.1974f, 10.384f, 10.5774f, 10.7781f, 10.9865f, 11.2031f,  // 840
    11.4283f, 11.6627f, 11.9068f, 12.1613f, 12.4268f, 12.704f, 12.9939f, 13.2972f, 13.6149f, 13.9481f,  // 850
    14.2979f, 14.6656f, 15.0527f, 15.4606f, 15.8911f, 16.3463f, 16.8281f, 17.3391f, 17.882f, 18.4599f,  // 860
    19.0762f, 19.735f, 20.4408f, 21.1988f, 22.0151f, 22.8966f, 23.8515f, 24.8894f, 26.0215f, 27.2613f,  // 870
    28.625f, 30.1322f, 31.8067f, 33.6779f, 35.783f, 38.1684f, 40.8944f, 44.0394f, 47.7081f, 52.0433f,  // 880
    57.245f, 63.6008f, 71.5441f, 81.7543f, 95.3631f, 114.4066f, 142.9524f, 190.4778f, 285.3392f, 568.4124f,  // 890
    0.0f,
};

// 92 fonts at indexes 0 to 91 plus the closing row of null pointers at index 92. The size comes
// from the declared bound, not from the rows written: with a row missing, the compiler fills the
// end with zeros and this check still passes, while a row too many does not compile. To add or
// remove a font, change the rows, kResidentFontCount and this number together. A row in the middle
// also shifts the index of every font after it, and with it the numbers at the line ends.
static_assert(sizeof(kResidentFontTable) / sizeof(kResidentFontTable[0]) == 93);
static_assert(sizeof(kTangentTable) / sizeof(kTangentTable[0]) == 901);
