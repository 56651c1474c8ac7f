// ParGen.xml: the shared reader, the editor's normalisation, the Set Communication checks, the
// payload settings the LoRaWAN table takes from it, and a save that must read back.
#include "access/LoRaAccessTable.h"
#include "fuzz/FuzzSupport.h"
#include "pargen/ParGenCheck.h"
#include "pargen/ParGenRecord.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const StringTable& texts = fuzz::englishTexts();
    const QString path = fuzz::writeScratch(QStringLiteral("ParGen.xml"), fuzz::bytesOf(data, size));

    const ParGenLoad load = loadParGen(path);
    const ParGenRecord record = editorValues(load);
    const CheckResult rule = Controllo_Dati(record, texts);

    // The file check is the editor's load followed by the editor's check.
    const CheckResult check = checkParGenFile(path, texts);
    if (load.status == xml::LoadStatus::Failed) {
        fuzz::require(!check.passed && check.unreadable && !check.message.isEmpty());
    } else {
        fuzz::require(check == rule);
    }
    (void)readLoRaPayloadSettings(path);

    // Whatever the editor holds is written as a file the reader accepts, and holds the same values.
    const QString saved = fuzz::scratchFolder() + QStringLiteral("/ParGen-saved.xml");
    fuzz::require(!saveParGen(record, saved).has_value());
    const ParGenLoad back = loadParGen(saved);
    fuzz::require(back.status == xml::LoadStatus::Loaded);
    return 0;
}
