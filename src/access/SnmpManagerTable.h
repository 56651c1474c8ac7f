// The SNMP manager access table: its 22 columns, the file SNMP_Manager.xml and the check run
// before it is saved (row tests, duplicate requests, room in the device's string pool).
#pragma once

#include <optional>

#include "access/AccessGrid.h"
#include "access/LoRaAccessTable.h"

namespace quorvel {

namespace snmp_manager {
inline constexpr int kDataRows = 512;
inline constexpr int kKeyColumn = 2;  // IP Address
inline constexpr int kPositionColumn = 12;
inline constexpr int kPositionCount = 1440;
// Bytes of the device's string area, its leading zero byte included.
inline constexpr int kStringPoolLimit = 47104;
// Columns by meaning.
enum Column {
    Enable = 1,
    IP_Address,
    Version,
    Community_String,
    OID,
    Type,
    Mode,
    On_Change,
    On_Command,
    On_Timer,
    Time,
    Position,
    Number_Bytes,
    ConvertFrom,
    Cancel,
    User,
    Auth_Pass,
    Priv_Pass,
    Security_Level,
    Auth_Mode,
    Priv_Mode,
    Mnemonic,
};
}  // namespace snmp_manager

[[nodiscard]] const std::vector<GridColumn>& snmpManagerColumns();
// An empty table of 512 rows, column N counting from 1.
[[nodiscard]] GridTable makeSnmpManagerTable();

// Fills the reset table from SNMP_Manager.xml, one row per child element of the root.
[[nodiscard]] TableLoad loadSnmpManager(const QString& path, GridTable& table);
[[nodiscard]] QByteArray serializeSnmpManager(const GridTable& table);
[[nodiscard]] std::optional<QString> saveSnmpManager(const QString& path, const GridTable& table);

// The check run before saving: the row tests of every enabled entry, then duplicate requests
// (same IP address, version and OID), then the string pool total.
[[nodiscard]] CheckResult checkSnmpManager(const GridTable& table, const StringTable& texts);

// The same check on the file as saved (loaded as the window would load it).
[[nodiscard]] CheckResult checkSnmpManagerFile(const QString& path, const StringTable& texts);

}  // namespace quorvel
