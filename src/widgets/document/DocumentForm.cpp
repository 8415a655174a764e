/*
 * Runs the entry window of a numbered goods document, shaped by its DocumentSettings. Form_Load
 * comes first: it builds the widgets and opens the line buffer, a table in the working database
 * that the grid shows and edits. Saving checks the header, reads the lines back from the buffer
 * and passes them to the document's write step under an agreed number. doc_ keeps the numbering
 * and tells whether a stored document is being browsed, which locks most editing. Printing and
 * exporting gather their values from the same header parts.
 */
#include "widgets/document/DocumentForm.h"

#include <QComboBox>
#include <algorithm>
#include "widgets/form/DateBox.h"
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
#include "platform/Question.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/document/DocumentKeys.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormAccess.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"
#include "widgets/form/SavableText.h"
#include "core/NumberFormat.h"
#include "core/UnitFactor.h"
#include "db/Schema.h"
#include "widgets/form/FormNames.h"

namespace docs {

namespace {
const QString kTip = QStringLiteral("提示");

QLabel* caption(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
}  // namespace

// A missing working database, a blank unit and a failed read all give 件数; only the failed read is
// reported to the user.
QString printedUnit() {
  // Without a counting unit the column is headed by what it holds, never left blank.
  const QString counts = QStringLiteral("件数");
  if (!app::session().hasWorking()) return counts;
  try {
    const QString unit = app::tempConnection().scalar(QStringLiteral("select Dw from prin")).toString().trimmed();
    return unit.isEmpty() ? counts : unit;
  } catch (const db::DbError& e) {
    // The column is headed by what it holds.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
    return counts;
  }
}

// Finds a header field by its stored column and returns it for changing in place. An unknown name
// throws instead of returning a stand-by field, so a misspelt setting cannot go unnoticed. The
// reference is good only until the header list is changed.
HeaderField& DocumentSettings::part(const QString& name) {
  for (HeaderField& f : header)
    if (f.storedColumn == name) return f;
  throw Forms::RefusedDefinition{prefix, {prefix + QStringLiteral(" has no part named ") + name}};
}

// Returns the first field of the kind, so a second one of the same kind has to be reached by name
// through part.
HeaderField& DocumentSettings::role(FieldKind kind) {
  for (HeaderField& f : header)
    if (f.kind == kind) return f;
  throw Forms::RefusedDefinition{prefix, {prefix + QStringLiteral(" has no part of role %1").arg(int(kind))}};
}

void DocumentSettings::insertAfter(const QString& after, const HeaderField& f) {
  // The distance from the start of the list is the index of the found field: a field at index 1
  // puts the new one at index 2. An unknown name throws in part before anything is inserted.
  header.insert(&part(after) - header.data() + 1, f);
}

// Gives the common starting settings, which a document then adjusts. The prefix must belong to a
// known document type, as the table names are derived from it.
DocumentSettings goodsDocument(const QString& prefix) {
  DocumentSettings s;
  s.prefix = prefix;
  const DocumentType* t = typeByPrefix(prefix);
  Q_ASSERT(t);
  // Both working tables are named after the line table: a line table T has its buffer in TA and
  // its one-row editor in TB.
  s.buffer.table = t->lineTable + QLatin1Char('A');
  s.editorTable = t->lineTable + QLatin1Char('B');
  s.buffer.roles = goodsLineRoles();
  // The count column has no heading of its own because it is headed by the counting unit, which
  // the grid asks the form for.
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

// The type is looked up through settings_, as the parameter has already been moved from. This
// relies on settings_ being initialised before type_, and type_ before doc_.
DocumentForm::DocumentForm(DocumentSettings settings, QWidget* parent)
    : Form(parent),
      settings_(std::move(settings)),
      type_(typeByPrefix(settings_.prefix)),
      doc_(*type_, *this, {.readFailure = {}, .renumberOkCancel = settings_.renumberOkCancel}) {
  Q_ASSERT(type_);
  keys_ = &keepLifeIn(doc_, this);
}

DocumentForm::~DocumentForm() = default;

// Creates the widgets from the settings and runs once, which its callers ensure by testing Label1.
// The order matters: buildPart registers the choice fields that the lookups further down ask for,
// and the header, the grid and the bottom row must exist before keys_ is given them.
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

  auto* header = new QGridLayout;
  // Columns 1 and 3 hold the boxes and share the spare width; the caption columns keep their
  // natural size.
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  header->addWidget(caption(this, QStringLiteral("rq"), settings_.dateCaption), 0, 2);
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  header->addWidget(DTPicker1, 0, 3);
  connect(DTPicker1, &QDateEdit::dateChanged, this, &DocumentForm::DTPicker1_Change);

  header->addWidget(caption(this, QStringLiteral("Label5"), QStringLiteral("　　  　单　　号")), 1, 2);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);   // numbers come from the index only
  header->addWidget(Text1, 1, 3);
  showDateAndNumberIn(DTPicker1, Text1);

