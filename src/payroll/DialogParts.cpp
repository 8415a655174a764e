/*
 * Builds and runs the widgets the payroll line dialogs have in common. lineDialogPage lays a
 * dialog out, openLineDialog switches it between adding and changing, followDepartment refills the
 * employee box and filledIn checks the boxes. Nothing is kept here between calls: the department
 * last listed lives in the caller's listedFor.
 */
#include "payroll/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll/NoticePanel.h"
#include "widgets/form/FormUtils.h"

namespace payroll {

QComboBox* nameCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumContentsLength(10);
  return c;
}

void lineDialogPage(QWidget* dialog, QLayout* fields, const LineButtons& buttons) {
  auto* column = new QVBoxLayout;
  for (QPushButton* b : {buttons.add, buttons.confirmAdd, buttons.confirmChange, buttons.cancel}) {
    // Otherwise Enter in a field of a QDialog could press one of these buttons.
    b->setAutoDefault(false);
    column->addWidget(b);
  }
  column->addStretch();
  buttons.confirmChange->hide();
  auto* page = new QHBoxLayout(dialog);
  page->addLayout(fields, 1);
  page->addLayout(column);
}

void openLineDialog(QWidget* dialog, const LineButtons& buttons, bool adding, QComboBox* departments,
                    const QStringList& names) {
  buttons.add->setVisible(adding);
  buttons.confirmAdd->setVisible(adding);
  buttons.confirmChange->setVisible(!adding);
  KeepOnTop(dialog);
  departments->clear();
  departments->addItems(names);
  // addItems on an emptied box makes its first name current, so the choice is cleared afterwards.
  departments->setCurrentIndex(-1);
}

void followDepartment(QComboBox* department, QComboBox* employees, std::optional<QString>& listedFor,
                      const std::function<std::optional<QStringList>(const QString&)>& read) {
  const QString chosen = department->currentText();
  // A listedFor without a value differs from every text, even an empty one, so the first call
  // reads.
  if (chosen == listedFor) return;
  const std::optional<QStringList> names = read(chosen);
  if (!names) return;
  // Noted only after a successful read, so a failed one is tried again for the same department.
  listedFor = chosen;
  employees->clear();
  employees->addItems(*names);
  employees->setCurrentIndex(-1);
}

bool filledIn(NoticePanel* notice, const QComboBox* department, const QList<NeededBox>& needed) {
  QList<NeededBox> all;
  // Put first, so a blank department is reported before the other boxes.
  if (department->count() > 0) all << NeededBox{QStringLiteral("所属部门"), department->currentText()};
  all << needed;
  for (const NeededBox& box : std::as_const(all))
    if (box.text.trimmed().isEmpty()) {
      notice->notify(QStringLiteral("  提示"), QStringLiteral("  请填写完整!（") + box.caption + QStringLiteral("）"));
      return false;
    }
  return true;
}

}  // namespace payroll
