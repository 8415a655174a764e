/*
 * Builds the parts that document windows share: the link bar, title and row buttons, the partner
 * list, the print step and the forwarding between a window and its numbered document. The widget
 * helpers create their controls as children of the form passed in. Printing first writes the
 * header row in the working database, then checks the layout for unbound figures, and only then
 * shows it. NumberedWindow and DatedPage work through pointers that the window must hand over
 * before their other methods are called.
 */
#include "widgets/document/DocumentFrame.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/document/DocumentKeys.h"
#include "widgets/form/DataEnvironment.h"

namespace docs {

namespace {

// The print link's picture, drawn here: no font has to carry a printer sign.
QIcon printerIcon(int size) {
  QPixmap p(size, size);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The picture is laid out on a 16-unit grid and scaled to the size asked for: at size 32 a unit
  // is 2 pixels, so the paper starts at (8, 3).
  const qreal u = size / 16.0;
  g.setPen(QPen(QColor(0x40, 0x40, 0x00), u));
  g.setBrush(Qt::white);
  g.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 4.5 * u));              // paper going in
  g.setBrush(QColor(0x80, 0x80, 0x60));
  g.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);   // body
  // Drawn last because the sheet (10 to 14.5 units down) overlaps the body (6 to 12).
  g.setBrush(Qt::white);
  g.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));               // printed sheet
  return QIcon(p);
}
}  // namespace

QPushButton* linkButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  // The link colour, and the frame that shows while the mouse is over it.
  b->setStyleSheet(QStringLiteral("QPushButton { color: #404000; border: 1px solid transparent; padding: 2px 6px; }"
                                  "QPushButton:hover { color: #0000ff; border: 1px solid #0000ff; }"));
  return b;
}

LinkBar buildLinkBar(QWidget* form, const QString& exportName) {
  LinkBar bar;
  // Created without a parent, unlike the buttons, so the caller has to place it in the form's
  // layout.
  bar.layout = new QHBoxLayout;
  bar.Image2 = linkButton(form, QStringLiteral("Image2"), QStringLiteral("◀"));
  bar.Label9 = linkButton(form, QStringLiteral("Label9"), QStringLiteral("     前单"));
  bar.Label10 = linkButton(form, QStringLiteral("Label10"), QStringLiteral("后单"));
  bar.Image3 = linkButton(form, QStringLiteral("Image3"), QStringLiteral("▶"));
  bar.Image1 = linkButton(form, QStringLiteral("Image1"), QString());
  bar.Image1->setIcon(printerIcon(bar.Image1->fontMetrics().height()));
  bar.Label11 = linkButton(form, QStringLiteral("Label11"), QStringLiteral("    打印"));
  bar.exportLink = linkButton(form, exportName, QStringLiteral("导出Excel"));
  bar.layout->addWidget(bar.Image2);
  bar.layout->addWidget(bar.Label9);
  bar.layout->addWidget(bar.Label10);
  bar.layout->addWidget(bar.Image3);
  bar.layout->addSpacing(12);
  bar.layout->addWidget(bar.Image1);
  bar.layout->addWidget(bar.Label11);
  bar.layout->addWidget(bar.exportLink);
  bar.layout->addStretch(1);
  return bar;
}

QPushButton* LinkBar::add(QWidget* form, const QString& name, const QString& caption) const {
  auto* b = linkButton(form, name, caption);
  // The index is looked up afresh on each call, so added links keep their order: the export link
  // starts at index 7, the first addition takes 7 and the second takes 8.
  layout->insertWidget(layout->indexOf(exportLink), b);
  return b;
}

bool readLines(const LineBuffer& buffer, QList<Line>& shown, QString* failure) {
  try {
    shown = buffer.lines();
    return true;
  } catch (const db::DbError& e) {
    // When reading throws, the assignment has not happened and `shown` may still hold the lines of
    // an earlier read.
    shown.clear();
    if (failure)
      *failure = e.text;
    else
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return false;
  }
}

QPushButton* addButton(QWidget* form, QBoxLayout* row, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, form);
  b->setObjectName(name);
  row->addWidget(b);
  return b;
}

