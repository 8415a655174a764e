#include "widgets/ChoiceField.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>

ChoiceField::ChoiceField(QWidget* parent, const QString& comboName, const QString& boxName) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  combo_ = new QComboBox(this);
  combo_->setObjectName(comboName);
  combo_->setMinimumWidth(160);
  layout->addWidget(combo_, 0, 0);
  if (boxName.isEmpty()) {
    combo_->setEditable(true);
    return;
  }
  box_ = new QLineEdit(this);
  box_->setObjectName(boxName);
  box_->setReadOnly(true);
  box_->setCursor(Qt::ArrowCursor);
  layout->addWidget(box_, 0, 0);
  layout->setColumnMinimumWidth(0, 160);
  box_->setContentsMargins(0, 0, 22, 0);   // the list's drop-down button shows beside the box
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

bool ChoiceField::eventFilter(QObject* watched, QEvent* event) {
  // The box covers the list: a press on it opens the list, as a press on the list itself would.
  if (watched == box_ && event->type() == QEvent::MouseButtonPress && combo_->isVisible() && combo_->isEnabled()) {
    combo_->setFocus(Qt::MouseFocusReason);
    combo_->showPopup();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
