// Where everything lies in the two bank files and in the gateway's memory: sizes, offsets and
// device addresses shared by the encoder, the payload check and the dump.
#pragma once

#include <cstdint>

namespace quorvel::image {

// Bank 1: the parameter block.
inline constexpr int kParameterBlockSize = 2048;
inline constexpr int kChecksumOffset = 2044;
inline constexpr std::uint32_t kBank1DeviceAddress = 0x07000;

// Bank 2: an image of the gateway's memory from 0x80000 upward.
inline constexpr std::uint32_t kBank2DeviceAddress = 0x80000;
inline constexpr int kBankBufferSize = 131072;  // no bank may grow past this

// LoRaWAN section at the start of bank 2.
inline constexpr std::uint32_t kLoRaWANSectionAddress = 0x80000;
inline constexpr int kLoRaWANSectionSize = 8192;
inline constexpr int kLoRaWANHeaderSize = 1024;
inline constexpr int kUplinkTableOffset = 1024;    // within the section
inline constexpr int kDownlinkTableOffset = 4096;  // within the section
inline constexpr int kLoRaWANRecordSize = 12;
inline constexpr int kLoRaWANTableRows = 256;

// SNMP section after the LoRaWAN section.
inline constexpr std::uint32_t kSnmpSectionAddress = 0x82000;
inline constexpr int kSnmpSectionPosition = 8192;  // in bank 2
inline constexpr int kSnmpSectionSize = 65536;     // when the pool fits its area
inline constexpr int kSnmpRecordSize = 36;
inline constexpr int kSnmpRecords = 512;
inline constexpr int kEmptyTextOffset = kSnmpRecords * kSnmpRecordSize;  // 18432, within the section
inline constexpr int kPoolOffset = kEmptyTextOffset + 1;                 // 18433, within the section
// The pool may grow until bank 2 fills its buffer: 131072 - (8192 + 18433) = 104447 bytes.
inline constexpr int kMaxPoolBytes = kBankBufferSize - (kSnmpSectionPosition + kPoolOffset);

inline constexpr int kBank1Size = kParameterBlockSize;
inline constexpr int kBank2MinSize = kSnmpSectionPosition + kSnmpSectionSize;  // 73728

// Parameter block offsets that the build sequence owns.
inline constexpr int kSnmpCountOffset = 484;
inline constexpr int kSnmpAddressOffset = 488;
inline constexpr int kLoRaWANAddressOffset = 1628;

// LoRaWAN header offsets.
inline constexpr int kPortModeOffset = 67;
inline constexpr int kUplinkAddressOffset = 72;
inline constexpr int kDownlinkAddressOffset = 76;
inline constexpr int kUplinkCountOffset = 80;
inline constexpr int kDownlinkCountOffset = 82;

// Little-endian access to byte buffers.
inline void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}
[[nodiscard]] inline std::uint32_t get16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
[[nodiscard]] inline std::uint32_t get32(const std::uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

}  // namespace quorvel::image
