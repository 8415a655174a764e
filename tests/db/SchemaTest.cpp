// LORVAN_DB_TEST
// Every table of both databases, with its columns in their fixed order. Later areas add rows here.
#include <QtTest>

#include "db/Schema.h"
#include "support/TestDatabases.h"

using namespace db;

// Checks the real column layout of both databases against literal lists, then checks that running
// createDatabase again leaves a complete database alone and fills the gaps in an incomplete one.
// All tests share one TestDatabases object, and Qt Test runs them in the order they are declared.
// The later ones insert a row and drop tables and an index, relying on createDatabase to put the
// structure back, so the plain layout and row-count checks have to stay ahead of them.
class SchemaTest : public QObject {
  Q_OBJECT
private slots:
  // Built once for the whole run, not once per test, so whatever a test changes is still there for
  // the next one.
  void initTestCase() { dbs = new testing::TestDatabases; }
  void cleanupTestCase() { delete dbs; }

  // Supplies columnsInOrder with one row per table; Qt Test pairs the two by the `_data` suffix.
  // Each row names the table, the database that holds it and its columns in order.
  void columnsInOrder_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QStringList>("columns");
    // The list is cut at single spaces, so a column name cannot contain a space, and a doubled or
    // trailing space would produce an empty name that fails the comparison. The table name is also
    // the row's tag, which lets one table be run alone from the command line.
    auto row = [](const char* name, bool business, const QString& cols) {
      QTest::newRow(name) << QString::fromUtf8(name) << business << cols.split(' ');
    };
    row("ksdl", true, QStringLiteral("用户名 密码 ID"));
    row("ksjc", true, QStringLiteral("ID yonhu Bh zhi"));
    row("Zxyh", true, QStringLiteral("用户名 ML ID"));
    row("Rzhi", true, QStringLiteral("ID 操作人 对象 属性 单据 时间"));
    row("gsxx", true, QStringLiteral("主题 日期 内容 发布者 ID"));
    row("LoginM", false, QStringLiteral("ID 主机名 说明 默认主机"));
    row("JiyiZL", false, QStringLiteral("CS CD XK XSDZ XKXS XT Ct LL TL DBB WGG LK"));
    QString processes;
    // Each name brings its own leading space, so the result can be appended straight to a list
    // that has no trailing space: " A1 A2 ... A40". With it, kuchun has 11 + 40 = 51 columns and
    // FCkuchun 10 + 40 = 50.
    for (int i = 1; i <= 40; ++i) processes += QStringLiteral(" A%1").arg(i);
    row("kuchun", true, QStringLiteral("货品编码 品名规格 单价 货品类别 单位 货品属性 库存上限 库存下限 库存数量 合计数量 选择") + processes);
    row("FCkuchun", true, QStringLiteral("分仓库名 货品编码 品名规格 单价 货品类别 单位 货品属性 库存数量 合计数量 借出") + processes);
    row("gxset", true, QStringLiteral("eef 工序名称 mincen"));
    row("shop", true, QStringLiteral("仓库名 位置 仓库类型 期初库存"));
    row("leibie", true, QStringLiteral("货品类别 说明 tree nodeno"));
    row("danwei", true, QStringLiteral("计量单位 ID"));
    row("DwHS", true, QStringLiteral("默认数量 默认单位 货品编码 货品名称 换算工序 换算数量 换算单位 ID"));
    row("Gjjgx", true, QStringLiteral("工序名称 所属工种 工价 类型 ID"));
    row("GjjLL", true, QStringLiteral("部门 姓名 日期 计件工种 计件工序 计件数量 工价 合计金额 ID"));
    row("GjsLL", true, QStringLiteral("部门 姓名 日期 计时工种 计时工序 计时数量 工价 合计金额 ID"));
    row("Gjjgz", true, QStringLiteral("工种 类型 ID"));
    row("dequ", true, QStringLiteral("地区名称 说明 tree node"));
    row("gonyin", true, QStringLiteral("供应商 代号 所属地区 全称 联系人 电话 传真 邮编 地址 手机 Call机 开户银行 银行帐号 纳税号 email_ 网址 备注 期初结存 ID"));
    // Not a copy of the gonyin list with another first column: here 期初结存 comes before 备注, there it
    // comes after. The comparison depends on order, so the two rows cannot share one list.
    row("kehu", true, QStringLiteral("客户 代号 所属地区 全称 联系人 电话 传真 邮编 地址 手机 Call机 开户银行 银行帐号 纳税号 email_ 网址 期初结存 备注 ID"));
    row("ygbm", true, QStringLiteral("部门名称 ID"));
    row("yglb", true, QStringLiteral("职员类别 ID"));
    row("ygzl", true, QStringLiteral("员工编号 员工名称 性别 出生日期 部门 员工类别 职务 学历 籍贯 身份证号 入职日期 基本工资 是否在职 业务员 家庭电话 工作电话 住址 邮编 email_ 备注 ID"));
    // missingColumnsAreAddedToOlderTables expects this table to have 8 columns, so a column added
    // here changes that number too.
    row("XSPrint", false, QStringLiteral("客户 收款金额 收款类型 发票类型 合计 单号 业务员 票号"));
    row("SearchDG", true, QStringLiteral("日期 业务类型 单号 名称 金额 备注 表 业务员 仓库 已付金额 已退金额 未付款 合同号 收款期限 执行完毕 ID"));
    row("YFKminxi", true, QStringLiteral("ID 供应商 记账日期 单号 业务类别 应付金额 预付金额 已付金额 期末结存金额"));
    row("Csouhuo", true, QStringLiteral("进货仓 货品编码 品名规格 货品类别 货品属性 单位 成本价格 件数 数量 金额 供应商 日期 单号 备注 danwei 业务员 退货数量 采购订单号 ID"));
    row("CgddB", true, QStringLiteral("ID 交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位 单价 件数 数量 完成数量 金额 供应商 日期 单号 备注 业务员 danwei"));
    row("CsouhuoA", false, QStringLiteral("ID 进货仓 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 成本价格 金额 供应商 日期 单号 退货数量 业务员 备注 采购订单号 备用"));
    row("CsouhuoB", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注"));
    row("CgddBA", false, QStringLiteral("ID 交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 供应商 日期 单号 备用1 备注 备用2 备用3"));
    row("CgddBB", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注"));
    row("Clinliao", true, QStringLiteral("领料仓 领料人 货品编码 品名规格 加工工序 货品类别 货品属性 单位 成本价格 件数 数量 金额 日期 单号 备注 danwei 领料部门 生产批次 用料计划单号 需求冲减 ID"));
    row("ClinliaoA", false, QStringLiteral("领料仓 ID 领料人 货品编码 品名规格 加工工序 货品类别 货品属性 单位 件数 数量 成本价格 金额 领料部门 日期 备注 生产批次 用料计划单号 单号 danwei"));
    row("ClinliaoB", false, QStringLiteral("货品编码 品名规格 加工工序 单位 件数 数量 成本价格 金额 备注"));
    row("Ctuiliao", true, QStringLiteral("退进仓 退料人 货品编码 品名规格 加工工序 货品类别 货品属性 单位 成本价格 件数 数量 金额 日期 单号 备注 danwei 退料部门 ID"));
    row("CtuiliaoA", false, QStringLiteral("退进仓 ID 退料人 货品编码 品名规格 加工工序 货品类别 货品属性 单位 件数 数量 成本价格 金额 退料部门 日期 备注 单号 danwei"));
    row("CtuiliaoB", false, QStringLiteral("货品编码 品名规格 加工工序 单位 件数 数量 成本价格 金额 备注"));
    row("ScylJH", true, QStringLiteral("单号 开单日期 部门 生产批次 生产计划单编号 原料类别 原料编码 原料名称 单位 货品属性 参考单价 计划用料数量 未领用数量 参考金额 备注 ID"));
    row("scquehuo", true, QStringLiteral("ID 原料编码 原料名称 单位 参考单价 计划用料数量 选择"));
    row("YSKminxi", true, QStringLiteral("ID 客户 记账日期 单号 业务类别 应收金额 预收金额 已收金额 期末结存金额"));
    row("xskd", true, QStringLiteral("单号 日期 客户 出货仓 业务员 送货地址 收款期限 货品编码 品名规格 货品类别 货品属性 单位 单价 件数 数量 金额 备注 danwei 退货数量 销售订单号 ID"));
    row("XsDDb", true, QStringLiteral("ID 单号 日期 客户 业务员 交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位 单价 件数 数量 金额 备注 danwei 完成数量"));
    row("XSkdA", false, QStringLiteral("ID 出货仓 客户 日期 单号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 业务员 收款期限 送货地址 退货数量 备注 销售订单号 备用"));
    row("XSkdB", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注"));
    row("XsddbA", false, QStringLiteral("ID 交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 客户 日期 单号 业务员 备注 备用"));
    row("XsddBb", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注"));
    row("Xsbjb", false, QStringLiteral("ID 货品编码 品名规格 单位 单价 数量 金额 货品属性"));
    row("XsbjbB", false, QStringLiteral("货品编码 品名规格 单位 成本价格 数量 金额"));
    row("XKXSb", true, QStringLiteral("单号 日期 客户 出货仓 送货地址 业务员 货品编码 品名规格 货品类别 货品属性 单位 danwei 单价 件数 数量 金额 备注 退货数量 ID"));
    row("XKXSbA", false, QStringLiteral("ID 单号 日期 客户 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 出货仓 送货地址 业务员 备注 退货数量 备用"));
    row("XKXSbB", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 单价 金额 备注"));
    row("XStuihuo", true, QStringLiteral("单号 日期 客户 退入仓 业务员 货品编码 品名规格 货品类别 货品属性 单位 danwei 单价 件数 数量 金额 备注 销售单号 ID"));
    row("XStuihuoA", false, QStringLiteral("ID 单号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 退入仓 客户 日期 备用1 备注 销售单号 备用2"));
    row("XStuihuoB", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 单价 金额 备注 销售单号"));
    row("Ctuihuo", true, QStringLiteral("单号 日期 供应商 退货仓 业务员 货品编码 品名规格 货品类别 货品属性 单位 danwei 数量 成本价格 金额 件数 备注 收货单号 ID"));
    row("CtuihuoA", false, QStringLiteral("ID 单号 货品编码 品名规格 日期 供应商 单位 件数 数量 成本价格 金额 退货仓 业务员 货品类别 货品属性 备注 收货单号 备用"));
    row("CtuihuoB", false, QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注 收货单号"));
    row("gongumx", true, QStringLiteral("ID 部门 姓名 借出时间 仓库 货品编码 工具名 数量 单位 属性 未还"));
    row("GgMX_M", true, QStringLiteral("ID 部门 姓名 时间 仓库 货品编码 工具名 数量 单位 属性 借出时间"));
    row("ScJH", true, QStringLiteral("部门 生产批次 产品编码 产品名称 产品类别 货品属性 单位 参考单价 生产计划数量 未完工数量 参考金额 开单日期 单号 备注 开工日期 完工日期 ID"));
    row("ScJHA", false, QStringLiteral("ID 部门 产品编码 产品名称 产品类别 货品属性 单位 参考单价 生产计划数量 参考金额 开工日期 完工日期 开单日期 单号 生产批次 备注 备用"));
    row("ScJHB", false, QStringLiteral("产品编码 产品名称 单位 参考单价 生产量 参考金额 备注"));
    row("yldine", true, QStringLiteral("ID 所组编码 原料编码 原料名称 单位 定额数量 参考单价 说明"));
    row("SCYLJHA", false, QStringLiteral("ID 部门 原料编码 原料名称 原料类别 货品属性 单位 参考单价 计划用料数量 参考金额 生产计划单编号 开单日期 单号 生产批次 备注 备用"));
    row("ScYLjhB", false, QStringLiteral("产品编码 产品名称 单位 参考单价 生产量 参考金额 备注"));
    row("scwgb", true, QStringLiteral("部门 入库仓 产品编码 产品名称 产品类别 货品属性 单位 单价 件数 数量 加工工序 金额 danwei 开单日期 单号 完工人 备注 生产批次 生产计划单号 scjj ID"));
    row("CPjc", true, QStringLiteral("入库仓 入库人 货品编码 品名规格 加工工序 货品类别 货品属性 单位 成本价格 件数 数量 金额 日期 单号 备注 danwei 部门 生产批次 生产计划单号 scjj ID"));
    row("CPjcA", false, QStringLiteral("ID 货品类别 货品属性 货品编码 品名规格 加工工序 生产计划单号 单号 单位 件数 数量 成本价格 金额 日期 入库仓 备注 部门 入库人 生产批次 danwei 备用1 备用2 备用3 备用4"));
    row("CPjcB", false, QStringLiteral("货品编码 品名规格 加工工序 单位 件数 数量 成本价格 金额 备注"));
    row("ScwgbA", false, QStringLiteral("部门 入库仓 产品编码 产品名称 加工工序 产品类别 货品属性 单位 件数 数量 单价 金额 开单日期 单号 生产批次 生产计划单号 备注 ID 完工人 danwei scjj 备用1 备用2 备用3"));
    row("ScwgBB", false, QStringLiteral("产品编码 产品名称 加工工序 单位 件数 数量 单价 金额 备注"));
  }
  // Runs once for each row above and compares names, count and order together, so a swapped pair
  // of columns fails just as a missing one does.
  void columnsInOrder() {
    QFETCH(QString, table);
    QFETCH(bool, business);
    QFETCH(QStringList, columns);
    Connection& c = business ? dbs->business : dbs->work;
    QStringList have = existingColumns(c, table);
    QStringList want = columns;
    // Both sides are lowered because PostgreSQL folds unquoted names to lower case while SQLite
    // keeps them as written; `ID` and `id` therefore count as the same column. The order is left
    // untouched.
    for (QString& s : have) s = s.toLower();
    for (QString& s : want) s = s.toLower();
    QCOMPARE(have, want);
  }

  // Walks the schema's own list instead of the literal rows, so a table that has no row above is
  // still looked up in its database. Only the number of columns is compared here; names and order
  // are left to columnsInOrder.
  void everyTableIsCreatedInItsDatabase() {
    for (const TableDef& t : allTables()) {
      Connection& c = t.store == Store::Business ? dbs->business : dbs->work;
      QVERIFY2(existingColumns(c, t.name).size() == t.columns.size(), qPrintable(t.name));
    }
  }

  void singleRowTablesCarryOneRow() {
    // These three are read from the work database. The table name is put into the text with arg()
    // because SQL does not accept a bound parameter in place of a table name.
    for (const char* t : {"prin", "XSPrint", "JiyiZL"})
      QCOMPARE(dbs->work.scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t))).toInt(), 1);
  }

  void creatingAgainChangesNothing() {
    // The row is a marker. A count of 1 after the second createDatabase shows that ksdl was
    // neither emptied by being rebuilt nor given further rows, and it also requires the table to
    // be empty before this insert. Nothing removes the row afterwards.
    dbs->business.execute(QStringLiteral("insert into ksdl (用户名, 密码, ID) values (?, ?, ?)"),
                          {QStringLiteral("甲"), QString(), 1});
    // createDatabase reports through its return value, and an empty string is the result expected
    // of a successful run.
    QCOMPARE(createDatabase(dbs->business, Store::Business), QString());
    QCOMPARE(createDatabase(dbs->work, Store::Work), QString());
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from ksdl")).toInt(), 1);
    // prin already has its single row from the first creation; a second run that inserted it again
    // would give 2.
    QCOMPARE(dbs->work.scalar(QStringLiteral("select count(*) from prin")).toInt(), 1);
  }

  // A login onto a database that lacks nothing changes nothing: no statement that would create or
  // alter (each would leave a "skipping" notice on PostgreSQL), on either store.
  void completeDatabaseIsLeftAlone() {
    for (Connection* c : {&dbs->business, &dbs->work}) {
      // The recording is switched on through static members, so it is not tied to either
      // connection. It starts just before the call under test, and the texts are read after
      // disarmFaults, so they have to outlive it.
      Connection::countStatements();
      QCOMPARE(createDatabase(*c, c == &dbs->business ? Store::Business : Store::Work), QString());
      Connection::disarmFaults();
      // The pattern is anchored to the start of each statement, allowing for leading blanks and
      // either letter case: "  CREATE TABLE x" is caught, while a select that merely mentions one
      // of these words further on is not.
      const QStringList changes =
          Connection::statementTexts().filter(QRegularExpression(QStringLiteral("^\\s*(create|alter|insert|drop)"),
                                                                 QRegularExpression::CaseInsensitiveOption));
      // On failure the message lists the offending statements themselves, one per line.
      QVERIFY2(changes.isEmpty(), qPrintable(changes.join(QLatin1Char('\n'))));
    }
  }

  // An older database gets what was added since: a table, an index, a table's first rows.
  void missingTablesAndIndexesAreAdded() {
    dbs->business.execute(QStringLiteral("drop table Gdinyi"));
    // The table xskd itself stays, so this covers an index missing from a table that already
    // exists, apart from the case of a whole table missing.
    dbs->business.execute(QStringLiteral("drop index ix_xskd_单号"));
    QCOMPARE(createDatabase(dbs->business, Store::Business), QString());
    // The count shows that the table came back with its 19 initial rows and not merely as an empty
    // structure.
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from Gdinyi")).toInt(), 19);
    // Each engine keeps its indexes in a different catalogue. sqlite_master also holds tables,
    // views and triggers, hence the filter on type; pg_indexes holds nothing but indexes.
    const QString indexes = dbs->business.isSqlite()
                                ? QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?")
                                : QStringLiteral("select count(*) from pg_indexes where indexname = ?");
    // The catalogue is searched by exact name. The Latin letters in this one are all lower case,
    // so PostgreSQL's folding leaves it the same on both engines.
    QCOMPARE(dbs->business.scalar(indexes, {QStringLiteral("ix_xskd_单号")}).toInt(), 1);
  }

  void missingColumnsAreAddedToOlderTables() {
    // Imitates an older database by replacing the table with one that has a single column.
    // createDatabase must find the existing table and add the other 7, giving 8. The drop also
    // discards the row counted by singleRowTablesCarryOneRow, which has already run by then.
    dbs->work.execute(QStringLiteral("drop table XSPrint"));
    dbs->work.execute(QStringLiteral("create table XSPrint (客户 text)"));
    QCOMPARE(createDatabase(dbs->work, Store::Work), QString());
    QCOMPARE(existingColumns(dbs->work, QStringLiteral("XSPrint")).size(), 8);
  }

  // Covers three rules of the lookup: letter case is ignored, so KSDL finds ksdl; the whole string
  // must be a table name, so a known name followed by more SQL is refused; and the name must
  // belong to the store asked about, so prin, a table of the work database, is unknown to
  // Business.
  void tableNamesAreCheckedAgainstOurList() {
    QVERIFY(isKnownTable(QStringLiteral("KSDL"), Store::Business));
    QVERIFY(!isKnownTable(QStringLiteral("ksdl; drop table ksdl"), Store::Business));
    QVERIFY(!isKnownTable(QStringLiteral("prin"), Store::Business));
  }

private:
  // Owned by this class: null until initTestCase fills it, and deleted in cleanupTestCase.
  testing::TestDatabases* dbs = nullptr;
};

// Generates main(). The moc output is included after it because the Q_OBJECT class is defined in
// this .cpp and not in a header.
QTEST_MAIN(SchemaTest)
#include "SchemaTest.moc"
