#pragma once
// The warehouse transfer: goods moved from one warehouse (调出仓) to another (调入仓).
#include "widgets/document/DocumentForm.h"

class CKdiaobo : public docs::DocumentForm {
  Q_OBJECT
public:
  CKdiaobo();
  static docs::DocumentSettings transferSettings();
};
