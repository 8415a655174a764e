/*
 * Loads the shared picker form, hands it the caller and the goods before it is shown, then shows
 * it with focus on Text1.
 */
#include "widgets/form/Pickers.h"

#include <QWidget>

#include "core/Protocols.h"
#include "widgets/form/FormFocus.h"
#include "widgets/form/Forms.h"
#include "widgets/form/FormNames.h"

void openGoodsPicker(GoodsPickerProtocol* caller, PickerGoods goods) {
  QWidget* w = Forms::load(FormName::xianzehp);
  if (auto* picker = dynamic_cast<GoodsPicker*>(w)) picker->pickFor(caller, goods);
  Forms::showOn(FormName::xianzehp, QStringLiteral("Text1"));
}
