/*
 * Translates between object names and numeric OIDs through net-snmp's MIB tree, which is
 * process-wide library state. Every call into the library takes netSnmpMutex and runs
 * ensureNetSnmp first. loadMibs adds only folders not seen before to the library's search path and
 * rereads the MIBs only when one was added. The set of read folders lasts for the process.
 * numericOid and symbolicName see only the MIBs loaded by earlier loadMibs calls.
 */
#include "agents/MibNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>
#include <set>

#include "agents/NetSnmp.h"

// net-snmp's headers come last: they define macros of common words.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace quorvel::agents {

namespace {

// The system's MIB folders, where net-snmp and distributions put them.
constexpr const char* kSystemMibFolders[] = {
    "/usr/share/snmp/mibs", "/usr/share/snmp/mibs/iana", "/usr/share/snmp/mibs/ietf",  "/usr/share/mibs/iana",
    "/usr/share/mibs/ietf", "/usr/share/mibs/netsnmp",   "/usr/local/share/snmp/mibs",
};

std::set<QString>& foldersRead() {
    // Absolute paths of the folders already passed to add_mibdir; it is only read or changed
    // inside loadMibs, with the net-snmp lock held.
    static std::set<QString> folders;
    return folders;
}

}  // namespace

bool isNumericOid(const QString& text) {
    // An optional leading dot, then at least two numeric parts: ".1.3" and "1.3.6" match, while
    // "1" and "1..3" do not.
    static const QRegularExpression kNumeric(QStringLiteral("^\\.?\\d+(\\.\\d+)+$"));
    return kNumeric.match(text.trimmed()).hasMatch();
}

QStringList mibFolders(const QString& programFolder) {
    QStringList folders{QDir(programFolder).filePath(QStringLiteral("MIBS"))};
    for (const char* folder : kSystemMibFolders) folders << QString::fromLatin1(folder);
    return folders;
}

void loadMibs(const QStringList& folders) {
    const std::lock_guard lock(netSnmpMutex());
    ensureNetSnmp();
    bool added = false;
    for (const QString& folder : folders) {
        const QString path = QFileInfo(folder).absoluteFilePath();
        // The absolute path makes one folder named two ways count once. A folder that is missing
        // now is not recorded, so a later call can add it once it exists.
        if (foldersRead().contains(path) || !QFileInfo(path).isDir()) continue;
        foldersRead().insert(path);
        add_mibdir(QFile::encodeName(path).constData());
        added = true;
    }
    // read_all_mibs rereads the whole search path, so it runs at most once per call and only when
    // a folder was added.
    if (added) read_all_mibs();
}

std::optional<QString> numericOid(const QString& nameOrNumber) {
    const QByteArray text = nameOrNumber.trimmed().toUtf8();
    if (text.isEmpty()) return std::nullopt;
    const std::lock_guard lock(netSnmpMutex());
    ensureNetSnmp();
    oid id[MAX_OID_LEN];
    size_t length = MAX_OID_LEN;
    if (!snmp_parse_oid(text.constData(), id, &length) || length == 0) return std::nullopt;
    QStringList parts;
    for (size_t i = 0; i < length; ++i) parts << QString::number(id[i]);
    return parts.join(QLatin1Char('.'));
}

std::optional<QString> symbolicName(const QString& numeric) {
    if (!isNumericOid(numeric)) return std::nullopt;
    const QStringList parts = numeric.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    std::vector<oid> id;
    for (const QString& p : parts) id.push_back(static_cast<oid>(p.toULongLong()));
    const std::lock_guard lock(netSnmpMutex());
    ensureNetSnmp();
    struct tree* node = get_tree(id.data(), id.size(), get_tree_head());
    if (!node) return std::nullopt;
    size_t depth = 0;
    // Depth counts the node and its ancestors, so it equals id.size() only when the tree has a
    // node for every part. For sysLocation.0 (9 parts) the node is the leaf sysLocation at depth
    // 8, which still counts as named by the second condition.
    for (const struct tree* t = node; t; t = t->parent) ++depth;
    // Known when a MIB names the object itself: the whole OID, or a leaf followed by its instance.
    const bool named = depth == id.size() || (node->child_list == nullptr && node->type != TYPE_OTHER);
    // A depth below 2 means only a top-level node matched, which gives no useful name.
    if (!named || depth < 2) return std::nullopt;
    // Module format puts the MIB name first, as in "SNMPv2-MIB::sysLocation.0". The setting is
    // process-wide and stays set after this call.
    netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_OID_OUTPUT_FORMAT, NETSNMP_OID_OUTPUT_MODULE);
    char buffer[1024];
    snprint_objid(buffer, sizeof buffer, id.data(), id.size());
    return QString::fromUtf8(buffer);
}

}  // namespace quorvel::agents
