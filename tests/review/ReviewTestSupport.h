// A configuration folder written by the test, row by row, and its review with the English texts.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "review/ReviewFindings.h"
#include "text/StringTable.h"

// Defined in the global namespace, where QString is declared, so gtest finds it by
// argument-dependent lookup and prints QString values quoted in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quorvel::test {

// Built on the first call and kept for the run, since a function-local static is initialised once;
// every review and text check of the tests shares this one table of default texts.
inline const StringTable& englishTexts() {
    static const StringTable texts = [] {
        StringTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return texts;
}

// Element texts of ParGen.xml; a band, data rate and keys that raise nothing unless replaced.
struct ParGen {
    // Order is kept in the written file. The address has 8 digits, the JoinEUI 16 and each key 32,
    // all hexadecimal and without blanks, so a test changes only the field it judges.
    std::vector<std::pair<QString, QString>> fields = {
        {"LoRa_RF_Band", "EU868"},
        {"LoRa_Network_Type", "Private"},
        {"LoRa_Adaptive_DataRate", "0"},
        {"LoRa_DataRate", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"},
        {"LoRa_Payload_Size", "222"},
        {"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
        {"LoRa_Device_Address", "260B1F3A"},
        {"LoRa_JoinEUI", "70B3D57ED0041A2C"},
        {"LoRa_Network_Session_Key", "5A1C7E093D4F21B86C0E9A7D3B2F4E61"},
        {"LoRa_Application_Session_Key", "C3F0A29B7D4E1856E2B94C07A1D3F5E8"},
        {"LoRa_Application_Key", "8E2D41A7C09B3F56D1E8724A6B0C9F13"},
    };
    // Replaces the text of the first element of that name, or appends a new element; returning
    // *this allows chained calls.
    ParGen& set(const QString& element, const QString& value) {
        for (auto& [name, text] : fields) {
            if (name == element) {
                text = value;
                return *this;
            }
        }
        fields.emplace_back(element, value);
        return *this;
    }
    // Element texts are HTML-escaped so that values holding &, < or > keep the XML well formed;
    // element names are written as given.
    [[nodiscard]] QByteArray xml() const {
        QString out = QStringLiteral("<Par_Gen>");
        for (const auto& [name, text] : fields)
            out += QStringLiteral("<%1>%2</%1>").arg(name, text.toHtmlEscaped());
        return (out + QStringLiteral("</Par_Gen>")).toUtf8();
    }
};

// Rows as the editors write them; `extra` holds further attributes verbatim.
inline QString uplink(int start, int count, const QString& triggers = "YNN", int time = 300,
                      const QString& extra = QString()) {
    // The three characters of `triggers` go to OnChange, OnCMD and OnTimer in that order, so the
    // string needs at least three characters. The mnemonic "up <start>" is what describeByte
    // shows, and `extra` lands just before the closing "/>".
    return QStringLiteral(
               "<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"%2\" OnChange=\"%3\" OnCMD=\"%4\" "
               "OnTimer=\"%5\" Time=\"%6\" FPort=\"2\" Mnemonic=\"up %1\" %7/>")
        .arg(start)
        .arg(count)
        .arg(triggers.at(0))
        .arg(triggers.at(1))
        .arg(triggers.at(2))
        .arg(time)
        .arg(extra);
}
// Downlinks carry no trigger or time attributes; the mnemonic is "down <start>".
inline QString downlink(int start, int count, const QString& extra = QString()) {
    return QStringLiteral(
               "<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"%2\" FPort=\"2\" Mnemonic=\"down %1\" %3/>")
        .arg(start)
        .arg(count)
        .arg(extra);
}
// The three trigger characters map to On_Change, On_Command and On_Timer. The position is also
// used in the OID and the mnemonic "<mode> <position>".
inline QString snmp(const QString& mode, int position, int count, const QString& triggers = "NNY",
                    const QString& extra = QString()) {
    return QStringLiteral(
               "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Version=\"2\" Community_String=\"Kestra\" "
               "OID=\"1.3.6.1.%2\" Type=\"Int\" Mode=\"%1\" On_Change=\"%4\" On_Command=\"%5\" "
               "On_Timer=\"%6\" Time=\"1000\" Position=\"%2\" Number_Bytes=\"%3\" "
               "ConvertFrom=\"None\" Cancel=\"N\" Mnemonic=\"%1 %2\" %7/>")
        .arg(mode)
        .arg(position)
        .arg(count)
        .arg(triggers.at(0))
        .arg(triggers.at(1))
        .arg(triggers.at(2))
        .arg(extra);
}

// Truncates any earlier content; true only when the file opened and every byte was written.
inline bool writeText(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// One configuration folder: the three project files, each written only when the test gives it.
class ConfigurationFolder {
public:
    QString parGenPath() const { return dir_.filePath("ParGen.xml"); }
    QString loraPath() const { return dir_.filePath("LoRaWAN_SetAccess.xml"); }
    QString snmpPath() const { return dir_.filePath("SNMP_Manager.xml"); }
    QString path() const { return dir_.path(); }

    // An ASSERT failure here ends only this helper, which is why it returns void; the calling test
    // carries on with the file missing.
    void writeParGen(const ParGen& p) const { ASSERT_TRUE(writeText(parGenPath(), p.xml())); }
    // Both sections are always written, even when empty, and rows are joined without separators.
    void writeLoRa(const QStringList& uplinks, const QStringList& downlinks = {}) const {
        const QString xml = QStringLiteral(
                                "<LoRaWAN_Set_Access><LoRaWAN_Uplink>%1</LoRaWAN_Uplink>"
                                "<LoRaWAN_Downlink>%2</LoRaWAN_Downlink></LoRaWAN_Set_Access>")
                                .arg(uplinks.join(QString()), downlinks.join(QString()));
        ASSERT_TRUE(writeText(loraPath(), xml.toUtf8()));
    }
    void writeSnmp(const QStringList& rows) const {
        const QString xml =
            QStringLiteral("<SNMP_Manager_Access>%1</SNMP_Manager_Access>").arg(rows.join(QString()));
        ASSERT_TRUE(writeText(snmpPath(), xml.toUtf8()));
    }
    // All three paths are passed whether or not they were written; the tests show missing files
    // being read as defaults rather than as errors.
    [[nodiscard]] review::Review review() const {
        return review::reviewFiles(parGenPath(), loraPath(), snmpPath(), englishTexts());
    }

private:
    // Each folder is its own temporary directory, removed with the object.
    QTemporaryDir dir_;
};

}  // namespace quorvel::test

namespace quorvel::test {
// The same row, disabled.
inline QString disabled(QString row) {
    // Replaces every Enable="Y"; a row without that exact attribute comes back unchanged.
    return row.replace(QStringLiteral("Enable=\"Y\""), QStringLiteral("Enable=\"N\""));
}
}  // namespace quorvel::test
