/*
 * Opens the goods picker window on behalf of a calling form, handing it the caller and its code
 * before showing it, then puts the focus in its Text1 box.
 */
#include "widgets/Pickers.h"

#include <QWidget>

#include "core/AppState.h"
#include "core/Protocols.h"
#include "widgets/Forms.h"

void openGoodsPicker(GoodsPickerProtocol* caller, int callerCode) {
  // The picker lists the caller's goods when it first loads.
  app::state().PickerCaller = callerCode;
  QWidget* w = Forms::load(QStringLiteral("xianzehp"));
  if (auto* picker = dynamic_cast<GoodsPicker*>(w)) picker->pickFor(caller, callerCode);
  if (!Forms::show(QStringLiteral("xianzehp"))) return;
  if (auto* code = w->findChild<QWidget*>(QStringLiteral("Text1"))) code->setFocus();
}
