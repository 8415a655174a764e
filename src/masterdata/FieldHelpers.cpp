#include "masterdata/FieldHelpers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "widgets/form/Keys.h"

namespace fields {

namespace {
class Watcher : public QObject {
public:
  Watcher(QObject* parent, std::function<bool(QEvent*)> h) : QObject(parent), h_(std::move(h)) {}
  bool eventFilter(QObject*, QEvent* e) override { return h_(e); }

private:
  std::function<bool(QEvent*)> h_;
};
}  // namespace

void watch(QWidget* target, std::function<bool(QEvent*)> handler) {
  target->installEventFilter(new Watcher(target, std::move(handler)));
}

void onEnter(QWidget* target, std::function<void()> action) {
  watch(target, [action](QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (!keys::anyEnter(key)) return false;
    // Shift+Enter and the like are no Enter, and a combo must not take them as its own Enter either
    // (it would choose the entry typed).
    if (keys::plainEnter(key)) action();
    return true;
  });
}

void onFocusOut(QWidget* target, std::function<void()> action) {
  watch(target, [action](QEvent* e) {
    if (e->type() == QEvent::FocusOut) action();
    return false;
  });
}

// The combo itself holds the focus (its line edit forwards to it), so it is the one watched.
void trimOnFocusOut(QComboBox* combo) {
  onFocusOut(combo, [combo] { combo->setEditText(combo->currentText().trimmed()); });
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

void addPair(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span) {
  grid->addWidget(new QLabel(caption, field->parentWidget()), row, column);
  grid->addWidget(field, row, column + 1, 1, span);
}

void tabbedPage(QWidget* dialog, QLayout* top, QWidget* tabs, QLayout* buttons) {
  auto* body = new QHBoxLayout;
  body->addWidget(tabs, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(top);
  layout->addLayout(body);
}

}  // namespace fields
