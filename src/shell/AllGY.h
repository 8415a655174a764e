#pragma once
// The about box: version, release date, the maker's details and a link to the maker's site.
#include "widgets/form/Form.h"

class QLabel;
class QPushButton;

class AllGY : public Form {
  Q_OBJECT
public:
  AllGY();

  void Command1_Click();
  void Label3_Click();

private:
  QLabel* Label3 = nullptr;
  QPushButton* Command1 = nullptr;
};
