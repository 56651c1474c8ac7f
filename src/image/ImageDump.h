// Decodes bank files back into a readable listing: what a gateway was sent. Every field of the
// parameter block with its offset (addresses dotted, texts quoted, the checksum checked), the
// LoRaWAN header, the uplink and downlink records in use and the SNMP records in use with their
// flags spelled out and their texts resolved from the string pool.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace quorvel {

// Short or odd files are listed as far as they go, never read past their end.
[[nodiscard]] QString Dump_Banks(const QByteArray& bank1, const QByteArray& bank2);

// The same listing as one JSON object for scripts: {"bank1": {size, fields, otherBytes, ...},
// "bank2": {size, loRaWANHeader, uplinks, downlinks, snmp}}. Numbers are numbers, addresses
// dotted, keys in hexadecimal, texts as strings (a text longer than 512 bytes, which only a
// damaged bank holds, is cut there; a text outside bank 2 is null); a field beyond the end of a
// short file has the value null and "missing": true.
[[nodiscard]] QJsonObject Dump_Banks_Json(const QByteArray& bank1, const QByteArray& bank2);

// The same object as compact JSON text (UTF-8; members in the order written, not sorted).
[[nodiscard]] QByteArray Dump_Banks_Json_Text(const QByteArray& bank1, const QByteArray& bank2);

}  // namespace quorvel
