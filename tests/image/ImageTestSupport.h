// Small project files for the image tests, written with the program's own XML adapter into a
// temporary configuration folder.
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Xml.h"
#include "image/Image.h"

namespace quorvel::test {

using Fields = std::vector<std::pair<const char*, QString>>;

// Each pair becomes one text element under the Par_Gen root in the given order, so an empty list
// gives a file with the root element only.
inline QByteArray parGenXml(const Fields& elements) {
    pugi::xml_document doc;
    const pugi::xml_node root = xml::beginDocument(doc, "Par_Gen", true);
    for (const auto& [name, value] : elements) xml::appendTextElement(root, name, value);
    return xml::serialize(doc);
}

// Each row becomes one row element carrying the pairs as attributes, which is how the uplink,
// downlink and SNMP lists are read.
inline void appendRows(pugi::xml_node list, const std::vector<Fields>& rows) {
    for (const Fields& row : rows) {
        pugi::xml_node element = list.append_child("row");
        for (const auto& [name, value] : row) xml::appendAttribute(element, name, value);
    }
}

// Both list elements are always written, even when empty, so "no uplink list" must be built by
// hand.
inline QByteArray loraXml(const std::vector<Fields>& uplink, const std::vector<Fields>& downlink = {}) {
    pugi::xml_document doc;
    pugi::xml_node root = xml::beginDocument(doc, "LoRaWAN_Set_Access", true);
    appendRows(root.append_child("LoRaWAN_Uplink"), uplink);
    appendRows(root.append_child("LoRaWAN_Downlink"), downlink);
    return xml::serialize(doc);
}

// SNMP rows sit directly under the root element, with no list element in between.
inline QByteArray snmpXml(const std::vector<Fields>& rows) {
    pugi::xml_document doc;
    appendRows(xml::beginDocument(doc, "SNMP_Manager_Access", true), rows);
    return xml::serialize(doc);
}

// A configuration folder with the three project file paths; files exist only once written.
class Config {
    // The temporary folder is removed with the Config object, so files written for one test case
    // never outlive it.
    QTemporaryDir dir_;  // first: the paths below are made from it

public:
    Config()
        : parGen(path("ParGen.xml")), lora(path("LoRaWAN_SetAccess.xml")), snmp(path("SNMP_Manager.xml")) {}

    [[nodiscard]] QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    [[nodiscard]] QString folder() const { return dir_.path(); }
    [[nodiscard]] QString bin() const { return path("bin"); }

    // A failed ASSERT here returns only from write, not from the calling test, so the test goes on
    // with a missing or partial file.
    static void write(const QString& file, const QByteArray& content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        ASSERT_EQ(f.write(content), content.size());
    }

    // Build_Banks takes ParGen.xml, then the SNMP file, then the access file, which is not the
    // order of the fields below.
    [[nodiscard]] BuildResult build(Image& image) const { return image.Build_Banks(parGen, snmp, lora); }

    const QString parGen;
    const QString lora;
    const QString snmp;
};

inline std::uint32_t read32(const QByteArray& bytes, int offset) {
    return image::get32(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + offset);
}
// A 16-bit read is still returned as 32 bits, so it compares directly with the other readers.
inline std::uint32_t read16(const QByteArray& bytes, int offset) {
    return image::get16(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + offset);
}

// Reads `width` (1, 2 or 4) bytes little-endian.
template <typename Bytes>
std::uint32_t readLE(const Bytes& bytes, int offset, int width) {
    // Bytes are taken from the highest one down, each shifted in below the last. With bytes 0x10
    // 0x27 and width 2, this gives 0x2710 = 10000.
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

}  // namespace quorvel::test
