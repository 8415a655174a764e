/*
 * Runs the entry form the documents share, from typing lines to saving, browsing, deleting,
 * printing and exporting. Settings describe header, grid and texts, and buildFrame turns them into
 * widgets. A typed cell goes from the delegate to enterCell, which writes to the line buffer in
 * the working database; refreshGrid then reads the buffer back into shown_ and the table. Saving
 * takes the lines from the buffer to the business database, and loadStored brings a stored
 * document the other way. Form_Load has to run before the line actions, because it creates the
 * buffer.
 */
#include "widgets/DocumentForm.h"

#include <QComboBox>
#include <algorithm>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/AppState.h"
#include "widgets/ChoiceField.h"
#include "widgets/ColumnWidths.h"
#include "widgets/DataEnvironment.h"
#include "widgets/DocumentFrame.h"
#include "widgets/ExportGrid.h"
#include "widgets/FormUtils.h"
#include "widgets/Forms.h"
#include "widgets/Pickers.h"
#include "core/NumberFormat.h"
#include "core/UnitFactor.h"
#include "db/Schema.h"

namespace docs {

namespace {
const QString kTip = QStringLiteral("提示");

// Throws instead of returning null, so a missing connection ends up in the same DbError handlers
// as a failed query.
db::Connection& mainConn() {
  if (!app::state().MainConn) throw db::DbError(QStringLiteral("数据库未连接"));
  return *app::state().MainConn;
}
db::Connection& tempConn() {
  if (!app::state().TempConn) throw db::DbError(QStringLiteral("数据库未连接"));
  return *app::state().TempConn;
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
// The pattern a buffer column shows its numbers in: prices "##0.00", amounts "#,##0.00", counts
// and quantities "##0.####"; empty for the text columns.
QString patternOf(const BufferLayout& b, const QString& column) {
  // An empty name is turned away first, so that it cannot equal a role without a column and pick
  // up that role's pattern.
  if (column.isEmpty()) return {};
  if (column == b.column(LineRole::Price)) return QStringLiteral("##0.00");
  if (column == b.column(LineRole::Amount)) return QStringLiteral("#,##0.00");
  if (column == b.column(LineRole::Quantity) || column == b.column(LineRole::Count)) return QStringLiteral("##0.####");
  return {};
}
// A stored value as the buffer shows it.
QString storedText(const BufferLayout& b, const QString& column, const QVariant& v) {
  if (v.isNull()) return {};
  // A value that arrives as another type, such as text, is only trimmed and keeps the form it was
  // stored in.
  const bool numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                       v.typeId() == QMetaType::LongLong;
  const QString pattern = patternOf(b, column);
  if (numeric && !pattern.isEmpty()) return fmt::format(v.toDouble(), pattern);
  return v.toString().trimmed();
}
}  // namespace

namespace {
// A number typed into a line cell: the entry rules (grouping by threes, at most 15 significant
// digits), except that a number too large to store is kept, so that it is refused as too large.
std::optional<double> entryNumber(const QString& text) {
  if (const auto v = fmt::parseEntry(text)) return v;
  const auto plain = fmt::parse(text);
  // A number that breaks the entry rules but could be stored falls through to nullopt and is
  // reported as not a number. The unstorable one is returned, so callers have to test
  // line::storable themselves before using the result.
  if (plain && !line::storable(*plain)) return plain;
  return std::nullopt;
}
}  // namespace

// A missing connection and a failed read both give an empty unit, so the caller needs no error
// handling of its own.
QString printedUnit() {
  if (!app::state().TempConn) return {};
  try {
    return app::state().TempConn->scalar(QStringLiteral("select Dw from prin")).toString();
  } catch (const db::DbError&) {
    return {};
  }
}

namespace {
HeaderField headerField(FieldKind kind, const QString& label, const QString& labelName, const QString& comboName,
                        const QString& boxName, int row, int column, const QString& storedColumn, bool required) {
  // Value-initialised, so the members not set below, such as the queries and the quick-add texts,
  // start from their defaults.
  HeaderField f{};
  f.kind = kind;
  f.label = label;
  f.labelName = labelName;
  f.comboName = comboName;
  f.boxName = boxName;
  f.row = row;
  f.column = column;
  f.storedColumn = storedColumn;
  f.required = required;
  return f;
}
}  // namespace

namespace {
// The partner list (the master's names in row order) with its box, and the quick-add entry.
HeaderField partnerField(const QString& label, const QString& column, const QString& table, bool quickAdd,
                         const QString& quickAddForm, const QString& newEntry) {
  HeaderField f = headerField(FieldKind::Partner, label, QStringLiteral("Label2"), QStringLiteral("Combo1"),
                              QStringLiteral("Text3"), 0, 0, column, true);
  // The one column name serves twice: as the name column of the master table here, and above as
  // the column the document stores its partner in.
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
  // fillPartnerCombo prefers this query when the list is read again after a quick add; the first
  // fill still goes by ID.
  if (quickAdd) f.refillQuery = QStringLiteral("select 客户 from kehu order by 代号, ID");
  return f;
}

HeaderField warehouseField(const QString& label, const QString& storedColumn) {
  return headerField(FieldKind::Warehouse, label, QStringLiteral("Label3"), QStringLiteral("Combo2"), QStringLiteral("Text4"),
                     1, 0, storedColumn, true);
}

HeaderField salesmanField() {
  // Without a box name the list itself holds the salesman, and loadStored trims the stored value
  // before showing it.
  return headerField(FieldKind::Salesman, QStringLiteral("业务员:"), QStringLiteral("Label7"), QStringLiteral("Combo3"),
                     QString(), kLastRow, 0, QStringLiteral("业务员"), false);
}

HeaderField unitField(const QString& comboName) {
  // Column 2 puts the unit beside the salesman on the last row: the salesman's caption and choice
  // take columns 0 and 1, the unit's 2 and 3.
  return headerField(FieldKind::Unit, QStringLiteral("单位"), QStringLiteral("Label8"), comboName, QString(), kLastRow, 2,
                     QStringLiteral("danwei"), false);
}

// Gives the common settings for a document type, to be adjusted by the document. The working
// tables take their names from the type's line table, with A added for the buffer and B for the
// line editor. The prefix must belong to a known type, as the assertion demands.
DocumentSettings goodsDocument(const QString& prefix) {
  DocumentSettings s;
  s.prefix = prefix;
  const DocumentType* t = typeByPrefix(prefix);
  Q_ASSERT(t);
  s.buffer.table = t->lineTable + QLatin1Char('A');
  s.editorTable = t->lineTable + QLatin1Char('B');
  s.buffer.roles = goodsLineRoles();
  // The order of the columns also sets the path of the Enter key, because nextFigureColumn walks
  // it from left to right. The count column has no caption of its own; formatLineGrid heads it
  // with the chosen unit.
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 70, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("品名规格"), 140, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 48, Qt::AlignHCenter},
            {LineRole::Count, QString(), 54, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 60, Qt::AlignRight},
            {LineRole::Price, QStringLiteral("单价"), 60, Qt::AlignRight},
            {LineRole::Amount, QStringLiteral("金额"), 74, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 86, Qt::AlignLeft}};
  s.header = {supplierField(false), salesmanField(), unitField(QStringLiteral("Combo4"))};
  return s;
}

// In-cell entry: a typed cell is handed to the form on Enter, never written directly; leaving a
// cell any other way drops what was typed, as the line editor did.
class LineCellDelegate : public QStyledItemDelegate {
public:
  explicit LineCellDelegate(DocumentForm* form) : QStyledItemDelegate(form), form_(form) {}

