// The updater's job file Ethernet_Update.xml: the device address, the fixed ports and codes,
// and one operation per file to send (firmware, bank 1, bank 2) by the chosen update option.
#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <pugixml.hpp>

#include "shell/Program.h"

namespace quorvel {

// Update options, by their index in the dialog's list.
enum class UpdateOption { FirmwareAndConfiguration = 0, Firmware = 1, Configuration = 2 };

struct UpdateJob {
    QString deviceAddress;  // written as typed
    int updateOption = 0;   // list index; anything else counts as firmware and configuration
    bool readBack = true;
};

// How long the configurator waits for the updater before it stops waiting (the updater then
// goes on by itself).
inline constexpr std::chrono::milliseconds kUpdaterLimit{150000};

// Path of the job file: the program folder + "Ethernet_Update.xml".
[[nodiscard]] QString jobFilePath(const Program& program);
// Path of the updater: the program folder + "Ethernet_Update" (".exe" on Windows).
[[nodiscard]] QString updaterPath(const Program& program);

// Path of the firmware image a job sends: the MASTER folder + "Sim58R27.sim", native and absolute.
[[nodiscard]] QString firmwarePath(const Program& program);
// True when the job of this update option (list index) sends the firmware image.
[[nodiscard]] bool sendsFirmware(int updateOption);

// Fills `doc` with the job (whatever it held before is removed). The file names are absolute
// native paths built from the MASTER folder and the active configuration folder.
void buildUpdateJob(pugi::xml_document& doc, const Program& program, const UpdateJob& job);

// Builds the job into `doc` and writes it over the job file. Returns the system's reason when
// the file cannot be written.
[[nodiscard]] std::optional<QString> Compile_XML_Parameter_New_Boot(pugi::xml_document& doc,
                                                                    const Program& program,
                                                                    const UpdateJob& job);

}  // namespace quorvel