  // The parts in their order; those of the last row wait for the rows the others take.
  QList<QPair<const HeaderField*, QWidget*>> lastRow;
  for (const HeaderField& f : settings_.header) {
    // A further value's caption stands before its box; a list's after it.
    const bool value = f.kind == FieldKind::Text || f.kind == FieldKind::Date;
    QLabel* label = value ? caption(this, f.labelName, f.label) : nullptr;
    QWidget* w = buildPart(f);
    // BuiltPart keeps a pointer into settings_.header, so that list must not grow, shrink or be
    // replaced once the frame is built.
    parts_ << BuiltPart{&f, w, QString()};
    if (f.row == kLastRow) {
      lastRow << qMakePair(&f, w);
    } else {
      if (!label && !f.labelName.isEmpty() && f.kind != FieldKind::Note && f.kind != FieldKind::Check)
        label = caption(this, f.labelName, f.label);
      if (label) header->addWidget(label, f.row, f.column);
      // A note or a check box starts in the caption column and may span several; other parts take
      // the column beside their caption.
      if (f.kind == FieldKind::Note || f.kind == FieldKind::Check)
        header->addWidget(w, f.row, f.column, 1, f.span);
      else
        header->addWidget(w, f.row, f.column + 1);
    }
  }
  for (const DocumentLink& l : settings_.links) {
    QPushButton* b = addLink(l.name, l.caption);
    // The link is captured by value, so the handler does not depend on the loop's reference. It
    // asks for browsing itself, in addition to the button being disabled by setBrowsingControls.
    connect(b, &QPushButton::clicked, this, [this, l] {
      if (!l.lockedWhileBrowsing || !browsing()) l.clicked(*this);
    });
    if (l.lockedWhileBrowsing) lockedLinks_ << b;
  }
  // Read after the other parts are placed, so these land below them: if the lowest part is on row
  // 2, rowCount is 3 and they go on row 3.
  const int row = header->rowCount();
  for (const auto& [f, w] : lastRow) {
    header->addWidget(caption(this, f->labelName, f->label), row, f->column);
    header->addWidget(w, row, f->column + 1);
  }
  outer->addLayout(header);
  // A document without a partner leaves Combo1 and Text3 unset, so code shared by all documents
  // has to test for the field first.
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

  grid_ = new LineGrid(this, settings_);
  // The grid reaches the header only through these callbacks: it asks for the unit text, reports a
  // press on a process button, and has the total redrawn after its lines change.
  grid_->countingUnit = [this] { return unitText(); };
  grid_->processButton = [this](int row) { processButton_Click(row); };
  grid_->linesChanged = [this] { showDocumentTotal(); };
  MSHFlexGrid1 = grid_->table();
  outer->addWidget(MSHFlexGrid1, 1);

