// The build sequence and the bank files: layout and lengths, refused builds, and the files on
// disk (folder creation, replacement, failures with the system's reason).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "image/ImageTestSupport.h"
#include "text/StringTable.h"

#include "support/Files.h"
#include "support/Texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A version 1 row whose empty community adds one zero byte to the pool after the OID and its zero.
Fields snmpRow(const QString& oid) { return {{"Version", "1"}, {"OID", oid}, {"Community_String", ""}}; }

}  // namespace

// With no files, each fixed area of both banks is checked byte for byte.
TEST(Banks, EmptyConfigurationLayout) {
    const Config config;  // none of the three files exists
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    const QByteArray& bank1 = image.bank1();
    const QByteArray& bank2 = image.bank2();
    ASSERT_EQ(bank1.size(), 2048);
    ASSERT_EQ(bank2.size(), 73728);

    EXPECT_EQ(bank1.mid(1628, 4).toHex(' '), "00 00 08 00");
    // Both words are little-endian: 0x00080000 at 1628 and 0x00082000 at 488. The second exceeds
    // the first by 8192, the position of the SNMP records in bank 2.
    EXPECT_EQ(bank1.mid(488, 4).toHex(' '), "00 20 08 00");
    // There are no SNMP records, so the count at 484 is zero.
    EXPECT_EQ(read32(bank1, 484), 0u);
    // The sum of the initial block's bytes and the two section addresses, counted by hand.
    EXPECT_EQ(read32(bank1, 2044), 3506u);

    EXPECT_EQ(bank2.mid(0, 4).toHex(' '), "00 00 00 06");
    EXPECT_EQ(read32(bank2, 72), 0x80400u);
    EXPECT_EQ(read32(bank2, 76), 0x81000u);
    // Both LoRaWAN tables, from 1024 up to the SNMP records at 8192, are zero.
    EXPECT_EQ(bank2.mid(1024, 8192 - 1024), QByteArray(8192 - 1024, '\0'));
    // All 512 records are unused. Each is zero except one shared address at 12, 16, 20 and 32,
    // that of the empty text at 26624 (8192 + 512 × 36).
    for (int i = 0; i < 512; ++i) {
        const QByteArray expected = QByteArray(12, '\0') + QByteArray::fromHex("00680800").repeated(3) +
                                    QByteArray(8, '\0') + QByteArray::fromHex("00680800");
        ASSERT_EQ(bank2.mid(8192 + i * 36, 36).toHex(), expected.toHex()) << "record " << i;
    }
    // From the empty text on, the rest of bank 2 is zero, since the pool is empty.
    EXPECT_EQ(bank2.mid(26624), QByteArray(73728 - 26624, '\0'));
}

// The prolog, comments before or after the root, and text are skipped, and the root is the first
// element. Every child element of the SNMP root is a row, so the request element becomes record 1.
TEST(Banks, RootIsTheFirstElementAndOnlyElementsAreRows) {
    const Config config;
    Config::write(config.parGen,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n<Settings>\n"
                  "  <LoRa_Payload_Size>51</LoRa_Payload_Size>\n</Settings>\n<!--SW_VERSION = 1.000-->");
    Config::write(config.snmp,
                  "<!-- first --><SNMP_Manager_Access>\n  <!-- a note -->\n  <row OID=\"1.1\"/>\n  text\n"
                  "  <request OID=\"1.2\"/>\n</SNMP_Manager_Access>");
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    // The payload size from ParGen lands at byte 66 of the LoRaWAN header.
    EXPECT_EQ(image.loraHeader()[66], 51);
    ASSERT_EQ(image.snmpCount(), 2);
    EXPECT_EQ(image.pool().text(image.snmp(1).oidText), QStringLiteral("1.2"));
}

