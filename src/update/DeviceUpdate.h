// The first half of a device update, shared by the main window and quorvel-cli: the payload
// check, then both banks built and written into the configuration's bin folder.
#pragma once

#include <QString>

#include "shell/Program.h"

namespace quorvel {

class StringTable;

enum class PreparationStatus {
    Ready,          // both bank files written
    Refused,        // payload check (text 30), too many rows or too many SNMP texts
    NotWellFormed,  // a project file is not well-formed XML (file, line, column)
    NotWritten,     // a bank file cannot be written (the system's reason)
};

struct UpdatePreparation {
    PreparationStatus status = PreparationStatus::Ready;
    QString message;  // what the user is told when not ready
    [[nodiscard]] bool ready() const { return status == PreparationStatus::Ready; }
};

// Checks the active configuration and writes bin/bank1.bin and bin/bank2.bin. Nothing is
// written unless the check and the build succeed.
[[nodiscard]] UpdatePreparation prepareDeviceUpdate(const Program& program, const StringTable& texts);

}  // namespace quorvel
