#pragma once
// The goods-in document: goods a department hands into a warehouse, each line into plain stock or
// the stock column of its process, with piece-rate wage lines when asked for; its lines may come
// from a whole production plan.
#include "production/SCxz.h"
#include "widgets/document/DepartmentDocument.h"

class QCheckBox;
class QLineEdit;

class ChanPinJC : public docs::DepartmentDocument, public PlanLineImport, public ProductionPlanTarget {
  Q_OBJECT
public:
  ChanPinJC();
  static docs::DocumentSettings settings();

  // PlanLineImport: every line of the plan numbered in Text3, one line per product.
  void Search_YL() override;
  // ProductionPlanTarget: the plan chosen in the production-plan chooser.
  void takeProductionPlan(const QString& plan, const QString& batch, const QString& department) override;
  void Label14_Click();   // choose a production plan

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  QString deleteIncomplete() const override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void setBrowsingControls(bool browsing) override;
  void exportHeaderLines(ExportLines& lines) override;
  void printDocument() override;
  void documentSaved() override;

private:
  QLineEdit* Text8 = nullptr;        // production batch
  QLineEdit* planNumber = nullptr;   // Text3: the production plan's number
  QCheckBox* Check1 = nullptr;       // 生成计件工资
  QPushButton* Label14 = nullptr;
};
