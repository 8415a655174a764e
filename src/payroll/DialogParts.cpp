#include "payroll/DialogParts.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace payroll {

QComboBox* nameCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumContentsLength(10);
  return c;
}

QVBoxLayout* lineButtons(QPushButton* add, QPushButton* confirmAdd, QPushButton* confirmChange, QPushButton* cancel) {
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add, confirmAdd, confirmChange, cancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  confirmChange->hide();
  return buttons;
}

void followDepartment(QComboBox* department, QComboBox* employees, QString& listedFor,
                      const std::function<std::optional<QStringList>(const QString&)>& read) {
  const QString chosen = department->currentText();
  if (chosen == listedFor) return;
  const std::optional<QStringList> names = read(chosen);
  if (!names) return;
  listedFor = chosen;
  employees->clear();
  employees->addItems(*names);
  employees->setCurrentIndex(-1);
}

}  // namespace payroll
