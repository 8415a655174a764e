#pragma once
// The one-field dialog of the category tree; the button that opened it decides which OK shows.
#include "widgets/form/Form.h"

class HPleibie;
class QGroupBox;
class QLineEdit;
class QPushButton;

class HPlbEd : public Form {
  Q_OBJECT
public:
  enum class Mode { AddChild, AddTop, Rename };
  HPlbEd();
  void setUp(Mode mode, const QString& caption, const QString& frameCaption, const QString& text);
  QString text() const;

  void Command1_Click();   // 确 定: add a subcategory
  void Command3_Click();   // 确 定: add a top category
  void Command4_Click();   // 确 定: rename
  void Command2_Click();   // 取 消

private:
  bool takeText();
  void confirm(bool (HPleibie::*operation)());
  QGroupBox* Frame1;
  QLineEdit* Text1;
  QPushButton* Command1;
  QPushButton* Command3;
  QPushButton* Command4;
};
