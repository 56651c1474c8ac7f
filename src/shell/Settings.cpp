#include "shell/Settings.h"

#include "base/Xml.h"

namespace quorvel {

namespace {

struct FlagEntry {
    const char* element;
    bool Program::*flag;
};
constexpr FlagEntry kFlags[] = {
    {"enable_internet", &Program::enable_internet},
    {"enable_update", &Program::enable_update},
    {"enable_jump_field_tables", &Program::enable_jump_field_tables},
    {"Double_Click_Auto_Size", &Program::Double_Click_Auto_Size},
};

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
    program.configurationName.clear();
    program.lastIpAddress = QStringLiteral("192.168.2.205");
    program.language = QStringLiteral("English");
    for (const FlagEntry& f : kFlags) program.*(f.flag) = false;

    xml::Document doc;
    if (doc.load(settingsPath(program)) != xml::LoadStatus::Loaded) return;
    const pugi::xml_node root = doc.root();
    program.configurationName = leafText(root, "lastproj", "projectname").value_or(QString());
    program.lastIpAddress = leafText(root, "lastipadd", "ipaddress").value_or(program.lastIpAddress);
    program.language = leafText(root, "lastlang", "language").value_or(program.language);
    for (const FlagEntry& f : kFlags) {
        program.*(f.flag) =
            leafText(root, "lastinternet", f.element).value_or(QString()) == QLatin1String("1");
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
    return xml::save(doc, settingsPath(program));
}

}  // namespace quorvel
