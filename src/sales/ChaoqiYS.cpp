#include "sales/ChaoqiYS.h"

#include <QTableView>
#include <cmath>

#include "core/AppState.h"
#include "platform/Clock.h"
#include "shell/OpenDocument.h"
#include "widgets/DataEnvironment.h"
#include "widgets/Forms.h"

namespace {

// Deadlines and open amounts are stored as text ("yyyy/mm/dd", money text) and compared as text:
// a deadline of today is not yet overdue, and an open amount of "0.00", "0", empty or negative is
// not open. Equal deadlines keep their entry order.
const QString kOverdue = QStringLiteral(
    "select * from SearchDG where 收款期限 < ? and 未付款 > '0.00' and 业务类型 = '销售开单' order by 收款期限, ID");

QVariantList today() { return {Clock::today().toString(QStringLiteral("yyyy/MM/dd"))}; }

}  // namespace

ChaoqiYS::ChaoqiYS() : ReportForm(QStringLiteral("超期应收款")) {
  withoutPeriod();
  addButton(QStringLiteral("Command4"), QStringLiteral("单据"), [this] { Command4_Click(); });
  addButton(QStringLiteral("Command1"), QStringLiteral("导出Excel"), [this] { Command1_Click(); });
  addButton(QStringLiteral("Command2"), QStringLiteral("报表打印"), [this] { Command2_Click(); });
  addCloseButton();
  setGridFormat(QStringLiteral(
      "<开单日期|<类型|<单号|<客户|>金额|<备注|<表|<业务员|<仓库|>已收金额|>已退金额|>未收款|<合同号|<收款期限|<执行完毕|<ID"));
  setColumnWidths([](int w) {
    auto part = [w](int twips) { return int(std::lround(w / 7500.0 * twips)); };
    return QList<int>{part(1000), 0, part(1800), part(1000), 0, 0, 0, part(1000), 0, 0, 0, part(1000), 0, part(1000), 0, 0};
  });
  connect(grid_, &QTableView::doubleClicked, this, [this] { Command4_Click(); });
  setDocumentOpener(OpenDocument);
  resize(6585 / 15, 3435 / 15);
}

void ChaoqiYS::Form_Load() {
  auto& s = app::state();
  if (!s.MainConn) return;
  // Read once: a receipt saved meanwhile shows when the list is opened again.
  if (showRows(*s.MainConn, kOverdue, today()) && rowCount() > 0) grid_->setCurrentIndex(grid_->model()->index(0, 0));
}

void ChaoqiYS::Command4_Click() { openDocumentOfCurrentRow(QStringLiteral("日期"), QStringLiteral("单号")); }

void ChaoqiYS::Command1_Click() { exportGrid(QStringLiteral("超期应收款")); }

void ChaoqiYS::Command2_Click() { printShownRows(QStringLiteral("DataReport6")); }

LORVAN_FORM(ChaoqiYS, Forms::Kind::Child)

LORVAN_REPORTS(ChaoqiYS) {
  using report::Align;
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("CaoQiYS"), dataenv::Source::Business, kOverdue);
  c.binds = today;
  dataenv::addCommand(c);
  dataenv::addLayout(QStringLiteral("DataReport6"), QStringLiteral("CaoQiYS"), [] {
    report::Layout l;
    l.name = l.caption = QStringLiteral("DataReport6");
    l.title = QStringLiteral("超　期　应　收　款");
    l.topFields = {{QStringLiteral("类型:销售开单"), QString(), 0, false, Align::Right}};
    l.pageFooterTime = true;
    l.columns = {report::column(QStringLiteral("业务员"), QStringLiteral("业务员"), 900, Align::Center),
                 report::column(QStringLiteral("开单日期"), QStringLiteral("日期"), 1300),
                 report::column(QStringLiteral("单号"), QStringLiteral("单号"), 2600),
                 report::column(QStringLiteral("客户"), QStringLiteral("名称"), 1500),
                 report::column(QStringLiteral("未收款"), QStringLiteral("未付款"), 1200, Align::Right),
                 report::column(QStringLiteral("收款期限"), QStringLiteral("收款期限"), 1300)};
    return l;
  });
}
