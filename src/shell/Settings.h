// The program settings file Quorvel.xml in the program folder.
#pragma once

#include <QString>
#include <optional>

#include "shell/Program.h"

namespace quorvel {

[[nodiscard]] QString settingsPath(const Program& program);

// Reads Quorvel.xml into the program state. A missing or broken file, or a missing value,
// gives that value's default; the flags are on only for the exact text "1".
void Load_Settings(Program& program);

// Writes Quorvel.xml from the program state, replacing the old file atomically.
// Returns the system's reason when the file cannot be written.
[[nodiscard]] std::optional<QString> Save_Setting(const Program& program);

}  // namespace quorvel
