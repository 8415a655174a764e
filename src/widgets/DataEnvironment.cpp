/*
 * Keeps two registries, commands that say which rows to read and layouts that say how to print
 * them, and turns a layout name into a previewed report. A layout names its command; show fetches
 * that command's rows as sections, and showData renders them with the layout. showRows and
 * showQuery enter further along, with rows or a statement of the caller's own. The built-in
 * entries are filled in on the first lookup, while documents add theirs through addCommand and
 * addLayout. Failures are shown to the user here and also returned as text.
 */
#include "widgets/DataEnvironment.h"

#include <QHash>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "core/AppState.h"
#include "core/NumberFormat.h"
#include "core/StatusPanel.h"

namespace dataenv {

namespace {

// A layout is stored as a function that builds it, together with the name of the command that
// supplies its rows.
struct LayoutEntry {
  QString command;
  std::function<report::Layout()> design;
};

// The registry lives inside the function, so it is constructed on first use and is ready even for
// an entry added during static initialisation of another source file. Its keys are lower-case
// names.
QHash<QString, Command>& commands() {
  static QHash<QString, Command> c;
  return c;
}
// Built on first use like the commands, but its keys keep their case.
QHash<QString, LayoutEntry>& layouts() {
  static QHash<QString, LayoutEntry> l;
  return l;
}

Command plain(const QString& name, Source source, const QString& sql) {
  Command c;
  c.name = name;
  c.source = source;
  c.sql = sql;
  return c;
}

// A document print: the one print header row over the document's line buffer.
Command document(const QString& name, const QString& header, const QString& lines) {
  Command c = plain(name, Source::Work, header);
  c.linesSql = lines;
  return c;
}

// The grouping fields are kept with the command; layout() hands them to a layout that sets none
// itself.
Command grouped(const QString& name, const QString& sql, const QStringList& by) {
  Command c = plain(name, Source::Work, sql);
  c.groupBy = by;
  return c;
}

void addBuiltInCommands() {
  const Source B = Source::Business, W = Source::Work;
  // Over the business database.
  addCommand(plain(QStringLiteral("KCP"), B, QStringLiteral("select * from kuchun")));
  addCommand(plain(QStringLiteral("ygzl"), B, QStringLiteral("select * from Ygzl")));
  addCommand(plain(QStringLiteral("KehuzlP"), B, QStringLiteral("select * from KeHu")));
  addCommand(plain(QStringLiteral("GyszlP"), B, QStringLiteral("select * from gonyin")));
  // The shortage is the planned quantity less the stock: 100 planned with 30 in stock gives 70.
  // The inner join drops goods that have no row in kuchun, and goods with enough stock fail the
  // join condition.
  addCommand(plain(QStringLiteral("QuehuoP"), B,
                   QStringLiteral("SELECT Scquehuo.原料编码 AS 原料编码, Scquehuo.原料名称, Scquehuo.单位, Scquehuo.参考单价, "
                                  "Scquehuo.计划用料数量, kuchun.库存数量, Scquehuo.计划用料数量 - kuchun.库存数量 AS 缺货数量, "
                                  "Scquehuo.选择 AS 选择 FROM Scquehuo INNER JOIN kuchun ON Scquehuo.原料编码 = kuchun.货品编码 "
                                  "AND Scquehuo.计划用料数量 > kuchun.库存数量 WHERE Scquehuo.选择 = '√'")));
  addCommand(plain(QStringLiteral("ScjhylP"), B, QStringLiteral("select * from scquehuo where 计划用料数量>0")));
  addCommand(plain(QStringLiteral("JJgzmxC"), B, QStringLiteral("select * from GjjLL")));
  // Lists ticked goods outside their stock limits. With a lower limit of 10, a stock of 5 gives 5
  // - 10 = -5 and is listed. An upper limit of 0 means there is none: without the test for it, a
  // stock of 50 would give 0 - 50 < 0 and be listed as too much.
  addCommand(plain(QStringLiteral("KcbjP"), B,
                   QStringLiteral("SELECT 货品编码, 品名规格, 单位, 货品属性, 单价, 库存数量, 库存下限, 库存上限, 选择 FROM kuchun "
                                  "WHERE (库存数量 - 库存下限 < 0 OR (库存上限 - 库存数量 < 0 AND 库存上限 <> 0)) "
                                  "AND 选择 = '√' ORDER BY 货品编码")));
  // The condition is never true, so fetching this command gives the column names and no rows.
  addCommand(plain(QStringLiteral("YeWuP"), B,
                   QStringLiteral("SELECT 日期, 业务类型, 单号, 名称, 金额, 备注 FROM SearchDG WHERE 1 = 0")));
  addCommand(plain(QStringLiteral("FckPP"), B, QStringLiteral("select * from FCkuchun")));
  {
    // Overdue sales invoices: unpaid, and due before today.
    Command c = plain(QStringLiteral("CaoQiYS"), B,
                      QStringLiteral("select * from SearchDG where 业务类型 = ? and 未付款 > ? and 收款期限 < ? "
                                     "order by 收款期限, ID"));
    // The values are worked out on each fetch, not at registration, so today's date stays right in
    // a program left running past midnight. The comparison is strict: an invoice due today is not
    // yet listed.
    c.binds = [] {
      return QVariantList{QStringLiteral("销售开单"), QStringLiteral("0.00"), Clock::dateText(Clock::today())};
    };
    addCommand(c);
  }
  // Gives columns without rows, like YeWuP.
  addCommand(plain(QStringLiteral("PdmxP"), B, QStringLiteral("select * from KCpd where 1=0")));

  // Document prints over the working database: the print header row and the line buffer.
  const QString prin = QStringLiteral("select * from prin");
  // These commands set no relation between header and lines, so fetch puts the whole line buffer
  // under each header row. The shared header table is therefore expected to hold just the row of
  // the document being printed.
  addCommand(document(QStringLiteral("KhbjdP"), prin, QStringLiteral("select * from Xsbjb order by ID")));
  addCommand(document(QStringLiteral("KcpdP"), prin, QStringLiteral("select * from KcpdA order by ID")));
  addCommand(document(QStringLiteral("CgddP"), prin, QStringLiteral("select * from cgddba order by ID")));
  addCommand(document(QStringLiteral("CPjcP"), prin, QStringLiteral("select * from CPjcA order by ID")));
  addCommand(document(QStringLiteral("Cdiaobo"), prin, QStringLiteral("select * from CdiaoboA order by ID")));
  addCommand(document(QStringLiteral("Cfukuan"), prin, QStringLiteral("select * from fukuan_temp order by ID")));
  addCommand(document(QStringLiteral("Clinliao"), prin, QStringLiteral("select * from ClinliaoA order by ID")));
  addCommand(document(QStringLiteral("Cshp"), prin, QStringLiteral("select * from CsouhuoA order by ID")));
  addCommand(document(QStringLiteral("Ctuihuo"), prin, QStringLiteral("select * from CtuihuoA order by ID")));
  addCommand(document(QStringLiteral("Ctuiliao"), prin, QStringLiteral("select * from CtuiliaoA order by ID")));
  addCommand(document(QStringLiteral("XKxsP"), prin, QStringLiteral("select * from XKXSbA order by ID")));
  addCommand(document(QStringLiteral("XsddP"), prin, QStringLiteral("select * from Xsddba order by ID")));
  addCommand(document(QStringLiteral("XSkaidanP"), prin, QStringLiteral("select * from XSkdA order by ID")));
  // This print takes its header from XSPrint instead of the shared prin table.
  addCommand(document(QStringLiteral("XSskP"), QStringLiteral("select * from XSPrint"),
                      QStringLiteral("select * from XSfukuanA order by ID")));
  addCommand(document(QStringLiteral("XSthP"), prin, QStringLiteral("select * from XStuihuoA order by ID")));

  // Grouped reports over the working database.
  const QStringList period{QStringLiteral("tim1")};
  addCommand(grouped(QStringLiteral("ScWGP_分组"), QStringLiteral("select * from Scwgba order by ID"),
                     {QStringLiteral("部门"), QStringLiteral("单号"), QStringLiteral("生产批次"), QStringLiteral("生产计划单号"),
                      QStringLiteral("入库仓"), QStringLiteral("产品类别"), QStringLiteral("danwei"), QStringLiteral("完工人"),
                      QStringLiteral("scjj")}));
  addCommand(grouped(QStringLiteral("ScYLP_分组"), QStringLiteral("select * from SCYLJHA order by ID"),
                     {QStringLiteral("部门"), QStringLiteral("开单日期"), QStringLiteral("单号"), QStringLiteral("生产批次"),
                      QStringLiteral("生产计划单编号"), QStringLiteral("原料类别")}));
  addCommand(grouped(QStringLiteral("SCjhF"), QStringLiteral("select * from SCJHA order by ID"),
                     {QStringLiteral("部门"), QStringLiteral("开单日期"), QStringLiteral("单号"), QStringLiteral("开工日期"),
                      QStringLiteral("完工日期"), QStringLiteral("生产批次"), QStringLiteral("产品类别")}));
  const QList<QPair<QString, QString>> byPeriod{
      {QStringLiteral("XsmxP_分组"), QStringLiteral("select * from xs_tempa order by ID")},
      {QStringLiteral("CKhzbbP_分组"), QStringLiteral("select * from ackhz order by ID")},
      {QStringLiteral("WgmxPP_分组"), QStringLiteral("select * from scwg_temp order by ID")},
      {QStringLiteral("CghzbbP_分组"), QStringLiteral("select * from acghz order by ID")},
      {QStringLiteral("GyshzbbP_分组"), QStringLiteral("select * from agyshz order by ID")},
      {QStringLiteral("CgmxP_分组"), QStringLiteral("select * from cs_tempA order by ID")},
      {QStringLiteral("KhxshzbbP_分组"), QStringLiteral("select * from akhhz order by ID")},
      {QStringLiteral("JhhzP_分组"), QStringLiteral("select * from Scjh_hz order by ID")},
      {QStringLiteral("SpcgmxP_分组"), QStringLiteral("select * from cssp_tempa order by ID")},
      {QStringLiteral("JhmxP_分组"), QStringLiteral("select * from scjhmx order by ID")},
      {QStringLiteral("XshzbbP_分组"), QStringLiteral("select * from axshz order by ID")},
      {QStringLiteral("SpxshzP_分组"), QStringLiteral("select * from xssp_tempA order by ID")}};
  // The reports in this list differ only in their table and are grouped by tim1 alone.
  for (const auto& [name, sql] : byPeriod) addCommand(grouped(name, sql, period));
  addCommand(grouped(QStringLiteral("YFmxP_分组"), QStringLiteral("select * from yfkmx_temp order by ID"),
                     {QStringLiteral("供应商"), QStringLiteral("tim1"), QStringLiteral("tim2")}));
  // Reads the same table as YFmxP_分组 above, but sorted by supplier and grouped by the two period
  // fields only. The two commands for customers below differ in the same way.
  addCommand(grouped(QStringLiteral("GysLsp_分组"), QStringLiteral("select * from YFKmx_temp order by 供应商 desc, ID"),
                     {QStringLiteral("tim1"), QStringLiteral("tim2")}));
  addCommand(grouped(QStringLiteral("YsmxbP_分组"), QStringLiteral("select * from yskmx_temp order by ID"),
                     {QStringLiteral("客户"), QStringLiteral("tim1"), QStringLiteral("tim2")}));
  addCommand(grouped(QStringLiteral("YSlsP_分组"), QStringLiteral("select * from yskmx_temp order by 客户 desc, ID"),
                     {QStringLiteral("tim1"), QStringLiteral("tim2")}));

  // Plain selects over the working database.
  const QList<QPair<QString, QString>> work{
      {QStringLiteral("JChzP"), QStringLiteral("select * from FwxJS_T order by ID")},
      {QStringLiteral("CpwghzP"), QStringLiteral("select * from Scwghz")},
      {QStringLiteral("GysbjP"), QStringLiteral("select * from Gysbj order by ID")},
      {QStringLiteral("KhbjP"), QStringLiteral("select * from khbj order by ID")},
      {QStringLiteral("LLP"), QStringLiteral("select * from LL_hz order by ID")},
      {QStringLiteral("TLP"), QStringLiteral("select * from TL_hz order by ID")},
      {QStringLiteral("YsyfzbRp"), QStringLiteral("select * from YsYfZb")},
      {QStringLiteral("YfzbrP"), QStringLiteral("select * from YfzbT")},
      {QStringLiteral("LLmxP"), QStringLiteral("select bm,领料部门,领料人,货品编码,品名规格,加工工序,单位,sum(数量) as 数量,"
                                               "sum(金额) as 金额 from LL_hz group by bm,领料部门,领料人,货品编码,品名规格,加工工序,单位")},
      {QStringLiteral("LKmxP"), QStringLiteral("select * from JC_hz order by ID")},
      {QStringLiteral("LKhzP"), QStringLiteral("select bm,部门,入库人,货品编码,品名规格,加工工序,单位,sum(数量) as 数量,"
                                               "sum(金额) as 金额 from JC_hz group by bm,部门,入库人,货品编码,品名规格,加工工序,单位")},
      {QStringLiteral("TLhzP"), QStringLiteral("select bm,退料部门,退料人,货品编码,品名规格,加工工序,单位,sum(数量) as 数量,"
                                               "sum(金额) as 金额 from TL_hz group by bm,退料部门,退料人,货品编码,品名规格,加工工序,单位")},
      {QStringLiteral("DB_mx"), QStringLiteral("select * from DB_hz order by ID")},
      {QStringLiteral("DBhzP"), QStringLiteral("select bm,调出仓,调入仓,货品编码,品名规格,加工工序,单位,sum(数量) as 数量,"
                                               "sum(金额) as 金额 from DB_hz group by bm,调出仓,调入仓,货品编码,品名规格,加工工序,单位")}};
  // The statements with a group by add up quantity and amount for each combination of the columns
  // they list. They have no order by, so the order of their rows is left to the database.
  for (const auto& [name, sql] : work) addCommand(plain(name, W, sql));

  // Pay slips: every employee row with its own pay lines.
  Command slips = plain(QStringLiteral("GztP"), W, QStringLiteral("select * from GmainTemp where Y>0"));
  // Header rows and lines come from the same table, told apart by which of the columns Y and X is
  // above zero.
  slips.linesSql = QStringLiteral("select * from gmaintemp where X>0");
  // A header row gets the lines whose X equals its Y: the employee row with Y = 3 is printed with
  // the lines that have X = 3. The two lists are compared field by field, so they need the same
  // length and order.
  slips.relateHeader = {QStringLiteral("Y")};
  slips.relateLines = {QStringLiteral("X")};
  addCommand(slips);
}

// Money prints two decimals even when they are zero, so 1.5 becomes 1.50; Quantity prints up to
// four and leaves out the ones not needed.
const QString Money = QStringLiteral("##0.00");
const QString Quantity = QStringLiteral("##0.####");

// A list layout: a title over a ruled table, with the print date and page numbers at the foot.
void addList(const QString& name, const QString& command, const QString& caption, const QString& title,
             const QList<report::Column>& columns) {
  // Everything is captured by value because the function runs long after the arguments are gone,
  // whenever the layout is asked for.
  addLayout(name, command, [=] {
    report::Layout l;
    l.name = name;
    l.caption = caption;
    l.title = title;
    l.columns = columns;
    return l;
  });
}

// A card layout: one ruled card per row under a title. Each string list is a card line of
// label/column pairs; a label "[]" prints its column in brackets after the previous value.
void addCards(const QString& name, const QString& command, const QString& caption, const QString& title,
              const QList<QStringList>& lines) {
  // The card is worked out once, at registration, and copied into the layout on each call. A label
  // at the end of a line without a column after it is passed over by the i + 1 test.
  QList<report::Field> card;
  for (int line = 0; line < lines.size(); ++line)
    for (int i = 0; i + 1 < lines.at(line).size(); i += 2) {
      const QString& label = lines.at(line).at(i);
      // For the line "供应商", "供应商", "[]", "全称" this gives two fields on one card line: the first
      // with its label, the second with an empty label and the bracket mark set.
      const bool bracketed = label == QLatin1String("[]");
      card << report::Field{bracketed ? QString() : label, lines.at(line).at(i + 1), line, bracketed};
    }
  addLayout(name, command, [=] {
    report::Layout l;
    l.name = name;
    l.caption = caption;
    l.title = title;
    l.card = card;
    return l;
  });
}

// In each pair the printed label comes first and the column second, and the two may differ: the
// label 地区 prints the column 所属地区. Only the column has to match a field of the command's rows.
void addListCards() {
  addCards(QStringLiteral("GyszlR"), QStringLiteral("GyszlP"), QStringLiteral("供应商资料报表"),
           QStringLiteral("供　应　商　档　案"),
           {{"供应商", "供应商", "[]", "全称", "编　　号", "代号"},
            {"联系人", "联系人", "开户银行", "开户银行", "Email", "email_"},
            {"手机", "手机", "银行帐号", "银行帐号", "网址", "网址"},
            {"电话", "电话", "地区", "所属地区", "地址", "地址"},
            {"传真", "传真", "邮编", "邮编", "备注", "备注"}});
  addCards(QStringLiteral("KhzlR"), QStringLiteral("KehuzlP"), QStringLiteral("客户资料报表"),
           QStringLiteral("客　户　档　案"),
           {{"客户", "客户", "[]", "全称", "编　　号", "代号"},
            {"联系人", "联系人", "手机", "手机", "电话", "电话"},
            {"传真", "传真", "邮编", "邮编", "地区", "所属地区"},
            {"地址", "地址", "网址", "网址", "Email", "email_"},
            {"开户银行", "开户银行", "银行帐号", "银行帐号", "备注", "备注"}});
  addCards(QStringLiteral("YgzlR"), QStringLiteral("ygzl"), QStringLiteral("员工资料报表"),
           QStringLiteral("员　工　档　案"),
           {{"员工姓名", "员工名称", "员工编号", "员工编号", "出生日期", "出生日期", "性别", "性别"},
            {"部门", "部门", "学历", "学历", "员工类别", "员工类别", "入职日期", "入职日期"},
            {"身份证号", "身份证号", "籍贯", "籍贯", "邮编", "邮编", "家庭电话", "家庭电话"},
            {"住址", "住址", "职务", "职务", "工作电话", "工作电话", "备注", "备注"}});
}

void addBuiltInLayouts() {
  using report::Align;
  addListCards();
  // In report::column the heading comes first, then the field, the width, and where needed the
  // alignment and the number pattern.
  addList(QStringLiteral("KCr"), QStringLiteral("KCP"), QStringLiteral("库存报表"), QStringLiteral("仓库库存表"),
          {report::column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1600),
           report::column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 3200),
           report::column(QStringLiteral("单位"), QStringLiteral("单位"), 800, Align::Center),
           report::column(QStringLiteral("单价"), QStringLiteral("单价"), 1200, Align::Right, Money),
           report::column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1400, Align::Right, Quantity)});
  addList(QStringLiteral("FckP"), QStringLiteral("FckPP"), QStringLiteral("分仓库存报表"), QStringLiteral("分仓库存表"),
          {report::column(QStringLiteral("分仓库名"), QStringLiteral("分仓库名"), 1400),
           report::column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1600),
           report::column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 3000),
           report::column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
           report::column(QStringLiteral("单价"), QStringLiteral("单价"), 1100, Align::Right, Money),
           report::column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1300, Align::Right, Quantity)});
  // A count sheet: two empty ruled cells per line, written in by hand.
  addList(QStringLiteral("Pdzbb"), QStringLiteral("FckPP"), QStringLiteral("库存盘点准备报表"), QStringLiteral("库存盘点准备表"),
          {report::column(QStringLiteral("分仓库名"), QStringLiteral("分仓库名"), 1400),
           report::column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1700),
           report::column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
           report::column(QStringLiteral("单价"), QStringLiteral("单价"), 1100, Align::Right, Money),
           report::column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1300, Align::Right, Quantity),
           report::column(QStringLiteral("盘点数量数量"), QString(), 1500), report::column(QStringLiteral("差额"), QString(), 1300)});
  // The heading 价格 prints the field 单价. The limits use the quantity pattern so that they read like
  // the stock beside them.
  addList(QStringLiteral("KcbjR"), QStringLiteral("KcbjP"), QStringLiteral("库存报警报表"), QStringLiteral("库存报警表"),
          {report::column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1600),
           report::column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
           report::column(QStringLiteral("货品属性"), QStringLiteral("货品属性"), 1100),
           report::column(QStringLiteral("价格"), QStringLiteral("单价"), 1100, Align::Right, Money),
           report::column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1200, Align::Right, Quantity),
           report::column(QStringLiteral("库存下限"), QStringLiteral("库存下限"), 1200, Align::Right, Quantity),
           report::column(QStringLiteral("库存上限"), QStringLiteral("库存上限"), 1200, Align::Right, Quantity)});
}

