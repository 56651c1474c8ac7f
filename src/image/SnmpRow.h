// One row of SNMP_Manager.xml read exactly as the image encoder reads it, for tools that act on
// the rows as the gateway will (the agent probe): which rows count as enabled, the version,
// credentials and security codes, and the integer defaults of missing or unreadable cells.
#pragma once

#include <QString>
#include <cstdint>
#include <pugixml.hpp>

namespace quorvel {

enum class SnmpAuthProtocol { None, MD5, SHA };
enum class SnmpPrivProtocol { None, DES, AES };
enum class SnmpRequestMode { Get, Set, Trap };

struct SnmpRowReading {
    bool enabled = false;  // isEnabledRow: the encoder skips the row when false
    std::uint32_t ip = 0;  // first field of the dotted address in the most significant byte
    int version = 1;       // 1, 2 or 3 (any other number counts as 3)
    QString oid;
    bool integerType = false;  // Type "Int"; otherwise a string
    SnmpRequestMode mode = SnmpRequestMode::Trap;
    int numBytes = 1;   // as the record holds it (one byte)
    QString community;  // versions 1 and 2
    QString user;       // version 3: user and passwords, with the encoder's defaults
    QString authPass;
    QString privPass;
    SnmpAuthProtocol auth = SnmpAuthProtocol::None;
    SnmpPrivProtocol priv = SnmpPrivProtocol::None;
};

[[nodiscard]] SnmpRowReading readSnmpRequest(pugi::xml_node row);

}  // namespace quorvel
