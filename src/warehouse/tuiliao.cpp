/*
 * Sets up the material return as a variant of the shared material document. The descriptor holds
 * its texts and choices, the constructor turns them into settings for the base class, and the
 * registration adds the command and the layout for its print. It has no steps of its own beyond
 * that.
 */
#include "warehouse/tuiliao.h"

#include "platform/Report.h"
#include "warehouse/MaterialService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"

const MaterialDescriptor& tuiliao::descriptor() {
  // Matched by position to MaterialDescriptor's members, as in the requisition.
  static const MaterialDescriptor d{&material::returnKind(),
                                    QStringLiteral("-- 退料单 --"),
                                    QStringLiteral("退料单"),
                                    QStringLiteral("已往退料单"),
                                    QStringLiteral("退料单"),
                                    QStringLiteral("退料仓:"),
                                    QStringLiteral("退料人:"),
                                    QStringLiteral("   退 料 部 门"),
                                    QStringLiteral("退料部门:"),
                                    QStringLiteral("TL"),
                                    PickerGoods::MaterialsAndSemiFinished,
                                    QStringLiteral("DataReport4")};
  return d;
}

tuiliao::tuiliao() : MaterialDocument(settingsOf(descriptor())) {}

// The registration builds its settings from the same descriptor as the constructor, so a change
// there reaches both.
LORVAN_DOCUMENT(tuiliao, MaterialDocument::settingsOf(tuiliao::descriptor())) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Ctuiliao"), QStringLiteral("CtuiliaoA")));
  // DataReport4 must stay equal to the name in the descriptor, and Ctuiliao to the command added
  // above.
  dataenv::addLayout(QStringLiteral("DataReport4"), QStringLiteral("Ctuiliao"), [] {
    return materialPrint(QStringLiteral("DataReport4"), QStringLiteral("退料报表"), QStringLiteral("退料单"),
                         {{QStringLiteral("退进仓:"), QStringLiteral("退进仓"), 0},
                          {QStringLiteral("退料部门:"), QStringLiteral("退料部门"), 0},
                          {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                         {{QStringLiteral("退料人:"), QStringLiteral("退料人"), 0},
                          {QStringLiteral("开单:"), QStringLiteral("admin"), 0}});
  });
}
