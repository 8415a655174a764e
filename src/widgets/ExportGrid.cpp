#include "widgets/ExportGrid.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Xlsx.h"
#include "core/AppState.h"

namespace exportgrid {
namespace {
QString& chosen() {
  static QString f;
  return f;
}
}  // namespace

QString folder() {
  return chosen().isEmpty() ? QDir::temp().filePath(QStringLiteral("lorvan-export")) : chosen();
}
void setFolder(const QString& f) { chosen() = f; }
void clearLines() {
  for (int i = 1; i <= 12; ++i) app::state().ExportLines[i].clear();
}
}  // namespace exportgrid

namespace {

struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

QHeaderView* columnHeader(QAbstractItemView* grid) {
  if (auto* t = qobject_cast<QTableView*>(grid)) return t->horizontalHeader();
  if (auto* t = qobject_cast<QTreeView*>(grid)) return t->header();
  return nullptr;
}

bool rowHidden(QAbstractItemView* grid, int row) {
  if (auto* t = qobject_cast<QTableView*>(grid)) return t->isRowHidden(row);
  if (auto* t = qobject_cast<QTreeView*>(grid)) return t->isRowHidden(row, grid->rootIndex());
  return false;
}

// A new file in the export folder: a second export of the same grid opens a second workbook.
QString newWorkbookPath(const QString& title) {
  QString base = title.trimmed();
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  for (QChar& ch : base)
    if (forbidden.contains(ch) || ch.unicode() < 32) ch = QLatin1Char('_');
  if (base.isEmpty()) base = QStringLiteral("导出");
  const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  const QDir dir(exportgrid::folder());
  QString path = dir.filePath(QStringLiteral("%1-%2.xlsx").arg(base, stamp));
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1-%2-%3.xlsx").arg(base, stamp).arg(n));
  return path;
}

}  // namespace

void ExportGrid(const QString& title, QAbstractItemView* grid) {
  WaitCursor wait;
  const QString folder = exportgrid::folder();
  if (!QDir().mkpath(folder)) {
    ui::msgBox(QStringLiteral("导出Excel失败：无法建立文件夹 ") + QDir::toNativeSeparators(folder), QStringLiteral("导出Excel"));
    return;
  }
  const QString path = newWorkbookPath(title);
  xlsx::Writer sheet(path);
  const QString* lines = app::state().ExportLines;

  sheet.text(1, 4, title);
  int row = 2;
  // Header lines 1 to 9 sit three to a row, in columns 1, 3 and 5; an empty first line of a
  // group opens no row, so the rest of its group lands in the row before.
  for (int i = 1, position = 1; i <= 9; ++i, position = position % 3 + 1) {
    if (lines[i].isEmpty()) continue;
    if (position == 1) {
      ++row;
      sheet.text(row, 1, lines[i]);
    } else {
      sheet.text(row, position == 2 ? 3 : 5, lines[i]);
    }
  }
  ++row;

  QAbstractItemModel* model = grid ? grid->model() : nullptr;
  if (model) {
    QHeaderView* header = columnHeader(grid);
    QList<int> columns;
    for (int j = 0; j < model->columnCount(grid->rootIndex()); ++j)
      if (!header || (!header->isSectionHidden(j) && header->sectionSize(j) > 0)) columns << j;
    // A grid that fetches its rows as it scrolls exports all of them.
    while (model->canFetchMore(grid->rootIndex())) model->fetchMore(grid->rootIndex());
    QModelIndex last;
    const int rows = model->rowCount(grid->rootIndex());
    bool headed = false;
    for (int r = 0; r < rows; ++r) {
      if (rowHidden(grid, r)) continue;
      if (!headed) {
        int c = 1;
        for (int j : columns) sheet.text(row, c++, model->headerData(j, Qt::Horizontal, Qt::DisplayRole).toString());
        ++row;
        headed = true;
      }
      int c = 1;
      for (int j : columns) {
        const QModelIndex idx = model->index(r, j, grid->rootIndex());
        // A cell that holds a number is written as one, in the pattern the grid shows it in;
        // anything else as the text the grid shows.
        QVariant value = model->data(idx, exportgrid::ValueRole);
        if (!xlsx::isNumber(value)) value = model->data(idx, Qt::EditRole);
        if (xlsx::isNumber(value))
          sheet.number(row, c++, value.toDouble(), model->data(idx, exportgrid::PatternRole).toString());
        else
          sheet.text(row, c++, model->data(idx, Qt::DisplayRole).toString());
        last = idx;
      }
      ++row;
    }
    if (last.isValid()) grid->setCurrentIndex(last);
  }
  ++row;

  // Footer lines: 10 opens a row in column 1, 11 and 12 go to columns 3 and 5 of the current row.
  if (!lines[10].isEmpty()) sheet.text(++row, 1, lines[10]);
  if (!lines[11].isEmpty()) sheet.text(row, 3, lines[11]);
  if (!lines[12].isEmpty()) sheet.text(row, 5, lines[12]);

  const QString error = sheet.close();
  if (!error.isEmpty()) {
    QFile::remove(path);
    ui::msgBox(QStringLiteral("导出Excel失败：") + error, QStringLiteral("导出Excel"));
    return;
  }
  ui::msgBox(QStringLiteral("已导出到：") + QDir::toNativeSeparators(path), QStringLiteral("导出Excel"));
  ui::openExternal(QUrl::fromLocalFile(path));
}
