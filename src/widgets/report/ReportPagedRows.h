#pragma once
// Year-long lists read as the grid scrolls to them share their work table with later builds: a
// build into that table first reads what the lists shown from it have not read yet, so no grid
// shows another build's rows.
#include <QString>

class QueryModel;

namespace pagedrows {

void track(const QString& table, QueryModel* rows);   // rows shown from `table`, not read to the end
// A window rebuilding its own rows skips them (`except`): they are replaced, or, when the rebuild
// fails, go on as they were.
void readRestOf(const QString& table, QueryModel* except = nullptr);

}  // namespace pagedrows
