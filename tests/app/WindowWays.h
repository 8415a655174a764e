#pragma once
// The keyboard tests' way to every dialog: each window of the desk opened as a person opens it, and
// what the business database holds before and after a key.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>

#include "app/LoggedInDesk.h"
#include "widgets/form/DialogKeys.h"

namespace testing {

// What the business database holds, every row of every table, as one digest.
inline QByteArray contents(db::Connection& business) {
  QCryptographicHash digest(QCryptographicHash::Sha1);
  QStringList tables = business.database().tables();
  tables.sort();
  for (const QString& table : tables) {
    QSqlQuery q = business.select(QStringLiteral("select * from ") +
                                  business.database().driver()->escapeIdentifier(table, QSqlDriver::TableName));
    QStringList rows;
    while (q.next()) {
      QStringList row;
      for (int c = 0; c < q.record().count(); ++c) row << q.value(c).toString();
      rows << row.join(QChar(0x1f));
    }
    rows.sort();   // an engine may hand unchanged rows back in another order
    digest.addData((table + QLatin1Char('\n') + rows.join(QLatin1Char('\n'))).toUtf8());
  }
  return digest.result();
}

inline QStringList openForms() {
  QStringList open;
  for (const QString& name : Forms::registeredForms())
    if (Forms::find(name)) open << name;
  return open;
}

// Closes every window but those of `keep` (what the login opened) and forgets what they said.
inline void closeAllBut(const QStringList& keep, LoggedIn& fx) {
  for (const QString& name : openForms())
    if (!keep.contains(name)) Forms::unload(name);
  settle();
  fx.driver.clear();
  fx.driver.answers.clear();
}

// A button's caption without its spacing.
inline QString bare(const QPushButton* b) { return b->text().remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}&]"))); }

inline bool hasButton(QWidget* window, const QString& caption) {
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isVisible() && bare(b) == caption) return true;
  return false;
}

inline QList<QPushButton*> buttonsOf(QWidget* window) {
  QList<QPushButton*> own;
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->window() == window->window()) own << b;
  return own;
}

// The control a key typed in a box reaches: a combo or a date box for its text part.
inline QWidget* boxOf(QWidget* w) {
  QWidget* outer = w ? w->parentWidget() : nullptr;
  return qobject_cast<QComboBox*>(outer) || qobject_cast<QAbstractSpinBox*>(outer) ? outer : w;
}

// What a person types or chooses a value in, in the window's tab order: shown, enabled, reached by
// Tab and not read-only.
inline QList<QWidget*> boxesOf(QWidget* window) {
  QList<QWidget*> boxes;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    if (!window->isAncestorOf(w) || boxOf(w) != w || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
      continue;
    auto* line = qobject_cast<QLineEdit*>(w);
    auto* spin = qobject_cast<QAbstractSpinBox*>(w);
    auto* text = qobject_cast<QPlainTextEdit*>(w);
    auto* rich = qobject_cast<QTextEdit*>(w);
    if ((line && !line->isReadOnly()) || (spin && !spin->isReadOnly()) || (text && !text->isReadOnly()) || (rich && !rich->isReadOnly()) ||
        qobject_cast<QComboBox*>(w))
      boxes << w;
  }
  return boxes;
}

// Boxes whose Enter is their form's own: a finder's box finds, the goods chooser's category
// refreshes its list, a document chooser's 至 lists its documents and goes to the list, and the
// warehouse and process dialogs walk on themselves and confirm from their last box. An empty list:
// every box of the form. A multi-line box takes Enter as a new line.
inline bool keepsItsEnter(const QString& form, const QWidget* box) {
  if (qobject_cast<const QPlainTextEdit*>(box) || qobject_cast<const QTextEdit*>(box)) return true;
  static const QHash<QString, QStringList> own{
      {QStringLiteral("FindKehu"), {}},   {QStringLiteral("GysFind"), {}},
      {QStringLiteral("Ygfind"), {QStringLiteral("Text1"), QStringLiteral("Text2")}},
      {QStringLiteral("Find_KC"), {QStringLiteral("Text1"), QStringLiteral("Text2")}},
      {QStringLiteral("RziSea"), {QStringLiteral("Text3")}},
      {QStringLiteral("xianzehp"), {QStringLiteral("Combo1")}},
      {QStringLiteral("Seldd"), {QStringLiteral("DTPicker2")}},   {QStringLiteral("SelXsdd"), {QStringLiteral("DTPicker2")}},
      {QStringLiteral("TH_sel_dan"), {QStringLiteral("DTPicker2")}}, {QStringLiteral("XS_sel_dan"), {QStringLiteral("DTPicker2")}},
      {QStringLiteral("lorvan_edit"), {QStringLiteral("Text1"), QStringLiteral("Text2")}},
      {QStringLiteral("GonxuEdit"), {QStringLiteral("Text2")}},
  };
  const auto boxes = own.constFind(form);
  return boxes != own.constEnd() && (boxes->isEmpty() || boxes->contains(box->objectName()));
}

// How a person opens a dialog: by itself (`list` empty), or from a list's button that adds or
// changes a row.
struct WayIn {
  QString list, opener, dialog;
  QString describe() const { return list.isEmpty() ? dialog : list + QStringLiteral(".") + opener + QStringLiteral(" → ") + dialog; }
};

inline QPointer<QWidget> open(const WayIn& way) {
  if (way.list.isEmpty()) {
    QPointer<QWidget> d = Forms::show(way.dialog);
    settle();
    return d;
  }
  click(Forms::show(way.list), way.opener);
  settle();
  return Forms::find(way.dialog);
}

// Every dialog and how it opens: each dialog a list opens from its buttons that add or change a
// row (新增, 添加, 增加…, 修改…, 更改…), and by itself each other registered dialog and each window
// of the work area that is a dialog (确定 beside 取消 or 关闭).
inline QList<WayIn> waysIn(LoggedIn& fx, const QStringList& keep) {
  QList<WayIn> ways;
  QList<QPair<QString, QString>> openers;
  for (const QString& name : Forms::registeredForms()) {
    const Forms::Kind kind = Forms::kindOf(name);
    if (kind == Forms::Kind::Window || keep.contains(name)) continue;
    QPointer<QWidget> w = Forms::show(name);
    settle();
    if (w && w->isVisible()) {
      if (kind == Forms::Kind::Dialog || (dialogkeys::cancelButton(w) && hasButton(w, QStringLiteral("确定"))))
        ways << WayIn{{}, {}, name};
      else
        for (QPushButton* b : buttonsOf(w))
          for (const char* adds : {"新增", "添加", "增加", "修改", "更改"})
            if (b->isVisible() && b->isEnabled() && bare(b).startsWith(QString::fromUtf8(adds))) openers << qMakePair(name, b->objectName());
    }
    closeAllBut(keep, fx);
  }
  for (const auto& [list, opener] : openers) {
    WayIn way{list, opener, {}};
    open(way);
    for (const QString& name : openForms()) {
      QWidget* d = Forms::find(name);
      if (!keep.contains(name) && name != list && d->isVisible() && dialogkeys::cancelButton(d)) {
        way.dialog = name;
        ways << way;
        break;
      }
    }
    closeAllBut(keep, fx);
  }
  // A dialog its list opens is tried as the list opens it, with the list to store into.
  QSet<QString> fromLists;
  for (const WayIn& way : ways)
    if (!way.list.isEmpty()) fromLists << way.dialog;
  ways.removeIf([&fromLists](const WayIn& way) { return way.list.isEmpty() && fromLists.contains(way.dialog); });
  return ways;
}

}  // namespace testing