// Bank 2 has room for 73728 − 26625 = 47103 pool bytes and grows past that up to a 131072-byte
// buffer, which holds 131072 − 26625 = 104447 pool bytes. The one row pools the OID, its zero and
// the one-byte empty community, so the pool is oidLength + 2 bytes long.
TEST(Banks, Bank2GrowsWithALongPoolUpToItsBuffer) {
    struct Case {
        const char* what;
        int oidLength;  // one row: the OID and an empty community
        int bank2Size;  // 0: refused
    };
    const Case kCases[] = {
        {"pool fills its area", 47103 - 2, 73728},
        {"pool one byte longer", 47104 - 2, 26625 + 47104},
        {"pool fills the buffer", 104447 - 2, 131072},
        {"pool past the buffer", 104447 - 1, 0},
    };
    const StringTable texts = englishTexts();
    for (const Case& c : kCases) {
        const Config config;
        Config::write(config.snmp, snmpXml({snmpRow(QString(c.oidLength, u'1'))}));
        Image image;
        const BuildResult result = config.build(image);
        // A refused build leaves both banks empty. Writing such an image returns a reason without
        // creating bank1.bin.
        if (c.bank2Size == 0) {
            EXPECT_EQ(result.status, BuildStatus::PoolOverflow) << c.what;
            EXPECT_EQ(result.limit, 104447) << c.what;
            // The message is text 88 followed by the limit.
            EXPECT_EQ(buildErrorText(result, texts), texts[88] + QStringLiteral("104447")) << c.what;
            EXPECT_TRUE(image.bank1().isEmpty() && image.bank2().isEmpty()) << c.what;
            EXPECT_TRUE(image.Write_Bank_Files(config.bin()).has_value()) << c.what;
            EXPECT_FALSE(QFileInfo::exists(config.bin() + QStringLiteral("/bank1.bin"))) << c.what;
            continue;
        }
        ASSERT_TRUE(result.ok()) << c.what;
        ASSERT_EQ(image.bank2().size(), c.bank2Size) << c.what;
        // The pool starts at 26625, so the OID's last character is at 26624 + length and its zero
        // right after.
        EXPECT_EQ(image.bank2().at(26624 + c.oidLength + 1), '\0') << c.what;  // zero of the OID
        EXPECT_EQ(image.bank2().at(26624 + c.oidLength), '1') << c.what;
    }
}

TEST(Banks, TooManyEnabledRowsStopTheBuild) {
    const auto rows = [](int enabled, int disabled) {
        std::vector<Fields> out(static_cast<size_t>(enabled), Fields{{"Enable", "Y"}, {"StartByte", "1"}});
        out.insert(out.end(), static_cast<size_t>(disabled), Fields{{"Enable", "N"}, {"StartByte", "1"}});
        return out;
    };
    const auto snmpRows = [](int enabled, int disabled) {
        std::vector<Fields> out;
        for (int i = 0; i < enabled + disabled; ++i) {
            out.push_back({{"Enable", i < enabled ? "Y" : "N"}, {"OID", QStringLiteral("1.%1").arg(i)}});
        }
        return out;
    };
    struct Case {
        const char* what;
        QByteArray lora;
        QByteArray snmp;
        std::optional<ImageTable> refused;
        int limit;
        int tableText;
    };
    // Only enabled rows count toward the limits of 256 per LoRaWAN list and 512 SNMP records, so
    // full tables with five extra disabled rows still build. One more enabled row refuses the
    // build and names the table and the limit.
    const Case kCases[] = {
        {"full tables", loraXml(rows(256, 5), rows(256, 5)), snmpXml(snmpRows(512, 5)), std::nullopt, 0, 0},
        {"uplink", loraXml(rows(257, 0), {}), {}, ImageTable::Uplink, 256, 1214},
        {"downlink", loraXml({}, rows(257, 0)), {}, ImageTable::Downlink, 256, 1215},
        {"SNMP", {}, snmpXml(snmpRows(513, 0)), ImageTable::Snmp, 512, 80},
    };
    const StringTable texts = englishTexts();
    for (const Case& c : kCases) {
        const Config config;
        if (!c.lora.isEmpty()) Config::write(config.lora, c.lora);
        if (!c.snmp.isEmpty()) Config::write(config.snmp, c.snmp);
        Image image;
        const BuildResult result = config.build(image);
        if (!c.refused) {
            ASSERT_TRUE(result.ok()) << c.what;
            EXPECT_EQ(image.uplinkCount(), 256);
            EXPECT_EQ(image.downlinkCount(), 256);
            EXPECT_EQ(image.snmpCount(), 512);
            continue;
        }
        EXPECT_EQ(result.status, BuildStatus::TooManyRows) << c.what;
        EXPECT_EQ(result.table, *c.refused) << c.what;
        EXPECT_EQ(result.limit, c.limit) << c.what;
        // The message is text 86, the table's name, text 87 and the limit.
        EXPECT_EQ(buildErrorText(result, texts),
                  texts[86] + texts[c.tableText] + texts[87] + QString::number(c.limit))
            << c.what;
        // A refused build leaves bank 2 empty.
        EXPECT_TRUE(image.bank2().isEmpty()) << c.what;
    }
}

