#pragma once
// The installer's one window: no title bar, our own picture behind a few text buttons that
// install the database server, install lorvan's databases and start the client setup, open the
// read-me page, or quit. Moved by dragging its background.
#include <QPixmap>
#include <QWidget>

#include "launcher/Install.h"

class QLabel;

class Setup_ : public QWidget {
  Q_OBJECT
public:
  explicit Setup_(const install::Medium& medium, QWidget* parent = nullptr);

  void Js_Click();       // 安装数据库
  void Js1_Click();      // 安装软件
  void Js2_Click();      // 安装客户端 (the last part of 安装软件)
  void Js3_Click();      // 帮助
  void Label1_Click();   // 退出

  // The hints as the mouse moves over a button or the background.
  void Js_MouseMove();
  void Js1_MouseMove();
  void Js2_MouseMove();
  void Js3_MouseMove();
  void Label1_MouseMove();
  void Form_MouseMove();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void showHint(int marker, const QString& text);
  bool installOne(const install::Database& database);

  install::Medium medium_;
  QPixmap picture_;    // the background, drawn at the window's size
  QPoint pressedAt_;   // where the pointer was pressed, in screen coordinates
  QPoint windowAt_;    // where the window was then
  QLabel* Js1;
  QLabel* Js;
  QLabel* Js3;
  QLabel* Js2;
  QLabel* Label1;
  QLabel* Label4;
  QLabel* Ree;
  QLabel* Label2[3];
};
