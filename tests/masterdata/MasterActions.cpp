// The master windows in the reliability harness: add, change and delete as a person does them,
// each in its list window and its edit dialog, on the shared fixture.
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include "harness/Harness.h"
#include "widgets/form/Forms.h"

namespace master_actions {

using namespace harness;

namespace {

// The list row showing `text` in any column becomes the current row, as a click on it would.
void selectRowWith(QWidget* list, const QString& grid, const QString& text) {
  // A missing window or grid ends as a null pointer and the function does nothing. QTableWidget
  // derives from QTableView, so one cast covers both kinds of grid.
  QWidget* w = list ? list->findChild<QWidget*>(grid) : nullptr;
  if (auto* v = qobject_cast<QTableView*>(w)) {
    const QAbstractItemModel* m = v->model();
    // Searches row by row and takes the first match. Cells are trimmed before comparing but `text`
    // is not, so it must come without outer blanks. Without a match the selection stays as it was.
    for (int r = 0; m && r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->index(r, c).data().toString().trimmed() == text) {
          if (auto* t = qobject_cast<QTableWidget*>(v)) {
            // Setting the current cell in code does not emit a click signal, so it is emitted by
            // hand for slots that listen to it. Here the matching column is kept, while a plain
            // view gets column 0.
            t->setCurrentCell(r, c);
            emit t->cellClicked(r, c);
          } else {
            v->setCurrentIndex(m->index(r, 0));
            emit v->clicked(m->index(r, 0));
          }
          // Stops at once: a slot run by the signal may have reloaded the model, and a later match
          // must not move the selection.
          return;
        }
  }
}

// Searches the first column at all depths for the exact text, blanks included, and takes the first
// hit. With no tree or no hit nothing is selected.
void selectTreeItem(QWidget* list, const QString& text) {
  auto* tree = list ? list->findChild<QTreeWidget*>(QStringLiteral("TreeView1")) : nullptr;
  if (!tree) return;
  const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return;
  tree->setCurrentItem(found.first());
  emit tree->itemClicked(found.first(), 0);
}

// A list window, one of its buttons clicked; the dialog it opens becomes the window under test.
void openDialog(Session& s, const QString& list, const QString& button, const QString& dialog,
                const std::function<void(QWidget*)>& choose = {}) {
  // The order matters: `choose` selects the row before the button is clicked, because a change
  // dialog works on the selected row. The dialog is looked up last, as it exists only after the
  // click.
  QWidget* l = Forms::show(list);
  if (choose) choose(l);
  clickIn(l, button);
  s.form = Forms::find(dialog);
}

// The form is read from the session when the step runs, not when it is made, so this click goes to
// whatever window the preceding step put in s.form.
Step click(const QString& button) {
  return [button](Session& s) { clickIn(s.form, button); };
}

// The goods list shows nothing until a search: the search for every goods.
QWidget* goodsList() {
  // Command5 opens the search window, and Enter in its untouched text box searches without a
  // restriction. The list is returned, not the search window.
  QWidget* l = Forms::show(QStringLiteral("kuchun_ziliao"));
  clickIn(l, QStringLiteral("Command5"));
  pressEnterIn(Forms::find(QStringLiteral("Find_KC")), QStringLiteral("Text1"));
  return l;
}

// Registers add, change and delete for one kind of partner. The lambdas capture by copy because
// they run after this function has returned, when references to its parameters may no longer be
// valid.
void partnerActions(Registry& r, const QString& list, const QString& edit, const QString& existing) {
  r.add({list + QStringLiteral(" 新增"), list, {},
         [=](Session& s) {
           openDialog(s, list, QStringLiteral("Command1"), edit);
           typeInto(s.form, QStringLiteral("Text1(0)"), QStringLiteral("新伙伴"));
         },
         click(QStringLiteral("Command1"))});
  r.add({list + QStringLiteral(" 修改"), list, {},
         [=](Session& s) {
           // Capturing by reference is enough for this inner lambda, since openDialog calls it
           // before returning.
           openDialog(s, list, QStringLiteral("Command2"), edit,
                      [&](QWidget* l) { selectRowWith(l, QStringLiteral("MSHFlexGrid1"), existing); });
           // The new name is built from the old one: 华丰五金 is entered as 华丰五金改.
           typeInto(s.form, QStringLiteral("Text1(0)"), existing + QStringLiteral("改"));
         },
         click(QStringLiteral("Command3"))});
  // Deleting needs no dialog, so the list itself becomes s.form and gets the click. Command3
  // deletes here, while in the edit dialog above it saves a change.
  r.add({list + QStringLiteral(" 删除"), list, {},
         [=](Session& s) {
           s.form = Forms::show(list);
           selectRowWith(s.form, QStringLiteral("MSHFlexGrid1"), existing);
         },
         click(QStringLiteral("Command3")), false});
}

}  // namespace

// An entry holds a label, the window it concerns, an optional preparation of the data, a step that
// opens and fills the window, and the click that carries the action out. That click relies on the
// s.form set by the step before it.
LORVAN_ACTIONS(masterdata) {
  // goods
  r.add({QStringLiteral("AddHP 新增"), QStringLiteral("AddHP"), {},
         [](Session& s) {
           // Adding needs no selected row, so the list can stay empty and the search is skipped.
           openDialog(s, QStringLiteral("kuchun_ziliao"), QStringLiteral("Command1"), QStringLiteral("AddHP"));
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("G9"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("新货品"));
           typeInto(s.form, QStringLiteral("Text3"), QStringLiteral("8"));
           typeInto(s.form, QStringLiteral("Combo2"), QStringLiteral("个"));
           typeInto(s.form, QStringLiteral("Combo1"), QStringLiteral("五金"));
         },
         click(QStringLiteral("Command3"))});
  r.add({QStringLiteral("AddHP 修改"), QStringLiteral("AddHP"), {},
         [](Session& s) {
           // The rows exist only after the search, so the steps of openDialog are written out
           // here: search, select G2, click, then find the dialog.
           QWidget* l = goodsList();
           selectRowWith(l, QStringLiteral("MSHFlexGrid1"), QStringLiteral("G2"));
           clickIn(l, QStringLiteral("Command2"));
           s.form = Forms::find(QStringLiteral("AddHP"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("新名"));
           typeInto(s.form, QStringLiteral("Text3"), QStringLiteral("7.5"));
         },
         click(QStringLiteral("Command3"))});
  r.add({QStringLiteral("kuchun_ziliao 删除"), QStringLiteral("kuchun_ziliao"),
         [](Session& s) {
           // Goods without stock: the only kind that may go.
           s.business().execute(QStringLiteral("update kuchun set 库存数量 = 0 where 货品编码 = 'G5'"));
           // Stock is kept in two tables, so the quantity has to be zero in both before G5 may be
           // deleted.
           s.business().execute(QStringLiteral("update FCkuchun set 库存数量 = 0 where 货品编码 = 'G5'"));
         },
         [](Session& s) {
           s.form = goodsList();
           selectRowWith(s.form, QStringLiteral("MSHFlexGrid1"), QStringLiteral("G5"));
         },
         click(QStringLiteral("Command3")), false});

  // warehouses
  r.add({QStringLiteral("lorvan_edit 新增"), QStringLiteral("lorvan_edit"), {},
         [](Session& s) {
           openDialog(s, QStringLiteral("lorvan_ziliao"), QStringLiteral("Command1"), QStringLiteral("lorvan_edit"));
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("三号仓"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("北区"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("lorvan_edit 修改"), QStringLiteral("lorvan_edit"), {},
         [](Session& s) {
           // The buttons differ from the goods list: in this window Command3 opens the change
           // dialog and Command2 deletes. The dialog saves both an add and a change with Command1.
           openDialog(s, QStringLiteral("lorvan_ziliao"), QStringLiteral("Command3"), QStringLiteral("lorvan_edit"),
                      [](QWidget* l) { selectRowWith(l, QStringLiteral("MSHFlexGrid1"), QStringLiteral("成品仓")); });
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("成品库"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("lorvan_ziliao 删除"), QStringLiteral("lorvan_ziliao"), {},
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("lorvan_ziliao"));
           // Looks for 成品仓, the name the change entry replaces with 成品库, so this entry needs the
           // fixture as loaded and not as the change leaves it.
           selectRowWith(s.form, QStringLiteral("MSHFlexGrid1"), QStringLiteral("成品仓"));
         },
         click(QStringLiteral("Command2")), false});

  // units
  r.add({QStringLiteral("CydwE 新增"), QStringLiteral("CydwE"), {},
         [](Session& s) {
           // The unit dialog uses Text5 and Command5, where the other dialogs have lower numbers.
           openDialog(s, QStringLiteral("CYdanwei"), QStringLiteral("Command1"), QStringLiteral("CydwE"));
           typeInto(s.form, QStringLiteral("Text5"), QStringLiteral("桶"));
         },
         click(QStringLiteral("Command5"))});
  r.add({QStringLiteral("CYdanwei 删除"), QStringLiteral("CYdanwei"), {},
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("CYdanwei"));
           // The units are shown in MSHFlexGrid3. With the usual MSHFlexGrid1 the row might not be
           // found, and selectRowWith would not report it.
           selectRowWith(s.form, QStringLiteral("MSHFlexGrid3"), QStringLiteral("箱"));
         },
         click(QStringLiteral("Command3")), false});

  // processes
  r.add({QStringLiteral("GonxuEdit 新增"), QStringLiteral("GonxuEdit"), {},
         [](Session& s) {
           openDialog(s, QStringLiteral("Gonxudy"), QStringLiteral("Command1"), QStringLiteral("GonxuEdit"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("抛光"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("GonxuEdit 修改"), QStringLiteral("GonxuEdit"), {},
         [](Session& s) {
           // Command4 opens the change dialog in this list, but inside the dialog Command3 saves;
           // Command1 there saves a new process.
           openDialog(s, QStringLiteral("Gonxudy"), QStringLiteral("Command4"), QStringLiteral("GonxuEdit"),
                      [](QWidget* l) { selectRowWith(l, QStringLiteral("MSHFlexGrid1"), QStringLiteral("打磨")); });
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("精磨"));
         },
         click(QStringLiteral("Command3"))});
  r.add({QStringLiteral("Gonxudy 删除"), QStringLiteral("Gonxudy"), {},
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("Gonxudy"));
           // Selects 打磨, which the change entry renames to 精磨, so the two entries cannot follow
           // one another on the same data.
           selectRowWith(s.form, QStringLiteral("MSHFlexGrid1"), QStringLiteral("打磨"));
         },
         click(QStringLiteral("Command3")), false});

  // categories
  r.add({QStringLiteral("HPlbEd 新增"), QStringLiteral("HPlbEd"), {},
         [](Session& s) {
           // Unlike the other adds, this one starts from a selected item: 五金 is chosen in the tree
           // before Command2 opens the dialog.
           openDialog(s, QStringLiteral("HPleibie"), QStringLiteral("Command2"), QStringLiteral("HPlbEd"),
                      [](QWidget* l) { selectTreeItem(l, QStringLiteral("五金")); });
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("螺丝"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("HPlbEd 修改"), QStringLiteral("HPlbEd"), {},
         [](Session& s) {
           // Command4 serves twice here: in the tree window it opens the change dialog, and in the
           // dialog it saves.
           openDialog(s, QStringLiteral("HPleibie"), QStringLiteral("Command4"), QStringLiteral("HPlbEd"),
                      [](QWidget* l) { selectTreeItem(l, QStringLiteral("五金")); });
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("五金件"));
         },
         click(QStringLiteral("Command4"))});
  r.add({QStringLiteral("HPleibie 删除"), QStringLiteral("HPleibie"), {},
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("HPleibie"));
           // Categories are in a tree, so the item is chosen with selectTreeItem; selectRowWith
           // looks only in table views.
           selectTreeItem(s.form, QStringLiteral("木材"));
         },
         click(QStringLiteral("Command3")), false});

  // suppliers and customers
  partnerActions(r, QStringLiteral("Gysziliao"), QStringLiteral("gysedit"), QStringLiteral("华丰五金"));
  // Customers share the partner steps because both pairs of windows use the same grid, button and
  // field names. The label comes from the list, for example "KeHuziliao 新增".
  partnerActions(r, QStringLiteral("KeHuziliao"), QStringLiteral("KeHuedit"), QStringLiteral("东方机械"));

  // employees
  r.add({QStringLiteral("Ygedit 新增"), QStringLiteral("Ygedit"), {},
         [](Session& s) {
           openDialog(s, QStringLiteral("YgzlD"), QStringLiteral("Command1"), QStringLiteral("Ygedit"));
           typeInto(s.form, QStringLiteral("Text1(0)"), QStringLiteral("王五"));
           // Text1(0) and Text1(1) are two separate boxes, here filled with the name and the
           // number of the new employee.
           typeInto(s.form, QStringLiteral("Text1(1)"), QStringLiteral("E09"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("Ygedit 修改"), QStringLiteral("Ygedit"), {},
         [](Session& s) {
           // The row is found by the number E01 and not by the name, which is the field this entry
           // changes.
           openDialog(s, QStringLiteral("YgzlD"), QStringLiteral("Command2"), QStringLiteral("Ygedit"),
                      [](QWidget* l) { selectRowWith(l, QStringLiteral("MSHFlexGrid1"), QStringLiteral("E01")); });
           typeInto(s.form, QStringLiteral("Text1(0)"), QStringLiteral("李四改"));
         },
         click(QStringLiteral("Command3"))});
  r.add({QStringLiteral("YgzlD 删除"), QStringLiteral("YgzlD"), {},
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("YgzlD"));
           // Matching on E01 keeps the delete independent of the employee's name; the click on
           // Command3 then goes to the list itself.
           selectRowWith(s.form, QStringLiteral("MSHFlexGrid1"), QStringLiteral("E01"));
         },
         click(QStringLiteral("Command3")), false});
}

}  // namespace master_actions
