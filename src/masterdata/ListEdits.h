#pragma once
// How a master list (suppliers, customers, employees) meets its edit and find dialogs: the list
// passes itself when it opens a dialog and gets the dialog's values back typed
// (widgets/form/EditDialog.h). An edit dialog adds a row itself and then hands it to the list to
// show; a change is handed over for the list to store.
#include "widgets/form/EditDialog.h"

namespace lists {

enum class EditMode { Add, Change };

// A row between the list and its edit dialog: its key (none when adding) and its columns.
template <class Columns>
struct EditValues {
  qlonglong id = -1;
  Columns fields;
};
template <class Columns>
using EditTarget = edits::Target<EditValues<Columns>, EditMode>;
template <class Columns>
using EditDialog = edits::Dialog<EditValues<Columns>, EditMode>;
template <class Columns>
using EditCaller = edits::Caller<EditValues<Columns>, EditMode>;

// The find dialog hands its fields back to run the search.
enum class FindMode { Search };
template <class Criteria>
using FindTarget = edits::Target<Criteria, FindMode>;
template <class Criteria>
using FindCaller = edits::Caller<Criteria, FindMode>;

}  // namespace lists