QLabel* titleLabel(QWidget* form, const QString& text) {
  auto* l = new QLabel(text, form);
  l->setObjectName(QStringLiteral("Label1"));
  QFont big = l->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  l->setFont(big);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

void closeFrame(QWidget* form) {
  // The check goes by class name, so a form whose parent is any other widget is closed itself.
  QWidget* frame = form->parentWidget() && form->parentWidget()->inherits("QMdiSubWindow") ? form->parentWidget() : form;
  frame->close();
}

DocumentKeys& NumberedWindow::keepLifeIn(NumberedDocument& doc, QWidget* window) {
  // Only the address is kept, so `doc` must live as long as the window forwards calls to it; those
  // calls don't test for null.
  life_ = &doc;
  walker_ = new DocumentKeys(window);
  return *walker_;
}

// Needs keepLifeIn to have run. While the window is still hidden, the walker puts the focus off
// until it is shown.
void NumberedWindow::newDocumentShown() { walker_->focusFirstBox(); }

QDate DatedPage::shownDate() const { return date_->date(); }
QString DatedPage::shownNumber() const { return number_->text(); }
void DatedPage::showNumber(const QString& number) { number_->setText(number); }

void DatedPage::showPlace(const QDate& date, const QString& number) {
  {
    // Handlers connected to the date box don't run for this change. The number is set after the
    // block, so its handlers do run and already find the new date.
    const QSignalBlocker block(date_);
    date_->setDate(date);
  }
  number_->setText(number);
}

// The keyboard guard of the lists recognises the separator line by comparing with this text, so
// both must take it from here.
QString partnerSeparator() { return QStringLiteral("---------------------"); }

void fillPartnerList(QComboBox* list, const QString& query, const QString& newEntry) {
  list->clear();
  if (!newEntry.isEmpty()) list->addItems({newEntry, partnerSeparator()});
  if (!query.isEmpty()) {
    QSqlQuery q = app::mainConnection().select(query);
    while (q.next()) list->addItem(q.value(0).toString().trimmed());
  }
  // Qt selects the first item added to an empty list, which could be the new entry itself; this
  // leaves nothing chosen.
  list->setCurrentIndex(-1);
}

bool printThrough(const QString& headerTable, const QList<QPair<QString, QVariant>>& columns, const QString& layoutName) {
  try {
    db::Connection& work = app::tempConnection();
    QStringList sets, names, marks;
    QVariantList binds;
    // The three lists and the binds grow in step, so one set of values serves both statements.
    // Columns A and B give "A = ?, B = ?" for the update and "(A, B) values (?,?)" for the insert.
    for (const auto& [column, value] : columns) {
      sets << column + QStringLiteral(" = ?");
      names << column;
      marks << QStringLiteral("?");
      // A null value is stored as empty text.
      binds << (value.isNull() ? QVariant(QStringLiteral("")) : value);
    }
    // Table and column names come from the document's own fixed list.
    if (work.execute(QStringLiteral("update %1 set ").arg(headerTable) + sets.join(QStringLiteral(", ")), binds) == 0)
      work.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(headerTable, names.join(QStringLiteral(", ")), marks.join(QLatin1Char(','))),
                   binds);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, QStringLiteral("提示"));
    return false;
  }
  const QStringList blank = blankFigures(layoutName);
  if (!blank.isEmpty()) {
    // A release build logs the captions and still goes on to show the layout.
    qCritical("Document layout %s leaves blank: %s", qUtf8Printable(layoutName), qUtf8Printable(blank.join(QLatin1Char(' '))));
    Q_ASSERT_X(false, "docs::printThrough", "a document layout leaves its figures blank");
  }
  dataenv::show(layoutName);
  return true;
}

QStringList blankFigures(const QString& layoutName) {
  // An unknown layout counts as having no blanks, so printThrough carries on to show it.
  if (!dataenv::hasLayout(layoutName)) return {};
  const report::Layout layout = dataenv::layout(layoutName);
  QStringList blank;
  for (const report::Column& c : layout.columns)
    if (c.field.isEmpty()) blank << c.caption;
  // Unbound footer fields with other captions are passed over; only totals count.
  for (const report::Field& f : layout.footerFields)
    if (f.field.isEmpty() && f.caption.startsWith(QStringLiteral("合计"))) blank << f.caption;
  return blank;
}

}  // namespace docs
