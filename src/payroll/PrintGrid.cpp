#include "payroll/PrintGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include "core/NumberFormat.h"
#include "platform/Dialogs.h"
#include "platform/PagePrinter.h"
#include "platform/Twips.h"

namespace payroll {

GridPrintout gridContents(const QTableView* grid) {
  GridPrintout p;
  const QAbstractItemModel* m = grid->model();
  const QHeaderView* h = grid->horizontalHeader();
  for (int c = 0; m && c < m->columnCount(); ++c) {
    p.captions << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    p.widths << (grid->isColumnHidden(c) ? 0 : twips::fromPixels(h->sectionSize(c)));
  }
  for (int r = 0; m && r < m->rowCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < m->columnCount(); ++c) row << m->data(m->index(r, c), Qt::EditRole);
    p.rows << row;
  }
  return p;
}

QString printedText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return fmt::plainText(v.toDouble());
    default:
      return v.toString();
  }
}

namespace {

bool printPages(printer::Surface& s, const GridPrintout& p) {
  QList<int> xs;
  for (int n : p.printed) {
    int x = 800;
    for (int c = 0; c < n; ++c) x += p.widths.value(c);
    xs << x;
  }
  const QString period = QStringLiteral("日期：") + p.from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("  至  ") +
                         p.to.toString(QStringLiteral("yyyy/MM/dd"));
  const QString underline(25, QLatin1Char('_'));
  if (!s.pageSize(25000, 25000)) return false;
  int onPage = 0, base = 0;
  for (const QVariantList& row : p.rows) {
    if (onPage == p.recordsPerPage) {
      if (!s.newPage() || !s.pageSize(25000, 25000)) return false;
      onPage = 0;
      base = 0;
    }
    if (onPage == 0) {
      if (!s.text(p.titleX, base + 800, p.title, 16, true) || !s.text(7000, base + 1600, period, 10, false)) return false;
      base += 1600;
      for (int i = 0; i < xs.size(); ++i)
        if (!s.text(xs[i], base + 400, p.captions.value(p.printed[i]), 10, false)) return false;
      base += 200;
      for (int x : xs)
        if (!s.text(x, base + 400, underline, 10, false)) return false;
    }
    base += 400;
    ++onPage;
    for (int i = 0; i < xs.size(); ++i) {
      const QString t = printedText(row.value(p.printed[i]));
      if (!t.isEmpty() && !s.text(xs[i], base + 400, t, 10, false)) return false;
    }
  }
  return s.end();
}

}  // namespace

void PrintGrid(const GridPrintout& p) {
  if (p.rows.isEmpty()) return;
  std::unique_ptr<printer::Surface> s = printer::openDefault();
  if (!s || !printPages(*s, p)) ui::msgBox(QStringLiteral("送入打印机发生意外或调整过大！"), QStringLiteral("错误"));
}

}  // namespace payroll
