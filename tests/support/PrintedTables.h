#pragma once
// The ruled tables of a print, as the tests read what the scripted driver was shown.
#include <QList>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace testing {

// Every table of the print's HTML in document order, each as its rows of cell texts (trimmed),
// the headings' row first.
inline QList<QList<QStringList>> printedTables(const QString& html) {
  QTextDocument printed;
  printed.setHtml(html);
  QList<QList<QStringList>> tables;
  QList<QTextFrame*> frames{printed.rootFrame()};
  while (!frames.isEmpty()) {
    QTextFrame* frame = frames.takeFirst();
    frames = frame->childFrames() + frames;
    auto* t = qobject_cast<QTextTable*>(frame);
    if (!t) continue;
    QList<QStringList> rows;
    for (int r = 0; r < t->rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < t->columns(); ++c) {
        QTextCursor cursor = t->cellAt(r, c).firstCursorPosition();
        cursor.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cells << cursor.selectedText().trimmed();
      }
      rows << cells;
    }
    tables << rows;
  }
  return tables;
}

// The print's line table: the first ruled table of three columns or more and a row under its
// headings; its headings, then every row with something in its first cell.
inline QList<QStringList> printedLineTable(const QString& html) {
  for (const QList<QStringList>& table : printedTables(html)) {
    if (table.size() < 2 || table.first().size() < 3) continue;
    QList<QStringList> rows{table.first()};
    for (qsizetype r = 1; r < table.size(); ++r)
      if (!table[r].first().isEmpty()) rows << table[r];
    return rows;
  }
  return {};
}

}  // namespace testing
