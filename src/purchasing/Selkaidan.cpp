/*
 * Sets up the settlement chooser; widths go by position, so a 0 keeps the place of a column
 * without width.
 */
#include "purchasing/Selkaidan.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(Selkaidan, Forms::Kind::Dialog)

Selkaidan::Selkaidan()
    : SettlementChooser({QStringLiteral("Selkaidan"),
                         QStringLiteral("选择开单"),
                         {},   // the index's own column names
                         {1000, 800, 1800, 0, 1000, 0, 0, 0, 0, 800, 800, 800, 0, 0, 0, 0}}) {}