// Fills both registries once. The lookups call it first, so no start-up step is needed; addCommand
// and addLayout do not call it. The flag is set before the filling, so a lookup made from inside
// would return at once instead of starting over.
void ensureBuiltIns() {
  static bool done = false;
  if (done) return;
  done = true;
  addBuiltInCommands();
  addBuiltInLayouts();
}

// Builds one comparable text from several fields of a row. The separator is a control character
// not expected in data: without it, the values "1", "23" and "12", "3" would both become "123" and
// match. Trimming lets padded and unpadded values meet.
QString relationKey(const report::Table& t, int row, const QStringList& fields) {
  QStringList parts;
  for (const QString& f : fields) parts << t.value(row, f).toString().trimmed();
  return parts.join(QChar(0x1f));
}

}  // namespace

// Makes the registries and the number formatter ready. It has to run before anything is rendered,
// so both show and showData call it; repeated calls do nothing more.
void prepareEngine() {
  ensureBuiltIns();
  static bool installed = false;
  if (installed) return;
  installed = true;
  report::setFormatter([](const QVariant& v, const QString& pattern) {
    const std::optional<double> n = v.typeId() == QMetaType::QString ? fmt::parse(v.toString()) : std::optional<double>(v.toDouble());
    return n ? fmt::format(*n, pattern) : v.toString();
  });
}

