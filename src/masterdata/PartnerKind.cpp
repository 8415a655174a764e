/*
 * Holds the two fixed configurations that let one set of dialogs, one list and one set of SQL
 * functions serve two tables. Each is filled by a lambda on the first call and stays unchanged
 * afterwards, so forms can keep a reference to it. Length limits are looked up by box name; those
 * of the quick-add dialog start as a copy of the edit limits and are then adjusted, so the order
 * of these statements matters.
 */
#include "masterdata/PartnerKind.h"

#include "masterdata/FindKehu.h"
#include "masterdata/GysFind.h"
#include "masterdata/Gysziliao.h"
#include "masterdata/KeHuadd.h"
#include "masterdata/KeHuedit.h"
#include "masterdata/KeHuziliao.h"
#include "masterdata/gysaddnew.h"
#include "masterdata/gysedit.h"
#include "widgets/form/Forms.h"

namespace partners {

namespace {
// A box listed twice would keep its last length, because insert replaces an existing key.
QHash<QString, int> limits(std::initializer_list<std::pair<const char*, int>> list) {
  QHash<QString, int> h;
  for (const auto& [box, n] : list) h.insert(QString::fromLatin1(box), n);
  return h;
}
}  // namespace

// The column names are Chinese text in narrow literals, so fromLatin1, which is enough for the box
// names, would garble them.
const QList<FieldBox>& fieldBoxes() {
  static const QList<FieldBox> boxes = {
      {"Text1(1)", "代号"},   {"Combo1", "所属地区"}, {"Text2", "全称"},      {"Text3", "联系人"},
      {"Text5", "电话"},      {"Text8", "传真"},      {"Text7", "邮编"},      {"Text9", "地址"},
      {"Text4", "手机"},      {"Text6", "Call机"},    {"Text10", "开户银行"}, {"Text11", "银行帐号"},
      {"Text12(1)", "纳税号"}, {"Text13", "email_"},   {"Text14", "网址"},     {"Text15", "备注"}};
  return boxes;
}

const PartnerKind& supplier() {
  static const PartnerKind k = [] {
    PartnerKind s;
    s.table = QStringLiteral("gonyin");
    s.nameColumn = QStringLiteral("供应商");
    // Forms are named through their classes, so a misspelt one fails to compile instead of failing
    // when the form is opened.
    s.listForm = Forms::nameOf<Gysziliao>();
    s.findForm = Forms::nameOf<GysFind>();
    s.editForm = Forms::nameOf<gysedit>();
    s.addForm = Forms::nameOf<gysaddnew>();
    s.listCaption = QStringLiteral("供应商资料");
    s.findCaption = QStringLiteral("查找供应商资料");
    s.editCaption = QStringLiteral("供应商资料编辑");
    s.addCaption = QStringLiteral("新增供应商");
    s.nameLabel = QStringLiteral("供应商简称:");
    s.codeLabel = QStringLiteral("供应商代号:");
    s.fullNameLabel = QStringLiteral("供应商全称:");
    s.findCodeLabel = QStringLiteral("供应商代号:");
    s.findNameLabel = QStringLiteral("供应商名称:");
    s.missingMessage = QStringLiteral("您必须输入供应商简称和供应商代号！");
    s.codeNotNumber = QStringLiteral("供应商代号请输入数字！");
    s.newEntry = QStringLiteral("<新供应商...>");
    s.reportLayout = QStringLiteral("GyszlR");
    s.addBalanceBox = QStringLiteral("Text16");
    s.editLimits = limits({{"Text2", 48}, {"Text3", 30}, {"Text4", 30}, {"Text5", 30}, {"Text6", 30}, {"Text8", 30},
                           {"Text7", 10}, {"Text16", 10}, {"Text9", 48}, {"Text10", 48}, {"Text11", 30},
                           {"Text12(1)", 30}, {"Text13", 30}, {"Text14", 30}, {"Text15", 48}});
    // Copied only after editLimits is complete. The lines below override single boxes: Text3 goes
    // from 30 to 40, while Text2 stays at 48.
    s.addLimits = s.editLimits;
    // The supplier's edit limits have no entry for this box, so only the quick add caps it.
    s.addLimits.insert(QStringLiteral("Text1(0)"), 20);
    for (const char* box : {"Text3", "Text4", "Text5", "Text6", "Text8"}) s.addLimits.insert(QString::fromLatin1(box), 40);
    return s;
  }();
  return k;
}

const PartnerKind& customer() {
  static const PartnerKind k = [] {
    PartnerKind c;
    c.table = QStringLiteral("kehu");
    c.nameColumn = QStringLiteral("客户");
    c.listForm = Forms::nameOf<KeHuziliao>();
    c.findForm = Forms::nameOf<FindKehu>();
    c.editForm = Forms::nameOf<KeHuedit>();
    c.addForm = Forms::nameOf<KeHuadd>();
    c.listCaption = QStringLiteral("客户资料");
    c.findCaption = QStringLiteral("查找客户资料");
    c.editCaption = QStringLiteral("客户资料编辑");
    c.addCaption = QStringLiteral("添加新客户");
    c.nameLabel = QStringLiteral("客户简称:");
    c.codeLabel = QStringLiteral("客户代号:");
    c.fullNameLabel = QStringLiteral("客户全称:");
    c.findCodeLabel = QStringLiteral("客户代号:");
    c.findNameLabel = QStringLiteral("客户名称:");
    c.missingMessage = QStringLiteral("您必须输入客户简称和客户代号！");
    c.codeNotNumber = QStringLiteral("客户代号请输入数字！");
    c.newEntry = QStringLiteral("<新客户...>");
    c.reportLayout = QStringLiteral("KhzlR");
    // Set for customers only; suppliers keep the default and store an empty region as empty text.
    c.blankRegion = true;
    c.addBalanceBox = QStringLiteral("Text17");
    c.editLimits = limits({{"Text1(0)", 20}, {"Text2", 48}, {"Text3", 20}, {"Text4", 40}, {"Text5", 40},
                           {"Text8", 40}, {"Text7", 10}, {"Text16", 10}, {"Text9", 48}, {"Text10", 48},
                           {"Text11", 30}, {"Text12(1)", 30}, {"Text13", 30}, {"Text14", 30}, {"Text15", 48}});
    c.addLimits = c.editLimits;
    // The customer's quick add has its balance in Text17, not Text16 as the supplier's does, so
    // the limit of 10 moves to that box.
    c.addLimits.remove(QStringLiteral("Text16"));
    c.addLimits.insert(QStringLiteral("Text17"), 10);
    c.addLimits.insert(QStringLiteral("Text3"), 40);
    // Text6 has no limit in the customer's edit dialog; this adds one for the quick add alone.
    c.addLimits.insert(QStringLiteral("Text6"), 40);
    return c;
  }();
  return k;
}

}  // namespace partners
