// Initial contents, the build sequence, the layout of the two banks and their files.
#include "image/Image.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

#include "base/AtomicWrite.h"
#include "text/StringTable.h"

namespace quorvel {

using namespace image;

namespace {

// Texts of the messages of a refused build (built-in English in DefaultTexts.cpp).
constexpr int kTextTooManyRows = 86;
constexpr int kTextMaximumRows = 87;
constexpr int kTextPoolOverflow = 88;
constexpr int kTextUplinkTable = 1214;
constexpr int kTextDownlinkTable = 1215;
constexpr int kTextSnmpTable = 80;

// One non-zero starting value: `offset` is a byte offset into the block, and `width` chooses the
// byte, put16 or put32 store.
struct InitialValue {
    int offset;
    int width;  // 1, 2 or 4 bytes
    std::uint32_t value;
};

// Parameter block bytes that are not zero before ParGen.xml is read.
constexpr InitialValue kInitialParameterBlock[] = {
    {0, 4, 250000},       {4, 4, 250000},       {12, 4, 9600},                 // fixed rates
    {40, 1, 192},         {41, 1, 168},         {42, 1, 2},     {43, 1, 205},  // manager address
    {44, 1, 255},         {45, 1, 255},         {46, 1, 255},   {47, 1, 0},    // subnet mask
    {48, 4, 0xFFFFFFFF},                                                       // no gateway
    {52, 2, 10000},       {54, 2, 10001},       {56, 2, 10001},                // fixed ports
    {436, 4, 0x08080808}, {440, 4, 0x08080808},                                // eight bytes of 8
};

// LoRaWAN header bytes that are not zero before ParGen.xml is read.
constexpr InitialValue kInitialLoRaWANHeader[] = {
    {3, 1, 6},   // data rate
    {66, 1, 1},  // maximum payload size
    {68, 4, 1},  // transmit interval
};

// The whole block is zeroed first, so every byte not listed starts at 0. An entry with a width
// other than 1, 2 or 4 writes nothing.
template <size_t N>
void applyInitialValues(std::array<std::uint8_t, N>& block, std::span<const InitialValue> values) {
    block.fill(0);
    for (const InitialValue& v : values) {
        std::uint8_t* p = block.data() + v.offset;
        if (v.width == 1) p[0] = static_cast<std::uint8_t>(v.value);
        if (v.width == 2) put16(p, v.value);
        if (v.width == 4) put32(p, v.value);
    }
}

// Writes 12 bytes: start byte at 0, byte count at 2, trigger bits at 4, port at 5, two zero bytes
// at 6, and the time at 8.
void emitLoRaWANRecord(std::uint8_t* out, const LoRaWANRecord& record) {
    put16(out, record.startByte);
    put16(out + 2, record.numByte);
    out[4] = record.triggers;
    out[5] = record.port;
    put16(out + 6, 0);
    put32(out + 8, record.time);
}

QString systemReason(const QString& path, const QString& reason) {
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

// A row with no Enable attribute counts as enabled. Otherwise only "Y" or "y" after trimming
// enables it: " y\n" is enabled, "Yes" is not.
bool isEnabledRow(pugi::xml_node row) {
    const pugi::xml_attribute enable = row.attribute("Enable");
    if (!enable) return true;
    // Trimming drops the characters of code 32 or lower: in UTF-8 those are single bytes.
    std::string_view text = enable.value();
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text == "Y" || text == "y";
}

QString buildErrorText(const BuildResult& result, const StringTable& texts) {
    switch (result.status) {
        case BuildStatus::Ok:
            return {};
        case BuildStatus::NotWellFormed:
            return result.loadError.message();
        case BuildStatus::TooManyRows: {
            const int tableText = result.table == ImageTable::Uplink     ? kTextUplinkTable
                                  : result.table == ImageTable::Downlink ? kTextDownlinkTable
                                                                         : kTextSnmpTable;
            // Example: too many downlink rows gives texts 86, 1215 and 87, followed by the limit
            // as a number. Any table other than uplink or downlink uses the SNMP text.
            return texts[kTextTooManyRows] + texts[tableText] + texts[kTextMaximumRows] +
                   QString::number(result.limit);
        }
        case BuildStatus::PoolOverflow:
            return texts[kTextPoolOverflow] + QString::number(result.limit);
    }
    return {};
}

Image::Image() { Init_Image(); }

// Resets the blocks, tables and counts but not the string pool or the banks; Build_Banks clears
// those itself before calling this.
void Image::Init_Image() {
    applyInitialValues(parameterBlock_, kInitialParameterBlock);
    applyInitialValues(loraHeader_, kInitialLoRaWANHeader);
    uplink_.fill({});
    downlink_.fill({});
    snmp_.fill({});
    uplinkCount_ = 0;
    downlinkCount_ = 0;
    snmpCount_ = 0;
}

// The checksum is the byte sum of every byte before kChecksumOffset, wrapping modulo 2^32; for
// example, bytes 1, 2 and 3 followed by zeros give 6. It must run after the last write to the
// block.
void Image::Seal_Parameter_Block() {
    std::uint32_t sum = 0;
    for (int i = 0; i < kChecksumOffset; ++i) sum += parameterBlock_[static_cast<size_t>(i)];
    put32(parameterBlock_.data() + kChecksumOffset, sum);
}

// `out` must hold kLoRaWANSectionSize bytes. All kLoRaWANTableRows rows of both tables are
// written, so rows past the counts come from their reset values.
void Image::Emit_LoRaWAN_Section(std::uint8_t* out) const {
    std::memset(out, 0, kLoRaWANSectionSize);
    std::memcpy(out, loraHeader_.data(), loraHeader_.size());
    for (int i = 0; i < kLoRaWANTableRows; ++i) {
        emitLoRaWANRecord(out + kUplinkTableOffset + i * kLoRaWANRecordSize, uplink_[static_cast<size_t>(i)]);
        emitLoRaWANRecord(out + kDownlinkTableOffset + i * kLoRaWANRecordSize,
                          downlink_[static_cast<size_t>(i)]);
    }
}

// The section spans at least kSnmpSectionSize bytes, and more when the pool runs past it. The bank
// is grown to fit, and the section's end position is returned.
int Image::Emit_SNMP_Section(QByteArray& bank, int position, std::uint32_t sectionAddress) const {
    const QByteArray& poolBytes = pool_.bytes();
    const int end =
        position + std::max<int>(kSnmpSectionSize, kPoolOffset + static_cast<int>(poolBytes.size()));
    if (bank.size() < end) bank.resize(end, '\0');
    auto* section = reinterpret_cast<std::uint8_t*>(bank.data()) + position;
    std::memset(section, 0, static_cast<size_t>(end - position));

    const std::uint32_t emptyText = sectionAddress + kEmptyTextOffset;
    const std::uint32_t firstText = sectionAddress + kPoolOffset;
    // kNoText points at the single zero byte at kEmptyTextOffset, so an absent text reads as an
    // empty string. Any other reference points at its pool offset past kPoolOffset.
    const auto address = [&](int text) {
        return text == kNoText ? emptyText : firstText + pool_.offset(text);
    };
    for (int i = 0; i < kSnmpRecords; ++i) {
        const SnmpRecord& r = snmp_[static_cast<size_t>(i)];
        std::uint8_t* out = section + i * kSnmpRecordSize;
        put32(out, r.time);
        put32(out + 4, r.ip);
        put32(out + 8, r.flags);
        put32(out + 12, address(r.firstText));
        put32(out + 16, address(r.authText));
        put32(out + 20, address(r.privText));
        put16(out + 24, r.position);
        put16(out + 26, 0);
        out[28] = r.conversion;
        out[29] = r.mode;
        out[30] = r.numBytes;
        out[31] = 0;
        put32(out + 32, address(r.oidText));
    }
    section[kEmptyTextOffset] = 0;
    std::memcpy(section + kPoolOffset, poolBytes.constData(), static_cast<size_t>(poolBytes.size()));
    return end;
}

// The order matters. Banks and pool are cleared first, so a refused build leaves both banks empty
// and Write_Bank_Files refuses. The section addresses are stored before encoding, and the LoRaWAN
// address is read back from the block. The SNMP count is written before sealing.
BuildResult Image::Build_Banks(const QString& parGenPath, const QString& snmpPath, const QString& loraPath) {
    bank1_.clear();
    bank2_.clear();
    pool_.clear();
    Init_Image();

    // A refused build also drops any texts already pooled, so nothing from it remains for a later
    // emit.
    const auto failed = [this](BuildResult result) {
        pool_.clear();
        return result;
    };
    if (BuildResult r = Encode_ParGen(parGenPath); !r.ok()) return failed(r);
    put32(parameterBlock_.data() + kLoRaWANAddressOffset, kLoRaWANSectionAddress);
    put32(parameterBlock_.data() + kSnmpAddressOffset, kSnmpSectionAddress);
    if (BuildResult r = Encode_SNMP(snmpPath); !r.ok()) return failed(r);
    put32(parameterBlock_.data() + kSnmpCountOffset, static_cast<std::uint32_t>(snmpCount_));
    if (BuildResult r = Encode_LoRaWAN(loraPath, get32(parameterBlock_.data() + kLoRaWANAddressOffset));
        !r.ok()) {
        return failed(r);
    }

    Seal_Parameter_Block();
    bank1_ = QByteArray(reinterpret_cast<const char*>(parameterBlock_.data()), kParameterBlockSize);

    // bank2 starts as the bytes up to the SNMP section, with the LoRaWAN section written from its
    // start. Emit_SNMP_Section then extends it to the returned end.
    QByteArray bank2(kSnmpSectionPosition, '\0');
    Emit_LoRaWAN_Section(reinterpret_cast<std::uint8_t*>(bank2.data()));
    const int length =
        Emit_SNMP_Section(bank2, kSnmpSectionPosition, get32(parameterBlock_.data() + kSnmpAddressOffset));
    bank2.truncate(length);
    bank2_ = std::move(bank2);
    return {};
}

// Returns nullopt on success, or the folder or file with the reason for the failure.
std::optional<QString> Image::Write_Bank_Files(const QString& binFolder) const {
    if (bank1_.isEmpty() || bank2_.isEmpty()) {
        return systemReason(binFolder, QStringLiteral("no banks to write: the build did not succeed"));
    }
    // Made only when nothing is there: a plain file in its place makes the writes below fail
    // with the reason that says so.
    if (!QFileInfo::exists(binFolder)) {
        // create_directory makes only the last folder level, so a missing parent yields an error
        // reason instead.
        std::error_code error;
        std::filesystem::create_directory(std::filesystem::path(binFolder.toStdString()), error);
        if (error) return systemReason(binFolder, QString::fromStdString(error.message()));
    }
    // Both files are written completely before either replaces its old version, so a failure
    // while writing leaves the previous pair of banks whole.
    const QDir dir(binFolder);
    const FileContents banks[] = {
        {QDir::toNativeSeparators(dir.filePath(QStringLiteral("bank1.bin"))), bank1_},
        {QDir::toNativeSeparators(dir.filePath(QStringLiteral("bank2.bin"))), bank2_},
    };
    return writeFilesAtomically(banks);
}

}  // namespace quorvel
