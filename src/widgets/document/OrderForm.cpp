/*
 * Extends the general document form with an order's delivery date and contract number. The two
 * input widgets are the only place these values are held here: showing a stored order fills them,
 * a new one resets them, and saving and printing read them. Saving and deleting run on the
 * connection passed in, with the order type kept at construction.
 */
#include "widgets/document/OrderForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"

namespace docs {

namespace {
// Sets the flag on the settings before the base constructor takes them, since a base is built
// ahead of the derived constructor's body.
DocumentSettings emptiedOnLeaving(DocumentSettings s) {
  s.emptyBufferOnLeaving = true;
  return s;
}
}  // namespace

OrderForm::OrderForm(DocumentSettings settings, OrderType orderType)
    : DocumentForm(emptiedOnLeaving(std::move(settings))), orderType_(std::move(orderType)) {}

void OrderForm::buildHeader(QGridLayout* header) {
  auto* l1 = new QLabel(QStringLiteral("　    交货日期"), this);
  l1->setObjectName(QStringLiteral("Label3"));
  DTPicker2 = new QDateEdit(this);
  DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
  DTPicker2->setCalendarPopup(true);
  DTPicker2->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  auto* l2 = new QLabel(QStringLiteral("　　    合 同 号"), this);
  l2->setObjectName(QStringLiteral("Label4"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  header->addWidget(l2, 1, 0);
  header->addWidget(Text2, 1, 1);
  header->addWidget(l1, 2, 2);
  header->addWidget(DTPicker2, 2, 3);
}

void OrderForm::Form_Load() {
  // The base load comes first, then today's date goes in; the picker made in buildHeader must
  // exist by then.
  DocumentForm::Form_Load();
  DTPicker2->setDate(Clock::today());
}

void OrderForm::writeDocument(db::Connection& business, const DocumentHeader& header, const QList<DocumentLine>& lines) {
  OrderHeader h;
  static_cast<DocumentHeader&>(h) = header;
  h.delivery = DTPicker2->date();
  h.contract = Text2->text();
  writeOrder(business, orderType_, h, lines);
}

void OrderForm::eraseDocument(db::Connection& business, const QString& number) {
  eraseOrder(business, orderType_, number, app::operatorName());
}

void OrderForm::showStoredHeader(const QHash<QString, QString>& first) {
  // The text has to fit the pattern as a whole, so surrounding blanks are cut first: "2024/03/05 "
  // is read as 5 March 2024.
  DTPicker2->setDate(QDate::fromString(first.value(QStringLiteral("交货日期")).trimmed(), QStringLiteral("yyyy/MM/dd")));
  Text2->setText(first.value(QStringLiteral("合同号")));
}

void OrderForm::clearHeaderForNew() {
  DTPicker2->setDate(Clock::today());
  Text2->clear();
}

QList<QPair<QString, QVariant>> OrderForm::orderPrintHeader() const {
  auto header = printHeader();
  header << qMakePair(QStringLiteral("交货日期"), QVariant(Clock::dateText(DTPicker2->date())))
         << qMakePair(QStringLiteral("合同号"), QVariant(Text2->text()))
         << qMakePair(orderType_.partnerColumn, QVariant(fieldText(FieldKind::Partner)));
  return header;
}

}  // namespace docs
