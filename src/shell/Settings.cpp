/*
 * Reads and writes the program's settings file. The kFlags and kTableSizes tables drive both
 * Load_Settings and Save_Setting, so element names stay the same in both directions. Load_Settings
 * first resets the fields to defaults and then overrides only what the file holds. Save_Setting
 * always writes a whole new document.
 */
#include "shell/Settings.h"

#include "base/Xml.h"

namespace quorvel {

namespace {

struct FlagEntry {
    const char* element;
    bool Program::*flag;
};
// Adding an entry here adds one element under lastinternet, for both loading and saving.
constexpr FlagEntry kFlags[] = {
    {"enable_internet", &Program::enable_internet},
    {"enable_update", &Program::enable_update},
    {"enable_jump_field_tables", &Program::enable_jump_field_tables},
    {"Double_Click_Auto_Size", &Program::Double_Click_Auto_Size},
};

// The sizes of the access-table windows, in a group of their own after the others so that a
// reader that knows only the first four groups is not disturbed.
constexpr const char* kTableSizeGroup = "lasttablesize";
struct SizeEntry {
    const char* width;
    const char* height;
    QSize Program::*size;
};
// Each entry names its width and height elements, which are read and written as a pair.
constexpr SizeEntry kTableSizes[] = {
    {"LoRaWAN_Access_Width", "LoRaWAN_Access_Height", &Program::loRaAccessSize},
    {"SNMP_Manager_Access_Width", "SNMP_Manager_Access_Height", &Program::snmpManagerAccessSize},
};
// Larger than any screen; a bigger number is not a size the program wrote.
constexpr int kLargestSide = 16384;

// A side length written by the program: decimal digits only, 1 to kLargestSide; else 0.
int sideLength(const std::optional<QString>& text) {
    // Signs, spaces and any other non-digit make the text invalid. So "800" gives 800, while
    // "+800", "0" and "20000" all give 0.
    if (!text || text->isEmpty()) return 0;
    for (const QChar ch : *text) {
        if (ch < u'0' || ch > u'9') return 0;
    }
    bool ok = false;
    // A run of digits too long for int makes `ok` false and gives 0.
    const int value = text->toInt(&ok);
    return ok && value >= 1 && value <= kLargestSide ? value : 0;
}

std::optional<QString> leafText(pugi::xml_node root, const char* group, const char* leaf) {
    const pugi::xml_node groupNode = xml::childElement(root, group);
    if (!groupNode) return std::nullopt;
    return xml::childText(groupNode, leaf);
}

}  // namespace

QString settingsPath(const Program& program) {
    return program.programFolder + QStringLiteral("/Quorvel.xml");
}

void Load_Settings(Program& program) {
    // The reset comes first, so a missing or unloadable file leaves the defaults in place rather
    // than values from an earlier load.
    program.configurationName.clear();
    program.lastIpAddress = QStringLiteral("192.168.2.205");
    program.language = QStringLiteral("English");
    for (const FlagEntry& f : kFlags) program.*(f.flag) = false;
    for (const SizeEntry& e : kTableSizes) program.*(e.size) = QSize();

    xml::Document doc;
    if (doc.load(settingsPath(program)) != xml::LoadStatus::Loaded) return;
    const pugi::xml_node root = doc.root();
    // Only the name is set here. The configuration folder and project file paths are not
    // recomputed.
    program.configurationName = leafText(root, "lastproj", "projectname").value_or(QString());
    program.lastIpAddress = leafText(root, "lastipadd", "ipaddress").value_or(program.lastIpAddress);
    program.language = leafText(root, "lastlang", "language").value_or(program.language);
    for (const FlagEntry& f : kFlags) {
        // Only the exact text "1" turns a flag on. "true", "yes" or a missing element all read as
        // false.
        program.*(f.flag) =
            leafText(root, "lastinternet", f.element).value_or(QString()) == QLatin1String("1");
    }
    // A size is taken only whole: both sides readable, else the window's own size.
    for (const SizeEntry& e : kTableSizes) {
        const int width = sideLength(leafText(root, kTableSizeGroup, e.width));
        const int height = sideLength(leafText(root, kTableSizeGroup, e.height));
        // A width "1024" with an empty height leaves the size empty, so the window keeps its own
        // size.
        if (width > 0 && height > 0) program.*(e.size) = QSize(width, height);
    }
}

std::optional<QString> Save_Setting(const Program& program) {
    pugi::xml_document doc;
    pugi::xml_node root = xml::beginDocument(doc, "Conf_Settings", false);
    xml::appendTextElement(root.append_child("lastproj"), "projectname", program.configurationName);
    xml::appendTextElement(root.append_child("lastipadd"), "ipaddress", program.lastIpAddress);
    xml::appendTextElement(root.append_child("lastlang"), "language", program.language);
    pugi::xml_node internet = root.append_child("lastinternet");
    for (const FlagEntry& f : kFlags) {
        xml::appendTextElement(internet, f.element,
                               program.*(f.flag) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    pugi::xml_node sizes = root.append_child(kTableSizeGroup);
    for (const SizeEntry& e : kTableSizes) {
        const QSize size = program.*(e.size);
        // An unknown size is written as two empty texts. sideLength reads these as 0, so the size
        // loads back as empty.
        const bool known = size.isValid() && !size.isEmpty();
        xml::appendTextElement(sizes, e.width, known ? QString::number(size.width()) : QString());
        xml::appendTextElement(sizes, e.height, known ? QString::number(size.height()) : QString());
    }
    // Whatever xml::save returns is passed on unchanged to the caller.
    return xml::save(doc, settingsPath(program));
}

}  // namespace quorvel
