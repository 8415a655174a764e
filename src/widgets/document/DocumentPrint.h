#pragma once
// The printed document: the company above the title, the header fields, the goods lines in the
// columns and widths the document gives, and the footer fields.
#include <QList>
#include <QString>
#include <optional>

#include "platform/Report.h"

namespace docs {

// One printed column of the lines: the line's field, its width in twips, and its caption where
// that is not the field's name. Without a caption the 件数 column is headed by the counting unit
// printed; without an alignment units are centred and figures right-aligned.
struct PrintColumn {
  QString field;
  int width = 0;
  QString caption = {};
  std::optional<report::Align> align = {};
};

QList<report::Column> printColumns(const QList<PrintColumn>& columns);

// A document's print (no page footer: the document ends at its footer fields).
report::Layout documentPrint(const QString& name, const QString& caption, const QString& title,
                             const QList<report::Field>& header, const QList<PrintColumn>& columns,
                             const QList<report::Field>& footer);

}  // namespace docs
