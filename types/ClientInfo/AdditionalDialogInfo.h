/*
 * Keeps a dialog's two numbers, its flag and its description private behind getters and setters,
 * with one event that carries the name of the property just set. Handlers tell the properties
 * apart by that text.
 */
#pragma once

#include "platform/core/Event.h"
#include "types/ClientInfo/DialogDescriptionObject/DialogDescription.h"

#include <memory>

namespace Corvane::Types::ClientInfo {

// A further server-driven dialog; not part of the JSON answer.
class AdditionalDialogInfo {
public:
    Platform::Event<QString> PropertyChanged;

    qint32 AdditionalDlg() const { return additionalDlg; }
    void setAdditionalDlg(qint32 value);
    qint32 ClassOfDlg() const { return classOfDlg; }
    void setClassOfDlg(qint32 value);
    bool IgnoreDontShow() const { return ignoreDontShow; }
    void setIgnoreDontShow(bool value);
    // Gives a reference to the held pointer, which is null until a description is set; copy the
    // pointer to keep a description past the next set.
    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& DialogDescription() const
    {
        return dialogDescription;
    }
    void
    setDialogDescription(const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value);

private:
    qint32 additionalDlg = 0;
    qint32 classOfDlg = 0;
    bool ignoreDontShow = false;
    std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription> dialogDescription;
};

} // namespace Corvane::Types::ClientInfo
