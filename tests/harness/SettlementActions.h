#pragma once
// A settlement window's save and delete in the reliability harness, the same for every side: an
// open document of the partner seeded, taken from the chooser and settled in full.
#include "core/DocumentLine.h"
#include "harness/Harness.h"
#include "widgets/form/Forms.h"

namespace harness {

// The one line of the document to settle: ten G1 at 1.50.
inline docs::DocumentLine settledGoodsLine() {
  docs::DocumentLine l;
  l.code = QStringLiteral("G1");
  l.name = QStringLiteral("螺丝 M6");
  l.unit = QStringLiteral("个");
  l.quantity = 10;
  l.price = 1.5;
  l.amount = 15;
  return l;
}

inline void addSettlementActions(Registry& r, const QString& form, const QString& chooser, const QString& partner,
                                 const Step& seedOpenDocument) {
  const auto type = [form, chooser, partner](Session& s) {
    s.form = Forms::show(form);
    chooseIn(s.form, QStringLiteral("Combo1"), partner);
    clickIn(s.form, QStringLiteral("Label14"));
    clickIn(Forms::find(chooser), QStringLiteral("Command2"));
    typeInto(s.form, QStringLiteral("Text5"), QStringLiteral("五月"));
    clickIn(s.form, QStringLiteral("Command5"));
  };
  addSaveAndDelete(r, form, type, QStringLiteral("Command2"), seedOpenDocument);
}

}  // namespace harness
