// The registry of reports, the check of a definition as it registers, and the print layout a
// definition makes.
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

#include "db/Schema.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/report/ReportWindow.h"

namespace {

// Holds the function that makes a definition, not the definition, so each use gets a fresh
// ReportSpec of its own. The map is keyed by form name and therefore iterates in name order.
struct RegisteredReports {
  struct Entry {
    ReportSpec (*make)() = nullptr;
    QString as;   // the name it registered under
  };
  QMap<QString, Entry> makers;
  ReportWindow::DocumentOpener route;
};
// Created on the first call, so a registration that runs during static initialization finds it
// ready, whatever the order of the source files.
RegisteredReports& reportRegistry() {
  static RegisteredReports r;
  return r;
}

// The columns a field reads: "a", or the identifiers of "coalesce(a, 0) + t.b as c", without
// functions, keywords, texts and its alias.
QStringList readsOf(QString field) {
  static const QRegularExpression alias(QStringLiteral("\\s+as\\s+\\S+\\s*$"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
  // The possessive quantifiers keep a function name whole: without them "coalesce(" would
  // backtrack and match as "coalesc", which no parenthesis follows. A table prefix is matched but
  // not captured, so "t.b" gives "b".
  static const QRegularExpression word(QStringLiteral("(?:[\\p{L}_][\\p{L}\\p{N}_]*+\\.)?([\\p{L}_][\\p{L}\\p{N}_]*+)(?!\\s*\\()"));
  static const QStringList keywords{"and", "or", "not", "null", "is", "case", "when", "then", "else", "end", "cast", "as", "real",
                                    "integer", "text", "numeric", "like", "in", "between", "double", "precision"};
  // For "coalesce(a, 0) + t.b as c" this leaves "coalesce(a, 0) + t.b", from which the loop
  // collects a and b. Quoted texts go too, or their words would count as columns.
  field.remove(alias).remove(quoted);
  QStringList out;
  for (auto m = word.globalMatch(field); m.hasNext();) {
    const QString w = m.next().captured(1);
    if (!keywords.contains(w, Qt::CaseInsensitive) && !out.contains(w)) out << w;
  }
  return out;
}

// The tables a "<table> [join <table> ...] where ..." or a "(select ... from <table> ...) s where ..."
// reads, and the names its statement gives ("... as 缺货数量").
QStringList tablesOf(const QString& rowsFrom) {
  static const QRegularExpression named(QStringLiteral("\\b(?:from|join)\\s+([\\p{L}_][\\p{L}\\p{N}_]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  // Without a leading parenthesis the first word is itself a table, which the pattern would miss
  // as no "from" precedes it. "a join b on ..." gives a and b; inside a parenthesis the pattern
  // finds the names alone.
  if (!rowsFrom.startsWith(QLatin1Char('('))) out << rowsFrom.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  for (auto m = named.globalMatch(rowsFrom); m.hasNext();) out << m.next().captured(1);
  return out;
}
QStringList aliasesOf(const QString& rowsFrom) {
  static const QRegularExpression alias(QStringLiteral("\\bas\\s+([\\p{L}_][\\p{L}\\p{N}_]*)"), QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  for (auto m = alias.globalMatch(rowsFrom); m.hasNext();) out << m.next().captured(1);
  return out;
}

}  // namespace

// Returns one message per problem, and an empty list for a sound definition. Without `drills` the
// targets are left unchecked, which add needs while other reports are still to register.
QStringList ReportWindow::problems(const ReportSpec& def, const QString& registeredAs, bool drills) {
  QStringList out;
  const QString name = registeredAs.isEmpty() ? def.form : registeredAs;
  if (def.form != name) out << QStringLiteral("%1: registered as %2").arg(def.form, name);
  // The fields of the columns, against the tables the rows come from.
  const QStringList tables = def.workTable.isEmpty() ? tablesOf(def.rowsFrom) : QStringList{def.workTable};
  QStringList known = def.workTable.isEmpty() ? aliasesOf(def.rowsFrom) : QStringList{};
  for (const QString& t : tables) {
    const db::TableDef* table = db::findTable(t);
    if (!table) {
      out << QStringLiteral("%1: no table %2").arg(name, t);
      continue;
    }
    for (const db::ColumnDef& c : table->columns) known << c.name;
  }
  // When no table was found and no alias given, `known` is empty and the columns are passed over,
  // so an unknown table yields its own message and not one more for each column.
  for (const ReportColumn& c : def.columns)
    for (const QString& read : readsOf(c.field))
      if (!known.isEmpty() && !known.contains(read, Qt::CaseInsensitive))
        out << QStringLiteral("%1: column %2 reads %3, which %4 has not").arg(name, c.field, read, tables.join(QLatin1Char('+')));
  for (const ReportPartMaker& p : def.parts)
    if (p.problems) out << p.problems(def);
  if (!drills) return out;
  QStringList targets;
  if (!def.rebuildsFirst.isEmpty()) targets << def.rebuildsFirst;
  for (const ReportDrill& d : def.drills)
    if (d.kind == ReportDrill::Kind::Report) targets << d.report;
  // Targets are looked up by the form name of a definition, the key under which add stores it.
  for (const QString& target : targets)
    if (!reportRegistry().makers.contains(target)) out << QStringLiteral("%1: drills into %2, which is not a registered report").arg(name, target);
  return out;
}

report::Layout ReportWindow::layoutOf(const ReportSpec& def) { return layoutOf(def.print, def.columns); }

report::Layout ReportWindow::layoutOf(const ReportPrint& print, const QList<ReportColumn>& columns) {
  report::Layout l;
  l.name = print.layout;
  l.caption = print.caption;
  l.title = print.title;
  l.topFields = print.topFields;
  l.headerFields = print.headerFields;
  l.groupHeader = print.groupHeader;
  l.groupBy = print.groupBy;
  l.groupTotalCaption = print.groupTotalCaption;
  l.totalCaption = print.totalCaption;
  l.pageFooterTime = print.pageFooterTime;
  l.pageFooterDate = QStringLiteral("yyyy年M月d日");
  // These point into `columns`, which outlives them, so sorting moves pointers and copies no
  // column.
  QList<const ReportColumn*> printed;
  for (const ReportColumn& c : columns)
    if (c.print > 0) printed << &c;
  // Columns with equal printOrder keep the order of the definition: A, B, C with 1, 0, 0 print as
  // B, C, A.
  std::stable_sort(printed.begin(), printed.end(),
                   [](const ReportColumn* a, const ReportColumn* b) { return a->printOrder < b->printOrder; });
  for (const ReportColumn* c : printed) {
    // The print heading and alignment win where given; an empty heading falls back to the trimmed
    // grid heading, a negative printAlign to the grid's alignment.
    report::Column col = report::column(c->printHeading.isEmpty() ? c->heading.trimmed() : c->printHeading, c->field,
                                        c->print, c->printAlign >= 0 ? report::Align(c->printAlign) : c->align, c->pattern);
    col.total = c->total;
    l.columns << col;
  }
  return l;
}

// Registers a report as a form and, if it has a print layout, with the data environment. This
// `def` serves the registration only: the form and layout functions call `make` again at each use.
void ReportWindow::add(ReportSpec (*make)(), const char* name) {
  const ReportSpec def = make();
  const QString as = name ? QString::fromLatin1(name) : def.form;
  // Drill-down targets may register later: the whole registry is checked once it is complete.
#ifndef QT_NO_DEBUG
  const QStringList wrong = problems(def, as, false);
  Q_ASSERT_X(wrong.isEmpty(), "ReportWindow::add", qPrintable(wrong.join(QLatin1Char('\n'))));
#endif
  // The key is def.form even when `name` differs; `as` is kept so that a later check can report
  // the difference. Registering a form again replaces its entry.
  reportRegistry().makers.insert(def.form, {make, as});
  Forms::registerForm(def.form, [make] { return static_cast<QWidget*>(new ReportWindow(make())); });
  // Parts register before the returns below, so a report without a print layout of its own still
  // registers theirs.
  for (const ReportPartMaker& p : def.parts)
    if (p.registers) p.registers(def);
  if (def.print.layout.isEmpty()) return;
  // A layout that names a command prints from that one, so no command is made for the report.
  if (!def.print.command.isEmpty()) {
    dataenv::addLayout(def.print.layout, def.print.command, [make] { return layoutOf(make()); });
    return;
  }
  // The layout also prints from the data environment, over what the rows read now.
  QStringList fields;
  // All columns are selected in definition order, printed or not. Fields a and b of a work table T
  // framed by reportkinds::frame give "select a,b from T order by ID".
  for (const ReportColumn& c : def.columns) fields << c.field;
  dataenv::Command command = dataenv::plainCommand(
      def.form, def.workTable.isEmpty() ? dataenv::Source::Business : dataenv::Source::Work,
      QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + def.rowsFrom);
  // Outside the window the period is not known: a statement that takes it reads no rows until the
  // window points the print at its own.
  if (def.binds) command.binds = [binds = def.binds] { return binds(QDate(), QDate()); };
  // The command takes the form's name, and the layout below refers to it by that name.
  dataenv::addCommand(command);
  dataenv::addLayout(def.print.layout, def.form, [make] { return layoutOf(make()); });
}

QStringList ReportWindow::registered() { return reportRegistry().makers.keys(); }

// Makes each registered definition anew and joins the messages, in the order of the form names.
QStringList ReportWindow::problems() {
  QStringList out;
  for (const RegisteredReports::Entry& e : std::as_const(reportRegistry().makers)) out << problems(e.make(), e.as);
  return out;
}

ReportSpec ReportWindow::definitionOf(const QString& form) {
  // An unknown form yields a default entry with a null `make`, and so a default ReportSpec in
  // place of an error.
  const auto make = reportRegistry().makers.value(form).make;
  return make ? make() : ReportSpec{};
}

// One route is shared by all reports; setting it again replaces the earlier one.
void ReportWindow::setDocumentRoute(DocumentOpener opener) { reportRegistry().route = std::move(opener); }

ReportWindow::DocumentOpener ReportWindow::documentRoute() { return reportRegistry().route; }
