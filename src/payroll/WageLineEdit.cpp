/*
 * Dialog in which one wage line, of piece or time work, is entered or changed. openFor() fills it
 * for a list and a mode; the choice of a department then brings its employees, a job type its
 * operations, and an operation its rate. A change of rate or quantity runs numberChanged(), which
 * recomputes the total in Text3. The buttons go through save(), which checks the entries and hands
 * the line to the list's store(); the dialog itself writes nothing to the database.
 */
#include "payroll/WageLineEdit.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "payroll/DialogParts.h"
#include "payroll/NoticePanel.h"
#include "payroll/PayrollNames.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(JJLLedit, Forms::Kind::Dialog)
LORVAN_FORM(JsLLedit, Forms::Kind::Dialog)

namespace {

// Returns the widget it was given, so creating and naming fit into one expression.
template <class T>
T* wageNamed(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A box's value: empty is 0; a text the check let through is a number.
double valueOf(const QLineEdit* box) { return fmt::parse(box->text()).value_or(0); }

}  // namespace

WageLineEdit::WageLineEdit(PayKind kind) : kind_(kind) {
  const bool piece = kind == PayKind::Piece;
  const QString k = piece ? QStringLiteral("计件") : QStringLiteral("计时");
  setWindowTitle(piece ? QStringLiteral("计件工资编辑") : QStringLiteral("计时工资编辑"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  if (piece) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
  }
  auto combo = [this](const char* name) { return payroll::nameCombo(this, name); };
  Combo1 = combo("Combo1");
  Combo2 = combo("Combo2");
  Combo3 = combo("Combo3");
  Combo4 = combo("Combo4");
  Combo5 = combo("Combo5");
  // Never shown: it holds the rates of the operations in Combo4, entry for entry at the same
  // index.
  Combo5->hide();
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  Text1 = wageNamed(new QLineEdit(this), "Text1");
  Text2 = wageNamed(new QLineEdit(this), "Text2");
  Text3 = wageNamed(new QLineEdit(this), "Text3");
  for (QLineEdit* t : {Text1, Text2, Text3}) t->setAlignment(Qt::AlignRight);
  Text1->setMaxLength(16);
  Text2->setMaxLength(16);
  // Read-only for the user; its text comes from numberChanged() and openFor().
  Text3->setReadOnly(true);
  Frame1 = new NoticePanel(this, piece ? QStringLiteral("Label10") : QStringLiteral("Label8"));

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("所属部门"), this));
  top->addWidget(Combo1);
  top->addWidget(new QLabel(QStringLiteral("员工姓名"), this));
  top->addWidget(Combo2);
  auto* box = new QFrame(this);
  box->setFrameShape(QFrame::Box);
  box->setFrameShadow(QFrame::Sunken);
  auto* fields = new QGridLayout(box);
  const QList<QPair<QString, QWidget*>> rows = {{QStringLiteral("日期："), DTPicker1},
                                                 {k + QStringLiteral("工种："), Combo3},
                                                 {k + QStringLiteral("工序："), Combo4},
                                                 {QStringLiteral("工价："), Text1},
                                                 {k + QStringLiteral("数量："), Text2}};
  for (int r = 0; r < rows.size(); ++r) {
    fields->addWidget(new QLabel(rows[r].first, box), r, 0);
    fields->addWidget(rows[r].second, r, 1);
  }
  // Grid rows 3 and 4 are the rate and the quantity, so the notice appears beside the two boxes it
  // speaks about.
  fields->addWidget(Frame1, 3, 2, 2, 1);
  auto* amount = new QHBoxLayout;
  amount->addWidget(new QLabel(QStringLiteral("合计金额："), this));
  amount->addWidget(Text3);

  // Tab and Enter go in reading order: department, employee, then the box's fields top down.
  QWidget* order[] = {Combo1, Combo2, DTPicker1, Combo3, Combo4, Text1, Text2};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  buttons_ = payroll::lineButtons(this);
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(box);
  left->addLayout(amount);
  payroll::lineDialogPage(this, left, buttons_);

  // activated fires only when the user picks an entry, not when code sets the text or the index.
  // That is why openFor() calls Combo1_Click() itself.
  connect(Combo1, &QComboBox::activated, this, &WageLineEdit::Combo1_Click);
  connect(Combo3, &QComboBox::activated, this, &WageLineEdit::Combo3_Click);
  connect(Combo4, &QComboBox::activated, this, &WageLineEdit::Combo4_Click);
  // textChanged, in contrast, also fires when code changes the text, so filling or clearing these
  // boxes recomputes the total. The box is passed along because an unusable entry empties the box
  // that changed, not the other one.
  connect(Text1, &QLineEdit::textChanged, this, [this] { numberChanged(Text1); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { numberChanged(Text2); });
  // Leaving the rate or the quantity, by Enter or otherwise, hides a notice; Enter itself walks on
  // (from the quantity, the last box, it confirms).
  connect(Text1, &QLineEdit::editingFinished, Frame1, &QWidget::hide);
  connect(Text2, &QLineEdit::editingFinished, Frame1, &QWidget::hide);
}

void WageLineEdit::Form_Load() {
  DTPicker1->setDate(Clock::today());
  try {
    Combo3->addItems(payroll::jobTypeNames(app::mainConnection(), kind_));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
  }
  // Qt makes the first item added to an empty combo box current; -1 takes that choice back, so no
  // job type appears chosen.
  for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4, Combo5}) c->setCurrentIndex(-1);
}

