#include "widgets/form/ExportGrid.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PrivateFiles.h"
#include "platform/Xlsx.h"

namespace exportgrid {
namespace {
QString& chosen() {
  static QString f;
  return f;
}
}  // namespace

QString folder() {
  if (!chosen().isEmpty()) return chosen();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}
void setFolder(const QString& f) { chosen() = f; }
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

const QString kCaption = QStringLiteral("导出Excel");

// The name the save dialog proposes: the title and today's date in the last folder used, with a
// number added while that name is taken, so a second export never offers the first one's file.
QString proposedPath(const QString& title) {
  QString base = title.trimmed();
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  for (QChar& ch : base)
    if (forbidden.contains(ch) || ch.unicode() < 32) ch = QLatin1Char('_');
  if (base.isEmpty()) base = QStringLiteral("导出");
  const QString stamp = Clock::today().toString(QStringLiteral("yyyyMMdd"));
  const QDir dir(exportgrid::folder());
  QString path = dir.filePath(QStringLiteral("%1-%2.xlsx").arg(base, stamp));
  for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
    path = dir.filePath(QStringLiteral("%1-%2-%3.xlsx").arg(base, stamp).arg(n));
  return path;
}

// The workbook as written into `path`. Returns an empty string or the reason it failed.
QString writeWorkbook(const QString& path, const QString& title, QAbstractItemView* grid, const ExportLines& lines) {
  xlsx::Writer sheet(path);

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
    // The headings stand even over an empty grid, so the workbook says what it would hold.
    int c = 1;
    for (int j : columns) sheet.text(row, c++, model->headerData(j, Qt::Horizontal, Qt::DisplayRole).toString());
    ++row;
    // A grid that fetches its rows as it scrolls exports all of them. The rows are read from the
    // model, so the grid's current row stays where the user left it.
    while (model->canFetchMore(grid->rootIndex())) model->fetchMore(grid->rootIndex());
    const int rows = model->rowCount(grid->rootIndex());
    for (int r = 0; r < rows; ++r) {
      if (rowHidden(grid, r)) continue;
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
      }
      ++row;
    }
  }
  ++row;

  // Footer lines: 10 opens a row in column 1, 11 and 12 go to columns 3 and 5 of the current row.
  if (!lines[10].isEmpty()) sheet.text(++row, 1, lines[10]);
  if (!lines[11].isEmpty()) sheet.text(row, 3, lines[11]);
  if (!lines[12].isEmpty()) sheet.text(row, 5, lines[12]);
  return sheet.close();
}

}  // namespace

void ExportGrid(const QString& title, QAbstractItemView* grid, const ExportLines& lines) {
  QString path = ui::chooseSaveFile(kCaption, QStringLiteral("Excel 工作簿 (*.xlsx)"), proposedPath(title));
  if (path.isEmpty()) return;   // cancelled
  // The dialog asked before replacing the name chosen; a suffix added here names another file.
  bool replace = true;
  if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
    path += QStringLiteral(".xlsx");
    replace = false;
  }
  auto fail = [](const QString& reason) { ui::msgBox(QStringLiteral("导出Excel失败：") + reason, kCaption); };

  WaitCursor wait;
  const QFileInfo target(path);
  if (!target.absoluteDir().exists())
    if (const QString refused = files::makePrivateFolder(target.absolutePath()); !refused.isEmpty()) return fail(refused);
  // The workbook is built in a private folder of its own (mode 0700, unpredictable name) and then
  // written to the chosen file with mode 0600, never through a link.
  QTemporaryDir work;
  if (!work.isValid()) return fail(work.errorString());
  const QString draft = work.filePath(QStringLiteral("book.xlsx"));
  // A workbook past the size limit is the chosen file's fault, not the draft's the person never sees.
  if (const QString error = writeWorkbook(draft, title, grid, lines); !error.isEmpty())
    return fail(QString(error).replace(QDir::toNativeSeparators(draft), QDir::toNativeSeparators(target.absoluteFilePath())));
  QFile built(draft);
  if (!built.open(QIODevice::ReadOnly)) return fail(built.errorString());
  const QByteArray bytes = built.readAll();
  built.close();
  if (const QString error = files::writePrivateFile(path, bytes, replace); !error.isEmpty()) return fail(error);

  exportgrid::setFolder(target.absolutePath());
  ui::msgBox(QStringLiteral("已导出到：") + QDir::toNativeSeparators(target.absoluteFilePath()), kCaption);
  ui::openExternal(QUrl::fromLocalFile(target.absoluteFilePath()));
}
