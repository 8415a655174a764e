// The monthly summary windows: the three goods classes (one family, told apart by a row of settings)
// and the outsourced processing summary. Each rebuilds its work table when it opens, shows an
// earlier closing by date, finds goods through Find_KC, saves the month as a closing, prints and
// exports the grid on screen.
#include "core/Session.h"
#include "masterdata/Find_KC.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "reports/MonthlyReportFind.h"
#include "reports/MonthlySummary.h"
#include "reports/OutsourcedSummary.h"
#include "widgets/report/ReportCellEditor.h"
#include "widgets/report/ReportClosings.h"
#include "widgets/report/ReportColumns.h"
#include "widgets/report/ReportDetailGrid.h"
#include "widgets/report/ReportProgressStrip.h"
#include "widgets/report/ReportWindow.h"

namespace {

using report::Align;
using Does = ReportButton::Does;

// A member of the family.
struct Member {
  const char* form;
  const char* caption;
  const monthly::ClassSettings& (*goods)();
  const char* findCaption;
  bool saidSaved;   // "结存成功！" after a save
};

const Member kMembers[] = {
    {"Fuliaohz", "辅助材料收支结算月报表", &monthly::auxiliary, "辅助材料查找", true},
    {"YclHz", "原材料库存月报表", &monthly::raw, "原材料查找", false},
    {"CcpszHz", "产成品收支结算月报表", &monthly::finished, "产成品查找", false},
};

const Member& member(const char* form) {
  for (const Member& m : kMembers)
    if (qstrcmp(m.form, form) == 0) return m;
  return kMembers[0];
}

// Headed by its field, as wide on paper as on screen.
ReportColumn column(const QString& field, int width, bool number = false) {
  ReportColumn c;
  c.field = c.heading = field;
  c.width = width;
  c.print = width;
  if (number) {
    c.align = Align::Right;
    c.numberText = true;   // the work table and the closings hold the figures as text
  }
  return c;
}

ReportColumn hiddenMark() { return column(QStringLiteral("mh"), 0); }

// What the family and the outsourcing summary share: the frame, the closings, the buttons.
ReportSpec summary(const QString& form, const QString& caption, const QString& workTable, const QString& closingTable,
                   const QString& dateCaption = {}) {
  ReportSpec s;
  s.form = form;
  s.caption = s.title = s.print.caption = s.print.title = caption;
  s.titleName = QStringLiteral("Label1");
  s.shadowName = QStringLiteral("Label2");
  s.workTable = workTable;
  s.rowsFrom = workTable + QStringLiteral(" where mh = 0 order by ID");
  s.firstRowCurrent = true;
  s.progress = QStringLiteral("正在汇总：帐面库存汇总数据,请稍后...");
  s.failure = QStringLiteral("汇总失败！");
  s.failureTitle = QStringLiteral("汇总");
  s.parts = {ReportClosingsView::part({.table = closingTable, .hidden = {QStringLiteral("ID")}, .dateCaption = dateCaption}),
             ReportProgressStrip::part()};
  s.print.layout = form + QStringLiteral("R");
  s.widthTwips = 8775 + 200;
  s.heightTwips = 5445 + 400;
  return s;
}

// The closing of the window's month (its report date): asked first when the month has one, then
// saved whole. `saved` is told after a save, and after an empty one too when `alsoEmpty`.
void save(ReportWindow& w, const QString& closingTable, const std::function<int(db::Connection&, db::Connection&, const QDate&)>& close,
          const std::function<void()>& saved, bool alsoEmpty = false) {
  auto& s = app::session();
  const QDate month = w.part<ReportClosingsView>()->reportDate();
  if (!s.hasBusiness() || !s.hasWorking()) return;
  try {
    if (s.working().scalar(QStringLiteral("select count(*) from %1").arg(w.definition().workTable)).toInt() == 0) {
      if (saved && alsoEmpty) saved();
      return;
    }
    if (monthly::hasClosing(s.business(), closingTable, month) &&
        ui::askDefaultNo(QStringLiteral("本月你已有结存，是否履盖？"), QStringLiteral("保存结存")) != ui::Answer::Yes)
      return;
    close(s.business(), s.working(), month);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("保存结存"));
    return;
  }
  if (saved) saved();
}

// 保存结存: takes the rows built, and is off while an earlier closing is shown.
ReportButton saveButton(std::function<void(ReportWindow&)> run) {
  return {.name = QStringLiteral("Command2"), .caption = QStringLiteral("保存结存"), .does = Does::Run, .run = std::move(run), .onBuiltRows = true};
}

