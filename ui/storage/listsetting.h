// The list settings of a settings object: the dispatch by list id over the
// members of the six lists (lists.h for the five registry lists, the
// user-defined papers in settings/udpaper.h) and the operations of a whole
// ListGroup (settings/listgroup.h).
#pragma once
#include <cstdint>

#include "settings/listgroup.h"
#include "settings/regschema.h"
#include "ui/storage/regwalk.h"
#include "win/windef.h"

struct UiContext;

// Locates an item's field in the group's list object; the position's repeat
// indexes become the list's entry indexes. The member's result; 0 for an
// unknown list id.
int ListGetField(uint16_t item, uint16_t listId, const RegWalkPos* pos, uint8_t** addr, uint32_t* size,
                 uint16_t* type, ListGroup* group);
// The same for the GetValue members; -1 for an unknown list id.
int ListGetValue(uint16_t item, uint16_t listId, void* buf, uint32_t* sizeCell, uint16_t wantType,
                 const RegWalkPos* pos, uint8_t** addr, uint32_t* size, uint16_t* type, ListGroup* group);

// Walks one list object alone: a group holding only that object, filtered by
// its list id. 0 for a null object or printer name or an empty slice, or
// when a write did not write all of it; else 1.
int ListWalkOne(uint16_t listId, void* object, const SchemaSlice* slice, LPCWSTR printerName, int mode);

// A new group with every list that is switched on and could be made; null
// only when the group itself cannot be allocated.
ListGroup* ListGroupCreate(void);
// Frees every list and the group; clears the cell.
void ListGroupFree(ListGroup** group);
// Deep copy of every list into the target's own objects.
void ListGroupCopy(ListGroup* dst, const ListGroup* src);

// The five registry lists, each with its slice of the set, then the user
// papers from the printer data. 0 for a null group or set, else 1.
int ListsRegRead(ListGroup* group, const RegSchemaSet* set, LPCWSTR printerName, HANDLE printer);
// The five registry lists (the user papers are not written here), in one
// registry change: 1 when stored, 0 (nothing changed, the last error set) not.
int ListsRegWrite(ListGroup* group, const RegSchemaSet* set, LPCWSTR printerName);
// The factory content of the five registry lists, with the resource module
// loaded for their texts, in one registry change. 0 for a null set or when
// it was not stored, else 1.
int ListsWriteDefaults(const RegSchemaSet* set, LPCWSTR printerName);
// ListsRegRead / ListsRegWrite for a settings object; the read drops the
// stored paths the driver does not take (ConfineListPaths), the write also
// stores the user papers when CanWriteUdPapers allows it. 0 when the object or
// its group is missing, or (the write) when the lists or a user paper were not
// stored (the last error set).
int ListGroupRegRead(UiContext* ctx);
int ListGroupRegWrite(UiContext* ctx);
// What a sheet's Apply stores: the printer key cleaned of everything but its
// kept subkeys (RegCleanPrinterKey) and the lists written, in one registry
// change, and the user papers; 0 (the old lists kept, the last error set)
// when it was not stored.
int ListGroupRegReplace(UiContext* ctx);

// The schema creators and their releases in list order, for the run-time
// tables of a settings object (the settings-file key table is left as it is).
void ListSchemaSources(RuntimeTableSources* src);
// A schema set of the six lists alone, for readers without a settings object;
// free it with FreeListSchemaSet.
void CreateListSchemaSet(RegSchemaSet* set);
void FreeListSchemaSet(RegSchemaSet* set);

// Size and name of user paper n (1..10): the factory values first, then the
// stored entry of the printer. 0 when the list cannot be made or the read
// fails (the factory values stay), or for a paper number outside 1..10.
// nameBytes: size of the name buffer in bytes.
int UdPaperReadEntry(HANDLE printer, int n, uint32_t* width, uint32_t* length, LPWSTR name, uint32_t nameBytes);
