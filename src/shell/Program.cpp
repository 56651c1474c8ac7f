#include "shell/Program.h"

#include <QCoreApplication>
#include <QDir>

namespace quorvel {

namespace {

constexpr std::array<const char*, kProjectFileCount> kProjectFileNames = {
    "ParGen.xml",
    "LoRaWAN_SetAccess.xml",
    "SNMP_Manager.xml",
    "ModbusM_SetAccess.xml",
    "M_Bus.xml",
    "ModbusTCPM_SetAccess.xml",
    "CAN_Rec_Frames.xml",
    "CAN_Send_Frames.xml",
    "SDO_Server_CANopen.xml",
    "SDO_Client_CANopen.xml",
    "PDO_CANopen.xml",
    "DNETM_Net.xml",
    "DNETM_DefOff.xml",
    "J1939_Rec_Frames.xml",
    "J1939_Send_Frames.xml",
    "NMEA_Rec_Frames.xml",
    "NMEA_Send_Frames.xml",
    "DMX_Default_Values.xml",
    "KNX_SetAccess.xml",
    "BACnet_Slave_SetAccess.xml",
    "BACnet_Master_Access.xml",
    "EtherNetIP_Master_Rules.xml",
    "IEC_61850_Client.xml",
    "TLS_Known_Cert.xml",
    "IEC61850_Variables.xml",
    "MQTT_Set_Topic.xml",
    "OPC_UA_Client.xml",
    "OPC_UA_Server.xml",
    "S7_Protocol.xml",
    "SNMP_Trap.xml",
};

}  // namespace

const char* projectFileName(ProjectFile file) { return kProjectFileNames[static_cast<int>(file)]; }

QString Program::binFolder() const {
    return configurationFolder.isEmpty() ? QString() : configurationFolder + QStringLiteral("/bin");
}

void Program::Set_Files() {
    for (int i = 0; i < kProjectFileCount; ++i) {
        projectFiles[i] = configurationFolder.isEmpty()
                              ? QString()
                              : configurationFolder + u'/' + QString::fromLatin1(kProjectFileNames[i]);
    }
}

void Program::setConfiguration(const QString& name) {
    configurationName = name;
    configurationFolder = name.isEmpty() ? QString() : projectsFolder + u'/' + name;
    Set_Files();
}

QString findProgramFolder() {
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void setupFolders(Program& program, const QString& programFolder, bool create) {
    program.programFolder = QDir::cleanPath(programFolder);
    program.masterFolder = program.programFolder + QStringLiteral("/MASTER");
    program.projectsFolder = program.programFolder + QStringLiteral("/PROJECTS");
    program.languageFolder = program.programFolder + QStringLiteral("/LANGUAGE");
    if (!create) return;
    QDir dir(program.programFolder);
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        if (!dir.exists(QString::fromLatin1(sub))) dir.mkdir(QString::fromLatin1(sub));
    }
}

}  // namespace quorvel
