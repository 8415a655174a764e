#pragma once
// The report builds in the harness: business lines of today in every document line table and
// ledger, and the build of a registered report over them.
#include "harness/Harness.h"

namespace harness {

// `count` lines of today in every business line table and ledger, line i (from `first` on) with a
// number of its own and goods G1 to G4 in turn, each line once for the customer 东方机械 and once
// for 华丰五金 (a report of handed-over keys is opened for the supplier).
void seedReportLines(Session& s, int first = 0, int count = 1);

// The harness's action of the report's build over one line per table, in a window that shows the
// rows of a clean build already: a failed rebuild must keep them.
Action reportBuildOf(const QString& report);

}  // namespace harness
