/*
 * Keeps one registry of commands and one of layouts, and turns a layout's name into a report on
 * screen. Rows come from the bound command's query, from a recordset or from a grid's model, and
 * are packed into sections of a header and its lines. The number columns are then set on a fresh
 * copy of the layout, which is rendered and previewed. Commands and layouts must be registered
 * before a report asks for them. The show functions return an empty string on success, otherwise
 * the reason already shown in a message box.
 */
#include "widgets/form/DataEnvironment.h"

#include <QHash>
#include <QTextDocument>

#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/Xlsx.h"
#include "core/Session.h"
#include "core/NumberFormat.h"
#include "core/StatusPanel.h"
#include "widgets/form/QueryModel.h"

namespace dataenv {

namespace {

// Holds the command by name, so a layout may be registered before its command. The design runs at
// each request, so a caller can change the layout it gets without touching the registered one.
struct LayoutEntry {
  QString command;
  std::function<report::Layout()> design;
};

// Built on first use, so registration works however early it runs. Keys are lower-cased on insert
// and lookup, while layout names match by exact case.
QHash<QString, Command>& commands() {
  static QHash<QString, Command> c;
  return c;
}
QHash<QString, LayoutEntry>& layouts() {
  static QHash<QString, LayoutEntry> l;
  return l;
}

// Values are compared as trimmed text, so a number 5 matches "5 ". The separator keeps the parts
// apart: "1","23" and "12","3" would otherwise both give "123".
QString relationKey(const report::Table& t, int row, const QStringList& fields) {
  QStringList parts;
  for (const QString& f : fields) parts << t.value(row, f).toString().trimmed();
  return parts.join(QChar(0x1f));
}

// A layout with its name, window caption and printed title.
report::Layout titledLayout(const QString& name, const QString& caption, const QString& title) {
  report::Layout l;
  l.name = name;
  l.caption = caption;
  l.title = title;
  return l;
}
}  // namespace

void prepareEngine() {
  report::setFormatter([](const QVariant& v, const QString& pattern) {
    const std::optional<double> n = v.typeId() == QMetaType::QString ? fmt::parse(v.toString()) : std::optional<double>(v.toDouble());
    return n ? fmt::format(*n, pattern) : v.toString();
  });
}

void addCommand(const Command& c) { commands().insert(c.name.toLower(), c); }

Command plainCommand(const QString& name, Source source, const QString& sql) {
  Command c;
  c.name = name;
  c.source = source;
  c.sql = sql;
  return c;
}

// The relation fields stay empty, so fetch puts all lines under each header row. Table names enter
// the SQL as they stand and must be valid there.
Command documentCommand(const QString& name, const QString& linesTable, const QString& headerTable) {
  Command c = plainCommand(name, Source::Work, QStringLiteral("select * from ") + headerTable);
  c.linesSql = QStringLiteral("select * from ") + linesTable + QStringLiteral(" order by ID");
  return c;
}

// The pointer leads into the registry, so use it before another addCommand, which may move the
// entries.
const Command* command(const QString& name) {
  auto it = commands().constFind(name.toLower());
  return it == commands().constEnd() ? nullptr : &it.value();
}

void addLayout(const QString& layoutName, const QString& commandName, std::function<report::Layout()> design) {
  layouts().insert(layoutName, LayoutEntry{commandName, std::move(design)});
}

void addList(const QString& name, const QString& command, const QString& caption, const QString& title,
             const QList<report::Column>& columns) {
  // Captures by copy, because the design runs long after the arguments are gone.
  addLayout(name, command, [=] {
    report::Layout l = titledLayout(name, caption, title);
    l.columns = columns;
    return l;
  });
}

void addCards(const QString& name, const QString& command, const QString& caption, const QString& title,
              const QList<QStringList>& lines) {
  QList<report::Field> card;
  for (int line = 0; line < lines.size(); ++line)
    for (int i = 0; i + 1 < lines.at(line).size(); i += 2) {
      const QString& label = lines.at(line).at(i);
      const bool bracketed = label == QLatin1String("[]");
      card << report::Field{bracketed ? QString() : label, lines.at(line).at(i + 1), line, bracketed};
    }
  addLayout(name, command, [=] {
    report::Layout l = titledLayout(name, caption, title);
    l.card = card;
    return l;
  });
}

bool hasLayout(const QString& layoutName) {
  return layouts().contains(layoutName);
}

QStringList layoutNames() {
  QStringList names = layouts().keys();
  names.sort();
  return names;
}

// An unknown name gives a default layout. The layout's own grouping wins over its command's.
report::Layout layout(const QString& layoutName) {
  auto it = layouts().constFind(layoutName);
  if (it == layouts().constEnd()) return {};
  report::Layout l = it->design();
  if (l.groupBy.isEmpty())
    if (const Command* c = command(it->command)) l.groupBy = c->groupBy;
  return l;
}

QString commandOf(const QString& layoutName) {
  return layouts().value(layoutName).command;
}

report::Table toTable(const db::Recordset& rows) {
  report::Table t;
  t.fields = rows.fieldNames();
  t.rows.reserve(rows.recordCount());
  for (int i = 0; i < rows.recordCount(); ++i) t.rows << rows.row(i);
  return t;
}

report::Data fetch(const QString& commandName) {
  const Command* c = command(commandName);
  if (!c) throw db::DbError(QStringLiteral("没有这个报表命令：") + commandName);
  if (!(c->source == Source::Business ? app::session().hasBusiness() : app::session().hasWorking()))
    throw db::DbError(QStringLiteral("数据库没有连接"));
  db::Connection& conn = c->source == Source::Business ? app::mainConnection() : app::tempConnection();
  const db::Recordset head(conn, c->sql, c->binds ? c->binds() : QVariantList{});
  // Without a lines query the rows read are themselves the lines, under an empty header.
  if (c->linesSql.isEmpty()) return {report::Section{{}, toTable(head)}};

  const report::Table header = toTable(head);
  // Runs without bound values, so the lines query cannot rely on those of the header query.
  const report::Table lines = toTable(db::Recordset(conn, c->linesSql));
  // With no header row the lines still go out, in one section.
  if (header.rows.isEmpty()) return {report::Section{header, lines}};
  report::Data data;
  for (int h = 0; h < header.rows.size(); ++h) {
    report::Section s;
    s.header = {header.fields, {header.rows.at(h)}};
    s.lines.fields = lines.fields;
    const QString key = relationKey(header, h, c->relateHeader);
    for (int r = 0; r < lines.rows.size(); ++r)
      if (c->relateHeader.isEmpty() || relationKey(lines, r, c->relateLines) == key) s.lines.rows << lines.rows.at(r);
    data << s;
  }
  return data;
}

namespace {
// Numbers print right-aligned, in the pattern `patternOf` gives a field (empty: not a number) where
// the layout states none.
void printNumbersRight(report::Layout& l, const std::function<QString(const report::Column&)>& patternOf) {
  // A column with a pattern is aligned right even if the layout already states a format, but that
  // format is kept.
  for (report::Column& col : l.columns) {
    if (col.field.isEmpty()) continue;
    const QString pattern = patternOf(col);
    if (pattern.isEmpty()) continue;
    col.align = report::Align::Right;
    if (col.format.isEmpty()) col.format = pattern;
  }
}

// A field of the lines whose first value is a number, by its caption's pattern.
QString linesPattern(const report::Data& data, const report::Column& col) {
  for (const report::Section& s : data) {
    const int f = s.lines.indexOf(col.field);
    if (f < 0) return {};
    for (const QVariantList& row : s.lines.rows) {
      const QVariant v = row.value(f);
      if (!v.isNull()) return xlsx::isNumber(v) ? fmt::columnPattern(col.caption) : QString();
    }
  }
  return {};
}

QString showLaidOut(const report::Layout& l, const report::Data& data) {
  const report::Running running;
  const auto document = report::render(l, data, [&l](int done, int total) {
    status::setText(QStringLiteral("正在生成报表:%1,第%2/%3页,请稍后...").arg(l.caption).arg(done).arg(total));
  });
  // The preview waits for the user; the progress text is over once the pages are made.
  status::done();
  ui::showReport(l.caption, *document);
  return {};
}
}  // namespace

QString showData(const QString& layoutName, const report::Data& data) {
  prepareEngine();
  if (!hasLayout(layoutName)) {
    const QString why = QStringLiteral("没有这个报表格式：") + layoutName;
    ui::msgBox(why, QStringLiteral("打印"));
    return why;
  }
  report::Layout l = layout(layoutName);
  printNumbersRight(l, [&data](const report::Column& col) { return linesPattern(data, col); });
  return showLaidOut(l, data);
}

QString show(const QString& layoutName) {
  prepareEngine();
  report::Data data;
  try {
    // The query runs before the layout is checked, so a failed read is reported first.
    data = fetch(commandOf(layoutName));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("打印失败：") + e.text, QStringLiteral("打印"));
    return e.text;
  }
  return showData(layoutName, data);
}