  auto* bottom = new QHBoxLayout;
  Label6 = caption(this, QStringLiteral("Label6"), QStringLiteral("合 计:"));
  bottom->addWidget(Label6);
  C_jine = caption(this, QStringLiteral("C_jine"), QString());
  C_jine->setMinimumWidth(120);
  bottom->addWidget(C_jine);
  // The total's labels exist even when hidden, so code that writes or reads C_jine needs no check.
  Label6->setVisible(settings_.showTotal);
  C_jine->setVisible(settings_.showTotal);
  bottom->addStretch(1);
  auto button = [this, bottom](const QString& name, const QString& text) { return addButton(this, bottom, name, text); };
  // Alt and the underlined letter press a button; none is a letter of the main window's menus.
  Command2 = button(QStringLiteral("Command2"), QStringLiteral("选　择(&X)"));
  Command3 = button(QStringLiteral("Command3"), QStringLiteral("删　除(&D)"));
  Command4 = button(QStringLiteral("Command4"), QStringLiteral("保存并新增(&N)"));
  Command5 = button(QStringLiteral("Command5"), QStringLiteral("删除单据"));
  Command5->hide();
  Command1 = button(QStringLiteral("Command1"), QStringLiteral("保 存(&B)"));
  outer->addLayout(bottom);
  keys_->walk(header, MSHFlexGrid1, {bottom, links_.layout}, [this](int row) { return grid_->blankRow(row); },
              [this] { grid_->enterFirstCellToFill(); });
  if (const HeaderField* partner = fieldSettings(FieldKind::Partner); partner && !partner->newEntry.isEmpty())
    opensOnEnterOnly(Combo1, partner->newEntry);
  connect(Command1, &QPushButton::clicked, this, &DocumentForm::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &DocumentForm::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &DocumentForm::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &DocumentForm::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &DocumentForm::Command5_Click);
}

// Makes the widget of one header field. Kinds that are not lists get a plain value widget; lists
// get a ChoiceField, and later casts to ChoiceField rely on that split.
QWidget* DocumentForm::buildPart(const HeaderField& f) {
  if (!isList(f.kind)) return makeValueWidget(this, f);
  auto* choice = new ChoiceField(this, f.comboName, f.boxName, f.typeable);
  // The second warehouse is not registered by kind, so it is reached through parts_ or by its
  // stored name.
  if (f.kind != FieldKind::OtherWarehouse) fields_.insert(f.kind, choice);
  // The partner's and the warehouses' lists read their table again each time they open.
  if (f.kind == FieldKind::Partner && !f.query.isEmpty())
    choice->setRefill([this] { refillList([this] { fillPartnerCombo(partnerAdded_); }); });
  else if (f.kind == FieldKind::Warehouse || f.kind == FieldKind::OtherWarehouse)
    choice->setRefill([this, choice] {
      // Refilling must not leave a warehouse selected, hence the index of -1 once the list is
      // full.
      refillList([choice] {
        FillWarehouseCombo(choice->combo());
        choice->combo()->setCurrentIndex(-1);
      });
    });
  // A second warehouse's box takes its list's choice.
  if (f.kind == FieldKind::OtherWarehouse)
    connect(choice->combo(), &QComboBox::activated, this, [choice] { choice->setText(choice->combo()->currentText()); });
  return choice;
}

QPushButton* DocumentForm::addLink(const QString& name, const QString& text) { return links_.add(this, name, text); }

// Prepares the form for a new document. A database error skips the remaining steps and is
// reported, and the lines after the catch still run, so they have to cope with a buffer, lists or
// remembered unit that never came about.
void DocumentForm::Form_Load() {
  // Built here rather than in the constructor, so the document's own header fields join in.
  if (!Label1) buildFrame();
  move(130, 30);
  {
    // Setting the date would otherwise call DTPicker1_Change and ask for a number already; the
    // number is taken once, further down.
    const QSignalBlocker block(DTPicker1);
    DTPicker1->setDate(Clock::today());
  }
  QString remembered;
  try {
    // buffer_ owns the buffer and the grid is only handed its address, so whenever a new buffer is
    // made the grid must be given it at once.
    buffer_ = std::make_unique<LineBuffer>(app::tempConnection(), settings_.buffer);
    grid_->setBuffer(buffer_.get());
    if (!settings_.memoryColumn.isEmpty())
      remembered =
          app::tempConnection().scalar(QStringLiteral("select %1 from JiyiZL").arg(settings_.memoryColumn)).toString().trimmed();
    for (const BuiltPart& p : std::as_const(parts_))
      if (p.field->kind == FieldKind::Warehouse || p.field->kind == FieldKind::OtherWarehouse) {
        // Safe as a static cast only while buildPart makes a ChoiceField for both warehouse kinds.
        auto* w = static_cast<ChoiceField*>(p.widget);
        FillWarehouseCombo(w->combo());
        w->combo()->setCurrentIndex(-1);
      }
    if (Combo3) {
      FillSalesmanCombo(Combo3);
      Combo3->setCurrentIndex(-1);
    }
    fillPartnerCombo();
    // Starts the buffer with the configured number of blank lines; refreshGrid below then brings
    // them into view.
    buffer_->prefill(settings_.blankLines);
    doc_.renumber();
    if (unitCombo) FillUnitCombo(unitCombo);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  // Set after the list is filled, since filling a combo box can change its edit text. After a
  // failed read of the memory it is empty.
  if (unitCombo) unitCombo->setEditText(remembered);
  if (!buffer_) enableSaving(false);   // without its buffer the form can only be closed
  refreshGrid();
  showDocumentTotal();
}

// Counts only lines that hold goods, so the blank lines a new document starts with do not make it
// unsaved.
bool DocumentForm::hasUnsavedLines() const {
  return std::any_of(grid_->shown().cbegin(), grid_->shown().cend(),
                     [this](const Line& l) { return l.hasGoods(settings_.buffer); });
}

// When doc_ does not allow closing, cancel is set and nothing is stored. Otherwise the unit is
// remembered and the editor table blanked before the form goes.
void DocumentForm::Form_Unload(bool& cancel) {
  if (!doc_.mayClose()) {
    cancel = true;
    return;
  }
  // Remembering the unit and clearing the editor row may fail on a broken working database;
  // closing goes on regardless.
  if (!app::session().hasWorking()) return;
  // The counterpart of the read in Form_Load. An empty unit box is stored as well, so the next
  // form then starts without a unit.
  if (!settings_.memoryColumn.isEmpty())
    app::tempConnection().tryExecute(QStringLiteral("update JiyiZL set %1 = ?").arg(settings_.memoryColumn), {unitText()});
  blankEditorTable();
}

void DocumentForm::blankEditorTable() {
  // The one-row line editor table is kept in the schema but only ever blanked; a failure is harmless.
  if (settings_.editorTable.isEmpty() || !app::session().hasWorking()) return;
  // A table the schema does not know is passed over. For a known one the statement sets each of
  // its columns to an empty text and has no condition, so it covers the whole table.
  const db::TableDef* table = db::findTable(settings_.editorTable);
  if (!table) return;
  QStringList sets;
  for (const db::ColumnDef& c : table->columns) sets << c.name + QStringLiteral(" = ''");
  // Table and column names come from the schema, never from input.
  app::tempConnection().tryExecute(QStringLiteral("update %1 set ").arg(table->name) + sets.join(QStringLiteral(", ")));
}

QString DocumentForm::unitText() const { return unitCombo ? unitCombo->currentText().trimmed() : QString(); }
QDate DocumentForm::documentDate() const { return DTPicker1->date(); }

// Gives the first field of the kind, or null when the document has none; callers shared by all
// documents must test for that.
const HeaderField* DocumentForm::fieldSettings(FieldKind kind) const {
  for (const HeaderField& f : settings_.header)
    if (f.kind == kind) return &f;
  return nullptr;
}

// Finds a part only if its name is also listed in settings_.asked, so a field that is in the
// header but not listed there is refused like an unknown one. documentProblems checks the opposite
// direction, that a listed name has a field. The function ends in unknownPart and so relies on
// that call not returning.
const DocumentForm::BuiltPart& DocumentForm::part(const QString& name) const {
  if (settings_.asked.contains(name))
    for (const BuiltPart& p : parts_)
      if (p.field->storedColumn == name) return p;
  unknownPart(partsOwner(), name);
}

QString DocumentForm::partsOwner() const { return settings_.prefix + QLatin1Char(' ') + settings_.newTitle; }

QVariant DocumentForm::partValue(const QString& name) const {
  const BuiltPart& p = part(name);
  return valueOf(*p.field, p.widget);
}

void DocumentForm::setPartText(const QString& name, const QString& text) {
  const BuiltPart& p = part(name);
  docs::showStored(*p.field, p.widget, text);
}

// Carries just the asked parts, read from the widgets at the moment of the call. The owner's name
// is passed along to say which document the values belong to.
HeaderValues DocumentForm::headerValues() const {
  HeaderValues values(partsOwner());
  for (const QString& name : settings_.asked) values.insert(name, partValue(name));
  return values;
}

QString DocumentForm::fieldText(FieldKind kind) const {
  const ChoiceField* f = field(kind);
  return f ? f->text() : QString();
}

void DocumentForm::setFieldText(FieldKind kind, const QString& text) {
  if (ChoiceField* f = field(kind)) f->setText(text);
}

// Filled by position, so the order here must follow the order of the members of DocumentHeader.
// Fields the document lacks arrive as empty texts.
DocumentHeader DocumentForm::header() const {
  return {DTPicker1->date(),           fieldText(FieldKind::Partner), fieldText(FieldKind::Warehouse),
          fieldText(FieldKind::Salesman), unitText(),                  app::operatorName(),
          Text1->text()};
}

// Returns the message for the first required part that is empty, in header order, or an empty text
// when the header is complete. Command1_Click asks with true and saveDocument with false; each has
// its own message setting and its own fallback.
QString DocumentForm::headerIncomplete(bool fromSaveButton) const {
  for (const BuiltPart& p : parts_) {
    const HeaderField& f = *p.field;
    if (!f.required || !valueOf(f, p.widget).toString().isEmpty()) continue;
    if (fromSaveButton) return f.missingOnButton.isEmpty() ? QStringLiteral("请填写完整！") : f.missingOnButton;
    return f.missingOnSave.isEmpty() ? QStringLiteral("请添写完整!") : f.missingOnSave;
  }
  return {};
}

// After a partner was added from this form the refill query is used if there is one; otherwise the
// list comes from the normal query. A document without a partner does nothing here.
void DocumentForm::fillPartnerCombo(bool afterQuickAdd) {
  const HeaderField* f = fieldSettings(FieldKind::Partner);
  if (!f) return;
  fillPartnerList(Combo1, afterQuickAdd && !f->refillQuery.isEmpty() ? f->refillQuery : f->query, f->newEntry);
}

// Wraps the refills that run when a list opens. Without the business database the list stays as it
// is, and a database error becomes a message here, because an exception must not travel through
// Qt's event handling.
void DocumentForm::refillList(const std::function<void()>& fill) {
  if (!app::session().hasBusiness()) return;
  try {
    fill();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
}

void DocumentForm::partnerAdded(const QString& name) {
  // Stays set for the life of the form, so later openings of the list go on using the refill
  // query.
  partnerAdded_ = true;
  try {
    fillPartnerCombo(true);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  // Done even if the refill failed, so the new name reaches the box in either case.
  if (Text3) Text3->setText(name);
}

// Sorts the chosen entry into three cases: the separator is ignored, the entry for a new partner
// opens the quick-add form, and anything else is copied into the partner's box.
void DocumentForm::Combo1_Click() {
  const HeaderField* f = fieldSettings(FieldKind::Partner);
  const QString t = Combo1->currentText();
  if (!f->newEntry.isEmpty() && t == partnerSeparator()) return;
  if (!f->newEntry.isEmpty() && t == f->newEntry) {
    // Tested before the box is cleared, so a user without the right keeps the partner entered
    // earlier.
    if (!Forms::mayUse(f->quickAddForm)) return;   // without the partner list's right: refused, told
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

// The heading of the count column shows the unit, so the headings are formatted again.
void DocumentForm::UnitCombo_Click() { formatLineGrid(); }

void DocumentForm::DTPicker1_Change() {
  // loadStored sets the date of a stored document, which also arrives here; renumbering then would
  // put a new number in place of the stored one.
  if (!doc_.loading()) doc_.renumber();
}

int DocumentForm::columnOf(LineRole role) const { return grid_->columnOf(role); }
qint64 DocumentForm::idOfRow(int row) const { return grid_->idOfRow(row); }
void DocumentForm::formatLineGrid() { grid_->formatHeaders(); }
bool DocumentForm::refreshGrid(QString* failure) { return grid_->refresh(failure); }
void DocumentForm::showDocumentTotal() { C_jine->setText(grid_->totalText()); }
void DocumentForm::enterCell(int row, int column, const QString& text) { grid_->enterCell(row, column, text); }
void DocumentForm::fillFirstFreeLine(const DocumentLine& line, const std::optional<Figure>& shownQuantity) {
  if (buffer_) grid_->fillFirstFreeLine(line, shownQuantity);
}
void DocumentForm::Command3_Click() { grid_->removeSelected(); }

// Opens the process picker for one line. The line's id is kept in processLine_, and GxS later
// writes the chosen process to that line. Rows without an id, goods or a code are passed over.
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
  if (!l.hasGoods(b) || !l.hasCode(b)) return;
  if (!Forms::isRegistered(FormName::SellGx)) return;
  auto* picker = dynamic_cast<ProcessPicker*>(Forms::show(FormName::SellGx));
  if (!picker) return;
  processLine_ = id;
  // Beside the line's process cell, in twips as the picker takes its place.
  const int column = std::max(0, columnOf(LineRole::Process));
  const QRect cell = MSHFlexGrid1->visualRect(MSHFlexGrid1->model()->index(row, column));
  const QPoint at = MSHFlexGrid1->viewport()->mapToGlobal(cell.bottomLeft());
  picker->Gxload(this, twips::fromPixels(at.x()), twips::fromPixels(at.y()), l.get(b.column(LineRole::Code)).trimmed());
}

// The line is read again rather than remembered, because it may have been changed while the picker
// was open. A processLine_ of 0 means that no line is waiting for a process.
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

void DocumentForm::Addg(const PickedGoods& g) {
  if (!browsing()) grid_->Addg(g);
}

void DocumentForm::Udw(const QString& unit, double factor, const QString& price) {
  if (!buffer_ || browsing()) return;
  grid_->changeUnit(unit, factor, price);
  showDocumentTotal();
}

void DocumentForm::fillFromSource(const SourceLine& source) {
  // A shown saved document is what was stored: what is printed or exported of it too.
  if (!buffer_ || browsing()) return;
  setFieldText(FieldKind::Salesman, source.salesman);
  DocumentLine copy = source.line;
  // The amount is worked out from the copied quantity and price, so one carried by the source line
  // is not taken over.
  copy.amount = line::quantityValues(copy.quantity, copy.price).amount;
  fillFirstFreeLine(copy);   // the quantity in the quantity style: "50", never "50.0"
}

void DocumentForm::Command2_Click() { openGoodsPicker(this, settings_.pickerGoods); }

// Offers to save and then closes. Answering no closes without saving, and so does answering yes on
// a document that may not be changed once its required parts are filled. A refusal, a missing
// header part or a stopped save keeps the form open.
void DocumentForm::Command1_Click() {
  // A document that no answer could save is refused before the question.
  if (doc_.mayChange())
    if (const QString refusal = saveRefusal(); !refusal.isEmpty()) {
      ui::msgBox(refusal, kTip);
      return;
    }
  if (ui::msgBox(QStringLiteral("你是否要保存"), kTip, ui::Buttons::YesNo) == ui::Answer::Yes) {
    const QString incomplete = headerIncomplete(true);
    if (!incomplete.isEmpty()) {
      ui::msgBox(incomplete, kTip);
      return;
    }
    // Only a save or a declined renumbering closes the form; a failed or refused save keeps it open
    // with its lines.
    if (doc_.mayChange() && saveDocument() == NumberedDocument::SaveEnd::Stopped) return;
  }
  Tuichu();
}

void DocumentForm::emptyBufferOnLeaving() {
  // The buffer's table comes from the form's fixed settings.
  if (settings_.emptyBufferOnLeaving && buffer_)
    app::tempConnection().tryExecute(QStringLiteral("delete from %1").arg(settings_.buffer.table));
}

// Runs from within docs::saveDocument and gets the header with the number settled there, so a
// write step must use this header and not read the form's number. If both steps are set, writeWith
// is the one used.
void DocumentForm::writeDocument(db::Connection& business, const DocumentHeader& header,
                                 const QList<DocumentLine>& lines) {
  Q_ASSERT_X(settings_.write || settings_.writeWith, "DocumentForm", "a document without a write step");
  if (settings_.writeWith)
    settings_.writeWith(business, header, headerValues(), lines);
  else
    settings_.write(business, header, lines);
}


void DocumentForm::setBrowsingControls(bool browsing) {
  // A shown saved document's header is its own.
  for (const BuiltPart& p : std::as_const(parts_)) {
    // listHiddenWhileBrowsing may be set on list parts only, because the widget is cast without a
    // check.
    if (p.field->listHiddenWhileBrowsing) static_cast<ChoiceField*>(p.widget)->setListVisible(!browsing);
    if (!p.field->lockedWhileBrowsing) continue;
    // Text and date boxes become read-only instead of disabled, so their contents can still be
    // selected; other widgets can only be disabled.
    if (auto* box = qobject_cast<QLineEdit*>(p.widget))
      box->setReadOnly(browsing);
    else if (auto* date = qobject_cast<QDateEdit*>(p.widget))
      date->setReadOnly(browsing);
    else
      p.widget->setEnabled(!browsing);
  }
  if (settings_.dateLockedWhileBrowsing) DTPicker1->setReadOnly(browsing);
  for (QPushButton* link : std::as_const(lockedLinks_)) link->setEnabled(!browsing);
}

// An empty result means that deleting may go on. A document that marks parts as neededToDelete
// must therefore also set the deleteIncomplete text, or the check would pass with the part empty.
QString DocumentForm::deleteIncomplete() const {
  for (const BuiltPart& p : parts_)
    if (p.field->neededToDelete && valueOf(*p.field, p.widget).toString().isEmpty()) return settings_.deleteIncomplete;
  return {};
}

// The document's own check is optional; an empty text lets the save proceed.
QString DocumentForm::saveRefusal() const { return settings_.saveRefusal ? settings_.saveRefusal(headerValues()) : QString(); }

// The one way out used by Command1_Click: doc_ is told first, then the buffer is emptied if the
// settings ask for it, and the frame is closed last.
void DocumentForm::Tuichu() {
  doc_.leaving();
  emptyBufferOnLeaving();
  closeFrame(this);
}

// Unlike Command1_Click this asks no question and does not call Tuichu, so the user can go on with
// the next document.
void DocumentForm::Command4_Click() {
  if (!doc_.mayChange()) return;   // a shown saved document is never saved again
  saveDocument();
}

// Makes its checks in a fixed order before anything is written: the texts, the first line, the
// header, the document's own refusal, the buffer, the connection. Each failing check returns
// Stopped and leaves the lines as they are.
NumberedDocument::SaveEnd DocumentForm::saveDocument() {
  using SaveEnd = NumberedDocument::SaveEnd;
  if (!savable::checkTexts(this)) return SaveEnd::Stopped;
  // Looks at the first shown line alone: with the first line blank and goods on the second, the
  // save still stops. No message is shown for this case.
  if (settings_.firstLineRequired && (grid_->shown().isEmpty() || !grid_->shown().first().hasGoods(settings_.buffer)))
    return SaveEnd::Stopped;
  QString incomplete = headerIncomplete(false);
  if (incomplete.isEmpty()) incomplete = saveRefusal();
  if (!incomplete.isEmpty()) {
    ui::msgBox(incomplete, kTip);
    return SaveEnd::Stopped;
  }
  // The lines come from the buffer and not from the grid, and are read completely before the
  // business database is written to, so the write step works on one fixed set.
  QList<DocumentLine> lines;
  try {
    // Thrown so that a missing buffer is reported by the same handler as a failed read.
    if (!buffer_) throw db::DbError(QStringLiteral("单据明细不可用"));
    lines = buffer_->documentLines();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("保存"));
    return SaveEnd::Stopped;
  }
  if (!app::session().hasBusiness()) {
    ui::msgBox(QStringLiteral("保存失败：数据库未连接"), QStringLiteral("保存"));
    return SaveEnd::Stopped;
  }
  // If doc_ still has an earlier outcome to settle, its answer ends this call and nothing is
  // written a second time.
  if (const auto settled = doc_.settleUnknown()) return *settled;
  db::Connection& business = app::mainConnection();
  // The first callback lets doc_ decide about a renewed number, and the second does the writing.
  // It receives the numbered header, which may differ from the one read off the form here.
  const SaveOutcome out = docs::saveDocument(
      business, *type_, header(), [this](const QString& renewed) { return doc_.renumberAgreed(renewed); },
      [&](const DocumentHeader& numbered) { writeDocument(business, numbered, lines); });
  if (out.status == SaveOutcome::Saved) {
    // Cleared only after a successful save, so a failed one leaves the entries for another try.
    for (const BuiltPart& p : std::as_const(parts_))
      if (p.field->clearedOnSave) clearValue(*p.field, p.widget);
  }
  return doc_.finish(out);
}

// Returns the error text through failure instead of showing it, so the pointer must not be null.
// The buffer must exist as well.
bool DocumentForm::resetLines(QString* failure) {
  try {
    buffer_->prefill(settings_.blankLines);
  } catch (const db::DbError& e) {
    *failure = e.text;
    return false;
  }
  return refreshGrid(failure);
}

void DocumentForm::readyForNext() {
  blankEditorTable();
  // An empty grid has no cell to go to, hence the row count.
  if (MSHFlexGrid1->rowCount() > 0) MSHFlexGrid1->setCurrentCell(0, 0);
  C_jine->clear();
}

// Takes the lines off the screen without touching the buffer table. Disabling Command5 also stops
// a delete that arrives in another way, because Command5_Click tests for it.
void DocumentForm::dropLines() {
  grid_->clearShown();
  C_jine->clear();
  Command5->setEnabled(false);
}

void DocumentForm::enableSaving(bool enabled) {
  for (QPushButton* b : {Command1, Command2, Command3, Command4}) b->setEnabled(enabled);
}

// Brings buttons, header and title into line with doc_. The save and delete buttons change places:
// Command4 shows for a new document, Command5 for a stored one.
void DocumentForm::showState() {
  const bool browsing = doc_.browsing();
  // Both conditions are needed: a changeable document without a buffer has no lines to save.
  enableSaving(doc_.mayChange() && buffer_);
  Command4->setVisible(!browsing);
  Command5->setVisible(browsing);
  Command5->setEnabled(!doc_.viewOnly());
  for (const BuiltPart& p : std::as_const(parts_))
    if (auto* f = dynamic_cast<ChoiceField*>(p.widget)) f->setBrowsing(browsing);
  // Comes after the general setBrowsing above, so the flags of the single fields have the last
  // word. The title is set for browsing only; backToNew puts the other one back.
  setBrowsingControls(browsing);
  if (browsing) Label1->setText(settings_.browseTitle);
}

// May be called before Form_Load, and the state change works on widgets, so the frame is built
// first if it is not there.
void DocumentForm::setViewOnly(bool viewOnly) {
  if (!Label1) buildFrame();
  NumberedWindow::setViewOnly(viewOnly);
}

void DocumentForm::BrowseNext() { doc_.next(); }

namespace {
// Where a stored line's value goes in the buffer: matched to the record's fields once per load, so
// a long document is read without comparing names on every line.
struct StoredValue {
  int field;          // in the stored record
  QString column;     // of the buffer
  std::optional<LineRole> figure;   // the figure of a trimmed column; empty: text
  bool kept = false;  // copied as stored, not trimmed
  bool zeroEmpty = false;   // a count of 0 is an empty cell
};

// A stored value as the buffer takes it: a stored number of a figure as that number.
void takeStored(LineValues& into, const StoredValue& s, const QVariant& v) {
  // A number stays a number only in a column that is a figure; in other columns it becomes trimmed
  // text. A null turns into an empty text in either case.
  const bool numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                       v.typeId() == QMetaType::LongLong;
  if (v.isNull())
    into.texts.insert(s.column, QString());
  else if (numeric && s.figure)
    into.set(*s.figure, v.toDouble());
  else
    into.texts.insert(s.column, v.toString().trimmed());
}
}  // namespace

// Loads a stored document into the buffer, the header and the grid. If no line has this number,
// the header keeps what it showed and the grid gets blank lines only.
void DocumentForm::loadStored(const QString& number) {
  // Every line column the buffer holds is copied from the stored line, trimmed, except the source
  // document number, which is kept as stored: a print or export of a shown document reads the
  // buffer, so a column left out here would print empty.
  const BufferLayout& b = settings_.buffer;
  QStringList trimmed;
  QStringList kept;
  for (auto it = b.roles.cbegin(); it != b.roles.cend(); ++it) (it.key() == LineRole::Source ? kept : trimmed) << it.value();
  // Buffer columns without a role are copied too. ID is left out, so the ids of the stored lines
  // do not get into the buffer.
  for (const QString& c : buffer_->layout().columns)
    if (!trimmed.contains(c, Qt::CaseInsensitive) && !kept.contains(c, Qt::CaseInsensitive) &&
        c.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
      trimmed << c;
  // The line table comes from the fixed list of document types, never from input.
  QSqlQuery q = app::mainConnection().select(QStringLiteral("select * from %1 where 单号 = ? order by ID").arg(type_->lineTable),
                                  {number});
  const QSqlRecord rec = q.record();
  QList<StoredValue> taken;
  for (int i = 0; i < rec.count(); ++i) {
    const QString name = rec.fieldName(i);
    for (const QString& c : std::as_const(trimmed))
      if (c.compare(name, Qt::CaseInsensitive) == 0)
        taken << StoredValue{i, c, figureOf(b, c), false, settings_.zeroCountShownEmpty && c == b.column(LineRole::Count)};
    for (const QString& c : std::as_const(kept))
      if (c.compare(name, Qt::CaseInsensitive) == 0) taken << StoredValue{i, c, {}, true};
  }
  // Collected first and written to the buffer in one go. A short document is filled up with
  // blanks: with blankLines at 4, one stored line gets three, and six stored lines get none.
  QList<LineValues> lines;
  while (q.next()) {
    LineValues values;
    values.texts.reserve(taken.size() + settings_.loadedValues.size());
    for (const StoredValue& s : std::as_const(taken)) {
      // A kept column goes in untrimmed. A stored count of 0 becomes an empty cell where the
      // settings ask for it, while 5 stays 5; a null goes on to takeStored.
      const QVariant v = q.value(s.field);
      if (s.kept)
        values.texts.insert(s.column, v.toString());
      else if (s.zeroEmpty && !q.isNull(s.field) && v.toDouble() == 0)
        values.texts.insert(s.column, QString());
      else
        takeStored(values, s, v);
    }
    // Inserted last, so a fixed value replaces whatever the stored line had in that column.
    for (auto it = settings_.loadedValues.cbegin(); it != settings_.loadedValues.cend(); ++it)
      values.texts.insert(it.key(), it.value());
    // The header is stored with the lines, so the first line is enough to fill it. Names are put
    // in lower case to match whatever case the database reports.
    if (lines.isEmpty()) {
      QHash<QString, QString> first;
      for (int i = 0; i < rec.count(); ++i) first.insert(rec.fieldName(i).toLower(), q.value(i).toString());
      for (BuiltPart& p : parts_) {
        if (p.field->storedColumn.isEmpty()) continue;
        // Kept even for parts that are not loaded into their widget, because printDocument can
        // print the stored value instead of the shown one.
        p.stored = first.value(p.field->storedColumn.toLower()).trimmed();
        if (p.field->loaded) docs::showStored(*p.field, p.widget, first.value(p.field->storedColumn.toLower()));
      }
      // The stored date is text and has to match this pattern, or fromString gives an invalid
      // date.
      DTPicker1->setDate(QDate::fromString(first.value(settings_.dateColumn.toLower()).trimmed(), QStringLiteral("yyyy/MM/dd")));
      Text1->setText(first.value(QStringLiteral("单号")).trimmed());
    }
    lines << values;
  }
  // The grid shows the lines as written: reading back what was just written would double the cost.
  grid_->show(buffer_->replace(lines, std::max<int>(0, settings_.blankLines - lines.size())));
  showDocumentTotal();
}

// Returns from browsing to an empty new document. The unit and the parts marked keptOnRestart keep
// their values, and the other parts are cleared.
void DocumentForm::backToNew() {
  buffer_->prefill(settings_.blankLines);
  refreshGrid();
  showDocumentTotal();
  {
    // Blocked so that going back to today's date does not ask for a number from inside this step.
    const QSignalBlocker block(DTPicker1);
    DTPicker1->setDate(Clock::today());
  }
  for (const BuiltPart& p : std::as_const(parts_))
    if (p.field->kind != FieldKind::Unit && !p.field->keptOnRestart) clearValue(*p.field, p.widget);
  Label1->setText(settings_.restartTitle.isEmpty() ? settings_.newTitle : settings_.restartTitle);
  formatLineGrid();
}

// Deletes the stored document being shown. Besides browsing, the button itself must be enabled,
// which dropLines uses to rule out a delete after the lines are gone.
void DocumentForm::Command5_Click() {
  if (!browsing() || doc_.viewOnly() || !Command5->isEnabled()) return;
  const auto complete = [this] {
    const QString incomplete = deleteIncomplete();
    if (!incomplete.isEmpty()) ui::msgBox(incomplete, kTip);
    return incomplete.isEmpty();
  };
  // Depending on the setting the check runs here, before doc_.erase, or is handed to it as a
  // callback. In the first case an empty function is passed, so the user is not told twice.
  if (settings_.deleteChecksFirst && !complete()) return;
  // Copied before the deletion starts, so the erase step keeps the right number even if the box
  // changes meanwhile.
  const QString number = Text1->text().trimmed();
  doc_.erase(
      number,
      [&](db::Connection& business) {
        Q_ASSERT_X(settings_.erase, "DocumentForm", "a document without an erase step");
        settings_.erase(business, number, app::operatorName());
      },
      settings_.deleteChecksFirst ? std::function<bool()>() : complete);
}

void DocumentForm::Label11_Click() { printDocument(); }

// Gives the values of the print's frame. Number and total are the texts on the screen, so paper
// and window agree in their formatting.
QVariant DocumentForm::frameValue(FrameValue v) const {
  switch (v) {
    case FrameValue::Number:
      return Text1->text();
    case FrameValue::Total:
      return C_jine->text();
    case FrameValue::Salesman:
      return fieldText(FieldKind::Salesman);
    case FrameValue::RelationKey:
      return QStringLiteral("A");
    case FrameValue::Operator:
      return app::operatorName();
    case FrameValue::Company:
      return app::session().company;
    case FrameValue::Unit:
      return fieldText(FieldKind::Unit);
  }
  return {};
}

// Collects the frame values first and the header parts after them. A part marked printsStored
// prints what loadStored read while a stored document is shown, and otherwise what its widget
// holds.
void DocumentForm::printDocument() {
  if (settings_.printLayout.isEmpty()) return;
  QList<QPair<QString, QVariant>> values;
  for (const FramePrint& f : std::as_const(settings_.framePrint)) values << qMakePair(f.column, frameValue(f.value));
  for (const BuiltPart& p : std::as_const(parts_))
    if (!p.field->print.isEmpty())
      values << qMakePair(p.field->print, p.field->printsStored && browsing() ? QVariant(p.stored)
                                                                               : printedValue(*p.field, valueOf(*p.field, p.widget)));
  setLastPrinted(values);
  // A grouped print builds its own data from the buffer, while the plain one goes through the
  // table prin.
  if (settings_.printGrouped)
    printGrouped(settings_.printLayout, values);
  else
    docs::printThrough(QStringLiteral("prin"), values, settings_.printLayout);
}

// Prints the buffer's lines in sections, each with its own header row. The header values are added
// to each line as extra columns, so that a group can be formed by line columns and header columns
// alike.
void DocumentForm::printGrouped(const QString& layoutName, const QList<QPair<QString, QVariant>>& headerValues) {
  if (!buffer_) return;
  report::Table lines;
  try {
    const QList<Line> all = buffer_->lines();
    lines.fields << QStringLiteral("ID") << buffer_->layout().columns;
    // A header column that the lines already have is not added again; its value then replaces the
    // line's own further down.
    for (const auto& [column, value] : headerValues)
      if (lines.indexOf(column) < 0) lines.fields << column;
    for (const Line& l : all) {
      QVariantList row;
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
  // Without a command there is nothing to group by, the key is the same for each line, and they
  // all land in one section.
  const QStringList groupBy = command ? command->relateLines : QStringList();
  report::Data data;
  QHash<QString, int> sectionOf;
  // Lines of one group need not stand together: keys A, B, A give sections 0, 1, 0, with two lines
  // in the first and one in the second.
  for (const QVariantList& row : std::as_const(lines.rows)) {
    QStringList key;
    for (const QString& g : groupBy) key << row.value(lines.indexOf(g)).toString();
    // The separator keeps the parts of the key apart: without it the pairs a, bc and ab, c would
    // both read abc and share a section.
    const QString k = key.join(QChar(0x1f));
    if (!sectionOf.contains(k)) {
      // The size before appending is the index the new section will have.
      sectionOf.insert(k, data.size());
      report::Section s;
      s.header.fields = lines.fields;
      s.header.fields << QStringLiteral("Gs");
      // The header row is a copy of the group's first line with the company added under Gs, so the
      // header shows that line's values for columns that differ within the group.
      s.header.rows << (QVariantList(row) << app::session().company);
      s.lines.fields = lines.fields;
      data << s;
    }
    data[sectionOf.value(k)].lines.rows << row;
  }
  dataenv::showData(layoutName, data);
}

void DocumentForm::ExportDocument() {
  // Without an export title of its own the document uses the title shown in the window, which
  // differs between new and browsed documents.
  ExportGrid(settings_.exportTitle.isEmpty() ? Label1->text() : settings_.exportTitle, MSHFlexGrid1, exportLines());
}

// Lines are keyed by their place in the export: 3 is the number and 12 the total when it is shown.
// Later entries would overwrite earlier ones, which is why documentProblems refuses a place taken
// twice.
ExportLines DocumentForm::exportLines() {
  ExportLines lines;
  lines[3] = QStringLiteral("单号:") + Text1->text();
  if (settings_.showTotal) lines[12] = settings_.totalExport + C_jine->text();
  for (const BuiltPart& p : std::as_const(parts_)) {
    const HeaderField& f = *p.field;
    // A slot of 0 marks a part that is not exported.
    if (f.exportSlot <= 0) continue;
    lines[f.exportSlot] = exportedLine(f, valueOf(f, p.widget));
  }
  for (const auto& [slot, text] : settings_.exportTexts) lines[slot] = text;
  return lines;
}

}  // namespace docs
