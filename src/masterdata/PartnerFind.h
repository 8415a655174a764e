#pragma once
// The find dialog of the supplier or customer list: code, name or full name, region with every
// region below it, contact, telephone.
#include "masterdata/ListEdits.h"
#include "masterdata/PartnerService.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;

namespace partners {

class PartnerFind : public Form {
  Q_OBJECT
public:
  explicit PartnerFind(const PartnerKind& kind);
  // Opened by the list, which gets the fields of 执行; the region list is read afresh.
  void openFor(lists::FindTarget<Criteria>* caller);

  void Command1_Click();   // 执行
  void Command2_Click();   // 取消

protected:
  const PartnerKind& kind_;

private:
  Criteria criteria() const;
  lists::FindCaller<Criteria> list_;
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QComboBox* Combo2;
};

}  // namespace partners