QString showRows(const QString& layoutName, const db::Recordset& rows) {
  return showData(layoutName, {report::Section{{}, toTable(rows)}});
}

QString showRows(const QString& layoutName, const QueryModel& rows, const report::Table& header) {
  report::Table t;
  t.fields = rows.columns();
  for (int r = 0; r < rows.rowCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < t.fields.size(); ++c) row << rows.cell(r, c);
    t.rows << row;
  }
  prepareEngine();
  // An unknown layout goes through showData for its message.
  if (!hasLayout(layoutName)) return showData(layoutName, {report::Section{header, t}});
  report::Layout l = layout(layoutName);
  // The pattern comes from the model's column, not from the values as in showData.
  printNumbersRight(l, [&rows](const report::Column& col) {
    const int c = rows.columnIndex(col.field);
    return c < 0 ? QString() : rows.numberPattern(c);
  });
  return showLaidOut(l, {report::Section{header, t}});
}

QString showQuery(const QString& layoutName, db::Connection& connection, const QString& sql, const QVariantList& binds) {
  try {
    // The recordset is built inside the try, so a failing query is reported here.
    return showRows(layoutName, db::Recordset(connection, sql, binds));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("打印失败：") + e.text, QStringLiteral("打印"));
    return e.text;
  }
}

}  // namespace dataenv
