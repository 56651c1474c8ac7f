// LoRaWAN_SetAccess.xml with the ParGen.xml it depends on (input: the two files separated by
// the byte 0x01): the grid load, the window's check on the files, the payload check, and the
// save, which must read back into the same entries.
#include "access/LoRaAccessTable.h"
#include "fuzz/FuzzSupport.h"
#include "image/ConfigCheck.h"

using namespace quorvel;

namespace {

void requireSameEntries(const GridTable& a, const GridTable& b) {
    fuzz::require(a.tableEnd() == b.tableEnd());
    for (int r = 1; r < a.tableEnd(); ++r) fuzz::require(a.rowTexts(r) == b.rowTexts(r));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const StringTable& texts = fuzz::englishTexts();
    const QList<QByteArray> parts = fuzz::splitInput(data, size, 2);
    const QString parGen = fuzz::writeScratch(QStringLiteral("ParGen.xml"), parts[0]);
    const QString access = fuzz::writeScratch(QStringLiteral("LoRaWAN_SetAccess.xml"), parts[1]);

    const CheckResult check = checkLoRaAccessFiles(parGen, access, texts);
    fuzz::require(check.passed == check.message.isEmpty());
    std::optional<xml::LoadError> broken;
    if (!Check_Config_LoraWAN(parGen, access, &broken) && broken) {
        fuzz::require(!broken->message().isEmpty());
    }

    const LoRaPayloadSettings settings = readLoRaPayloadSettings(parGen);
    GridTable uplink = makeLoRaUplinkTable(settings.FPortFixed);
    GridTable downlink = makeLoRaDownlinkTable(settings.FPortFixed);
    const TableLoad load = loadLoRaAccess(access, uplink, downlink);
    if (load.status != xml::LoadStatus::Loaded) return 0;

    const QString saved = fuzz::scratchFolder() + QStringLiteral("/LoRaWAN_SetAccess-saved.xml");
    fuzz::require(!saveLoRaAccess(saved, uplink, downlink).has_value());
    GridTable uplinkBack = makeLoRaUplinkTable(settings.FPortFixed);
    GridTable downlinkBack = makeLoRaDownlinkTable(settings.FPortFixed);
    const TableLoad back = loadLoRaAccess(saved, uplinkBack, downlinkBack);
    fuzz::require(back.status == xml::LoadStatus::Loaded && back.rowsNotLoaded == 0);
    requireSameEntries(uplink, uplinkBack);
    requireSameEntries(downlink, downlinkBack);
    return 0;
}
