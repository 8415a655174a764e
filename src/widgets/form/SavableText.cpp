#include "widgets/form/SavableText.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/Dialogs.h"
#include "platform/TextCheck.h"

namespace savable {

namespace {

using textcheck::Lines;

// A caption without its mnemonic, its colon or the blanks that space its letters ("单　　号").
QString cleanCaption(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text)
    if (!ch.isSpace() && ch != u'&') out += ch;
  while (out.endsWith(u':') || out.endsWith(u'：')) out.chop(1);
  return out;
}

// The layout that holds `w` directly, and the item's index there.
QLayout* layoutHolding(QLayout* layout, const QWidget* w, int* index) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) {
      *index = i;
      return layout;
    }
    if (QLayout* found = layoutHolding(item->layout(), w, index)) return found;
  }
  return nullptr;
}

QString labelText(QWidget* w) {
  auto* label = qobject_cast<QLabel*>(w);
  return label ? cleanCaption(label->text()) : QString();
}

// The label the layout puts before `w`, or "".
QString layoutCaption(QWidget* w) {
  QWidget* parent = w->parentWidget();
  int index = -1;
  QLayout* layout = parent ? layoutHolding(parent->layout(), w, &index) : nullptr;
  if (!layout) return {};
  if (auto* form = qobject_cast<QFormLayout*>(layout)) return labelText(form->labelForField(w));
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    QLayoutItem* before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
    return before ? labelText(before->widget()) : QString();
  }
  QLayoutItem* before = index > 0 ? layout->itemAt(index - 1) : nullptr;
  return before ? labelText(before->widget()) : QString();
}

// Tells the person which box holds the character and returns false.
bool refuse(const QString& box) {
  ui::msgBox(textcheck::unsavableMessage(box), QStringLiteral("提示"));
  return false;
}

bool insideItemView(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

bool checkBox(QWidget* box, const QString& text, Lines lines) {
  const qsizetype at = textcheck::firstUnsavable(text, lines);
  if (at < 0) return true;
  box->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setSelection(int(at), 1);
  else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) combo->lineEdit()->setSelection(int(at), 1);
  return refuse(captionOf(box));
}

// The editable cells of a grid a person types into; read-only lists are not looked at.
bool checkCells(QAbstractItemView* view) {
  const QAbstractItemModel* model = view->model();
  if (!model || view->editTriggers() == QAbstractItemView::NoEditTriggers) return true;
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex index = model->index(row, column);
      if (!(model->flags(index) & Qt::ItemIsEditable)) continue;
      const QVariant value = model->data(index, Qt::EditRole);
      if (value.typeId() != QMetaType::QString) continue;
      if (textcheck::firstUnsavable(value.toString(), Lines::Single) < 0) continue;
      view->setCurrentIndex(index);
      view->setFocus();
      return refuse(cleanCaption(model->headerData(column, Qt::Horizontal).toString()));
    }
  return true;
}

}  // namespace

QString captionOf(QWidget* box) {
  const QWidget* window = box->window();
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy() == box) return cleanCaption(label->text());
  // A box inside a control of several parts (a list with a box laid over it) is named as the control.
  for (QWidget* w = box; w && w != window; w = w->parentWidget())
    if (const QString caption = layoutCaption(w); !caption.isEmpty()) return caption;
  return cleanCaption(box->accessibleName());
}

bool checkTexts(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Another window it owns (a picker, a dialog) saves nothing of this one's.
    if (w->window() != window || !w->isVisibleTo(window) || insideItemView(w, window)) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // A date's or a list's own box is looked at as that control, or not at all.
      if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())) continue;
      if (!checkBox(edit, edit->text(), Lines::Single)) return false;
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->isEditable() && !checkBox(combo, combo->currentText(), Lines::Single)) return false;
    } else if (auto* note = qobject_cast<QPlainTextEdit*>(w)) {
      if (!checkBox(note, note->toPlainText(), Lines::Multi)) return false;
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
      if (!checkBox(rich, rich->toPlainText(), Lines::Multi)) return false;
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w)) {
      if (!checkCells(view)) return false;
    }
  }
  return true;
}

bool checkDialog(QObject* dialog) {
  auto* window = qobject_cast<QWidget*>(dialog);
  return !window || checkTexts(window);
}

QString refusalOf(const QString& text, const QString& box) {
  return textcheck::firstUnsavable(text, Lines::Single) < 0 ? QString() : textcheck::unsavableMessage(cleanCaption(box));
}

}  // namespace savable
