// What the review judges: the three project files of a configuration read exactly as the image
// encoder reads them (which rows are enabled, integer defaults, field widths, trigger flags, mode
// codes, band and data-rate number), so that the review speaks about what the banks will tell the
// gateway. A missing file is a file without rows or fields.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Xml.h"
#include "pargen/LoRaRegions.h"

namespace quorvel::review {

// The data array the tables address: bytes 0 to 1535.
inline constexpr int kDataArrayBytes = 1536;

enum class Table { Parameters, Uplink, Downlink, Snmp };

// The request kind of an SNMP row, by the encoder's mode code.
enum class SnmpMode : std::uint8_t { Get = 0, Set = 1, Other = 2 };

inline constexpr std::uint8_t kOnChange = 0x1;
inline constexpr std::uint8_t kOnCommand = 0x2;
inline constexpr std::uint8_t kOnTimer = 0x4;

// One enabled row of an access table.
struct Rule {
    Table table = Table::Uplink;
    int row = 0;                // the grid's N: LoRaWAN rows counted from 0, SNMP rows from 1
    std::uint32_t start = 0;    // start byte or position
    std::uint32_t count = 0;    // bytes; 0 covers nothing
    std::uint8_t triggers = 0;  // kOnChange | kOnCommand | kOnTimer (uplink and SNMP rows)
    std::uint32_t time = 0;     // uplink: seconds between timed sends
    SnmpMode mode = SnmpMode::Other;
    QString mnemonic;

    // The bytes start .. start + count - 1 (as 64-bit numbers: the end may pass 65535).
    [[nodiscard]] std::uint64_t end() const { return std::uint64_t{start} + count; }
    [[nodiscard]] bool covers(std::uint64_t byte) const { return byte >= start && byte < end(); }
};

// A key or identifier of the stored activation method, with the number of hex digits it needs.
struct KeyField {
    const char* element;  // ParGen.xml element
    int label;            // text number of its label in Set Communication
    int digits;
    QString value;  // as stored (empty when missing)
};

struct Configuration {
    std::uint8_t bandCode = 0;                 // as the LoRaWAN header carries it
    const lora::Band* band = nullptr;          // the band of that code (never null)
    int dataRate = 0;                          // data-rate number as the header carries it
    const lora::DataRateItem* rate = nullptr;  // its item in the band's table; null when absent
    bool adaptiveDataRate = false;
    bool publicNetwork = false;
    bool otaa = false;
    std::vector<KeyField> keys;  // of the stored activation method
    // Enabled rows in file order, as many as the image holds (256, 256, 512): the build refuses
    // a table with more, so those never reach the gateway.
    std::vector<Rule> uplinks;
    std::vector<Rule> downlinks;
    std::vector<Rule> snmp;
    // N of the first enabled row the image has no room for, per table.
    std::optional<int> uplinkOverflow;
    std::optional<int> downlinkOverflow;
    std::optional<int> snmpOverflow;
};

struct ReviewInput {
    Configuration configuration;
    std::optional<xml::LoadError> error;  // a project file that is not well-formed: nothing judged
};

// Reads the three project files (any of them may be missing).
[[nodiscard]] ReviewInput readConfiguration(const QString& parGenPath, const QString& loraPath,
                                            const QString& snmpPath);

// The band whose header code is `code`: the first band of the list that codes so (AS923 for 0,
// which is also the code of a band text that names no band).
[[nodiscard]] const lora::Band& bandOfCode(std::uint8_t code);

// The grid row (1 = first data row) at which a row numbered `row` (the N column) is shown.
[[nodiscard]] int gridRow(Table table, int row);

}  // namespace quorvel::review
