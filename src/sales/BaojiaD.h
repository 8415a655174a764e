#pragma once
// The quotation sheet: a customer's price offer composed on the line grid, printed and exported.
// It is never a document: no number, index row, stock, ledger or log; its lines stay in the
// working database until "关 闭".
#include <memory>

#include "core/Protocols.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Form.h"
#include "widgets/document/LineGrid.h"

namespace docs {
class DocumentKeys;
}
class QComboBox;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class BaojiaD : public Form, public GoodsPickerProtocol {
  Q_OBJECT
public:
  BaojiaD();
  ~BaojiaD() override;
  static docs::LineSettings lineSettings();
  static constexpr int kBlankLines = 10;

  void Form_Load() override;
  // GoodsPickerProtocol: the goods become the first line without goods.
  void Addg(const PickedGoods& goods) override;
  // Enter pressed in a grid cell with `text` typed.
  void enterCell(int row, int column, const QString& text);
  void Tuichu();   // empties the lines and closes

  void Combo1_Click();
  void Command1_Click() { Tuichu(); }   // 关 闭
  void Command2_Click();                // 选　择
  void Command3_Click();                // 删　除
  void Command5_Click();                // 导出Excel
  ExportLines exportLines() const;
  void Label11_Click();                 // 打印

private:
  void showTotal();

  docs::LineSettings settings_;
  std::unique_ptr<docs::LineBuffer> buffer_;
  docs::LineGrid* grid_ = nullptr;
  docs::DocumentKeys* keys_ = nullptr;
  QComboBox *Combo1 = nullptr, *Combo3 = nullptr;
  QLineEdit *Text3 = nullptr, *Text5 = nullptr;
  DateBox* DTPicker1 = nullptr;
  QTableWidget* MSHFlexGrid1 = nullptr;
  QLabel *Label2 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *C_jine = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr, *Label11 = nullptr;
};
