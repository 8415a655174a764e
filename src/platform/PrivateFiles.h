#pragma once
// What the program writes to disk is its owner's alone: folders it makes for itself are 0700,
// files it writes are 0600, and nothing is ever written through a symbolic link.
#include <QByteArray>
#include <QString>

namespace files {

// A system error number as a person reads it: what it means in Chinese words, then the system's own
// text, e.g. "没有权限（Permission denied）".
QString systemReason(int error);

// Why a write of the file `path` failed, as a person reads it: a disk without room names the
// folder ("磁盘空间不足"), a file past the system's limit on size names the file ("文件超过系统允许
// 的大小"), any other error is told as "无法写入 <path>：<reason>". The system's own text follows.
QString writeFailure(const QString& path, int error);
// Whether an error number says that a write found no room: a full disk or quota, or the size limit.
bool noRoom(int error);

// Writes all of `data` to `fd`; false with errno set when the system refuses a part.
bool writeAll(int fd, const QByteArray& data);

// Creates a new file in `folder` named `stem` and a random tail, mode 0600, never through a link,
// and returns its descriptor (open for writing) with its path in `path`; -1 with errno set.
int createFresh(const QString& folder, const QString& stem, QString& path);

// Writes `data` as the whole of a new file made by createFresh() and makes it durable; its path in
// `path`. Returns an empty string or writeFailure() naming `toldAs`; a file that could not be written
// whole is removed and `path` left empty.
QString writeFresh(const QString& folder, const QString& stem, const QByteArray& data, QString& path, const QString& toldAs);

// Copies the file `from` to the new file `to` (mode 0600, never through a link), durable. Returns
// an empty string or the reason, naming `to`'s folder when the disk has no room; a copy cut short is
// removed.
QString copyFile(const QString& from, const QString& to);

// Makes the folder (with any missing parents) and leaves it readable by its owner only; an
// existing folder is tightened too. Returns an empty string or the reason, in Chinese.
QString makePrivateFolder(const QString& path);

// Before a database file is opened: a missing one is created empty with mode 0600 (when
// `create`), an existing one and its journals (-wal, -shm, -journal) are set to 0600 by path,
// never opened, so the locks of connections this process already holds stay in place. A link in
// place of any of them is refused. Returns an empty string or the reason.
QString prepareDatabaseFile(const QString& path, bool create);

// Writes `data` as the file `path`, mode 0600, never through a link. An existing regular file is
// replaced only when `replace` (the user chose that name in a save dialog); otherwise an existing
// name is refused. Nothing is left half-written. Returns an empty string or the reason.
QString writePrivateFile(const QString& path, const QByteArray& data, bool replace);

}  // namespace files
