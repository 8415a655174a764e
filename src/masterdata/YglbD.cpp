/*
 * Sets up the shared lookup list for the table yglb.
 */
#include "masterdata/YglbD.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(YglbD, Forms::Kind::Child)

YglbD::YglbD() : lookups::LookupList(QStringLiteral("yglb"), QStringLiteral("职员类别"), QStringLiteral("员工---类别")) {}