TEST(Banks, FileThatIsNotWellFormedStopsTheBuild) {
    for (const char* file : {"ParGen.xml", "SNMP_Manager.xml", "LoRaWAN_SetAccess.xml"}) {
        const Config config;
        Config::write(config.path(file), "<Root>\n<a></b>\n</Root>");
        Image image;
        const BuildResult result = config.build(image);
        EXPECT_EQ(result.status, BuildStatus::NotWellFormed) << file;
        EXPECT_EQ(result.loadError.file, config.path(file)) << file;
        EXPECT_EQ(result.loadError.line, 2) << file;
        EXPECT_GT(result.loadError.column, 1) << file;
        EXPECT_EQ(buildErrorText(result, StringTable()), result.loadError.message()) << file;
        EXPECT_TRUE(image.bank1().isEmpty()) << file;
        EXPECT_TRUE(image.Write_Bank_Files(config.bin()).has_value()) << file;
        // Writing the empty image fails before the bin folder is created.
        EXPECT_FALSE(QFileInfo::exists(config.bin())) << file;
    }
}

TEST(Banks, EveryBuildStartsFromResetStructures) {
    const Config config;
    Config::write(config.parGen, parGenXml({{"Eth_Conn_Enable_DNS", "1"}, {"LoRa_FPort", "Variable"}}));
    Config::write(config.lora, loraXml({{{"StartByte", "5"}, {"FPort", "9"}}}, {{{"StartByte", "6"}}}));
    Config::write(config.snmp,
                  snmpXml({snmpRow(QStringLiteral("1.3.6.1")), snmpRow(QStringLiteral("1.3.6.2"))}));
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    // With DNS enabled, bank 1 holds 0x08080808 at 1420.
    ASSERT_EQ(read32(image.bank1(), 1420), 0x08080808u);
    ASSERT_EQ(image.snmpCount(), 2);

    // The same image value, now for a configuration with DNS off, fewer rows and other texts.
    Config::write(config.parGen, parGenXml({{"Eth_Conn_Enable_DNS", "0"}}));
    Config::write(config.lora, loraXml({}, {}));
    Config::write(config.snmp, snmpXml({snmpRow(QStringLiteral("2.5"))}));
    // Rebuilding into the used image must clear the DNS word, the extra rows and the old pool, so
    // the result matches a fresh image exactly.
    ASSERT_TRUE(config.build(image).ok());
    Image fresh;
    ASSERT_TRUE(config.build(fresh).ok());
    EXPECT_EQ(read32(image.bank1(), 1420), 0u);
    EXPECT_EQ(image.bank1(), fresh.bank1());
    EXPECT_EQ(image.bank2(), fresh.bank2());
    EXPECT_EQ(image.pool().count(), 2);  // "2.5" and the empty community
}

TEST(BankFiles, WrittenIntoANewBinFolderAndIdenticalOnRebuild) {
    const Config config;
    Config::write(config.parGen, parGenXml({{"Eth_Conn_Device_Name", "gw"}}));
    Config::write(config.snmp, snmpXml({snmpRow(QStringLiteral("1.3.6.1.2.1.1.3.0"))}));
    ASSERT_FALSE(QFileInfo::exists(config.bin()));

    Image first;
    ASSERT_TRUE(config.build(first).ok());
    // nullopt means success, and the bin folder is created on the way.
    ASSERT_EQ(first.Write_Bank_Files(config.bin()), std::nullopt);
    const QByteArray bank1 = readFile(config.bin() + QStringLiteral("/bank1.bin"));
    const QByteArray bank2 = readFile(config.bin() + QStringLiteral("/bank2.bin"));
    EXPECT_EQ(bank1, first.bank1());
    EXPECT_EQ(bank2, first.bank2());

    Image second;
    ASSERT_TRUE(config.build(second).ok());
    ASSERT_EQ(second.Write_Bank_Files(config.bin()), std::nullopt);
    // Rebuilding the same configuration writes identical files.
    EXPECT_EQ(readFile(config.bin() + QStringLiteral("/bank1.bin")), bank1);
    EXPECT_EQ(readFile(config.bin() + QStringLiteral("/bank2.bin")), bank2);
}