// The name is stored in lower case, so lookups ignore case. Adding a name that is already there
// replaces its command.
void addCommand(const Command& c) { commands().insert(c.name.toLower(), c); }

// Returns null for an unknown name. The pointer leads into the registry itself, so it should be
// used at once and not kept across a later addCommand, which may move the entries.
const Command* command(const QString& name) {
  ensureBuiltIns();
  auto it = commands().constFind(name.toLower());
  return it == commands().constEnd() ? nullptr : &it.value();
}

// Layout names are matched exactly, unlike command names. The design is only stored here and not
// run, so its command may be added later.
void addLayout(const QString& layoutName, const QString& commandName, std::function<report::Layout()> design) {
  layouts().insert(layoutName, LayoutEntry{commandName, std::move(design)});
}

bool hasLayout(const QString& layoutName) {
  ensureBuiltIns();
  return layouts().contains(layoutName);
}

// Builds the layout anew on every call, so a caller may change its copy. An unknown name gives an
// empty layout, which cannot be told from a real one by an error; hasLayout answers that question.
report::Layout layout(const QString& layoutName) {
  ensureBuiltIns();
  auto it = layouts().constFind(layoutName);
  if (it == layouts().constEnd()) return {};
  report::Layout l = it->design();
  // A grouping set by the design itself wins over the one kept with the command.
  if (l.groupBy.isEmpty())
    if (const Command* c = command(it->command)) l.groupBy = c->groupBy;
  return l;
}

