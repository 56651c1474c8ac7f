// Decodes bank files back into a readable listing: what a gateway was sent. Every field of the
// parameter block with its offset (addresses dotted, texts quoted, the checksum checked), the
// LoRaWAN header, the uplink and downlink records in use and the SNMP records in use with their
// flags spelled out and their texts resolved from the string pool.
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// Short or odd files are listed as far as they go, never read past their end.
[[nodiscard]] QString Dump_Banks(const QByteArray& bank1, const QByteArray& bank2);

}  // namespace quorvel
