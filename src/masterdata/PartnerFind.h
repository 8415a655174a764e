#pragma once
// The find dialog of the supplier or customer list: code, name or full name, region with every
// region below it, contact, telephone.
#include "masterdata/PartnerService.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;

namespace partners {

class PartnerFind : public Form {
  Q_OBJECT
public:
  explicit PartnerFind(const PartnerKind& kind);
  Criteria criteria() const;
  void addRegions();   // appends the indented region list to Combo2

  void Command1_Click();   // 执行
  void Command2_Click();   // 取消

protected:
  const PartnerKind& kind_;

private:
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QComboBox* Combo2;
};

}  // namespace partners
