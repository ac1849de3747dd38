// The list settings of one settings object: six list objects in list-id
// order (4097 inter-sheet lists, 4098 form overlays, 4099 watermarks, 4100
// font substitution, 4101 fax cover sheet, 8198 user-defined papers). A slot
// is null when its list is switched off or could not be made.
#pragma once

struct ISListTable;
struct FormListTable;
struct WmListTable;
struct FontSubTable;
struct FaxCoverSettings;
struct UdPaperList;

struct ListGroup {
  ISListTable* interSheet;
  FormListTable* form;
  WmListTable* watermark;
  FontSubTable* fontSub;
  FaxCoverSettings* faxCover;
  UdPaperList* udPaper;
};
