/*
 * Turns the active configuration into file paths and decides where the program folder is.
 * findProgramFolder picks the folder with chooseProgramFolder and, for the per-user case only,
 * fills it through seedProgramFolder. setupFolders then derives MASTER, PROJECTS and LANGUAGE from
 * that folder. setConfiguration builds the configuration folder from projectsFolder, so
 * setupFolders must run before it. Set_Files then rebuilds every project file path from that
 * folder.
 */
#include "shell/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "shell/ProgramSeed.h"

namespace quorvel {

namespace {

// Entry i is the file of the ProjectFile with value i, so this order must follow the enum. For
// example, M_Bus has value 4 and maps to "M_Bus.xml".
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
    // A folder such as ".../PROJECTS/Site" gives ".../PROJECTS/Site/bin". With no configuration
    // the result is empty, not "/bin".
    return configurationFolder.isEmpty() ? QString() : configurationFolder + QStringLiteral("/bin");
}

void Program::Set_Files() {
    for (int i = 0; i < kProjectFileCount; ++i) {
        // Every slot is rewritten, so paths left over from the previous configuration never
        // survive a change, and all of them become empty when no configuration is active.
        projectFiles[i] = configurationFolder.isEmpty()
                              ? QString()
                              : configurationFolder + u'/' + QString::fromLatin1(kProjectFileNames[i]);
    }
}

void Program::setConfiguration(const QString& name) {
    configurationName = name;
    // With projectsFolder "/p/PROJECTS" and name "A", this gives "/p/PROJECTS/A", and Set_Files
    // then yields "/p/PROJECTS/A/ParGen.xml" and so on.
    configurationFolder = name.isEmpty() ? QString() : projectsFolder + u'/' + name;
    Set_Files();
}

QString programFolderSourceName(ProgramFolderSource source) {
    struct Name {
        ProgramFolderSource source;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {ProgramFolderSource::Environment, "set by QUORVEL_HOME"},
        {ProgramFolderSource::Portable, "the program's own folder"},
        {ProgramFolderSource::PerUser, "the user's data folder"},
    };
    // A source missing from the table gives an empty string.
    for (const Name& n : kNames) {
        if (n.source == source) return QString::fromLatin1(n.name);
    }
    return {};
}

ProgramFolderChoice chooseProgramFolder(const QString& executableFolder) {
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    // The variable wins even when the folder does not exist. A relative value is made absolute
    // against the current directory.
    if (!home.isEmpty()) return {QDir(home).absolutePath(), ProgramFolderSource::Environment};
    const QDir own(executableFolder);
    // Either marker is enough: a settings file that is a regular file, or a LANGUAGE entry that is
    // a directory.
    if (QFileInfo(own.filePath(QStringLiteral("Quorvel.xml"))).isFile() ||
        QFileInfo(own.filePath(QStringLiteral("LANGUAGE"))).isDir()) {
        return {QDir::cleanPath(own.absolutePath()), ProgramFolderSource::Portable};
    }
    // The same folder for the program and quorvel-cli, whatever name the process runs under:
    // the generic data folder plus the application's name, as Qt's per-application folder is.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {QDir::cleanPath(data + QStringLiteral("/Quorvel")), ProgramFolderSource::PerUser};
}

QString installedDataFolder(const QString& executableFolder) {
    // "/usr/bin" becomes "/usr/share/quorvel" once cleanPath removes the "..".
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/quorvel"));
}

QString userGuidePath(const QString& executableFolder) {
    return installedDataFolder(executableFolder) + QStringLiteral("/doc/user-guide.html");
}

QString findProgramFolder() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const ProgramFolderChoice choice = chooseProgramFolder(executableFolder);
    // Only a per-user folder is seeded. The environment and portable folders are used exactly as
    // found.
    if (choice.source == ProgramFolderSource::PerUser) {
        // A folder that cannot be filled shows at once and is reported where it matters: the
        // windows fall back to the built-in English texts and saving the settings gives the reason.
        (void)seedProgramFolder(choice.path, installedDataFolder(executableFolder));
    }
    return choice.path;
}

void setupFolders(Program& program, const QString& programFolder, bool create) {
    program.programFolder = QDir::cleanPath(programFolder);
    program.masterFolder = program.programFolder + QStringLiteral("/MASTER");
    program.projectsFolder = program.programFolder + QStringLiteral("/PROJECTS");
    program.languageFolder = program.programFolder + QStringLiteral("/LANGUAGE");
    // Without `create` only the paths are set, so a caller can compute them without touching the
    // disk.
    if (!create) return;
    QDir dir(program.programFolder);
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        // mkdir makes a single level, so this relies on the program folder already existing.
        if (!dir.exists(QString::fromLatin1(sub))) dir.mkdir(QString::fromLatin1(sub));
    }
}

}  // namespace quorvel
