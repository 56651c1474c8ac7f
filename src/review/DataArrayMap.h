// Who uses each byte of the data array: how many enabled SNMP Get rows and downlinks write it,
// how many uplinks send it and SNMP Set rows read it. The data-array picture colours its cells
// from this, and its tooltip names the rows of a byte.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "review/ReviewInput.h"

namespace quorvel {
class StringTable;
}

namespace quorvel::review {

struct ByteUse {
    std::uint16_t getWriters = 0;
    std::uint16_t downlinkWriters = 0;
    std::uint16_t uplinkReaders = 0;
    std::uint16_t setReaders = 0;

    [[nodiscard]] bool written() const { return getWriters > 0 || downlinkWriters > 0; }
    // Two writers of the byte (two Get rows, or a downlink and a Get row), or an uplink that
    // sends it while nothing writes it.
    [[nodiscard]] bool conflict() const {
        return getWriters > 1 || (getWriters > 0 && downlinkWriters > 0) || (uplinkReaders > 0 && !written());
    }
};

class DataArrayMap final {
public:
    DataArrayMap() = default;
    explicit DataArrayMap(const Configuration& configuration);

    [[nodiscard]] const ByteUse& at(int byte) const { return bytes_[static_cast<size_t>(byte)]; }

private:
    std::array<ByteUse, kDataArrayBytes> bytes_{};
};

// Every enabled row that covers `byte`: uplinks, downlinks, then SNMP rows, each in file order.
[[nodiscard]] std::vector<const Rule*> rulesAt(const Configuration& configuration, std::uint64_t byte);

// "Byte 37" and one line per row covering it: its table, N, the SNMP mode, and its mnemonic.
[[nodiscard]] QString describeByte(const Configuration& configuration, int byte, const StringTable& texts);

// A table's name as its window titles it.
[[nodiscard]] QString tableTitle(Table table, const StringTable& texts);

}  // namespace quorvel::review
