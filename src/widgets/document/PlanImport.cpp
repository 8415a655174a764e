#include "widgets/document/PlanImport.h"

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "widgets/document/LineBuffer.h"

namespace docs {

void importPlanLines(LineBuffer& buffer, const QList<PlanImportLine>& plan, const QStringList& cleared,
                     const std::function<QString(double, double)>& sum) {
  const BufferLayout& b = buffer.layout();
  const QString code = b.column(LineRole::Code), name = b.column(LineRole::Name), quantity = b.column(LineRole::Quantity);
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
        const QString total = sum(fmt::toNumber(r.get(quantity)), p.quantity);
        buffer.set(r.id, {{quantity, total}});
        r.values[quantity] = total;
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
    rows[i].values.insert(p.values);
  }
  tx.commit();
}

}  // namespace docs
