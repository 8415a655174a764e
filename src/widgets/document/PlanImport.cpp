#include "widgets/document/PlanImport.h"

#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "widgets/document/LineBuffer.h"

namespace docs {

void importPlanLines(LineBuffer& buffer, const QList<PlanImportLine>& plan, const QStringList& cleared,
                     const std::function<Figure(double, double)>& sum) {
  const BufferLayout& b = buffer.layout();
  const QString code = b.column(LineRole::Code), name = b.column(LineRole::Name);
  db::Transaction tx(buffer.connection());
  QList<Line> rows = buffer.lines();
  const int n = plan.size();
  QHash<QString, QString> empty;
  for (const QString& c : cleared) empty.insert(c, QStringLiteral(""));
  for (int i = 0; i < n && i < rows.size(); ++i) {
    buffer.set(rows[i].id, empty);
    rows[i].values.insert(empty);
  }
  for (const PlanImportLine& p : plan) {
    int i = 0;
    bool merged = false;
    for (; i < n && i < rows.size(); ++i) {
      Line& r = rows[i];
      if (r.get(code).trimmed() == p.code) {
        // The line was written by this import: its quantity is the number the buffer holds.
        LineValues total;
        total.figures.insert(LineRole::Quantity, sum(buffer.heldNumber(r.id, LineRole::Quantity).value_or(0), p.quantity));
        buffer.set(r.id, total);
        merged = true;
        break;
      }
      if (r.get(name).trimmed().isEmpty()) break;
    }
    if (merged) continue;
    if (i >= rows.size()) {
      Line added;
      added.id = buffer.addBlank();
      rows << added;
      i = rows.size() - 1;
    }
    buffer.set(rows[i].id, p.values);
    rows[i].values.insert(p.values.texts);
  }
  tx.commit();
}

}  // namespace docs
