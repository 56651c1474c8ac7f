// The configuration image of the largest configuration the editors allow (256 uplink and 256
// downlink rules, 512 SNMP requests whose texts nearly fill the 47104-byte string area), against
// the floor any build has to pay: parsing the three project files and writing the two banks.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "base/Xml.h"
#include "image/ConfigCheck.h"
#include "image/Image.h"
#include "review/ReviewFindings.h"
#include "text/StringTable.h"

namespace {

using quorvel::Image;
namespace xml = quorvel::xml;

// A dotted identifier of exactly `length` characters, distinct for each `index`.
QString oidOfLength(int index, int length) {
    // Starts from a prefix holding `index`, appends "1." until at most one character is missing,
    // then a '7' if one is; for index 0 and length 60 the 19-character prefix grows to 59 and the
    // '7' makes 60.
    QString oid = QStringLiteral("1.3.6.1.4.1.4976.%1.").arg(index);
    while (oid.size() < length - 1) oid += QStringLiteral("1.");
    if (oid.size() < length) oid += u'7';
    return oid.left(length);
}

QString textOfLength(const QString& stem, int index, int length) {
    // The stem and index, padded with 'x' and cut to `length`: stem "community", index 5 and
    // length 29 give "community5" followed by 19 x's.
    return (stem + QString::number(index) + QString(length, u'x')).left(length);
}

void writeDocument(const pugi::xml_document& doc, const QString& path) {
    // xml::save returns a reason only on failure; without the file no benchmark could run, so the
    // process stops.
    if (const auto reason = xml::save(doc, path)) qFatal("%s", qPrintable(*reason));
}

// The three project files, as the editors write them, in a temporary configuration folder.
class LargestConfiguration {
public:
    // One document object serves all three files, each begun with xml::beginDocument and written
    // before the next is begun.
    LargestConfiguration() {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginDocument(doc, "Par_Gen", true);
        const std::pair<const char*, const char*> fields[] = {
            {"Eth_Conn_Device_Name", "gw58-plant-north"},
            {"Eth_Conn_DHCP_Cable", "0"},
            {"Eth_Conn_DHCP_WiFi", "0"},
            {"Eth_Conn_Enable_DNS", "1"},
            {"LoRa_RF_Band", "EU868"},
            {"LoRa_Network_Type", "Public"},
            {"LoRa_DataRate", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"},
            {"LoRa_Payload_Size", "222"},
            {"LoRa_Activation_Method", "Over-the-Air Activation [OTAA]"},
            {"LoRa_JoinEUI", "70B3D57ED0041A2C"},
            {"LoRa_Application_Key", "8E2D41A7C09B3F56D1E8724A6B0C9F13"},
            {"LoRa_FPort", "Fixed"},
            {"SNMP_Manager_EN_GAT", "1"},
            {"SNMP_Manager_Name_of_Station", "gw58north"}};
        // Each pair becomes a text element under the Par_Gen root.
        for (const auto& [name, value] : fields) xml::appendTextElement(root, name, QString::fromUtf8(value));
        writeDocument(doc, parGen());

        root = xml::beginDocument(doc, "LoRaWAN_Set_Access", true);
        for (const char* listName : {"LoRaWAN_Uplink", "LoRaWAN_Downlink"}) {
            // Character 8 is 'U' in "LoRaWAN_Uplink" and 'D' in "LoRaWAN_Downlink", so only the
            // uplink list gets the trigger attributes.
            const bool uplink = listName[8] == 'U';
            pugi::xml_node list = root.append_child(listName);
            for (int i = 0; i < 256; ++i) {
                pugi::xml_node row = list.append_child("row");
                xml::appendAttribute(row, "Enable", QStringLiteral("Y"));
                // Rules sit back to back in 6-byte fields: rule 255 covers bytes 1530 to 1535.
                xml::appendAttribute(row, "StartByte", QString::number(i * 6));
                xml::appendAttribute(row, "NumByte", QString::number(6));
                if (uplink) {
                    xml::appendAttribute(row, "OnChange", QStringLiteral("Y"));
                    xml::appendAttribute(row, "OnCMD", QStringLiteral("N"));
                    xml::appendAttribute(row, "OnTimer", QStringLiteral("Y"));
                    // Timer values run from 60 to 315.
                    xml::appendAttribute(row, "Time", QString::number(60 + i));
                }
                // FPorts run from 1 to 223 and wrap, so rule 223 reuses FPort 1.
                xml::appendAttribute(row, "FPort", QString::number(1 + i % 223));
                xml::appendAttribute(row, "Mnemonic", QStringLiteral("Rule %1 of the plant data").arg(i));
            }
        }
        writeDocument(doc, lora());

        // Each row adds 91 bytes to the pool: 512 x 91 + 1 = 46593 of the 47104 the editor allows.
        root = xml::beginDocument(doc, "SNMP_Manager_Access", true);
        for (int i = 0; i < 512; ++i) {
            // The version cycles 1, 2, 3, making 170 of the 512 rows version 3. Those rows carry
            // user, passwords and security settings instead of a community, and a 45-character OID
            // rather than 60. A v1/v2 row thus has 29 + 60 = 89 characters of community and OID,
            // and a v3 row 45 + 3 × 14 = 87 of OID, user and passwords.
            const int version = 1 + i % 3;
            const bool v3 = version == 3;
            const std::pair<const char*, QString> cells[] = {
                {"Enable", QStringLiteral("Y")},
                {"IP_Address", QStringLiteral("10.%1.%2.%3").arg(i / 256).arg(i % 256).arg(1 + i % 250)},
                {"Version", QString::number(version)},
                {"Community_String", v3 ? QString() : textOfLength(QStringLiteral("community"), i, 29)},
                {"OID", oidOfLength(i, v3 ? 45 : 60)},
                {"Type", i % 2 ? QStringLiteral("Int") : QStringLiteral("String")},
                {"Mode", i % 5 ? QStringLiteral("Get") : QStringLiteral("Set")},
                {"On_Change", QStringLiteral("Y")},
                {"On_Command", QStringLiteral("N")},
                {"On_Timer", QStringLiteral("Y")},
                {"Time", QString::number(1000 + i)},
                {"Position", QString::number(i * 2)},
                {"Number_Bytes", QStringLiteral("2")},
                {"ConvertFrom", QStringLiteral("Float * 10")},
                {"Cancel", QStringLiteral("N")},
                {"User", v3 ? textOfLength(QStringLiteral("user"), i, 14) : QString()},
                {"Auth_Pass", v3 ? textOfLength(QStringLiteral("auth"), i, 14) : QString()},
                {"Priv_Pass", v3 ? textOfLength(QStringLiteral("priv"), i, 14) : QString()},
                {"Security_Level", v3 ? QStringLiteral("Auth Priv") : QString()},
                {"Auth_Mode", v3 ? QStringLiteral("SHA") : QString()},
                {"Priv_Mode", v3 ? QStringLiteral("AES") : QString()},
                {"Mnemonic", QStringLiteral("Request %1").arg(i)},
            };
            pugi::xml_node row = root.append_child("row");
            // Attributes go onto the row in the order of the array.
            for (const auto& [name, value] : cells) xml::appendAttribute(row, name, value);
        }
        writeDocument(doc, snmp());
    }

    QString parGen() const { return dir_.filePath(QStringLiteral("ParGen.xml")); }
    QString lora() const { return dir_.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")); }
    QString snmp() const { return dir_.filePath(QStringLiteral("SNMP_Manager.xml")); }
    // Every path lies in dir_, which QTemporaryDir removes when the object is destroyed, here at
    // process exit.
    QString bin() const { return dir_.filePath(QStringLiteral("bin")); }

private:
    QTemporaryDir dir_;
};

const LargestConfiguration& configuration() {
    // Built on the first call, before the caller's timed loop, so writing the files is never
    // timed; later benchmarks reuse the same files.
    static const LargestConfiguration config;
    return config;
}

// Build_Banks and Write_Bank_Files, as the device update runs them.
void BM_BuildAndWriteBanks(benchmark::State& state) {
    const LargestConfiguration& config = configuration();
    // Keeps the last iteration's pool size for the counter reported after the loop.
    qsizetype pool = 0;
    for (auto _ : state) {
        Image image;
        const quorvel::BuildResult result = image.Build_Banks(config.parGen(), config.snmp(), config.lora());
        // Write_Bank_Files, like xml::save, signals failure by returning a value; a failed build
        // or write skips the benchmark.
        if (!result.ok() || image.Write_Bank_Files(config.bin())) state.SkipWithError("build failed");
        pool = image.pool().bytes().size();
    }
    state.counters["pool_bytes"] = static_cast<double>(pool);
}
BENCHMARK(BM_BuildAndWriteBanks)->Unit(benchmark::kMicrosecond);

// The encoding alone, without the files written.
void BM_BuildBanksInMemory(benchmark::State& state) {
    const LargestConfiguration& config = configuration();
    for (auto _ : state) {
        Image image;
        if (!image.Build_Banks(config.parGen(), config.snmp(), config.lora()).ok())
            state.SkipWithError("build failed");
        // Touching bank 2 keeps the build from being optimized away.
        benchmark::DoNotOptimize(image.bank2().constData());
    }
}
BENCHMARK(BM_BuildBanksInMemory)->Unit(benchmark::kMicrosecond);

// The whole headless build: the payload check first, then the banks.
void BM_CheckBuildAndWriteBanks(benchmark::State& state) {
    const LargestConfiguration& config = configuration();
    for (auto _ : state) {
        // The payload check reads only ParGen.xml and LoRaWAN_SetAccess.xml; it runs each
        // iteration, before the build.
        if (!quorvel::Check_Config_LoraWAN(config.parGen(), config.lora()))
            state.SkipWithError("check failed");
        Image image;
        if (!image.Build_Banks(config.parGen(), config.snmp(), config.lora()).ok() ||
            image.Write_Bank_Files(config.bin())) {
            state.SkipWithError("build failed");
        }
    }
}
BENCHMARK(BM_CheckBuildAndWriteBanks)->Unit(benchmark::kMicrosecond);

// The review of the same configuration: every row read as the encoder reads it, the data-array
// map, the airtime table and every finding. Target: within twice BM_BuildBanksInMemory.
void BM_ReviewLargestConfiguration(benchmark::State& state) {
    const LargestConfiguration& config = configuration();
    quorvel::StringTable texts;
    // The texts are filled once, outside the timed loop.
    texts.Fill_Default_Texts();
    size_t findings = 0;
    for (auto _ : state) {
        const quorvel::review::Review review =
            quorvel::review::reviewFiles(config.parGen(), config.lora(), config.snmp(), texts);
        if (review.error) state.SkipWithError("review failed");
        // Only the last iteration's count is kept, since the configuration is the same each time.
        findings = review.findings.size();
        benchmark::DoNotOptimize(review.map.at(0));
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_ReviewLargestConfiguration)->Unit(benchmark::kMicrosecond);

// The floor: parse the three files with pugixml and write 75 KB as two atomically replaced files.
void BM_FloorParseAndWrite(benchmark::State& state) {
    const LargestConfiguration& config = configuration();
    // The bin folder is created before timing, as the writes below open files inside it.
    QDir().mkpath(config.bin());
    const QByteArray bank1(2048, '\x5A');
    // 2048 + 73728 = 75776 bytes make up the 75 KB written each iteration.
    const QByteArray bank2(73728, '\xA5');
    const QDir bin(config.bin());
    for (auto _ : state) {
        for (const QString& path : {config.parGen(), config.snmp(), config.lora()}) {
            pugi::xml_document doc;
            // pugixml takes the path as an 8-bit string in the local encoding; the parse status is
            // kept so the parse is not dropped.
            const pugi::xml_parse_result parsed = doc.load_file(path.toLocal8Bit().constData());
            benchmark::DoNotOptimize(parsed.status);
        }
        for (const auto& [name, data] : {std::pair{"floor1.bin", &bank1}, std::pair{"floor2.bin", &bank2}}) {
            QSaveFile file(bin.filePath(QString::fromLatin1(name)));
            // QSaveFile writes a temporary file and replaces the target only on commit; a failed
            // open, a short write or a failed commit each skip the benchmark.
            if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit()) {
                state.SkipWithError("write failed");
            }
        }
    }
}
BENCHMARK(BM_FloorParseAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
