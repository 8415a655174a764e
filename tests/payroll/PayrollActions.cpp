// Payroll in the reliability harness: job types, operations and wage lines added, changed and
// deleted as a person does it, in the lists and their dialogs.
#include <QTextEdit>

#include "harness/Harness.h"
#include "widgets/form/Forms.h"

namespace payroll_actions {

using namespace harness;

namespace {

// Registers the payroll actions that the harness replays, each made of a name, the form it
// concerns, a seeding step, a preparing step and the final click. Seeding writes rows straight to
// the business database, and preparing opens the list or dialog, fills it in and leaves the window
// in the session's form. The final step clicks on that form, so it depends on preparation having
// set it. Job types and operations are registered directly in the action block, while items, wage
// lines and the pay sheet have helpers of their own.
void seedJobType(Session& s) {
  s.business().execute(QStringLiteral("insert into Gjjgz (工种, 类型) values ('车工', '计件工种')"));
}
void seedOperation(Session& s) {
  s.business().execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values ('打磨', '车工', 1.5, '计件工序')"));
}
// kind is the prefix of three column names: 计件 gives 计件工种, 计件工序 and 计件数量. It must therefore belong
// to the given table, or the insert names columns the table lacks. The amount is consistent with
// the rest, 10 × 1.5 = 15.
void seedLine(Session& s, const QString& table, const QString& kind) {
  s.business().execute(QStringLiteral("insert into %1 (部门, 姓名, 日期, %2工种, %2工序, %2数量, 工价, 合计金额) "
                                      "values ('销售部', '李四', '2024/05/07', '车工', '打磨', 10, 1.5, 15)")
                           .arg(table, kind));
}

// The list opened, its first row chosen, one of its buttons clicked; the dialog it opens is the
// window under test (the list itself when `dialog` is empty).
void openFrom(Session& s, const QString& list, const QString& button, const QString& dialog, bool refresh = false) {
  QWidget* l = Forms::show(list);
  // The refresh comes before the selection so that a freshly seeded row is loaded when row 0 is
  // chosen.
  if (refresh) clickIn(l, QStringLiteral("Command4"));
  selectRow(l, QStringLiteral("MSHFlexGrid1"), 0);
  // Actions that work on the list itself, such as deleting, pass no dialog. The button is ignored
  // then, and the list with its selected row becomes the session's form.
  if (dialog.isEmpty()) {
    s.form = l;
    return;
  }
  clickIn(l, button);
  s.form = Forms::find(dialog);
}

void typeLine(Session& s) {
  typeInto(s.form, QStringLiteral("Combo1"), QStringLiteral("销售部"));
  typeInto(s.form, QStringLiteral("Combo2"), QStringLiteral("李四"));
  typeInto(s.form, QStringLiteral("Combo3"), QStringLiteral("车工"));
  typeInto(s.form, QStringLiteral("Combo4"), QStringLiteral("打磨"));
  typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("1.5"));
  // The quantity is typed with a thousands separator, so the dialog has to read grouped digits as
  // well as the plain 20 used when changing a line.
  typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("1,000"));
}

Step click(const QString& button) {
  // The button name is captured by value because the step runs after this function has returned.
  // The form is looked up only when the step runs, so the click reaches whatever window
  // preparation left there.
  return [button](Session& s) { clickIn(s.form, button); };
}

// Adds the add, change and delete actions for one kind of wage line. The lambdas copy their
// captures, since the arguments are references to strings that may be gone when the harness runs
// the steps.
void wageActions(Registry& r, const QString& list, const QString& dialog, const QString& table, const QString& kind) {
  r.add({dialog + QStringLiteral(" 增加"), dialog, {},
         [=](Session& s) {
           openFrom(s, list, QStringLiteral("Command2"), dialog);
           typeLine(s);
         },
         click(QStringLiteral("Command1"))});
  // The dialog opens on the seeded line, which is why the list is refreshed first; only the
  // quantity changes, from 10 to 20.
  r.add({dialog + QStringLiteral(" 修改"), dialog, [=](Session& s) { seedLine(s, table, kind); },
         [=](Session& s) {
           openFrom(s, list, QStringLiteral("Command5"), dialog, true);
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("20"));
         },
         click(QStringLiteral("Command4"))});
  r.add({list + QStringLiteral(" 删除"), list, [=](Session& s) { seedLine(s, table, kind); },
         [=](Session& s) { openFrom(s, list, {}, {}, true); }, click(QStringLiteral("Command6")), false});
}