  // Returning no editor makes a cell read-only. That holds for rows mayEditRow refuses and for the
  // amount, which is worked out from quantity and price.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (!form_->mayEditRow(index.row())) return nullptr;
    const LineRole role = form_->roleOfColumn(index.column());
    if (role == LineRole::Amount) return nullptr;
    if (role == LineRole::Process) return processEditor(parent, index);
    auto* e = new QLineEdit(parent);
    if (role == LineRole::Count) installNumericFilter(e, QStringLiteral("0123456789."));
    if (role == LineRole::Quantity)
      installNumericFilter(e, form_->settings_.signedQuantity ? QStringLiteral("-0123456789.") : QStringLiteral("0123456789."));
    // Without configured keys any character can be typed into a price, and priceEntry judges the
    // text after Enter.
    if (role == LineRole::Price && !form_->settings_.priceKeys.isEmpty()) installNumericFilter(e, form_->settings_.priceKeys);
    // The event filter receives nothing but the widget, so the editor carries its own row and
    // column.
    e->setProperty("row", index.row());
    e->setProperty("column", index.column());
    e->installEventFilter(const_cast<LineCellDelegate*>(this));
    return e;
  }
  // The view calls this when an editor commits, for instance on losing focus. Doing nothing leaves
  // the cell with the text last read from the buffer.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* e = qobject_cast<QLineEdit*>(object);
    if (e && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = e->property("row").toInt();
        const int column = e->property("column").toInt();
        // Row, column and text are copied out before the editor closes, and it closes before
        // enterCell runs, because enterCell may show a message, rewrite the grid and send the
        // cursor to another cell.
        const QString text = e->text();
        emit closeEditor(e, QAbstractItemDelegate::NoHint);
        form_->enterCell(row, column, text);
        // Swallows the key, so the base delegate does not treat Enter as a commit of its own.
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  // The process is only chosen, never typed: the cell shows it with a button that opens the picker.
  QWidget* processEditor(QWidget* parent, const QModelIndex& index) const {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* shown = new QLabel(index.data().toString(), w);
    auto* button = new QToolButton(w);
    button->setObjectName(QStringLiteral("processButton"));
    button->setText(QStringLiteral("…"));
    h->addWidget(shown, 1);
    h->addWidget(button);
    // The row number is kept instead of the index, because a model index is not meant to outlive
    // the call it was passed to.
    const int row = index.row();
    DocumentForm* form = form_;
    connect(button, &QToolButton::clicked, form, [form, row] { form->processButton_Click(row); });
    return w;
  }

  DocumentForm* form_;
};

// The prefix is read from settings_, as the parameter has been moved from by then. Members
// initialise in declaration order, so settings_ must stay declared ahead of type_.
DocumentForm::DocumentForm(DocumentSettings settings, QWidget* parent)
    : Form(parent), settings_(std::move(settings)), type_(typeByPrefix(settings_.prefix)) {
  Q_ASSERT(type_);
}

DocumentForm::~DocumentForm() = default;

// Builds the widgets from top to bottom: links, title, header, line grid, total and buttons.
// Form_Load and setViewOnly both call it when Label1 is still null, so whichever comes first
// builds the frame and the other finds it ready.
void DocumentForm::buildFrame() {
  setWindowTitle(settings_.caption);
  auto* outer = new QVBoxLayout(this);

  links_ = buildLinkBar(this, settings_.exportLabelName);
  Label9 = links_.Label9;
  Label10 = links_.Label10;
  Label11 = links_.Label11;
  exportLabel = links_.exportLink;
  outer->addLayout(links_.layout);
  links_.connectTo(this, &DocumentForm::Label9_Click, &DocumentForm::Label10_Click, &DocumentForm::Label11_Click,
                   &DocumentForm::ExportDocument);

  Label1 = titleLabel(this, settings_.newTitle);
  outer->addWidget(Label1);

  // The grid has four columns, caption and field twice over; the stretch goes to the two field
  // columns.
  auto* header = new QGridLayout;
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  header->addWidget(caption(this, QStringLiteral("rq"), QStringLiteral("　　　日　　期")), 0, 2);
  DTPicker1 = datePicker(this);
  header->addWidget(DTPicker1, 0, 3);
  connect(DTPicker1, &QDateEdit::dateChanged, this, &DocumentForm::DTPicker1_Change);

  header->addWidget(caption(this, QStringLiteral("Label5"), QStringLiteral("　　  　单　　号")), 1, 2);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);   // numbers come from the index only
  header->addWidget(Text1, 1, 3);

  // The header fields of the settings; those of the last row wait for the document's own fields.
  QList<QPair<const HeaderField*, ChoiceField*>> lastRow;
  for (const HeaderField& f : settings_.header) {
    auto* choice = new ChoiceField(this, f.comboName, f.boxName);
    // Fields are found by kind, so the settings may hold one field of a kind; a second would take
    // the place of the first.
    fields_.insert(f.kind, choice);
    if (f.row == kLastRow) {
      // The pointer leads into settings_.header, so that list must not change until the loop after
      // buildHeader has used it.
      lastRow << qMakePair(&f, choice);
    } else {
      header->addWidget(caption(this, f.labelName, f.label), f.row, f.column);
      header->addWidget(choice, f.row, f.column + 1);
    }
  }
  buildHeader(header);
  // Read after buildHeader, so the last row lands below whatever the document added. With the
  // goods header and no additions, the supplier is on row 0 and the number on row 1, so the count
  // is 2 and salesman and unit go on row 2.
  const int row = header->rowCount();
  for (const auto& [f, choice] : lastRow) {
    header->addWidget(caption(this, f->labelName, f->label), row, f->column);
    header->addWidget(choice, row, f->column + 1);
  }
  outer->addLayout(header);
  // A document may lack any of these fields. The shortcut pointers are set only where the field
  // exists, which is why later code tests Text3, Combo3 and unitCombo before using them.
  if (ChoiceField* partner = field(FieldKind::Partner)) {
    Combo1 = partner->combo();
    Text3 = partner->box();
    connect(Combo1, &QComboBox::activated, this, &DocumentForm::Combo1_Click);
  }
  if (ChoiceField* warehouse = field(FieldKind::Warehouse))
    connect(warehouse->combo(), &QComboBox::activated, this, &DocumentForm::Combo2_Click);
  if (ChoiceField* salesman = field(FieldKind::Salesman)) {
    Combo3 = salesman->combo();
    // A salesman held in a box of its own takes the list's choice.
    if (salesman->box())
      connect(Combo3, &QComboBox::activated, this, [salesman] { salesman->setText(salesman->combo()->currentText()); });
  }
  if (ChoiceField* unit = field(FieldKind::Unit)) {
    unitCombo = unit->combo();
    connect(unitCombo, &QComboBox::activated, this, &DocumentForm::UnitCombo_Click);
  }

