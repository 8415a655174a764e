// The purchase payment in the reliability harness: its save and delete as a person does them.
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "purchasing/ReceiptService.h"
#include "platform/Connection.h"
#include "widgets/Forms.h"

using namespace harness;

namespace {

// An open purchase receipt of the fixture's supplier, saved as a person would.
void seedReceipt(Session& s) {
  docs::DocumentLine l;
  l.code = QStringLiteral("G1");
  l.name = QStringLiteral("螺丝 M6");
  l.unit = QStringLiteral("个");
  l.quantity = 10;
  l.price = 1.5;
  l.amount = 15;
  const purchasing::ReceiptHeader h{Clock::today(), QStringLiteral("华丰五金"), QStringLiteral("成品仓"), {}, {},
                                    QStringLiteral("张三")};
  purchasing::saveReceipt(s.business(), h, {}, {l}, [](const QString&) { return true; });
}

// A payment of the receipt taken from the chooser, paid in full.
void typePayment(Session& s) {
  s.form = Forms::show(QStringLiteral("FuKuan"));
  chooseIn(s.form, QStringLiteral("Combo1"), QStringLiteral("华丰五金"));
  clickIn(s.form, QStringLiteral("Label14"));
  clickIn(Forms::find(QStringLiteral("Selkaidan")), QStringLiteral("Command2"));
  typeInto(s.form, QStringLiteral("Text5"), QStringLiteral("五月"));
  clickIn(s.form, QStringLiteral("Command5"));
}

}  // namespace

LORVAN_ACTIONS(payment) {
  r.add({QStringLiteral("FuKuan 保存并新增"), QStringLiteral("FuKuan"), seedReceipt, typePayment,
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }});
  r.add({QStringLiteral("FuKuan 删除"), QStringLiteral("FuKuan"),
         [](Session& s) {
           seedReceipt(s);
           typePayment(s);
           clickIn(s.form, QStringLiteral("Command4"));
           s.closeForms();
           s.driver().reset();
         },
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("FuKuan"));
           clickIn(s.form, QStringLiteral("Label9"));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command2")); }, false});
}
