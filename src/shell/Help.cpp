/*
 * Supplies the maker's details as fixed texts and opens the help page, the mail and the site
 * through ui::openExternal. Each opening function first tests that its file or address is there
 * and otherwise returns without a message.
 */
#include "shell/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/Dialogs.h"

namespace maker {
// Neutral texts of our own; a company that deploys lorvan puts its own details here.
QString company() { return QStringLiteral("lorvan 软件开发组"); }
// Being empty, it makes the about box hide its telephone line.
QString phones() { return QString(); }
QString email() { return QStringLiteral("service@lorvan.example.com"); }
QString site() { return QStringLiteral("https://lorvan.example.com/"); }
QString notice() {
  return QStringLiteral(
      "本软件为岱屿企业管理系统（网络版），供购买本软件的企业在其内部使用。"
      "未经许可，不得复制、出售或以其他方式转让本软件。");
}
}  // namespace maker

QString helpPagePath() {
  // Taken from the program's own folder, so the current directory at start makes no difference.
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help.html"));
}

void openHelp() {
  const QString path = helpPagePath();
  if (QFileInfo::exists(path)) ui::openExternal(QUrl::fromLocalFile(path));
}

void openMail() {
  if (!maker::email().isEmpty()) ui::openExternal(QUrl(QStringLiteral("mailto:") + maker::email()));
}

void openMakerSite() {
  if (!maker::site().isEmpty()) ui::openExternal(QUrl(maker::site()));
}