// An unknown layout gives an empty command name, and show then reports the error fetch raises for
// it.
QString commandOf(const QString& layoutName) {
  ensureBuiltIns();
  return layouts().value(layoutName).command;
}

// Copies the field names and every row, so the table can outlive the recordset it came from.
report::Table toTable(const db::Recordset& rows) {
  report::Table t;
  t.fields = rows.fieldNames();
  t.rows.reserve(rows.recordCount());
  for (int i = 0; i < rows.recordCount(); ++i) t.rows << rows.row(i);
  return t;
}

// Reads a command's rows into sections, each a header with its lines. An unknown command, a closed
// database or a failing statement ends in a DbError, which the caller has to catch.
report::Data fetch(const QString& commandName) {
  const Command* c = command(commandName);
  if (!c) throw db::DbError(QStringLiteral("没有这个报表命令：") + commandName);
  db::Connection* conn = c->source == Source::Business ? app::state().MainConn : app::state().TempConn;
  if (!conn) throw db::DbError(QStringLiteral("数据库没有连接"));
  // The bind function is called at this point, so its values are those of the moment of printing.
  const db::Recordset head(*conn, c->sql, c->binds ? c->binds() : QVariantList{});
  // Without a line statement the rows themselves are the lines of a single section that has no
  // header.
  if (c->linesSql.isEmpty()) return {report::Section{{}, toTable(head)}};

  const report::Table header = toTable(head);
  // The line statement runs once, without binds and on the same connection as the header; its rows
  // are shared out below.
  const report::Table lines = toTable(db::Recordset(*conn, c->linesSql));
  // With no header row the lines would fall away in the loop, so they are returned in one section
  // under an empty header.
  if (header.rows.isEmpty()) return {report::Section{header, lines}};
  report::Data data;
  for (int h = 0; h < header.rows.size(); ++h) {
    report::Section s;
    // Each section gets a table with just its own header row, while the field names are repeated
    // so that values can still be found by name.
    s.header = {header.fields, {header.rows.at(h)}};
    s.lines.fields = lines.fields;
    const QString key = relationKey(header, h, c->relateHeader);
    // Without a relation every line goes under every header row. With one, a line that matches no
    // header row is left out, and a header row without lines still gives a section.
    for (int r = 0; r < lines.rows.size(); ++r)
      if (c->relateHeader.isEmpty() || relationKey(lines, r, c->relateLines) == key) s.lines.rows << lines.rows.at(r);
    data << s;
  }
  return data;
}

