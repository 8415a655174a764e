/*
 * Supplies the parts that tool lists are put together from: a preset window frame, column lists,
 * and readers for the current row and its cells. listFrame and the column helpers only describe a
 * list and read no data, while currentRow and text work on an open ReportWindow.
 */
#include "warehouse/ToolReports.h"

#include <QLocale>

#include "widgets/report/ReportColumns.h"

namespace tools {

ReportSpec listFrame(const QString& form, const QString& caption, const QString& exportTitle, const QString& close) {
  ReportSpec s;
  s.form = form;
  s.caption = caption;
  s.exportTitle = exportTitle;
  // currentRow below follows the same rule and falls back to the first row.
  s.firstRowCurrent = true;
  s.failure = QStringLiteral("读取失败：");
  s.failureTitle = QStringLiteral("提示");
  s.buttons = {{QStringLiteral("Command7"), QStringLiteral("导出Excel"), ReportButton::Does::Export},
               {close, QStringLiteral("关闭"), ReportButton::Does::Close}};
  s.widthTwips = 11400;
  s.heightTwips = 6300;
  return s;
}

QList<ReportColumn> columns(const QList<QPair<QString, int>>& fields) {
  QList<reportcolumns::Shown> shown;
  // The heading is whatever follows the last " as ": "rtrim(a) as b" is headed "b", while a field
  // without an alias is headed by its full text.
  for (const auto& [field, width] : fields) shown << reportcolumns::Shown{field, width, field.section(QStringLiteral(" as "), -1)};
  return reportcolumns::named(shown);
}

QList<ReportColumn> loanColumns(const QString& moment, const QString& last, int lastWidth) {
  // ID stays among the columns at width 0, so it is fetched with the row though the user does not
  // see it.
  return columns({{QStringLiteral("ID"), 0},
                  {QStringLiteral("部门"), 1000},
                  {QStringLiteral("姓名"), 800},
                  {moment, 1800},
                  {QStringLiteral("仓库"), 1000},
                  {QStringLiteral("货品编码"), 1000},
                  {QStringLiteral("工具名"), 1600},
                  {QStringLiteral("数量"), 600},
                  {QStringLiteral("单位"), 600},
                  {QStringLiteral("属性"), 600},
                  {last, lastWidth}});
}

int currentRow(const ReportWindow& list) {
  // An empty list must be told apart from one without a click: the first gives -1, the second row
  // 0.
  if (list.rowCount() == 0) return -1;
  const int row = list.currentRow();
  return row < 0 ? 0 : row;
}

QString text(const ReportWindow& list, int row, const QString& field) {
  const QVariant v = list.cell(row, field);
  // A quantity in exponent form would fail the digits-only test of wholeQuantity.
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
  return v.toString().trimmed();
}

ReportNotice searchFailed() { return {QStringLiteral("查找失败！"), QStringLiteral("查找")}; }

}  // namespace tools
