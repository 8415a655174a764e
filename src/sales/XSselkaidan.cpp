/*
 * Sets up the shared settlement chooser for sales invoices: sixteen headings pair by position with
 * sixteen widths, and a width of 0 leaves a column such as ID in the list without showing it.
 */
#include "sales/XSselkaidan.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(XSselkaidan, Forms::Kind::Dialog)

XSselkaidan::XSselkaidan()
    : SettlementChooser({QStringLiteral("XSselkaidan"),
                         QStringLiteral("选择销售开单"),
                         QStringLiteral("<日期|<类型|<单号|<名称|>金额|<备注|<表|<业务员|<仓库|>已收金额|>已退金额|>未收款|"
                                        "<合同号|<收款期限|<执行完毕|<ID")
                             .split(QLatin1Char('|')),
                         {1000, 800, 1800, 0, 1000, 0, 0, 0, 0, 1000, 1000, 1000, 0, 1000, 0, 0}}) {}
