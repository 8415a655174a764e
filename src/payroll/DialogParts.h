#pragma once
// Pieces the payroll dialogs share: a name box that takes typing and offers a list, the column of
// the line dialogs' buttons (add, confirm for adding, confirm for changing, cancel), and the
// employee box that follows the department box.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace payroll {

QComboBox* nameCombo(QWidget* parent, const char* name);
// The buttons in order, none of them a default button, with the changing one hidden.
QVBoxLayout* lineButtons(QPushButton* add, QPushButton* confirmAdd, QPushButton* confirmChange, QPushButton* cancel);

// Lists the department's employees in `employees` when `department` names another department than
// the one they were listed for (`listedFor`), the employee then to be chosen anew. Leaving the
// department box confirms its text as a choice, so the same department keeps the chosen employee.
// `read` gives the department's employees, or nullopt when they could not be read (nothing changes).
void followDepartment(QComboBox* department, QComboBox* employees, QString& listedFor,
                      const std::function<std::optional<QStringList>(const QString&)>& read);

}  // namespace payroll
