#pragma once
// What the goods find dialog `Find_KC` hands to the form that opened it. The opener passes itself
// when it opens the dialog and gets the criteria back as typed; each opener trims and matches them
// as its own list needs.
#include <QString>

struct GoodsFindCriteria {
  QString warehouse;   // Combo1: a warehouse, or the processing unit for the outsourced report
  QString category;    // Combo2
  QString attribute;   // Combo3
  QString code;        // Text1
  QString name;        // Text2
};

class GoodsFindTarget {
public:
  virtual ~GoodsFindTarget() = default;
  virtual void FindGoods(const GoodsFindCriteria& criteria) = 0;
};