// Returns an empty text when the report was shown, otherwise the reason. The user has already seen
// that reason in a message, so a caller need not show it again.
QString showData(const QString& layoutName, const report::Data& data) {
  prepareEngine();
  if (!hasLayout(layoutName)) {
    const QString why = QStringLiteral("没有这个报表格式：") + layoutName;
    ui::msgBox(why, QStringLiteral("打印"));
    return why;
  }
  const report::Layout l = layout(layoutName);
  const auto document = report::render(l, data, [&l](int done, int total) {
    status::setText(QStringLiteral("正在生成报表:%1,第%2/%3页,请稍后...").arg(l.caption).arg(done).arg(total));
  });
  // The preview waits for the user; the progress text is over once the pages are made.
  status::done();
  // The document is still owned here, so it lives until the preview call returns.
  ui::showReport(l.caption, *document);
  return {};
}

// Runs the layout's own command and prints the result. The rows are fetched before the layout is
// checked, so an unknown layout is reported as a missing command.
QString show(const QString& layoutName) {
  prepareEngine();
  report::Data data;
  try {
    data = fetch(commandOf(layoutName));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("打印失败：") + e.text, QStringLiteral("打印"));
    return e.text;
  }
  return showData(layoutName, data);
}

// For rows the caller already holds: they become the lines of one section without a header. The
// layout's command is not run and at most lends its grouping.
QString showRows(const QString& layoutName, const db::Recordset& rows) {
  return showData(layoutName, {report::Section{{}, toTable(rows)}});
}

// Opens the recordset inside the try, so a failing statement becomes a message and a returned
// text. The caller chooses the connection, whatever source the layout's command names.
QString showQuery(const QString& layoutName, db::Connection& connection, const QString& sql, const QVariantList& binds) {
  try {
    return showRows(layoutName, db::Recordset(connection, sql, binds));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("打印失败：") + e.text, QStringLiteral("打印"));
    return e.text;
  }
}

}  // namespace dataenv
