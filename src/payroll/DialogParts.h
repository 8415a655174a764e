#pragma once
// Pieces the payroll dialogs share: a name box that takes typing and offers a list, and the
// column of the line dialogs' buttons (add, confirm for adding, confirm for changing, cancel).
class QComboBox;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace payroll {

QComboBox* nameCombo(QWidget* parent, const char* name);
// The buttons in order, none of them a default button, with the changing one hidden.
QVBoxLayout* lineButtons(QPushButton* add, QPushButton* confirmAdd, QPushButton* confirmChange, QPushButton* cancel);

}  // namespace payroll
