#pragma once
// Scripted message boxes that also measure every print preview: how far its widest table or line
// reaches past the page's printable width (0 when everything fits; the engine rounds a table's
// width to whole units, so less than one unit counts as fitting).
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "support/ScriptedDriver.h"

namespace testing {

class PreviewDriver : public ScriptedDriver {
public:
  double overhang = 0;   // of the last preview, in the document's units

  void showReport(const QString& title, const QTextDocument& document) override {
    ScriptedDriver::showReport(title, document);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->documentSize();   // laid out in full
    double right = 0;
    QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    while (!frames.isEmpty()) {
      QTextFrame* f = frames.takeFirst();
      right = std::max(right, layout->frameBoundingRect(f).right());
      frames << f->childFrames();
    }
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
      if (QTextCursor(b).currentTable()) continue;   // inside its table's bounds
      const QRectF at = layout->blockBoundingRect(b);
      for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
        right = std::max(right, at.left() + b.layout()->lineAt(i).x() + b.layout()->lineAt(i).naturalTextWidth());
    }
    overhang = right - document.pageSize().width() < 1 ? 0 : right - document.pageSize().width();
  }
};

}  // namespace testing
