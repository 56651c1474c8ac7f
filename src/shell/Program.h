// Program-wide state: the program's folders, the active configuration and its project file
// paths, the remembered device address, the language and the option flags.
#pragma once

#include <QSize>
#include <QString>
#include <array>

namespace quorvel {

// Project files of a configuration, in the order of their paths.
enum class ProjectFile {
    ParGen,
    LoRaWAN_SetAccess,
    SNMP_Manager,
    ModbusM_SetAccess,
    M_Bus,
    ModbusTCPM_SetAccess,
    CAN_Rec_Frames,
    CAN_Send_Frames,
    SDO_Server_CANopen,
    SDO_Client_CANopen,
    PDO_CANopen,
    DNETM_Net,
    DNETM_DefOff,
    J1939_Rec_Frames,
    J1939_Send_Frames,
    NMEA_Rec_Frames,
    NMEA_Send_Frames,
    DMX_Default_Values,
    KNX_SetAccess,
    BACnet_Slave_SetAccess,
    BACnet_Master_Access,
    EtherNetIP_Master_Rules,
    IEC_61850_Client,
    TLS_Known_Cert,
    IEC61850_Variables,
    MQTT_Set_Topic,
    OPC_UA_Client,
    OPC_UA_Server,
    S7_Protocol,
    SNMP_Trap,
};
inline constexpr int kProjectFileCount = 30;
// File name of each project file inside a configuration folder.
[[nodiscard]] const char* projectFileName(ProjectFile file);

struct Program {
    QString programFolder;
    QString masterFolder;
    QString projectsFolder;
    QString languageFolder;

    QString configurationName;    // empty: no configuration active
    QString configurationFolder;  // PROJECTS/<name>, or empty
    std::array<QString, kProjectFileCount> projectFiles;

    QString lastIpAddress = QStringLiteral("192.168.2.205");
    QString language = QStringLiteral("English");
    bool enable_internet = false;
    bool enable_update = false;
    bool enable_jump_field_tables = false;
    bool Double_Click_Auto_Size = false;
    int updateOption = 0;  // 0 firmware and configuration, 1 firmware, 2 configuration
    bool readBack = true;
    bool versionCheckRunning = false;  // a version query waits for the server (one at a time)
    // The client sizes the user left the access-table windows at; empty: the window's own size.
    QSize loRaAccessSize;
    QSize snmpManagerAccessSize;

    [[nodiscard]] bool hasConfiguration() const { return !configurationFolder.isEmpty(); }
    [[nodiscard]] const QString& file(ProjectFile f) const { return projectFiles[static_cast<int>(f)]; }
    // The folder of the bank files of the active configuration.
    [[nodiscard]] QString binFolder() const;

    // Recomputes the project file paths from the active configuration folder (all empty when
    // no configuration is active).
    void Set_Files();
    // Makes `name` the active configuration (empty: none) and recomputes the paths.
    void setConfiguration(const QString& name);
};

// Where the program folder comes from.
enum class ProgramFolderSource {
    Environment,  // QUORVEL_HOME
    Portable,     // the executable's own folder, which holds Quorvel.xml or a LANGUAGE folder
    PerUser,      // the user's data folder (~/.local/share/Quorvel), seeded from the installed data
};
struct ProgramFolderChoice {
    QString path;
    ProgramFolderSource source = ProgramFolderSource::PerUser;
};
// How the source is shown to the user (About window, quorvel-cli --version).
[[nodiscard]] QString programFolderSourceName(ProgramFolderSource source);

// The program folder rule, given the executable's folder: QUORVEL_HOME when set; else that folder
// when it holds Quorvel.xml or a LANGUAGE folder (a portable copy); else the per-user data folder.
// Creates nothing.
[[nodiscard]] ProgramFolderChoice chooseProgramFolder(const QString& executableFolder);
// The data shipped with an installed program (<prefix>/share/quorvel), found from <prefix>/bin.
[[nodiscard]] QString installedDataFolder(const QString& executableFolder);
// The user guide shipped in the installed data folder (the build puts one in <build>/share too).
[[nodiscard]] QString userGuidePath(const QString& executableFolder);
// The program folder of this process by the rule above. A per-user folder is created when
// missing and filled from the installed data folder (seedProgramFolder).
[[nodiscard]] QString findProgramFolder();
// Sets the four folders from the program folder and, when `create` is set, creates MASTER,
// PROJECTS and LANGUAGE when missing (one level each: the program folder exists).
void setupFolders(Program& program, const QString& programFolder, bool create = true);

}  // namespace quorvel
