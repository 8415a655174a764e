#pragma once
// How the administration windows hand values to each other: typed values through an interface
// that the caller passes when it opens the dialog, never another window's boxes or captions.
// The edit dialogs follow the one list/dialog pattern of widgets/form/EditDialog.h.
#include <QDate>
#include <QString>
#include <QStringList>

#include "widgets/form/EditDialog.h"

// The user chosen in the user tree.
struct ChosenUser {
  int id = 0;
  QString name;
};

enum class UserEditMode { Add, Rename };

// What the user dialog `Adsc1` shows and collects: the user renamed (Rename), and the new user's
// name and password, or the new name.
struct UserEditValues {
  ChosenUser user;    // Rename only
  QString name;
  QString password;   // Add only
};

// The user window `Asouquan` stores what the user dialog `Adsc1` collected.
using UserEditTarget = edits::Target<UserEditValues, UserEditMode>;
using UserEditDialog = edits::Dialog<UserEditValues, UserEditMode>;

// The rights window `AdminSC`: shows the user's stored rights afresh each time it is opened.
class RightsWindow {
public:
  virtual ~RightsWindow() = default;
  virtual void editRightsOf(const ChosenUser& user) = 0;
};

enum class HostEditMode { Add, Modify };

// What the host dialog `PcEdit` collects.
struct HostEditValues {
  QString host, note;
  bool isDefault = false;
};

// The host list `PCset` stores what the host dialog `PcEdit` collected.
using HostEditTarget = edits::Target<HostEditValues, HostEditMode>;
using HostEditDialog = edits::Dialog<HostEditValues, HostEditMode>;

// What the log search `RziSea` collects; empty texts and an unticked date box do not filter.
struct LogFilters {
  QString operatorName, object, action, number;
  bool dated = false;
  QDate from, to;
};

// The log list `RziG`: searches with what `RziSea` collected.
class LogSearchTarget {
public:
  virtual ~LogSearchTarget() = default;
  virtual void SeaRZ(const LogFilters& filters) = 0;
};

// The log search `RziSea` as the list reaches it: the user names to offer, and whom to hand the
// filters to.
class LogSearchDialog {
public:
  virtual ~LogSearchDialog() = default;
  virtual void openFor(LogSearchTarget* caller, const QStringList& users) = 0;
};

// A logged-in user as the message centre lists him: the ID of his online row and its text
// (user name, "　来自　", computer name).
struct OnlineUser {
  int id = 0;
  QString text;
};

enum class BulletinMode { Read, Write };

// The bulletin window `Xxedit`: reading one bulletin, or writing and deleting them.
class BulletinWindow {
public:
  virtual ~BulletinWindow() = default;
  virtual void openFor(BulletinMode mode, int bulletinId) = 0;
};

// The short-message window `Gsxxdxx`: from this login to a chosen online user.
class MessageWindow {
public:
  virtual ~MessageWindow() = default;
  virtual void openFor(const OnlineUser& sender, const OnlineUser& recipient) = 0;
};
