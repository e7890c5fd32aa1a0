/*
 * Each setter stores its value and then raises PropertyChanged with the matching getter's name;
 * nothing is compared, so setting the same value again raises again.
 */
#include "types/ClientInfo/AdditionalDialogInfo.h"

namespace Corvane::Types::ClientInfo {

void AdditionalDialogInfo::setAdditionalDlg(qint32 value)
{
    additionalDlg = value;
    PropertyChanged.raise(QStringLiteral("AdditionalDlg"));
}

void AdditionalDialogInfo::setClassOfDlg(qint32 value)
{
    classOfDlg = value;
    PropertyChanged.raise(QStringLiteral("ClassOfDlg"));
}

void AdditionalDialogInfo::setIgnoreDontShow(bool value)
{
    ignoreDontShow = value;
    PropertyChanged.raise(QStringLiteral("IgnoreDontShow"));
}

void AdditionalDialogInfo::setDialogDescription(
    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value)
{
    // Shares the caller's description instead of copying it, so a later change inside it raises
    // nothing here.
    dialogDescription = value;
    PropertyChanged.raise(QStringLiteral("DialogDescription"));
}

} // namespace Corvane::Types::ClientInfo
