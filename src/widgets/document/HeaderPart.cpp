/*
 * Builds the descriptions of a document's header parts and carries out, by their kind, what the
 * window does with each part's widget. The factory functions fill a HeaderField; makeValueWidget
 * makes the widget for the kinds that are not lists, and valueOf, showStored and clearValue then
 * read, fill and empty it. printedValue and exportedLine work on the value already read, without
 * the widget. The values of the last print are kept apart from this, in one table that all
 * documents share.
 */
#include "widgets/document/HeaderPart.h"

#include <QCheckBox>
#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/form/ChoiceField.h"

namespace docs {

// Members not named here keep the defaults of HeaderField, and the factories below change them
// afterwards. Designated initializers must stand in the order in which the struct declares its
// members.
HeaderField headerField(FieldKind kind, const QString& label, const QString& labelName, const QString& comboName,
                        const QString& boxName, int row, int column, const QString& storedColumn, bool required) {
  return {.kind = kind, .label = label, .labelName = labelName, .comboName = comboName, .boxName = boxName, .row = row,
          .column = column, .storedColumn = storedColumn, .required = required};
}

namespace {
// The partner list (the master's names in row order) with its box, and the quick-add entry.
HeaderField partnerField(const QString& label, const QString& column, const QString& table, bool quickAdd,
                         const QString& quickAddForm, const QString& newEntry) {
  HeaderField f = headerField(FieldKind::Partner, label, QStringLiteral("Label2"), QStringLiteral("Combo1"),
                              QStringLiteral("Text3"), 0, 0, column, true);
  // The stored column is also the column listed: the supplier's part asks "select 供应商 from gonyin
  // order by ID". The names are joined into the text, so they must be fixed ones from the code.
  f.query = QStringLiteral("select %1 from %2 order by ID").arg(column, table);
  if (quickAdd) {
    f.quickAddForm = quickAddForm;
    f.newEntry = newEntry;
  }
  return f;
}
}  // namespace

HeaderField supplierField(bool quickAdd) {
  return partnerField(QStringLiteral("供应商:"), QStringLiteral("供应商"), QStringLiteral("gonyin"), quickAdd,
                      QStringLiteral("gysaddnew"), QStringLiteral("<新供应商...>"));
}

HeaderField customerField(bool quickAdd) {
  HeaderField f = partnerField(QStringLiteral("客  户:"), QStringLiteral("客户"), QStringLiteral("kehu"), quickAdd,
                               QStringLiteral("KeHuadd"), QStringLiteral("<新客户...>"));
  // After the dialog has added a customer the list is read again by 代号 and then ID, while its
  // first filling goes by ID alone. Without quick-add there is no dialog and the query stays
  // empty.
  if (quickAdd) f.refillQuery = QStringLiteral("select 客户 from kehu order by 代号, ID");
  return f;
}

HeaderField warehouseField(const QString& label, const QString& storedColumn) {
  HeaderField f = headerField(FieldKind::Warehouse, label, QStringLiteral("Label3"), QStringLiteral("Combo2"), QStringLiteral("Text4"),
                              1, 0, storedColumn, true);
  f.listHiddenWhileBrowsing = true;   // a shown document's warehouse is its own
  return f;
}

HeaderField salesmanField() {
  HeaderField f = headerField(FieldKind::Salesman, QStringLiteral("业务员:"), QStringLiteral("Label7"), QStringLiteral("Combo3"),
                              QString(), kLastRow, 0, QStringLiteral("业务员"), false);
  f.exportSlot = 10;
  return f;
}

HeaderField unitField(const QString& comboName) {
  return headerField(FieldKind::Unit, QStringLiteral("单位"), QStringLiteral("Label8"), comboName, QString(), kLastRow, 2,
                     QStringLiteral("danwei"), false);
}

HeaderField textField(const QString& storedColumn, const QString& label, const QString& labelName, const QString& boxName,
                      int row, int column) {
  // The box's name goes into comboName, since makeValueWidget names the widget from there; boxName
  // stays empty because it belongs to the list kinds.
  HeaderField f = headerField(FieldKind::Text, label, labelName, boxName, QString(), row, column, storedColumn, false);
  f.print = storedColumn;
  return f;
}

HeaderField dateField(const QString& storedColumn, const QString& label, const QString& labelName,
                      const QString& pickerName, int row, int column) {
  HeaderField f = headerField(FieldKind::Date, label, labelName, pickerName, QString(), row, column, storedColumn, false);
  f.print = storedColumn;
  return f;
}

HeaderField checkField(const QString& storedColumn, const QString& text, const QString& name, int row, int column) {
  return headerField(FieldKind::Check, text, QString(), name, QString(), row, column, storedColumn, false);
}

HeaderField noteField(const QString& text, const QString& name, int row, int column, int span) {
  // A note carries its object name in labelName and has no stored column, so there is nothing to
  // load into it; loaded is switched off for that reason.
  HeaderField f = headerField(FieldKind::Note, text, name, QString(), QString(), row, column, QString(), false);
  f.span = span;
  f.loaded = false;
  return f;
}

void unknownPart(const QString& who, const QString& name) {
  qFatal("%s has no part %s among those its code asks for", qUtf8Printable(who.isEmpty() ? QStringLiteral("the document") : who),
         qUtf8Printable(name));
}

QVariant HeaderValues::value(const QString& name) const {
  // The lookup goes by iterator so that a part whose value is empty is told apart from a name that
  // was never inserted. Only the latter ends in unknownPart, which does not return.
  const auto it = values_.constFind(name);
  if (it != values_.cend()) return *it;
  unknownPart(who_, name);
  return {};
}

// These kinds are held in a ChoiceField. A kind added to the enum has to be placed here and in the
// switches below alike, because their default branches cast to ChoiceField without a check.
bool isList(FieldKind kind) {
  return kind == FieldKind::Partner || kind == FieldKind::Warehouse || kind == FieldKind::Salesman || kind == FieldKind::Unit ||
         kind == FieldKind::OtherWarehouse || kind == FieldKind::Choice;
}

// The form becomes the parent and so owns the widget. The default branch is meant for notes: a
// list kind passed in would come back as a plain label, so callers ask isList first.
QWidget* makeValueWidget(QWidget* form, const HeaderField& f) {
  switch (f.kind) {
    case FieldKind::Text: {
      auto* box = new QLineEdit(form);
      box->setObjectName(f.comboName);
      if (f.maxLength > 0) box->setMaxLength(f.maxLength);
      // The box owns its validator. It holds back what is typed, but text set by the program, as
      // showStored does, is not filtered by it.
      if (!f.pattern.isEmpty()) box->setValidator(new QRegularExpressionValidator(QRegularExpression(f.pattern), box));
      return box;
    }
    case FieldKind::Date: {
      auto* d = new DateBox(form, f.comboName);
      d->setDate(Clock::today());
      return d;
    }
    case FieldKind::Check: {
      auto* c = new QCheckBox(f.label, form);
      c->setObjectName(f.comboName);
      return c;
    }
    default: {
      auto* note = new QLabel(f.label, form);
      note->setObjectName(f.labelName);
      return note;
    }
  }
}

// The casts are unchecked, so the widget must be the one made for this very field. The result
// keeps its type (text, date or bool), which printedValue and exportedLine rely on.
QVariant valueOf(const HeaderField& f, QWidget* w) {
  switch (f.kind) {
    case FieldKind::Text:
      return static_cast<QLineEdit*>(w)->text();
    case FieldKind::Date:
      return static_cast<DateBox*>(w)->date();
    case FieldKind::Check:
      return static_cast<QCheckBox*>(w)->isChecked();
    case FieldKind::Note:
      return {};
    case FieldKind::Unit:   // the counting unit as typed or chosen
      return static_cast<ChoiceField*>(w)->combo()->currentText().trimmed();
    default:
      return static_cast<ChoiceField*>(w)->text();
  }
}

void showStored(const HeaderField& f, QWidget* w, const QString& stored) {
  switch (f.kind) {
    case FieldKind::Text:
      // A stored "187.5" is shown as "187.50". Text that does not parse as a number falls to the
      // other branch and is shown as text instead of being lost.
      if (const auto money = f.printedAsMoney ? fmt::parse(stored.trimmed()) : std::nullopt)
        static_cast<QLineEdit*>(w)->setText(fmt::moneyShown(*money));   // "187.50" above lines of 187.50
      else
        static_cast<QLineEdit*>(w)->setText(f.trimmedOnLoad ? stored.trimmed() : stored);
      break;
    case FieldKind::Date:
      static_cast<DateBox*>(w)->setDate(QDate::fromString(stored.trimmed(), QStringLiteral("yyyy/MM/dd")));
      break;
    case FieldKind::Check:
      // Text that is not a whole number converts to 0 and leaves the box unticked, as an empty one
      // does.
      static_cast<QCheckBox*>(w)->setChecked(stored.trimmed().toInt() != 0);
      break;
    case FieldKind::Note:
      break;
    default:
      // A box shows the choice as stored; a list shows it trimmed.
      static_cast<ChoiceField*>(w)->setText(f.boxName.isEmpty() || f.trimmedOnLoad ? stored.trimmed() : stored);
  }
}

// Leaves each widget with the value it has on a new document; the date goes back to today, just as
// makeValueWidget starts it.
void clearValue(const HeaderField& f, QWidget* w) {
  switch (f.kind) {
    case FieldKind::Text:
      static_cast<QLineEdit*>(w)->clear();
      break;
    case FieldKind::Date:
      static_cast<DateBox*>(w)->setDate(Clock::today());
      break;
    case FieldKind::Check:
      static_cast<QCheckBox*>(w)->setChecked(false);
      break;
    case FieldKind::Note:
      break;
    default:
      static_cast<ChoiceField*>(w)->setText(QString());
  }
}

QVariant printedValue(const HeaderField& f, const QVariant& value) {
  switch (f.kind) {
    case FieldKind::Date:
      return Clock::dateText(value.toDate());
    case FieldKind::Check:
      return value.toBool() ? f.checkedText : QString();
    default:
      // The money style applies only when the text parses; otherwise the value prints as text,
      // trimmed if the part asks for it.
      if (const auto money = f.printedAsMoney ? fmt::parse(value.toString().trimmed()) : std::nullopt) return fmt::moneyShown(*money);
      return f.printTrimmed ? value.toString().trimmed() : value.toString();
  }
}

QString exportedLine(const HeaderField& f, const QVariant& value) {
  QString text = value.toString();
  // Only a date needs a form of its own; the other kinds export the variant's text. With the label
  // "日期:" and the stored style, 5 March 2024 gives "日期:2024/03/05".
  if (f.kind == FieldKind::Date)
    text = f.dateText == DateText::Local ? QLocale::system().toString(value.toDate(), QLocale::ShortFormat)
                                         : Clock::dateText(value.toDate());
  return (f.exportLabel.isEmpty() ? f.label : f.exportLabel) + text;
}

QList<FramePrint> standardPrint() {
  return {{QStringLiteral("单号"), FrameValue::Number},        {QStringLiteral("合计"), FrameValue::Total},
          {QStringLiteral("业务员"), FrameValue::Salesman},    {QStringLiteral("货品类别"), FrameValue::RelationKey},
          {QStringLiteral("admin"), FrameValue::Operator},     {QStringLiteral("Gs"), FrameValue::Company},
          {QStringLiteral("Dw"), FrameValue::Unit}};
}

namespace {
// A static inside the function is built on first use and lives until the program ends. There is
// one table for the whole program, without a lock, so each print replaces what the one before
// left.
QHash<QString, QString>& printed() {
  static QHash<QString, QString> values;
  return values;
}
}  // namespace

QString lastPrinted(const QString& column) { return printed().value(column); }

void setLastPrinted(const QList<QPair<QString, QVariant>>& values) {
  // Emptied first, so that a column which only the previous print had does not show up in this
  // one. If a column comes twice, the later value stays.
  printed().clear();
  for (const auto& [column, value] : values) printed().insert(column, value.toString());
}

}  // namespace docs
