#pragma once
// Text that neither a box can show nor both engines store alike: a NUL (libpq ends a value at it),
// the other C0 controls, DEL, the C1 controls and a lone UTF-16 surrogate. Such text is refused
// before anything is written, with one Chinese message, whatever the engine; nothing is cut.
#include <QString>
#include <QStringView>
#include <QVariantList>

namespace textcheck {

// Tab, line feed and carriage return are kept where a box holds several lines (a note box), and
// in the values a statement binds, which may come from one; a one-line box refuses them too.
enum class Lines { Single, Multi };

// The index (in UTF-16 units) of the first character that cannot be saved, or -1.
qsizetype firstUnsavable(QStringView text, Lines lines = Lines::Multi);

// "「客户名称」中含有…"; without a box: "文本中含有…".
QString unsavableMessage(const QString& box = {});

// A server name holding such a character: it cannot be used to connect.
QString unusableHostMessage();

// Throws db::DbError with unsavableMessage() when the text, or any text among the values, holds
// such a character (every line break allowed). Bytes and other values are not text and pass.
void refuseUnsavable(QStringView text);
void refuseUnsavable(const QVariantList& values);

}  // namespace textcheck
