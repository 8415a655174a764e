#include "widgets/form/ChoiceField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "widgets/form/Keys.h"

namespace {

constexpr int kArrowWidth = 22;   // the list's drop-down button beside the box

// A list that refills itself when it opens.
class RefillingCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> refill;
  std::function<void()> closed;   // the open list went away, chosen from or not

  void hidePopup() override {
    QComboBox::hidePopup();
    if (closed) closed();
  }

  void showPopup() override {
    if (refill) {
      const QString shown = isEditable() ? currentText() : QString();
      refill();
      if (isEditable()) setEditText(shown);
    }
    QComboBox::showPopup();
  }
};

}  // namespace

ChoiceField::ChoiceField(QWidget* parent, const QString& comboName, const QString& boxName, bool typeable)
    : QWidget(parent), typeable_(typeable && !boxName.isEmpty()) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  combo_ = new RefillingCombo(this);
  combo_->setObjectName(comboName);
  combo_->setMinimumWidth(160);
  layout->addWidget(combo_, 0, 0);
  if (boxName.isEmpty()) {
    combo_->setEditable(true);
    return;
  }
  box_ = new QLineEdit(this);
  box_->setObjectName(boxName);
  box_->setReadOnly(!typeable_);
  if (typeable_) {
    auto* completer = new QCompleter(combo_->model(), box_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    box_->setCompleter(completer);
    // The list opened from the box gives the focus back to it, where the keys walk on.
    static_cast<RefillingCombo*>(combo_)->closed = [this] {
      if (combo_->hasFocus()) box_->setFocus(Qt::OtherFocusReason);
    };
  } else {
    box_->setCursor(Qt::ArrowCursor);
  }
  layout->addWidget(box_, 0, 0);
  layout->setColumnMinimumWidth(0, 160);
  box_->setContentsMargins(0, 0, kArrowWidth, 0);   // the list's drop-down button shows beside the box
  box_->raise();
  box_->installEventFilter(this);
}

QString ChoiceField::text() const { return box_ ? box_->text() : combo_->currentText(); }

void ChoiceField::setText(const QString& text) {
  if (box_)
    box_->setText(text);
  else
    combo_->setEditText(text);
}

void ChoiceField::setListVisible(bool visible) { combo_->setVisible(visible); }

void ChoiceField::setBrowsing(bool browsing) {
  if (typeable_) box_->setReadOnly(browsing);
}

void ChoiceField::setRefill(std::function<void()> refill) { static_cast<RefillingCombo*>(combo_)->refill = std::move(refill); }

void ChoiceField::choose(int step) {
  // From the entry the box shows, or from before the first when it shows none of them.
  const int at = combo_->findText(box_->text().trimmed());
  const int next = at < 0 ? (step > 0 ? 0 : -1) : at + step;
  if (next < 0 || next >= combo_->count()) return;
  combo_->setCurrentIndex(next);
  box_->setText(combo_->itemText(next));
  emit combo_->activated(next);   // as a choice from the open list
  box_->selectAll();
}

void ChoiceField::openList() {
  combo_->setFocus(Qt::MouseFocusReason);
  combo_->showPopup();
  // An empty list shows nothing, so no close gives the focus back: it goes back at once.
  if (typeable_ && !combo_->view()->isVisible()) {
    box_->setFocus(Qt::OtherFocusReason);
    keys::listShowedNothing(box_);
  }
}

bool ChoiceField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || !combo_->isVisible() || !combo_->isEnabled()) return QWidget::eventFilter(watched, event);
  // The box covers the list: a press on it opens the list, as a press on the list itself would; a
  // box that takes typing leaves its text to the press, and its arrow to the list.
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (!typeable_ || box_->isReadOnly() || press->position().x() >= box_->width() - kArrowWidth) {
      openList();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress && typeable_) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
      openList();
      return true;
    }
    const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    if (arrow && !(key->modifiers() & ~Qt::KeypadModifier) && !box_->isReadOnly() &&
        !(box_->completer() && box_->completer()->popup()->isVisible())) {
      choose(key->key() == Qt::Key_Down ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
