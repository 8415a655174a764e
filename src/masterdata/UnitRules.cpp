#include "masterdata/UnitRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QPointer>
#include <QVBoxLayout>

#include "masterdata/CydwE.h"
#include "masterdata/GoodsCommon.h"
#include "masterdata/GoodsService.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"
#include "core/NumberFormat.h"
#include "core/Protocols.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/ColumnWidths.h"

namespace unitrules {

namespace {
using db::dialect::rtrimEquals;
const QString Failed = QStringLiteral("单位设置失败！");
const QString AddCaption = QStringLiteral("添加单位换算定义");
const QString ChangeCaption = QStringLiteral("修改单位换算定义");
const QString FindCaption = QStringLiteral("查找单位换算定义");

QVariantList values(const Rule& r) {
  return {fmt::toNumber(r.baseQuantity), r.baseUnit.trimmed(), r.code.trimmed(), r.name.trimmed(),
          r.process.trimmed(), fmt::toNumber(r.quantity), r.unit.trimmed()};
}
}  // namespace

QString add(db::Connection& c, const Rule& r) {
  try {
    db::Transaction tx(c);
    const QVariant same = c.scalar(QStringLiteral("select count(*) from DwHS where ") + rtrimEquals(QStringLiteral("默认单位")) +
                                       QStringLiteral(" and ") + rtrimEquals(QStringLiteral("货品编码")) + QStringLiteral(" and ") +
                                       rtrimEquals(QStringLiteral("货品名称")) + QStringLiteral(" and ") +
                                       rtrimEquals(QStringLiteral("换算工序")) + QStringLiteral(" and ") +
                                       rtrimEquals(QStringLiteral("换算单位")),
                                   {r.baseUnit.trimmed(), r.code.trimmed(), r.name.trimmed(), r.process.trimmed(), r.unit.trimmed()});
    if (same.toInt() > 0) return QStringLiteral("您所要设置的已有！");
    c.execute(QStringLiteral("insert into DwHS (默认数量, 默认单位, 货品编码, 货品名称, 换算工序, 换算数量, 换算单位) "
                             "values (?, ?, ?, ?, ?, ?, ?)"),
              values(r));
    tx.commit();
  } catch (const db::DbError& e) {
    return Failed + e.text;
  }
  return {};
}

QString change(db::Connection& c, qlonglong id, const Rule& r) {
  try {
    QVariantList v = values(r);
    v << id;
    const int n = c.execute(QStringLiteral("update DwHS set 默认数量 = ?, 默认单位 = ?, 货品编码 = ?, 货品名称 = ?, 换算工序 = ?, "
                                           "换算数量 = ?, 换算单位 = ? where ID = ?"),
                            v);
    if (n != 1) return Failed;   // the rule is gone: nothing else is written in its place
  } catch (const db::DbError& e) {
    return Failed + e.text;
  }
  return {};
}

QString remove(db::Connection& c, qlonglong id) {
  const QString failed = QStringLiteral("删除失败您可能没有选择记录！");
  try {
    // No row deleted: the rule was gone already (another workstation deleted it).
    return c.execute(QStringLiteral("delete from DwHS where ID = ?"), {id}) == 1 ? QString() : failed;
  } catch (const db::DbError& e) {
    return failed + e.text;
  }
}

QString searchCondition(const Rule& r, QVariantList& binds) {
  QStringList parts;
  const QPair<QString, QString> numbers[] = {{QStringLiteral("默认数量"), r.baseQuantity}, {QStringLiteral("换算数量"), r.quantity}};
  const QPair<QString, QString> texts[] = {{QStringLiteral("默认单位"), r.baseUnit},
                                           {QStringLiteral("货品编码"), r.code},
                                           {QStringLiteral("货品名称"), r.name},
                                           {QStringLiteral("换算工序"), r.process},
                                           {QStringLiteral("换算单位"), r.unit}};
  for (const auto& [column, text] : numbers) {
    if (text.trimmed().isEmpty()) continue;
    const auto n = fmt::parse(text);
    if (!n) {
      parts << QStringLiteral("1=0");   // a quantity that is no number matches no rule
      continue;
    }
    parts << column + QStringLiteral(" = ?");
    binds << *n;
  }
  for (const auto& [column, text] : texts) {
    if (text.trimmed().isEmpty()) continue;
    parts << rtrimEquals(column);
    binds << text.trimmed();
  }
  return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

namespace {

class RuleList;

// The rule face of the entry dialog: the fields of one rule and its buttons.
class RuleFace : public QWidget, public GoodsPickerProtocol {
public:
  explicit RuleFace(RuleList* list);
  void Addg(const PickedGoods& goods) override;
  Rule rule() const {
    return {Text1->text(), Combo1->currentText(), Text2->text(), Text3->text(), Combo3->currentText(), Text4->text(),
            Combo2->currentText()};
  }
  void clear();
  void fillUnits();
  void setRule(const Rule& r, qlonglong id);
  qlonglong openedId = -1;   // the rule a change writes into
  bool changing = false;     // opened to change a rule, not to add one
  QPushButton* Command4;

private:
  void Command1_Click();
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QComboBox *Combo1, *Combo2, *Combo3;
  RuleList* list_;
};

// The rule half of the unit window: the rule grids and the four rule buttons.
class RuleList : public QWidget {
public:
  RuleList(QWidget* parent, QWidget* window, QHBoxLayout* buttons);
  enum class Write { Add, Change };
  bool Ad_dwhs(Write how);   // whether the rule was written
  void ChaDW();

private:
  RuleFace* openDialog(const QString& caption, bool changing = false);
  RuleFace* face() const;   // the entry dialog's rule face while the dialog is open
  void bind();
  int currentRow() const;
  QTableView *MSHFlexGrid1, *MSHFlexGrid2;
  QueryModel* rules;
  QString where_;
  QVariantList binds_;
  QPointer<RuleFace> face_;   // lives in the entry dialog, which deletes it when it closes
};

QComboBox* editableCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QLineEdit* lineBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

RuleFace::RuleFace(RuleList* list) : list_(list) {
  Text1 = lineBox(this, "Text1");
  Combo1 = editableCombo(this, "Combo1");
  Text2 = lineBox(this, "Text2");
  Text2->setReadOnly(true);
  Text3 = lineBox(this, "Text3");
  Text3->setReadOnly(true);
  Combo3 = editableCombo(this, "Combo3");
  Text4 = lineBox(this, "Text4");
  Combo2 = editableCombo(this, "Combo2");
  installNumericFilter(Text1, QStringLiteral("0123456789."));
  installNumericFilter(Text4, QStringLiteral("0123456789."));
  auto* Command3 = pushButton(this, "Command3", QStringLiteral(".."));
  auto* Command1 = pushButton(this, "Command1", QStringLiteral("保存"));
  auto* Command2 = pushButton(this, "Command2", QStringLiteral("取消"));
  Command4 = pushButton(this, "Command4", QStringLiteral("查找"));
  Command4->hide();

  auto* g = new QGridLayout(this);
  const QPair<const char*, QWidget*> rows[] = {{"默认数量", Text1}, {"默认单位", Combo1}, {"货品编码", Text2}, {"货品名称", Text3},
                                               {"换算工序", Combo3}, {"换算数量", Text4}, {"换算单位", Combo2}};
  int r = 0;
  for (const auto& [caption, w] : rows) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    g->addWidget(w, r, 1);
    ++r;
  }
  g->addWidget(Command3, 2, 2);
  auto* b = new QHBoxLayout;
  b->addWidget(Command1);
  b->addWidget(Command4);
  b->addWidget(Command2);
  g->addLayout(b, r, 0, 1, 3);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [] { Forms::unload<CydwE>(); });
  connect(Command4, &QPushButton::clicked, this, [this] {
    list_->ChaDW();
    Forms::unload<CydwE>();
  });
  connect(Command3, &QPushButton::clicked, this, [this] { openGoodsPicker(this, PickerGoods::AllButAuxiliary); });
}

void RuleFace::clear() {
  for (QLineEdit* e : {Text1, Text2, Text3, Text4}) e->clear();
  for (QComboBox* c : {Combo1, Combo2, Combo3}) {
    c->clear();
    c->setEditText(QString());
  }
  openedId = -1;
  Command4->hide();
}

void RuleFace::fillUnits() {
  try {
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 计量单位 from danwei order by ID"));
    while (q.next()) {
      Combo1->addItem(q.value(0).toString());
      Combo2->addItem(q.value(0).toString());
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("单位换算"));
  }
  Combo1->setEditText(QString());
  Combo2->setEditText(QString());
}

void RuleFace::setRule(const Rule& r, qlonglong id) {
  Text1->setText(r.baseQuantity);
  Combo1->setEditText(r.baseUnit);
  Text2->setText(r.code);
  Text3->setText(r.name);
  Combo3->setEditText(r.process);
  Text4->setText(r.quantity);
  Combo2->setEditText(r.unit);
  openedId = id;
}

void RuleFace::Command1_Click() {
  const QString title = QStringLiteral("添加");
  if (Combo1->currentText() == Combo2->currentText()) {
    ui::msgBox(QStringLiteral("默认单位与换算单位不能一样！"), title);
    return;
  }
  if (!fmt::isNumeric(Text1->text().trimmed()) || Combo1->currentText().trimmed().isEmpty() ||
      !fmt::isNumeric(Text4->text().trimmed()) || Combo2->currentText().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("数量输入数字或添写完整！"), title);
    return;
  }
  if (changing) {
    // A change that failed keeps the dialog with what was typed.
    if (list_->Ad_dwhs(RuleList::Write::Change)) Forms::unload<CydwE>();
  } else {
    list_->Ad_dwhs(RuleList::Write::Add);
  }
}