ReportSpec goodsClass(const char* form) {
  const Member& m = member(form);
  const monthly::ClassSettings& cls = m.goods();
  ReportSpec s = summary(QString::fromLatin1(m.form), QString::fromUtf8(m.caption), cls.workTable, cls.closingTable);
  s.build = [&cls](const ReportInput& in) { monthly::rebuild(in.business, in.work, cls, in.to, in.progress); };
  // ID orders the rows and is not shown.
  s.columns = {column(QStringLiteral("ID"), 0, true),
               column(QStringLiteral("编码"), 1100),
               column(QStringLiteral("品名规格"), 1800),
               column(QStringLiteral("货品类别"), 1100),
               column(QStringLiteral("单位"), 600),
               column(QStringLiteral("货品属性"), 1100),
               column(QStringLiteral("上月结存"), 1100, true),
               column(cls.inColumn, 1100, true),
               column(cls.outColumn, 1100, true),
               column(QStringLiteral("本月损溢"), 1100, true),
               column(QStringLiteral("期末结存"), 1100, true),
               hiddenMark()};
  const QString findCaption = QString::fromUtf8(m.findCaption);
  const bool said = m.saidSaved;
  const QString table = cls.workTable;
  s.buttons = {
      {QStringLiteral("Label15"), QStringLiteral("帐面库存"), Does::Label},
      {QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
      {QStringLiteral("Command5"), QStringLiteral("导出Excel"), Does::Export},
      saveButton([&cls, said](ReportWindow& w) {
        save(
            w, cls.closingTable,
            [&](db::Connection& b, db::Connection& t, const QDate& month) { return monthly::close(b, t, cls, month); },
            said ? std::function<void()>([] { ui::msgBox(QStringLiteral("结存成功！"), QStringLiteral("结存")); }) : std::function<void()>());
      }),
      {QStringLiteral("Command7"), QStringLiteral("查找"), Does::Run, 0,
       [findCaption, table](ReportWindow& w) {
         auto* target = w.findChild<MonthlyReportFind*>();
         if (!target) target = new MonthlyReportFind(&w, table);
         Find_KC::openFor(target, findCaption, {});
       }},
      {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close},
  };
  return s;
}

}  // namespace

LORVAN_REPORT(Fuliaohz) { return goodsClass("Fuliaohz"); }
LORVAN_REPORT(YclHz) { return goodsClass("YclHz"); }
LORVAN_REPORT(CcpszHz) { return goodsClass("CcpszHz"); }

LORVAN_REPORT(WxjgHz) {
  ReportSpec s = summary(QStringLiteral("WxjgHz"), QStringLiteral("外协加工收发存汇总表"), QStringLiteral("FwxJS_T"),
                         outsourced::closingTable(), QStringLiteral("结存日期："));
  s.build = [](const ReportInput& in) { outsourced::rebuild(in.business, in.work, in.to, in.progress); };
  s.print.layout = QStringLiteral("ZmhzR");
  s.columns = {column(QStringLiteral("ID"), 0, true),
               column(QStringLiteral("加工单位"), 1100),
               column(QStringLiteral("编码"), 1100),
               column(QStringLiteral("品名规格"), 1600),
               column(QStringLiteral("货品类别"), 1100),
               column(QStringLiteral("单位"), 600),
               column(QStringLiteral("货品属性"), 1100),
               column(QStringLiteral("上月结存"), 1100, true),
               column(QStringLiteral("本月发出"), 1100, true),
               column(QStringLiteral("本月入库"), 1100, true),
               column(QStringLiteral("废次品"), 1100, true),
               column(QStringLiteral("损溢"), 1100, true),
               column(QStringLiteral("期末结存"), 1100, true),
               column(QStringLiteral("备注"), 1100),
               column(QStringLiteral("结存日期"), 1100),
               hiddenMark(),
               column(QStringLiteral("废次品"), 0)};   // a twin for paper, not shown
  // The printed columns are laid out as ZmhzR has them: 废次品 and 备注 print empty, and so does 损溢
  // between 废次品 and 期末结存 (printed from the empty twin).
  reportcolumns::printed(s.columns, {{"ID", 500}, {"加工单位", 1100}, {"编码", 1000}, {"单位", 600}, {"上月结存", 1000},
                                     {"本月发出", 1000}, {"本月入库", 1000}, {"废次品", 800}, {"废次品", 700, "损溢"},
                                     {"期末结存", 1000}, {"备注", 1000}});
  s.parts << ReportCellEditor::part(QStringLiteral("损溢"), [](db::Connection& work, int id, const QString& text) {
    return outsourced::setLoss(work, id, text);
  });
  s.parts << ReportDetailGrid::part(QStringLiteral("MSHFlexGrid3"), QStringLiteral("Fwx_TT order by 编码, 加工单位, ID"));
  s.exportLines = {QString(), QString(), QStringLiteral("{date}结存日期")};
  s.buttons = {
      {QStringLiteral("Label15"), QStringLiteral("帐面库存"), Does::Label},
      {QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
      {QStringLiteral("Command5"), QStringLiteral("导出Excel"), Does::Export},
      saveButton([](ReportWindow& w) {
        save(
            w, outsourced::closingTable(),
            [](db::Connection& b, db::Connection& t, const QDate& month) { return outsourced::close(b, t, month); },
            [] { ui::msgBox(QStringLiteral("保存成功！"), QStringLiteral("保存")); }, true);
      }),
      {QStringLiteral("Command7"), QStringLiteral("明细表"), Does::Run, 0, [](ReportWindow& w) { w.part<ReportDetailGrid>()->show(); }},
      {QStringLiteral("Command8"), QStringLiteral("查找"), Does::Run, 0,
       [](ReportWindow& w) {
         auto* target = w.findChild<OutsourcedReportFind*>();
         if (!target) target = new OutsourcedReportFind(&w);
         Find_KC::openFor(target, QStringLiteral("外协加工查找"), {}, QStringLiteral("加工单位:"));
       }},
      {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close},
  };
  return s;
}
