// Users, rights, online users, bulletins and the operation log (business); host list, remembered choices
// and print headers (working database).
#include "db/Schema.h"

namespace db {

void addShellTables(QList<TableDef>& out) {
  out << TableDef{QStringLiteral("ksdl"), Store::Business,
                  {text(QStringLiteral("用户名")), text(QStringLiteral("密码")), integer(QStringLiteral("ID"))},
                  {},
                  {}};
  out << TableDef{QStringLiteral("ksjc"), Store::Business,
                  {integer(QStringLiteral("ID")), text(QStringLiteral("yonhu")), integer(QStringLiteral("Bh")),
                   integer(QStringLiteral("zhi"))},
                  {},
                  {{QStringLiteral("yonhu")}}};
  // The database assigns a login's ID and never gives it again, so a log-off meant for one login
  // can never end a later one.
  out << TableDef{QStringLiteral("Zxyh"), Store::Business,
                  {text(QStringLiteral("用户名")), text(QStringLiteral("ML")), serial()},
                  {},
                  {}};
  out << TableDef{QStringLiteral("gsxx"), Store::Business,
                  {text(QStringLiteral("主题")), text(QStringLiteral("日期")), text(QStringLiteral("内容")),
                   text(QStringLiteral("发布者")), serial()},
                  {},
                  {}};
  out << TableDef{QStringLiteral("Rzhi"), Store::Business,
                  {serial(), text(QStringLiteral("操作人")), text(QStringLiteral("对象")), text(QStringLiteral("属性")),
                   text(QStringLiteral("单据")), text(QStringLiteral("时间"))},
                  {},
                  {}};

  out << TableDef{QStringLiteral("LoginM"), Store::Work,
                  {serial(), text(QStringLiteral("主机名")), text(QStringLiteral("说明")), text(QStringLiteral("默认主机"))},
                  {},
                  {}};
  {
    TableDef t{QStringLiteral("JiyiZL"), Store::Work, {}, {}, {}, true};
    t.columns = texts(QStringLiteral("CS CD XK XSDZ XKXS XT Ct LL TL DBB WGG LK"));
    out << t;
  }
  {
    TableDef t{QStringLiteral("prin"), Store::Work, {}, {}, {}, true};
    t.columns = texts(QStringLiteral("单号 货品类别 admin Gs Dw 合计 业务员 进货仓 供应商 客户 送货地址 发票类型 交货日期 "
                                     "合同号 货品属性 备注 付款金额 付款类型 领料仓 领料人 领料部门 生产批次 用料计划单号 "
                                     "退进仓 退料人 退料部门 调出仓 调入仓 票号 danwei 日期"));
    out << t;
  }
  {
    TableDef t{QStringLiteral("XSPrint"), Store::Work, {}, {}, {}, true};
    t.columns = texts(QStringLiteral("客户 收款金额 收款类型 发票类型 合计 单号 业务员 票号"));
    out << t;
  }
}

}  // namespace db
