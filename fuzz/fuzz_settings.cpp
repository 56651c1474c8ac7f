// The settings file Quorvel.xml.
#include "app/Program.h"
#include "app/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorvel::fuzz::ensureApplication();
    quorvel::Program program;
    quorvel::setupFolders(program, quorvel::fuzz::scratchFolder(), false);
    quorvel::fuzz::writeScratch(QStringLiteral("Quorvel.xml"), QByteArray(reinterpret_cast<const char*>(data),
                                                                          static_cast<qsizetype>(size)));
    quorvel::Load_Settings(program);
    return 0;
}
