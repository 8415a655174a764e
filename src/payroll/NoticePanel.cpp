/*
 * Builds a child frame whose title and message are filled by notify(), which then shows it and
 * returns at once. The labels themselves hold the texts, so title() and message() still give the
 * last notice after the panel is hidden.
 */
#include "payroll/NoticePanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoticePanel::NoticePanel(QWidget* parent, const QString& messageName) : QFrame(parent) {
  setObjectName(QStringLiteral("Frame1"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("Label9"));
  title_->setAutoFillBackground(true);
  title_->setStyleSheet(
      QStringLiteral("font-family: 宋体; font-size: 9pt; font-weight: bold; color: white; background: rgb(15, 116, 183)"));
  message_ = new QLabel(this);
  message_->setObjectName(messageName);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Command3"));
  // In a QDialog an auto-default button can be pressed by Enter; this one must not take that key
  // from the dialog.
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(message_);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // An explicit hide keeps the panel hidden when its parent is shown.
  hide();
}

void NoticePanel::notify(const QString& title, const QString& message) {
  title_->setText(title);
  message_->setText(message);
  show();
  // Widgets created later in the same parent would otherwise lie over it.
  raise();
}

QString NoticePanel::title() const { return title_->text(); }
QString NoticePanel::message() const { return message_->text(); }
