/*
 * Offers the processes of one goods code in a small window and closes after a click. Gxload has to
 * come first: it notes who receives the answer and fills the list, which stays empty without an
 * open business.
 */
#include "masterdata/SellGx.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "masterdata/GoodsCommon.h"
#include "widgets/form/FormUtils.h"
#include "masterdata/GoodsService.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(SellGx, Forms::Kind::Dialog)

SellGx::SellGx() {
  setWindowTitle(QStringLiteral("选择工序"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(List1);
  resize(160, 200);
  connect(List1, &QListWidget::itemClicked, this, &SellGx::List1_Click);
}

void SellGx::Gxload(ProcessPickerProtocol* caller, int left, int top, const QString& goodsCode) {
  caller_ = caller;
  callerObject_ = dynamic_cast<QObject*>(caller);
  // Remembered separately because callerObject_ is null in two cases: the caller never was a
  // QObject, or it was one and has since been destroyed. Only the second forbids the call back.
  callerIsObject_ = callerObject_ != nullptr;
  move(px(left), px(top));
  List1->clear();
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  try {
    List1->addItems(goods::processesOf(c, goodsCode));   // shown and handed back as stored
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}

void SellGx::List1_Click(QListWidgetItem* item) {
  const bool callerGone = callerIsObject_ && !callerObject_;
  // Runs before the unload, since the item belongs to this form's list.
  if (item && List1->count() > 0 && caller_ && !callerGone) caller_->GxS(item->text());
  Forms::unload<SellGx>();
}
