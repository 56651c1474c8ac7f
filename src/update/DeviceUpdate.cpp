/*
 * Prepares an update in three stages, and the first that fails decides the status and message: the
 * payload check of the ParGen and LoRaWAN access files, the bank build that also reads the SNMP
 * manager file, and the writing of the bank files.
 */
#include "update/DeviceUpdate.h"

#include "image/ConfigCheck.h"
#include "image/Image.h"
#include "text/StringTable.h"

namespace quorvel {

UpdatePreparation prepareDeviceUpdate(const Program& program, const StringTable& texts) {
    const QString& parGen = program.file(ProjectFile::ParGen);
    const QString& loraAccess = program.file(ProjectFile::LoRaWAN_SetAccess);
    if (const CheckResult payload = checkPayload(parGen, loraAccess, texts); !payload.passed) {
        return {payload.unreadable ? PreparationStatus::NotWellFormed : PreparationStatus::Refused,
                payload.message};
    }
    Image image;
    const BuildResult built = image.Build_Banks(parGen, program.file(ProjectFile::SNMP_Manager), loraAccess);
    if (!built.ok()) {
        return {built.status == BuildStatus::NotWellFormed ? PreparationStatus::NotWellFormed
                                                           : PreparationStatus::Refused,
                buildErrorText(built, texts)};
    }
    if (const std::optional<QString> reason = image.Write_Bank_Files(program.binFolder())) {
        return {PreparationStatus::NotWritten, *reason};
    }
    // An empty result is Ready with no message.
    return {};
}

}  // namespace quorvel
