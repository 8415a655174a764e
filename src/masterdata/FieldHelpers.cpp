#include "masterdata/FieldHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace fields {

namespace {

class TrimOnFocusOut : public QObject {
public:
  TrimOnFocusOut(QComboBox* combo) : QObject(combo), combo_(combo) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) combo_->setEditText(combo_->currentText().trimmed());
    return false;
  }

private:
  QComboBox* combo_;
};

}  // namespace

void trimOnFocusOut(QComboBox* combo) {
  if (combo->lineEdit()) combo->lineEdit()->installEventFilter(new TrimOnFocusOut(combo));
}

void limitLength(QPlainTextEdit* edit, int maxLength) {
  if (maxLength <= 0) return;
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
    const QString t = edit->toPlainText();
    if (t.size() <= maxLength) return;
    const QSignalBlocker block(edit);
    edit->setPlainText(t.left(maxLength));
    edit->moveCursor(QTextCursor::End);
  });
}

}  // namespace fields