void RuleFace::Addg(const PickedGoods& goods) {
  const QString code = goods.code.trimmed();
  Text2->setText(code);
  Text3->setText(goods.name.trimmed());
  Combo1->setEditText(goods.unit.trimmed());   // the goods' base unit is the rule's default unit
  Combo3->clear();
  Combo3->setEditText(QString());
  try {
    Combo3->addItems(goods::processesOf(app::mainConnection(), code));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("单位换算"));
  }
  Combo3->setEditText(QString());
}

RuleList::RuleList(QWidget* parent, QWidget* window, QHBoxLayout* buttons) : QWidget(parent) {
  setObjectName(QStringLiteral("UnitRules"));
  rules = new QueryModel(this);
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid2 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid1->setModel(rules);
  MSHFlexGrid2->setModel(rules);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(MSHFlexGrid1);
  v->addWidget(MSHFlexGrid2);

  auto* Command7 = pushButton(window, "Command7", QStringLiteral("查找"));
  auto* Command5 = pushButton(window, "Command5", QStringLiteral("添加"));
  auto* Command6 = pushButton(window, "Command6", QStringLiteral("修改"));
  auto* Command4 = pushButton(window, "Command4", QStringLiteral("删除"));
  int at = 0;
  for (QPushButton* b : {Command7, Command5, Command6, Command4}) buttons->insertWidget(at++, b);

  connect(Command5, &QPushButton::clicked, this, [this] {
    RuleFace* face = openDialog(AddCaption);
    if (face) face->fillUnits();
  });
  connect(Command7, &QPushButton::clicked, this, [this] {
    if (RuleFace* face = openDialog(FindCaption)) {
      face->Command4->show();
      face->fillUnits();
    }
  });
  connect(Command6, &QPushButton::clicked, this, [this] {
    const int row = currentRow();
    if (row < 0) return;
    RuleFace* face = openDialog(ChangeCaption, true);
    if (!face) return;
    face->fillUnits();
    auto t = [&](const char* column) { return rules->value(row, QString::fromUtf8(column)).toString(); };
    face->setRule({t("默认数量"), t("默认单位"), t("货品编码"), t("货品名称"), t("换算工序"), t("换算数量"), t("换算单位")},
                  rules->value(row, QStringLiteral("ID")).toLongLong());
  });
  connect(Command4, &QPushButton::clicked, this, [this] {
    const int row = currentRow();
    if (row < 0) return;
    if (ui::msgBox(QStringLiteral("您真的要删除吗？"), QStringLiteral("删除"), ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) return;
    const QString verdict = remove(app::mainConnection(), rules->value(row, QStringLiteral("ID")).toLongLong());
    if (!verdict.isEmpty()) ui::msgBox(verdict, QStringLiteral("删除"));
    bind();
  });
  bind();
}

int RuleList::currentRow() const {
  if (!rules->hasRows()) return -1;
  const int r = goods::currentRow(MSHFlexGrid1);
  return r < rules->rowCount() ? r : -1;
}

void RuleList::bind() {
  try {
    rules->setQuery(app::mainConnection(),
                    QStringLiteral("select 默认数量, 默认单位, 货品编码, 货品名称, 换算工序, 换算数量, 换算单位, ID from DwHS") + where_ +
                        QStringLiteral(" order by 默认单位, ID"),
                    binds_);
  } catch (const db::DbError& e) {
    rules->clear();
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("单位换算"));
  }
  MSHFlexGrid1->setVisible(rules->hasRows());
  MSHFlexGrid2->setVisible(!rules->hasRows());
  rules->setHeader(3, QStringLiteral("品名规格"));
  const int widths[] = {800, 800, 900, 2000, 1000, 800, 800};
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) {
    for (int i = 0; i < 7; ++i) g->setColumnWidth(i, px(widths[i]));
    g->setColumnHidden(7, true);
    fitColumnsToContents(g);
  }
}