void WageLineEdit::openFor(WageEntryInterface* list, WageWrite mode, const WageLineValues& values) {
  // The list is kept as its QObject and cast back in list(). A list that is not a QObject leaves
  // this null, and the handlers that need it then do nothing.
  list_ = dynamic_cast<QObject*>(list);
  const wages::WageLine& line = values.line;
  const bool adding = mode == WageWrite::Append;
  payroll::openLineDialog(this, buttons_, adding, Combo1, values.departments);
  // Cleared before Combo1_Click() passes it to followDepartment(), so nothing kept from an earlier
  // opening affects this one.
  employeesOf_.reset();
  if (adding) {
    Combo1_Click();   // no department chosen yet: every department's employees
  } else {
    // The stored amount shows until the rate or the quantity changes.
    Combo1->setEditText(line.department);
    Combo1_Click();   // the department's employees, so the stored one can be changed
    Combo2->setEditText(line.employee);
    DTPicker1->setDate(line.date);
    Combo3->setEditText(line.jobType);
    Combo4->setEditText(line.operation);
    Text2->setText(fmt::plainText(line.quantity));
    Text1->setText(fmt::plainText(line.rate));
    // Must come after quantity and rate, whose setText() calls run numberChanged() and overwrite
    // Text3. With quantity 3, rate 1.5 and a stored amount of 5, the handlers leave 4.5 there and
    // this line puts the 5 back.
    Text3->setText(fmt::money(line.amount));
  }
  Combo1->setFocus();
}

WageEntryInterface* WageLineEdit::list() const { return dynamic_cast<WageEntryInterface*>(list_.data()); }

void WageLineEdit::Combo1_Click() {
  WageEntryInterface* l = list();
  if (!l) return;
  payroll::followDepartment(Combo1, Combo2, employeesOf_, [l](const QString& d) { return l->Sxinmin(d); });
}

void WageLineEdit::Combo3_Click() {
  QList<payroll::OperationRate> found;
  try {
    // Read before anything is cleared, so a failed read leaves the previous operations and rates
    // in place.
    found = payroll::operationRates(app::mainConnection(), kind_, Combo3->currentText());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    return;
  }
  Combo4->clear();
  Combo5->clear();
  for (const payroll::OperationRate& o : found) {
    Combo4->addItem(o.operation);
    Combo5->addItem(fmt::format(o.rate, QStringLiteral("##0.0000")));
  }
  Combo4->setCurrentIndex(-1);
  Combo5->setCurrentIndex(-1);
}

void WageLineEdit::Combo4_Click() {
  // The rate is found by position, not by name, so Combo4 and Combo5 must always be filled and
  // cleared together. The index is -1 when no entry is selected.
  const int i = Combo4->currentIndex();
  if (i < 0 || i >= Combo5->count()) return;
  Text1->setText(Combo5->itemText(i));
  Text2->setFocus();
}

void WageLineEdit::numberChanged(QLineEdit* box) {
  const QString t = box->text().trimmed();
  // Both boxes are read whichever one changed, and an empty one counts as 0: a rate of 0.8 gives 0
  // until a quantity such as 12.5 is typed, then 10.
  const double product = valueOf(Text1) * valueOf(Text2);
  // Not a number, or a product past what a double holds: the box is emptied.
  if ((!t.isEmpty() && !fmt::parse(t)) || !std::isfinite(product)) {
    Frame1->notify(QStringLiteral("  错误"), QStringLiteral("  请输入数字!"));
    // clear() fires textChanged and so calls this function again with an empty box; that inner
    // call sets the total to 0. The return keeps the outer call from writing the rejected product
    // over it.
    box->clear();
    return;
  }
  Text3->setText(fmt::money(product));
}

bool WageLineEdit::save(WageWrite mode) {
  const QString k = kind_ == PayKind::Piece ? QStringLiteral("计件") : QStringLiteral("计时");
  if (!payroll::filledIn(Frame1, Combo1,
                         {{QStringLiteral("员工姓名"), Combo2->currentText()},
                          {k + QStringLiteral("工种"), Combo3->currentText()},
                          {k + QStringLiteral("工序"), Combo4->currentText()},
                          {QStringLiteral("工价"), Text1->text()},
                          {k + QStringLiteral("数量"), Text2->text()},
                          {QStringLiteral("合计金额"), Text3->text()}}))
    return false;
  WageEntryInterface* l = list();
  if (!l) return false;
  // The line takes quantity before rate, hence Text2 before Text1. The amount is read from Text3
  // rather than multiplied again, so a stored amount that differs from the product survives an
  // overwrite in which neither number changed.
  const wages::WageLine line{Combo1->currentText(), Combo2->currentText(), DTPicker1->date(), Combo3->currentText(),
                             Combo4->currentText(), valueOf(Text2),       valueOf(Text1),     valueOf(Text3)};
  return l->store(mode, {{}, line});
}

void WageLineEdit::Command1_Click() {
  if (!save(WageWrite::Append)) return;
  // The next employee's line needs only the employee and the quantity.
  Text2->clear();
  // Has to follow the clearing of Text2, which makes numberChanged() write a zero amount into
  // Text3. In the other order that zero would stay and pass for a filled-in total at the next
  // save.
  Text3->clear();
  Combo2->setEditText(QString());
}

void WageLineEdit::Command2_Click() {
  // A refused check or a false from store() keeps the dialog open with its entries, so they can be
  // corrected and saved again.
  if (save(WageWrite::Append)) close();
}

void WageLineEdit::Command4_Click() {
  if (save(WageWrite::Overwrite)) close();
}

void WageLineEdit::Command5_Click() { close(); }
