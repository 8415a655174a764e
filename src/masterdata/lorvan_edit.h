#pragma once
// The warehouse dialog: name, location and scrap mark, opened to add a warehouse or to change one.
#include "widgets/form/Form.h"

class QCheckBox;
class QLineEdit;

class lorvan_edit : public Form {
  Q_OBJECT
public:
  lorvan_edit();
  enum class Mode { Add, Change };
  void setUp(Mode mode, const QString& name, const QString& location, bool scrap);
  QString name() const;
  QString location() const;
  bool scrap() const;

  void Command1_Click();   // 确定
  void Command2_Click();   // 取消

private:
  Mode mode_ = Mode::Add;
  QLineEdit* Text1;
  QLineEdit* Text2;
  QCheckBox* Check2;
};
