// The image build from three arbitrary project files (input: ParGen.xml, SNMP_Manager.xml and
// LoRaWAN_SetAccess.xml separated by the byte 0x01): the payload check, the encoder, and the
// dump of what it built.
#include "fuzz/FuzzSupport.h"
#include "image/ConfigCheck.h"
#include "image/Image.h"
#include "image/ImageDump.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QList<QByteArray> parts = fuzz::splitInput(data, size, 3);
    const QString parGen = fuzz::writeScratch(QStringLiteral("ParGen.xml"), parts[0]);
    const QString snmp = fuzz::writeScratch(QStringLiteral("SNMP_Manager.xml"), parts[1]);
    const QString lora = fuzz::writeScratch(QStringLiteral("LoRaWAN_SetAccess.xml"), parts[2]);

    std::optional<xml::LoadError> broken;
    (void)Check_Config_LoraWAN(parGen, lora, &broken);

    Image image;
    const BuildResult built = image.Build_Banks(parGen, snmp, lora);
    if (!built.ok()) {
        fuzz::require(!buildErrorText(built, fuzz::englishTexts()).isEmpty());
        fuzz::require(image.bank1().isEmpty() && image.bank2().isEmpty());
        return 0;
    }
    fuzz::require(image.bank1().size() == image::kBank1Size);
    fuzz::require(image.bank2().size() >= image::kBank2MinSize &&
                  image.bank2().size() <= image::kBankBufferSize);
    fuzz::require(!Dump_Banks(image.bank1(), image.bank2()).isEmpty());
    return 0;
}
