/*
 * Gives forms their named controls, combo lists, key filtering, stay-on-top windows and the
 * program's end. The combo fillers requery recordsets held by the session and move their cursors,
 * so whoever shares a recordset sees its position change. Typed keys pass from an event filter
 * through FilterKey, and EndProgram closes forms through the Forms registry before it queues the
 * quit.
 */
#include "widgets/form/FormUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

QLabel* controls::label(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* controls::button(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

void KeepOnTop(QWidget* form) {
  if (!form) return;
  // Both are read before the flag changes, because that change hides the window and can cost it
  // its place.
  const bool wasVisible = form->isVisible();
  const QRect geometry = form->geometry();
  form->setWindowFlag(Qt::WindowStaysOnTopHint, true);   // hides a visible window
  form->setGeometry(geometry);
  if (wasVisible) form->show();
}

namespace {

void fillTrimmedFirstColumn(db::Recordset& rs, QComboBox* combo) {
  rs.requery();
  // Cleared only after the requery, so a database error there leaves the old entries standing.
  combo->clear();
  if (rs.recordCount() == 0) return;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) combo->addItem(rs.value(0).toString().trimmed());
  rs.moveFirst();
}

}  // namespace

void FillSalesmanCombo(QComboBox* combo) {
  db::Recordset& rs = app::session().SalesmanRs;
  rs.requery();
  combo->clear();
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) combo->addItem(rs.text(QStringLiteral("员工名称")));
}

void FillWarehouseCombo(QComboBox* combo) { fillTrimmedFirstColumn(app::session().WarehouseRs, combo); }

void FillUnitCombo(QComboBox* combo) { fillTrimmedFirstColumn(app::session().UnitRs, combo); }

int FilterKey(int keyAscii, const QString& allowed) {
  const QString accepted = allowed.toUpper() + QChar(8);
  // With "0123456789." allowed, 53 ('5') comes back unchanged, while 97 ('a') beeps and gives 0,
  // as does a code that fits no single QChar.
  if (keyAscii > 0 && keyAscii <= 0xFFFF) {
    const QString key = QString(QChar(keyAscii)).toUpper();
    if (accepted.contains(key, Qt::CaseInsensitive)) return keyAscii;
  }
  ui::beep();
  return 0;
}

namespace {

class NumericFilter : public QObject {
public:
  NumericFilter(QObject* parent, const QString& allowed) : QObject(parent), allowed_(allowed) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
      if (c.unicode() < 0x20 && c.unicode() != 8) return false;   // Enter, Tab, shortcuts: not typing
      // One refused character swallows the whole key event, so its text goes in complete or not at
      // all.
      if (FilterKey(c.unicode(), allowed_) == 0) return true;
    }
    return false;
  }

private:
  QString allowed_;
};

int endCount = 0;

}  // namespace

void installNumericFilter(QLineEdit* edit, const QString& allowed) {
  // Text composed by an input method does not arrive as key presses, so the filter would miss it.
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->installEventFilter(new NumericFilter(edit, allowed));
}

void EndProgram(QWidget* closing) {
  ++endCount;
  // Forgotten first, so unloadAll does not find it by name and close it again.
  if (closing) Forms::forget(closing);
  Forms::unloadAll();
  // Queued, so a quit asked for before the event loop runs is not lost.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

int programEndCount() { return endCount; }

GridHeading gridHeading(const QString& section) {
  GridHeading h{section, Qt::AlignLeft};
  if (section.startsWith(QLatin1Char('>'))) h.align = Qt::AlignRight;
  if (section.startsWith(QLatin1Char('^'))) h.align = Qt::AlignHCenter;
  // Only the first mark goes: ">金额" becomes "金额" aligned right, and "<" is removed though left is
  // already the default.
  if (!section.isEmpty() && QStringLiteral("<>^").contains(section.at(0))) h.text.remove(0, 1);
  return h;
}
