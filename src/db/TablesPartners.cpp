// Regions, suppliers, customers, departments, employee categories and employees (business).
#include "db/Schema.h"

namespace db {

void addPartnersTables(QList<TableDef>& out) {
  // The second column is kept free for a note; only name, code and node position are used.
  out << TableDef{QStringLiteral("dequ"), Store::Business,
                  {text(QStringLiteral("地区名称")), text(QStringLiteral("说明")), text(QStringLiteral("tree")),
                   integer(QStringLiteral("node"))},
                  {{QStringLiteral("tree")}},
                  {}};
  // Partners: every column is text as typed; ID is the row's identity (codes may repeat).
  {
    TableDef t{QStringLiteral("gonyin"), Store::Business, {}, {}, {{QStringLiteral("代号")}}};
    t.columns = texts(QStringLiteral("供应商 代号 所属地区 全称 联系人 电话 传真 邮编 地址 手机 Call机 开户银行 银行帐号 "
                                     "纳税号 email_ 网址 备注 期初结存"));
    t.columns << serial();
    out << t;
  }
  {
    TableDef t{QStringLiteral("kehu"), Store::Business, {}, {}, {{QStringLiteral("代号")}}};
    t.columns = texts(QStringLiteral("客户 代号 所属地区 全称 联系人 电话 传真 邮编 地址 手机 Call机 开户银行 银行帐号 "
                                     "纳税号 email_ 网址 期初结存 备注"));
    t.columns << serial();
    out << t;
  }
  out << TableDef{QStringLiteral("ygbm"), Store::Business, {text(QStringLiteral("部门名称")), serial()}, {}, {}};
  out << TableDef{QStringLiteral("yglb"), Store::Business, {text(QStringLiteral("职员类别")), serial()}, {}, {}};
  {
    TableDef t{QStringLiteral("ygzl"), Store::Business, {}, {{QStringLiteral("员工编号")}}, {}};
    t.columns = texts(QStringLiteral("员工编号 员工名称 性别 出生日期 部门 员工类别 职务 学历 籍贯 身份证号 入职日期"));
    t.columns << number(QStringLiteral("基本工资"));
    t.columns << texts(QStringLiteral("是否在职 业务员 家庭电话 工作电话 住址 邮编 email_ 备注"));
    t.columns << serial();
    out << t;
  }
}

}  // namespace db
