#pragma once
// A document as the services see it: its header and its lines as plain values. The forms map
// their boxes and their line buffer to these; the services never read a form's column names.
#include <QDate>
#include <QString>
#include <optional>

namespace docs {

struct DocumentLine {
  qint64 id = 0;                  // the buffer line's ID; 0 when the line came from elsewhere
  QString code, name, category, attribute, unit;
  std::optional<double> count;    // 件数 in the document's counting unit; empty when not entered
  double quantity = 0;            // in the goods' base unit
  bool quantityIsNumber = true;   // false: the quantity as kept was no number (quantity is then 0)
  double price = 0;
  double amount = 0;
  QString process, warehouse;
  QString source;                 // number of the document the line was copied from, as stored there
  qint64 sourceLine = 0;          // ID of that document's line, 0 when unknown
  QString remark;

  bool hasGoods() const { return !name.trimmed().isEmpty(); }
  bool hasCode() const { return !code.trimmed().isEmpty(); }
  // A line counts when it has both a goods code and a name (check pass, post pass, rows written, totals).
  bool counts() const { return hasCode() && hasGoods(); }
};

// The header every document shares. Texts are as shown on the form (untrimmed); each service
// trims where its rows are stored trimmed.
struct DocumentHeader {
  QDate date;
  QString partner;     // supplier or customer
  QString warehouse;
  QString salesman;
  QString unit;        // the counting unit of 件数 (danwei)
  QString operatorName;
  QString number = {}; // set by the save once the number is settled
};

}  // namespace docs
