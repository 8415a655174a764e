#pragma once
// Pieces the payroll dialogs share: a name box that takes typing and offers a list, the column of
// the line dialogs' buttons (add, confirm for adding, confirm for changing, cancel), and the
// employee box that follows the department box.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "widgets/form/CommandButton.h"

class QComboBox;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;
class NoticePanel;

namespace payroll {

QComboBox* nameCombo(QWidget* parent, const char* name);

// The buttons of a line dialog: 增  加, 确  定 (adding), 确  定 (changing) and 取  消, named Command1,
// 2, 4 and 5, in one column beside the dialog's fields.
struct LineButtons {
  QPushButton *add = nullptr, *confirmAdd = nullptr, *confirmChange = nullptr, *cancel = nullptr;
};
// Lays `fields` beside the buttons' column (none of them a default button, the changing one hidden)
// as the dialog's page.
void lineDialogPage(QWidget* dialog, QLayout* fields, const LineButtons& buttons);
template <class D>
LineButtons lineButtons(D* dialog) {
  return {commandButton(dialog, "Command1", QStringLiteral("增  加"), &D::Command1_Click),
          commandButton(dialog, "Command2", QStringLiteral("确  定"), &D::Command2_Click),
          commandButton(dialog, "Command4", QStringLiteral("确  定"), &D::Command4_Click),
          commandButton(dialog, "Command5", QStringLiteral("取  消"), &D::Command5_Click)};
}
// Readies a line dialog to add rows or to change one: the buttons of that mode, the dialog kept
// on top, and `names` in the department list with none chosen.
void openLineDialog(QWidget* dialog, const LineButtons& buttons, bool adding, QComboBox* departments,
                    const QStringList& names);

// Lists the department's employees in `employees` when `department` names another department than
// the one they were listed for (`listedFor`, none yet when empty), the employee then to be chosen
// anew. An empty department box lists every department's, as "所有部门" does, so a company that
// defines no departments still picks its employees. Leaving the department box confirms its text as
// a choice, so the same department keeps the chosen employee. `read` gives the department's
// employees, or nullopt when they could not be read (nothing changes).
void followDepartment(QComboBox* department, QComboBox* employees, std::optional<QString>& listedFor,
                      const std::function<std::optional<QStringList>(const QString&)>& read);

// A box a line dialog needs filled: the caption shown beside it and its text.
struct NeededBox {
  QString caption, text;
};
// Whether every needed box holds more than blanks; else `notice` tells "请填写完整!" naming the first
// empty one. The department (`department`, captioned "所属部门") is needed only where the company has
// departments to choose from: a company without any stores its lines with none.
bool filledIn(NoticePanel* notice, const QComboBox* department, const QList<NeededBox>& needed);

}  // namespace payroll
