/*
 * Counts, for each byte of the data array, the enabled rows that write or read it, and builds the
 * tooltip text listing the rows that cover one byte. The constructor fills every counter at once
 * from a Configuration. rulesAt and describeByte do not use those counters; they scan the rows
 * again.
 */
#include "review/DataArrayMap.h"

#include <algorithm>

#include "review/ReviewTexts.h"
#include "text/StringTable.h"

namespace quorvel::review {

namespace {

// Adds one to the counter of every byte of the array a rule covers.
void count(std::array<ByteUse, kDataArrayBytes>& bytes, const Rule& rule, std::uint16_t ByteUse::*counter) {
    // Bytes past the array are never counted: the end is clamped, and a rule that starts at or
    // beyond the array adds nothing.
    const std::uint64_t end = std::min<std::uint64_t>(rule.end(), kDataArrayBytes);
    for (std::uint64_t b = rule.start; b < end; ++b) ++(bytes[b].*counter);
}

struct TableTitle {
    Table table;
    int text;
};
constexpr TableTitle kTableTitles[] = {
    {Table::Parameters, text::kParametersTable},
    {Table::Uplink, text::kUplinkTable},
    {Table::Downlink, text::kDownlinkTable},
    {Table::Snmp, text::kSnmpTable},
};

// The Mode items of the SNMP grid, by the encoder's mode code (any other text is code 2).
constexpr const char* kModeItems[] = {"Get", "Set", "Trap"};

}  // namespace

DataArrayMap::DataArrayMap(const Configuration& c) {
    for (const Rule& r : c.uplinks) count(bytes_, r, &ByteUse::uplinkReaders);
    for (const Rule& r : c.downlinks) count(bytes_, r, &ByteUse::downlinkWriters);
    // SNMP rows whose mode is neither Get nor Set raise no counter.
    for (const Rule& r : c.snmp) {
        if (r.mode == SnmpMode::Get) count(bytes_, r, &ByteUse::getWriters);
        if (r.mode == SnmpMode::Set) count(bytes_, r, &ByteUse::setReaders);
    }
}

std::vector<const Rule*> rulesAt(const Configuration& c, std::uint64_t byte) {
    std::vector<const Rule*> found;
    for (const std::vector<Rule>* rules : {&c.uplinks, &c.downlinks, &c.snmp}) {
        for (const Rule& r : *rules) {
            if (r.covers(byte)) found.push_back(&r);
        }
    }
    return found;
}

QString tableTitle(Table table, const StringTable& texts) {
    const auto it = std::ranges::find(kTableTitles, table, &TableTitle::table);
    // The search result is dereferenced unchecked, so every Table value passed in needs a row in
    // kTableTitles.
    return texts[it->text];
}

QString describeByte(const Configuration& c, int byte, const StringTable& texts) {
    QString out = texts[text::kByte].arg(byte);
    for (const Rule* r : rulesAt(c, static_cast<std::uint64_t>(byte))) {
        out += u'\n' + tableTitle(r->table, texts) + u' ' + QString::number(r->row);
        if (r->table == Table::Snmp)
            out += QStringLiteral(" (%1)").arg(QLatin1String(kModeItems[static_cast<int>(r->mode)]));
        if (!r->mnemonic.isEmpty()) out += QStringLiteral(": ") + r->mnemonic;
    }
    return out;
}

}  // namespace quorvel::review