// A user item in slot 3 (the fourth listed) and one other-wage row of it.
void seedItem(Session& s) {
  s.business().execute(QStringLiteral("update Gdinyi set 工资项目 = '奖金' where ID = 3"));
}
void seedOtherWage(Session& s) {
  // The amount goes into column A1, which belongs to the item in slot 3, so that item is named
  // first.
  seedItem(s);
  s.business().execute(QStringLiteral("insert into GqitaB (部门, 姓名, 日期, A1) values ('销售部', '李四', '2024/05/07', 5)"));
}
void openItem(Session& s) {
  s.form = Forms::show(QStringLiteral("Gxmde"));
  // Rows count from 0, so index 3 is the item seedItem has named; this step relies on that
  // seeding.
  selectRow(s.form, QStringLiteral("MSHFlexGrid1"), 3);
}

void payItemActions(Registry& r) {
  r.add({QStringLiteral("Gxmde 增加"), QStringLiteral("Gxmde"), {},
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("Gxmde"));
           clickIn(s.form, QStringLiteral("Command1"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("奖金"));
         },
         click(QStringLiteral("Command8"))});
  r.add({QStringLiteral("Gxmde 修改"), QStringLiteral("Gxmde"), seedItem,
         [](Session& s) {
           openItem(s);
           clickIn(s.form, QStringLiteral("Command2"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("津贴"));
         },
         click(QStringLiteral("Command9"))});
  r.add({QStringLiteral("Gxmde 删除"), QStringLiteral("Gxmde"), seedItem, openItem, click(QStringLiteral("Command3")), false});
  r.add({QStringLiteral("Gxmde 公式确认"), QStringLiteral("Gxmde"), seedItem,
         [](Session& s) {
           openItem(s);
           // Replaces the whole formula text. If no QTextEdit of that name exists, the formula is
           // left as it was and the final click still follows.
           if (auto* t = s.form->findChild<QTextEdit*>(QStringLiteral("Text1"))) t->setPlainText(QStringLiteral("A1*2+1"));
         },
         click(QStringLiteral("Command5")), false});

  // Shared by the two add actions below, which hold their own copies because this local ends with
  // the function. A(1) is the input for column A1, so both actions seed the item first.
  auto typeOtherWage = [](Session& s) {
    typeInto(s.form, QStringLiteral("Combo1"), QStringLiteral("销售部"));
    typeInto(s.form, QStringLiteral("Combo2"), QStringLiteral("李四"));
    typeInto(s.form, QStringLiteral("A(1)"), QStringLiteral("12.5"));
  };
  r.add({QStringLiteral("JQtedit 增加"), QStringLiteral("JQtedit"), seedItem,
         [=](Session& s) {
           openFrom(s, QStringLiteral("Jqitagz"), QStringLiteral("Command2"), QStringLiteral("JQtedit"), true);
           typeOtherWage(s);
         },
         click(QStringLiteral("Command2"))});
  // The first row of a session: the dialog opened before any refresh.
  r.add({QStringLiteral("JQtedit 增加 (未刷新)"), QStringLiteral("JQtedit"), seedItem,
         [=](Session& s) {
           openFrom(s, QStringLiteral("Jqitagz"), QStringLiteral("Command2"), QStringLiteral("JQtedit"));
           typeOtherWage(s);
         },
         click(QStringLiteral("Command2"))});
  r.add({QStringLiteral("Jqitagz 删除"), QStringLiteral("Jqitagz"), seedOtherWage,
         [](Session& s) { openFrom(s, QStringLiteral("Jqitagz"), {}, {}, true); }, click(QStringLiteral("Command6")), false});
}

