#include "warehouse/CKdiaobo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "warehouse/TransferService.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

LORVAN_FORM(CKdiaobo, Forms::Kind::Child)

using docs::LineRole;

docs::DocumentSettings CKdiaobo::transferSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("DB"));
  s.setTitles({.caption = QStringLiteral(" -- 仓库调拔 --"), .newTitle = QStringLiteral("仓库调拔"),
               .browseTitle = QStringLiteral("已往调拔单"), .exportTitle = QStringLiteral("仓库调拔单据")});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = QStringLiteral("DBB");
  s.pickerGoods = PickerGoods::AllButAuxiliary;
  s.buffer.roles[LineRole::Price] = QStringLiteral("成本价格");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 74, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 160, Qt::AlignLeft},
            {LineRole::Process, QStringLiteral("加工工序"), 80, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 48, Qt::AlignHCenter},
            {LineRole::Count, QString(), 60, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 60, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 100, Qt::AlignLeft}};
  docs::HeaderField from = docs::warehouseField(QStringLiteral("调出仓:"), QStringLiteral("调出仓"));
  from.row = 0;
  from.typeable = true;
  s.header = {from, docs::unitField(QStringLiteral("Combo1"))};
  s.refuseDuplicateCode = true;
  s.showTotal = false;
  s.deleteChecksFirst = true;   // "请添写仓库!" before the question
  // The stock goes back between the warehouses the stored lines name, whatever the header shows.
  s.erase = warehouse::eraseTransfer;
  return s;
}

CKdiaobo::CKdiaobo() : DocumentForm(transferSettings()) {}

void CKdiaobo::buildHeader(QGridLayout* header) {
  auto* label = new QLabel(QStringLiteral("调入仓:"), this);
  label->setObjectName(QStringLiteral("Label4"));
  destination_ = new ChoiceField(this, QStringLiteral("sg"), QStringLiteral("Text2"), true);
  destination_->setRefill([this] {
    try {
      FillWarehouseCombo(destination_->combo());
      destination_->combo()->setCurrentIndex(-1);
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    }
  });
  header->addWidget(label, 1, 0);
  header->addWidget(destination_, 1, 1);
  connect(destination_->combo(), &QComboBox::activated, this, &CKdiaobo::sg_Click);
}

void CKdiaobo::Form_Load() {
  DocumentForm::Form_Load();
  try {
    FillWarehouseCombo(destination_->combo());
    destination_->combo()->setCurrentIndex(-1);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}

void CKdiaobo::sg_Click() { destination_->setText(destination_->combo()->currentText()); }

QString CKdiaobo::destination() const { return destination_->text(); }

QString CKdiaobo::saveIncomplete() const {
  return destination().isEmpty() ? QStringLiteral("请添写完整!") : QString();
}

QString CKdiaobo::saveRefusal() const {
  // The service refuses it too; told here, it comes before any question.
  const QString from = fieldText(docs::FieldKind::Warehouse).trimmed();
  return !from.isEmpty() && from == destination().trimmed() ? QStringLiteral("调出仓与调入仓不能相同！") : QString();
}

QString CKdiaobo::deleteIncomplete() const {
  if (destination().isEmpty() || fieldText(docs::FieldKind::Warehouse).isEmpty()) return QStringLiteral("请添写仓库!");
  return {};
}

void CKdiaobo::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                             const QList<docs::DocumentLine>& lines) {
  warehouse::writeTransfer(business, header, destination(), lines);
}

void CKdiaobo::showStoredHeader(const QHash<QString, QString>& first) { destination_->setText(first.value(QStringLiteral("调入仓"))); }

void CKdiaobo::clearHeaderForNew() { destination_->setText(QString()); }

void CKdiaobo::setBrowsingControls(bool browsing) {
  // A shown transfer's warehouses are its own: both lists go while it is shown.
  field(docs::FieldKind::Warehouse)->setListVisible(!browsing);
  destination_->setListVisible(!browsing);
  destination_->setBrowsing(browsing);
}

namespace {
// The printed transfer: both warehouses and the number over the buffer's lines, the counting unit
// heading the 件数 column.
report::Layout transferLayout() {
  return docs::documentPrint(QStringLiteral("DataReport5"), QStringLiteral("仓库调拔报表"), QStringLiteral("仓库调拔单"),
                             {{QStringLiteral("调出仓:"), QStringLiteral("调出仓"), 0},
                              {QStringLiteral("调入仓:"), QStringLiteral("调入仓"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                             {{QStringLiteral("货品编码"), 2145}, {QStringLiteral("单位"), 885},
                              {QStringLiteral("加工工序"), 885}, {QStringLiteral("件数"), 1020},
                              {QStringLiteral("数量"), 930}, {QStringLiteral("成本价格"), 960, QStringLiteral("单价")},
                              {QStringLiteral("金额"), 1170}, {QStringLiteral("备注"), 1200}},
                             {{QStringLiteral("开单:"), QStringLiteral("admin"), 0}});
}
}  // namespace

LORVAN_REPORTS(CKdiaobo) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Cdiaobo"), QStringLiteral("CdiaoboA")));
  dataenv::addLayout(QStringLiteral("DataReport5"), QStringLiteral("Cdiaobo"), transferLayout);
}

void CKdiaobo::printDocument() {
  auto header = printHeader();
  header << qMakePair(QStringLiteral("调出仓"), QVariant(fieldText(docs::FieldKind::Warehouse)))
         << qMakePair(QStringLiteral("调入仓"), QVariant(destination()));
  printThrough(header, QStringLiteral("DataReport5"));
}

void CKdiaobo::exportHeaderLines(ExportLines& lines) {
  lines[4] = fieldSettings(docs::FieldKind::Warehouse)->label + fieldText(docs::FieldKind::Warehouse);
  lines[6] = QStringLiteral("调入仓:") + destination();
}