RuleFace* RuleList::openDialog(const QString& caption, bool changing) {
  auto* dialog = Forms::show<CydwE>();
  if (!dialog) return nullptr;
  if (!face_) face_ = new RuleFace(this);
  dialog->showRuleFace(face_, caption);
  face_->clear();
  face_->changing = changing;
  return face_;
}

RuleFace* RuleList::face() const { return Forms::loaded<CydwE>() ? face_.data() : nullptr; }

bool RuleList::Ad_dwhs(Write how) {
  RuleFace* face = this->face();
  if (!face) return false;
  const QString verdict = how == Write::Add ? add(app::mainConnection(), face->rule())
                          : face->openedId < 0 ? Failed
                                               : change(app::mainConnection(), face->openedId, face->rule());
  if (!verdict.isEmpty()) {
    ui::msgBox(verdict, QStringLiteral("单位换算"));
    return false;
  }
  bind();
  return true;
}

void RuleList::ChaDW() {
  RuleFace* face = this->face();
  if (!face) return;
  binds_.clear();
  where_ = searchCondition(face->rule(), binds_);
  bind();
}

}  // namespace

void buildRulesHalf(QWidget* window, QGroupBox* frame, QHBoxLayout* buttons) {
  auto* layout = frame->layout() ? frame->layout() : new QVBoxLayout(frame);
  layout->addWidget(new RuleList(frame, window, buttons));
}

}  // namespace unitrules
