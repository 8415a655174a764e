#pragma once
// The production plan: one department's products to make between a start and a completion date,
// with reference prices and planned quantities. It moves no stock.
#include "widgets/document/DocumentForm.h"

class SenchanJH : public docs::DocumentForm {
  Q_OBJECT
public:
  SenchanJH();
  static docs::DocumentSettings planSettings();
};
