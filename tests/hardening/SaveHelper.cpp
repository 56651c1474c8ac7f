// Writes one of the program's files with the program's own save function, so the write-fault
// tests can run that save in a process of its own (under a file-size limit, on a full disk):
//
//     hardening_save KIND SOURCE TARGET
//
// KIND is settings, pargen, lora or snmp. The content written is SOURCE as the program reads it
// (for settings: a configuration name, SOURCE unused). Exit 0 when written; 1 with the reason on
// stderr when not; 2 for wrong arguments.
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

#include "access/LoRaAccessTable.h"
#include "access/SnmpManagerTable.h"
#include "shell/Program.h"
#include "shell/Settings.h"
#include "pargen/ParGenRecord.h"

using namespace quorvel;

namespace {

std::optional<QString> saveSettings(const QString&, const QString& target) {
    Program program;
    setupFolders(program, QFileInfo(target).path(), false);
    program.configurationName = QStringLiteral("Example");
    return Save_Setting(program);
}

std::optional<QString> saveGeneral(const QString& source, const QString& target) {
    return saveParGen(editorValues(loadParGen(source)), target);
}

std::optional<QString> saveLoRa(const QString& source, const QString& target) {
    GridTable uplink = makeLoRaUplinkTable();
    GridTable downlink = makeLoRaDownlinkTable();
    (void)loadLoRaAccess(source, uplink, downlink);
    return saveLoRaAccess(target, uplink, downlink);
}

std::optional<QString> saveSnmp(const QString& source, const QString& target) {
    GridTable table = makeSnmpManagerTable();
    (void)loadSnmpManager(source, table);
    return saveSnmpManager(target, table);
}

struct Kind {
    const char* name;
    std::optional<QString> (*save)(const QString& source, const QString& target);
};
constexpr Kind kKinds[] = {
    {"settings", saveSettings},
    {"pargen", saveGeneral},
    {"lora", saveLoRa},
    {"snmp", saveSnmp},
};

}  // namespace

int main(int argc, char** argv) {
    QTextStream err(stderr);
    if (argc == 4) {
        for (const Kind& kind : kKinds) {
            if (std::strcmp(argv[1], kind.name) != 0) continue;
            const auto reason = kind.save(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
            if (!reason) return 0;
            err << *reason << '\n';
            return 1;
        }
    }
    err << "usage: hardening_save settings|pargen|lora|snmp SOURCE TARGET\n";
    return 2;
}
