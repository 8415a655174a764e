#pragma once
// The supplier or customer dialog: add and change for the list (gysedit, KeHuedit), or the
// quick add of a document form (gysaddnew, KeHuadd), which hands the new partner to that form.
#include <QHash>
#include <QPointer>

#include "masterdata/ListEdits.h"
#include "masterdata/PartnerService.h"
#include "core/Protocols.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace partners {

class PartnerEdit : public Form {
  Q_OBJECT
public:
  PartnerEdit(const PartnerKind& kind, bool quickAdd);
  void Form_Load() override;

  void Command1_Click();   // add
  void Command2_Click();   // cancel
  void Command3_Click();   // change

protected:
  // Add mode (fresh fields and code) or change mode for the row with `id`.
  void setAddMode();
  void setEditMode(qlonglong id, const Values& stored);

  const PartnerKind& kind_;
  // The list: hears of an added partner, stores a change.
  lists::EditCaller<Values> list_;
  // Quick add: who gets the new partner (none: it is only stored).
  PartnerQuickAddTarget* caller_ = nullptr;
  QPointer<QObject> callerAlive_;

private:
  // The change as the list stores it: every box trimmed, the opening balance left out.
  Values editedValues() const;
  QString boxText(const QString& box) const;
  void setBoxText(const QString& box, const QString& text);
  bool checkNameAndCode();
  void fillBlanks(bool trimRegion);
  void proposeCode();
  QLineEdit* line(const QString& name) const { return lines_.value(name); }

  bool quickAdd_;
  QString balanceBox_;
  qlonglong editingId_ = -1;
  QHash<QString, QLineEdit*> lines_;
  QComboBox* Combo1 = nullptr;
  QPlainTextEdit* Text15 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};

// The edit dialogs gysedit and KeHuedit of the lists.
class PartnerEditDialog : public PartnerEdit, public lists::EditDialog<Values> {
  Q_OBJECT
public:
  explicit PartnerEditDialog(const PartnerKind& kind) : PartnerEdit(kind, false) {}
  void openFor(lists::EditTarget<Values>* caller, lists::EditMode mode, const lists::EditValues<Values>& values) override;
};

// The quick-add dialogs gysaddnew and KeHuadd.
class PartnerQuickAddDialog : public PartnerEdit, public PartnerQuickAdd {
  Q_OBJECT
public:
  explicit PartnerQuickAddDialog(const PartnerKind& kind) : PartnerEdit(kind, true) {}
  void openFor(PartnerQuickAddTarget* caller) override;
};

}  // namespace partners
