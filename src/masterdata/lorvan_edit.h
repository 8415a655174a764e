#pragma once
// The warehouse dialog: name, location and scrap mark, opened to add a warehouse or to change one.
#include <QString>

#include "widgets/form/EditDialog.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QLineEdit;

namespace warehouses {
enum class EditMode { Add, Change };
// A warehouse as the dialog shows it, as typed.
struct EditValues {
  QString name, location;
  bool scrap = false;
};
// The warehouse list stores what lorvan_edit collected.
using EditTarget = edits::Target<EditValues, EditMode>;
using EditDialog = edits::Dialog<EditValues, EditMode>;
}  // namespace warehouses

class lorvan_edit : public Form, public warehouses::EditDialog {
  Q_OBJECT
public:
  lorvan_edit();
  void openFor(warehouses::EditTarget* caller, warehouses::EditMode mode, const warehouses::EditValues& values) override;

  void Command1_Click();   // 确定
  void Command2_Click();   // 取消

private:
  edits::Caller<warehouses::EditValues, warehouses::EditMode> list_;
  warehouses::EditMode mode_ = warehouses::EditMode::Add;
  QLineEdit* Text1;
  QLineEdit* Text2;
  QCheckBox* Check2;
};
