// The configuration image: the three project files of a configuration encoded into the two
// banks the gateway loads (bank 1, the 2048-byte parameter block at 0x07000; bank 2, the
// LoRaWAN section and the SNMP section with its string pool at 0x80000).
//
// Usage (device update, `quorvel-cli build`):
//
//     const CheckResult payload = checkPayload(parGen, loraAccess, texts);   // image/ConfigCheck.h
//     if (!payload.passed) -> payload.message; stop
//     Image image;                                               // one value per build
//     const BuildResult built = image.Build_Banks(parGen, snmpManager, loraAccess);
//     if (!built.ok()) -> buildErrorText(built, texts); stop, nothing written
//     if (const auto reason = image.Write_Bank_Files(program.binFolder())) -> *reason; stop
//
// The project file paths are Program::file(ProjectFile::ParGen), ::SNMP_Manager and
// ::LoRaWAN_SetAccess. A missing project file is not an error: its part keeps its initial contents.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>

#include "base/Xml.h"
#include "image/ImageLayout.h"
#include "image/StringPool.h"

namespace quorvel {

class StringTable;

enum class BuildStatus {
    Ok,
    NotWellFormed,  // a project file is not well-formed XML (loadError)
    TooManyRows,    // more enabled rows than a table holds (table, limit)
    PoolOverflow,   // the SNMP texts would push bank 2 past its buffer (limit)
};

enum class ImageTable { Uplink, Downlink, Snmp };

struct BuildResult {
    BuildStatus status = BuildStatus::Ok;
    xml::LoadError loadError;               // NotWellFormed: file, line, column and reason
    QString file;                           // the project file concerned by a failure
    ImageTable table = ImageTable::Uplink;  // TooManyRows
    int limit = 0;  // TooManyRows: rows the table holds; PoolOverflow: bytes the pool may take

    [[nodiscard]] bool ok() const { return status == BuildStatus::Ok; }
};

// The message for a failed build, in the user's language (empty for success).
[[nodiscard]] QString buildErrorText(const BuildResult& result, const StringTable& texts);

// A table row is enabled when its Enable attribute, trimmed and upper-cased, is "Y", or when it
// has no Enable attribute. The encoder and the payload check both use this rule, so no encoded
// uplink escapes the check.
[[nodiscard]] bool isEnabledRow(pugi::xml_node row);

struct LoRaWANRecord {
    std::uint16_t startByte = 0;
    std::uint16_t numByte = 0;
    std::uint8_t triggers = 0;  // bit 0 on change, bit 1 on command, bit 2 on timer
    std::uint8_t port = 0;
    std::uint32_t time = 0;  // seconds between timed uplinks
};

// The band code the LoRaWAN header carries for a LoRa_RF_Band text (0 for a text naming no band).
[[nodiscard]] std::uint8_t rfBandCode(const QString& text);

inline constexpr int kNoText = -1;

struct SnmpRecord {
    std::uint32_t time = 0;  // milliseconds between requests
    std::uint32_t ip = 0;    // first field of the dotted address in the most significant byte
    std::uint32_t flags = 0;
    int firstText = kNoText;  // community (versions 1 and 2) or user (others): pool index
    int authText = kNoText;
    int privText = kNoText;
    int oidText = kNoText;
    std::uint16_t position = 0;
    std::uint8_t conversion = 0;
    std::uint8_t mode = 0;
    std::uint8_t numBytes = 0;
};

// One row of an access table read exactly as the encoder reads it (defaults, field widths,
// triggers and flags, mode code), for readers that judge what the banks will carry. The SNMP
// row's texts are not pooled: its text references stay kNoText.
[[nodiscard]] LoRaWANRecord readLoRaWANRow(pugi::xml_node row, bool uplink, bool variablePorts);
[[nodiscard]] SnmpRecord readSnmpRow(pugi::xml_node row);

class Image final {
public:
    Image();

    // Resets the parameter block and the LoRaWAN header to their initial contents and every
    // table record to zero.
    void Init_Image();
    // Encodes ParGen.xml into the parameter block and the LoRaWAN header (missing file: no change).
    [[nodiscard]] BuildResult Encode_ParGen(const QString& parGenPath);
    // Encodes SNMP_Manager.xml into the SNMP records and the string pool; snmpCount() tells how
    // many records it filled.
    [[nodiscard]] BuildResult Encode_SNMP(const QString& snmpPath);
    // Encodes LoRaWAN_SetAccess.xml into the uplink and downlink tables; uses the port mode that
    // Encode_ParGen set, so it runs after it.
    [[nodiscard]] BuildResult Encode_LoRaWAN(const QString& loraPath, std::uint32_t sectionAddress);

    // Computes the checksum of the parameter block (last, after every other byte is final).
    void Seal_Parameter_Block();
    // Writes the 8192 bytes of the LoRaWAN section (header, tables, zero tail) at `out`.
    void Emit_LoRaWAN_Section(std::uint8_t* out) const;
    // Writes the SNMP section at `position` of `bank` (grown as needed) with text addresses for
    // a section at `sectionAddress`; returns the position after its last byte.
    int Emit_SNMP_Section(QByteArray& bank, int position, std::uint32_t sectionAddress) const;

    // The whole build sequence. On failure nothing of the banks is kept.
    [[nodiscard]] BuildResult Build_Banks(const QString& parGenPath, const QString& snmpPath,
                                          const QString& loraPath);
    // Writes bin/bank1.bin and bin/bank2.bin (folder created when missing) with one
    // writeFilesAtomically: both are written before either is replaced. Returns the system's
    // reason when a file cannot be written.
    [[nodiscard]] std::optional<QString> Write_Bank_Files(const QString& binFolder) const;

    [[nodiscard]] const std::array<std::uint8_t, image::kParameterBlockSize>& parameterBlock() const {
        return parameterBlock_;
    }
    [[nodiscard]] const std::array<std::uint8_t, image::kLoRaWANHeaderSize>& loraHeader() const {
        return loraHeader_;
    }
    [[nodiscard]] const LoRaWANRecord& uplink(int index) const { return uplink_[static_cast<size_t>(index)]; }
    [[nodiscard]] const LoRaWANRecord& downlink(int index) const {
        return downlink_[static_cast<size_t>(index)];
    }
    [[nodiscard]] int uplinkCount() const { return uplinkCount_; }
    [[nodiscard]] int downlinkCount() const { return downlinkCount_; }
    [[nodiscard]] const SnmpRecord& snmp(int index) const { return snmp_[static_cast<size_t>(index)]; }
    [[nodiscard]] int snmpCount() const { return snmpCount_; }
    [[nodiscard]] const image::StringPool& pool() const { return pool_; }
    // The banks of the last successful build (empty before one or after a failure).
    [[nodiscard]] const QByteArray& bank1() const { return bank1_; }
    [[nodiscard]] const QByteArray& bank2() const { return bank2_; }

private:
    std::array<std::uint8_t, image::kParameterBlockSize> parameterBlock_{};
    std::array<std::uint8_t, image::kLoRaWANHeaderSize> loraHeader_{};
    std::array<LoRaWANRecord, image::kLoRaWANTableRows> uplink_{};
    std::array<LoRaWANRecord, image::kLoRaWANTableRows> downlink_{};
    std::array<SnmpRecord, image::kSnmpRecords> snmp_{};
    int uplinkCount_ = 0;
    int downlinkCount_ = 0;
    int snmpCount_ = 0;
    image::StringPool pool_;
    QByteArray bank1_;
    QByteArray bank2_;
};

}  // namespace quorvel
