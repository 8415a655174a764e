#pragma once
// The one-name edit dialogs of the master lists (processes, goods categories, regions, units):
// their modes and the values their lists and dialogs hand each other, in the one list/dialog
// pattern of widgets/form/EditDialog.h.
#include <QString>

#include "widgets/form/EditDialog.h"

// A name as the dialog shows it and hands it back.
struct NameEntry {
  QString name;
};

// The process list `Gonxudy` and its dialog `GonxuEdit`: add stays open for the next name.
enum class ProcessEditMode { Add, Rename };
using ProcessEditTarget = edits::Target<NameEntry, ProcessEditMode>;
using ProcessEditDialog = edits::Dialog<NameEntry, ProcessEditMode>;

// A tree of names (goods categories `HPleibie`/`HPlbEd`, regions `DiQuzl`/`DequEdit`): a new top
// node, a new node under the chosen one, or the chosen one renamed.
enum class TreeEditMode { Top, Child, Rename };
struct TreeEntry {
  QString name;     // what the box holds
  QString chosen;   // the chosen node, shown over the box for Child and Rename
};
using TreeEditTarget = edits::Target<TreeEntry, TreeEditMode>;
using TreeEditDialog = edits::Dialog<TreeEntry, TreeEditMode>;

// The unit list `CYdanwei` and the unit face of `CydwE`: add only, the dialog stays open.
enum class UnitEditMode { Add };
using UnitEditTarget = edits::Target<NameEntry, UnitEditMode>;
using UnitEditDialog = edits::Dialog<NameEntry, UnitEditMode>;

// The caption over a tree dialog's box: the chosen node, marked as the parent or as the one renamed.
inline QString treeFrameTitle(TreeEditMode mode, const QString& chosen) {
  switch (mode) {
    case TreeEditMode::Child:
      return QStringLiteral("  ◢") + chosen;
    case TreeEditMode::Rename:
      return QStringLiteral("  ▼") + chosen;
    case TreeEditMode::Top:
      break;
  }
  return {};
}
