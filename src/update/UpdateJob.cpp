/*
 * Writes the updater's job file: a root with a fixed header, the typed device address, fixed ports
 * and a protection code, then one Operation element for each part the update option selects. Each
 * operation's 20 children come from one table whose columns follow the Part enum. Three marker
 * pointers in that table are replaced for each job by the part's file path, the read-back flag and
 * whether the operation is the last one.
 */
#include "update/UpdateJob.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <span>

#include "base/Xml.h"
#include "shell/Identity.h"

namespace quorvel {

namespace {

// The files one job can send, in the order they are sent.
enum Part { Firmware, Bank1, Bank2 };

// Each list is in sending order, and operationsFor returns a span over one of these static arrays.
constexpr Part kFirmwareAndConfiguration[] = {Firmware, Bank1, Bank2};
constexpr Part kFirmwareOnly[] = {Firmware};
constexpr Part kConfigurationOnly[] = {Bank1, Bank2};

// An option outside the enum falls out of the switch, so any other index, such as 5 or -1, sends
// all three parts.
std::span<const Part> operationsFor(int option) {
    switch (static_cast<UpdateOption>(option)) {
        case UpdateOption::Firmware:
            return kFirmwareOnly;
        case UpdateOption::Configuration:
            return kConfigurationOnly;
        case UpdateOption::FirmwareAndConfiguration:
            break;
    }
    return kFirmwareAndConfiguration;
}

struct TextElement {
    const char* name;
    const char* text;
};

// Children of the root before the address, and after it up to the protections.
constexpr TextElement kHead[] = {{"Version", "1000"}, {"Title", "Kelvra - QX58R27 Ethernet Update"}};
constexpr TextElement kPorts[] = {{"Application_Port", "10000"},
                                  {"Boot_Port", "2008"},
                                  {"Boot_Port_Sec", "2007"},
                                  {"Address_Protection", "0x07800"}};

// The 20 children of an operation, with their texts for firmware, bank 1 and bank 2.
// Texts marked kFileName, kReadBack and kLast are filled in per job.
constexpr const char* kFileName = "\x01";
// Like kFileName, these markers are recognised by pointer identity in buildUpdateJob, not by their
// characters, so a table cell must use these constants to be filled in.
constexpr const char* kReadBack = "\x02";
constexpr const char* kLast = "\x03";  // "1" for the last operation of the job, else "0"

struct OperationField {
    const char* name;
    std::array<const char*, 3> text;
};
// Columns are indexed by Part, so Firmware, Bank1 and Bank2 must stay 0, 1 and 2 in that order;
// the rows are written in table order.
constexpr OperationField kOperationFields[] = {
    {"Ope_Protection_Enabled", {"", "", ""}},
    {"Ope_GoToBoot_Before", {"0", "0", "0"}},
    {"Ope_GoToApp_Before", {"0", "0", "0"}},
    {"Ope_IP_Address", {"", "", ""}},
    {"Ope_Port", {"2008", "2008", "2008"}},
    {"Ope_Port_Sec", {"2007", "2007", "2007"}},
    {"Ope_Erase_Memory", {"0", "0", "0"}},
    {"Ope_FileName", {kFileName, kFileName, kFileName}},
    {"Ope_Start_Address", {"0x8000", "0x07000", "0x80000"}},
    {"Ope_Memory_Type", {"0", "0", "0"}},
    {"Ope_Bank_Type", {"1", "2", "2"}},
    {"Ope_Read_Back", {kReadBack, kReadBack, kReadBack}},
    {"Ope_Write_CSS", {"1", "0", "0"}},
    {"Ope_Address_CSS", {"0x07A00", "0x07A00", "0x07A00"}},
    {"Ope_Command_CSS", {"0x02", "0x02", "0x02"}},
    {"Ope_Write_Internal_Data", {"0", "1", "0"}},
    {"Ope_WID_Address", {"0x07810", "0x07810", "0x07810"}},
    {"Ope_WID_Command", {"0x02", "0x02", "0x02"}},
    {"Ope_WID_Data", {"0x00, 0x00, 0x00, 0x01", "0x00, 0x00, 0x00, 0x01", "0x00, 0x00, 0x00, 0x01"}},
    {"Ope_GoToApp_After", {kLast, kLast, kLast}},
};

// A relative path is resolved against the current working directory before the separators are made
// native.
QString nativeAbsolute(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Bank2 leaves the switch and is handled after it, so every Part returns a path.
QString fileOf(Part part, const Program& program) {
    switch (part) {
        case Firmware:
            return firmwarePath(program);
        case Bank1:
            return nativeAbsolute(program.configurationFolder + QStringLiteral("/bin/bank1.bin"));
        case Bank2:
            break;
    }
    return nativeAbsolute(program.configurationFolder + QStringLiteral("/bin/bank2.bin"));
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QString jobFilePath(const Program& program) {
    return program.programFolder + QStringLiteral("/Ethernet_Update.xml");
}

QString updaterPath(const Program& program) {
#ifdef Q_OS_WIN
    return program.programFolder + QStringLiteral("/Ethernet_Update.exe");
#else
    return program.programFolder + QStringLiteral("/Ethernet_Update");
#endif
}

QString firmwarePath(const Program& program) {
    return nativeAbsolute(program.masterFolder + u'/' + identity::kFirmwareFile);
}

// Both calls return spans over the same static array, so the end of the second span equals the end
// that find reaches on the first.
bool sendsFirmware(int updateOption) {
    return std::ranges::find(operationsFor(updateOption), Firmware) != operationsFor(updateOption).end();
}

void buildUpdateJob(pugi::xml_document& doc, const Program& program, const UpdateJob& job) {
    pugi::xml_node root = xml::beginDocument(doc, "Ethernet_Update", false);
    for (const TextElement& e : kHead) xml::appendTextElement(root, e.name, QString::fromLatin1(e.text));
    xml::appendTextElement(root, "IP_Address_Dev", job.deviceAddress);
    for (const TextElement& e : kPorts) xml::appendTextElement(root, e.name, QString::fromLatin1(e.text));
    xml::appendTextElement(root.append_child("Protections"), "Protection", QStringLiteral("0x421"));

    pugi::xml_node operations = root.append_child("Operations");
    const std::span<const Part> parts = operationsFor(job.updateOption);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part part = parts[i];
        pugi::xml_node operation = operations.append_child("Operation");
        for (const OperationField& field : kOperationFields) {
            const char* text = field.text[part];
            QString value;
            // These compare pointers against the markers; every other cell is copied as Latin-1
            // text.
            if (text == kFileName) {
                value = fileOf(part, program);
            } else if (text == kReadBack) {
                value = flag(job.readBack);
            } else if (text == kLast) {
                // Example: for the configuration option the parts are Bank1 and Bank2, so Bank1
                // gets 0 and Bank2 gets 1; with firmware only, the single operation gets 1.
                value = flag(i + 1 == parts.size());
            } else {
                value = QString::fromLatin1(text);
            }
            xml::appendTextElement(operation, field.name, value);
        }
    }
}

// The document is rebuilt before it is saved, so the file holds only this job; the save's result
// is returned unchanged.
std::optional<QString> Compile_XML_Parameter_New_Boot(pugi::xml_document& doc, const Program& program,
                                                      const UpdateJob& job) {
    buildUpdateJob(doc, program, job);
    return xml::save(doc, jobFilePath(program));
}

}  // namespace quorvel
