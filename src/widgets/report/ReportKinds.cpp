/*
 * Fills in ReportSpec values step by step and opens or builds nothing itself. frame returns a spec
 * with the shared look, filters, print settings and buttons; summary, drillDown or
 * standaloneDetail then extends that same spec by reference. frame has to come first, because
 * addButton finds its default place from the close button that frame adds.
 */
#include "widgets/report/ReportKinds.h"

#include <algorithm>

namespace reportkinds {

namespace {
using Does = ReportButton::Does;

ReportFilter keyFilter(const QString& name) { return ReportFilter{.kind = ReportFilter::Kind::Key, .name = name}; }

// "单据" and a double click open the document of the current row.
void documentButton(ReportSpec& s, const QString& dateField, const QString& numberField, int at) {
  ReportDrill d;
  d.dateField = dateField;
  d.numberField = numberField;
  s.drills << d;
  // The button refers to its drill by index, so the drill is appended first: on a spec without
  // drills it gets index 0. Reordering or removing drills later would leave the button pointing at
  // another one.
  addButton(s, {QStringLiteral("Command5"), QStringLiteral("单据"), Does::Drill, int(s.drills.size()) - 1}, at);
}
}  // namespace

ReportSpec frame(const Frame& f) {
  ReportSpec s;
  s.form = f.form;
  s.caption = f.caption;
  s.title = s.exportTitle = f.title;
  s.titleName = QStringLiteral("Label1");
  s.shadowName = QStringLiteral("Label2");
  s.titleFamily = QStringLiteral("隶书");
  s.titlePoints = 18;
  s.filters = {ReportFilter{}};
  s.panelClosesOnGrid = true;
  s.workTable = f.workTable;
  // The order clause is part of the from text, so anything appended after it lands behind the
  // "order by".
  s.rowsFrom = f.workTable + QStringLiteral(" order by ID");
  s.progress = f.progress;
  s.failure = QStringLiteral("数据汇总失败：");
  s.failureTitle = QStringLiteral("提示");
  s.widthBase = f.widthBase;
  s.widthsOfOuter = true;
  s.leftTwips = f.left;
  s.topTwips = f.top;
  s.headerBack = 0xC1E0CC;
  s.selectionBack = 0x00C0C0;
  s.selectionText = 0x000000;
  // With a label the close button starts at index 3, without one at index 2, so a fixed position
  // given to addButton shifts with it.
  if (!f.label.isEmpty()) s.buttons << ReportButton{f.labelName, f.label, Does::Label};
  s.buttons << ReportButton{QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print}
            << ReportButton{QStringLiteral("Command2"), QStringLiteral("导出Excel"), Does::Export}
            << ReportButton{QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close};
  s.print.layout = f.layout;
  s.print.caption = f.layoutCaption;
  s.print.title = f.layoutTitle;
  s.print.groupBy = {QStringLiteral("tim1")};
  s.print.groupHeader = {report::Field{QString(), QStringLiteral("tim1"), 0}};
  s.exportLines = {QString(), QString(), QStringLiteral("{period}")};
  return s;
}

void addButton(ReportSpec& s, const ReportButton& b, int at) {
  // A negative position means just before the close button, or the end when there is none. With
  // label, print, export and close, `at` becomes 3 and close moves to 4.
  if (at < 0) {
    at = int(s.buttons.size());
    for (int i = 0; i < s.buttons.size(); ++i)
      if (s.buttons.at(i).does == Does::Close) at = i;
  }
  // A position past the end is cut to the end, since the list accepts no index beyond its size.
  s.buttons.insert(std::min<qsizetype>(at, s.buttons.size()), b);
}

void summary(ReportSpec& s, const QString& drillDown, const QString& keyField) {
  s.firstRowCurrent = true;
  s.currentColumn = 1;
  ReportDrill d;
  d.kind = ReportDrill::Kind::Report;
  d.report = drillDown;
  d.keys = {keyField};
  d.frontIfOpen = true;
  s.drills << d;
  addButton(s, {QStringLiteral("Command5"), QStringLiteral("明细帐"), Does::Drill, int(s.drills.size()) - 1});
}

void drillDown(ReportSpec& s, const QString& summary, const QString& keyName, const QString& dateField,
               const QString& numberField) {
  s.filters << keyFilter(keyName);
  s.infoName = QStringLiteral("Label3");
  s.infoLine = QLatin1Char('{') + keyName + QLatin1Char('}');
  s.rebuildsFirst = summary;
  documentButton(s, dateField, numberField, -1);
}

void standaloneDetail(ReportSpec& s, const QString& dateField, const QString& numberField, int documentAt) {
  documentButton(s, dateField, numberField, documentAt);
}

}  // namespace reportkinds
