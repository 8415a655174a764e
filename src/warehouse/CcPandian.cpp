#include "warehouse/CcPandian.h"

#include "core/Session.h"
#include "warehouse/StocktakeService.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

using docs::LineRole;

docs::DocumentSettings CcPandian::stocktakeSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("PD"));
  s.setTitles({.caption = QStringLiteral("库存盘点"), .newTitle = QStringLiteral("库存盘点"),
               .browseTitle = QStringLiteral("已往库存盘点"), .exportTitle = QStringLiteral("仓库盘点")});
  s.exportLabelName = QStringLiteral("Label15");
  s.pickerGoods = PickerGoods::AllButAuxiliary;
  // The line holds a signed difference in the goods' own unit: no count, no price entry.
  s.buffer.roles.remove(LineRole::Count);
  s.buffer.roles[LineRole::Quantity] = QStringLiteral("盈亏数量");
  s.buffer.roles[LineRole::Price] = QStringLiteral("成本价格");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 74, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 174, Qt::AlignLeft},
            {LineRole::Process, QStringLiteral("加工工序"), 86, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 60, Qt::AlignHCenter},
            {LineRole::Quantity, QStringLiteral("盈亏数量"), 66, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 120, Qt::AlignLeft}};
  docs::HeaderField counted = docs::warehouseField(QStringLiteral("盘点仓:"), QStringLiteral("盘点仓"));
  counted.row = 0;
  counted.typeable = true;
  counted.print = QStringLiteral("进货仓");
  counted.exportSlot = 4;
  counted.neededToDelete = true;
  s.header = {counted};
  s.deleteIncomplete = QStringLiteral("请添盘点仓!");
  // The total is this stocktake's own: the sum of its rounded line amounts.
  s.printLayout = QStringLiteral("KcPdr");
  s.signedQuantity = true;
  s.refuseDuplicateCode = true;
  s.showTotal = false;
  s.write = warehouse::writeStocktake;
  // The differences come back out of the warehouse the stored lines name.
  s.erase = warehouse::eraseStocktake;
  return s;
}

CcPandian::CcPandian() : DocumentForm(stocktakeSettings()) {}

namespace {
// The printed stocktake: the counted warehouse and the number over the buffer's lines, and this
// stocktake's own total at the foot.
report::Layout stocktakeLayout() {
  return docs::documentPrint(
      QStringLiteral("KcPdr"), QStringLiteral("库存盘点"), QStringLiteral("库存盘点单"),
      {{QStringLiteral("盘点仓:"), QStringLiteral("进货仓"), 0}, {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
      {{QStringLiteral("货品编码"), 2295}, {QStringLiteral("单位"), 735}, {QStringLiteral("加工工序"), 1260},
       {QStringLiteral("成本价格"), 1080}, {QStringLiteral("盈亏数量"), 945}, {QStringLiteral("金额"), 1290},
       {QStringLiteral("备注"), 1215}},
      {{QStringLiteral("开单:"), QStringLiteral("admin"), 0}, {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(CcPandian, CcPandian::stocktakeSettings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("KcpdP"), QStringLiteral("KcpdA")));
  dataenv::addLayout(QStringLiteral("KcPdr"), QStringLiteral("KcpdP"), stocktakeLayout);
}
