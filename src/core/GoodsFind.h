#pragma once
// The forms that the goods find dialog `Find_KC` calls back when the user runs a search. The
// dialog knows its opener only by the caption the opener gave it; each opener implements the one
// interface of its caption. The argument-free calls read the dialog's boxes themselves
// (Combo1 warehouse, Combo2 category, Combo3 attribute, Text1 code, Text2 name).
#include <QString>

// "查找货品信息": the goods list.
class GoodsListFind {
public:
  virtual ~GoodsListFind() = default;
  virtual void FindKC() = 0;
};

// "查找分仓货品": the per-warehouse stock view.
class WarehouseStockFind {
public:
  virtual ~WarehouseStockFind() = default;
  virtual void Findfc() = 0;
};

// "查找货品": the material quota per product.
class QuotaGoodsFind {
public:
  virtual ~QuotaGoodsFind() = default;
  virtual void FindKC1() = 0;
};

// "原材料查找", "产成品查找", "辅助材料查找": the monthly stock reports, given trimmed texts.
class MonthlyReportFind {
public:
  virtual ~MonthlyReportFind() = default;
  virtual void CaYclZm(const QString& code, const QString& name, const QString& attribute, const QString& category) = 0;
};

// "外协加工查找": the outsourced-processing report, with the processing unit typed in Combo1.
class OutsourcedReportFind {
public:
  virtual ~OutsourcedReportFind() = default;
  virtual void CaYclZm(const QString& code, const QString& name, const QString& attribute, const QString& category,
                       const QString& unit) = 0;
};