  MSHFlexGrid1 = new QTableWidget(this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setColumnCount(settings_.grid.size());
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  MSHFlexGrid1->setItemDelegate(new LineCellDelegate(this));
  MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(22);
  MSHFlexGrid1->setMinimumSize(620, 220);
  for (int i = 0; i < settings_.grid.size(); ++i) MSHFlexGrid1->setColumnWidth(i, settings_.grid[i].width);
  // The window opens wide enough to show every line column.
  MSHFlexGrid1->setMinimumWidth(std::max(620, widthShowingAllColumns(MSHFlexGrid1)));
  outer->addWidget(MSHFlexGrid1, 1);

  auto* bottom = new QHBoxLayout;
  Label6 = caption(this, QStringLiteral("Label6"), QStringLiteral("合 计:"));
  bottom->addWidget(Label6);
  C_jine = caption(this, QStringLiteral("C_jine"), QString());
  C_jine->setMinimumWidth(120);
  bottom->addWidget(C_jine);
  // Without a total the labels are hidden, not left out, because showDocumentTotal and printHeader
  // use C_jine in any case.
  Label6->setVisible(settings_.showTotal);
  C_jine->setVisible(settings_.showTotal);
  bottom->addStretch(1);
  auto button = [this, bottom](const QString& name, const QString& text) { return addButton(this, bottom, name, text); };
  Command2 = button(QStringLiteral("Command2"), QStringLiteral("选　择"));
  Command3 = button(QStringLiteral("Command3"), QStringLiteral("删　除"));
  Command4 = button(QStringLiteral("Command4"), QStringLiteral("保存并新增"));
  Command5 = button(QStringLiteral("Command5"), QStringLiteral("删除单据"));
  // Deleting applies to a stored document, so the button stays hidden until enterBrowsing shows
  // it.
  Command5->hide();
  Command1 = button(QStringLiteral("Command1"), QStringLiteral("保 存"));
  outer->addLayout(bottom);
  connect(Command1, &QPushButton::clicked, this, &DocumentForm::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &DocumentForm::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &DocumentForm::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &DocumentForm::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &DocumentForm::Command5_Click);
}

QPushButton* DocumentForm::addLink(const QString& name, const QString& text) { return links_.add(this, name, text); }

void DocumentForm::Form_Load() {
  // Built here rather than in the constructor, so the document's own header fields join in.
  if (!Label1) buildFrame();
  move(130, 30);
  {
    // Without the blocker the new date would run DTPicker1_Change and look up a number here,
    // before newDocumentNumber does so below.
    const QSignalBlocker block(DTPicker1);
    DTPicker1->setDate(Clock::today());
  }
  QString remembered;
  try {
    // The first failure skips the rest of this block. The buffer comes first, so when a later list
    // cannot be read the form still has its buffer and saving stays enabled.
    buffer_ = std::make_unique<LineBuffer>(tempConn(), settings_.buffer);
    if (!settings_.memoryColumn.isEmpty())
      remembered = tempConn().scalar(QStringLiteral("select %1 from JiyiZL").arg(settings_.memoryColumn)).toString().trimmed();
    if (ChoiceField* w = field(FieldKind::Warehouse)) {
      FillWarehouseCombo(w->combo());
      w->combo()->setCurrentIndex(-1);
    }
    if (Combo3) {
      FillSalesmanCombo(Combo3);
      Combo3->setCurrentIndex(-1);
    }
    fillPartnerCombo();
    buffer_->prefill(settings_.blankLines);
    // Reports its own database error, so a failed number look-up does not keep the unit list from
    // being filled.
    newDocumentNumber();
    if (unitCombo) FillUnitCombo(unitCombo);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  // Set after the list was filled, because filling a combo can change the text it shows.
  if (unitCombo) unitCombo->setEditText(remembered);
  if (!buffer_) enableSaving(false);   // without its buffer the form can only be closed
  // Works without a buffer as well: refreshGrid returns at once and the total is taken over
  // whatever shown_ holds.
  refreshGrid();
  showDocumentTotal();
}

void DocumentForm::Form_Unload(bool& cancel) {
  // A new document with lines entered is not dropped without a word.
  const bool unsaved = !browsing_ && std::any_of(shown_.cbegin(), shown_.cend(),
                                                 [this](const Line& l) { return l.hasGoods(settings_.buffer); });
  // Tuichu sets closingAsked_, so leaving through the save button does not bring up this question.
  // A browsed document has goods in shown_ too, but they are stored already.
  if (unsaved && !closingAsked_ &&
      ui::msgBox(QStringLiteral("单据尚未保存，确实要关闭吗？"), kTip, ui::Buttons::YesNo) != ui::Answer::Yes) {
    cancel = true;
    return;
  }
  // Remembering the unit and clearing the editor row may fail on a broken working database;
  // closing goes on regardless.
  if (!app::state().TempConn) return;
  if (!settings_.memoryColumn.isEmpty())
    tempConn().tryExecute(QStringLiteral("update JiyiZL set %1 = ?").arg(settings_.memoryColumn), {unitText()});
  blankEditorTable();
}

void DocumentForm::blankEditorTable() {
  // The one-row line editor table is kept in the schema but only ever blanked; a failure is harmless.
  if (settings_.editorTable.isEmpty() || !app::state().TempConn) return;
  const db::TableDef* table = db::findTable(settings_.editorTable);
  if (!table) return;
  QStringList sets;
  // Columns a and b would give "a = ''" and "b = ''", joined by a comma below. The statement needs
  // no condition, as the table has a single row.
  for (const db::ColumnDef& c : table->columns) sets << c.name + QStringLiteral(" = ''");
  // Table and column names come from the schema, never from input.
  tempConn().tryExecute(QStringLiteral("update %1 set ").arg(table->name) + sets.join(QStringLiteral(", ")));
}

QString DocumentForm::unitText() const { return unitCombo ? unitCombo->currentText().trimmed() : QString(); }
QDate DocumentForm::documentDate() const { return DTPicker1->date(); }

// The result points into settings_ and is null when the document has no such field.
const HeaderField* DocumentForm::fieldSettings(FieldKind kind) const {
  for (const HeaderField& f : settings_.header)
    if (f.kind == kind) return &f;
  return nullptr;
}

QString DocumentForm::fieldText(FieldKind kind) const {
  const ChoiceField* f = field(kind);
  return f ? f->text() : QString();
}

void DocumentForm::setFieldText(FieldKind kind, const QString& text) {
  if (ChoiceField* f = field(kind)) f->setText(text);
}

// Filled by position, so the values must follow the member order of DocumentHeader. A field the
// document lacks comes through as empty text.
DocumentHeader DocumentForm::header() const {
  return {DTPicker1->date(),           fieldText(FieldKind::Partner), fieldText(FieldKind::Warehouse),
          fieldText(FieldKind::Salesman), unitText(),                  app::state().CurrentUser[1],
          Text1->text()};
}

// Returns the message for the first required field left empty, in the order of settings_.header,
// or empty text when nothing is missing. Command1_Click asks with the button's wording;
// saveDocument asks again with its own, because Command4_Click goes there directly.
QString DocumentForm::headerIncomplete(bool fromSaveButton) const {
  for (const HeaderField& f : settings_.header) {
    if (!f.required || !fieldText(f.kind).isEmpty()) continue;
    if (fromSaveButton) return f.missingOnButton.isEmpty() ? QStringLiteral("请填写完整！") : f.missingOnButton;
    return f.missingOnSave.isEmpty() ? QStringLiteral("请添写完整!") : f.missingOnSave;
  }
  return {};
}

void DocumentForm::fillPartnerCombo(bool afterQuickAdd) {
  const HeaderField* f = fieldSettings(FieldKind::Partner);
  if (!f) return;
  fillPartnerList(Combo1, afterQuickAdd && !f->refillQuery.isEmpty() ? f->refillQuery : f->query, f->newEntry);
}

void DocumentForm::partnerAdded(const QString& name) {
  try {
    fillPartnerCombo(true);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  // Set even when the list could not be read again, so the partner just added is still taken into
  // the document.
  if (Text3) Text3->setText(name);
}

void DocumentForm::Combo1_Click() {
  const HeaderField* f = fieldSettings(FieldKind::Partner);
  const QString t = Combo1->currentText();
  // With quick-add on, the list also holds a separator and an entry for a new partner, neither of
  // which may end up as the partner's name. With it off, newEntry is empty and any text is taken.
  if (!f->newEntry.isEmpty() && t == partnerSeparator()) return;
  if (!f->newEntry.isEmpty() && t == f->newEntry) {
    // Emptied so that the former partner does not stay while a new one is being entered;
    // partnerAdded puts the new name in.
    field(FieldKind::Partner)->setText(QString());
    if (Forms::isRegistered(f->quickAddForm))
      if (auto* dialog = dynamic_cast<PartnerQuickAdd*>(Forms::show(f->quickAddForm))) dialog->openFor(this);
    return;
  }
  field(FieldKind::Partner)->setText(t);
}

void DocumentForm::Combo2_Click() {
  ChoiceField* w = field(FieldKind::Warehouse);
  w->setText(w->combo()->currentText());
}

// A new unit only changes the heading of the count column. Lines already entered keep their
// figures, because countEntry converts at the moment of entry.
void DocumentForm::UnitCombo_Click() { formatLineGrid(); }

void DocumentForm::DTPicker1_Change() {
  // loadStored sets the date of a stored document, which has a number of its own, so no new one is
  // looked up.
  if (loadingStored_) return;
  newDocumentNumber();
}

void DocumentForm::newDocumentNumber() {
  try {
    // The number is a proposal until the save: saveDocument may come back with a renewed one and
    // ask whether to use it.
    const auto n = nextNumber(mainConn(), *type_, DTPicker1->date());
    // A full day leaves the box empty; the save then refuses with the message.
    Text1->setText(n.value_or(QString()));
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
}

// Gives -1 for a role the grid does not show; moveToCell ignores a negative column, so callers can
// pass the result straight on.
int DocumentForm::columnOf(LineRole role) const {
  for (int i = 0; i < settings_.grid.size(); ++i)
    if (settings_.grid[i].role == role) return i;
  return -1;
}

// A column outside the grid counts as Source, which enterCell has no case for, so nothing is
// written.
LineRole DocumentForm::roleOfColumn(int column) const {
  return column >= 0 && column < settings_.grid.size() ? settings_.grid[column].role : LineRole::Source;
}

// 0 means that the row has no line. Callers test for it, and the buffer's ids must therefore be
// other than 0.
qint64 DocumentForm::idOfRow(int row) const { return row >= 0 && row < shown_.size() ? shown_[row].id : 0; }

bool DocumentForm::mayEditRow(int row) const {
  // Lines are filled from the top: no line below a line without a goods code.
  if (row < 0 || row >= shown_.size()) return false;
  // With codes on rows 0 and 1 alone, row 2 can be edited and row 3 cannot, because row 2 still
  // lacks its code.
  return row == 0 || shown_[row - 1].hasCode(settings_.buffer);
}

void DocumentForm::formatLineGrid() {
  QStringList headers;
  for (const GridColumn& g : settings_.grid) headers << (g.caption.isEmpty() ? unitText() : g.caption);
  MSHFlexGrid1->setHorizontalHeaderLabels(headers);
}

// Reads the buffer into shown_ and copies it to the table row for row, so a table row and an index
// into shown_ mean the same line; idOfRow and mayEditRow rely on that. Returns false without a
// buffer or when reading failed.
bool DocumentForm::refreshGrid(QString* failure) {
  if (!buffer_) return false;
  const bool read = docs::readLines(*buffer_, shown_, failure);
  MSHFlexGrid1->setRowCount(shown_.size());
  for (int r = 0; r < shown_.size(); ++r) {
    for (int c = 0; c < settings_.grid.size(); ++c) {
      QTableWidgetItem* item = MSHFlexGrid1->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        MSHFlexGrid1->setItem(r, c, item);
      }
      const QString column = settings_.buffer.column(settings_.grid[c].role);
      const QString text = shown_[r].get(column);
      item->setText(text);
      // The export writes a number as a number, in the pattern it is shown in.
      const QString pattern = patternOf(settings_.buffer, column);
      const std::optional<double> number = pattern.isEmpty() ? std::nullopt : fmt::parse(text);
      // Both roles are written even when there is no number, because the item is reused and could
      // still hold the figure of an earlier line.
      item->setData(exportgrid::ValueRole, number ? QVariant(*number) : QVariant());
      item->setData(exportgrid::PatternRole, number ? QVariant(pattern) : QVariant());
      item->setTextAlignment(settings_.grid[c].align | Qt::AlignVCenter);
      if (c == 0) item->setData(Qt::UserRole, shown_[r].id);
    }
  }
  formatLineGrid();
  return read;
}

// Adds up shown_, not the buffer, so after a change it has to follow refreshGrid.
void DocumentForm::showDocumentTotal() {
  QStringList amounts;
  const QString amount = settings_.buffer.column(LineRole::Amount);
  for (const Line& l : shown_) amounts << l.get(amount);
  C_jine->setText(line::total(amounts));
}

void DocumentForm::moveToCell(int row, int column) {
  if (column < 0 || row < 0 || row >= MSHFlexGrid1->rowCount()) return;
  // enterCell refreshes the grid after this call but before the timer fires, so the editor opens
  // on the new text.
  MSHFlexGrid1->setCurrentCell(row, column);
  // Open the next cell once the editor that was just closed has gone.
  QTimer::singleShot(0, this, [this, row, column] {
    // The cursor may have been moved elsewhere by the time the timer fires; then no editor opens.
    if (MSHFlexGrid1->currentRow() == row && MSHFlexGrid1->currentColumn() == column)
      MSHFlexGrid1->editItem(MSHFlexGrid1->item(row, column));
  });
}

// In the goods grid the code is column 0, count 3, quantity 4 and price 5. From the code this
// gives 3, from the quantity 5, and from the price -1, as no figure follows.
int DocumentForm::nextFigureColumn(int column) const {
  for (int c = column + 1; c < settings_.grid.size(); ++c) {
    const LineRole r = settings_.grid[c].role;
    if (r == LineRole::Count || r == LineRole::Quantity || r == LineRole::Price) return c;
  }
  return -1;
}

// Takes over a cell typed in the delegate and hands it to the routine for its role. Whether the
// entry was stored or refused, grid and total are read again at the end, so a refused text gives
// way to the stored one.
void DocumentForm::enterCell(int row, int column, const QString& text) {
  const qint64 id = idOfRow(row);
  if (!id) return;
  // countEntry takes its row from the current cell, so the cell must be set before the switch.
  MSHFlexGrid1->setCurrentCell(row, column);
  try {
    const Line l = buffer_->line(id);
    switch (roleOfColumn(column)) {
      case LineRole::Code:
        // A duplicate code throws Refusal, which skips the move. An unknown code returns quietly,
        // and the cursor still goes on to the next figure.
        lookUpTypedGoods(id, text);
        moveToCell(row, nextFigureColumn(column));
        break;
      case LineRole::Process:
        processButton_Click(row);
        break;
      // A typed name or unit is dropped. The cursor moves on, and the refresh below brings the
      // stored text back.
      case LineRole::Name:
      case LineRole::Unit:
        moveToCell(row, nextFigureColumn(column));
        break;
      case LineRole::Count:
        countEntry(id, text);
        break;
      case LineRole::Quantity:
        quantityEntry(row, id, text);
        break;
      case LineRole::Price:
        priceEntry(row, id, text);
        break;
      case LineRole::Remark:
        if (!settings_.remarkOnAnyLine && !l.hasCode(settings_.buffer)) {
          ui::msgBox(QStringLiteral("你没有选择产品！"), kTip);
          break;
        }
        buffer_->set(id, {{settings_.buffer.column(LineRole::Remark), text}});
        break;
      default:
        break;
    }
  } catch (const Refusal& r) {
    ui::msgBox(r.message, r.title);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  refreshGrid();
  showDocumentTotal();
}

void DocumentForm::processButton_Click(int row) {
  const qint64 id = idOfRow(row);
  if (!id || !buffer_) return;
  const BufferLayout& b = settings_.buffer;
  Line l;
  try {
    l = buffer_->line(id);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
    return;
  }
  // Returns without a message on a line that lacks goods or a code, since the picker is opened for
  // a goods code.
  if (!l.hasGoods(b) || !l.hasCode(b)) return;
  if (!Forms::isRegistered(QStringLiteral("SellGx"))) return;
  auto* picker = dynamic_cast<ProcessPicker*>(Forms::show(QStringLiteral("SellGx")));
  if (!picker) return;
  // The picker answers later through GxS, so the line is remembered by its id, which does not
  // depend on the row it is shown in.
  processLine_ = id;
  // Beside the line's process cell, in twips as the picker takes its place.
  const int column = std::max(0, columnOf(LineRole::Process));
  const QRect cell = MSHFlexGrid1->visualRect(MSHFlexGrid1->model()->index(row, column));
  const QPoint at = MSHFlexGrid1->viewport()->mapToGlobal(cell.bottomLeft());
  // A twip is 1/1440 inch, so at 96 pixels to the inch a pixel is 1440 / 96 = 15 twips; a cell
  // corner at x = 200 goes out as 3000.
  constexpr int kTwipsPerPixel = 15;
  picker->Gxload(this, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel, l.get(b.column(LineRole::Code)).trimmed());
}

// Receives the picker's choice for the line processButton_Click remembered. The code is tested
// again because the line can change while the picker is open. No amount changes here, so the total
// is not shown anew.
void DocumentForm::GxS(const QString& process) {
  if (!buffer_ || !processLine_) return;
  const BufferLayout& b = settings_.buffer;
  try {
    const Line l = buffer_->line(processLine_);
    if (!l.hasCode(b)) {
      ui::msgBox(QStringLiteral("你没有选择产品！"), kTip);
      return;
    }
    buffer_->set(processLine_, {{b.column(LineRole::Process), process}});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  refreshGrid();
}

// Fills the line from the goods master by its typed code. Where the settings refuse duplicates, it
// throws Refusal before anything is written, and enterCell shows the message. A blank code does
// not count as a duplicate.
void DocumentForm::lookUpTypedGoods(qint64 id, const QString& code) {
  const BufferLayout& b = settings_.buffer;
  if (settings_.refuseDuplicateCode) {
    // The line being edited counts too: retyping its own code is refused as well.
    for (const Line& l : buffer_->lines())
      if (!code.trimmed().isEmpty() && l.get(b.column(LineRole::Code)).trimmed() == code.trimmed())
        throw Refusal{settings_.duplicateCodeMessage, kTip};
  }
  // rtrim on both sides makes trailing blanks irrelevant, so a code padded in the table still
  // matches the typed one.
  QSqlQuery q = mainConn().select(
      QStringLiteral("select 货品编码, 品名规格, 货品类别, 货品属性, 单位, 单价 from kuchun where rtrim(货品编码) = rtrim(?)"),
      {code});
  if (!q.next()) return;   // unknown goods: the line stays as it was
  // Quantity and amount start again from zero, so the figures of goods formerly on the line do not
  // stay beside the new price.
  buffer_->set(id, {{b.column(LineRole::Code), q.value(0).toString().trimmed()},
                    {b.column(LineRole::Name), q.value(1).toString().trimmed()},
                    {b.column(LineRole::Category), q.value(2).toString().trimmed()},
                    {b.column(LineRole::Attribute), q.value(3).toString().trimmed()},
                    {b.column(LineRole::Unit), q.value(4).toString().trimmed()},
                    {b.column(LineRole::Price), fmt::money(q.value(5).toDouble())},
                    {b.column(LineRole::Quantity), QStringLiteral("0")},
                    {b.column(LineRole::Amount), QStringLiteral("0.00")}});
}

// Turns a count in the chosen unit into quantity and amount. The conversion depends on the goods
// code, the unit and, where the layout has one, the process, so the code has to be on the line
// first.
void DocumentForm::countEntry(qint64 id, const QString& text) {
  const BufferLayout& b = settings_.buffer;
  const Line l = buffer_->line(id);
  const int row = MSHFlexGrid1->currentRow();
  if (!l.hasCode(b)) {
    ui::msgBox(QStringLiteral("你没有选择产品！"), kTip);
    return;
  }
  // Clearing the count is allowed and empties that cell alone; quantity and amount keep their
  // values.
  if (text.trimmed().isEmpty()) {
    buffer_->set(id, {{b.column(LineRole::Count), QString()}});
    return;
  }
  const auto count = entryNumber(text);
  if (!count) {
    ui::msgBox(QStringLiteral("请输入数字！"), QStringLiteral("输入"));
    return;
  }
  // The process is read where the layout has such a column; elsewhere the factor is asked for with
  // an empty one.
  const QString process = b.roles.contains(LineRole::Process) ? l.get(b.column(LineRole::Process)).trimmed() : QString();
  const unit::Verdict rate = unit::factor(mainConn(), l.get(b.column(LineRole::Code)).trimmed(), unitText(), process);
  if (!rate.converts) {
    // A count that does not convert is refused: the line keeps its quantity and amount.
    ui::msgBox(rate.message, QStringLiteral("单位换算"));
    return;
  }
  // The product is tested as well as the count, because a small count can still give a quantity
  // that is too large. With 3 typed at a rate of 12, both 3 and 36 have to be storable.
  if (!line::storable(*count) || !line::storable(*count * rate.rate)) {
    ui::msgBox(line::tooLarge(), QStringLiteral("输入"));
    return;
  }
  const line::Figures f = line::fromCount(*count, rate.rate, fmt::toNumber(l.get(b.column(LineRole::Price))));
  buffer_->set(id, {{b.column(LineRole::Count), f.count},
                    {b.column(LineRole::Quantity), f.quantity},
                    {b.column(LineRole::Amount), f.amount}});
  // Goes to the quantity just worked out, where it can still be corrected by hand.
  moveToCell(row, columnOf(LineRole::Quantity));
}

// Stores a typed quantity and the amount that follows from it and the stored price. It asks for
// goods, not for a code as countEntry does, because no unit factor is looked up here.
void DocumentForm::quantityEntry(int row, qint64 id, const QString& text) {
  const BufferLayout& b = settings_.buffer;
  const Line l = buffer_->line(id);
  if (!l.hasGoods(b)) {
    ui::msgBox(settings_.noGoodsMessage, kTip);
    return;
  }
  const auto q = entryNumber(text);
  if (!q) {
    ui::msgBox(settings_.quantityNotNumber, kTip);
    return;   // the cell shows the stored quantity again
  }
  if (!line::storable(*q)) {
    ui::msgBox(line::tooLarge(), kTip);
    return;
  }
  const line::Figures f = line::fromQuantity(*q, fmt::toNumber(l.get(b.column(LineRole::Price))));
  // With plain quantities the rounded number goes in without the usual pattern. The amount comes
  // from fromQuantity in both cases.
  const QString shown = settings_.plainQuantities ? plainNumber(fmt::roundQuantity(*q)) : f.quantity;
  buffer_->set(id, {{b.column(LineRole::Quantity), shown}, {b.column(LineRole::Amount), f.amount}});
  // On to the next figure, or to the remark where none follows.
  const int next = nextFigureColumn(columnOf(LineRole::Quantity));
  // In the goods grid the quantity is followed by the price, so the cursor goes there. Without a
  // remark column the fallback is -1 and it stays put.
  moveToCell(row, next >= 0 ? next : columnOf(LineRole::Remark));
}

void DocumentForm::priceEntry(int row, qint64 id, const QString& text) {
  const BufferLayout& b = settings_.buffer;
  const Line l = buffer_->line(id);
  if (!l.hasGoods(b)) {
    ui::msgBox(settings_.noGoodsMessage, kTip);
    return;
  }
  const auto p = entryNumber(text);
  if (!p) {
    // Without a text of its own the document names its price column: for a column 单价 the message
    // reads 单价不是数字！
    ui::msgBox(settings_.priceNotNumber.isEmpty() ? b.column(LineRole::Price) + QStringLiteral("不是数字！")
                                                  : settings_.priceNotNumber,
               kTip);
    return;
  }
  if (!line::storable(*p)) {
    ui::msgBox(line::tooLarge(), kTip);
    return;
  }
  // The counterpart of quantityEntry: the stored quantity is kept, and the amount follows from the
  // new price.
  const line::Figures f = line::fromPrice(*p, fmt::toNumber(l.get(b.column(LineRole::Quantity))));
  buffer_->set(id, {{b.column(LineRole::Price), f.price}, {b.column(LineRole::Amount), f.amount}});
  // In the goods grid no figure comes after the price, so the cursor goes to the remark.
  const int next = nextFigureColumn(columnOf(LineRole::Price));
  moveToCell(row, next >= 0 ? next : columnOf(LineRole::Remark));
}

// Changes the unit of the current line together with its price. A given price is taken as it is,
// otherwise the stored one is multiplied by the factor: 2.5 at a factor of 12 becomes 30. A
// browsed document is left alone.
void DocumentForm::Udw(const QString& unit, double factor, const QString& price) {
  const int row = MSHFlexGrid1->currentRow();
  const qint64 id = idOfRow(row);
  if (!id || !buffer_ || browsing_) return;
  const BufferLayout& b = settings_.buffer;
  try {
    const Line l = buffer_->line(id);
    if (!l.hasGoods(b)) return;
    buffer_->set(id, {{b.column(LineRole::Unit), unit}});
    const QString newPrice =
        price.isEmpty() ? fmt::money(fmt::toNumber(l.get(b.column(LineRole::Price))) * factor) : price;
    // Going through priceEntry gives the new price the same checks as a typed one and brings the
    // amount up to date.
    priceEntry(row, id, newPrice);
  } catch (const Refusal& r) {
    ui::msgBox(r.message, r.title);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  refreshGrid();
  showDocumentTotal();
}

void DocumentForm::Addg(const PickedGoods& g) {
  // The duplicate check runs where the document has a message for it. If the lines cannot be read,
  // the goods are not added, since a duplicate could not be ruled out.
  if (!settings_.duplicatePickMessage.isEmpty() && buffer_) {
    try {
      for (const Line& l : buffer_->lines()) {
        if (!l.hasGoods(settings_.buffer)) break;   // the lines below the first free one are not looked at
        if (l.get(settings_.buffer.column(LineRole::Code)).trimmed() == g.code.trimmed()) {
          ui::msgBox(settings_.duplicatePickMessage, kTip);
          return;
        }
      }
    } catch (const db::DbError& e) {
      ui::msgBox(e.text, kTip);
      return;
    }
  }
  DocumentLine l;
  l.code = g.code;
  l.name = g.name;
  l.category = g.category;
  l.attribute = g.attribute;
  l.unit = g.unit;
  const line::Figures f = line::fromQuantity(g.quantity, g.price);
  l.price = g.price;
  l.quantity = g.quantity;
  // Taken back from the formatted text, so the number carried on agrees with the amount as it is
  // shown.
  l.amount = fmt::toNumber(f.amount);
  // The quantity shows as it was typed in the picker.
  fillFirstFreeLine(l, plainNumber(g.quantity));
}

// Puts goods on the first line that has none, or on a new line at the end. Addg and fillFromSource
// both finish here, so grid and total are refreshed in this one place. A non-empty quantityText
// replaces the quantity as bufferTexts writes it.
void DocumentForm::fillFirstFreeLine(const DocumentLine& line, const QString& quantityText) {
  if (!buffer_) return;
  const BufferLayout& b = settings_.buffer;
  QHash<QString, QString> values = bufferTexts(line, b);
  // Count and remark are taken out, so these cells of the free line keep what they hold, such as a
  // remark typed before the goods were picked.
  values.remove(b.column(LineRole::Count));
  values.remove(b.column(LineRole::Remark));
  if (!quantityText.isEmpty() && b.roles.contains(LineRole::Quantity)) values.insert(b.column(LineRole::Quantity), quantityText);
  try {
    // 0 stands for no free line found, in agreement with idOfRow.
    qint64 target = 0;
    for (const Line& l : buffer_->lines())
      if (!l.hasGoods(b)) {
        target = l.id;
        break;
      }
    if (!target) target = buffer_->addBlank();   // a buffer full of goods grows by one line
    buffer_->set(target, values);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  refreshGrid();
  showDocumentTotal();
}

// Takes over a line of another document with its salesman. The amount is worked out again from
// quantity and price instead of being copied from the source.
void DocumentForm::fillFromSource(const SourceLine& source) {
  if (!buffer_) return;
  setFieldText(FieldKind::Salesman, source.salesman);
  DocumentLine copy = source.line;
  copy.amount = fmt::toNumber(line::fromQuantity(copy.quantity, copy.price).amount);
  // The pattern asks for at least one decimal and allows six, so a quantity of 5 reads 5.0.
  fillFirstFreeLine(copy, fmt::format(copy.quantity, QStringLiteral("##0.0#####")));
}

void DocumentForm::Command2_Click() { openGoodsPicker(this, settings_.pickerCaller); }

void DocumentForm::Command3_Click() {
  if (ui::msgBox(QStringLiteral("你确认要删除吗？"), ui::appTitle(), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
  QList<int> rows;
  for (const QTableWidgetSelectionRange& range : MSHFlexGrid1->selectedRanges())
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) rows << r;
  // Without a selection the line under the cursor is meant.
  if (rows.isEmpty() && MSHFlexGrid1->currentRow() >= 0) rows << MSHFlexGrid1->currentRow();
  std::sort(rows.begin(), rows.end());
  // Rows are turned into ids before anything is removed, because removing a line moves those below
  // it up.
  QList<qint64> ids;
  for (int r : rows) {
    // The rows were sorted above, so the limit keeps the topmost: with rows 4 to 6 selected and a
    // limit of 1, only row 4 goes.
    if (ids.size() >= settings_.linesPerDelete) break;
    if (const qint64 id = idOfRow(r)) ids << id;
  }
  try {
    buffer_->remove(ids, true);   // as many blank lines come back at the end
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  refreshGrid();
  MSHFlexGrid1->clearSelection();
  if (MSHFlexGrid1->rowCount() > 0) MSHFlexGrid1->setCurrentCell(0, 0);
  showDocumentTotal();
}

// Answering no closes the form without saving. Answering yes checks the header and saves first,
// and an incomplete header or a failed save keeps the form open.
void DocumentForm::Command1_Click() {
  if (ui::msgBox(QStringLiteral("你是否要保存"), kTip, ui::Buttons::YesNo) == ui::Answer::Yes) {
    const QString incomplete = headerIncomplete(true);
    if (!incomplete.isEmpty()) {
      ui::msgBox(incomplete, kTip);
      return;
    }
    // Only a save or a declined renumbering closes the form; a failed or refused save keeps it open
    // with its lines.
    if (!browsing_ && !viewOnly_ && saveDocument() == SaveEnd::KeepOpen) return;
  }
  Tuichu();
}

void DocumentForm::Tuichu() {
  closingAsked_ = true;   // the user chose to leave; no question about unsaved lines
  leaving();
  // Inside an MDI area the form sits in a sub-window; closing that window takes the frame away
  // along with the form.
  QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
  frame->close();
}

void DocumentForm::Command4_Click() {
  if (browsing_ || viewOnly_) return;   // a shown saved document is never saved again
  // The result is not needed, as this button keeps the form open; after a successful save setSaved
  // has prepared it for the next document.
  saveDocument();
}

// Checks the form, reads the lines from the buffer and lets docs::saveDocument store them, which
// calls back to ask about a renewed number and to write the lines. Closable means that the form
// may close: Command1_Click acts on it, Command4_Click does not.
DocumentForm::SaveEnd DocumentForm::saveDocument() {
  if (settings_.firstLineRequired && (shown_.isEmpty() || !shown_.first().hasGoods(settings_.buffer)))
    return SaveEnd::KeepOpen;
  QString incomplete = headerIncomplete(false);
  // The document's own check runs once the shared header is complete, so one message appears at a
  // time.
  if (incomplete.isEmpty()) incomplete = saveIncomplete();
  if (!incomplete.isEmpty()) {
    ui::msgBox(incomplete, kTip);
    return SaveEnd::KeepOpen;
  }
  QList<DocumentLine> lines;
  try {
    if (!buffer_) throw db::DbError(QStringLiteral("单据明细不可用"));
    // Read before the save begins, so a broken buffer is noticed while the business database is
    // still untouched.
    lines = buffer_->documentLines();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("保存"));
    return SaveEnd::KeepOpen;
  }
  db::Connection* business = app::state().MainConn;
  if (!business) {
    ui::msgBox(QStringLiteral("保存失败：数据库未连接"), QStringLiteral("保存"));
    return SaveEnd::KeepOpen;
  }
  const ui::Buttons buttons = settings_.renumberOkCancel ? ui::Buttons::OkCancel : ui::Buttons::YesNo;
  // writeDocument must use the header passed to it and not call header() again, because its number
  // is the one the save settled on.
  const SaveOutcome out = docs::saveDocument(
      *business, *type_, header(),
      [&](const QString& renewed) {
        // Shown before the question, so the user sees the number being asked about.
        Text1->setText(renewed);
        const ui::Answer a = ui::msgBox(renumberQuestion(), kTip, buttons);
        // The settings decide which pair of buttons appears, so either positive answer counts.
        return a == ui::Answer::Yes || a == ui::Answer::Ok;
      },
      [&](const DocumentHeader& numbered) { writeDocument(*business, numbered, lines); });
  switch (out.status) {
    case SaveOutcome::Saved:
      setSaved(out.number);
      return SaveEnd::Closable;
    case SaveOutcome::Declined:
      Text1->setText(out.number);
      return SaveEnd::Closable;
    case SaveOutcome::Refused:
      // A refused save never closes the form: its lines stay to be mended.
      if (!out.message.isEmpty()) ui::msgBox(out.message, out.title);
      return SaveEnd::KeepOpen;
    case SaveOutcome::Failed:
      ui::msgBox(out.message, out.title);   // nothing was stored: the form stays open with its lines
      return SaveEnd::KeepOpen;
  }
  return SaveEnd::KeepOpen;
}

void DocumentForm::setSaved(const QString& number) {
  // The document is stored: from here on its lines are never offered for another save, whatever
  // the refresh below meets.
  documentSaved();
  QString failure;
  try {
    // Replaces the saved lines with blank ones, which makes the form ready for the next document.
    buffer_->prefill(settings_.blankLines);
  } catch (const db::DbError& e) {
    failure = e.text;
  }
  if (failure.isEmpty() && refreshGrid(&failure)) {
    blankEditorTable();
    if (MSHFlexGrid1->rowCount() > 0) MSHFlexGrid1->setCurrentCell(0, 0);
    C_jine->clear();
    // The next serial of the same day, without a look-up; the next save re-checks it.
    Text1->setText(numberAfter(number).value_or(QString()));
    return;
  }
  ui::msgBox(QStringLiteral("单据已保存为 ") + number + QStringLiteral("，但刷新单据失败：") + failure, QStringLiteral("保存"));
  // The fallback shows the stored document in browsing state, where the buttons for saving and
  // changing lines are disabled.
  Text1->setText(number);
  enterBrowsing();
  showStoredOrCloseLines(number);
}

void DocumentForm::showStoredOrCloseLines(const QString& number) {
  QString failure;
  try {
    // A failure arrives in two ways: a failed query throws, while a failed re-read of the grid is
    // reported through the argument. Both end up in the same text.
    loadStored(number, &failure);
  } catch (const db::DbError& e) {
    failure = e.text;
  }
  if (failure.isEmpty()) return;
  // Not even readable: the form keeps no lines and offers nothing more to do with them.
  shown_.clear();
  MSHFlexGrid1->setRowCount(0);
  C_jine->clear();
  Command5->setEnabled(false);
}

void DocumentForm::enableSaving(bool enabled) {
  // Picking goods and deleting lines are switched together with the save buttons, because they
  // change the buffer that a save reads.
  for (QPushButton* b : {Command1, Command2, Command3, Command4}) b->setEnabled(enabled);
}

// Switches the form to showing stored documents. It can be called again while already browsing, as
// each step sets a fixed state; QianDan and BrowseNext rely on that.
void DocumentForm::enterBrowsing() {
  browsing_ = true;
  enableSaving(false);
  Command4->hide();
  Command5->show();
  Command5->setEnabled(!viewOnly_);
  setBrowsingControls(true);
  Label1->setText(settings_.browseTitle);
}

void DocumentForm::setViewOnly(bool viewOnly) {
  // May be called before Form_Load, so the buttons have to be created first.
  if (!Label1) buildFrame();
  viewOnly_ = viewOnly;
  // Saving needs both conditions: lifting view-only while a stored document is shown must not
  // bring the save buttons back.
  enableSaving(!viewOnly && !browsing_);
  Command5->setEnabled(!viewOnly);
}

// Steps back to the previous stored document. Browsing is entered before the search, so the form
// is in that state even when no earlier document exists.
void DocumentForm::QianDan() {
  enterBrowsing();
  try {
    // The date and number on screen mark the position to search from, whether they belong to a
    // stored document or to a new one.
    const QString previous = previousStored(mainConn(), *type_, DTPicker1->date(), Text1->text());
    if (previous.isEmpty()) {
      ui::msgBox(QStringLiteral("已到最前单！"), kTip);
      formatLineGrid();
      return;
    }
    loadStored(previous);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
}

// Steps forward. The blank new document comes after the last stored one, so when nothing follows,
// the form returns to entry.
void DocumentForm::BrowseNext() {
  try {
    const QString next = nextStored(mainConn(), *type_, DTPicker1->date(), Text1->text());
    if (!next.isEmpty()) {
      // A saved document shown is never saved again, however it was reached.
      enterBrowsing();
      loadStored(next);
      return;
    }
    returnToNew();
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
}

// Copies a stored document into the buffer and its header into the fields. A failed query throws
// DbError, whereas a failed re-read of the grid comes back through failure, so a caller that must
// notice both has to watch both.
void DocumentForm::loadStored(const QString& number, QString* failure) {
  // Every line column the buffer gives a meaning is copied, trimmed, except the source document
  // number, which is kept as stored.
  QStringList trimmed;
  QStringList kept;
  for (auto it = settings_.buffer.roles.cbegin(); it != settings_.buffer.roles.cend(); ++it)
    (it.key() == LineRole::Source ? kept : trimmed) << it.value();
  // The line table comes from the fixed list of document types, never from input.
  QSqlQuery q = mainConn().select(QStringLiteral("select * from %1 where 单号 = ? order by ID").arg(type_->lineTable),
                                  {number});
  QList<QHash<QString, QString>> lines;
  const QSqlRecord rec = q.record();
  while (q.next()) {
    QHash<QString, QString> values;
    for (int i = 0; i < rec.count(); ++i) {
      // Column names are compared without regard to case, because a database may report them in
      // another case than the settings use.
      const QString name = rec.fieldName(i);
      for (const QString& c : trimmed)
        if (c.compare(name, Qt::CaseInsensitive) == 0) {
          // A null quantity is left to storedText, which gives empty text; converted to a number
          // it would become 0.
          const bool plain = settings_.plainQuantities && c == settings_.buffer.column(LineRole::Quantity) && !q.isNull(i);
          values.insert(c, plain ? plainNumber(q.value(i).toDouble()) : storedText(settings_.buffer, c, q.value(i)));
        }
      for (const QString& c : kept)
        if (c.compare(name, Qt::CaseInsensitive) == 0) values.insert(c, q.value(i).toString());
    }
    // Inserted after the stored columns, so a fixed value wins over a stored one of the same name.
    for (auto it = settings_.loadedValues.cbegin(); it != settings_.loadedValues.cend(); ++it) values.insert(it.key(), it.value());
    // Header values are read from the same rows as the lines, so the first row supplies them. The
    // test holds once, because the row is added to lines further down.
    if (lines.isEmpty()) {
      QHash<QString, QString> first;
      // Keys are in lower case, and each storedColumn is lowered the same way before the look-up.
      for (int i = 0; i < rec.count(); ++i) first.insert(rec.fieldName(i).toLower(), q.value(i).toString());
      loadingStored_ = true;
      for (const HeaderField& f : settings_.header) {
        if (f.storedColumn.isEmpty()) continue;
        const QString v = first.value(f.storedColumn.toLower());
        // A box shows the choice as stored; a list shows it trimmed.
        field(f.kind)->setText(f.boxName.isEmpty() ? v.trimmed() : v);
      }
      // The stored date is text with leading zeros, such as 2024/03/05. The change signal does
      // fire here, and loadingStored_ keeps DTPicker1_Change from looking up a number.
      DTPicker1->setDate(QDate::fromString(first.value(QStringLiteral("日期")).trimmed(), QStringLiteral("yyyy/MM/dd")));
      Text1->setText(first.value(QStringLiteral("单号")).trimmed());
      showStoredHeader(first);
      loadingStored_ = false;
    }
    lines << values;
  }
  // Blank lines fill the document up to the usual length: with 10 blank lines configured, 4 stored
  // lines get 6 more. With 12 stored lines the difference is -2, and the lower bound makes it 0.
  buffer_->replace(lines, std::max<int>(0, settings_.blankLines - lines.size()));
  refreshGrid(failure);
  showDocumentTotal();
}

// Leaves browsing for a blank new document. The buffer comes first because it may throw; the form
// then stays in browsing state and BrowseNext shows the message.
void DocumentForm::returnToNew() {
  buffer_->prefill(settings_.blankLines);
  refreshGrid();
  showDocumentTotal();
  {
    // Blocked so that the number is looked up once, by the call below, even when the date changes.
    const QSignalBlocker block(DTPicker1);
    DTPicker1->setDate(Clock::today());
  }
  newDocumentNumber();
  // The unit is passed over, so the one in use carries on into the new document.
  for (const HeaderField& f : settings_.header)
    if (f.kind != FieldKind::Unit) field(f.kind)->setText(QString());
  clearHeaderForNew();
  Label1->setText(settings_.newTitle);
  browsing_ = false;
  ui::msgBox(QStringLiteral("已到最后单！"), kTip);
  enableSaving(!viewOnly_);
  Command4->show();
  Command5->hide();
  setBrowsingControls(false);
  formatLineGrid();
}

void DocumentForm::Command5_Click() {
  if (!browsing_ || viewOnly_ || !Command5->isEnabled()) return;
  // Shared by the two places where the check can come: before the question or after it, as
  // deleteChecksFirst says.
  const auto complete = [this] {
    const QString incomplete = deleteIncomplete();
    if (!incomplete.isEmpty()) ui::msgBox(incomplete, kTip);
    return incomplete.isEmpty();
  };
  if (settings_.deleteChecksFirst && !complete()) return;
  if (ui::msgBox(QStringLiteral("您真的要删除吗？"), QStringLiteral("删除"), ui::Buttons::YesNo) != ui::Answer::Yes) return;
  if (!settings_.deleteChecksFirst && !complete()) return;
  // Kept aside, because the message for a failed refresh names the document after it has been
  // deleted.
  const QString number = Text1->text().trimmed();
  try {
    db::Connection& business = mainConn();
    // An exception from eraseDocument skips the commit, so a refusal or an error leaves tx
    // uncommitted.
    db::Transaction tx(business);
    eraseDocument(business, number);
    tx.commit();
  } catch (const Refusal& r) {
    // A refusal can carry messages to be shown ahead of its main one; either part may be empty.
    for (const auto& [text, title] : r.before) ui::msgBox(text, title);
    if (!r.message.isEmpty()) ui::msgBox(r.message, r.title);
    return;
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("删除失败：") + e.text, QStringLiteral("删除"));
    return;
  }
  QString failure;
  try {
    // Clears the deleted lines first, so they are gone even when QianDan finds no earlier document
    // to show.
    buffer_->prefill(settings_.blankLines);
  } catch (const db::DbError& e) {
    failure = e.text;
  }
  if (failure.isEmpty() && refreshGrid(&failure)) {
    // The number box still holds the deleted number, which serves as the position from which the
    // previous document is found.
    QianDan();
    return;
  }
  // The document is gone: it never stays on screen as something to delete or save again.
  ui::msgBox(QStringLiteral("单据") + number + QStringLiteral("已删除，但刷新单据失败：") + failure, QStringLiteral("删除"));
  shown_.clear();
  MSHFlexGrid1->setRowCount(0);
  C_jine->clear();
  Command5->setEnabled(false);
}

void DocumentForm::Label11_Click() { printDocument(); }

// Pairs print column names with their values. Dw carries the unit under the name that printedUnit
// reads.
QList<QPair<QString, QVariant>> DocumentForm::printHeader() const {
  return {{QStringLiteral("单号"), Text1->text()},
          {QStringLiteral("合计"), C_jine->text()},
          {QStringLiteral("业务员"), fieldText(FieldKind::Salesman)},
          {QStringLiteral("货品类别"), QStringLiteral("A")},
          {QStringLiteral("admin"), app::state().CurrentUser[1]},
          {QStringLiteral("Gs"), app::state().CurrentUser[0]},
          {QStringLiteral("Dw"), fieldText(FieldKind::Unit)}};
}

void DocumentForm::printThrough(const QList<QPair<QString, QVariant>>& headerColumns, const QString& layoutName) {
  docs::printThrough(QStringLiteral("prin"), headerColumns, layoutName);
}

// Prints the buffer's lines in sections, each with a header row of its own. The lines are first
// gathered in one table with the header values added to every row, then divided by the columns the
// layout's command relates them with.
void DocumentForm::printGrouped(const QString& layoutName, const QList<QPair<QString, QVariant>>& headerValues) {
  if (!buffer_) return;
  report::Table lines;
  try {
    const QList<Line> all = buffer_->lines();
    // ID has to stay the first field, because row[0] is overwritten with the line's id below.
    lines.fields << QStringLiteral("ID") << buffer_->layout().columns;
    for (const auto& [column, value] : headerValues)
      if (lines.indexOf(column) < 0) lines.fields << column;
    for (const Line& l : all) {
      QVariantList row;
      // Added header columns get a place in the row here and their value two steps later. A header
      // value also replaces the line's own text where the names coincide.
      for (const QString& f : lines.fields) row << l.get(f);
      row[0] = l.id;
      for (const auto& [column, value] : headerValues) row[lines.indexOf(column)] = value;
      lines.rows << row;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("打印失败：") + e.text, QStringLiteral("打印"));
    return;
  }
  // One header per distinct combination of the columns that relate the command's lines to its
  // header rows, its lines in ID order.
  const dataenv::Command* command = dataenv::command(dataenv::commandOf(layoutName));
  // Without a command or relating columns each key is the same empty text, so the lines share one
  // section.
  const QStringList groupBy = command ? command->relateLines : QStringList();
  report::Data data;
  QHash<QString, int> sectionOf;
  for (const QVariantList& row : std::as_const(lines.rows)) {
    QStringList key;
    for (const QString& g : groupBy) key << row.value(lines.indexOf(g)).toString();
    // Joined with the ASCII unit separator, so that "ab" and "c" do not give the same key as "a"
    // and "bc".
    const QString k = key.join(QChar(0x1f));
    // Sections stand in the order their keys first appear. Keys A, B, A give two sections: A with
    // the first and third line, B with the second.
    if (!sectionOf.contains(k)) {
      sectionOf.insert(k, data.size());
      report::Section s;
      s.header.fields = lines.fields;
      s.header.fields << QStringLiteral("Gs");
      // The section's header is a copy of its first line with one value added; the line itself
      // stays as it was.
      s.header.rows << (QVariantList(row) << app::state().CurrentUser[0]);
      s.lines.fields = lines.fields;
      data << s;
    }
    data[sectionOf.value(k)].lines.rows << row;
  }
  dataenv::showData(layoutName, data);
}

void DocumentForm::ExportDocument() {
  // The export lines are held in the application state, so what an earlier export left there is
  // cleared before these are set.
  exportgrid::clearLines();
  QString* lines = app::state().ExportLines;
  lines[3] = QStringLiteral("单号:") + Text1->text();
  if (field(FieldKind::Salesman)) lines[10] = QStringLiteral("业务员:") + fieldText(FieldKind::Salesman);
  if (settings_.showTotal) lines[12] = QStringLiteral("合 计:") + C_jine->text();
  // Called after the shared lines are set, so a document can add to them or replace them.
  exportHeaderLines(lines);
  // Without a title of its own the export takes the one on the form, which differs between a new
  // and a browsed document.
  ExportGrid(settings_.exportTitle.isEmpty() ? Label1->text() : settings_.exportTitle, MSHFlexGrid1);
}

}  // namespace docs