// A hard link keeps a second name on the old 100000-byte file, which is longer than the 73728-byte
// bank 2.
TEST(BankFiles, ALongerOldBankIsReplacedNotOverwritten) {
    const Config config;
    QDir().mkpath(config.bin());
    const QString bank2Path = config.bin() + QStringLiteral("/bank2.bin");
    const QString linkPath = config.path("old-bank2.bin");
    const QByteArray old(100000, 'x');
    Config::write(bank2Path, old);
    ASSERT_EQ(::link(bank2Path.toLocal8Bit().constData(), linkPath.toLocal8Bit().constData()), 0);

    Image image;
    ASSERT_TRUE(config.build(image).ok());
    // If the writer wrote into the existing file, the linked name would see the new bytes. A new
    // file must take the name instead.
    ASSERT_EQ(image.Write_Bank_Files(config.bin()), std::nullopt);
    EXPECT_EQ(readFile(bank2Path), image.bank2());
    EXPECT_EQ(readFile(linkPath), old);  // a new file took the name; the old one was not written into
}

TEST(BankFiles, FailureGivesTheSystemsReasonAndKeepsTheOldPair) {
    struct Case {
        const char* what;
        const char* obstacle;  // a folder made where a file must go, or a file where the folder must go
        bool asFolder;
        const char* reason;  // what the message gives as the reason
    };
    const Case kCases[] = {
        {"bin is a file", "bin", false, "Not a directory"},
        {"bank1.bin is a folder", "bin/bank1.bin", true, "refers to a directory"},
        {"bank2.bin is a folder", "bin/bank2.bin", true, "refers to a directory"},
    };
    for (const Case& c : kCases) {
        const Config config;
        QDir().mkpath(config.bin());
        const QByteArray oldBank1("old bank 1");
        // When bank1.bin itself is the obstacle folder, there is no old bank 1 to keep.
        if (QString::fromLatin1(c.obstacle) != QStringLiteral("bin/bank1.bin")) {
            Config::write(config.bin() + QStringLiteral("/bank1.bin"), oldBank1);
        }
        const QString obstacle = config.path(c.obstacle);
        if (c.asFolder) {
            ASSERT_TRUE(QDir().mkpath(obstacle));
        } else {
            // For the bin case the folder is removed and a plain file takes its name.
            ASSERT_TRUE(QDir(config.bin()).removeRecursively());
            Config::write(obstacle, "not a folder");
        }
        Image image;
        ASSERT_TRUE(config.build(image).ok());
        const std::optional<QString> reason = image.Write_Bank_Files(config.bin());
        ASSERT_TRUE(reason.has_value()) << c.what;
        // The reason names the folder with native separators and carries the system's text.
        EXPECT_TRUE(reason->contains(QDir::toNativeSeparators(config.bin()))) << reason->toStdString();
        EXPECT_TRUE(reason->contains(QLatin1String(c.reason))) << reason->toStdString();
        // When only bank 2 fails, bank 1 must still hold its old content.
        if (c.asFolder && QString::fromLatin1(c.obstacle) == QStringLiteral("bin/bank2.bin")) {
            EXPECT_EQ(readFile(config.bin() + QStringLiteral("/bank1.bin")), oldBank1) << c.what;
        }
    }
}

// A file-size limit cuts bank 2 (or both banks) while it is written: the system's reason, and
// the old pair whole with no temporary file left.
TEST(BankFiles, ShortWriteGivesTheSystemsReasonAndKeepsTheOldPair) {
    // A limit of 1024 is below bank 1's 2048 bytes and cuts both files; 4096 lets bank 1 through
    // and cuts bank 2.
    for (const rlim_t limit : {rlim_t{1024}, rlim_t{4096}}) {
        SCOPED_TRACE(limit);
        const Config config;
        QDir().mkpath(config.bin());
        const QString bank1 = config.bin() + QStringLiteral("/bank1.bin");
        const QString bank2 = config.bin() + QStringLiteral("/bank2.bin");
        Config::write(bank1, "old bank 1");
        Config::write(bank2, "old bank 2");
        Image image;
        ASSERT_TRUE(config.build(image).ok());
        // The limit is set in a child process, so the test process keeps writing freely.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // SIGXFSZ is ignored so an oversized write fails with EFBIG instead of ending the child.
        // _exit reports only whether the reason holds the system's text for EFBIG.
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            const std::optional<QString> reason = image.Write_Bank_Files(config.bin());
            _exit(reason && reason->contains(QString::fromLocal8Bit(std::strerror(EFBIG))) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was not reported with the system's reason";
        EXPECT_EQ(readFile(bank1), QByteArray("old bank 1"));
        EXPECT_EQ(readFile(bank2), QByteArray("old bank 2"));
        // Hidden entries are listed too, so a leftover temporary file would show up here.
        EXPECT_EQ(QDir(config.bin()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}));
    }
}
