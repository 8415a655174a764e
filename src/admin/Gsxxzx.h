#pragma once
// The message centre: the narrow panel beside the child windows that lists who is logged in and
// the company bulletins, logs another user off, opens the bulletin and short-message windows, and
// polls this login's own online row: a message waiting there is shown, and when another user
// removes the row, the program ends.
#include <QList>
#include <QPoint>
#include <QVariantList>
#include <optional>

#include "admin/AdminProtocols.h"
#include "core/MessageCentre.h"
#include "widgets/form/Form.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimer;

class Gsxxzx : public Form, public MessageCentre {
  Q_OBJECT
public:
  Gsxxzx();

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void setOnline(int id, const QString& text) override;

  void Timer1_Timer();
  void MSHFlexGrid2_Click(int row);   // chooses an online user
  void MSHFlexGrid1_Click(int row);   // reads a bulletin
  void Command1_Click();   // "关闭": hide; the poll goes on
  void Command2_Click();   // "终止用户"
  void Label3_Click();     // "发布"
  void Label4_Click();     // "短消息"

  const OnlineUser& own() const { return own_; }
  const OnlineUser& chosen() const { return chosen_; }
  QTimer* timer() const { return Timer1; }
  // A poll has been sent and its answer not yet shown (PostgreSQL only: SQLite reads at once).
  bool polling() const { return polling_; }

protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  // Reads the online rows (with their mailboxes) and the bulletins' titles in one statement,
  // without holding up the window while the server answers; shows them once they have come.
  void poll();
  void showPoll(const QList<QVariantList>& rows, int sentFor);
  void showOnlineList(const QList<OnlineUser>& users);
  void refreshOnlineList(bool tell = false);
  void showWaitingMessage(const std::optional<QString>& box);

  OnlineUser own_;      // this login's online row
  OnlineUser chosen_;   // the user chosen in the online list
  QList<OnlineUser> online_;
  QList<int> bulletinIds_;
  QPoint pressedAt_;
  bool polling_ = false;
  bool again_ = false;   // the own row changed while a poll was on its way: poll once more

  QLineEdit* Text6;         // the chosen user's text
  QListWidget* MSHFlexGrid2;
  QTableWidget* MSHFlexGrid1;
  QPushButton* Label3;
  QPushButton* Label4;
  QPushButton* Command1;
  QPushButton* Command2;
  QTimer* Timer1;
};