// The pay sheet computed on a refresh, and its slips cut from the sheet shown.
void paySheetActions(Registry& r) {
  // Gives 李四 a piece-rate line, a time line and an item amount, so the three kinds of sums on the
  // sheet have something to add.
  auto seed = [](Session& s) {
    seedLine(s, QStringLiteral("GjjLL"), QStringLiteral("计件"));
    seedLine(s, QStringLiteral("GjsLL"), QStringLiteral("计时"));
    seedOtherWage(s);
  };
  auto open = [](Session& s) { s.form = Forms::show(QStringLiteral("JGzGL")); };
  r.add({QStringLiteral("JGzGL 刷 新"), QStringLiteral("JGzGL"), seed, open, click(QStringLiteral("Command4")), false});
  r.add({QStringLiteral("JGzGL 工资条"), QStringLiteral("JGzGL"), seed,
         [=](Session& s) {
           open(s);
           // The slips button is enabled only after a refresh has computed a sheet, so the refresh
           // is part of preparation here, while in the action above it is the final click.
           clickIn(s.form, QStringLiteral("Command4"));
         },
         click(QStringLiteral("Command5")), false});
}

}  // namespace

// The wage line helper is called once per kind, and each call must keep list, dialog, table and
// column prefix matched.
LORVAN_ACTIONS(payroll) {
  payItemActions(r);
  paySheetActions(r);
  r.add({QStringLiteral("JJgzEdit 添加"), QStringLiteral("JJgzEdit"), {},
         [](Session& s) {
           openFrom(s, QStringLiteral("JJgz"), QStringLiteral("Command1"), QStringLiteral("JJgzEdit"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("铣工"));
         },
         click(QStringLiteral("Command3"))});
  r.add({QStringLiteral("JJgzEdit 修改"), QStringLiteral("JJgzEdit"), seedJobType,
         [](Session& s) {
           openFrom(s, QStringLiteral("JJgz"), QStringLiteral("Command4"), QStringLiteral("JJgzEdit"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("钳工"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("JJgz 删除"), QStringLiteral("JJgz"), seedJobType,
         [](Session& s) { openFrom(s, QStringLiteral("JJgz"), {}, {}); }, click(QStringLiteral("Command3")), false});

  // The new operation names 车工 as its job type, so that job type is seeded first.
  r.add({QStringLiteral("JJgxEdit 新增"), QStringLiteral("JJgxEdit"), seedJobType,
         [](Session& s) {
           openFrom(s, QStringLiteral("JJgx"), QStringLiteral("Command1"), QStringLiteral("JJgxEdit"));
           typeInto(s.form, QStringLiteral("Combo2"), QStringLiteral("打磨"));
           typeInto(s.form, QStringLiteral("Combo1"), QStringLiteral("车工"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("1.25"));
         },
         click(QStringLiteral("Command3"))});
  // Only the price is retyped, from the seeded 1.5 to 2; name and job type stay as the dialog
  // loaded them.
  r.add({QStringLiteral("JJgxEdit 修改"), QStringLiteral("JJgxEdit"), seedOperation,
         [](Session& s) {
           openFrom(s, QStringLiteral("JJgx"), QStringLiteral("Command2"), QStringLiteral("JJgxEdit"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("2"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("JJgx 删除"), QStringLiteral("JJgx"), seedOperation,
         [](Session& s) { openFrom(s, QStringLiteral("JJgx"), {}, {}); }, click(QStringLiteral("Command3")), false});

  wageActions(r, QStringLiteral("JiJianGz"), QStringLiteral("JJLLedit"), QStringLiteral("GjjLL"), QStringLiteral("计件"));
  wageActions(r, QStringLiteral("JishiGz"), QStringLiteral("JsLLedit"), QStringLiteral("GjsLL"), QStringLiteral("计时"));
}

}  // namespace payroll_actions
