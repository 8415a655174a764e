#include "masterdata/ListOutput.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTextDocument>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "shell/AppState.h"
#include "shell/ExportGrid.h"
#include "shell/NumberFormat.h"

namespace lists {

namespace {
QString shown(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) return fmt::money(v.toDouble());
  return v.toString();
}
}  // namespace

QTableWidget* makeGrid(QWidget* parent, const QString& objectName) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(objectName);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setDefaultSectionSize(22);
  return grid;
}

void bindGrid(QTableWidget* grid, const db::Recordset& rows) {
  const QSignalBlocker block(grid);
  grid->clear();
  grid->setColumnCount(rows.fieldCount());
  grid->setHorizontalHeaderLabels(rows.fieldNames());
  grid->setRowCount(rows.recordCount());
  for (int r = 0; r < rows.recordCount(); ++r)
    for (int c = 0; c < rows.fieldCount(); ++c) grid->setItem(r, c, new QTableWidgetItem(shown(rows.row(r).at(c))));
  const int id = rows.fieldIndex(QStringLiteral("ID"));
  for (int c = 0; c < rows.fieldCount(); ++c) grid->setColumnHidden(c, c == id);
  if (rows.recordCount() > 0) grid->setCurrentCell(0, id == 0 ? 1 : 0);
}

void printCards(const QString& windowTitle, const QString& heading, const db::Recordset& rows,
                const QList<CardLine>& card) {
  QString html = QStringLiteral("<h2 align=\"center\">%1</h2>").arg(heading.toHtmlEscaped());
  for (int r = 0; r < rows.recordCount(); ++r) {
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                           "style=\"border-collapse:collapse; margin-bottom:8px\">");
    for (const CardLine& line : card) {
      html += QStringLiteral("<tr>");
      for (int i = 0; i < line.size(); ++i) {
        const CardField& f = line.at(i);
        if (f.bracketed) continue;
        QString value = rows.row(r).value(rows.fieldIndex(f.column)).toString().trimmed().toHtmlEscaped();
        if (i + 1 < line.size() && line.at(i + 1).bracketed)
          value += QStringLiteral("[") +
                   rows.row(r).value(rows.fieldIndex(line.at(i + 1).column)).toString().trimmed().toHtmlEscaped() +
                   QStringLiteral("]");
        html += QStringLiteral("<td width=\"12%\"><b>%1</b></td><td>%2</td>").arg(f.label.toHtmlEscaped(), value);
      }
      html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
  }
  html += QStringLiteral("<p>%1</p>").arg(Clock::dateText(Clock::today()));
  QTextDocument doc;
  doc.setHtml(html);
  ui::showReport(windowTitle, doc);
}

void exportList(const QString& title, QTableWidget* grid) {
  for (int i = 1; i <= 12; ++i) app::state().ExportLines[i].clear();
  ExportGrid(title, grid);
}

}  // namespace lists
