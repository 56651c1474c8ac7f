// The updater's job file: its fixed head, the operations for each update option and Read Back
// state, the address as typed, native absolute file names, and a failed write.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "UpdateTestSupport.h"
#include "base/Xml.h"
#include "update/UpdateJob.h"

namespace quorvel {
namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Names and texts of the child elements of `node`, in order.
Pairs children(pugi::xml_node node) {
    // An element that holds only child elements gives an empty text. That is why Protections and
    // Operations appear with "" in the expected head.
    Pairs out;
    for (const pugi::xml_node child : xml::elements(node)) {
        out.emplace_back(xml::toQString(child.name()), xml::toQString(child.text().get()));
    }
    return out;
}

// The job must name files by absolute path with the platform's separators, so expected names go
// through the same conversion.
QString native(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The order of these values is used as an index into the per-part tables in expectedOperation.
enum Part { Firmware, Bank1, Bank2 };

// The expected operation for one part, built from the job's documented table.
Pairs expectedOperation(Part part, const Program& program, bool readBack, bool last) {
    // The firmware image comes from the master folder, and both banks from the configuration's bin
    // folder.
    const QString file[] = {native(program.masterFolder + QStringLiteral("/Sim58R27.sim")),
                            native(program.configurationFolder + QStringLiteral("/bin/bank1.bin")),
                            native(program.configurationFolder + QStringLiteral("/bin/bank2.bin"))};
    // These four columns are indexed by Part: one entry each for firmware, bank 1 and bank 2.
    const char* start[] = {"0x8000", "0x07000", "0x80000"};
    const char* bankType[] = {"1", "2", "2"};
    const char* writeCss[] = {"1", "0", "0"};
    const char* writeInternal[] = {"0", "1", "0"};
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    // The order here is checked too, since the pairs are compared as sequences. Only the file
    // name, start address and the bank, CSS and internal-data flags vary by part. The read-back
    // flag applies to every operation, and GoToApp_After is 1 only for the last.
    return {
        {s("Ope_Protection_Enabled"), {}},
        {s("Ope_GoToBoot_Before"), s("0")},
        {s("Ope_GoToApp_Before"), s("0")},
        {s("Ope_IP_Address"), {}},
        {s("Ope_Port"), s("2008")},
        {s("Ope_Port_Sec"), s("2007")},
        {s("Ope_Erase_Memory"), s("0")},
        {s("Ope_FileName"), file[part]},
        {s("Ope_Start_Address"), s(start[part])},
        {s("Ope_Memory_Type"), s("0")},
        {s("Ope_Bank_Type"), s(bankType[part])},
        {s("Ope_Read_Back"), readBack ? s("1") : s("0")},
        {s("Ope_Write_CSS"), s(writeCss[part])},
        {s("Ope_Address_CSS"), s("0x07A00")},
        {s("Ope_Command_CSS"), s("0x02")},
        {s("Ope_Write_Internal_Data"), s(writeInternal[part])},
        {s("Ope_WID_Address"), s("0x07810")},
        {s("Ope_WID_Command"), s("0x02")},
        {s("Ope_WID_Data"), s("0x00, 0x00, 0x00, 0x01")},
        {s("Ope_GoToApp_After"), last ? s("1") : s("0")},
    };
}

// Covers every option with read back both on and off: six jobs.
TEST(UpdateJob, OperationsForEachOptionAndReadBack) {
    test::ProgramFolder folder;
    // Each option lists the parts its job must hold, in the order the operations must appear.
    const struct {
        int option;
        std::vector<Part> parts;
    } options[] = {
        {0, {Firmware, Bank1, Bank2}},
        {1, {Firmware}},
        {2, {Bank1, Bank2}},
    };
    for (const auto& o : options) {
        for (const bool readBack : {true, false}) {
            SCOPED_TRACE(testing::Message() << "option " << o.option << ", read back " << readBack);
            const QString address = QStringLiteral("192.168.2.205");
            pugi::xml_document doc;
            // An empty optional means the job was written. A value would be the failure text.
            ASSERT_FALSE(
                Compile_XML_Parameter_New_Boot(doc, folder.program, UpdateJob{address, o.option, readBack})
                    .has_value());

            // The file is parsed back from disk, so what is checked is what the updater would
            // read, not just `doc`.
            xml::Document written;
            ASSERT_EQ(written.load(jobFilePath(folder.program)), xml::LoadStatus::Loaded);
            const pugi::xml_node root = written.root();
            EXPECT_STREQ(root.name(), "Ethernet_Update");
            const Pairs head = children(root);
            // The head fields must appear in exactly this order, with the address exactly as
            // passed in.
            const Pairs expectedHead = {{"Version", "1000"},
                                        {"Title", "Kelvra - QX58R27 Ethernet Update"},
                                        {"IP_Address_Dev", address},
                                        {"Application_Port", "10000"},
                                        {"Boot_Port", "2008"},
                                        {"Boot_Port_Sec", "2007"},
                                        {"Address_Protection", "0x07800"},
                                        {"Protections", ""},
                                        {"Operations", ""}};
            EXPECT_EQ(head, expectedHead);
            // The Protections element holds exactly one Protection entry.
            EXPECT_EQ(children(xml::childElement(root, "Protections")), (Pairs{{"Protection", "0x421"}}));

            const std::vector<pugi::xml_node> operations =
                xml::elements(xml::childElement(root, "Operations"));
            ASSERT_EQ(operations.size(), o.parts.size());
            for (std::size_t i = 0; i < operations.size(); ++i) {
                EXPECT_STREQ(operations[i].name(), "Operation");
                // Only the final operation is told it is last, which is what switches on
                // GoToApp_After.
                EXPECT_EQ(children(operations[i]),
                          expectedOperation(o.parts[i], folder.program, readBack, i + 1 == operations.size()))
                    << "operation " << i;
            }
            // The XPath matches any element with any attribute, so the whole job uses child
            // elements only.
            EXPECT_TRUE(root.select_nodes("//*[@*]").empty()) << "no element has attributes";
        }
    }
}

TEST(UpdateJob, FileHasNoDeclarationAndFollowsTheDocument) {
    test::ProgramFolder folder;
    pugi::xml_document doc;
    ASSERT_FALSE(Compile_XML_Parameter_New_Boot(doc, folder.program, {QStringLiteral("10.0.0.1"), 1, false}));
    const QByteArray file = test::readFile(jobFilePath(folder.program));
    // The file starts straight with the root element: no declaration and no whitespace before or
    // between the first tags.
    EXPECT_TRUE(file.startsWith("<Ethernet_Update><Version>1000</Version>")) << file.left(80).toStdString();
    // The bytes on disk equal the serialized `doc` passed in, so the caller's document is what
    // gets written.
    EXPECT_EQ(file, xml::serialize(doc));
    // Every update rewrites the job whole: a shorter job leaves nothing of a longer one.
    ASSERT_FALSE(Compile_XML_Parameter_New_Boot(doc, folder.program, {QStringLiteral("10.0.0.1"), 0, true}));
    ASSERT_FALSE(Compile_XML_Parameter_New_Boot(doc, folder.program, {QStringLiteral("10.0.0.1"), 1, true}));
    // "<Operations>" does not contain the substring "<Operation>" because of its trailing s, so
    // only Operation elements are counted.
    EXPECT_EQ(test::readFile(jobFilePath(folder.program)).count("<Operation>"), 1);
    // The job file sits directly in the program folder.
    EXPECT_EQ(QFileInfo(jobFilePath(folder.program)).absolutePath(),
              QFileInfo(folder.program.programFolder).absoluteFilePath());
}

TEST(UpdateJob, AddressIsWrittenAsTyped) {
    test::ProgramFolder folder;
    // Leading zeros, spaces and letters must all survive unchanged, since the address is neither
    // checked nor normalised here.
    for (const char* typed : {"192.168.2.205", "010.1.02.3", " 10 .0.0.1", "a.b.c.d"}) {
        pugi::xml_document doc;
        buildUpdateJob(doc, folder.program, {QString::fromLatin1(typed), 0, true});
        // The text is read from `doc` itself, not from a file.
        EXPECT_EQ(xml::childText(doc.first_child(), "IP_Address_Dev"), QString::fromLatin1(typed));
    }
}

TEST(UpdateJob, UnwritableFolderGivesTheReason) {
    test::ProgramFolder folder;
    // Points the program folder at a directory that does not exist, so writing the job must fail.
    folder.program.programFolder = folder.dir.path() + QStringLiteral("/missing");
    pugi::xml_document doc;
    const std::optional<QString> failure =
        Compile_XML_Parameter_New_Boot(doc, folder.program, {QStringLiteral("10.0.0.1"), 0, true});
    ASSERT_TRUE(failure.has_value());
    // The failure text must name the job file so the user can tell what could not be written.
    EXPECT_TRUE(failure->contains(QStringLiteral("Ethernet_Update.xml"))) << failure->toStdString();
}

}  // namespace
}  // namespace quorvel
