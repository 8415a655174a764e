// The printed lists of the master data: partners and staff as cards, stock as tables.
#include "widgets/form/DataEnvironment.h"

namespace {
using dataenv::addCards;
using dataenv::addList;
using dataenv::plainCommand;
using dataenv::Source;
using report::Align;
using report::column;

// In such patterns 0 forces a digit and # drops an absent one: 3.5 reads 3.50 as Money and 3.5 as
// Quantity.
const QString Money = QStringLiteral("##0.00");
const QString Quantity = QStringLiteral("##0.####");

// Registers the queries, then the cards that refer to them by command name, so a name changed in
// one place must change in the other. Each row of a card lists pairs: the printed label, then the
// column it is read from. The queries select every column, so a column renamed in the database has
// to be renamed here as well.
void addPartnerAndStaffCards() {
  dataenv::addCommand(plainCommand(QStringLiteral("GyszlP"), Source::Business, QStringLiteral("select * from gonyin")));
  dataenv::addCommand(plainCommand(QStringLiteral("KehuzlP"), Source::Business, QStringLiteral("select * from KeHu")));
  dataenv::addCommand(plainCommand(QStringLiteral("ygzl"), Source::Business, QStringLiteral("select * from Ygzl")));
  addCards(QStringLiteral("GyszlR"), QStringLiteral("GyszlP"), QStringLiteral("供应商资料报表"),
           QStringLiteral("供　应　商　档　案"),
           {{"供应商", "供应商", "[]", "全称", "编　　号", "代号"},
            {"联系人", "联系人", "开户银行", "开户银行", "Email", "email_"},
            {"手机", "手机", "银行帐号", "银行帐号", "网址", "网址"},
            {"电话", "电话", "地区", "所属地区", "地址", "地址"},
            {"传真", "传真", "邮编", "邮编", "备注", "备注"}});
  // Apart from the name column, this card reads the same columns as the supplier card, in another
  // arrangement. A column added to both partner tables needs adding in both cards.
  addCards(QStringLiteral("KhzlR"), QStringLiteral("KehuzlP"), QStringLiteral("客户资料报表"),
           QStringLiteral("客　户　档　案"),
           {{"客户", "客户", "[]", "全称", "编　　号", "代号"},
            {"联系人", "联系人", "手机", "手机", "电话", "电话"},
            {"传真", "传真", "邮编", "邮编", "地区", "所属地区"},
            {"地址", "地址", "网址", "网址", "Email", "email_"},
            {"开户银行", "开户银行", "银行帐号", "银行帐号", "备注", "备注"}});
  // Four pairs to a row here, against three on the partner cards. The label 员工姓名 is read from the
  // column 员工名称.
  addCards(QStringLiteral("YgzlR"), QStringLiteral("ygzl"), QStringLiteral("员工资料报表"),
           QStringLiteral("员　工　档　案"),
           {{"员工姓名", "员工名称", "员工编号", "员工编号", "出生日期", "出生日期", "性别", "性别"},
            {"部门", "部门", "学历", "学历", "员工类别", "员工类别", "入职日期", "入职日期"},
            {"身份证号", "身份证号", "籍贯", "籍贯", "邮编", "邮编", "家庭电话", "家庭电话"},
            {"住址", "住址", "职务", "职务", "工作电话", "工作电话", "备注", "备注"}});
}

void addStockTables() {
  // This query and the next set no ORDER BY, so the order of their rows is left to the database.
  dataenv::addCommand(plainCommand(QStringLiteral("KCP"), Source::Business, QStringLiteral("select * from kuchun")));
  dataenv::addCommand(plainCommand(QStringLiteral("FckPP"), Source::Business, QStringLiteral("select * from FCkuchun")));
  // Picks marked goods outside their limits. Stock 3 with lower limit 5 gives -2 and is listed;
  // stock 120 with upper limit 100 gives -20 and is listed too. Stock equal to a limit is not. An
  // upper limit of 0 means none; without that test, goods in stock with no upper limit set would
  // all appear.
  dataenv::addCommand(plainCommand(
      QStringLiteral("KcbjP"), Source::Business,
      QStringLiteral("SELECT 货品编码, 品名规格, 单位, 货品属性, 单价, 库存数量, 库存下限, 库存上限, 选择 FROM kuchun "
                     "WHERE (库存数量 - 库存下限 < 0 OR (库存上限 - 库存数量 < 0 AND 库存上限 <> 0)) "
                     "AND 选择 = '√' ORDER BY 货品编码")));
  // Each column takes its heading, the source column and a width, then optionally alignment and
  // number format.
  addList(QStringLiteral("KCr"), QStringLiteral("KCP"), QStringLiteral("库存报表"), QStringLiteral("仓库库存表"),
          {column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1600),
           column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 3200),
           column(QStringLiteral("单位"), QStringLiteral("单位"), 800, Align::Center),
           column(QStringLiteral("单价"), QStringLiteral("单价"), 1200, Align::Right, Money),
           column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1400, Align::Right, Quantity)});
  // FckPP also feeds the count sheet below, so a change to that query reaches both reports. The
  // command FckPP and this report FckP differ by one letter only.
  addList(QStringLiteral("FckP"), QStringLiteral("FckPP"), QStringLiteral("分仓库存报表"), QStringLiteral("分仓库存表"),
          {column(QStringLiteral("分仓库名"), QStringLiteral("分仓库名"), 1400),
           column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1600),
           column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 3000),
           column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
           column(QStringLiteral("单价"), QStringLiteral("单价"), 1100, Align::Right, Money),
           column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1300, Align::Right, Quantity)});
  // A count sheet: two empty ruled cells per line, written in by hand.
  addList(QStringLiteral("Pdzbb"), QStringLiteral("FckPP"), QStringLiteral("库存盘点准备报表"), QStringLiteral("库存盘点准备表"),
          {column(QStringLiteral("分仓库名"), QStringLiteral("分仓库名"), 1400),
           column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1700),
           column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
           column(QStringLiteral("单价"), QStringLiteral("单价"), 1100, Align::Right, Money),
           column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1300, Align::Right, Quantity),
           column(QStringLiteral("盘点数量数量"), QString(), 1500), column(QStringLiteral("差额"), QString(), 1300)});
  // The heading 价格 is read from the column 单价. The query also fetches 品名规格 and 选择, which this
  // table does not print.
  addList(QStringLiteral("KcbjR"), QStringLiteral("KcbjP"), QStringLiteral("库存报警报表"), QStringLiteral("库存报警表"),
          {column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1600),
           column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
           column(QStringLiteral("货品属性"), QStringLiteral("货品属性"), 1100),
           column(QStringLiteral("价格"), QStringLiteral("单价"), 1100, Align::Right, Money),
           column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1200, Align::Right, Quantity),
           column(QStringLiteral("库存下限"), QStringLiteral("库存下限"), 1200, Align::Right, Quantity),
           column(QStringLiteral("库存上限"), QStringLiteral("库存上限"), 1200, Align::Right, Quantity)});
}
}  // namespace

// Each group registers the commands its own reports use, so the two calls do not depend on each
// other's order.
LORVAN_REPORTS(masterdata) {
  addPartnerAndStaffCards();
  addStockTables();
}
