#pragma once
// The warehouse dialog: name, location and scrap mark; its caption says whether it adds or changes.
#include "widgets/Form.h"

class QCheckBox;
class QLineEdit;

class lorvan_edit : public Form {
  Q_OBJECT
public:
  lorvan_edit();
  void setUp(const QString& caption, const QString& name, const QString& location, bool scrap);
  QString name() const;
  QString location() const;
  bool scrap() const;

  void Command1_Click();   // 确定
  void Command2_Click();   // 取消

private:
  QLineEdit* Text1;
  QLineEdit* Text2;
  QCheckBox* Check2;
};
